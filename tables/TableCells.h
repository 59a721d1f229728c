#pragma once
// Cell geometry steps shared by the table's layout, merging and band operations.
#include "drawing/CTransformator.h"
#include "tables/CCell.h"

namespace tables_detail {

inline CRect FrameOf(CCell* pCell)
{
    CRect rc;
    pCell->GetFrameRect(rc);
    return rc;
}

// Scales a cell by factors of its size about a point of the table's frame,
// recorded and reflowed unless told otherwise.
inline void ScaleCellAbout(CCell* pCell, double sx, double sy, CPoint about, BOOL bRecord = TRUE, BOOL bReflow = TRUE)
{
    pCell->Transform(COperation(kTransformScale, sx, about.x, about.y, sy), TRUE, bRecord, bReflow);
}

} // namespace tables_detail
