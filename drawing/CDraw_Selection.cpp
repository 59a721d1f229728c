// Selection feedback of page objects: the tracker round a selected object,
// its handles, and the hit tests the view and the composites ask.
#include "drawing/CDraw.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "drawing/CComplexDraw.h"
#include "graphictext/CTTChar.h"
#include "platform/gdi/CDC.h"

#include <algorithm>

namespace {

// Draws the frame and handles of a selected object and answers which object or handle lies under a
// point. DrawTracker works in device pixels, while the hit tests turn pixel sizes into document
// units and compare them with m_rect. The handle areas in HitTestHandle have to match the shapes
// DrawTracker paints, so a change of size or place concerns both. Lock level and handle mask
// decide what is shown and what can be hit.
constexpr COLORREF kLockedColor = RGB(255, 0, 0);
constexpr COLORREF kTextFrameColor = RGB(0xC4, 0xC4, 0xC4);
constexpr COLORREF kMarkerColor = RGB(255, 0, 0);
constexpr COLORREF kMarkerOutline = RGB(255, 255, 255);

bool IsOpenLine(CDraw* pObject)
{
    if (!pObject->IsLine())
        return false;
    CComplexDraw* pComplex = CComplexDraw::AsComplex(pObject);
    // A line that is no composite counts as open.
    return !(pComplex && pComplex->IsClosed());
}

} // namespace

// Where the cross of a gradient's centre is shown, in the object's own
// coordinates; false when the object shows none.
bool CDraw::GradientMarker(CPoint* pPoint)
{
    // The point may be written even when the result is false, so it is valid only with true. A
    // gradient shows its marker only directly on a page. Rays show it on plain objects, and among
    // composites with children only on stars (IsEtoile) and decorated shapes.
    CComplexDraw* pComplex = CComplexDraw::AsComplex(this);
    const int kind = m_settings.m_fillKind;
    if (kind == kFillGradient) {
        if ((pComplex && pComplex->GetComplexType() == kComplexPage) || IsOpenLine(this))
            return false;
        *pPoint = m_settings.m_gradientPoint;
        return m_pParent && m_pParent->IsPage();
    }
    if (kind == kFillRays) {
        if (IsOpenLine(this))
            return false;
        *pPoint = m_settings.m_gradientPoint;
        return !pComplex || pComplex->GetChildCount() == 0 || IsEtoile() ||
               pComplex->GetComplexType() == kComplexDecoratedShape;
    }
    if (!IsTTChar() && !IsTTSymbol())
        return false;
    CTTChar* pChar = CTTChar::AsTTChar(this);
    if (!pChar)
        return false;
    // When the object's own fill is neither gradient nor rays, a character is judged by the
    // settings of its glyph; a gradient there shows no marker inside a text.
    const CSettings& glyph = pChar->Glyph().m_Settings;
    *pPoint = glyph.m_gradientPoint;
    return glyph.m_fillKind == kFillRays ||
           (glyph.m_fillKind == kFillGradient && m_pParent && m_pParent->GetTextKind() == 0);
}

namespace {

// The tracker's pens and brushes, made once: a repaint draws the tracker of
// every selected object, thousands of them.
struct TrackerInks {
    explicit TrackerInks(COLORREF c) : pen(PS_SOLID, 1, c), none(PS_NULL, 1, c), brush(c) {}
    CPen pen;
    CPen none;
    CBrush brush;
};

TrackerInks& InksOf(COLORREF color)
{
    static TrackerInks locked(kLockedColor), text(kTextFrameColor), plain(RGB(0, 0, 0));
    // Any colour other than the locked and text frame ones gets the black set.
    return color == kLockedColor ? locked : color == kTextFrameColor ? text : plain;
}

} // namespace

void CDraw::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                        int handlesMode)
{
    if (!pDC || AppState().GetBatchUpdate() != 0)
        return;
    // Drawing the same tracker a second time in this mode restores the pixels beneath, which is
    // how it can be removed without a repaint.
    const int oldRop = bXor ? pDC->SetROP2(R2_NOTXORPEN) : 0;
    // Asked once: a selection answers them from all its members.
    const int lock = GetLockLevel(), mask = GetHandleMask();
    // The lock colour takes precedence over the text frame's grey.
    const COLORREF color = lock != kLockFree ? kLockedColor
                           : IsTextRect()    ? kTextFrameColor
                                             : RGB(0, 0, 0);
    TrackerInks& inks = InksOf(color);
    CPen* pOldPen = pDC->SelectObject(&inks.pen);

    // The frame lies one pixel outside the object on each side.
    const int L = DocToDevice(m_rect.left + x - xOrigin, zoom) - 1;
    const int T = DocToDevice(m_rect.top + y - yOrigin, zoom) - 1;
    const int R = DocToDevice(m_rect.right + x - xOrigin, zoom) + 1;
    const int B = DocToDevice(m_rect.bottom + y - yOrigin, zoom) + 1;
    // Mode 0 draws the outline alone, mode 2 the handles alone, and other values both.
    if (handlesMode != 2) {
        const POINT outline[] = {{L, T}, {L, B}, {R, B}, {R, T}, {L, T}};
        pDC->Polyline(outline, 5);
    }

    pDC->SelectObject(&inks.none);
    CBrush* pOldBrush = nullptr;
    if (handlesMode != 0 && (mask & 1) && lock == kLockFree) {
        pOldBrush = pDC->SelectObject(&inks.brush);
        // Centres a seven-pixel square on the side: edges at 0 and 100 give 47, so it runs from 47
        // to 54.
        const int mx = (L + R - 5) / 2, my = (T + B - 5) / 2;
        const POINT squares[] = {{L - 7, T - 7}, {L - 7, B + 2}, {R + 2, B + 2}, {R + 2, T - 7},
                                 {mx, T - 7},    {mx, B + 2},    {L - 7, my},    {R + 2, my}};
        for (const POINT& s : squares)
            pDC->Rectangle(s.x, s.y, s.x + 7, s.y + 7);
        // The marker red equals the locked red, which is why InksOf returns a red brush here; were
        // they to differ, it would give black.
        pDC->SelectObject(&InksOf(kMarkerColor).brush);
        if (mask & 2) {
            // The round handle sits three quarters along the bottom edge, where HitTestHandle
            // looks for it.
            const int ex = L + (3 * (R - L)) / 4 - 3;
            pDC->Ellipse(ex, B + 2, ex + 7, B + 9);
        }
        CPoint marker;
        if (GradientMarker(&marker)) {
            CPoint P;
            DocToDevicePoint(P, marker.x + x - xOrigin, marker.y + y - yOrigin, zoom);
            CPen white(PS_SOLID, 1, kMarkerOutline);
            pDC->SelectObject(&white);
            pDC->Rectangle(P.x + 4, P.y - 3, P.x + 10, P.y + 3);
            pDC->Rectangle(P.x - 10, P.y - 3, P.x - 4, P.y + 3);
            pDC->Rectangle(P.x - 3, P.y + 4, P.x + 3, P.y + 10);
            pDC->Rectangle(P.x - 3, P.y - 10, P.x + 3, P.y - 4);
            pDC->Ellipse(P.x - 3, P.y - 3, P.x + 3, P.y + 3);
            // The white pen is local and must be out of the device context before it is destroyed
            // at the end of this block.
            pDC->SelectObject(&inks.none);
        }
    }
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    if (bXor)
        pDC->SetROP2(oldRop);
}

