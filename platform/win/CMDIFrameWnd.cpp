/*
 * Runs the document windows inside a QMdiArea and passes activation, commands and closing between
 * Qt and the frame classes. A command goes to the window list first, then to the active child with
 * its view and document, and last to the main frame. One handler on the area's activation signal
 * tells views that they lose or gain the activation and carries the maximized state from child to
 * child. The Window menu and its commands share creation order as their numbering. A child's close
 * button ends up in OnClose, where the document may refuse.
 */
#include "platform/win/CMDIFrameWnd.h"

#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTile)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTile)
    ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowTile)
    ON_COMMAND(ID_NEXT_PANE, OnWindowNext)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// Turns Qt's close request into WM_CLOSE, so that CMDIChildWnd::OnClose decides. A widget with no
// CWnd attached closes the way Qt does it.
class ChildWidget : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        CWnd* frame = CWnd::FromHandlePermanent(this);
        if (!frame)
            return QMdiSubWindow::closeEvent(event);
        // Ignoring the event keeps the window open if the document refuses. It is done first, and
        // nothing follows SendMessage, because OnClose may destroy this window.
        event->ignore();
        frame->SendMessage(WM_CLOSE);
    }
};

} // namespace

// --- CMDIFrameWnd -------------------------------------------------------------

QMainWindow* CMDIFrameWnd::CreateFrameWidget(QWidget* parent)
{
    QMainWindow* window = CFrameWnd::CreateFrameWidget(parent);
    m_pArea = new QMdiArea(window);
    m_pArea->setBackground(window->palette().dark());
    // The window closed in front hands over to the one used before it, as
    // on any desktop; lists and Cascade keep the order of opening.
    m_pArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    window->setCentralWidget(m_pArea);
    // The views learn that they lose or take the activation, the one that
    // loses it first. The last one is kept by its window, which may be gone.
    QObject::connect(m_pArea, &QMdiArea::subWindowActivated, m_pArea, [this](QMdiSubWindow* sub) {
        if (sub && sub != m_lastActiveChild) {
            // A child still alive is asked directly; for one already destroyed the pointer is null
            // and the remembered flag answers. Going from a maximized A to a normal B thus
            // maximizes B, while the first child ever opened keeps its own state.
            const bool maximized = m_lastActiveChild ? m_lastActiveChild->isMaximized() : m_bLastChildMaximized;
            if (maximized && !sub->isMaximized())
                sub->showMaximized();
            m_lastActiveChild = sub;
            // The mark makes sure a child is connected once; otherwise each return to it would add
            // another handler.
            if (!sub->property("pavoStateWatched").toBool()) {
                sub->setProperty("pavoStateWatched", true);
                QObject::connect(sub, &QMdiSubWindow::windowStateChanged, m_pArea, [this, sub] {
                    // A window closing is hidden first, and no longer
                    // maximised then: the one after it still is.
                    if (sub == m_lastActiveChild && sub->isVisible())
                        m_bLastChildMaximized = sub->isMaximized();
                });
            }
        }
        if (sub)
            m_bLastChildMaximized = sub->isMaximized();
        UpdateControlBarsSoon();
        auto* child = sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(sub)) : nullptr;
        CView* activated = child ? child->GetActiveView() : nullptr;
        CView* deactivated =
            m_lastActiveView ? dynamic_cast<CView*>(CWnd::FromHandlePermanent(m_lastActiveView.data())) : nullptr;
        // Covers a signal that brings no change of view, such as the same child coming back, or no
        // view before and none now.
        if (activated == deactivated)
            return;
        // Stored before the views are told, so an activation set off inside OnActivateView already
        // compares with the new view.
        m_lastActiveView = activated ? activated->m_hWnd : nullptr;
        if (deactivated)
            deactivated->OnActivateView(FALSE, activated, deactivated);
        if (activated)
            activated->OnActivateView(TRUE, activated, deactivated);
    });
    return window;
}


CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    QMdiSubWindow* sub = m_pArea ? m_pArea->activeSubWindow() : nullptr;
    // Qt reports no active subwindow while a window outside the area is active, such as a dialog.
    // The current one stands in, so commands still find their child.
    if (!sub && m_pArea && !m_pArea->subWindowList().isEmpty())
        sub = m_pArea->currentSubWindow();
    auto* child = sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(sub)) : nullptr;
    if (pbMaximized)
        *pbMaximized = child && child->IsMaximized();
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (auto* sub = pWndActivate ? qobject_cast<QMdiSubWindow*>(pWndActivate->m_hWnd) : nullptr)
        m_pArea->setActiveSubWindow(sub);
}

