#include "view/tools/CViewTool.h"

#include "platform/gdi/CDC.h"
#include "view/CTavixView.h"

CTavixDoc* CViewTool::Doc() const { return m_view.GetTavixDocument(); }

CPage* CViewTool::Page() const { return m_view.m_pCurrentPage; }

double CViewTool::Zoom() const { return m_view.m_zoom; }

CPoint CViewTool::ScrollOrigin() const { return m_view.m_scrollOrigin; }

int CViewTool::State() const { return m_view.GetMouseState(); }

void CViewTool::SetState(int state) { m_view.SetMouseState(state); }

std::unique_ptr<CDC> CViewTool::ClientDC() const { return m_view.CreateClientDC(); }

void CViewTool::SetProgramCursor(UINT nID) { m_view.SetProgramCursor(nID); }

void CViewTool::SetStandardCursor(LPCTSTR name) { m_view.SetStandardCursor(name); }

void CViewTool::SetPrompt(UINT nID) { m_view.SetPromptText(nID); }