int CDraw::HitTestHandle(int x, int y, double zoom, BOOL bAlternative)
{
    const int mask = GetHandleMask();
    const CRect& r = m_rect;
    auto in = [x, y](LONGLONG x0, LONGLONG y0, LONGLONG x1, LONGLONG y1) {
        return x0 <= x && x < x1 && y0 <= y && y < y1;
    };
    if (mask & 1) {
        // Each area spans 1 to 10 pixels outside the object, a little more than the painted
        // square. The 64-bit type keeps the sums from overflowing at extreme coordinates.
        const LONGLONG H = DeviceToDoc(10, zoom), h = DeviceToDoc(1, zoom);
        const LONGLONG l = r.left, t = r.top, rt = r.right, b = r.bottom;
        // The alternative set needs bit 8 of the mask. It applies to the middle handles, so the
        // top one returns 2 instead of 1, while corners keep their numbers.
        const int alt = bAlternative && (mask & 8) ? 1 : 0;
        const LONGLONG mx0 = RoundToInt((l + rt - H) / 2.0), mx1 = RoundToInt((l + rt + H) / 2.0);
        const LONGLONG my0 = RoundToInt((t + b - H) / 2.0), my1 = RoundToInt((t + b + H) / 2.0);
        if (in(l - H, t - H, l - h, t - h))
            return 3;
        if (in(rt + h, t - H, rt + H, t - h))
            return 0;
        if (in(l - H, b + h, l - h, b + H))
            return 7;
        if (in(rt + h, b + h, rt + H, b + H))
            return 4;
        if (in(mx0, t - H, mx1, t - h))
            return 1 + alt;
        if (in(mx0, b + h, mx1, b + H))
            return 5 + alt;
        if (in(l - H, my0, l - h, my1))
            return 8 + alt;
        if (in(rt + h, my0, rt + H, my1))
            return 10 + alt;
    }
    if (mask & 2) {
        const LONGLONG S = DeviceToDoc(5, zoom);
        // Dividing by 1.333 gives three quarters of the width: 400 units put the centre at 300.
        const LONGLONG c = RoundToInt((LONGLONG(r.right) - r.left) / 1.3333333333333333);
        if (in(r.left + c - S, r.bottom, r.left + c + S, r.bottom + 2 * S))
            return 12;
    }
    // No handle is reported as 19, since 0 already stands for the top right corner.
    return 19;
}

BOOL CDraw::HitTest(POINT pt, double zoom)
{
    LONGLONG l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    if (zoom != 0) {
        // Five device pixels in document units: thin objects stay easy to pick.
        const LONGLONG span = LONGLONG(std::clamp(5000 / zoom, -2e9, 2e9));
        if (r - l < span) {
            const LONGLONG grow = span - (r - l);
            l -= grow;
            r += grow;
        }
        if (b - t < span) {
            const LONGLONG grow = span - (b - t);
            t -= grow;
            b += grow;
        }
    }
    // The right and bottom edges lie outside, so adjoining objects do not both claim a point on
    // the border.
    return l <= pt.x && pt.x < r && t <= pt.y && pt.y < b;
}

int CDraw::HitTestSelect(int x, int y, CDraw** ppFound, POINT*, BOOL bSelect, POINT*, CDC*,
                         double zoom, int, int)
{
    // Any lock level rules the object out here, and *ppFound is then left as it was.
    if (GetLockLevel() != kLockFree || !HitTest(CPoint(x, y), zoom))
        return FALSE;
    *ppFound = this;
    if (bSelect)
        SetSelected(1);
    return TRUE;
}

CDraw* CDraw::HitTestAt(int x, int y, int xOrigin, int yOrigin, int)
{
    // Unlike HitTestSelect, this still finds objects whose lock level is below kLockHidden. The
    // point is moved into the object's coordinates and tested without tolerance.
    if (GetLockLevel() >= kLockHidden)
        return nullptr;
    return HitTest(CPoint(x - xOrigin, y - yOrigin), 0) ? this : nullptr;
}
