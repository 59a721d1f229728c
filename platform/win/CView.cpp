/*
 * Gives a document view its window and its default painting. CreateViewWindow builds the widget
 * and attaches the view to it; each WM_PAINT then fills the background unless OnEraseBkgnd claims
 * it, and hands the same context to OnDraw.
 */
#include "platform/win/CView.h"

#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDocument.h"
#include "platform/win/CWndWidget.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::CreateViewWindow(HWND pParent)
{
    if (m_hWnd)
        return FALSE;
    // The framework's view class takes double clicks.
    SetClassStyle("View", GetClassStyle("View") | CS_DBLCLKS);
    auto* w = new CWndWidget(pParent);
    WndProps::SetControl(w, 0xE900, "View", WS_CHILD | WS_VISIBLE);
    WndProps::MarkWindow(w);
    w->setFocusPolicy(Qt::StrongFocus);
    // The view does not own the widget until it is attached, so a refusal deletes it here.
    if (!SubclassWindow(w)) {
        delete w;
        return FALSE;
    }
    // From here on the CWnd destructor deletes the widget together with the view.
    m_bOwnsWindow = true;
    m_bUnicodeChars = true;
    w->show();
    return TRUE;
}

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnDraw(CDC*) {}

BOOL CView::OnEraseBkgnd(CDC*) { return FALSE; }

void CView::OnPaint()
{
    CPaintDC dc(this);
    if (!OnEraseBkgnd(&dc)) {
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    }
    OnDraw(&dc);
}
