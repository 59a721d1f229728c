/*
 * Creates the tab strip and two scroll bars as children of one parent, gives the bars to the view
 * and lays all three out from the parent's client size. CreateForView has to succeed before
 * Reposition or ShowWithScrollBars is called, because they use the bar pointers unchecked. Page
 * changes run through ActivatePage, which sets the view's page and then the document's.
 */
#include "app/CWndPageTabs.h"

#include "app/CTavixMDIChildWnd.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

IMPLEMENT_DYNAMIC(CWndPageTabs, CWnd)

BEGIN_MESSAGE_MAP(CWndPageTabs, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CWndPageTabs::CreateForView(CTavixView* pView, CWnd* pParent)
{
    m_pView = pView;
    if (!Create("WndPageTabs", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), pParent, 0))
        return FALSE;
    m_pHorz = new QScrollBar(Qt::Horizontal, pParent->m_hWnd);
    m_pVert = new QScrollBar(Qt::Vertical, pParent->m_hWnd);
    m_wndHorz.AttachBar(m_pHorz, pView);
    m_wndVert.AttachBar(m_pVert, pView);
    if (pView)
        pView->SetScrollBars(&m_wndHorz, &m_wndVert);
    m_pHorz->show();
    m_pVert->show();
    // The strip was created one pixel in size; this gives it and the bars their real places.
    Reposition();
    return TRUE;
}

void CWndPageTabs::Reposition()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CRect rc;
    parent->GetClientRect(&rc);
    const int cx = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int cy = cx;
    const int split = rc.right * 2 / 3;
    // With a 900 by 600 client area and 16-pixel bars, split is 600: the strip takes x 0 to 600 at
    // y 584, the horizontal bar the remaining 300, and the vertical bar stands at x 884, 584 high,
    // ending where the bottom row begins.
    MoveWindow(0, rc.bottom - cy, split, cx);
    m_pHorz->setGeometry(split, rc.bottom - cy, rc.right - split, cy);
    m_pVert->setGeometry(rc.right - cx, rc.top, cx, rc.bottom - cy - rc.top);
}

void CWndPageTabs::ShowWithScrollBars(BOOL bShow)
{
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_pHorz->setVisible(bShow);
    m_pVert->setVisible(bShow);
}

CPage* CWndPageTabs::GetCurrentPage() const { return m_pView ? m_pView->GetCurrentPage() : nullptr; }

void CWndPageTabs::SetActivePage(int nPage) { ActivatePage(m_pView, nPage); }

void CWndPageTabs::ActivatePage(CTavixView* pView, int nPage)
{
    auto* pDoc = pView ? dynamic_cast<CTavixDoc*>(pView->GetDocument()) : nullptr;
    CPage* pPage = pDoc ? pDoc->GetPage(nPage - 1) : nullptr;
    if (!pPage)
        return;
    // Tab painting and scrolling to the page come with the tabs themselves.
    pView->m_pCurrentPage = pPage;
    // The view's page is set even when the document is already there; GoToPage is called only for
    // a real change.
    if (pPage != pDoc->m_pCurrentPage)
        pDoc->GoToPage(nPage - 1);
}

CWndPageTabs* CWndPageTabs::FromView(CTavixView* pView)
{
    auto* pFrame = pView ? dynamic_cast<CTavixMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
    return pFrame ? &pFrame->m_wndPageTabs : nullptr;
}

void CWndPageTabs::OnMenuCommand(UINT) {}

void CWndPageTabs::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
}
