/*
 * Shapes, draws and measures a text frame whose body and tail share one rectangle. GetHalfAxes
 * recovers the body from that rectangle, and drawing, text measuring and bounds start from its
 * result. ComputeFactors turns the kind into the ratios these methods scale by, so it has to run
 * after each change of kind, as Create, SetStyle, Clone and Serialize do. Draw has
 * BuildOutlineRegion join body and tail into one region, fills and frames it, then passes the text
 * to DrawShapedText.
 */
#include "text/CPhylactere.h"

#include "document/CAppState.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ZqMenu.h"
#include "resources/MenuIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(CPhylactere, CTextRect, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr UINT kBubbleBitmapPass = 0x20;
constexpr int kBubbleShadowExtrusion = 5;

// Truncates to whole document units before adding the offset, as the device lambda in
// BuildOutlineRegion does, so the tail and the body are rounded the same way.
CPoint DevicePoint(double x, double y, int dx, int dy, double zoom)
{
    CPoint p;
    DocToDevicePoint(p, TruncLength(x) + dx, TruncLength(y) + dy, zoom);
    return p;
}

} // namespace

CPhylactere::CPhylactere() = default;

CPhylactere::CPhylactere(int x, int y, double zoom, int scrollX, int scrollY, const RECT& rect, int kind)
    : CTextRect(x, y, zoom, scrollX, scrollY), m_ptTail(rect.right, rect.bottom), m_nKind(kind)
{
    SetCreationRect(CRect(rect));
    // With a rectangle from (-200, -100) to (200, 100) the tail moves from (200, 100) to (180,
    // 90), which leaves room for the first ellipse of the trail around it.
    if (kind == kThoughts) {
        m_ptTail.x -= (rect.right - rect.left) / 20;
        m_ptTail.y -= (rect.bottom - rect.top) / 20;
    }
}

void CPhylactere::Create(HWND hWnd, int, int, int, int, COLORREF textColor, COLORREF highlight, const LOGFONT& font,
                         int alignment, CDraw* pParent, int language, int flag2)
{
    // The constructor sets the kind but leaves the factors at their defaults, so they are computed
    // before the frame's Create runs. The four coordinates passed in are ignored in favour of
    // m_rect, copied first so that the frame's Create works from fixed values.
    ComputeFactors();
    const CRect rc = m_rect;
    CTextRect::Create(hWnd, rc.left, rc.top, rc.right, rc.bottom, textColor, highlight, font, alignment, pParent,
                      language, flag2);
    // Unlike a plain frame, a new bubble is not edited.
    LeaveCreatedUnedited(1, 0);
}

void CPhylactere::ComputeFactors()
{
    // For a cloud, B + C is about 0.445 + 0.802 = 1.247 and A is its inverse, about 0.802. The
    // core is shrunk by A, so a bump placed at C with half-axis B, both relative to the core, just
    // reaches the body's half-axis. The text area factor is about 0.765.
    if (m_nKind == kThoughts) {
        const double a = kPi / 7;
        m_dBumpDistance = 2 * std::cos(a) - 1;
        m_dBumpSize = std::sqrt(2 * (1 - std::cos(a)));
        m_dCloud = 1 / (m_dBumpSize + m_dBumpDistance);
        m_dTextArea = 1 / (std::cos(kPi / 8) + std::sin(kPi / 8));
        return;
    }
    m_dCloud = 0.0;
    m_dBumpSize = 1.0;
    m_dBumpDistance = 1.0;
    m_dTextArea = m_nKind == kClassicRight || m_nKind == kClassicLeft ? 0.95 : 1.0;
}

void CPhylactere::GetHalfAxes(int& rx, int& ry) const
{
    // The tail can push out only one side of each axis, so the nearer side still marks the body. A
    // rectangle from (-100, -50) to (300, 50) gives 100 and 50, whatever the tail added on the
    // right.
    rx = std::min(std::abs(m_rect.left), std::abs(m_rect.right));
    ry = std::min(std::abs(m_rect.top), std::abs(m_rect.bottom));
}

void CPhylactere::SetStyle(int kind)
{
    m_nKind = kind;
    // The order matters: RecalcBounds reads the text area factor for a cloud, and the frame
    // rectangle the story is fitted to is scaled by it too.
    ComputeFactors();
    RecalcBounds(0, 0, 0);
    FitStoryToFrameRect(TRUE);
}

