/*
 * Turns messages from custom controls into a virtual call and answers help requests by the focused
 * control. OnCommandHelp handles focused buttons itself and leaves everything else to CDialog.
 */
#include "widgets/COwnDialog.h"

#include "widgets/ControlMessages.h"
#include "platform/win/CWinApp.h"

#include <cstring>

IMPLEMENT_DYNAMIC(COwnDialog, CDialog)

BEGIN_MESSAGE_MAP(COwnDialog, CDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChangedMessage)
END_MESSAGE_MAP()

COwnDialog::COwnDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

void COwnDialog::OnControlChanged(LPARAM) {}

LRESULT COwnDialog::OnControlChangedMessage(WPARAM, LPARAM lParam)
{
    OnControlChanged(lParam);
    return 1;
}

LRESULT COwnDialog::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    // A button other than OK and Cancel has a topic of its own.
    if (CWnd* focus = GetFocus()) {
        char className[80];
        // The class name is what tells a button from other controls, so a control of another class
        // gets the dialog's help.
        GetClassName(focus->m_hWnd, className, int(sizeof className));
        const int id = focus->GetDlgCtrlID();
        if (std::strcmp(className, "Button") == 0 && id != IDOK && id != IDCANCEL) {
            const DWORD context = DWORD(id) + HID_BASE_CONTROL;
            if (context == 0)
                return 0;
            if (CWinApp* app = AfxGetApp())
                app->WinHelp(context, HELP_CONTEXT);
            // A nonzero answer marks the request as handled; CDialog's handler is not run as well.
            return 1;
        }
    }
    return CDialog::OnCommandHelp(wParam, lParam);
}
