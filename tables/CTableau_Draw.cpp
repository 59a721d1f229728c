// The table's drawing, tracker, handles, selection outline, hit test,
// context menu and style.
#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "drawing/DocUnits.h"
#include "document/CPageViewLink.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/ZqMenu.h"
#include "resources/MenuIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"

#include <vector>

namespace {

// The band edges along one axis from the table's edge: count + 1 positions.
std::vector<int> Edges(int origin, const std::vector<int>& bands)
{
    // Entry i is the boundary between bands i - 1 and i: origin 10 with bands 20 and 30 gives 10,
    // 30, 60.
    std::vector<int> edges{origin};
    for (int size : bands)
        edges.push_back(edges.back() + size);
    return edges;
}

// Whether a cell belongs to the same block as its neighbour before it (above or left).
bool SameBlock(CCell* pCell, CCell* pBefore)
{
    // A cell that is not merged away stands alone or is the master of its block, so a boundary
    // line is due before it.
    if (!pCell->IsMergedAway())
        return false;
    // The neighbour may be the master itself or another absorbed cell. In a block (0, 0) to (0,
    // 2), cell (0, 2) looks at (0, 1), goes on to its master (0, 0) and finds itself in that
    // master's list.
    CCell* master = pBefore->IsMergedAway() ? pBefore->GetMaster() : pBefore;
    return master && master->HasMergedCell(pCell);
}

} // namespace

void CTableau::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                    COLORREF color, INT_PTR flag)
{
    CComplexDraw::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
    // The borders after every cell's fill and text, so that no neighbour covers them.
    if (mode == 1)
        CComplexDraw::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 0x10, color, flag);
}

void CTableau::DrawTracker(int dx, int dy, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                           int handlesMode)
{
    if (!pDC || AppState().GetBatchUpdate() != 0)
        return;
    // The drawing mode set below is put back by the RestoreDC at the end.
    const int saved = pDC->SaveDC();
    // With this mode, drawing the same tracker a second time restores the pixels beneath it, so a
    // moving outline can be erased by redrawing it.
    if (bXor)
        pDC->SetROP2(R2_NOTXORPEN);
    const COLORREF color = GetLockLevel() > 0 ? RGB(255, 0, 0) : RGB(0, 0, 0);
    // The offset (dx, dy) is in document units: it is added before the zoom is applied, as the
    // view origin is subtracted.
    auto X = [&](int v) { return DocToDevice(double(v) - xOrigin + dx, zoom); };
    auto Y = [&](int v) { return DocToDevice(double(v) - yOrigin + dy, zoom); };
    // One pixel outside the table on each side, so the outline does not cover the edges of the
    // outer cells.
    const int l = X(m_rect.left) - 1, t = Y(m_rect.top) - 1, r = X(m_rect.right) + 1, b = Y(m_rect.bottom) + 1;
    CPen solid(PS_SOLID, 1, color);
    pDC->SelectObject(&solid);
    // Mode 2 leaves out the outline and mode 0 the handles; the dotted boundaries below depend on
    // neither.
    if (handlesMode != 2) {
        const POINT outline[] = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
        pDC->Polyline(outline, 5);
    }
    if (handlesMode != 0 && GetLockLevel() == 0) {
        // Without a pen, Rectangle fills one pixel less in each direction, so the 7-pixel squares
        // below come out 6 by 6.
        CPen none(PS_NULL, 1, color);
        CBrush brush(color);
        pDC->SelectObject(&none);
        pDC->SelectObject(&brush);
        // The top or left of a middle handle: with l = 99 and r = 201, mx is 147 and the filled
        // pixels 147 to 152 lie around the centre 150. The corner squares stand one pixel clear of
        // the outline.
        const int mx = (l + r - 5) / 2, my = (t + b - 5) / 2;
        const POINT squares[] = {{l - 7, t - 7}, {l - 7, b + 2}, {r + 2, b + 2}, {r + 2, t - 7},
                                 {mx, t - 7},    {mx, b + 2},    {l - 7, my},    {r + 2, my}};
        for (const POINT& s : squares)
            pDC->Rectangle(s.x, s.y, s.x + 7, s.y + 7);
    }
    // The cells' own outlines show the grid when they touch.
    const bool limitsShown = AppState().GetSettings().value_or(ModelSettings{}).displayBB != 0;
    // The dots are left out only when there is no spacing and the cells' limits are displayed; a
    // table without spacing still gets them when the limits are hidden.
    if (!(m_nSpacing <= 0 && limitsShown) && !m_ppGrid.empty()) {
        CPen dots(PS_DOT, 1, RGB(0, 0, 0));
        pDC->SelectObject(&dots);
        const std::vector<int> ys = Edges(m_rect.top, m_arrRowHeights), xs = Edges(m_rect.left, m_arrColWidths);
        auto segment = [&](int x0, int y0, int x1, int y1) {
            const POINT line[] = {{X(x0), Y(y0)}, {X(x1), Y(y1)}};
            pDC->Polyline(line, 2);
        };
        // Only inner boundaries, from 1 to the count less one; the outer edges belong to the
        // outline. The line is drawn cell by cell so that it breaks where a merged block crosses
        // it and resumes beyond.
        for (int i = 1; i < m_nRows; ++i)
            for (int c = 0; c < m_nCols; ++c)
                if (!SameBlock(Cell(i, c), Cell(i - 1, c)))
                    segment(xs[size_t(c)], ys[size_t(i)], xs[size_t(c) + 1], ys[size_t(i)]);
        for (int j = 1; j < m_nCols; ++j)
            for (int row = 0; row < m_nRows; ++row)
                if (!SameBlock(Cell(row, j), Cell(row, j - 1)))
                    segment(xs[size_t(j)], ys[size_t(row)], xs[size_t(j)], ys[size_t(row) + 1]);
    }
    pDC->RestoreDC(saved);
}

