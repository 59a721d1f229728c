/*
 * Scales a label sheet's layout from document units to a device rectangle and draws it with red
 * pens. Both ways of filling the layout end by turning it upright, and the fixed marks count on a
 * portrait sheet. Draw completes missing counts, hands over to one of three element painters
 * chosen by the shape code, and last adds marks chosen by the fold code. The painters share the
 * pen and brush that Draw selects.
 */
#include "data/CGridLayout.h"

#include "data/CGridList.h"
#include "data/CInterfaceBD.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CRgn.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr COLORREF kOverlayRed = RGB(255, 0, 0);
constexpr int kHoleSize = 1700000; // the 17 mm hole of a cut disc

// Pixel positions of the rectangles' lines: rounded half up.
int RoundHalfUp(double value) { return int(std::trunc(value + 0.5)); }

void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

} // namespace

// Pixels per document unit, one factor for each axis. At 0.00002 pixels per unit, 1480000 units
// make 29.6 and X answers 29, where the rounding used for rectangles gives 30.
struct CGridLayout::Scale {
    double x, y;
    int X(double units) const { return int(units * x); } // truncated, for the round shapes
    int Y(double units) const { return int(units * y); }
};

void CGridLayout::Set(int pageX, int pageY, int originX, int originY, int stepX, int stepY, int sizeX, int sizeY,
                      int shape, int fold, int countX, int countY)
{
    m_nPageX = pageX;
    m_nPageY = pageY;
    m_nOriginX = originX;
    m_nOriginY = originY;
    m_nStepX = stepX;
    m_nStepY = stepY;
    m_nSizeX = sizeX;
    m_nSizeY = sizeY;
    m_nShape = shape;
    m_nFold = fold;
    m_nCountX = countX;
    m_nCountY = countY;
    Normalise();
}

BOOL CGridLayout::LoadFromCatalogue(CInterfaceBD& catalogue, int productId)
{
    int v[12];
    if (catalogue.GetProductGrid(productId, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]) !=
        CInterfaceBD::kFound)
        return FALSE;
    // The catalogue answers the counts before shape and fold while Set takes them last, hence the
    // crossed indices.
    Set(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[10], v[11], v[8], v[9]);
    return TRUE;
}

void CGridLayout::Normalise()
{
    // A square sheet counts as upright, and a second call changes nothing: 29700000 by 21000000
    // with fold 1 becomes 21000000 by 29700000 with fold -1, which is then taller than wide.
    if (m_nPageX <= m_nPageY)
        return;
    std::swap(m_nPageX, m_nPageY);
    std::swap(m_nStepX, m_nStepY);
    std::swap(m_nSizeX, m_nSizeY);
    std::swap(m_nOriginX, m_nOriginY);
    std::swap(m_nCountX, m_nCountY);
    m_nFold = -m_nFold;
}

void CGridLayout::Draw(CDC* pDC, const CRect& r)
{
    // The page size divides below, so a layout not yet filled, with its page of 0, has to stop
    // here.
    if (!pDC || m_nPageX <= 0 || m_nPageY <= 0)
        return;
    const Scale s{double(r.right - r.left) / m_nPageX, double(r.bottom - r.top) / m_nPageY};
    CPen solid(PS_SOLID, 0, kOverlayRed);
    CPen dotted(PS_DOT, 0, kOverlayRed);
    // The pens are local objects: RestoreDC takes them out of the device context before they are
    // destroyed, and brings back the clip region that DrawCutDiscs replaces.
    const int saved = pDC->SaveDC();
    pDC->SelectObject(&solid);
    // A step of 0 or less gives no count: such a count stays 0.
    if (m_nCountX == 0 && m_nStepX > 0)
        m_nCountX = CountLabels(m_nPageX, m_nSizeX, m_nOriginX, m_nStepX);
    if (m_nCountY == 0 && m_nStepY > 0)
        m_nCountY = CountLabels(m_nPageY, m_nSizeY, m_nOriginY, m_nStepY);
    // The fixed rectangles of fold 64 too are outlines only.
    pDC->SelectStockObject(HOLLOW_BRUSH);
    if (m_nShape == -5)
        DrawCutDiscs(pDC, r, s);
    else if (m_nShape < 0)
        DrawEllipses(pDC, r, s);
    else
        DrawRectangles(pDC, r, s, &solid, &dotted);
    DrawFixedMarks(pDC, r, s, &dotted);
    pDC->RestoreDC(saved);
}

