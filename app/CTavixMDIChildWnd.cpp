/*
 * Builds the page tabs and rulers with the frame and keeps them fitted to its client area.
 * OnCreate attaches m_wndClient to the client widget, makes the companions its children and
 * watches it for size changes, which go to the view's PlaceInFrame or, without a CTavixView, to
 * RefreshRulersAndTabs. Later calls test m_hWnd first, since a companion may not have been
 * created. Activation and preview also switch the main frame's bars when there is a main frame.
 */
#include "app/CTavixMDIChildWnd.h"

#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/ResizeWatcher.h"
#include "app/ToolBarResources.h"
#include "document/CTavixDoc.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CTavixMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTavixMDIChildWnd, CMDIChildWnd)
    ON_WM_GETMINMAXINFO()
    ON_COMMAND_RANGE(ID_PAGE_ADD, ID_PAGE_DUPLICATE, OnPageCommand)
    ON_UPDATE_COMMAND_UI(ID_PAGE_RENAME, OnUpdateRenamePage)
END_MESSAGE_MAP()

CTavixMDIChildWnd::CTavixMDIChildWnd() = default;

// The client widget is only borrowed, so it is let go before m_wndClient is destroyed.
CTavixMDIChildWnd::~CTavixMDIChildWnd() { m_wndClient.Detach(); }

int CTavixMDIChildWnd::OnCreate()
{
    m_hWnd->setWindowIcon(ProgramIcon());
    QWidget* client = ClientWidget();
    CView* view = GetActiveView();
    // Returning 0 lets creation go on: the frame then simply has no tabs or rulers.
    if (!client || !view || !view->IsKindOf(RUNTIME_CLASS(CTavixView)))
        return 0;
    WndProps::MarkWindow(client);
    m_wndClient.Attach(client);
    auto* tavixView = static_cast<CTavixView*>(view);
    m_wndPageTabs.CreateForView(tavixView, &m_wndClient);
    m_wndHorzRuler.CreateForView(tavixView, 0, &m_wndClient);
    m_wndVertRuler.CreateForView(tavixView, 1, &m_wndClient);
    // The view (from (25, 25)) and its companions follow the client area's size.
    ResizeWatcher::Watch(client, [this] {
        if (auto* v = dynamic_cast<CTavixView*>(GetActiveView()))
            v->PlaceInFrame();
        else
            RefreshRulersAndTabs();
    });
    return 0;
}

void CTavixMDIChildWnd::RefreshRulersAndTabs()
{
    if (m_wndPageTabs.m_hWnd)
        m_wndPageTabs.Reposition();
    for (CWndRuler* ruler : {&m_wndHorzRuler, &m_wndVertRuler})
        if (ruler->m_hWnd)
            ruler->RecalcLayout();
}

void CTavixMDIChildWnd::ShowDecorations(BOOL bShow)
{
    if (m_wndPageTabs.m_hWnd)
        m_wndPageTabs.ShowWithScrollBars(bShow);
    for (CWndRuler* ruler : {&m_wndHorzRuler, &m_wndVertRuler})
        if (ruler->m_hWnd)
            ruler->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CTavixMDIChildWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CMDIChildWnd::OnGetMinMaxInfo(lpMMI);
    // In full screen the base class's limits are replaced. The tracking limit is raised along with
    // the maximised size, as it would otherwise still cap the window.
    if (CMainFrame* frame = GetTavixMainFrame(); frame && frame->IsFullScreen()) {
        const CRect rc = frame->GetFullScreenRect();
        lpMMI->ptMaxSize = POINT{rc.Width(), rc.Height()};
        lpMMI->ptMaxTrackSize = lpMMI->ptMaxSize;
    }
}

void CTavixMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMainFrame* frame = GetTavixMainFrame();
    // The window being made may already be the MDI area's current one.
    const CTavixView* active = frame ? frame->GetActiveTavixView() : nullptr;
    // With no other document view active this counts as the first window: the main bars come back
    // and the caller's nCmdShow gives way to maximised. Beside another active document the
    // caller's value stands.
    if (frame && (!active || active == GetActiveView())) {
        frame->ShowMainBarsForPreview(0, TRUE);
        nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CTavixMDIChildWnd::OnSetPreviewMode(BOOL bPreview)
{
    if (CMainFrame* frame = GetTavixMainFrame()) {
        frame->m_bPrintPreview = bPreview;
        frame->ShowMainBarsForPreview(bPreview ? 1 : 0, FALSE);
    }
    ShowDecorations(!bPreview);
}

void CTavixMDIChildWnd::OnPageCommand(UINT nID) { m_wndPageTabs.OnMenuCommand(nID); }

void CTavixMDIChildWnd::OnUpdateRenamePage(CCmdUI* pCmdUI)
{
    CDocument* doc = GetActiveDocument();
    if (!doc || !doc->IsKindOf(RUNTIME_CLASS(CTavixDoc)))
        return;
    const auto* tavixDoc = static_cast<CTavixDoc*>(doc);
    // The master page cannot be renamed. Testing the pointer first keeps a document without one
    // from matching a null current page.
    if (tavixDoc->m_pMasterPage && m_wndPageTabs.GetCurrentPage() == tavixDoc->m_pMasterPage)
        pCmdUI->Enable(FALSE);
}