void CPhylactere::SetTail(int x, int y)
{
    m_ptTail = CPoint(x, y);
    RecalcBounds(0, 0, 0);
}

void CPhylactere::RecalcBounds(int dx, int dy, int mode)
{
    int rx, ry;
    // The half-axes must be read before m_rect is overwritten. With half-axes 100 and 50 and a
    // comics tail at (300, 20), the new rectangle runs from (-100, -50) to (300, 50) and yields
    // the same half-axes next time, so repeated calls do not make the body drift.
    GetHalfAxes(rx, ry);
    CRect tail(m_ptTail, m_ptTail);
    if (m_nKind == kThoughts)
        tail.InflateRect(TruncLength(rx * m_dTextArea / 20), TruncLength(ry * m_dTextArea / 20));
    m_rect = CRect(std::min<LONG>(-rx, tail.left), std::min<LONG>(-ry, tail.top), std::max<LONG>(rx, tail.right),
                   std::max<LONG>(ry, tail.bottom));
    // Mode 2 keeps the change from travelling upwards; otherwise an enclosing object that is not a
    // page adjusts its own bounds.
    if (mode != 2 && m_pParent && !m_pParent->IsPage())
        m_pParent->RecalcBounds(dx, dy, 0);
}

void CPhylactere::GetFrameRect(CRect& rc) const
{
    int rx, ry;
    GetHalfAxes(rx, ry);
    const int w = TruncLength(rx * m_dTextArea), h = TruncLength(ry * m_dTextArea);
    rc.SetRect(-w, -h, w, h);
}

void CPhylactere::GetFrameSize(int* pWidth, int* pHeight)
{
    int rx, ry;
    GetHalfAxes(rx, ry);
    *pWidth = TruncLength(2.0 * rx * m_dTextArea);
    *pHeight = TruncLength(2.0 * ry * m_dTextArea);
}

// Here y counts down from the top of the body and left counts from its left edge. Below the body
// the width is 0 and left is the centre.
void CPhylactere::GetTextWidth(int y, int& left, int& width) const
{
    int rx, ry;
    GetHalfAxes(rx, ry);
    if (m_nKind == kThoughts) {
        rx = TruncLength(rx * m_dTextArea);
        ry = TruncLength(ry * m_dTextArea);
    }
    const int height = 2 * ry, margin = GetMargin();
    if (y > height) {
        width = 0;
        left = rx;
        return;
    }
    if (m_nKind == kClassicRight || m_nKind == kClassicLeft) {
        // The rounded ends take a tenth more on each side.
        left = ry / 10 < y && y < 19 * ry / 10 ? margin : rx / 10 + margin;
        width = std::max(0, 2 * (rx - left));
        return;
    }
    // A body without height leaves no line any width.
    if (ry == 0) {
        width = 0;
        left = rx;
        return;
    }
    // A negative y would put a negative number under the square root. The formula is the ellipse's
    // half chord at y, less the margin: with half-axes 100 and 50, y = 36 and a margin of 5, it is
    // 8 * 6 * 100 / 50 - 5 = 91, so left is 9 and width 182.
    y = std::max(y, 0);
    const int half = std::max(0, TruncLength(std::sqrt(double(height - y)) * std::sqrt(double(y)) * rx / ry - margin));
    width = 2 * half;
    left = rx - half;
}

