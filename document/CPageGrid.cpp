/*
 * Holds one label layout, fills it from a grid list or an archive, and draws it as outlines and
 * cutting marks. Draw takes one of two paths: the fixed pair of insert rectangles, or a grid whose
 * counts come from GetCounts and go on to DrawShapes and DrawEdges. Positions stay in document
 * units until DeviceMap turns them into device points. Both helpers draw with the pen that Draw
 * has selected, so they depend on being called through it.
 */
#include "document/CPageGrid.h"

#include "drawing/DocUnits.h"
#include "data/CGridItemArray.h"
#include "data/CGridList.h"
#include "drawing/CDraw.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CRgn.h"

#include <algorithm>
#include <cstdlib>

// SerializeVersioned picks the record layout by its version argument and does not look at this
// schema number itself.
IMPLEMENT_SERIAL(CPageGrid, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

// Document points to device points: moved by the scroll origin, then zoomed.
struct DeviceMap {
    double zoom;
    CPoint scroll;

    CPoint Point(int x, int y) const
    {
        CPoint pt;
        return DocToDevicePoint(pt, x - scroll.x, y - scroll.y, zoom);
    }
    CRect Rect(const CRect& rc) const
    {
        CRect out;
        return DocToDeviceRect(out, rc.left - scroll.x, rc.top - scroll.y, rc.right - scroll.x,
                               rc.bottom - scroll.y, zoom);
    }
    // A line; the end moved down by extraY device pixels.
    void Line(CDC* pDC, int x1, int y1, int x2, int y2, int extraY1 = 0, int extraY2 = 0) const
    {
        pDC->MoveTo(Point(x1, y1) + CSize(0, extraY1));
        pDC->LineTo(Point(x2, y2) + CSize(0, extraY2));
    }
};

void ReadGridPoint(CArchive& ar, int& x, int& y)
{
    LONG a = 0, b = 0;
    ar >> a >> b;
    x = int(a);
    y = int(b);
}

// Stored as a DWORD, a negative option comes back through the cast: -5 is written as 4294967291
// and read as -5.
int ReadGridInt(CArchive& ar)
{
    DWORD value = 0;
    ar >> value;
    return int(value);
}

} // namespace

// A column or row count of 0 is kept as 0, so GetCounts works it out anew for whatever sheet it is
// given.
void CPageGrid::SetValues(CPoint step, CSize size, CPoint origin, int optionA, int optionB,
                          int columns, int rows)
{
    m_step = step;
    m_size = size;
    m_origin = origin;
    m_nOptionA = optionA;
    m_nOptionB = optionB;
    m_nColumns = columns;
    m_nRows = rows;
}

// Copies the numbers out of the item, so the layout does not follow later changes to the list.
void CPageGrid::LoadFromGrid(const CGridItemArray& grids, int id)
{
    const CGridItem* p = grids.FindById(id);
    if (!p)
        return;
    SetValues(CPoint(p->m_stepX, p->m_stepY), CSize(p->m_labelWidth, p->m_labelHeight),
              CPoint(p->m_originX, p->m_originY), p->m_optionA, p->m_optionB, p->m_columns,
              p->m_rows);
}

// Both directions must keep the order step, origin, size, then the four integers. Storing ignores
// version and asks the archive's old format level instead.
void CPageGrid::SerializeVersioned(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << LONG(m_step.x) << LONG(m_step.y) << LONG(m_origin.x) << LONG(m_origin.y);
        ar << LONG(m_size.cx) << LONG(m_size.cy);
        // A record stored without these four values must be loaded with a version of 8 or less;
        // otherwise the sixteen bytes that follow it would be taken for them.
        if (CDraw::OldFormatLevel(ar) <= 2)
            ar << DWORD(m_nOptionA) << DWORD(m_nOptionB) << DWORD(m_nColumns) << DWORD(m_nRows);
        return;
    }
    ReadGridPoint(ar, m_step.x, m_step.y);
    ReadGridPoint(ar, m_origin.x, m_origin.y);
    // Records up to version 4 carry no size. Taking the step as the size makes the labels touch in
    // both directions.
    if (version > 4)
        ReadGridPoint(ar, m_size.cx, m_size.cy);
    else
        m_size = CSize(m_step.x, m_step.y);
    // Cleared first so that a reused object keeps no old values: a version 6 record ends up as
    // plain rectangles with computed counts.
    m_nOptionA = m_nOptionB = m_nColumns = m_nRows = 0;
    if (version > 8) {
        m_nOptionA = ReadGridInt(ar);
        m_nOptionB = ReadGridInt(ar);
        m_nColumns = ReadGridInt(ar);
        m_nRows = ReadGridInt(ar);
    }
}

