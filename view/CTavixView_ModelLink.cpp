// The parts of CPageViewLink that CTavixView answers beyond its own
// operations: the window, the drawn points, the page tabs and the command
// route, as the model asks for them.
#include "view/CTavixView.h"

#include "app/CWndPageTabs.h"
#include "platform/win/CCmdUI.h"

#include <algorithm>

void CTavixView::InvalidateWindow() { Invalidate(TRUE); }

const POINT* CTavixView::GetDrawPoints(int& nLast, BOOL& bInDevice) const
{
    nLast = std::clamp(m_drawPointCount, 0, kDrawPointCapacity - 1);
    bInDevice = m_drawPointsInDevice;
    return m_drawPoints;
}

void CTavixView::SelectPageTab(int number)
{
    if (CWndPageTabs* pTabs = CWndPageTabs::FromView(this))
        pTabs->SetActivePage(number);
    else
        CWndPageTabs::ActivatePage(this, number);
}

void CTavixView::ActivatePageTab(int number) { CWndPageTabs::ActivatePage(this, number); }

void CTavixView::SendViewCommand(UINT nID) { OnCmdMsg(nID, CN_COMMAND, 0); }
