/*
 * Puts a frame on a QMainWindow and turns menu picks and key presses into command numbers. Both
 * end in RunCommand, which asks the command route for the command's state and sends it only when
 * enabled. LoadFrame has to succeed first: without a window, setting a menu, an accelerator table
 * or a status text does nothing. The Qt connections capture the frame and use the window as their
 * context, so they last as long as the window. Closing goes from the widget's close event through
 * WM_CLOSE to OnClose, which decides whether the window is destroyed.
 */
#include "platform/win/CFrameWnd.h"

#include "platform/afx/StringTable.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QShortcut>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

namespace {

// Closing the window asks the frame (WM_CLOSE), which decides.
class FrameWidget : public QMainWindow {
public:
    using QMainWindow::QMainWindow;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // An accepted close event would hide the window at once. Ignored, it stays open unless the
        // WM_CLOSE handler destroys it, so a cancelled save leaves the frame in place.
        event->ignore();
        if (CWnd* frame = CWnd::FromHandlePermanent(this))
            frame->SendMessage(WM_CLOSE);
    }
};

} // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // The window may outlive this object: its bar timers and input filter
    // must not call back.
    delete m_pBarTimer;
    // These members are QPointers: if the window was destroyed first, it took its children along,
    // the pointers read null and each delete does nothing.
    delete m_pBarIdle;
    delete m_pBarFilter;
    if (m_hWnd && m_bOwnsWindow)
        DestroyWindow();
}

QMainWindow* CFrameWnd::CreateFrameWidget(QWidget* parent) { return new FrameWidget(parent); }

// Null both when there is no window and when the attached widget is not a QMainWindow; callers
// test for it.
QMainWindow* CFrameWnd::MainWindow() const { return qobject_cast<QMainWindow*>(m_hWnd); }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    m_nIDResource = nIDResource;
    QMainWindow* window = CreateFrameWidget(pParentWnd ? pParentWnd->m_hWnd : nullptr);
    CString title;
    if (!title.LoadString(nIDResource) || title.IsEmpty())
        title.LoadString(AFX_IDS_APP_TITLE);
    // For "Editor\nDoc" the find gives 6 and the title becomes "Editor"; without a line feed the
    // whole string is used.
    const int lineEnd = title.Find('\n');
    window->setWindowTitle((lineEnd >= 0 ? title.Left(lineEnd) : title).ToQString());
    WndProps::MarkWindow(window);
    // Until Attach succeeds nobody else holds the widget, so it is deleted directly; later
    // failures go through DestroyWindow.
    if (!Attach(window)) {
        delete window;
        return FALSE;
    }
    m_bOwnsWindow = true;
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// F1 in the frame: the topic of the active document window, else the
// frame's own.
LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    if (lParam == 0) {
        const CFrameWnd* active = GetActiveFrame();
        const UINT id = active && active->m_nIDResource ? active->m_nIDResource : m_nIDResource;
        // An id of 0 must stay 0 instead of becoming the bare base, so that the test below can
        // answer FALSE for a frame without a topic.
        lParam = id ? LPARAM(HID_BASE_RESOURCE + id) : 0;
    }
    if (lParam == 0)
        return FALSE;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(DWORD_PTR(lParam), HELP_CONTEXT);
    return TRUE;
}

void CFrameWnd::SetMenu(CMenu menu, BOOL bDestroyOld)
{
    QMainWindow* window = MainWindow();
    if (!window)
        return;
    auto* bar = qobject_cast<QMenuBar*>(menu.GetSafeHmenu());
    // menuBar() would make an empty bar when there is none, and it would leak.
    QWidget* old = window->menuWidget();
    if (old && old != bar) {
        // Detached before the new bar is set, because setMenuBar deletes the bar it replaces; with
        // bDestroyOld FALSE the caller can then set this one again later.
        old->setParent(nullptr);
        if (bDestroyOld)
            delete old;
    }
    m_menu = menu;
    if (!bar)
        return;
    window->setMenuBar(bar);
    bar->show();
    // Setting the same bar twice would otherwise leave two triggered connections and run each
    // picked command twice.
    QObject::disconnect(bar, nullptr, window, nullptr);
    QObject::connect(bar, &QMenuBar::triggered, window, [this](QAction* action) {
        if (const UINT id = CMenu::CommandOf(action))
            RunCommand(id);
    });
    for (QMenu* dropDown : bar->findChildren<QMenu*>()) {
        if (dropDown->property("pavo.updated").toBool())
            continue; // a bar set again keeps its connections
        dropDown->setProperty("pavo.updated", true);
        QObject::connect(dropDown, &QMenu::aboutToShow, window,
                         [this, dropDown] { UpdateMenuItems(CMenu(dropDown)); });
    }
}