void CPageGrid::GetCounts(CSize sheet, int& columns, int& rows) const
{
    columns = m_nColumns;
    rows = m_nRows;
    // One zero discards both stored counts: 3 columns with 0 rows does not keep the 3.
    if (columns == 0 || rows == 0) {
        columns = CountLabels(sheet.cx, m_size.cx, m_origin.x, m_step.x);
        rows = CountLabels(sheet.cy, m_size.cy, m_origin.y, m_step.y);
    }
}

// Only the sign of optionB matters. The negative pair is the other one with x and y swapped: left
// 4450000, top 2000000 becomes left 2000000, top 4450000.
void CPageGrid::GetInsertRects(int optionB, CRect& first, CRect& second)
{
    if (optionB >= 0) {
        first = CRect(4450000, 2000000, 16550000, 14000000);
        second = CRect(3000000, 15900000, 18000000, 27700000);
    } else {
        first = CRect(2000000, 4450000, 14000000, 16550000);
        second = CRect(15900000, 3000000, 27700000, 18000000);
    }
}

void CPageGrid::Draw(CDC* pDC, double zoom, CPoint scroll, CPoint pageOrigin, CSize pageSize,
                     int outlineMode, BOOL bMarks) const
{
    CPen pen;
    if (outlineMode == 1)
        pen.CreatePen(PS_DOT, 0, RGB(0, 0, 255));
    else
        pen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    // The old pen goes back on both exits, before the local pen is destroyed, because GDI objects
    // must not be deleted while selected.
    CPen* pOldPen = pDC->SelectObject(&pen);
    const DeviceMap map{zoom, scroll};
    // This path ignores the stored step, size, origin and counts, and draws no marks; the outline
    // mode only affects the pen.
    if (std::abs(m_nOptionB) == kInsertSheet) {
        CRect rects[2];
        GetInsertRects(m_nOptionB, rects[0], rects[1]);
        auto* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(HOLLOW_BRUSH));
        for (CRect& rc : rects) {
            rc.OffsetRect(pageOrigin.x, pageOrigin.y);
            const CRect device = map.Rect(rc);
            pDC->Rectangle(&device);
        }
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
        return;
    }
    int columns = 0, rows = 0;
    GetCounts(pageSize, columns, rows);
    // Mode 0 suppresses the shapes. Once they are drawn, the mode is set to 0 so that DrawEdges
    // adds marks without rectangles around them.
    const BOOL shaped = m_nOptionA >= -5 && m_nOptionA <= -1 && outlineMode != 0;
    if (shaped) {
        DrawShapes(pDC, zoom, scroll, pageOrigin, columns, rows);
        outlineMode = 0;
    }
    if (!shaped || bMarks)
        DrawEdges(pDC, zoom, scroll, pageOrigin, pageSize, columns, rows, outlineMode, bMarks);
    pDC->SelectObject(pOldPen);
}

// The hollow brush lets figures overlap without filling each other. Options -1 to -4 build up in
// steps: outer ellipse, inner ellipse, then strip, each leaving the loop body when its figure is
// complete.
void CPageGrid::DrawShapes(CDC* pDC, double zoom, CPoint scroll, CPoint pageOrigin, int columns,
                           int rows) const
{
    const DeviceMap map{zoom, scroll};
    auto* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(HOLLOW_BRUSH));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int x = pageOrigin.x + m_origin.x + c * m_step.x;
            const int y = pageOrigin.y + m_origin.y + r * m_step.y;
            const CRect box(x, y, x + m_size.cx, y + m_size.cy);
            const CRect dBox = map.Rect(box);
            if (m_nOptionA == -5) {
                // The longer side is the diameter, so a box of 8500000 by 5500000 cuts 1500000 off
                // the disc above and below.
                const int side = std::max(m_size.cx, m_size.cy);
                const CPoint centre = box.CenterPoint();
                const CRect disc = map.Rect(
                    CRect(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side,
                          centre.y - side / 2 + side));
                const int h = 1700000 / 2;
                CRgn boxClip, discClip;
                boxClip.CreateRectRgnIndirect(&dBox);
                discClip.CreateEllipticRgnIndirect(&disc);
                // Each figure is clipped by the other, leaving the arcs inside the box and the box
                // sides inside the disc. Clip regions work in device coordinates, hence the mapped
                // rectangles.
                pDC->SelectClipRgn(&boxClip);
                pDC->Ellipse(&disc);
                pDC->SelectClipRgn(&discClip);
                pDC->Rectangle(&dBox);
                // Without this the disc's region would still clip the following labels.
                pDC->SelectClipRgn(nullptr);
                const CRect hole = map.Rect(CRect(centre.x - h, centre.y - h, centre.x + h, centre.y + h));
                pDC->Ellipse(&hole);
                continue;
            }
            pDC->Ellipse(&dBox);
            if (m_nOptionA == -1)
                continue;
            // A box 12000000 wide gets an inner ellipse 4400000 wide for -2, and 2000000 wide for
            // -3 and -4.
            const int inset = m_nOptionA == -2 ? 3800000 : 5000000;
            const CRect inner = map.Rect(
                CRect(box.left + inset, box.top + inset, box.right - inset, box.bottom - inset));
            pDC->Ellipse(&inner);
            if (m_nOptionA != -4)
                continue;
            // The strip lies at a fixed place of the sheet.
            CRect strip = columns == 2
                              ? CRect(c * m_step.x + 1700000, 17350000, c * m_step.x + 13150000,
                                      18450000)
                              : CRect(17350000, r * m_step.y + 1700000, 18450000,
                                      r * m_step.y + 13150000);
            // m_origin plays no part in the strip. With two columns and a step of 10000000, the
            // second strip runs from 11700000 to 23150000 before this shift.
            strip.OffsetRect(pageOrigin.x, pageOrigin.y);
            const CRect dStrip = map.Rect(strip);
            pDC->Rectangle(&dStrip);
            const CPoint mid = strip.CenterPoint();
            if (columns == 2)
                map.Line(pDC, strip.left, mid.y, strip.right, mid.y);
            else
                map.Line(pDC, mid.x, strip.top, mid.x, strip.bottom);
        }
    }
    pDC->SelectObject(pOldBrush);
}

