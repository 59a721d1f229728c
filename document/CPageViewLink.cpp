/*
 * Builds the active view's mapping for document points: offset 100, scroll origin 30 and page
 * position 500 give a shift of 100 - 30 + 500 = 570.
 */
#include "document/CPageViewLink.h"

#include "document/CAppState.h"
#include "document/CPage.h"

ViewMapping ActiveViewMapping(const POINT* offset, BOOL bSelectionFrame)
{
    ViewMapping m;
    m.shift = CPoint(offset ? offset->x : 0, offset ? offset->y : 0);
    if (CPageViewLink* pView = AppState().GetActiveView()) {
        m.zoom = pView->GetZoom();
        m.shift -= pView->GetScrollOrigin();
        if (CPage* pPage = pView->GetCurrentPage())
            m.shift += bSelectionFrame ? pPage->m_ptSelectionOffset : pPage->m_ptPosition;
    }
    return m;
}
