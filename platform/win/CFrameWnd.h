#pragma once
// Frame windows over QMainWindow: a menu bar built from a table, an
// accelerator table, a status bar, and the command route. A command from the
// menu or a key goes to the active view, the view's document, the frame and
// the application, in that order; the first with a handler runs it. Before a
// drop-down shows, each item asks the same route for its state (CCmdUI.h).
#include "platform/win/CMenu.h"
#include "platform/win/CToolBar.h"
#include "platform/win/CWnd.h"

#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

class CDocument;
class CView;
class QKeyEvent;
class QMainWindow;

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// One accelerator: keys in Qt's portable text ("Ctrl+Shift+O", "F12") and
// the command they send.
struct ACCELDEF {
    const char* keys;
    UINT nID;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window, titled with the first line of string nIDResource
    // (the application's title when it has none), then calls OnCreate.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr);

    // The frame takes the menu bar (the previous one is destroyed unless
    // it is kept elsewhere: pass bDestroyOld FALSE).
    void SetMenu(CMenu menu, BOOL bDestroyOld = FALSE);
    CMenu GetMenu() const { return m_menu; }
    void DrawMenuBar() {}
    // Keys that send commands through the frame's route while it is active.
    void LoadAccelTable(const std::vector<ACCELDEF>& table);
    // A key pressed in another window of the program, matched against the
    // table: TRUE when it names a command (sent when enabled).
    BOOL TranslateAccelerator(const QKeyEvent* event);
    // Runs the update handlers of a drop-down's items, after UpdateWindowList;
    // called as the drop-down is about to open.
    virtual void UpdateMenuItems(CMenu dropDown);
    // Lists the frame's document windows in the drop-down that arranges them.
    virtual void UpdateWindowList(CMenu) {}

    virtual CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pView) { m_pViewActive = pView; }
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }

    BOOL OnCmdMsg(UINT nID, int nCode, LPARAM lParam) override;
    // Runs a command after its update check; FALSE when disabled or unhandled.
    BOOL RunCommand(UINT nID);

    // --- Control bars (CFrameWnd_Bars.cpp) ---------------------------------
    // The sides where bars may dock (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    // Docks a bar on a dock bar (AFX_IDW_DOCKBAR_*; 0: the first side the
    // bar accepts among top, bottom, left, right), on a row of its own.
    void DockControlBar(CToolBar* pBar, UINT nDockBarID = 0);
    // Floats a bar with its floating frame's top-left at a screen point.
    void FloatControlBar(CToolBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CToolBar* pBar, BOOL bShow, BOOL bDelay);
    // The bar layout (sides, rows, floating places, visibility) in the
    // profile under the name; the summary section "<name>-Summary" holds
    // the count of bars. Loading answers FALSE when nothing was saved.
    void SaveBarState(LPCTSTR lpszProfileName) const;
    BOOL LoadBarState(LPCTSTR lpszProfileName);
    void RecalcLayout();
    // Buttons enabled and checked through the command route; run on idle.
    void UpdateControlBars();
    // The same once the events now waiting are handled: after the user's
    // input, an activation or a bar shown, so that no button is left in its
    // former state until the next periodic update.
    void UpdateControlBarsSoon();
    void AddControlBar(CToolBar* pBar);
    void RemoveControlBar(CToolBar* pBar);
    CToolBar* GetControlBar(UINT nID) const;
    const std::vector<CToolBar*>& ControlBars() const { return m_bars; }

    // The status bar's first pane.
    void SetMessageText(LPCTSTR lpszText);
    // The prompt of a command or control: its string up to the line feed
    // (empty when it has none).
    void SetMessageText(UINT nID);
    virtual void ActivateFrame(int nCmdShow = -1);
    QMainWindow* MainWindow() const;

protected:
    // The window exists; -1 makes LoadFrame fail.
    virtual int OnCreate() { return 0; }
    virtual QMainWindow* CreateFrameWidget(QWidget* parent);
    // The framework's close: save or discard the documents, then destroy.
    afx_msg void OnClose();
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    CView* m_pViewActive = nullptr;
    CMenu m_menu;
    std::vector<CToolBar*> m_bars;
    QPointer<QTimer> m_pBarTimer; // owned by the window; stopped with this frame
    QPointer<QTimer> m_pBarIdle;      // single shot, owned by the window
    QPointer<QObject> m_pBarFilter;   // the application's input, owned by the window
    UINT m_nIDResource = 0;
    std::vector<std::pair<QKeySequence, UINT>> m_accelerators;

    DECLARE_MESSAGE_MAP()
};