// The row pass draws horizontal lines and the column pass vertical ones. Marks start at the
// corners and point away from the label or run, so they stay outside it.
void CPageGrid::DrawEdges(CDC* pDC, double zoom, CPoint scroll, CPoint pageOrigin, CSize pageSize,
                          int columns, int rows, int outlineMode, BOOL bMarks) const
{
    const DeviceMap map{zoom, scroll};
    const int m = kMarkLength;
    const int left = pageOrigin.x + m_origin.x, top = pageOrigin.y + m_origin.y;
    const int w = m_size.cx, h = m_size.cy;
    // Touching means exact equality; a gap of a single unit makes each label draw its own edges.
    const BOOL touchX = m_step.x == w, touchY = m_step.y == h;
    // Rows: top and bottom edges, one run per row when the labels touch.
    for (int r = 0; r < rows; ++r) {
        const int y = top + r * m_step.y;
        const BOOL topOnBorder = m_origin.y == 0 && r == 0;
        const BOOL last = r == rows - 1;
        const int runs = touchX ? 1 : columns;
        for (int k = 0; k < runs; ++k) {
            const int x = left + k * m_step.x;
            // Three touching columns with a step of 7000000 give one line of 21000000 instead of
            // three pieces.
            const int len = touchX ? m_step.x * columns : w;
            if (bMarks) {
                if (!topOnBorder) {
                    map.Line(pDC, x, y, x - m, y);
                    map.Line(pDC, x + len, y, x + len + m, y);
                }
                // Between touching rows the lower edge is the next row's top, so only the last row
                // has to add its own.
                if (!touchY || (last && m_origin.y > 0)) {
                    map.Line(pDC, x, y + h, x - m, y + h);
                    map.Line(pDC, x + len, y + h, x + len + m, y + h);
                }
            }
            if (outlineMode == 1) {
                if (!topOnBorder)
                    map.Line(pDC, x, y, x + len, y);
                // With origin 0 and three touching rows of 9900000 on a sheet 29700000 high, the
                // last bottom equals the sheet height and is left out.
                if (!touchY || (last && (r + 1) * m_step.y + m_origin.y < pageSize.cy))
                    map.Line(pDC, x, y + h, x + len, y + h);
            }
        }
    }
    // Columns: left and right edges; the right ones reach one pixel lower.
    for (int c = 0; c < columns; ++c) {
        const int x = left + c * m_step.x;
        const BOOL leftOnBorder = m_origin.x == 0 && c == 0;
        const BOOL last = c == columns - 1;
        const int runs = touchY ? 1 : rows;
        for (int k = 0; k < runs; ++k) {
            const int y = top + k * m_step.y;
            const int len = touchY ? m_step.y * rows : h;
            if (bMarks) {
                if (!leftOnBorder) {
                    map.Line(pDC, x, y, x, y - m);
                    map.Line(pDC, x, y + len, x, y + len + m);
                }
                if (!touchX || (last && m_origin.x > 0)) {
                    // This mark starts one pixel lower and the next ends one lower, in step with
                    // the right edge below.
                    map.Line(pDC, x + w, y, x + w, y - m, 1, 0);
                    map.Line(pDC, x + w, y + len, x + w, y + len + m, 0, 1);
                }
            }
            if (outlineMode == 1) {
                if (!leftOnBorder)
                    map.Line(pDC, x, y, x, y + len);
                // LineTo leaves out its end pixel, so the extra pixel closes the lower right
                // corner, which the bottom edge drawn from the left does not reach.
                if (!touchX || (last && (c + 1) * m_step.x + m_origin.x < pageSize.cx))
                    map.Line(pDC, x + w, y, x + w, y + len, 0, 1);
            }
        }
    }
}
