#pragma once
// CAlign2ObjectTask: aligns the selected objects on the first one selected
// (codes 0 to 2 and 4 to 6), or lines them up edge to edge beside it (3) or
// above and below it (7). Any other code moves nothing.
#include "undo/CTaskMoveTmpGroup.h"
#include "resources/StringIds.h"

class CAlign2ObjectTask : public CTaskMoveTmpGroup {
public:
    CAlign2ObjectTask(CTavixDoc* pDoc, CTmpGroup* pGroup, int code);

    const char* GetName() override { return LoadName(IDS_UNDO_ALIGN); }
};