int CTableau::HitTestHandle(int x, int y, double zoom, BOOL mode)
{
    // Wide integers, so that sums such as L + R below cannot overflow.
    const LONGLONG L = m_rect.left, T = m_rect.top, R = m_rect.right, B = m_rect.bottom;
    // Grip sizes are given in pixels and converted to document units, so they stay the same on the
    // screen at any zoom.
    const LONGLONG h10 = DeviceToDoc(10, zoom), h1 = DeviceToDoc(1, zoom);
    // Right and bottom limits are excluded, so a point on a limit shared by two zones belongs to
    // one of them.
    auto in = [x, y](LONGLONG x0, LONGLONG y0, LONGLONG x1, LONGLONG y1) {
        return x0 <= x && x < x1 && y0 <= y && y < y1;
    };
    if (mode != -1) {
        const LONGLONG mx0 = DivideRound(double(L + R - h10), 2), mx1 = DivideRound(double(L + R + h10), 2);
        const LONGLONG my0 = DivideRound(double(T + B - h10), 2), my1 = DivideRound(double(T + B + h10), 2);
        // The zones lie outside the table, from 1 to 10 pixels off its edges. The codes are 3, 1
        // and 0 along the top from left to right, 8 and 10 at the sides, and 7, 5 and 4 along the
        // bottom.
        const struct {
            int code;
            LONGLONG x0, y0, x1, y1;
        } zones[] = {
            {3, L - h10, T - h10, L - h1, T - h1}, {0, R + h1, T - h10, R + h10, T - h1},
            {7, L - h10, B + h1, L - h1, B + h10}, {4, R + h1, B + h1, R + h10, B + h10},
            {1, mx0, T - h10, mx1, T - h1},        {5, mx0, B + h1, mx1, B + h10},
            {8, L - h10, my0, L - h1, my1},        {10, R + h1, my0, R + h10, my1},
        };
        for (const auto& z : zones)
            if (in(z.x0, z.y0, z.x1, z.y1))
                return z.code;
    }
    if (mode == 0)
        return 19;
    // Lines closer together than their grips (short bands at a low zoom)
    // share the pointer: the nearest line takes it, a row line or a column
    // line.
    const LONGLONG h5 = DeviceToDoc(5, zoom);
    struct Near {
        int line = -1;
        LONGLONG distance = 0;
    };
    const auto nearest = [&](LONGLONG edge, int count, const std::vector<int>& bands, LONGLONG at, bool inside) {
        Near best;
        for (int line = count; line >= 0 && inside; --line) {
            const LONGLONG distance = at > edge ? at - edge : edge - at;
            if (distance < 2 * h5 && (best.line < 0 || distance < best.distance))
                best = {line, distance};
            if (line > 0)
                edge -= bands.at(size_t(line) - 1);
        }
        return best;
    };
    // Row lines are caught only 10 pixels or more inside the left and right edges, and column
    // lines likewise inside the top and bottom.
    const Near row = nearest(B, m_nRows, m_arrRowHeights, y, L + h10 <= x && x < R - h10);
    const Near column = nearest(R, m_nCols, m_arrColWidths, x, T + h10 <= y && y < B - h10);
    // At equal distances, where a row line and a column line cross for instance, the row wins.
    if (row.line >= 0 && (column.line < 0 || row.distance <= column.distance)) {
        // The hit test also records the boundary it picked. The index of the other kind keeps its
        // former value, so m_nSelMode must be read first to know which one counts; a miss changes
        // none of the three.
        m_nSelMode = 0;
        m_nSelRow = row.line;
        return 13;
    }
    if (column.line >= 0) {
        m_nSelMode = 1;
        m_nSelCol = column.line;
        return 14;
    }
    return 19;
}

