#pragma once
// Windows over Qt widgets. A CWnd object is attached to a QWidget, its
// window handle. Attaching it permanently (Attach, SubclassWindow,
// SubclassDlgItem, or a dialog's creation) routes the widget's events to the
// object as window messages: mouse, keys, focus, enabling, size, and painting
// for self-drawn windows. Each message goes through WindowProc and the
// message map; Default() hands the event being handled to the widget's own
// processing, as a subclassed window calls its original window procedure.
//
// A window that has no permanent object gets a temporary one from
// FromHandle, of the class that matches its window class (CEdit for an edit,
// ...), owned by the window and deleted with it.
//
// The parent of a window is its nearest ancestor that is a window (a dialog,
// a property page, a top-level window, a window created by Create): the Qt
// containers that layouts add in between are not windows.
#include "platform/afx/CString.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class QEvent;
class CWndHook;
class CFont;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // --- Objects and windows ---------------------------------------------
    // The permanent object of a window, else its temporary one; null for null.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Attach makes this the window's permanent object; the window is not
    // destroyed with the object unless the object created it.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    // Attaches to the control nID of pParent. A class that paints itself
    // (WM_PAINT in its message map) gets a self-drawn window in place of the
    // template control, with the same id, style, text, state and place.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow() { return Detach(); }
    // Creates a self-drawn child window of a registered class ("WndRefPt", ...).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();
    // Deletes this object of the heap now, or when its handlers running
    // now have returned (a frame closed from its own close handler).
    void DeleteWhenIdle();

    // --- Identity and family ---------------------------------------------
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    // The control nID among this window's controls (not those of child
    // dialogs), or null.
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    DWORD GetStyle() const;
    // The window class name ("Button", "Edit", "WndRefPt", ...).
    CString GetWindowClassName() const;

    // --- Font ----------------------------------------------------------------
    // The control shows its text in pFont (as WM_SETFONT): the face the font
    // resolves to, at its pixel size, weight, slant, underline and strike-out.
    // The caller keeps the font alive while the window uses it; null gives
    // the window the application's font back.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    // The font last given with SetFont (a temporary wrapper), or null.
    CFont* GetFont() const;

    // --- Text (code page 1252) -------------------------------------------
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

    // --- State -----------------------------------------------------------
    // Both answer the previous state: disabled, visible.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;

    // --- Painting --------------------------------------------------------
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    // Moves the content of a self-drawn window (image and XOR mask) by
    // (dx, dy) inside the rectangle (null: all); the strip it uncovers is
    // invalidated.
    void ScrollWindow(int dx, int dy, LPCRECT lpRect = nullptr);

    // --- Timers: WM_TIMER with the id every nElapse ms until killed ------
    // Starting an id that runs restarts it. Answers the id (0: no window).
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // The period of a running timer; 0 when it does not run.
    UINT GetTimerPeriod(UINT_PTR nIDEvent) const;

    // --- Geometry (pixels; client origin at the top left) ----------------
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const; // screen coordinates
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);

    // --- Focus and mouse capture -----------------------------------------
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // --- Messages --------------------------------------------------------
    // Synchronous: the window's WindowProc runs now and its answer returns.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued: runs from the event loop, unless the window is gone by then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Called for key messages before they reach the window, from the target
    // window up through its parents; TRUE consumes the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Removes the characters still queued for this window (the rest of a
    // fast or repeated key sequence), as a PeekMessage loop would.
    void DiscardQueuedChars();
    // Asks the window for its size bounds (WM_GETMINMAXINFO, when its map
    // handles it) and applies its track sizes as the widget's minimum and
    // maximum size; run when the window is shown or changes state.
    void ApplyMinMaxInfo();

    // While positive, control notifications (WM_COMMAND from controls) to
    // this window are dropped: data exchange writes controls without
    // running the dialog's change handlers.
    int m_nNotifyLockout = 0;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification reflected from the parent; TRUE when this control handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PreSubclassWindow() {}
    // Makes a new control widget, child of its parent window, this object's
    // window: its id, class, style and place, then WM_CREATE; an answer of
    // -1 destroys it again. The object owns the window.
    BOOL CreateControl(QWidget* w, const char* className, DWORD dwStyle, const RECT& rect, UINT nID);
    // The default processing of the message being handled.
    LRESULT Default();
    const MSG* GetCurrentMessage() const;

    // Handlers with the default processing, for derived classes to call.
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The defaults: the screen's size as maximised size, no track bounds.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI) { (void)lpMMI; }
    afx_msg void OnClose();
    afx_msg void OnDestroy();

    // Set when this object made its window and destroys it with itself.
    bool m_bOwnsWindow = false;
    // WM_CHAR carries the character's Unicode value instead of its code-page
    // byte: the window converts it into the code page of its own text.
    bool m_bUnicodeChars = false;
    bool m_bDeletePending = false;

private:
    friend class CWndHook;
    struct Frame {
        MSG msg;
        QEvent* event; // the Qt event the message stands for, or null
        bool defaultDone;
    };
    LRESULT DispatchEvent(UINT message, WPARAM wParam, LPARAM lParam, QEvent* event);
    LRESULT PassToWidget(Frame& frame);
    void WidgetDestroyed();

    std::unique_ptr<CWndHook> m_hook;
    std::vector<Frame> m_frames;

    DECLARE_MESSAGE_MAP()
};

// The application's main window (null when none).
CWnd* AfxGetMainWnd();
BOOL ReleaseCapture();
// The window class name of a window, at most nMaxCount - 1 characters.
int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount);

// After a modal window closes, the window it was opened over takes the
// keyboard back at once, as on Windows: its shortcuts work at the next key
// and no late activation undoes what the caller does next. Nothing for a
// top-level or hidden window or one that takes no focus.
void GiveKeyboardBack(QWidget* w);

// Class styles of the registered window classes that CWnd::Create makes:
// with CS_DBLCLKS a second click arrives as a double-click, else as a press.
constexpr UINT CS_DBLCLKS = 0x0008;
void SetClassStyle(const char* className, UINT style);
UINT GetClassStyle(const char* className);

// Platform access for the dialog layer: the properties of a control.
namespace WndProps {
void SetControl(QWidget* w, int id, const char* className, DWORD style);
void MarkWindow(QWidget* w);
bool IsWindow(const QWidget* w);
int Id(const QWidget* w);
DWORD Style(const QWidget* w);
void SetStyle(QWidget* w, DWORD style);
CString ClassName(const QWidget* w);
// Creation order, which is the tab order of the template.
unsigned long long Order(const QWidget* w);
// Sends a control notification (WM_COMMAND) to the control's parent.
void NotifyParent(QWidget* control, UINT code);
} // namespace WndProps
