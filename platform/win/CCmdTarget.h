#pragma once
// Message maps: each class lists the messages, commands and notifications it
// handles, and a message looks for its entry from the most derived class's
// map down through the base maps. Entries carry a small thunk that unpacks
// the message parameters into the handler's typed arguments, so a handler
// has the framework's signature (OnLButtonDown(UINT, CPoint), ...).
//
//     class CMyDlg : public CDialog {
//         ...
//         afx_msg void OnApply();
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_BN_CLICKED(1751, OnApply)
//     END_MESSAGE_MAP()
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"
#include "platform/win/WinTypes.h"

#define afx_msg

class CCmdTarget;
class CDC;
class CScrollBar;
class CWnd;

// Calls the handler; the result is the message's answer.
using AFX_MSG_THUNK = LRESULT (*)(CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam);

// What a command handler answers to leave the command to the next target (ON_COMMAND_EX).
constexpr LRESULT kCommandPassedOn = -2;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, WM_COMMAND, WM_NOTIFY or a reflected one
    UINT nCode;    // notification code (WM_COMMAND, WM_NOTIFY)
    UINT nID;      // first control id
    UINT nLastID;  // last control id of a range
    AFX_MSG_THUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command or control notification (WM_COMMAND) to its handler;
    // TRUE when one handled it. Command update requests and handler probes
    // take the same way (CCmdUI.h).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, LPARAM lParam);

    // The entry for a message, searching the base maps too; null when none.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
    BOOL HandlesMessage(UINT nMessage) const { return FindMessageEntry(nMessage, 0, 0) != nullptr; }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                            \
    {0, 0, 0, 0, nullptr}                                                            \
    }                                                                                \
    ;                                                                                \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
    return &messageMap;                                                              \
    }

#define PAVO_MSG_THUNK(body) \
    [](CCmdTarget * pavoTarget, [[maybe_unused]] UINT nID, [[maybe_unused]] WPARAM wParam, \
       [[maybe_unused]] LPARAM lParam) -> LRESULT {                                         \
        [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(pavoTarget);              \
        body;                                                                               \
    }

// Window messages
#define ON_MESSAGE(message, memberFxn) \
    {UINT(message), 0, 0, 0, PAVO_MSG_THUNK(return self->memberFxn(wParam, lParam))},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, PAVO_MSG_THUNK(self->OnPaint(); return 0)},
#define PAVO_ON_MOUSE(message, handler)                                                 \
    {message, 0, 0, 0,                                                                  \
     PAVO_MSG_THUNK(self->handler(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); \
                    return 0)},
#define ON_WM_MOUSEMOVE() PAVO_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() PAVO_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() PAVO_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() PAVO_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() PAVO_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() PAVO_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() PAVO_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define PAVO_ON_KEY(message, handler)                                                        \
    {message, 0, 0, 0,                                                                       \
     PAVO_MSG_THUNK(self->handler(UINT(wParam), LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam))); \
                    return 0)},
#define ON_WM_KEYDOWN() PAVO_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() PAVO_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() PAVO_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SETFOCUS() \
    {WM_SETFOCUS, 0, 0, 0, PAVO_MSG_THUNK(self->OnSetFocus(CWnd::FromHandle(HWND(wParam))); return 0)},
#define ON_WM_KILLFOCUS() \
    {WM_KILLFOCUS, 0, 0, 0, PAVO_MSG_THUNK(self->OnKillFocus(CWnd::FromHandle(HWND(wParam))); return 0)},
#define ON_WM_ENABLE() {WM_ENABLE, 0, 0, 0, PAVO_MSG_THUNK(self->OnEnable(BOOL(wParam)); return 0)},
#define ON_WM_SIZE()                                                                          \
    {WM_SIZE, 0, 0, 0,                                                                        \
     PAVO_MSG_THUNK(self->OnSize(UINT(wParam), LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam))); \
                    return 0)},
#define ON_WM_GETMINMAXINFO() \
    {WM_GETMINMAXINFO, 0, 0, 0, PAVO_MSG_THUNK(self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0)},
#define ON_WM_MBUTTONDOWN() PAVO_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() PAVO_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, PAVO_MSG_THUNK(self->OnTimer(UINT_PTR(wParam)); return 0)},
// The point of a wheel message is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                       \
    {WM_MOUSEWHEEL, 0, 0, 0,                                                                     \
     PAVO_MSG_THUNK(return self->OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), \
                                              CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))},
// lParam is the scroll-bar control's window; null for a window's own bar.
#define PAVO_ON_SCROLL(message, handler)                                                          \
    {message, 0, 0, 0,                                                                            \
     PAVO_MSG_THUNK(self->handler(LOWORD(DWORD(wParam)), HIWORD(DWORD(wParam)),                   \
                                  dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(HWND(lParam)))); \
                    return 0)},
#define ON_WM_HSCROLL() PAVO_ON_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() PAVO_ON_SCROLL(WM_VSCROLL, OnVScroll)
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, 0, PAVO_MSG_THUNK(return self->OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)))},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, PAVO_MSG_THUNK(self->OnClose(); return 0)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, PAVO_MSG_THUNK(self->OnDestroy(); return 0)},
#define ON_WM_QUERYNEWPALETTE() \
    {WM_QUERYNEWPALETTE, 0, 0, 0, PAVO_MSG_THUNK(return self->OnQueryNewPalette())},
#define ON_WM_PALETTECHANGED() \
    {WM_PALETTECHANGED, 0, 0, 0, PAVO_MSG_THUNK(self->OnPaletteChanged(CWnd::FromHandle(HWND(wParam))); return 0)},

// Commands and control notifications (WM_COMMAND)
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, UINT(code), UINT(id), UINT(id), PAVO_MSG_THUNK(self->memberFxn(); return 0)},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)  \
    {WM_COMMAND, UINT(code), UINT(id), UINT(idLast), \
     PAVO_MSG_THUNK(self->memberFxn(nID); return 0)},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
// The handler (BOOL memberFxn(UINT nID)) answers FALSE to leave the command to the next target of the route.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, 0, UINT(id), UINT(id), PAVO_MSG_THUNK(return self->memberFxn(nID) ? 0 : kCommandPassedOn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) ON_CONTROL_RANGE(0, id, idLast, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// Notifications (WM_NOTIFY): handler(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(id),                                       \
     PAVO_MSG_THUNK(LRESULT pavoResult = 0;                                           \
                    self->memberFxn(reinterpret_cast<NMHDR*>(lParam), &pavoResult); \
                    return pavoResult)},
// The same notification handled by the control that sent it.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                            \
    {WM_REFLECT_BASE + WM_NOTIFY, UINT(code), 0, 0,                                   \
     PAVO_MSG_THUNK(LRESULT pavoResult = 0;                                           \
                    self->memberFxn(reinterpret_cast<NMHDR*>(lParam), &pavoResult); \
                    return pavoResult)},