int* CTableau::GetPolyCounts(int* counts, BOOL)
{
    // One line more than there are bands in each direction: 3 rows and 2 columns give 7 lines and
    // 14 points. This must match what GetPolyPoints writes, edges included.
    const int segments = m_nRows + m_nCols + 2;
    counts[0] = 2 * segments;
    counts[1] = segments;
    return counts;
}

int CTableau::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset, int)
{
    const ViewMapping m = ActiveViewMapping(offset, FALSE);
    // The arrays may already hold other lines: cursors[0] is the next free point and cursors[1]
    // the next free count. Both are advanced, and the index of this table's first point is
    // returned.
    const int first = cursors[0];
    auto add = [&](int x0, int y0, int x1, int y1) {
        CPoint a, b;
        points[cursors[0]++] = DocToDevicePoint(a, x0 + m.shift.x, y0 + m.shift.y, m.zoom);
        points[cursors[0]++] = DocToDevicePoint(b, x1 + m.shift.x, y1 + m.shift.y, m.zoom);
        polyCounts[cursors[1]++] = 2;
    };
    // Starts at the bottom edge and takes off row heights going up. Lines run the full width,
    // through merged blocks too, unlike the tracker's dotted ones.
    int edge = m_rect.bottom;
    for (int row = m_nRows; row >= 0; --row) {
        add(m_rect.left, edge, m_rect.right, edge);
        if (row > 0)
            edge -= m_arrRowHeights.at(size_t(row) - 1);
    }
    edge = m_rect.right;
    for (int column = m_nCols; column >= 0; --column) {
        add(edge, m_rect.top, edge, m_rect.bottom);
        if (column > 0)
            edge -= m_arrColWidths.at(size_t(column) - 1);
    }
    return first;
}

CDraw* CTableau::HitTestAt(int x, int y, int dx, int dy, int)
{
    CRect rc;
    GetRect(&rc);
    rc.OffsetRect(dx, dy);
    if (!rc.PtInRect(CPoint(x, y)))
        return nullptr;
    // A first click therefore finds the table as a whole, and only once it is selected can a click
    // reach a cell.
    if (IsSelected() == 0)
        return this;
    int row = -1, column = -1;
    return CellAtPoint(x, y, dx, dy, row, column);
}

void CTableau::BuildContextMenu(ZqMenu& menu) { menu.LoadMenu(IDR_MENU_TABLE); }

void CTableau::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    BuildContextMenu(menu);
    TrackObjectMenu(menu, {100, 564, 620, 635, 719, 593, 555}, pWnd, point);
}

void CTableau::UpdateStyleBar()
{
    // The text-and-list bar (735) carries the table's commands.
    if (CUserServices* frame = Frame())
        frame->ShowContextBar(ContextBar::Text);
}

BOOL CTableau::GetSettings(CSettings* pSettings)
{
    if (m_ppGrid.empty())
        return CComplexDraw::GetSettings(pSettings);
    // The grid is stored row by row, so the first selected cell here is the first in row order,
    // whereas GetFirstSelectedCell goes column by column.
    for (CCell* pCell : m_ppGrid)
        if (pCell->IsSelected() == 1)
            return pCell->GetSettings(pSettings);
    return m_ppGrid.front()->GetSettings(pSettings);
}

void CTableau::ApplySettings(CSettings settings, int group, BOOL bToChildren)
{
    // The table's own record shows what its cells were last given.
    if (group == 14) {
        // Only the fields of the group given are copied, so a change of fill leaves the outline in
        // the table's record as it was, and the reverse.
        m_settings.m_fillKind = settings.m_fillKind;
        m_settings.m_fillStyle = settings.m_fillStyle;
        m_settings.m_fillColor = settings.m_fillColor;
        m_settings.m_secondColor = settings.m_secondColor;
    } else if (group == 7) {
        m_settings.m_dashStyle = settings.m_dashStyle;
        m_settings.m_lineWidth = settings.m_lineWidth;
        m_settings.m_lineColor = settings.m_lineColor;
    }
    // Every cell takes the settings, selected or not, merged-away cells included.
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r)
            Cell(r, c)->ApplySettings(settings, group, bToChildren);
}

void CTableau::CopyMarkedColors(CDraw* pSource)
{
    // The table's own colours are copied from any kind of source; the cells follow only when the
    // source is a table too.
    CDraw::CopyMarkedColors(pSource);
    auto* pOther = dynamic_cast<CTableau*>(pSource);
    if (!pOther || pOther->m_ppGrid.empty() || m_ppGrid.empty())
        return;
    // Cells are paired by position over the part both tables have: from a 3 by 4 table to a 2 by 5
    // one, 2 rows of 4 cells are copied and the fifth column keeps its colours.
    for (int r = 0; r < std::min(m_nRows, pOther->m_nRows); ++r)
        for (int c = 0; c < std::min(m_nCols, pOther->m_nCols); ++c)
            Cell(r, c)->CopyMarkedColors(pOther->Cell(r, c));
}
