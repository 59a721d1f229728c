/*
 * Answers a tool's questions about document, page, zoom, scrolling and mouse state straight from
 * its view at each call, so a tool holds no copy that could go stale.
 */
#include "view/tools/CViewTool.h"

#include "platform/gdi/CDC.h"
#include "view/CTavixView.h"

CTavixDoc* CViewTool::Doc() const { return m_view.GetTavixDocument(); }

CPage* CViewTool::Page() const { return m_view.m_pCurrentPage; }

double CViewTool::Zoom() const { return m_view.m_zoom; }

CPoint CViewTool::ScrollOrigin() const { return m_view.m_scrollOrigin; }

int CViewTool::State() const { return m_view.GetMouseState(); }

void CViewTool::SetState(int state) { m_view.SetMouseState(state); }

void CViewTool::DrawRubberRect(CDC* pDC, POINT a, POINT b)
{
    if (!pDC)
        return;
    // The first corner is repeated to close the outline.
    const POINT band[5] = {a, {a.x, b.y}, b, {b.x, a.y}, a};
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    pDC->Polyline(band, 5);
    // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
    // while selected.
    pDC->SelectObject(old);
    pDC->SetROP2(oldRop);
}

std::unique_ptr<CDC> CViewTool::ClientDC() const { return m_view.CreateClientDC(); }

void CViewTool::SetProgramCursor(UINT nID) { m_view.SetProgramCursor(nID); }

void CViewTool::SetStandardCursor(LPCTSTR name) { m_view.SetStandardCursor(name); }

void CViewTool::SetPrompt(UINT nID) { m_view.SetPromptText(nID); }