bool CPhylactere::GetZigzagTail(POINT points[7]) const
{
    int rx, ry;
    GetHalfAxes(rx, ry);
    const double tx = m_ptTail.x, ty = m_ptTail.y;
    // A tail at the centre points nowhere.
    if ((tx == 0 && ty == 0) || rx == 0 || ry == 0)
        return false;
    const double s = m_nKind == kClassicLeft ? 1.0 : -1.0;
    double px[7], py[7];
    // A tail direction steeper than the body's diagonal leaves through the top or bottom, any
    // other through a side. Testing tx first avoids dividing by zero.
    if (tx == 0 || double(ry) / rx < std::abs(ty / tx)) {
        const double q = rx / 20.0, d = (std::abs(ty) - ry) / 20.0;
        // With half-axes 200 and 100, a kClassicRight tail at (50, 300) gives q = 10, d = 10 and x
        // = 50, so the points are (20, 95), (30, 140), (20, 150), (50, 300), (40, 160), (50, 150)
        // and (40, 95). The clamp keeps the whole base at least q inside the body's ends;
        // kClassicLeft mirrors the offsets and therefore the limits. The first and last points lie
        // at 19/20 of the half-axis so that the tail overlaps the body.
        const double x = m_nKind == kClassicLeft ? std::clamp(tx, q - rx, rx - 4 * q) : std::clamp(tx, 4 * q - rx, rx - q);
        const double xs[7] = {x + 3 * s * q, x + 2 * s * q, x + 3 * s * q, tx, x + s * q, x, x + s * q};
        const double ys[7] = {19.0 * ry / 20, ry + 4 * d, ry + 5 * d, ty, ry + 6 * d, ry + 5 * d, 19.0 * ry / 20};
        for (int i = 0; i < 7; ++i) {
            px[i] = xs[i];
            // The offsets are worked out for the bottom edge and flipped for a tail above the
            // body. Point 3 is the tail itself and already has its sign.
            py[i] = ty < -ry && i != 3 ? -ys[i] : ys[i];
        }
    } else {
        const double q = ry / 20.0, d = (std::abs(tx) - rx) / 20.0;
        const double y = std::clamp(ty, 4 * q - ry, ry - q);
        const double z = std::clamp(ty - 3 * q, q - ry, ry - 4 * q);
        const double xs[7] = {19.0 * rx / 20, rx + 4 * d, rx + 5 * d, tx, rx + 6 * d, rx + 5 * d, 19.0 * rx / 20};
        const double ys[7] = {z, z + q, z, ty, y - q, y, y - q};
        for (int i = 0; i < 7; ++i) {
            px[i] = tx < -rx && i != 3 ? -xs[i] : xs[i];
            py[i] = ys[i];
        }
    }
    for (int i = 0; i < 7; ++i)
        points[i] = POINT{LONG(TruncLength(px[i])), LONG(TruncLength(py[i]))};
    return true;
}

