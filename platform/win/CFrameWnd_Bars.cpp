// The frame's control bars: docking, floating, showing, the idle update of
// their buttons and the bar layout kept in the profile.
#include "platform/win/CFrameWnd.h"

#include "platform/win/CStatusBar.h"
#include "platform/win/CWinApp.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace {

// Input and activations may change what the commands allow: the frame's
// bars are brought up to date once the events waiting are handled.
class BarIdleFilter : public QObject {
public:
    BarIdleFilter(QObject* owner, std::function<void()> onChange) : QObject(owner), m_onChange(std::move(onChange)) {}
    // Installed on the application, it sees the events of every object, and one click may pass
    // several times; the callback must therefore be cheap and bear repeating. It returns false so
    // that each event still reaches its target.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::WindowActivate: m_onChange(); break;
        default: break;
        }
        return false;
    }

private:
    std::function<void()> m_onChange;
};

// A named dock bar wins without being checked against sides. Otherwise the first allowed side
// counts: id 0 with left and right allowed gives left, and no side at all gives top.
int AreaOf(UINT nDockBarID, DWORD sides)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        return Qt::TopToolBarArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    default:
        break;
    }
    if (sides & CBRS_ALIGN_TOP || !(sides & CBRS_ALIGN_ANY))
        return Qt::TopToolBarArea;
    if (sides & CBRS_ALIGN_BOTTOM)
        return Qt::BottomToolBarArea;
    return sides & CBRS_ALIGN_LEFT ? Qt::LeftToolBarArea : Qt::RightToolBarArea;
}

// The profile entry depends on the id alone (id 7 gives "Bar7"), so saved bars need distinct ids
// that stay the same between runs.
CString BarKey(const CToolBar* bar)
{
    CString key;
    key.Format("Bar%u", bar->GetBarId());
    return key;
}

} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    if (QMainWindow* window = MainWindow()) {
        window->setDockNestingEnabled(true);
        // Suppresses QMainWindow's own right-click menu for hiding and showing bars.
        window->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    (void)dwDockStyle; // each bar says where it may dock
}

void CFrameWnd::AddControlBar(CToolBar* pBar)
{
    if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end())
        m_bars.push_back(pBar);
    // Made once, by the first call that finds a window. Bars added before that are only listed,
    // and adding one again afterwards still starts the timers.
    if (!m_pBarTimer && m_hWnd) {
        // The buttons follow the command route while the program is idle.
        m_pBarTimer = new QTimer(m_hWnd);
        // The periodic pass catches state changes that come without any user input.
        m_pBarTimer->setInterval(250);
        QObject::connect(m_pBarTimer, &QTimer::timeout, m_hWnd, [this] { UpdateControlBars(); });
        m_pBarTimer->start();
        m_pBarIdle = new QTimer(m_hWnd);
        m_pBarIdle->setSingleShot(true);
        m_pBarIdle->setInterval(0);
        QObject::connect(m_pBarIdle, &QTimer::timeout, m_hWnd, [this] { UpdateControlBars(); });
        m_pBarFilter = new BarIdleFilter(m_hWnd, [this] { UpdateControlBarsSoon(); });
        qApp->installEventFilter(m_pBarFilter);
    }
}

void CFrameWnd::UpdateControlBarsSoon()
{
    // A burst of events shares one pending update. Before the timers exist the request is simply
    // dropped.
    if (m_pBarIdle && !m_pBarIdle->isActive())
        m_pBarIdle->start();
}

// The list holds plain pointers that the timers follow, so a bar has to leave it before it is
// destroyed.
void CFrameWnd::RemoveControlBar(CToolBar* pBar) { std::erase(m_bars, pBar); }

CToolBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CToolBar* bar : m_bars)
        if (bar->GetBarId() == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::DockControlBar(CToolBar* pBar, UINT nDockBarID)
{
    if (pBar && !pBar->IsPopup())
        pBar->DockIn(AreaOf(nDockBarID, pBar->GetDockingSides()));
}

void CFrameWnd::FloatControlBar(CToolBar* pBar, CPoint point, DWORD)
{
    if (pBar)
        pBar->FloatAt(point);
}

void CFrameWnd::ShowControlBar(CToolBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    if (pBar->IsPopup()) {
        pBar->m_hWnd->setVisible(bShow);
        return;
    }
    pBar->DockContainer()->setVisible(bShow);
    // A floating bar has an outer frame too; it follows bShow so that no empty frame stays on
    // screen.
    if (QWidget* floating = pBar->GetFloatingFrame())
        floating->setVisible(bShow);
    // UpdateControlBars skips hidden bars, so the buttons of one just shown may be out of date.
    if (bShow)
        UpdateControlBarsSoon();
}

void CFrameWnd::RecalcLayout()
{
    if (QMainWindow* window = MainWindow())
        window->updateGeometry();
}

void CFrameWnd::UpdateControlBars()
{
    // Runs over a copy, because adding or removing a bar during an update would invalidate
    // iterators into m_bars.
    for (CToolBar* bar : std::vector<CToolBar*>(m_bars))
        if (bar->IsBarVisible())
            bar->UpdateButtons();
    QMainWindow* window = MainWindow();
    // Searched for instead of calling statusBar(), which would create a bar when the window has
    // none.
    QStatusBar* status = window ? window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(status)); bar && status->isVisible())
        bar->UpdateIndicators();
}

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const
{
    CWinApp* app = AfxGetApp();
    QMainWindow* window = MainWindow();
    if (!app || !window)
        return;
    const CString section(lpszProfileName);
    // The saved state is binary and may contain zero bytes; Base64 makes it plain text that a
    // profile string can hold.
    const QByteArray state = window->saveState().toBase64();
    app->WriteProfileString(section, "State", state.constData());
    int count = 0;
    for (const CToolBar* bar : m_bars) {
        if (bar->IsPopup())
            continue;
        CRect rc;
        if (QWidget* floating = bar->GetFloatingFrame())
            rc = CRect(floating->x(), floating->y(), 0, 0);
        CString record;
        // Floating, visible, left, top: a visible bar floating at 300,200 gives "1,1,300,200".
        record.Format("%d,%d,%ld,%ld", bar->IsFloating() ? 1 : 0, bar->IsBarVisible() ? 1 : 0, long(rc.left),
                      long(rc.top));
        app->WriteProfileString(section, BarKey(bar), record);
        ++count;
    }
    // Popup bars are not counted. A count of 0 reads as nothing saved, and LoadBarState then
    // answers FALSE.
    app->WriteProfileInt(section + "-Summary", "Bars", count);
}

BOOL CFrameWnd::LoadBarState(LPCTSTR lpszProfileName)
{
    CWinApp* app = AfxGetApp();
    QMainWindow* window = MainWindow();
    const CString section(lpszProfileName);
    if (!app || !window || app->GetProfileInt(section + "-Summary", "Bars", 0) == 0)
        return FALSE;
    struct Record {
        CToolBar* bar;
        int floating, visible;
        long x, y;
    };
    std::vector<Record> records;
    for (CToolBar* bar : m_bars) {
        Record r{bar, 0, 0, 0, 0};
        const CString text = app->GetProfileString(section, BarKey(bar));
        // All four numbers must be read; a bar with a missing or incomplete record is left out of
        // the steps below.
        if (bar->IsPopup() || sscanf(text, "%d,%d,%ld,%ld", &r.floating, &r.visible, &r.x, &r.y) != 4)
            continue;
        // Qt places only the bars it finds docked.
        if (!r.floating && bar->IsFloating())
            DockControlBar(bar);
        records.push_back(r);
    }
    // Comes after the docking above, and before the floating below, which it could otherwise undo.
    // Qt matches bars by object name, and its answer is ignored, so the records are applied even
    // if it rejects the state.
    window->restoreState(QByteArray::fromBase64(app->GetProfileString(section, "State").GetString()));
    for (const Record& r : records) {
        if (r.floating)
            FloatControlBar(r.bar, CPoint(int(r.x), int(r.y)));
        // Done last for each bar, so the saved visibility overrides what restoring or floating
        // left behind.
        ShowControlBar(r.bar, r.visible, FALSE);
    }
    return TRUE;
}
