/*
 * Reads a widget's show state and restored rectangle into a WINDOWPLACEMENT and applies one back,
 * answering FALSE when the window or the structure is missing.
 */
#include "platform/win/WindowPlacement.h"

#include "platform/win/CWnd.h"

#include <QWidget>

BOOL GetWindowPlacement(const CWnd* pWnd, WINDOWPLACEMENT* lpwndpl)
{
    QWidget* w = pWnd ? pWnd->m_hWnd : nullptr;
    if (!w || !lpwndpl)
        return FALSE;
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = 0;
    lpwndpl->showCmd = w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    const QRect rc = w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry();
    // QRect's right edge is the last pixel inside, RECT's is one past it: left 10 and width 100
    // give 109, stored as 110, and SetWindowPlacement gets 110 - 10 = 100 back.
    lpwndpl->rcNormalPosition = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
    return TRUE;
}

BOOL SetWindowPlacement(CWnd* pWnd, const WINDOWPLACEMENT* lpwndpl)
{
    QWidget* w = pWnd ? pWnd->m_hWnd : nullptr;
    if (!w || !lpwndpl)
        return FALSE;
    const RECT& rc = lpwndpl->rcNormalPosition;
    // An empty rectangle, such as the default zeros, changes the show state only.
    const bool sized = rc.right > rc.left && rc.bottom > rc.top;
    switch (lpwndpl->showCmd) {
    case SW_SHOWMAXIMIZED:
        // Set before maximising, so that it becomes the size to restore to.
        if (sized && !w->isMaximized())
            w->setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        w->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        if (sized)
            w->setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        w->showMinimized();
        break;
    case SW_HIDE:
        w->hide();
        break;
    default:
        // Restored first, so the rectangle applies to a normal window; SW_RESTORE lands here too.
        w->showNormal();
        if (sized)
            w->setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        break;
    }
    return TRUE;
}

BOOL IsIconic(const CWnd* pWnd) { return pWnd && pWnd->m_hWnd && pWnd->m_hWnd->isMinimized(); }

BOOL IsZoomed(const CWnd* pWnd) { return pWnd && pWnd->m_hWnd && pWnd->m_hWnd->isMaximized(); }
