/*
 * Works out a rectangle around the selection or around all the objects of the page and zooms the
 * view to it. Both commands end in ZoomToObjects, which also settles the mouse state, the zoom
 * mode and the application's mode.
 */
#include "view/commands/CObjectZoomCommands.h"

#include "view/CViewServices.h"
#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

BEGIN_MESSAGE_MAP(CObjectZoomCommands, CViewCommands)
    ON_COMMAND(ID_ZOOM_TO_SELECTION, OnZoomToSelection)
    ON_COMMAND(ID_ZOOM_TO_ALL_OBJECTS, OnZoomToAllObjects)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TO_SELECTION, OnUpdateZoomToObjects)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TO_ALL_OBJECTS, OnUpdateZoomToObjects)
END_MESSAGE_MAP()

void CObjectZoomCommands::OnUpdateZoomToObjects(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->GetChildCount() > 0);
}

void CObjectZoomCommands::OnZoomToSelection()
{
    if (!m_view.m_pCurrentPage)
        return;
    CTmpGroup* group = m_view.m_pCurrentPage->GetSelectionGroup();
    if (group->GetChildCount() == 0)
        return;
    CRect r;
    group->GetRect(&r);
    // The group's rectangle does not include the page's selection offset, so it is added before
    // zooming.
    r.OffsetRect(m_view.m_pCurrentPage->m_ptSelectionOffset);
    ZoomToObjects(r);
}

void CObjectZoomCommands::OnZoomToAllObjects()
{
    CPage* page = m_view.m_pCurrentPage;
    if (!page || page->GetChildCount() == 0)
        return;
    CRect all;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        // Read before GetNextChild, which moves pos on to the next object; afterwards the offset
        // would belong to the wrong one.
        const POINT offset = *page->GetOffsetPtrAt(&pos);
        CDraw* object = page->GetNextChild(&pos);
        CRect rc;
        object->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        // The first rectangle replaces the empty start value and later ones widen it: (0,0,10,10)
        // and then (20,5,30,40) give (0,0,30,40).
        all = all.IsRectEmpty() ? rc : (all | rc);
    }
    ZoomToObjects(all);
}

void CObjectZoomCommands::ZoomToObjects(CRect r)
{
    // An empty list is left as it is. Otherwise the zoom state goes in at the front, before the
    // zoom and the pop that follow.
    if (!m_view.m_mouseStates.IsEmpty())
        m_view.m_mouseStates.InsertAt(0, MS_ZOOM_IDLE);
    m_view.ZoomToRect(r, TRUE);
    m_view.PopMouseState();
    m_view.m_zoomMode = 2;
    if (CViewServices* app = ViewServices())
        app->Mode() = m_view.m_prevMode;
    // The caret and a free deformation follow the new zoom with their tools.
}
