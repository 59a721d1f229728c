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

// The table has no rows and columns of its own yet: no selection kind,
// nothing to merge.
int CTableau::GetRowSelectionKind() { return 0; }
int CTableau::GetColumnSelectionKind() { return 0; }
BOOL CTableau::EveryRowHasSelection() { return FALSE; }
BOOL CTableau::EveryColumnHasSelection() { return FALSE; }
BOOL CTableau::CanMergeSelection() { return FALSE; }
int CTableau::GetCellRow(CDraw*) { return -1; }
int CTableau::GetCellColumn(CDraw*) { return -1; }
