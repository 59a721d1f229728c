/*
 * Runs a pop-up tool bar by its mouse events. CreateDropDown makes it and notes the parent bar and
 * button, PrepareFloating gives it its frame while hidden, and Popup places and shows it. From
 * then on the mouse handlers decide whether it is dragged, closed or left for a neighbour.
 * Commands go to the owning frame as WM_COMMAND, including the one that opens a neighbouring
 * palette, so this class never opens another palette itself.
 */
#include "app/CBarDropDown.h"

#include "platform/win/CFrameWnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

IMPLEMENT_DYNAMIC(CBarDropDown, CNouvelleBar)

BEGIN_MESSAGE_MAP(CBarDropDown, CNouvelleBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL IsDropDownOpenerCommand(UINT nID)
{
    // OnMouseMove asks this before it gives up the open palette: a parent button whose command is
    // not listed here leaves the palette open.
    return nID == 32806 || nID == 51320 || nID == 51324 || nID == 51242 || nID == 51243;
}

int CBarDropDown::CreateDropDown(CFrameWnd* pParent, UINT nID, UINT nIDResource, CNouvelleBar* pParentBar,
                                 int nButtonIndex, BOOL bIgnoreFirstRelease, int nDockKind, UINT nIDBitmap)
{
    SetPopup(TRUE);
    SetFloatingCaption(FALSE);
    CreateBar(pParent, nID, nIDResource, FALSE, nDockKind, FALSE, 0, nIDBitmap);
    m_pParentBar = pParentBar;
    m_nButtonIndex = nButtonIndex;
    m_bIgnoreFirstRelease = bIgnoreFirstRelease;
    m_bReleased = FALSE;
    return 0;
}

void CBarDropDown::PrepareFloating(int n)
{
    if (!m_hWnd)
        return;
    // 0 leaves the column setting as it is.
    if (n != 0)
        SetColumns(n);
    FloatAt(CPoint(100, 100));
    Close();
}

void CBarDropDown::Close()
{
    m_bDragging = FALSE;
    if (QWidget* frame = GetFloatingFrame())
        frame->hide();
}

void CBarDropDown::Popup(DWORD, int x, int y, int nStep)
{
    QWidget* frame = GetFloatingFrame();
    if (!frame)
        return;
    // Floating comes first because the tests below need the frame's size. Only one direction is
    // corrected, the bottom before the right. On a screen 768 high, y = 700 with a height of 100
    // and nStep 24 gives 800, which is too low, so y becomes 700 - 100 - 24 = 576.
    FloatAt(CPoint(x, y));
    const QSize size = frame->size();
    const QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (y + size.height() > area.height())
        y = y - size.height() - nStep;
    else if (x + size.width() > area.width())
        x = x - size.width() - nStep;
    frame->move(x, y);
    frame->show();
    frame->raise();
    UpdateButtons();
}

void CBarDropDown::OnLButtonDown(UINT, CPoint point)
{
    // Outside the palette nothing happens: it keeps the mouse. A press on a
    // button waits for the release.
    QWidget* frame = GetFloatingFrame();
    if (!frame || !m_hWnd->rect().contains(point.x, point.y) || HitTest(point) >= 0)
        return;
    m_bDragging = TRUE;
    // The distance from the frame's corner to the grabbed point; OnMouseMove subtracts it so that
    // the frame does not jump under the mouse.
    m_ptDragOffset = m_hWnd->mapToGlobal(QPoint(point.x, point.y)) - frame->pos();
}

void CBarDropDown::OnRButtonDown(UINT, CPoint)
{
    m_bDragging = FALSE;
    Close();
}

void CBarDropDown::OnLButtonUp(UINT, CPoint point)
{
    if (m_bDragging) {
        // The palette stays where it was dropped, still open.
        m_bDragging = FALSE;
        return;
    }
    // With m_bIgnoreFirstRelease the first release only sets m_bReleased and the palette stays
    // open. The second one closes it and flips the flag back to FALSE, so the next opening ignores
    // one release again.
    if (!m_bReleased && m_bIgnoreFirstRelease) {
        m_bReleased = TRUE;
        return;
    }
    // The palette is hidden before its command is sent, so it is out of the way of whatever the
    // command shows. A release beside the buttons has a negative index and only closes.
    Close();
    const int index = HitTest(point);
    m_bReleased = !m_bReleased;
    if (index >= 0 && m_pFrame)
        m_pFrame->SendMessage(WM_COMMAND, GetItemID(index), 0);
}

void CBarDropDown::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        if (QWidget* frame = GetFloatingFrame())
            frame->move(m_hWnd->mapToGlobal(QPoint(point.x, point.y)) - m_ptDragOffset);
        return;
    }
    // The button under the mouse looks pressed: the palette's buttons leave
    // the mouse to it.
    for (QToolButton* button : m_hWnd->findChildren<QToolButton*>())
        button->setDown(button->geometry().contains(point.x, point.y));
    if (m_nButtonIndex < 0 || !m_pParentBar || !m_pParentBar->m_hWnd) {
        CNouvelleBar::OnMouseMove(nFlags, point);
        return;
    }
    // The parent's button rectangles are in the parent's own coordinates, so the point goes
    // through screen coordinates to reach them.
    CPoint pt = point;
    ClientToScreen(&pt);
    m_pParentBar->ScreenToClient(&pt);
    for (int i = m_pParentBar->GetCount() - 1; i >= 0; --i) {
        const UINT id = m_pParentBar->GetItemID(i);
        CRect rc;
        m_pParentBar->GetItemRect(i, &rc);
        if (id == ID_SEPARATOR || !rc.PtInRect(pt))
            continue;
        // The palette's own button is left out; otherwise moving over it would close the palette
        // and send its command again.
        if (i != m_nButtonIndex && IsDropDownOpenerCommand(id)) {
            Close();
            m_pFrame->SendMessage(WM_COMMAND, id, 0);
            return;
        }
        break;
    }
    CNouvelleBar::OnMouseMove(nFlags, point);
}
