#pragma once
// CAlignObjectTask: puts an edge or the centre of each selected object on
// a reference line of a zone of the page (margin, guide, grid or fold
// line). Codes 8 to 13 and 16 to 21; any other code moves nothing.
#include "undo/CTaskMoveTmpGroup.h"
#include "resources/StringIds.h"

class CAlignObjectTask : public CTaskMoveTmpGroup {
public:
    // (x, y): the zone's reference point in the page.
    CAlignObjectTask(CTavixDoc* pDoc, CTmpGroup* pGroup, int x, int y, int code);

    const char* GetName() override { return LoadName(IDS_UNDO_ALIGN); }
};

