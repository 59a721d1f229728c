// The paper under a page's objects: the sheet or its background picture,
// the area around it with border and shadow, the one label shown as a card
// of its shape, and the margin lines.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "pictures/CBackBmp.h"
#include "platform/gdi/CDC.h"

#include <algorithm>

namespace {

// The shadow beside the sheet or card is a few pixels at any zoom: sized in
// document units, it grew into a thick bar when zoomed in.
constexpr int kShadowPixels = 5;
// Bands reach this far in both directions and still fit an int; FillBand cuts them to the clip
// before any scroll is subtracted.
constexpr int kNoLimit = 2000000000;     // "no limit" in document units
constexpr int kHoleDiameter = 1700000;
constexpr int kDiscShape = -5;

// Card shapes by the label layout's shape code.
enum class Shape { Rect, Round, Ellipse, Disc };

// Codes below the disc would give a negative corner: they are rectangles.
Shape ShapeOf(int code)
{
    // A positive code is also the corner radius in document units.
    if (code >= 1)
        return Shape::Round;
    if (code == kDiscShape)
        return Shape::Disc;
    // Takes -1 to -4; among these, -4 also gets a spine in DrawCardOutline. Code 0 falls through
    // to the rectangle.
    if (code <= -1 && code > kDiscShape)
        return Shape::Ellipse;
    return Shape::Rect;
}

// A document coordinate on the device: moved by minus the scroll, then zoomed.
int Dev(long long v, int scroll, double zoom) { return DocToDevice(double(v - scroll), zoom); }

CRect DevRect(const RECT& rc, int xScroll, int yScroll, double zoom)
{
    // Each edge is converted by itself rather than as a position plus a size, so areas that share
    // a document coordinate also share a device coordinate.
    return CRect(Dev(rc.left, xScroll, zoom), Dev(rc.top, yScroll, zoom),
                 Dev(rc.right, xScroll, zoom), Dev(rc.bottom, yScroll, zoom));
}

// The device rectangle of a filled area: GDI leaves out the right and bottom
// edges, so they grow by one.
CRect FillDevRect(const RECT& rc, int xScroll, int yScroll, double zoom)
{
    CRect d = DevRect(rc, xScroll, yScroll, zoom);
    d.right += 1;
    d.bottom += 1;
    return d;
}

CBrush* StockBrush(int index)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(GetStockObject(index)));
}

// What DrawPaper's parts share.
struct PaperCall {
    CDC* pDC;
    double zoom;
    int xScroll, yScroll;
    // In document units like the bands, so the two can be intersected before conversion.
    CRect clip;
};

void FillBand(const PaperCall& c, const CRect& band, CBrush* pBrush)
{
    CRect cut;
    // A band wholly outside the clip gives an empty intersection and is skipped.
    if (!cut.IntersectRect(band, c.clip))
        return;
    const CRect d = FillDevRect(cut, c.xScroll, c.yScroll, c.zoom);
    c.pDC->FillRect(&d, pBrush);
}

} // namespace

// Chooses between the whole sheet and a single label. A current part of 1 or more selects the
// card, except when printing, which takes the whole sheet.
void CPage::DrawPaper(CDC* pDC, double zoom, int xScroll, int yScroll, int xSheet, int ySheet,
                      RECT clip, int bDecorate)
{
    if (!pDC)
        return;
    CSize size = m_pageSize;
    CRect cut(clip);
    const bool card = m_nCurrentPart >= 1 && !pDC->IsPrinting();
    if (card) {
        CPoint offset;
        GetPartOffset(offset);
        xSheet += offset.x;
        ySheet += offset.y;
        size = GetPageSize();
        // Only the background picture is limited to the label by this rectangle. DrawCard also
        // receives the uncut clip, because its shadow falls outside the label.
        cut.IntersectRect(cut, CRect(xSheet, ySheet, xSheet + size.cx, ySheet + size.cy));
    }
    const CRect sheet(xSheet, ySheet, xSheet + size.cx, ySheet + size.cy);
    if (card)
        DrawCard(pDC, zoom, xScroll, yScroll, sheet, CRect(clip), cut, bDecorate);
    else
        DrawSheet(pDC, zoom, xScroll, yScroll, sheet, cut, bDecorate);
}

