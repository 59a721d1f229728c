#pragma once
// CMoveObjectTask: moves the selected objects, and the clones of each, by
// one distance in document units; undo moves them back.
#include "undo/CTaskMoveTmpGroup.h"
#include "resources/StringIds.h"

class CMoveObjectTask : public CTaskMoveTmpGroup {
public:
    // The group is the page's selection; the task works from the page.
    CMoveObjectTask(CTavixDoc* pDoc, CTmpGroup* pGroup, int dx, int dy);

    const char* GetName() override { return LoadName(IDS_UNDO_MOVE); }
};
