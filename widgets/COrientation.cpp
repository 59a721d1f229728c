/*
 * Draws a dial with eight ticks and a red arrowhead, and turns a mouse release into one of eight
 * directions. OnLButtonUp passes the offset from the centre to DirectionOf, stores the result in
 * m_nDirection and repaints; OnPaint reads that field back and rounds it for display only. Angles
 * grow counter-clockwise while screen y grows downward, so a negative dy means up.
 */
#include "widgets/COrientation.h"

#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"

IMPLEMENT_DYNAMIC(COrientation, CWnd)

BEGIN_MESSAGE_MAP(COrientation, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr double kCos45 = 0.7071;

// The arrowhead of a straight direction (0, 90, 180, 270), pointing at the
// centre, as offsets from it.
void StraightArrow(int direction, int w, POINT out[3])
{
    const int tip = w / 4, base = w / 4 + w / 8;
    switch (direction) {
    case 90: // up
        out[0] = {0, -tip}, out[1] = {-5, -base}, out[2] = {5, -base};
        break;
    case 180: // left
        out[0] = {-tip, 0}, out[1] = {-base, -5}, out[2] = {-base, 5};
        break;
    case 270: // down
        out[0] = {0, tip}, out[1] = {-5, base}, out[2] = {5, base};
        break;
    default: // right
        out[0] = {tip, 0}, out[1] = {base, -5}, out[2] = {base, 5};
        break;
    }
}

} // namespace

int COrientation::DirectionOf(int dx, int dy)
{
    if (dx == 0)
        return dy < 0 ? 90 : 270;
    // The limits are the tangents of 22.5 and 67.5 degrees, the edges of the 45-degree sectors.
    // The slope is the same for opposite directions, so the sign of dx or dy picks between them:
    // (10, -10) has slope -1 and gives 45, (-10, 10) gives 225. The centre itself gives 270.
    const double s = double(dy) / dx;
    if (s < -2.4142)
        return dy < 0 ? 90 : 270;
    if (s < -0.4142)
        return dy < 0 ? 45 : 225;
    if (s < 0.4142)
        return dx > 0 ? 0 : 180;
    if (s < 2.4142)
        return dy <= 0 ? 135 : 315;
    return dy <= 0 ? 90 : 270;
}

void COrientation::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width();
    const CPoint c = rc.CenterPoint();
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(WHITE_BRUSH);
    dc.Ellipse(&rc);

    // Ticks from the rim to half the radius.
    const int quarter = w / 4;
    // For a width of 80 the diagonal ticks run from offset 28 to offset 14 on both axes.
    const int d1 = int((w / 2) * kCos45), d2 = int((w / 4) * kCos45);
    const POINT ticks[8][2] = {
        {{c.x, rc.top}, {c.x, rc.top + quarter}},      {{c.x, rc.bottom}, {c.x, rc.bottom - quarter}},
        {{rc.right, c.y}, {rc.right - quarter, c.y}},  {{rc.left, c.y}, {rc.left + quarter, c.y}},
        {{c.x + d1, c.y + d1}, {c.x + d2, c.y + d2}}, {{c.x - d1, c.y + d1}, {c.x - d2, c.y + d2}},
        {{c.x + d1, c.y - d1}, {c.x + d2, c.y - d2}}, {{c.x - d1, c.y - d1}, {c.x - d2, c.y - d2}},
    };
    for (const auto& t : ticks) {
        dc.MoveTo(t[0]);
        dc.LineTo(t[1]);
    }

    // Other values show the nearest of the eight directions.
    const int direction = ((m_nDirection % 360 + 360) % 360 + 22) / 45 % 8 * 45;
    POINT arrow[3];
    const bool diagonal = direction % 90 != 0;
    // A diagonal starts as the straight arrow 45 degrees further on and is turned back below. For
    // 45 at width 80, the up arrow's tip (0, -20) becomes (14, -14), at the upper right.
    StraightArrow(diagonal ? (direction + 45) % 360 : direction, w, arrow);
    for (POINT& p : arrow) {
        if (diagonal) // turned 45 degrees clockwise on the screen
            p = POINT{int(kCos45 * p.x - kCos45 * p.y), int(kCos45 * p.x + kCos45 * p.y)};
        p.x += c.x;
        p.y += c.y;
    }
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush redBrush(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.SelectObject(&redBrush);
    dc.Polygon(arrow, 3);
    // The old pen and brush go back before the local ones are destroyed, since a GDI object must
    // not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void COrientation::OnLButtonUp(UINT nFlags, CPoint point)
{
    RECT rc;
    GetClientRect(&rc);
    const CPoint c = CRect(rc).CenterPoint();
    const int direction = DirectionOf(point.x - c.x, point.y - c.y);
    // A stored value such as 30 is drawn as 45 but differs from it, so a click in that sector
    // still stores 45 and tells the parent.
    if (direction != m_nDirection) {
        m_nDirection = direction;
        Invalidate(TRUE);
        UpdateWindow();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CONTROLCHANGED, WPARAM(direction), 2);
    }
    CWnd::OnLButtonUp(nFlags, point);
}