void CGridLayout::DrawCutDiscs(CDC* pDC, const CRect& r, const Scale& s)
{
    const int w = s.X(m_nSizeX), h = s.Y(m_nSizeY);
    // The step is cut to whole pixels before it is multiplied, which keeps the spacing equal: a
    // step of 10.9 pixels puts the third element 20 pixels along, not 21.
    const int stepX = s.X(m_nStepX), stepY = s.Y(m_nStepY);
    const int holeX = s.X(kHoleSize), holeY = s.Y(kHoleSize);
    for (int i = 0; i < m_nCountX; ++i)
        for (int j = 0; j < m_nCountY; ++j) {
            const int x = int(r.left + m_nOriginX * s.x + double(i) * stepX);
            const int y = int(r.top + m_nOriginY * s.y + double(j) * stepY);
            const CRect cell(x, y, x + w, y + h);
            const CPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            // The disc is as high as the cell is wide, so on a lower cell it reaches beyond the
            // top and bottom edges.
            const CRect disc(cell.left, centre.y - w / 2, cell.right, centre.y + w / 2);
            const CRect hole(centre.x - holeX / 2, centre.y - holeY / 2, centre.x - holeX / 2 + holeX,
                             centre.y - holeY / 2 + holeY);
            CRgn cellRegion, discRegion;
            cellRegion.CreateRectRgnIndirect(&cell);
            discRegion.CreateEllipticRgnIndirect(&disc);
            // The cut outline takes two passes: the circle clipped to the cell, then the cell's
            // edges clipped to the circle. The hole is drawn with the clip removed.
            pDC->SelectClipRgn(&cellRegion);
            pDC->Ellipse(&disc);
            pDC->SelectClipRgn(&discRegion);
            pDC->Rectangle(&cell);
            pDC->SelectClipRgn(nullptr);
            pDC->Ellipse(&hole);
        }
}

void CGridLayout::DrawEllipses(CDC* pDC, const CRect& r, const Scale& s)
{
    const int w = s.X(m_nSizeX), h = s.Y(m_nSizeY);
    const int stepX = s.X(m_nStepX), stepY = s.Y(m_nStepY);
    // The inner ellipse: 41 mm (-2) or 17 mm on an element 117 mm wide.
    const int k = m_nShape == -2 ? 38 : 50;
    for (int i = 0; i < m_nCountX; ++i)
        for (int j = 0; j < m_nCountY; ++j) {
            const int x = int(r.left + m_nOriginX * s.x + double(i) * stepX);
            const int y = int(r.top + m_nOriginY * s.y + double(j) * stepY);
            pDC->Ellipse(x, y, x + w, y + h);
            if (m_nShape < -1) {
                // The inset is k/117 of the element's pixels, while the size shrinks by twice k
                // millimetres of 100000 units. They agree on an element 117 mm wide: with k at 50,
                // taking 50 mm off each side leaves 17.
                const int left = x + k * w / 117, top = y + k * h / 117;
                pDC->Ellipse(left, top, left + w - s.X(k * 200000.0), top + h - s.Y(k * 200000.0));
            }
        }
    if (m_nShape != -4)
        return;
    // The strips have a fixed place on the sheet: 173.5 to 184.5 mm across, and 17 to 131.5 mm
    // down for the first row. Later rows add the step.
    for (int j = 0; j < m_nCountY; ++j) {
        const CRect strip(r.left + s.X(17350000), r.top + j * stepY + s.Y(1700000), r.left + s.X(18450000),
                          r.top + j * stepY + s.Y(13150000));
        pDC->Rectangle(&strip);
        const int middle = (strip.left + strip.right) / 2;
        Line(pDC, middle, strip.top, middle, strip.bottom);
    }
}

