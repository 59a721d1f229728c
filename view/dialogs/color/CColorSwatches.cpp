/*
 * Implements small controls that show one colour and, in two of them, let the user change it
 * through a modal CDlgColor. The colour lives in m_color, and painting reads it from there, except
 * in CButtonBk, which builds a recoloured pixmap for a QLabel instead. CButtonColor2 tells its
 * parent of a new colour, while CWndColorLtSample keeps it for its owner to read.
 */
#include "view/dialogs/color/CColorSwatches.h"

#include "view/dialogs/color/CDlgColor.h"
#include "widgets/ColorBitmaps.h"
#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/ColorMappedBitmap.h"

#include <QLabel>
#include <QPixmap>

IMPLEMENT_DYNAMIC(CWndColorSample, CWnd)
IMPLEMENT_DYNAMIC(CButtonColor2, CWnd)
IMPLEMENT_DYNAMIC(CButtonBk, CStatic)
IMPLEMENT_DYNAMIC(CWndColorLtSample, CWnd)

BEGIN_MESSAGE_MAP(CWndColorSample, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CButtonColor2, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWndColorLtSample, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void PaintSunkenSample(CDC& dc, const RECT& rect, COLORREF color)
{
    // A copy, because the frame loop shrinks it by one pixel on each pass.
    CRect rc(rect);
    dc.FillSolidRect(&rc, color);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < 2 && rc.Width() > 1 && rc.Height() > 1; ++i) {
        dc.Draw3dRect(&rc, dark, light);
        rc.DeflateRect(1, 1);
    }
}

// --- CWndColorSample ---------------------------------------------------------

BOOL CWndColorSample::Create(CWnd* pParent, RECT rect, COLORREF color)
{
    m_color = color;
    SetClassStyle("WndColorSample", CS_DBLCLKS);
    return CWnd::Create("WndColorSample", "", WS_CHILD | WS_VISIBLE | WS_GROUP, rect, pParent, 2);
}

void CWndColorSample::SetSampleColor(COLORREF color)
{
    m_color = color;
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Leaves out the two-pixel frame, which is the same for any colour.
    rc.DeflateRect(2, 2);
    InvalidateRect(&rc, FALSE);
}

void CWndColorSample::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    PaintSunkenSample(dc, rc, m_color);
}

void CWndColorSample::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    // Sends what a clicked static sends: the control's id in the low word, STN_CLICKED in the high
    // word and the window in lParam.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), STN_CLICKED), LPARAM(m_hWnd));
}

// --- CButtonColor2 -------------------------------------------------------------

void CButtonColor2::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // A disabled button is painted in the shadow colour but keeps m_color, which shows again once
    // OnEnable repaints it.
    dc.FillSolidRect(&rc, IsWindowEnabled() ? m_color : GetSysColor(COLOR_BTNSHADOW));
    dc.Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
    if (CWnd::GetFocus() == this) {
        rc.DeflateRect(2, 2);
        dc.DrawFocusRect(&rc);
    }
}

// The new colour is stored before the parent is told, so its handler can read m_color at once.
// Cancelling changes nothing and sends no message.
void CButtonColor2::ChooseColor()
{
    CDlgColor dlg(nullptr);
    dlg.SetColor(m_color, nullptr, 0);
    if (dlg.DoModal() == IDOK) {
        m_color = dlg.GetColor();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CONTROLCHANGED, WPARAM(GetDlgCtrlID()), 0);
        Invalidate(TRUE);
    }
}

void CButtonColor2::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (IsWindowEnabled())
        ChooseColor();
    CWnd::OnLButtonUp(nFlags, point);
}

void CButtonColor2::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN && IsWindowEnabled())
        ChooseColor();
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Delivers Return straight to OnKeyDown and reports it as handled, so the dialog's own key
// processing does not see it. This holds for a disabled button too, where OnKeyDown then opens
// nothing.
BOOL CButtonColor2::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CButtonColor2::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // OnPaint draws the focus rectangle according to the current focus, so gaining or losing it
    // needs a repaint.
    Invalidate(TRUE);
}

void CButtonColor2::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(TRUE);
}

void CButtonColor2::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Invalidate(TRUE);
}

// --- CButtonBk -----------------------------------------------------------------

BOOL CButtonBk::Create(const RECT& rect, CWnd* pParent, UINT nID, UINT nBitmapID, COLORREF color)
{
    if (!pParent || !pParent->m_hWnd)
        return FALSE;
    auto* label = new QLabel(pParent->m_hWnd);
    WndProps::SetControl(label, int(nID), WC_STATIC, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY | SS_CENTERIMAGE);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Until the subclassing succeeds the label is deleted here on failure. ShowBitmap has to come
    // later, as it needs the attached window, the bitmap id and the colour.
    if (!SubclassWindow(label)) {
        delete label;
        return FALSE;
    }
    m_bOwnsWindow = true;
    m_nBitmapID = nBitmapID;
    m_color = color;
    ShowBitmap();
    label->show();
    return TRUE;
}

void CButtonBk::ShowBitmap()
{
    // Starts from the bitmap's id each time instead of recolouring the shown pixmap, whose red
    // pixels are already replaced after the first mapping. Without an attached QLabel it does
    // nothing.
    if (auto* label = qobject_cast<QLabel*>(m_hWnd))
        label->setPixmap(QPixmap::fromImage(MapBitmapColors(ColorControlBitmap(m_nBitmapID), m_color)));
}

void CButtonBk::SetColor(COLORREF color)
{
    // An unchanged colour skips both the remapping and the immediate repaint.
    if (color == m_color)
        return;
    m_color = color;
    ShowBitmap();
    Invalidate(TRUE);
    UpdateWindow();
}

// --- CWndColorLtSample ---------------------------------------------------------

BOOL CWndColorLtSample::Create(CWnd* pParent, RECT rect)
{
    SetClassStyle("WndColorLtSample", CS_DBLCLKS);
    return CWnd::Create("WndColorLtSample", "", WS_CHILD | WS_VISIBLE | WS_GROUP, rect, pParent, 1);
}

void CWndColorLtSample::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    PaintSunkenSample(dc, rc, m_color);
}

void CWndColorLtSample::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDlgColor dlg(nullptr);
    dlg.SetColor(m_color, nullptr, 0);
    // The parent gets no message about the new colour.
    if (dlg.DoModal() == IDOK) {
        m_color = dlg.GetColor();
        Invalidate(TRUE);
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}