void CPhylactere::BuildOutlineRegion(CRgn& region, CDC* pDC, int x, int y, double zoom, int scrollX, int scrollY,
                                     int rx, int ry)
{
    // The region must not hold a GDI region yet, since the first shape is created in it. For a
    // cloud, rx and ry are the core's half-axes, already reduced by Draw.
    const int dx = x - scrollX, dy = y - scrollY;
    auto device = [&](double l, double t, double r, double b) {
        CRect rc;
        DocToDeviceRect(rc, TruncLength(l) + dx, TruncLength(t) + dy, TruncLength(r) + dx, TruncLength(b) + dy, zoom);
        return rc;
    };
    auto unite = [&](CRgn& part) { region.CombineRgn(&region, &part, RGN_OR); };
    if (m_nKind == kClassicRight || m_nKind == kClassicLeft) {
        const int cw = DocToDevice(rx / 10.0, zoom), ch = DocToDevice(ry / 10.0, zoom);
        // Two overlapping rounded rectangles leave a small step at each corner: with half-axes 200
        // and 100, one reaches 200 by 90 and the other 180 by 100.
        const CRect wide = device(-rx, ry / 10.0 - ry, rx, ry - ry / 10.0);
        const CRect tall = device(rx / 10.0 - rx, -ry, rx - rx / 10.0, ry);
        region.CreateRoundRectRgn(wide.left, wide.top, wide.right, wide.bottom, cw, ch);
        CRgn second;
        second.CreateRoundRectRgn(tall.left, tall.top, tall.right, tall.bottom, cw, ch);
        unite(second);
    } else {
        const CRect body = device(-rx, -ry, rx, ry);
        region.CreateEllipticRgn(body.left, body.top, body.right, body.bottom);
    }
    if (m_nKind == kThoughts) {
        // The trail: from the tail point toward the centre, each ellipse
        // twice the last, while it stays outside the core's box.
        double cx = m_ptTail.x, cy = m_ptTail.y;
        // The ellipses have half-axes of 1/16, 1/8 and 1/4 of the core's and sit at 1, 6/7 and 4/7
        // of the way out to the tail. The next centre would be 0, so there are at most three, and
        // the first is drawn even when the tail lies inside the core.
        for (int i = 1; i <= 64; i *= 2) {
            const CRect e = device(cx - i * rx / 16.0, cy - i * ry / 16.0, cx + i * rx / 16.0, cy + i * ry / 16.0);
            pDC->Ellipse(&e);
            cx = m_ptTail.x * (8.0 - 2 * i) / 7;
            cy = m_ptTail.y * (8.0 - 2 * i) / 7;
            if (!(std::abs(cx) > rx || std::abs(cy) > ry))
                break;
        }
        // For a body half-axis of 1000 the core is 801, the bump at angle 0 is centred at 642 with
        // half-axis 356, and its edge lands at 998, just inside the bounds.
        for (int j = 0; j < 7; ++j) {
            const double bx = TruncLength(std::cos(2 * kPi * j / 7) * rx * m_dBumpDistance);
            const double by = TruncLength(std::sin(2 * kPi * j / 7) * ry * m_dBumpDistance);
            const int hx = TruncLength(rx * m_dBumpSize), hy = TruncLength(ry * m_dBumpSize);
            const CRect bump = device(bx - hx, by - hy, bx + hx, by + hy);
            CRgn part;
            part.CreateEllipticRgn(bump.left, bump.top, bump.right, bump.bottom);
            unite(part);
        }
    } else if (m_nKind == kComics) {
        const double length = std::hypot(m_ptTail.x / 1000.0, m_ptTail.y / 1000.0);
        if (length > 0) {
            const double ux = m_ptTail.x / 1000.0 / length, uy = m_ptTail.y / 1000.0 / length;
            // The tail is a triangle whose base passes through the body's centre, at right angles
            // to the tail's direction. With half-axes 200 and 100 and a tail at (300, 0), h is 50
            // and the base runs from (0, -49) to (0, 50), hidden inside the ellipse once the
            // region is united.
            const double h = std::min(rx, ry) * 0.5;
            const POINT triangle[3] = {DevicePoint(m_ptTail.x, m_ptTail.y, dx, dy, zoom),
                                       DevicePoint(TruncLength(h * uy + 0.5), TruncLength(0.5 - h * ux), dx, dy, zoom),
                                       DevicePoint(TruncLength(0.5 - h * uy), TruncLength(h * ux + 0.5), dx, dy, zoom)};
            CRgn part;
            part.CreatePolygonRgn(triangle, 3, WINDING);
            unite(part);
        }
    } else {
        POINT zigzag[7];
        if (GetZigzagTail(zigzag)) {
            POINT onDevice[7];
            for (int i = 0; i < 7; ++i)
                onDevice[i] = DevicePoint(zigzag[i].x, zigzag[i].y, dx, dy, zoom);
            CRgn part;
            part.CreatePolygonRgn(onDevice, 7, WINDING);
            unite(part);
        }
    }
}