void CFrameWnd::UpdateMenuItems(CMenu dropDown)
{
    // Both lists are brought up to date before the loop, so that any items they add get their
    // state as well.
    if (CWinApp* app = AfxGetApp())
        app->UpdateRecentFileMenu(dropDown);
    UpdateWindowList(dropDown);
    for (int i = 0; i < dropDown.GetMenuItemCount(); ++i) {
        const UINT id = dropDown.GetMenuItemID(i);
        if (id == 0 || id == UINT(-1))
            continue;
        CCmdUI state(id);
        state.DoUpdate(this);
        dropDown.EnableMenuItem(UINT(i), MF_BYPOSITION | (state.m_bEnabled ? MF_ENABLED : MF_GRAYED));
        QAction* item = dropDown.GetSafeHmenu()->actions()[i];
        // An item that was never checkable and has no check is left alone. One checked earlier is
        // still checkable, so when m_nCheck falls back to 0 it enters here and loses both.
        if (state.m_nCheck || item->isCheckable()) {
            item->setCheckable(state.m_nCheck != 0);
            item->setChecked(state.m_nCheck != 0);
        }
        if (state.m_bTextChanged)
            item->setText(state.m_strText.ToQString());
    }
}

void CFrameWnd::LoadAccelTable(const std::vector<ACCELDEF>& table)
{
    QMainWindow* window = MainWindow();
    if (!window)
        return;
    for (const ACCELDEF& accel : table) {
        // The tables name keys in Qt's portable text: read as native text,
        // each name would first be looked up among the translated ones.
        const QKeySequence keys(QString::fromLatin1(accel.keys), QKeySequence::PortableText);
        auto* shortcut = new QShortcut(keys, window);
        const UINT id = accel.nID;
        QObject::connect(shortcut, &QShortcut::activated, window, [this, id] { RunCommand(id); });
        // Kept beside the QShortcut, which fires only while its own window is active;
        // TranslateAccelerator searches this list for keys pressed elsewhere.
        m_accelerators.emplace_back(keys, id);
    }
}

BOOL CFrameWnd::TranslateAccelerator(const QKeyEvent* event)
{
    const QKeyCombination key = event->keyCombination();
    // Keys on the numeric pad carry an extra modifier that the tables do not name: Ctrl with the
    // pad's plus becomes plain Ctrl+Plus and can match "Ctrl++".
    const QKeySequence pressed(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
    for (const auto& [keys, id] : m_accelerators) {
        if (keys.matches(pressed) == QKeySequence::ExactMatch) {
            RunCommand(id);
            // The key counts as used even if the command was disabled, and later entries with the
            // same keys are not tried.
            return TRUE;
        }
    }
    return FALSE;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, LPARAM lParam)
{
    if (CView* view = GetActiveView()) {
        if (view->OnCmdMsg(nID, nCode, lParam))
            return TRUE;
        // The document is reached only through the active view; with no view the route starts at
        // the frame.
        if (CDocument* doc = view->GetDocument(); doc && doc->OnCmdMsg(nID, nCode, lParam))
            return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, lParam))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, lParam);
}

BOOL CFrameWnd::RunCommand(UINT nID)
{
    // Asked afresh on each run: a menu item's state dates from when its drop-down opened, and a
    // shortcut may fire without one ever opening.
    CCmdUI state(nID);
    state.DoUpdate(this);
    if (!state.m_bEnabled)
        return FALSE;
    // The frame may be destroyed by its own command (closing, exiting).
    return OnCmdMsg(nID, CN_COMMAND, 0);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (QMainWindow* window = MainWindow())
        window->statusBar()->showMessage(CString(lpszText).ToQString());
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString prompt;
    prompt.LoadString(nID);
    const int lineFeed = prompt.Find('\n');
    // The temporary made by Left lives until the end of this full expression, so its text stays
    // valid during the call.
    SetMessageText(lineFeed >= 0 ? LPCTSTR(prompt.Left(lineFeed)) : LPCTSTR(prompt));
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (!m_hWnd)
        return;
    if (nCmdShow == -1)
        m_hWnd->show();
    else
        ShowWindow(nCmdShow);
    m_hWnd->raise();
    m_hWnd->activateWindow();
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Asked before anything is closed, so a refusal leaves documents and window untouched.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // The application keeps the object until it ends.
        DestroyWindow();
        QCoreApplication::quit();
        return;
    }
    // A frame that is not the main window goes without asking about documents or ending the
    // program.
    DestroyWindow();
}
