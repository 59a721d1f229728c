#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "app/DocUnits.h"
#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"

#include <climits>

IMPLEMENT_DYNAMIC(CTavixView, CView)

CTavixView::CTavixView()
{
    m_mouseStates.Add(kMouseIdle);
    m_mouseStates.Add(kMouseIdle);
    if (CTavixApp* app = GetTavixApp())
        app->AddView(this);
}

CTavixView::~CTavixView()
{
    delete m_pPlacingObject;
    if (CTavixApp* app = GetTavixApp())
        app->RemoveView(this);
}

static BOOL InBatchUpdate()
{
    const CTavixApp* pApp = GetTavixApp();
    return pApp && pApp->m_nBatchUpdate != 0;
}

void CTavixView::SetMouseState(int state)
{
    if (m_mouseStates.IsEmpty())
        m_mouseStates.Add(state);
    else
        m_mouseStates.SetAt(0, state);
}

void CTavixView::PushMouseState()
{
    if (!InBatchUpdate())
        m_mouseStates.InsertAt(0, GetMouseState());
}

void CTavixView::PopMouseState()
{
    if (InBatchUpdate())
        return;
    // Putting text back into editing on a pop comes with text editing.
    if (m_mouseStates.GetSize() > 1)
        m_mouseStates.RemoveAt(0);
    else
        ResetMouseStates();
}

void CTavixView::ResetMouseStates()
{
    if (InBatchUpdate())
        return;
    m_mouseStates.RemoveAll();
    m_mouseStates.Add(kMouseIdle);
    m_mouseStates.Add(kMouseIdle);
}

void CTavixView::OnViewRefresh(int)
{
    // The whole work area: the view has no window to measure yet.
    InvalidateDeviceRect(CRect(0, 0, INT_MAX / 2, INT_MAX / 2), FALSE);
    UpdateNow();
}

void CTavixView::UpdateNow() {}

CDraw* CTavixView::GetSingleSelection() const
{
    return m_pCurrentPage ? m_pCurrentPage->GetSelectionGroup()->GetSingleMember() : nullptr;
}

void CTavixView::StartPlacingObject(CDraw* pObject)
{
    // Following the mouse and dropping the object come with the tools.
    if (pObject != m_pPlacingObject)
        delete m_pPlacingObject;
    m_pPlacingObject = pObject;
}

void CTavixView::InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin)
{
    CRect device;
    DocToDeviceRect(device, rc.left - m_scrollOrigin.x, rc.top - m_scrollOrigin.y,
                    rc.right - m_scrollOrigin.x, rc.bottom - m_scrollOrigin.y, m_zoom);
    if (margin == 1)
        device.InflateRect(10, 10);
    if (margin != -1)
        device.InflateRect(RoundToInt(device.Width() / 10.0) + 1, RoundToInt(device.Height() / 10.0) + 1);
    InvalidateDeviceRect(device, bUpdateNow);
}

void CTavixView::InvalidateDeviceRect(const CRect&, BOOL) {}

void CTavixView::InsertPictureFile(const CString&, const CString&, int) {}

void CTavixView::OnLButtonDown(UINT, CPoint) {}

void CTavixView::OnLButtonUp(UINT, CPoint) {}

void CTavixView::ScreenToClient(LPPOINT) const {}

LRESULT CTavixView::ApplySettingChange(WPARAM nCode, LPARAM) { return LRESULT(nCode); }

void CTavixView::OnStyleBarValueChanged(LPARAM) {}

void CTavixView::OnEndDeformation(UINT) {}

ViewMapping ActiveViewMapping(const POINT* offset, BOOL bSelectionFrame)
{
    ViewMapping m;
    m.shift = CPoint(offset ? offset->x : 0, offset ? offset->y : 0);
    if (CTavixView* pView = GetActiveTavixView()) {
        m.zoom = pView->m_zoom;
        m.shift -= pView->m_scrollOrigin;
        if (CPage* pPage = pView->GetCurrentPage())
            m.shift += bSelectionFrame ? pPage->m_ptSelectionOffset : pPage->m_ptPosition;
    }
    return m;
}

std::unique_ptr<CDC> CTavixView::CreateClientDC() { return nullptr; }
