/*
 * Lays a selection frame and dividing lines over the base control's picture and lets the mouse
 * slide the frame. The place is kept as a fraction, m_dPosition, and GetSelectionRect turns it
 * into pixels for painting, hit testing and dragging; that call also sets m_nOrientation and may
 * correct the position. A drag runs from button down to button up, and moves over the picture
 * erase the frame, change the fraction and draw it again.
 */
#include "widgets/CBitmapCtrlWithRect.h"

#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CBitmapCtrlWithRect, CBitmapCtrl)

BEGIN_MESSAGE_MAP(CBitmapCtrlWithRect, CBitmapCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CBitmapCtrlWithRect::SetRatio(int width, int height)
{
    m_nRatioWidth = width;
    m_nRatioHeight = height;
}

void CBitmapCtrlWithRect::GetSelectionRect(RECT* pRect)
{
    RECT client;
    GetClientRect(&client);
    const double cw = client.right, ch = client.bottom;
    const double w = m_Bitmap.Width, h = m_Bitmap.Height;
    *pRect = RECT{};
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0 || m_nRatioWidth <= 0 || m_nRatioHeight <= 0)
        return; // nothing to divide by
    // The three proportions are the picture's, the control's and the selection's. A selection
    // narrower than the picture takes its full height and slides sideways; otherwise it takes the
    // full width and slides up and down.
    const double pr = w / h, cr = cw / ch, sr = double(m_nRatioWidth) / m_nRatioHeight;
    m_nOrientation = sr < pr ? 1 : 0;
    const bool fillsHeight = cr >= pr;
    const double dw = fillsHeight ? ch * pr : cw;
    const double dh = fillsHeight ? ch : cw / pr;
    const double centreX = cw / 2, centreY = ch / 2;
    CRect sel;
    if (m_nOrientation == 1) { // as high as the picture, sliding horizontally
        const int width = int(dh * sr + 0.5);
        if (fillsHeight) {
            sel.top = 0;
            sel.bottom = LONG(ch);
            sel.left = int(centreX - dw / 2 + m_dPosition * dw + 0.5);
        } else {
            sel.top = LONG(centreY) - int(dh / 2);
            sel.bottom = sel.top + int(dh + 0.5);
            sel.left = int(m_dPosition * cw + 0.5);
        }
        sel.right = sel.left + width;
        // Picture 400 x 200, control 200 x 200, ratio 1:1: the selection is 100 wide, and position
        // 0.75 gives 150 to 250. It is moved back to 100 to 200, and the position becomes 0.5.
        if (!fillsHeight && sel.right > cw) {
            sel.right = LONG(cw);
            sel.left = sel.right - width;
            m_dPosition = sel.left / cw;
        }
    } else { // as wide as the picture, sliding vertically
        const int height = int(dw / sr + 0.5);
        if (!fillsHeight) {
            sel.left = 0;
            sel.right = LONG(cw);
            sel.top = int(centreY - dh / 2 + m_dPosition * dh + 0.5);
        } else {
            sel.left = LONG(centreX) - int(dw / 2 + 0.5);
            sel.right = sel.left + int(dw + 0.5);
            sel.top = int(m_dPosition * ch + 0.5);
        }
        sel.bottom = sel.top + height;
        if (fillsHeight && sel.bottom > ch) {
            sel.bottom = LONG(ch);
            sel.top = sel.bottom - height;
            m_dPosition = sel.top / ch;
        }
    }
    *pRect = sel;
}

void CBitmapCtrlWithRect::DrawFrame(CDC& dc)
{
    CRect picture;
    GetPictureRect(&picture);
    CRect sel;
    GetSelectionRect(&sel);
    // With this mode a second pass over the same pixels restores them, so an erasing call needs
    // the same position, ratio and division settings as the call that drew.
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    if (m_bShowSelection) {
        CPen red(PS_SOLID, 2, RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.SelectStockObject(NULL_BRUSH);
        CRect frame = sel;
        frame.DeflateRect(1, 1);
        dc.Rectangle(&frame);
        dc.SelectObject(oldPen);
    }
    if (m_nDivisions > 1) {
        const CRect& span = m_bShowSelection ? sel : picture;
        CPen dotted(PS_DOT, 1, RGB(255, 0, 0));
        dc.SelectObject(&dotted);
        for (int i = 1; i < m_nDivisions; ++i) {
            if (m_nDivisionDirection == 0) {
                // Multiplying before dividing keeps rounding from adding up: three pieces of 100
                // pixels are cut at 33 and 66.
                const int x = span.left + span.Width() * i / m_nDivisions;
                dc.MoveTo(x, picture.top);
                dc.LineTo(x, picture.bottom);
            } else {
                const int y = span.top + span.Height() * i / m_nDivisions;
                dc.MoveTo(picture.left, y);
                dc.LineTo(picture.right, y);
            }
        }
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}

void CBitmapCtrlWithRect::OnPaint()
{
    // The base OnPaint is not called, as it would open a second paint DC; PaintPicture does its
    // part on this one.
    CPaintDC dc(this);
    PaintPicture(dc);
    DrawFrame(dc);
}

void CBitmapCtrlWithRect::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect sel;
    GetSelectionRect(&sel);
    if (m_bShowSelection && sel.PtInRect(point)) {
        m_bDragging = TRUE;
        m_ptLast = point;
    }
    CBitmapCtrl::OnLButtonDown(nFlags, point);
}

void CBitmapCtrlWithRect::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect picture;
    GetPictureRect(&picture);
    if (m_bDragging && picture.PtInRect(point)) {
        CClientDC dc(this);
        DrawFrame(dc);
        CRect sel;
        GetSelectionRect(&sel);
        // Along the free axis only, and only while it stays on the picture.
        if (m_nOrientation == 1) {
            const int left = sel.left + point.x - m_ptLast.x;
            // A step that would cross the edge is dropped whole, yet m_ptLast still follows the
            // pointer, so the selection moves again when the pointer turns back.
            if (left >= picture.left && left + sel.Width() <= picture.right)
                m_dPosition = double(left - picture.left) / picture.Width();
        } else {
            const int top = sel.top + point.y - m_ptLast.y;
            if (top >= picture.top && top + sel.Height() <= picture.bottom)
                m_dPosition = double(top - picture.top) / picture.Height();
        }
        DrawFrame(dc);
        m_ptLast = point;
    }
    CBitmapCtrl::OnMouseMove(nFlags, point);
}

void CBitmapCtrlWithRect::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        // The parent gets the address of the member itself, and SendMessage returns after it is
        // handled, so a value written there is used by the repaint below.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CONTROLCHANGED, 0, LPARAM(&m_dPosition));
        m_bDragging = FALSE;
        Invalidate(FALSE);
    }
    CBitmapCtrl::OnLButtonUp(nFlags, point);
}
