/*
 * Draws a three by three grid of points and lets the mouse or the arrow keys move the selection.
 * Painting and hit testing both take their positions from PointCentre, so what is drawn and what
 * can be clicked agree. A pick by either route ends in Select, which stores the index, asks for a
 * repaint and then tells the parent. Focus and enable changes only ask for a repaint, because
 * OnPaint reads both states afresh.
 */
#include "widgets/CReferencePoint.h"

#include "widgets/CWindowsEnvironnment.h"
#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

IMPLEMENT_DYNAMIC(CReferencePoint, CWnd)

BEGIN_MESSAGE_MAP(CReferencePoint, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {

// The rectangle the points lie on: 9 pixels inside the client edge.
CRect InnerRect(const CWnd& wnd)
{
    RECT rc;
    wnd.GetClientRect(&rc);
    CRect inner(rc);
    // The selected box reaches 3 pixels out from an edge point, to pixel 6 at the left, so it
    // stays clear of the four frames (pixels 0 to 3) and the focus rectangle at 4.
    inner.DeflateRect(9, 9);
    return inner;
}

// Right and bottom are exclusive, so + 4 against - 3 gives a box of 7 by 7 pixels with p in the
// middle.
CRect SelectedBox(CPoint p) { return CRect(p.x - 3, p.y - 3, p.x + 4, p.y + 4); }

} // namespace

CPoint CReferencePoint::PointCentre(int i) const
{
    const CRect r = InnerRect(*this);
    // The last pixel inside is right - 1. A client area 101 wide gives an inner rectangle from 9
    // to 92 and columns at 9, 50 and 91. Index 5 is column 5 % 3 = 2, row 5 / 3 = 1.
    const int xs[3] = {r.left, (r.left + r.right - 1) / 2, r.right - 1};
    const int ys[3] = {r.top, (r.top + r.bottom - 1) / 2, r.bottom - 1};
    return CPoint(xs[i % 3], ys[i / 3]);
}

void CReferencePoint::OnPaint()
{
    CPaintDC dc(this);
    const bool enabled = IsWindowEnabled();
    const COLORREF ink = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    // Two sunken frames, then two raised ones, each one pixel further in.
    const CWindowsEnvironnment& env = GetWindowsEnvironnment();
    CRect frame = rc;
    for (int i = 0; i < 4; ++i) {
        const bool sunken = i < 2;
        dc.Draw3dRect(&frame, sunken ? env.m_crBtnShadow : env.m_crBtnHighlight,
                      sunken ? env.m_crBtnHighlight : env.m_crBtnShadow);
        frame.DeflateRect(1, 1);
    }
    if (CWnd::GetFocus() == this)
        dc.DrawFocusRect(&frame);

    CPen pen(PS_SOLID, 1, ink);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(WHITE_BRUSH);
    const CRect inner = InnerRect(*this);
    dc.Rectangle(&inner);
    for (int i = 0; i < 9; ++i) {
        const CPoint p = PointCentre(i);
        // m_nSelected is compared, not used as an index, so a value outside 0 to 8 simply paints
        // no selected point.
        if (i == m_nSelected) {
            const CRect box = SelectedBox(p);
            dc.FillSolidRect(&box, enabled ? RGB(255, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
        } else {
            dc.Rectangle(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
        }
    }
    // The pen is a local object and is destroyed before dc, so it has to be selected out first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CReferencePoint::Select(int i)
{
    m_nSelected = i;
    // The new index is stored before the message goes out, and SendMessage returns only after the
    // parent has handled it, so the parent already reads the new selection.
    Invalidate(TRUE);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, 0, 0);
}

void CReferencePoint::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (IsWindowEnabled()) {
        for (int i = 0; i < 9; ++i) {
            // The first hit wins: in a control so small that the boxes overlap, the lower index is
            // taken.
            if (SelectedBox(PointCentre(i)).PtInRect(point)) {
                Select(i); // also the one already selected
                break;
            }
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CReferencePoint::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The column and row tests stop the selection at the edges instead of wrapping. From 4, up
    // gives 1; from 2, right leaves 2, so Select is not called and the parent hears nothing.
    const int col = m_nSelected % 3, row = m_nSelected / 3;
    int next = m_nSelected;
    if (nChar == VK_LEFT && col > 0)
        next -= 1;
    else if (nChar == VK_RIGHT && col < 2)
        next += 1;
    else if (nChar == VK_UP && row > 0)
        next -= 3;
    else if (nChar == VK_DOWN && row < 2)
        next += 3;
    if (next != m_nSelected)
        Select(next);
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL SendArrowKeysToSelf(CWnd* pWnd, MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP || pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN)) {
        pWnd->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CReferencePoint::PreTranslateMessage(MSG* pMsg)
{
    return SendArrowKeysToSelf(this, pMsg) || CWnd::PreTranslateMessage(pMsg);
}

void CReferencePoint::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
}

void CReferencePoint::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(TRUE);
}

void CReferencePoint::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Invalidate(TRUE);
}