// Paints from the bottom up: paper or picture, then the surround, then the edge lines and the
// shadow. The surround covers whatever the picture paints beyond the sheet, so it has to follow
// the picture. With bDecorate 0 only the paper and picture are drawn.
void CPage::DrawSheet(CDC* pDC, double zoom, int xScroll, int yScroll, const CRect& sheet,
                      const CRect& clip, int bDecorate)
{
    const PaperCall c{pDC, zoom, xScroll, yScroll, clip};
    CGdiObject* pOldBrush = pDC->SelectStockObject(WHITE_BRUSH);
    const auto paintSheet = [&] {
        CRect area;
        if (!area.IntersectRect(sheet, clip))
            return;
        // The outline is the view's edge of the sheet: a picture of the
        // page shows the paper alone.
        if (bDecorate) {
            const CRect d = DevRect(area, xScroll, yScroll, zoom);
            pDC->Rectangle(&d);
        } else {
            const CRect d = FillDevRect(area, xScroll, yScroll, zoom);
            pDC->FillRect(&d, StockBrush(WHITE_BRUSH));
        }
    };
    if (m_bShowBackground && m_pBackground) {
        // White paper is needed first where it can show through: under a picture with
        // transparency, or between the labels when the picture is repeated on each of them.
        if (m_pBackground->Transparency() != 0 || m_pBackground->m_bFitToLabel)
            paintSheet();
        if (m_pBackground->m_bFitToLabel) {
            // One copy per label, placed by origin plus step: with origin 100 and step 350, column
            // 2 starts 800 from the sheet's left edge.
            int columns = 0, rows = 0;
            GetPartCount(columns, rows);
            for (int col = 0; col < columns; ++col)
                for (int row = 0; row < rows; ++row)
                    m_pBackground->Draw(sheet.left + m_grid.m_origin.x + col * m_grid.m_step.x,
                                        sheet.top + m_grid.m_origin.y + row * m_grid.m_step.y,
                                        pDC, zoom, xScroll, yScroll, clip, 1, 0, 0);
        } else {
            m_pBackground->Draw(sheet.left, sheet.top, pDC, zoom, xScroll, yScroll, clip, 1, 0, 0);
        }
    } else {
        paintSheet();
    }
    if (bDecorate) {
        const bool fullScreen = AppState().GetViewSuspended() == 1;
        CBrush* pSurround = StockBrush(fullScreen ? BLACK_BRUSH : WHITE_BRUSH);
        // The left and right bands run the full height, and the top and bottom ones only span the
        // sheet's width, so the four together surround it.
        FillBand(c, CRect(-kNoLimit, -kNoLimit, sheet.left, kNoLimit), pSurround);
        FillBand(c, CRect(sheet.right, -kNoLimit, kNoLimit, kNoLimit), pSurround);
        FillBand(c, CRect(sheet.left, -kNoLimit, sheet.right, sheet.top), pSurround);
        FillBand(c, CRect(sheet.left, sheet.bottom, sheet.right, kNoLimit), pSurround);

        // FillDevRect widens the left and top bands by one pixel, which covers the sheet's own
        // first column and row. With the sheet's left edge at pixel 40, the band fills pixel 40
        // too, so these two edges are drawn again here.
        const CPoint topLeft(Dev(sheet.left, xScroll, zoom), Dev(sheet.top, yScroll, zoom));
        pDC->MoveTo(topLeft);
        pDC->LineTo(topLeft.x, Dev(sheet.bottom, yScroll, zoom));
        pDC->MoveTo(topLeft);
        pDC->LineTo(Dev(sheet.right, xScroll, zoom), topLeft.y);

        pDC->SelectStockObject(BLACK_BRUSH);
        const CRect d = DevRect(sheet, xScroll, yScroll, zoom);
        const int s = kShadowPixels;
        // The strips start s pixels in from the left and top, which makes the shadow look shifted.
        // For a sheet at 10 to 210 across and 20 to 320 down, the lower strip covers 15 to 215 by
        // 320 to 325. They come after the surround, which would otherwise paint over them.
        const CRect below(d.left + s, d.bottom, d.right + s, d.bottom + s);
        const CRect right(d.right, d.top + s, d.right + s, d.bottom + s);
        pDC->Rectangle(&below);
        pDC->Rectangle(&right);
    }
    pDC->SelectObject(static_cast<CBrush*>(pOldBrush));
}

