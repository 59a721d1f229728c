// The right button in selection mode: the context menu of the object
// under the pointer, which a right click first selects as a left click
// would.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "view/input/MouseStates.h"

void CTavixView::ShowObjectContextMenu(UINT, CPoint point)
{
    if (!m_pCurrentPage)
        return;
    if (GetMouseState() == MS_ROTATE_IDLE) {
        SetMouseState(MS_IDLE);
        DrawXorCentreMark(nullptr);
    }
    if (GetMouseState() != MS_IDLE)
        return;
    m_ptLastDown = point;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    if (group->GetChildCount() == 0 || !group->HitTest(FramePoint(point), m_zoom))
        OnSelectToolButtonUp(0, point);
    if (CDraw* single = group->GetSingleMember())
        single->OnContextMenu(this, point);
    else if (group->GetChildCount() > 1)
        group->OnContextMenu(this, point);
    // On empty paper the page's own menu comes with the page commands.
}
