/*
 * Paints a style's fill in the shape of a page object. FillStyledArea works out the painted
 * rectangle and the clip in device pixels, lets the object turn its outline into the clip of the
 * device context, and passes the resulting Area to one painter chosen by fill kind. The painters
 * cover plain rectangles, rays or rings and leave the shape to that clip, so they must run between
 * SaveDC and RestoreDC.
 */
#include "drawing/FillStyledArea.h"

#include "drawing/DocUnits.h"
#include "drawing/CDraw.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/LeadGradient.h"

#include <algorithm>
#include <cmath>

namespace {

// One ray or wedge every 7.2 degrees.
constexpr double kRayStep = 0.12566370614359174;
// Tiles wider than this are painted one by one instead of through a brush.
constexpr int kLargestBrushTile = 2048;

// S is taken from the object's own rectangle, before PaintedRect squares or grows it, so R can be
// larger than S.
struct Area {
    CRect R; // the painted rectangle, device pixels
    CRect C; // the caller's clip, device pixels
    int S;   // the object's larger side, device pixels
};

// The painted rectangle in document units: a square on the centre for a
// negative style, and for the centred fills grown so that the gradient
// point becomes its centre.
CRect PaintedRect(CRect r, const CSettings& s)
{
    const CPoint c = r.CenterPoint();
    // The shorter side is stretched to the longer one about the centre: 100 by 40 becomes 100 by
    // 100. The excess lies outside the outline and is clipped away.
    if (s.m_fillStyle < 0) {
        const int h2 = r.Height() >> 1, w2 = r.Width() >> 1;
        if (h2 > w2)
            r = CRect(c.x - h2, r.top, c.x + h2, r.bottom);
        else
            r = CRect(r.left, c.y - w2, r.right, c.y + w2);
    }
    if ((s.m_fillKind == kFillGradient || s.m_fillKind == kFillRays) && s.m_gradientPoint != c) {
        const CPoint g = s.m_gradientPoint;
        const double w = r.Width(), h = r.Height();
        if (w > 0) {
            // Moving one edge by twice the offset shifts the centre by the offset itself. With
            // edges 0 and 100 and a point at 70, grow is 40 and the right edge becomes 140, whose
            // centre is 70; a point at 30 moves the left edge to -40. The opposite edge stays, so
            // the object remains covered.
            const int grow = int(std::trunc(w * (2.0 * (g.x - c.x) / w)));
            (grow > 0 ? r.right : r.left) += grow;
        }
        if (h > 0) {
            const int grow = int(std::trunc(h * (2.0 * (g.y - c.y) / h)));
            (grow > 0 ? r.bottom : r.top) += grow;
        }
    }
    return r;
}

void PaintRays(CDC* pDC, const Area& a, const CSettings& s)
{
    // A second opacity of zero leaves the gaps between rays unpainted, showing what is already
    // there. FillSolidRect changes the background colour, hence the saving around it.
    if (s.m_secondOpacity != 0) {
        const COLORREF oldBk = pDC->GetBkColor();
        pDC->FillSolidRect(&a.R, s.m_secondColor);
        pDC->SetBkColor(oldBk);
    }
    CBrush brush(s.m_fillColor);
    CPen pen(PS_SOLID, 1, s.m_fillColor);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Width plus height is at least the diagonal, so rays from the centre end outside the
    // rectangle whatever their angle.
    const double L = double(a.R.Width()) + a.R.Height();
    const CPoint q = a.R.CenterPoint();
    auto ray = [&](double angle) {
        return CPoint(q.x + int(std::trunc(L * std::cos(angle))),
                      q.y + int(std::trunc(L * std::sin(angle))));
    };
    if (s.m_fillStyle == 0) {
        for (int k = 0; k < 50; ++k) {
            pDC->MoveTo(q);
            pDC->LineTo(ray(k * kRayStep));
        }
    } else if (s.m_fillStyle == 1) {
        // Wedges take every other step: k = 0 spans 7.2 to 14.4 degrees and k = 1 spans 21.6 to
        // 28.8, with gaps of the same angle between them.
        for (int k = 0; k < 25; ++k) {
            const POINT wedge[] = {q, ray((2 * k + 1) * kRayStep), ray((2 * k + 2) * kRayStep)};
            pDC->Polygon(wedge, 3);
        }
    } else if (s.m_fillStyle == 2) {
        // The rings grow outwards, so a filled ellipse would cover the smaller ones drawn before
        // it. With S at 500 the radii are 20, 40 and so on up to 500.
        pDC->SelectStockObject(NULL_BRUSH);
        for (int k = 1; k <= 25; ++k) {
            const double radius = a.S / 25.0 * k;
            pDC->Ellipse(int(q.x - radius), int(q.y - radius), int(q.x + radius),
                         int(q.y + radius));
        }
    }
    // The pen and brush are locals and must leave the device context before they are destroyed.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

bool HasTexture(const CSettings& s)
{
    const struct_LEAD_Bitmap* t = s.m_pTexture;
    return t && t->Flags.Allocated && t->Width > 0 && t->Height > 0;
}

// Tiles of d dots per inch from R's top-left corner, one brush for all.
void PaintTiles(CDC* pDC, const Area& a, const struct_LEAD_Bitmap* pTexture, int dpi,
                double zoom)
{
    // An inch is 2540000 document units, so f is the size of one texture pixel. At 300 dpi a
    // texture 600 pixels wide covers two inches, about 5080000 units, or 508 device pixels at zoom
    // 0.1. The lower limit of 1 below keeps the tile loops advancing and the bitmap from being
    // empty.
    const float f = 2540000.0f / float(dpi);
    const int tileW = std::max(1, DocToDevice(std::trunc(pTexture->Width * f), zoom));
    const int tileH = std::max(1, DocToDevice(std::trunc(pTexture->Height * f), zoom));
    const CRect target = a.R & a.C;
    if (target.IsRectEmpty())
        return;
    if (tileW > kLargestBrushTile || tileH > kLargestBrushTile) {
        // Few tiles reach the clip: paint those alone.
        for (int left = a.R.left; left < a.R.right; left += tileW) {
            for (int top = a.R.top; top < a.R.bottom; top += tileH) {
                const CRect tile(left, top, left + tileW, top + tileH);
                if (!(tile & a.C).IsRectEmpty())
                    L_PaintDC(pDC, pTexture, nullptr, nullptr, &tile, &a.C, SRCCOPY);
            }
        }
        return;
    }
    CDC tileDC;
    CBitmap tile;
    if (!tileDC.CreateCompatibleDC(pDC) || !tile.CreateCompatibleBitmap(pDC, tileW, tileH))
        return;
    CBitmap* pOld = tileDC.SelectObject(&tile);
    const CRect whole(0, 0, tileW, tileH);
    L_PaintDC(&tileDC, pTexture, nullptr, nullptr, &whole, nullptr, SRCCOPY);
    // The tile has to be out of the memory context before a pattern brush is made from it.
    tileDC.SelectObject(pOld);
    CBrush brush;
    if (!brush.CreatePatternBrush(&tile))
        return;
    // Pattern brushes are aligned to the brush origin, so it is moved to the rectangle's corner;
    // otherwise the tiles would start elsewhere and shift against the object.
    const CPoint oldOrg = pDC->SetBrushOrg(a.R.left, a.R.top);
    pDC->FillRect(&target, &brush);
    pDC->SetBrushOrg(oldOrg);
}

void PaintTexture(CDC* pDC, const Area& a, const CSettings& s, double zoom)
{
    if (!HasTexture(s))
        return;
    // The display mode outlasts this call, so it is read first and written back in full after
    // painting.
    const unsigned saved = L_GetDisplayMode();
    if (pDC->IsPrinting())
        L_SetDisplayMode(0x28, 0);
    // A positive style is the tile resolution in dots per inch, so PaintTiles never gets a zero
    // divisor.
    if (s.m_fillStyle <= 0) // one picture stretched over the rectangle
        L_PaintDC(pDC, s.m_pTexture, nullptr, nullptr, &a.R, &a.C, SRCCOPY);
    else
        PaintTiles(pDC, a, s.m_pTexture, s.m_fillStyle, zoom);
    L_SetDisplayMode(~0u, saved);
}

Gdiplus::Color FillAlphaColor(int alpha, COLORREF c)
{
    // Clamping comes before the cast to BYTE, where 256 would otherwise wrap to 0 and turn opaque
    // into invisible.
    return Gdiplus::Color(BYTE(std::clamp(alpha, 0, 255)), GetRValue(c), GetGValue(c), GetBValue(c));
}

void PaintAlpha(CDC* pDC, const Area& a, const CSettings& s)
{
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    if (s.m_fillKind == kFillSolid) {
        const Gdiplus::SolidBrush brush(FillAlphaColor(s.m_fillOpacity, s.m_fillColor));
        g.FillRectangle(&brush, a.R.left, a.R.top, a.R.Width(), a.R.Height());
    } else {
        const Gdiplus::HatchBrush brush(s.m_fillStyle, FillAlphaColor(s.m_fillOpacity, s.m_fillColor),
                                        FillAlphaColor(s.m_secondOpacity, s.m_secondColor));
        g.FillRectangle(&brush, a.R.left, a.R.top, a.R.Width(), a.R.Height());
    }
}

} // namespace

void FillStyledArea(CDraw* pObject, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                    RECT clip, const CSettings* pStyle)
{
    if (!pObject || !pDC || !pStyle)
        return;
    const CSettings& s = *pStyle;
    CRect rect;
    pObject->GetRect(&rect);
    Area a;
    a.S = DocToDevice(std::max(rect.Width(), rect.Height()), zoom);
    const CRect r = PaintedRect(rect, s);
    DocToDeviceRect(a.R, r.left + x - xOrigin, r.top + y - yOrigin, r.right + x - xOrigin,
                    r.bottom + y - yOrigin, zoom);
    DocToDeviceRect(a.C, clip.left - xOrigin, clip.top - yOrigin, clip.right - xOrigin,
                    clip.bottom - yOrigin, zoom);
    // Intersecting a rectangle whose edges are reversed gives an empty one, so the clip is put in
    // order first.
    a.C.NormalizeRect();
    CRect box;
    pDC->GetClipBox(&box);
    a.C &= box;

    // The outline becomes the clip; the caller's comes back at the end.
    const int saved = pDC->SaveDC();
    pObject->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 8, 0, 1);
    // The clip box now bounds the outline, so an object out of view or beside the caller's clip
    // costs no painting.
    pDC->GetClipBox(&box);
    if (!box.IsRectEmpty() && !(box & a.C).IsRectEmpty()) {
        // A solid fill at opacity 255 falls through to PaintGradient with the remaining kinds;
        // that call is given no opacity.
        if (s.m_fillKind == kFillRays)
            PaintRays(pDC, a, s);
        else if (s.m_fillKind == kFillTexture)
            PaintTexture(pDC, a, s, zoom);
        else if (s.m_fillKind == kFillHatch ||
                 (s.m_fillKind == kFillSolid && s.m_fillOpacity != 255))
            PaintAlpha(pDC, a, s);
        else // R is already the square of a negative style
            PaintGradient(*pDC, a.R, a.C, std::abs(s.m_fillStyle), s.m_fillColor, s.m_secondColor,
                          s.m_fillParam);
    }
    pDC->RestoreDC(saved);
}