// The card: a shadow outside it, the background picture inside it and its
// outline, each step with the clip it needs and the context's clip given
// back afterwards.
void CPage::DrawCard(CDC* pDC, double zoom, int xScroll, int yScroll, const CRect& card,
                     const CRect& clip, const CRect& cut, int bDecorate)
{
    const int code = m_grid.m_nOptionA;
    const Shape shape = ShapeOf(code);
    const CRect c = DevRect(card, xScroll, yScroll, zoom);
    // The shadow must show outside the card, so the device clip is the one
    // given, not the one cut to the label.
    const CRect d = DevRect(clip, xScroll, yScroll, zoom);
    // RoundRect and CreateRoundRectRgn take the width and height of the corner ellipse, hence
    // twice the radius. DrawCardOutline repeats this formula, and the two must agree or the
    // outline leaves the edge of the picture.
    const int corner = shape == Shape::Round ? DocToDevice(2.0 * code, zoom) : 0;
    // The circle's diameter is the card's width when m_bPortrait is set and its height otherwise,
    // centred along the other side. A box of 120 by 80 pixels with m_bPortrait set gives a circle
    // from -20 to 100 vertically, so the box cuts it off at top and bottom.
    CRect circle = c;
    if (m_bPortrait)
        circle = CRect(c.left, c.CenterPoint().y - c.Width() / 2, c.right,
                       c.CenterPoint().y - c.Width() / 2 + c.Width());
    else
        circle = CRect(c.CenterPoint().x - c.Height() / 2, c.top,
                       c.CenterPoint().x - c.Height() / 2 + c.Height(), c.bottom);
    // The card's shape in device pixels. It is used twice: cut out of the clip while the shadow is
    // drawn, and as the clip itself for the background picture.
    CRgn region;
    switch (shape) {
    case Shape::Rect: region.CreateRectRgnIndirect(&c); break;
    case Shape::Ellipse: region.CreateEllipticRgnIndirect(&c); break;
    case Shape::Round: region.CreateRoundRectRgn(c.left, c.top, c.right, c.bottom, corner, corner); break;
    case Shape::Disc: {
        CRgn box, disc;
        box.CreateRectRgnIndirect(&c);
        disc.CreateEllipticRgnIndirect(&circle);
        // CombineRgn needs a destination region that already exists, so an empty one is made
        // first.
        region.CreateRectRgn(0, 0, 0, 0);
        region.CombineRgn(&box, &disc, RGN_AND);
        break;
    }
    }
    const auto outline = [&](const CRect& r) {
        switch (shape) {
        case Shape::Rect: pDC->Rectangle(&r); break;
        case Shape::Ellipse: pDC->Ellipse(&r); break;
        case Shape::Round: pDC->RoundRect(r.left, r.top, r.right, r.bottom, corner, corner); break;
        // A disc cut by its box has no single drawing call; its shadow is filled through a region
        // instead.
        case Shape::Disc: break;
        }
    };
    CGdiObject* pOldBrush = pDC->SelectStockObject(WHITE_BRUSH);
    if (bDecorate) {
        // The saved state brings back the caller's clip after the narrowing below.
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&d);
        const CRect all = FillDevRect(clip, xScroll, yScroll, zoom);
        // White goes over the whole clip, card included, before the card's region is excluded. In
        // the reverse order the card itself would stay unpainted.
        pDC->FillRect(&all, StockBrush(WHITE_BRUSH));
        // From here the card is out of reach, so of the shape shifted by s pixels only the strip
        // at the right and bottom shows.
        pDC->SelectClipRgn(&region, RGN_DIFF);
        pDC->SelectStockObject(BLACK_BRUSH);
        const int s = kShadowPixels;
        CRect moved = c;
        moved.OffsetRect(s, s);
        if (shape == Shape::Disc) {
            CRgn shadow;
            shadow.CreateRectRgn(0, 0, 0, 0);
            // The copy is moved instead of the region itself, which the background picture still
            // needs in its original place.
            shadow.CopyRgn(&region);
            shadow.OffsetRgn(s, s);
            pDC->SelectClipRgn(&shadow, RGN_AND);
            pDC->FillRect(&all, StockBrush(BLACK_BRUSH));
        } else {
            outline(moved);
        }
        pDC->RestoreDC(saved);
        pDC->SelectStockObject(WHITE_BRUSH);
    }
    if (m_bShowBackground && m_pBackground) {
        const int saved = pDC->SaveDC();
        // Selecting a region replaces the current clip, so the given clip rectangle has to be
        // intersected afterwards.
        pDC->SelectClipRgn(&region);
        pDC->IntersectClipRect(&d);
        const UINT flags = m_pBackground->Transparency() != 0 && code != 0 ? 8 : 1;
        // A picture fitted to the label starts at the card's corner. Otherwise it starts at the
        // page position, and the card shows just its own part of the sheet's picture.
        const CPoint at = m_pBackground->m_bFitToLabel ? card.TopLeft() : CPoint(m_ptPosition);
        m_pBackground->Draw(at.x, at.y, pDC, zoom, xScroll, yScroll, cut, flags, 0, 0);
        pDC->RestoreDC(saved);
    }
    // The outline comes last so that the picture cannot cover it.
    if (bDecorate)
        DrawCardOutline(pDC, zoom, xScroll, yScroll, card, c, circle, d);
    pDC->SelectObject(static_cast<CBrush*>(pOldBrush));
}