void CPhylactere::Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT mode,
                       COLORREF extra, INT_PTR purpose)
{
    if (!pDC)
        return;
    const UINT flags = mode & ~0x100u;
    const bool extruded = HasExtrusion() != FALSE;
    // In this pass the bubble is drawn moved by the extrusion offset, in the shadow colour alone.
    // With type kBubbleShadowExtrusion the same flag draws the outline in its normal place and
    // colours.
    const bool bitmapPass = flags == kBubbleBitmapPass && extruded && m_extrusion.type != kBubbleShadowExtrusion;
    if (bitmapPass) {
        x += TruncLength(m_extrusion.dx);
        y += TruncLength(m_extrusion.dy);
    }
    int rx, ry;
    GetHalfAxes(rx, ry);
    if (m_nKind == kThoughts) {
        rx = TruncLength(rx * m_dCloud);
        ry = TruncLength(ry * m_dCloud);
    }
    CPoint textOrigin(x - rx, y - ry);
    // A bubble with a shadow draws its outline in the shadow's pass only.
    if (!(flags != kBubbleBitmapPass && extruded && m_extrusion.type == kBubbleShadowExtrusion)) {
        // The width is used in device pixels without the zoom, and is at least 1 so that the frame
        // stays visible.
        const int w = std::max(1, m_settings.m_lineWidth);
        const COLORREF fill = bitmapPass ? m_settings.m_shadowColor : m_settings.m_fillColor;
        const COLORREF line = bitmapPass ? m_settings.m_shadowColor : m_settings.m_lineColor;
        // GDI reads the high byte of a COLORREF as a palette flag, so only the colour bytes are
        // passed on.
        CBrush brush(fill & 0x00FFFFFF);
        CPen pen(PS_SOLID, w, line & 0x00FFFFFF);
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CRgn region;
        // The pen and brush must be selected by now, because a cloud's trail is drawn straight to
        // the DC from here, beneath the body.
        BuildOutlineRegion(region, pDC, x, y, zoom, scrollX, scrollY, rx, ry);
        pDC->FillRgn(&region, &brush);
        if (!bitmapPass) {
            CBrush frame(line & 0x00FFFFFF);
            pDC->FrameRgn(&region, &frame, w, w);
        }
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
        // The extruded copy is a flat silhouette.
        if (bitmapPass)
            return;
    }
    DrawShapedText(textOrigin, pDC, zoom, scrollX, scrollY, clip, flags, extra, purpose);
}

void CPhylactere::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                              int handlesMode)
{
    if (!pDC || AppState().GetBatchUpdate() != 0)
        return;
    // Edited or not, a bubble shows its tracker and its tail handle.
    CDraw::DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, bXor, handlesMode);
    if (!handlesMode || m_nLockLevel != kLockFree)
        return;
    CPoint p;
    DocToDevicePoint(p, m_ptTail.x + x - xOrigin, m_ptTail.y + y - yOrigin, zoom);
    // Drawing the same marker twice in this mode restores what was underneath.
    const int oldRop = bXor ? pDC->SetROP2(R2_NOTXORPEN) : 0;
    CBrush red(RGB(255, 0, 0));
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* pOldBrush = pDC->SelectObject(&red);
    pDC->Rectangle(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    pDC->SelectObject(pOldBrush);
    if (pOldPen)
        pDC->SelectObject(static_cast<CPen*>(pOldPen));
    if (bXor)
        pDC->SetROP2(oldRop);
}

int CPhylactere::HitTestHandle(int x, int y, double zoom, BOOL bAlternative)
{
    const int handle = CDraw::HitTestHandle(x, y, zoom, bAlternative);
    if (handle != 19)
        return handle;
    // The tail is tested only when the frame's test answers 19, so another handle wins where they
    // overlap. The tolerance is 5 device pixels, which keeps the grab area the same size on screen
    // at every zoom.
    const int t = DeviceToDoc(5, zoom);
    return std::abs(x - m_ptTail.x) <= t && std::abs(y - m_ptTail.y) <= t ? kTailHandle : 19;
}

void CPhylactere::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    if (op.m_kind == kTransformScale)
        ScaleShapedFrame(op, bAboutCentre, bRecord, bRelayout, &m_ptTail, 1);
}

CDraw* CPhylactere::Clone()
{
    CWaitCursor wait;
    auto* pCopy = new CPhylactere;
    CopyShapedFrameTo(pCopy);
    pCopy->m_ptTail = m_ptTail;
    pCopy->m_nKind = m_nKind;
    // The new object starts as kind 0, so its factors have to follow the kind just copied.
    pCopy->ComputeFactors();
    return pCopy;
}

void CPhylactere::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_BUBBLE))
        return;
    TrackObjectMenu(menu, {100, 564, 620, 719, 641, 555}, pWnd, point);
}

void CPhylactere::Serialize(CArchive& ar)
{
    CTextRect::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nKind) << LONG(m_ptTail.x) << LONG(m_ptTail.y);
    } else {
        // Read into locals so that the kind is checked before it reaches the object. Being
        // unsigned, a stored -1 reads as a huge value and is refused as well.
        DWORD kind;
        LONG x, y;
        ar >> kind >> x >> y;
        // A kind the program never writes would draw nothing it knows.
        if (kind > DWORD(kThoughts))
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_nKind = int(kind);
        m_ptTail = CPoint(x, y);
    }
    ComputeFactors();
}
