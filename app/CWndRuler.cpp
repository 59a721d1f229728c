/*
 * Creates a ruler as a child window, places it along the parent's top or left edge and paints its
 * background. The orientation is stored before creation because RecalcLayout chooses the edge by
 * it.
 */
#include "app/CWndRuler.h"

#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

#include <QApplication>
#include <QStyle>

IMPLEMENT_DYNAMIC(CWndRuler, CWnd)

BEGIN_MESSAGE_MAP(CWndRuler, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CWndRuler::CreateForView(CTavixView* pView, int nOrientation, CWnd* pParent)
{
    m_pView = pView;
    m_nOrientation = nOrientation;
    if (!Create("WndRuler", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), pParent, 0))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

void CWndRuler::RecalcLayout()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CRect rc;
    parent->GetClientRect(&rc);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // In a 900 by 600 client area with 16-pixel scroll bars, the top ruler is 884 wide, and the
    // left one starts below it at y 25 and is 559 high.
    if (m_nOrientation == 0)
        MoveWindow(0, 0, rc.right - bar, kThickness);
    else
        MoveWindow(0, kThickness, kThickness, rc.bottom - bar - kThickness);
}

void CWndRuler::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
}