void CMDIFrameWnd::MDITile()
{
    if (m_pArea)
        m_pArea->tileSubWindows();
}

// Each window one title bar below and right of the one before, all of one
// size, the last reaching the area's bottom-right corner (or three quarters
// of the area when there are too many to fit).
void CMDIFrameWnd::MDICascade()
{
    if (!m_pArea)
        return;
    const QList<QMdiSubWindow*> windows = m_pArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    const QSize area = m_pArea->viewport()->size();
    const int step = std::max(windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    // Four windows with a step of 30 in an area of 1000 by 700 give a shift of 90 and a size of
    // 910 by 610. With twelve the shift is 330, so the three-quarter minimum of 750 by 525
    // applies.
    const int shift = step * int(windows.size() - 1);
    const QSize size(std::max(area.width() - shift, area.width() * 3 / 4),
                     std::max(area.height() - shift, area.height() * 3 / 4));
    int i = 0;
    for (QMdiSubWindow* w : windows) {
        // Leaves the maximized or minimized state first, so that the geometry set below is the one
        // shown.
        w->showNormal();
        // The remainder wraps windows that would pass the edge. In the case of four the divisor is
        // 91, giving 0, 30, 60 and 90, and 90 + 910 reaches the border exactly; without the + 1
        // the last would fall back to 0. With twelve the divisor across is 251, so the tenth
        // window starts at 270 - 251 = 19.
        const QPoint at(i * step % std::max(area.width() - size.width() + 1, 1),
                        i * step % std::max(area.height() - size.height() + 1, 1));
        w->setGeometry(QRect(at, size));
        w->raise();
        ++i;
    }
    // The loop leaves the newest window on top, so the active one is raised again.
    if (QMdiSubWindow* active = m_pArea->activeSubWindow())
        active->raise();
}

QMdiSubWindow* CMDIFrameWnd::ListedWindow(UINT nID) const
{
    if (!m_pArea || nID < AFX_IDM_FIRST_MDICHILD || nID > AFX_IDM_LAST_MDICHILD)
        return nullptr;
    const QList<QMdiSubWindow*> windows = m_pArea->subWindowList(QMdiArea::CreationOrder);
    // The offset from the first id is the place in creation order, the same order UpdateWindowList
    // numbers by; the two must stay alike. The third window has the first id plus 2.
    const qsizetype i = qsizetype(nID - AFX_IDM_FIRST_MDICHILD);
    return i < windows.size() ? windows[i] : nullptr;
}

void CMDIFrameWnd::UpdateWindowList(CMenu dropDown)
{
    const int count = dropDown.GetMenuItemCount();
    bool arranges = false;
    // Only the drop-down that offers Cascade gets the list; others are left untouched.
    for (int i = 0; i < count && !arranges; ++i)
        arranges = dropDown.GetMenuItemID(i) == ID_WINDOW_CASCADE;
    if (!arranges || !m_pArea)
        return;
    // The former list and the separator before it go.
    for (int i = dropDown.GetMenuItemCount() - 1; i >= 0; --i) {
        const UINT id = dropDown.GetMenuItemID(i);
        if (id >= AFX_IDM_FIRST_MDICHILD && id <= AFX_IDM_LAST_MDICHILD)
            dropDown.DeleteMenu(UINT(i), MF_BYPOSITION);
    }
    const int last = dropDown.GetMenuItemCount() - 1;
    // An id of 0 is taken for the separator. Removing it each time keeps separators from piling up
    // as the menu is refreshed.
    if (last >= 0 && dropDown.GetMenuItemID(last) == 0)
        dropDown.DeleteMenu(UINT(last), MF_BYPOSITION);
    const QList<QMdiSubWindow*> windows = m_pArea->subWindowList(QMdiArea::CreationOrder);
    const qsizetype listed = std::min<qsizetype>(windows.size(), AFX_IDM_LAST_MDICHILD - AFX_IDM_FIRST_MDICHILD + 1);
    if (listed > 0)
        dropDown.AppendMenu(MF_SEPARATOR);
    for (qsizetype i = 0; i < listed; ++i) {
        // The third window, titled Plan, reads "&3 Plan". The title is filled in last, so a
        // percent sign and digit inside it are not taken for a placeholder.
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(windows[i]->windowTitle());
        dropDown.AppendMenu(MF_STRING, AFX_IDM_FIRST_MDICHILD + UINT(i), CString::FromQString(text));
    }
}

void CMDIFrameWnd::MDINext()
{
    if (!m_pArea)
        return;
    const QList<QMdiSubWindow*> windows = m_pArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The next one opened after the active one, round to the first.
    const qsizetype at = windows.indexOf(m_pArea->activeSubWindow());
    // With no active window, at is -1 and the search starts at the first. With three windows and
    // the last active, k = 1 gives (2 + 1) % 3 = 0. Hidden windows are passed over.
    for (qsizetype k = 1; k <= windows.size(); ++k) {
        QMdiSubWindow* next = windows[(at + k) % windows.size()];
        if (next->isVisible()) {
            m_pArea->setActiveSubWindow(next);
            return;
        }
    }
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, LPARAM lParam)
{
    if (QMdiSubWindow* listed = ListedWindow(nID)) {
        if (nCode == CN_UPDATE_COMMAND_UI) {
            auto* state = reinterpret_cast<CCmdUI*>(lParam);
            state->Enable(TRUE);
            state->SetCheck(listed == m_pArea->activeSubWindow() ? 1 : 0);
        } else if (nCode == CN_COMMAND) {
            // Brings a minimized window back before it is activated. If the child being left is
            // maximized, the activation handler maximizes this one in turn.
            listed->showNormal();
            m_pArea->setActiveSubWindow(listed);
        }
        return TRUE;
    }
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, lParam))
        return TRUE;
    // The frame's own view route is the child's: only the frame and the
    // application remain.
    const CView* saved = m_pViewActive;
    m_pViewActive = nullptr;
    const BOOL handled = CFrameWnd::OnCmdMsg(nID, nCode, lParam);
    m_pViewActive = const_cast<CView*>(saved);
    return handled;
}

