#pragma once
// CEvenlySpaceObjectTask: spreads the selected objects so that the gaps
// between them are equal, horizontally (code 15) or vertically (14). The
// outermost objects stay; with fewer than two objects nothing moves.
#include "undo/CTaskMoveTmpGroup.h"
#include "resources/StringIds.h"

class CEvenlySpaceObjectTask : public CTaskMoveTmpGroup {
public:
    CEvenlySpaceObjectTask(CTavixDoc* pDoc, CTmpGroup* pGroup, int code);

    const char* GetName() override { return LoadName(IDS_UNDO_EVENLY_SPACE); }
};
