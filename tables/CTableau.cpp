#include "tables/CTableau.h"

IMPLEMENT_DYNAMIC(CTableau, CComplexDraw)

int CTableau::GetTableKind() { return 1; }

void CTableau::SelectCellRange(CDraw* pFrom, CDraw* pTo)
{
    CRect range;
    bool found = false;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos) {
        const POINT offset = *GetOffsetPtrAt(&pos);
        CDraw* pCell = GetNextChild(&pos);
        if (pCell != pFrom && pCell != pTo)
            continue;
        CRect rc;
        pCell->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        range = found ? (range | rc) : rc;
        found = true;
    }
    pos = GetFirstChildPosition(nullptr);
    while (pos) {
        const POINT offset = *GetOffsetPtrAt(&pos);
        CDraw* pCell = GetNextChild(&pos);
        CRect rc;
        pCell->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        CRect common;
        pCell->SetSelected(found && common.IntersectRect(rc, range) && common == rc ? 1 : 0);
    }
}
