/*
 * Draws a marker over the base control's picture and moves it with the mouse. The place is held in
 * percent, so MarkerPoint converts it to pixels for painting and hit testing, and OnMouseMove
 * converts the pointer back. Button down picks what is dragged through m_nDragMode, moves redraw
 * the marker without a full repaint, and button up reports the result to the parent.
 */
#include "widgets/CBitmapFullCtrl.h"

#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CBitmapFullCtrl, CBitmapCtrl)

BEGIN_MESSAGE_MAP(CBitmapFullCtrl, CBitmapCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CBitmapFullCtrl::SetMarker(int x, int y, int style)
{
    m_nMarkerX = x;
    m_nMarkerY = y;
    m_nMarkerStyle = style;
}

// Rounds to the nearest pixel: 33 percent of a picture 150 wide is 49.5, so the marker lies 50
// pixels from its left edge.
CPoint CBitmapFullCtrl::MarkerPoint(const CRect& picture) const
{
    return CPoint(picture.left + int(picture.Width() * m_nMarkerX / 100.0 + 0.5),
                  picture.top + int(picture.Height() * m_nMarkerY / 100.0 + 0.5));
}

void CBitmapFullCtrl::DrawMarker(CDC& dc, int part) const
{
    if (m_nMarkerStyle == 0)
        return;
    CRect picture;
    GetPictureRect(&picture);
    const CPoint m = MarkerPoint(picture);
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    if (m_nMarkerStyle == 1) {
        dc.MoveTo(m.x - 5, m.y);
        dc.LineTo(m.x + 5, m.y);
        dc.MoveTo(m.x, m.y - 5);
        dc.LineTo(m.x, m.y + 5);
    } else {
        if (part != 1) {
            dc.MoveTo(picture.right - 5, m.y);
            dc.LineTo(picture.right, m.y);
        }
        if (part != 2) {
            dc.MoveTo(m.x, picture.bottom - 5);
            dc.LineTo(m.x, picture.bottom);
        }
    }
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
}

void CBitmapFullCtrl::OnPaint()
{
    CPaintDC dc(this);
    PaintPicture(dc);
    DrawMarker(dc, 0);
}

void CBitmapFullCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nMarkerStyle != 0) {
        CRect picture;
        GetPictureRect(&picture);
        const CPoint m = MarkerPoint(picture);
        const int dx = point.x - m.x, dy = point.y - m.y;
        if (m_nMarkerStyle == 1) {
            if (std::abs(dx) < 3 && std::abs(dy) < 3)
                m_nDragMode = 1;
        } else if (std::abs(dx) < 3 && std::abs(picture.bottom - point.y) < 5) {
            m_nDragMode = 1; // the bottom tick moves x
        } else if (std::abs(dy) < 3 && std::abs(picture.right - point.x) < 5) {
            m_nDragMode = 2; // the right tick moves y
        }
    }
    CBitmapCtrl::OnLButtonDown(nFlags, point);
}

void CBitmapFullCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect picture;
    GetPictureRect(&picture);
    // Outside the picture the marker stays where it was.
    if (m_nDragMode != 0 && picture.PtInRect(point)) {
        CClientDC dc(this);
        // Both calls below get the same part, so what the first erases is what the second draws;
        // the tick not being dragged stays untouched.
        const int part = m_nMarkerStyle == 1 ? 0 : m_nDragMode;
        DrawMarker(dc, part);
        // A pointer on the last of 200 columns, 199, gives 99.5 and rounds to 100, so a drag
        // covers 0 to 100 percent.
        if (m_nMarkerStyle == 1 || m_nDragMode == 1)
            m_nMarkerX = int((point.x - picture.left) * 100.0 / picture.Width() + 0.5);
        if (m_nMarkerStyle == 1 || m_nDragMode == 2)
            m_nMarkerY = int((point.y - picture.top) * 100.0 / picture.Height() + 0.5);
        DrawMarker(dc, part);
    }
    CBitmapCtrl::OnMouseMove(nFlags, point);
}

void CBitmapFullCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nDragMode != 0) {
        // The drag ends before the message goes out, so moves that arrive while the parent handles
        // it leave the marker alone.
        m_nDragMode = 0;
        // The low byte is x and the rest y: x 75 and y 25 give 6475.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CONTROLCHANGED, WPARAM((m_nMarkerY << 8) | m_nMarkerX), 1);
    }
    CBitmapCtrl::OnLButtonUp(nFlags, point);
}
