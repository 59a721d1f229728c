// CTavixView: the five alignment targets (page margins, guides, preferred
// alignment zones, label grid, fold lines). The targets are also overlays
// drawn in NOT-XOR, so each change of a bit draws its overlay exactly once:
// a second drawing erases it.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "platform/win/CCmdUI.h"

#include <cstdlib>

namespace {

constexpr int kMargins = 1, kZones = 2, kGuides = 4, kGrid = 8, kFold = 16;

} // namespace

void CTavixView::DrawTargetOverlay(int bit)
{
    switch (bit) {
    case kMargins: DrawMarginsOverlay(nullptr); break;
    case kZones: DrawEditZonesOverlay(nullptr); break;
    case kGuides: DrawGuidesOverlay(TRUE, nullptr, CRect()); break;
    case kGrid: DrawGridOverlay(nullptr); break;
    case kFold: DrawFoldLines(nullptr); break;
    default: break;
    }
}

void CTavixView::LeaveZonesTarget()
{
    if (m_alignTargets != kZones)
        return;
    DrawTargetOverlay(kZones);
    m_alignTargets = 0;
}

void CTavixView::OnMarginsTarget()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kMargins);
    m_alignTargets ^= kMargins;
}

void CTavixView::OnGuidesTarget()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kGuides);
    m_alignTargets ^= kGuides;
}

// The fold follows the grid both ways.
void CTavixView::ToggleGridSnap()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kGrid);
    m_alignTargets ^= kGrid;
    const bool grid = m_alignTargets & kGrid;
    const bool fold = m_alignTargets & kFold;
    if (fold != grid) {
        DrawTargetOverlay(kFold);
        m_alignTargets ^= kFold;
    }
}

// Folding needs the grid; switching the fold off leaves the grid on.
void CTavixView::ToggleFoldSnap()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kFold);
    m_alignTargets ^= kFold;
    if ((m_alignTargets & kFold) && !(m_alignTargets & kGrid)) {
        DrawTargetOverlay(kGrid);
        m_alignTargets |= kGrid;
    }
}

// The zones exclude every other target. Choosing them again leaves them
// selected and shown.
void CTavixView::SelectZonesTarget()
{
    if (m_alignTargets == kZones)
        return;
    for (int bit : {kGuides, kGrid, kFold, kMargins})
        if (m_alignTargets & bit)
            DrawTargetOverlay(bit);
    DrawTargetOverlay(kZones);
    m_alignTargets = kZones;
}

void CTavixView::OnUpdateMarginsTarget(CCmdUI* pCmdUI) { pCmdUI->SetCheck((m_alignTargets & kMargins) != 0); }

void CTavixView::OnUpdateGuidesTarget(CCmdUI* pCmdUI) { pCmdUI->SetCheck((m_alignTargets & kGuides) != 0); }

void CTavixView::OnUpdateZonesTarget(CCmdUI* pCmdUI)
{
    BOOL bZones = FALSE;
    if (m_pCurrentPage) {
        POSITION pos = m_pCurrentPage->GetFirstEditZonePosition();
        bZones = pos != nullptr;
    }
    pCmdUI->Enable(bZones);
    pCmdUI->SetCheck(m_alignTargets == kZones);
}

void CTavixView::OnUpdateGridTarget(CCmdUI* pCmdUI)
{
    BOOL bEnable = FALSE;
    if (m_pCurrentPage) {
        const CPageGrid& grid = m_pCurrentPage->m_grid;
        const CSize size = m_pCurrentPage->m_pageSize;
        // A page of one card, or a grid of one cell, has no grid to align to.
        const bool oneCard = m_pCurrentPage->GetPartIndex() != 0;
        const bool oneCell = grid.m_step.x == size.cx && grid.m_step.y == size.cy;
        bEnable = (!oneCard && !oneCell) || std::abs(grid.m_nOptionB) == CPageGrid::kInsertSheet;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck((m_alignTargets & kGrid) != 0);
}

void CTavixView::OnUpdateFoldTarget(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->m_grid.m_nOptionB != 0);
    pCmdUI->SetCheck((m_alignTargets & kFold) != 0);
}