// card is in document units, while c, circle and d are already in device pixels.
void CPage::DrawCardOutline(CDC* pDC, double zoom, int xScroll, int yScroll, const CRect& card,
                            const CRect& c, const CRect& circle, const CRect& d)
{
    const int code = m_grid.m_nOptionA;
    const Shape shape = ShapeOf(code);
    const int saved = pDC->SaveDC();
    // Hollow, so that the shapes leave the picture inside them visible.
    pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->IntersectClipRect(&d);
    switch (shape) {
    case Shape::Rect: pDC->Rectangle(&c); break;
    case Shape::Round: {
        const int corner = DocToDevice(2.0 * code, zoom);
        pDC->RoundRect(c.left, c.top, c.right, c.bottom, corner, corner);
        break;
    }
    case Shape::Ellipse: {
        if (code == -4) {
            // The spine of a CD case insert, at fixed places on the sheet.
            CPoint offset;
            GetPartOffset(offset);
            CRect spine = m_bPortrait ? CRect(17350000, 1700000, 18450000, 13150000)
                                      : CRect(1700000, 17350000, 13150000, 18450000);
            // DrawPaper added the part offset to the sheet's position to get the card, so taking
            // it away again gives the sheet's corner, from which the spine is measured.
            spine.OffsetRect(card.left - offset.x, card.top - offset.y);
            const CRect s = DevRect(spine, xScroll, yScroll, zoom);
            pDC->Rectangle(&s);
            if (m_bPortrait) {
                pDC->MoveTo(s.CenterPoint().x, s.top);
                pDC->LineTo(s.CenterPoint().x, s.bottom);
            } else {
                pDC->MoveTo(s.left, s.CenterPoint().y);
                pDC->LineTo(s.right, s.CenterPoint().y);
            }
        }
        pDC->Ellipse(&c);
        break;
    }
    case Shape::Disc: {
        const int hole = DocToDevice(kHoleDiameter, zoom);
        const CPoint centre = c.CenterPoint();
        CPen dotted(PS_DOT, 0, RGB(0, 0, 255));
        CPen* pOldPen = pDC->SelectObject(&dotted);
        // Adding the full size to the start keeps odd sizes exact: a hole of 17 pixels around 100
        // runs from 92 to 109.
        pDC->Ellipse(centre.x - hole / 2, centre.y - hole / 2, centre.x - hole / 2 + hole,
                     centre.y - hole / 2 + hole);
        // The earlier pen returns before the card's edge is drawn, so only the hole is dotted
        // blue.
        pDC->SelectObject(pOldPen);
        // The edge of the cut disc is drawn in two passes: the circle where it lies inside the
        // box, then the box where it lies inside the circle. The inner save and restore drops the
        // box clip between the two.
        CRgn box;
        box.CreateRectRgnIndirect(&c);
        const int inner = pDC->SaveDC();
        pDC->SelectClipRgn(&box, RGN_AND);
        pDC->Ellipse(&circle);
        pDC->RestoreDC(inner);
        CRgn disc;
        disc.CreateEllipticRgnIndirect(&circle);
        pDC->SelectClipRgn(&disc, RGN_AND);
        pDC->Rectangle(&c);
        break;
    }
    }
    // Gives back both the clip and the brush that was selected on entry.
    pDC->RestoreDC(saved);
}

