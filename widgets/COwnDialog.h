#pragma once
// The base of dialogs that hold the program's custom controls: every
// WM_CONTROLCHANGED becomes a call of OnControlChanged, and F1 on a push
// button, check box or radio button asks for that control's own help topic.
#include "widgets/PavoUIO.h"
#include "platform/win/CDialog.h"

class PAVOUIO_EXPORT COwnDialog : public CDialog {
    DECLARE_DYNAMIC(COwnDialog)
public:
    COwnDialog(UINT nIDTemplate, CWnd* pParentWnd);

    // A custom control changed; lParam is the message's (the sender's
    // meaning); the wParam is not passed on.
    virtual void OnControlChanged(LPARAM lParam);

protected:
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnControlChangedMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
