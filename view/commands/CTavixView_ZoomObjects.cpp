// Zoom to the selection (106) and to every object of the page (109).
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "view/input/MouseStates.h"

void CTavixView::OnUpdateZoomToObjects(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->GetChildCount() > 0);
}

void CTavixView::OnZoomToSelection()
{
    if (!m_pCurrentPage)
        return;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    if (group->GetChildCount() == 0)
        return;
    CRect r;
    group->GetRect(&r);
    r.OffsetRect(m_pCurrentPage->m_ptSelectionOffset);
    ZoomToObjects(r);
}

void CTavixView::OnZoomToAllObjects()
{
    CPage* page = m_pCurrentPage;
    if (!page || page->GetChildCount() == 0)
        return;
    CRect all;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        // GetNextChild moves pos on to the next child, so the offset that belongs to this object
        // is read first.
        const POINT offset = *page->GetOffsetPtrAt(&pos);
        CDraw* object = page->GetNextChild(&pos);
        CRect rc;
        object->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        all = all.IsRectEmpty() ? rc : (all | rc);
    }
    ZoomToObjects(all);
}

// Both commands end here with a rectangle already shifted by its offset. The idle zoom state goes
// in at index 0 just when the mouse state list has entries, and before PopMouseState, which runs
// in either case. The application then gets back the mode held in m_prevMode, provided there is an
// application object.
void CTavixView::ZoomToObjects(CRect r)
{
    if (!m_mouseStates.IsEmpty())
        m_mouseStates.InsertAt(0, MS_ZOOM_IDLE);
    ZoomToRect(r, TRUE);
    PopMouseState();
    m_zoomMode = 2;
    if (CTavixApp* app = GetTavixApp())
        app->m_mode = m_prevMode;
    // The caret and a free deformation follow the new zoom with their tools.
}