void CPage::DrawMargins(CDC* pDC, double zoom, int xScroll, int yScroll)
{
    if (!pDC)
        return;
    // The division by 1000 is an integer one, as the view's margin lines
    // always were.
    const auto dx = [&](long long v) {
        // The fraction is dropped before zooming: with no scroll or page position, 2345678 at zoom
        // 0.1 becomes 2345 and then 234.
        return int(((v - xScroll) + m_ptPosition.x) / 1000 * zoom);
    };
    const auto dy = [&](long long v) {
        return int(((v - yScroll) + m_ptPosition.y) / 1000 * zoom);
    };
    const auto line = [&](long long x1, long long y1, long long x2, long long y2) {
        pDC->MoveTo(dx(x1), dy(y1));
        pDC->LineTo(dx(x2), dy(y2));
    };
    const long long left = m_nLeftMargin, right = m_nRightMargin;
    const long long top = m_nTopMargin, bottom = m_nBottomMargin;
    const long long width = m_pageSize.cx, height = m_pageSize.cy;
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&dotted);
    if (m_nCurrentPart < 1) {
        // The whole sheet gets one closed path, each margin measured inwards from its own side.
        pDC->MoveTo(dx(left), dy(top));
        pDC->LineTo(dx(left), dy(height - bottom));
        pDC->LineTo(dx(width - right), dy(height - bottom));
        pDC->LineTo(dx(width - right), dy(top));
        pDC->LineTo(dx(left), dy(top));
    } else if (m_grid.m_step.x != 0 && m_grid.m_step.y != 0) {
        const long long sx = m_grid.m_step.x, sy = m_grid.m_step.y;
        const long long w = m_grid.m_size.cx, h = m_grid.m_size.cy;
        const long long ox = m_grid.m_origin.x, oy = m_grid.m_origin.y;
        // The space left between the last label that fits and the sheet's edge. With width 1000,
        // origin 100, label 300 and step 350 it is 600 % 350 = 250. The test above keeps a step of
        // 0 out of this division.
        const long long rx = (width - ox - w) % sx;
        const long long ry = (height - oy - h) % sy;
        const long long bottomCut = std::max(bottom - ry, 0LL);
        // How far the right margin reaches into the last column: a margin of 280 with 250 of free
        // space takes 30 from the label, while one of 200 takes nothing.
        const long long rightCut = std::max(right - rx, 0LL);
        // Each line is drawn only when its margin reaches into a label, and its ends stop at the
        // neighbouring margins. Positions refer to the first label's place, ox to ox + w,
        // whichever part is current.
        if (ox < left)
            line(left, std::max(top, oy), left, oy + h - bottomCut);
        if (oy < top)
            line(std::max(left, ox), top, ox + w - rightCut, top);
        if (rx < right)
            line(ox + w + rx - right, std::max(top, oy), ox + w + rx - right, oy + h - bottomCut);
        if (ry < bottom)
            line(std::max(left, ox), oy + h + ry - bottom, ox + w - rightCut, oy + h + ry - bottom);
    }
    // The dotted pen is a local object, so it must be deselected before it is destroyed on return.
    pDC->SelectObject(pOldPen);
}