// --- CMDIChildWnd -------------------------------------------------------------

BOOL CMDIChildWnd::CreateChild(CMDIFrameWnd* pParent, CView* pView)
{
    if (m_hWnd || !pParent || !pParent->MdiArea())
        return FALSE;
    auto* sub = new ChildWidget;
    // The CMDIChildWnd owns the widget (m_bOwnsWindow), so closing must not delete it from under
    // that object.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    sub->setWidget(client);
    sub->resize(640, 480);
    pParent->MdiArea()->addSubWindow(sub);
    WndProps::MarkWindow(sub);
    if (!Attach(sub)) {
        delete sub;
        return FALSE;
    }
    m_bOwnsWindow = true;
    m_pMDIFrame = pParent;
    m_pViewActive = pView;
    if (pView) {
        // The view gets its frame before its window is made, so it can already reach the frame
        // while being created.
        pView->m_pFrame = this;
        pView->CreateViewWindow(client);
    }
    // Called last, when the window, the MDI frame and the view are all in place for an override to
    // use.
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (m_hWnd)
        m_hWnd->showMaximized();
}

QWidget* CMDIChildWnd::ClientWidget() const
{
    auto* sub = qobject_cast<QMdiSubWindow*>(m_hWnd);
    return sub ? sub->widget() : nullptr;
}

BOOL CMDIChildWnd::IsMaximized() const { return m_hWnd && m_hWnd->isMaximized(); }

void CMDIChildWnd::OnUpdateFrameTitle(BOOL)
{
    CDocument* doc = m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
    // Without a document the caption stays as it was. The Window menu takes its texts from this
    // caption.
    if (m_hWnd && doc)
        m_hWnd->setWindowTitle(doc->GetTitle().ToQString());
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, LPARAM lParam)
{
    if (CView* view = GetActiveView()) {
        if (view->OnCmdMsg(nID, nCode, lParam))
            return TRUE;
        if (CDocument* doc = view->GetDocument(); doc && doc->OnCmdMsg(nID, nCode, lParam))
            return TRUE;
    }
    // The view has had its turn above, so the call goes straight to CWnd and passes over
    // CFrameWnd's routing.
    return CWnd::OnCmdMsg(nID, nCode, lParam);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    // Clears the view's pointer back to this frame before the window goes, but only if the view
    // has not been given another frame.
    if (m_pViewActive && m_pViewActive->m_pFrame == this)
        m_pViewActive->m_pFrame = nullptr;
    return CFrameWnd::DestroyWindow();
}

void CMDIChildWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        DestroyWindow();
        return;
    }
    // A refusal leaves the window open, since the close event was already ignored. Otherwise the
    // frame is not destroyed here; that is left to OnCloseDocument.
    if (!doc->CanCloseFrame(this))
        return;
    doc->OnCloseDocument();
}
