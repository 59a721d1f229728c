/*
 * Screens keyboard messages before they are dispatched, so refused characters never reach the edit
 * part.
 */
#include "widgets/CNumComboBox.h"

#include "widgets/ControlMessages.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"

IMPLEMENT_DYNAMIC(CNumComboBox, CComboBox)

BOOL CNumComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_CHAR) {
        const WPARAM ch = pMsg->wParam;
        if (ch != 8 && (ch < '0' || ch > '9')) {
            MessageBeep(MB_ICONEXCLAMATION);
            return TRUE;
        }
    } else if (pMsg->message == WM_KEYDOWN &&
               (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB || pMsg->wParam == VK_ESCAPE)) {
        // The list is closed before the main window is told, and returning TRUE afterwards keeps
        // the key from being processed any further.
        ShowDropDown(FALSE);
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_VALUECHANGED, WPARAM(this), LPARAM(this));
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}