// Lines only: touching elements (step equal to size) make continuous rows
// and columns whose shared edges are drawn once; edges on the picture's
// border are left out.
void CGridLayout::DrawRectangles(CDC* pDC, const CRect& r, const Scale& s, CPen* pSolid, CPen* pDotted)
{
    // Positions are summed in document units and rounded once, so the shared edge of touching
    // elements falls on one pixel.
    const auto px = [&](double units) { return r.left + RoundHalfUp(units * s.x); };
    const auto py = [&](double units) { return r.top + RoundHalfUp(units * s.y); };
    // The low three bits count the fold lines, and the next three add parts without a line. Code 1
    // gives one line and 2 parts, a fold in the middle; code 9 gives one line and 3 parts, a fold
    // at one third.
    const auto foldParts = [](int code, int& folds) {
        folds = code % 8;
        return folds + (code / 8) % 8 + 1;
    };
    const bool joinedX = m_nStepX == m_nSizeX, joinedY = m_nStepY == m_nSizeY;
    // Joined elements are drawn as one long segment, but a count of 0 still has to give none.
    const int segmentsX = joinedX ? std::min(m_nCountX, 1) : m_nCountX;
    const int segmentsY = joinedY ? std::min(m_nCountY, 1) : m_nCountY;
    const double widthX = joinedX ? double(m_nCountX) * m_nStepX : m_nSizeX;
    const double heightY = joinedY ? double(m_nCountY) * m_nStepY : m_nSizeY;

    for (int j = 0; j < m_nCountY; ++j) {
        const double y = m_nOriginY + double(j) * m_nStepY;
        const int top = std::min<int>(r.bottom, py(y));
        const int bottom = std::min<int>(r.bottom, py(y + m_nSizeY));
        for (int i = 0; i < segmentsX; ++i) {
            const double x = m_nOriginX + double(i) * m_nStepX;
            const int x1 = px(x), x2 = std::min<int>(r.right, px(x + widthX));
            // Three joined slips 9900000 high on a sheet of 29700000 show two lines, at 9900000
            // and 19800000: the first top and the last bottom lie on the border and are skipped.
            if (top != r.top)
                Line(pDC, x1, top, x2, top);
            if (m_nFold < 0 && m_nFold > -64) {
                int folds = 0;
                const int parts = foldParts(-m_nFold, folds);
                pDC->SelectObject(pDotted);
                for (int m = 1; m <= folds; ++m) {
                    const int at = std::min<int>(r.bottom, py(y + double(static_cast<long long>(m_nSizeY) * m / parts)));
                    Line(pDC, x1, at, x2, at);
                }
                pDC->SelectObject(pSolid);
            }
            if ((!joinedY || j == m_nCountY - 1) && bottom < r.bottom)
                Line(pDC, x1, bottom, x2, bottom);
        }
    }
    // The same scheme for the vertical edges. Fold codes 1 to 63 are dotted here and -1 to -63
    // above, so a layout has element folds in one direction at most.
    for (int i = 0; i < m_nCountX; ++i) {
        const double x = m_nOriginX + double(i) * m_nStepX;
        const int left = std::min<int>(r.right, px(x));
        const int right = std::min<int>(r.right, px(x + m_nSizeX));
        for (int j = 0; j < segmentsY; ++j) {
            const double y = m_nOriginY + double(j) * m_nStepY;
            const int y1 = py(y), y2 = std::min<int>(r.bottom, py(y + heightY));
            if (left != r.left)
                Line(pDC, left, y1, left, y2);
            if (m_nFold > 0 && m_nFold < 64) {
                int folds = 0;
                const int parts = foldParts(m_nFold, folds);
                pDC->SelectObject(pDotted);
                for (int m = 1; m <= folds; ++m) {
                    const int at = std::min<int>(r.right, px(x + double(static_cast<long long>(m_nSizeX) * m / parts)));
                    Line(pDC, at, y1, at, y2);
                }
                pDC->SelectObject(pSolid);
            }
            if ((!joinedX || i == m_nCountX - 1) && right < r.right)
                Line(pDC, right, y1, right, y2);
        }
    }
}

void CGridLayout::DrawFixedMarks(CDC* pDC, const CRect& r, const Scale& s, CPen* pDotted)
{
    const auto px = [&](int units) { return r.left + RoundHalfUp(units * s.x); };
    const auto py = [&](int units) { return r.top + RoundHalfUp(units * s.y); };
    // The two outlines rely on the solid pen and hollow brush still being selected. The dotted
    // lines then stand 6.5 mm inside the sides of the lower outline.
    if (m_nFold == 64) {
        pDC->Rectangle(px(4450000), py(2000000), px(16550000), py(14000000));
        pDC->Rectangle(px(3000000), py(15900000), px(18000000), py(27700000));
        pDC->SelectObject(pDotted);
        for (int x : {3650000, 17350000})
            Line(pDC, px(x), py(15900000), px(x), py(27700000));
    } else if (m_nFold == -128) {
        pDC->SelectObject(pDotted);
        for (int y : {14200000, 15500000})
            Line(pDC, px(1350000), py(y), px(19650000), py(y));
    }
}
