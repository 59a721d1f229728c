// The label parts of a page: counting, placing and the first-label test.
#include "document/CPage.h"

#include "drawing/DocUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Works out where the labels of a sheet lie, from the grid and the page size. Positions build on
// m_nCurrentPart, which counts labels from 1, row by row, and is below 1 when no label is current.
// GetPartCount supplies the columns and rows that the offset and first-label calculations use;
// offsets are relative to the page's corner, origins include its position.
int CPage::GetPartCount(int& columns, int& rows) const
{
    m_grid.GetCounts(m_pageSize, columns, rows);
    return columns * rows;
}

CPoint CPage::GetPartOffset(CPoint& pt) const
{
    pt = CPoint();
    if (m_nCurrentPart < 1)
        return pt;
    int columns = 0, rows = 0;
    GetPartCount(columns, rows);
    if (columns < 1)
        columns = 1;
    // With 3 columns, part 5 gives k = 4: column 1, row 1, one step right and one down from the
    // first label.
    const int k = m_nCurrentPart - 1;
    pt.x = m_grid.m_origin.x + (k % columns) * m_grid.m_step.x;
    pt.y = m_grid.m_origin.y + (k / columns) * m_grid.m_step.y;
    return pt;
}

CPoint CPage::GetPartOrigin(CPoint& pt) const
{
    pt = m_ptPosition;
    if (m_nCurrentPart != 0)
        pt += CSize(m_grid.m_origin.x, m_grid.m_origin.y);
    return pt;
}

CPoint CPage::GetVisibleCentre(POINT near) const
{
    const CSize size = GetPageSize();
    CPoint part;
    GetPartOffset(part);
    const CPoint corner = ClampedSum(m_ptPosition, part);
    // The fold count's sign gives the folds' direction: side by side
    // panels when positive. The two special sheets fold once.
    const int folds = m_grid.m_nOptionB;
    // A fold count of 2 gives three panels side by side, -1 gives two panels one above the other.
    const int panels = folds == 0 ? 1 : std::abs(folds) >= CPageGrid::kInsertSheet ? 2 : std::abs(folds) + 1;
    double x = corner.x + size.cx / 2.0, y = corner.y + size.cy / 2.0;
    if (panels > 1) {
        const bool across = folds > 0;
        const double length = across ? size.cx : size.cy;
        const double from = across ? double(near.x) - corner.x : double(near.y) - corner.y;
        // Points outside the page go to the nearest end panel. With a length of 3000 and three
        // panels, 1400 lies in panel 1, whose centre is at 1500.
        const double k = length > 0 ? std::clamp(std::floor(from * panels / length), 0.0, panels - 1.0) : 0.0;
        (across ? x : y) = (across ? corner.x : corner.y) + (k + 0.5) * length / panels;
    }
    return CPoint(RoundToInt(x), RoundToInt(y));
}

// Touching the first label is enough for an object to pass. Empty rectangles are ignored, so a
// page without objects passes, while a sheet with a single label never does.
BOOL CPage::DesignFitsFirstLabel()
{
    const CRect first(m_grid.m_origin.x, m_grid.m_origin.y, m_grid.m_origin.x + m_grid.m_size.cx,
                      m_grid.m_origin.y + m_grid.m_size.cy);
    int columns = 0, rows = 0;
    GetPartCount(columns, rows);
    if (columns <= 1 && rows <= 1)
        return FALSE;
    POSITION pos = GetLastChildPosition(nullptr);
    while (pos) {
        CDraw* pObject = GetPrevChild(&pos);
        POINT offset{};
        GetDirectChildOffset(&offset, pObject);
        CRect rc = pObject->Rect();
        if (rc.IsRectEmpty())
            continue;
        rc.OffsetRect(offset.x - m_ptPosition.x, offset.y - m_ptPosition.y);
        CRect common;
        if (!common.IntersectRect(rc, first))
            return FALSE;
    }
    return TRUE;
}
