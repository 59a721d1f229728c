/*
 * Paints a dial and reports the angle under the mouse. The first paint that finds room computes
 * the centre and radius, and the mouse handlers measure against these, so a press before that does
 * nothing. A press sends its angle and takes the capture, later moves send theirs, and SetAngle
 * from the owner turns the needle. Values go out in degrees, while SetAngle takes radians.
 */
#include "widgets/CCircGauge2.h"

#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"

#include <cmath>
#include <numbers>

IMPLEMENT_DYNAMIC(CCircGauge2, CWnd)

BEGIN_MESSAGE_MAP(CCircGauge2, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr double kPi = std::numbers::pi;

// A point at distance f x R and angle a, rounded (ticks) or not (needle).
POINT Polar(int cx, int cy, double a, double distance, bool round)
{
    const double half = round ? 0.5 : 0.0;
    return POINT{cx + int(std::cos(a) * distance + half), cy - int(std::sin(a) * distance + half)};
}

} // namespace

// Sends nothing to the parent, so the owner can call it while handling WM_VALUECHANGED without a
// loop.
void CCircGauge2::SetAngle(double radians)
{
    m_dAngle = radians;
    Invalidate(TRUE);
}

// Centre and radius, once found, stay until m_nRadius is set to 0. A half dial in 100 x 60 gets
// centre 50, 58 and radius 49, and the two rows from the centre down are left for the base strip.
void CCircGauge2::ComputeGeometry()
{
    RECT rc;
    GetClientRect(&rc);
    const int w = rc.right, h = rc.bottom;
    if (m_bHalfCircle) {
        m_nCx = w / 2;
        m_nCy = h - 2;
        m_nRadius = std::min(w / 2, h) - 1;
    } else {
        m_nCx = w / 2;
        m_nCy = h / 2;
        m_nRadius = std::min(w / 2, h / 2) - 1;
    }
}

void CCircGauge2::OnPaint()
{
    CPaintDC dc(this);
    if (m_nRadius <= 0)
        ComputeGeometry();
    const int cx = m_nCx, cy = m_nCy, R = m_nRadius;
    if (R <= 0)
        return; // a control too small for a dial shows its background only
    const CRect box(cx - R, cy - R, cx + R, cy + R);

    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(NULL_PEN);
    if (m_bSunken) {
        dc.SelectStockObject(DKGRAY_BRUSH);
        CRect dark = box;
        dark.OffsetRect(-1, -1);
        if (m_bHalfCircle) {
            CRect grown = dark;
            grown.InflateRect(1, 1);
            // The end points lie level with the centre, far right and far left, and the arc runs
            // counter-clockwise between them, so this is the upper half.
            dc.Pie(grown.left, grown.top, grown.right, grown.bottom, 1000, cy, -1000, cy);
            dc.Rectangle(grown.left, cy, grown.right, cy + 2);
        } else {
            dc.Ellipse(&dark);
        }
        dc.SelectStockObject(WHITE_BRUSH);
        CRect light = box;
        light.OffsetRect(1, 1);
        if (m_bHalfCircle)
            dc.Pie(light.left, light.top, light.right, light.bottom, 1000, cy, -1000, cy);
        else
            dc.Ellipse(&light);
    }
    // The face.
    dc.SelectStockObject(WHITE_BRUSH);
    if (m_bHalfCircle) {
        dc.Pie(box.left, box.top, box.right, box.bottom, 1000, cy, -1000, cy);
        dc.Rectangle(box.left, cy, box.right, cy + 2);
    } else {
        dc.SelectStockObject(BLACK_PEN);
        dc.Ellipse(&box);
    }
    // Ticks: long ones at the quarters (the top only in half mode), dots elsewhere.
    dc.SelectStockObject(BLACK_PEN);
    const int n = std::max(m_nTickSteps, 1);
    const int last = m_bHalfCircle ? n / 2 : n;
    for (int i = 0; i <= last; ++i) {
        const double a = i * 360.0 / n * kPi / 180.0;
        // With 24 steps the long ticks fall on 0, 6, 12, 18 and 24; in half mode on 6, the top.
        const bool longTick = m_bHalfCircle ? i == n / 4 : (4 * i) % n == 0;
        if (longTick) {
            dc.MoveTo(Polar(cx, cy, a, R * 0.65, true));
            dc.LineTo(Polar(cx, cy, a, R, true));
        } else {
            const POINT p = Polar(cx, cy, a, R * 0.85, true);
            dc.Ellipse(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
        }
    }
    // The needle.
    RECT client;
    GetClientRect(&client);
    dc.IntersectClipRect(&client);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush redBrush(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.SelectObject(&redBrush);
    const double a = m_dAngle + (m_bHalfCircle ? kPi / 2 : 0.0);
    const POINT tip = Polar(cx, cy, a, R * 0.9, false);
    dc.MoveTo(cx, cy);
    dc.LineTo(tip);
    const POINT head[3] = {Polar(cx, cy, a + 0.1, R * 0.75, false), tip, Polar(cx, cy, a - 0.1, R * 0.75, false)};
    dc.Polygon(head, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    // Set back after the dial is painted, so a FALSE from the owner holds for one paint.
    m_bSunken = TRUE;
}

// The point must differ from the centre, or d is zero; both callers see to that. acos covers the
// upper half, and points below are mirrored: straight down gives 90, then 270. In half mode the
// top is 0, the right -90 and the left 90.
double CCircGauge2::AngleOf(CPoint point) const
{
    const double dx = point.x - m_nCx;
    const double dy = m_nCy - point.y; // screen y upward
    const double d = std::sqrt(dx * dx + dy * dy);
    double degrees = std::acos(dx / d) * 180.0 / kPi;
    if (dy < 0)
        degrees = 360.0 - degrees;
    return m_bHalfCircle ? degrees - 90.0 : degrees;
}

void CCircGauge2::SendValue(double degrees)
{
    // The parent gets the address of a local value, valid until SendMessage returns.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_VALUECHANGED, WPARAM(GetDlgCtrlID()), LPARAM(&degrees));
}

void CCircGauge2::OnLButtonDown(UINT, CPoint point)
{
    if (m_nRadius <= 0)
        return; // not painted yet: no dial to press on
    const double dx = point.x - m_nCx, dy = point.y - m_nCy;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > m_nRadius)
        return;
    if (d > 0)
        SendValue(AngleOf(point));
    m_nDrag = 2;
    SetCapture();
}

void CCircGauge2::OnMouseMove(UINT, CPoint point)
{
    if (m_nDrag == 0)
        return;
    if (m_bHalfCircle && point.y > m_nCy)
        return;
    if (point.x == m_nCx && point.y == m_nCy)
        return;
    // Unless it hit the exact centre, the press has already sent its angle, so the first move
    // after it just starts the drag.
    if (m_nDrag == 2) {
        m_nDrag = 1;
        return;
    }
    SendValue(AngleOf(point));
}

void CCircGauge2::OnLButtonUp(UINT, CPoint)
{
    m_nDrag = 0;
    ReleaseCapture();
    Invalidate(FALSE);
}
