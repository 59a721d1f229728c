/*
 * Draws a triangle whose direction follows the two flags and flips the open flag when the mouse
 * button is released over it. The drawing reads the flags afresh at each paint, and Toggle itself
 * asks for no repaint.
 */
#include "widgets/CFermeture.h"

#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"

IMPLEMENT_DYNAMIC(CFermeture, CWnd)

BEGIN_MESSAGE_MAP(CFermeture, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CFermeture::Toggle()
{
    // Flipped before the message is sent, so a parent that reads m_bOpen in its handler sees the
    // new state.
    m_bOpen = !m_bOpen;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_HIDEPANELTOGGLED, 0, 0);
}

void CFermeture::OnPaint()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    POINT pts[3];
    if (m_bHorizontal && m_bOpen) // pointing left
        pts[0] = {r - 1, t}, pts[1] = {r - 1, b}, pts[2] = {l + 1, (t + b) / 2};
    else if (m_bHorizontal) // pointing right
        pts[0] = {l + 1, t}, pts[1] = {l + 1, b}, pts[2] = {r - 1, (t + b) / 2};
    else if (m_bOpen) // pointing up
        pts[0] = {l, b - 1}, pts[1] = {r, b - 1}, pts[2] = {(l + r) / 2, t + 1};
    else // pointing down
        pts[0] = {l, t + 1}, pts[1] = {r, t + 1}, pts[2] = {(l + r) / 2, b - 1};
    // The previous pen and brush are put back before dc is destroyed. The null pen leaves the
    // triangle filled without an outline.
    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Polygon(pts, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CFermeture::OnLButtonUp(UINT nFlags, CPoint point)
{
    Toggle();
    CWnd::OnLButtonUp(nFlags, point);
}
