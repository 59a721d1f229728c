#pragma once
// Command update: before a menu drops down or an accelerator runs, each
// command id is offered to the command route (view, document, frame,
// application) as an update request; the handler found enables, checks or
// renames the item. Without an update handler the item is enabled exactly
// when some target on the route handles the command.
//
//     BEGIN_MESSAGE_MAP(CMyApp, CWinApp)
//         ON_COMMAND(33002, OnCloseAll)
//         ON_UPDATE_COMMAND_UI(33002, OnUpdateCloseAll)
//     END_MESSAGE_MAP()
#include "platform/afx/CString.h"
#include "platform/win/CCmdTarget.h"

// Notification codes of WM_COMMAND routing: a plain command is code 0.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// Asks whether the command has a handler on the route, without running it.
constexpr int CN_COMMAND_PROBE = -2;

class CWnd;

class CCmdUI {
public:
    explicit CCmdUI(UINT nID) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    virtual void SetText(LPCTSTR lpszText)
    {
        m_strText = lpszText;
        m_bTextChanged = TRUE;
    }

    // Offers the update to a target (usually a frame that routes it on);
    // without an update handler the item follows the command's handler.
    void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler = TRUE);

    UINT m_nID;
    // The bar whose button asks, or null (a menu item, a key).
    CWnd* m_pOther = nullptr;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bTextChanged = FALSE;
};

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                        \
    {WM_COMMAND, UINT(CN_UPDATE_COMMAND_UI), UINT(id), UINT(id),                   \
     PAVO_MSG_THUNK(self->memberFxn(reinterpret_cast<CCmdUI*>(lParam)); return 0)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                          \
    {WM_COMMAND, UINT(CN_UPDATE_COMMAND_UI), UINT(id), UINT(idLast),               \
     PAVO_MSG_THUNK(self->memberFxn(reinterpret_cast<CCmdUI*>(lParam)); return 0)},

// Runs a command through the route of the main window (its active view,
// document, the frame, the application) after its update check; FALSE when
// the command is disabled or nobody handles it.
BOOL AfxRunCommand(UINT nID);
