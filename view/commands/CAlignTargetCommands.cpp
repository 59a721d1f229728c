/*
 * Switches the things objects can align to and draws or erases their overlays to match. The state
 * is one set of bits in the view, so a handler first clears the zones if they were chosen, then
 * draws the overlay and flips the bit as a pair. Two rules hold after each switch made here: the
 * zones stand alone, and the fold is never on without the grid. The update handlers read the same
 * bits for the check marks and the current page for what is available.
 */
#include "view/commands/CAlignTargetCommands.h"

#include "document/CPage.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CAlignTargetCommands, CViewCommands)
    ON_COMMAND(ID_TARGET_MARGINS, OnMarginsTarget)
    ON_COMMAND(ID_TARGET_GUIDES, OnGuidesTarget)
    ON_COMMAND(ID_TARGET_ZONES, OnZonesTarget)
    ON_COMMAND(ID_TARGET_GRID, OnGridTarget)
    ON_COMMAND(ID_TARGET_FOLD, OnFoldTarget)
    ON_UPDATE_COMMAND_UI(ID_TARGET_MARGINS, OnUpdateMarginsTarget)
    ON_UPDATE_COMMAND_UI(ID_TARGET_GUIDES, OnUpdateGuidesTarget)
    ON_UPDATE_COMMAND_UI(ID_TARGET_ZONES, OnUpdateZonesTarget)
    ON_UPDATE_COMMAND_UI(ID_TARGET_GRID, OnUpdateGridTarget)
    ON_UPDATE_COMMAND_UI(ID_TARGET_FOLD, OnUpdateFoldTarget)
END_MESSAGE_MAP()

namespace {

// Separate bits, so that targets combine by addition: margins, grid and fold together are 1 + 8 +
// 16 = 25.
constexpr int kMargins = 1, kZones = 2, kGuides = 4, kGrid = 8, kFold = 16;

} // namespace

void CAlignTargetCommands::DrawTargetOverlay(int bit)
{
    switch (bit) {
    case kMargins: m_view.DrawMarginsOverlay(nullptr); break;
    case kZones: m_view.DrawEditZonesOverlay(nullptr); break;
    case kGuides: m_view.DrawGuidesOverlay(TRUE, nullptr, CRect()); break;
    case kGrid: m_view.DrawGridOverlay(nullptr); break;
    case kFold: m_view.DrawFoldLines(nullptr); break;
    default: break;
    }
}

// The equality test is enough because the zones bit is never combined with another one here. With
// any other value nothing is drawn or cleared.
void CAlignTargetCommands::LeaveZonesTarget()
{
    if (m_view.m_alignTargets != kZones)
        return;
    DrawTargetOverlay(kZones);
    m_view.m_alignTargets = 0;
}

void CAlignTargetCommands::OnMarginsTarget()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kMargins);
    m_view.m_alignTargets ^= kMargins;
}

void CAlignTargetCommands::OnGuidesTarget()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kGuides);
    m_view.m_alignTargets ^= kGuides;
}

// The fold follows the grid both ways.
void CAlignTargetCommands::ToggleGridSnap()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kGrid);
    m_view.m_alignTargets ^= kGrid;
    const bool grid = m_view.m_alignTargets & kGrid;
    const bool fold = m_view.m_alignTargets & kFold;
    // From 0 the grid gives 8 and the fold is drawn too, giving 24; from 24 both go, giving 0.
    // From 8, the grid without its fold, the grid goes and the fold, already off, must not be
    // drawn.
    if (fold != grid) {
        DrawTargetOverlay(kFold);
        m_view.m_alignTargets ^= kFold;
    }
}

// Folding needs the grid; switching the fold off leaves the grid on.
void CAlignTargetCommands::ToggleFoldSnap()
{
    LeaveZonesTarget();
    DrawTargetOverlay(kFold);
    m_view.m_alignTargets ^= kFold;
    // From 0 the fold gives 16 and brings the grid, 24. From 24 it leaves 8, so the grid's overlay
    // is not touched.
    if ((m_view.m_alignTargets & kFold) && !(m_view.m_alignTargets & kGrid)) {
        DrawTargetOverlay(kGrid);
        m_view.m_alignTargets |= kGrid;
    }
}

// The zones exclude every other target. Choosing them again leaves them
// selected and shown.
void CAlignTargetCommands::SelectZonesTarget()
{
    if (m_view.m_alignTargets == kZones)
        return;
    // The overlays that are on are erased while the old bits still tell which they are; the
    // assignment below then drops them all at once.
    for (int bit : {kGuides, kGrid, kFold, kMargins})
        if (m_view.m_alignTargets & bit)
            DrawTargetOverlay(bit);
    DrawTargetOverlay(kZones);
    m_view.m_alignTargets = kZones;
}

void CAlignTargetCommands::OnUpdateMarginsTarget(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_view.m_alignTargets & kMargins) != 0);
}

void CAlignTargetCommands::OnUpdateGuidesTarget(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_view.m_alignTargets & kGuides) != 0);
}

void CAlignTargetCommands::OnUpdateZonesTarget(CCmdUI* pCmdUI)
{
    BOOL bZones = FALSE;
    if (m_view.m_pCurrentPage) {
        POSITION pos = m_view.m_pCurrentPage->GetFirstEditZonePosition();
        bZones = pos != nullptr;
    }
    pCmdUI->Enable(bZones);
    pCmdUI->SetCheck(m_view.m_alignTargets == kZones);
}

void CAlignTargetCommands::OnUpdateGridTarget(CCmdUI* pCmdUI)
{
    BOOL bEnable = FALSE;
    if (m_view.m_pCurrentPage) {
        const CPageGrid& grid = m_view.m_pCurrentPage->m_grid;
        const CSize size = m_view.m_pCurrentPage->m_pageSize;
        // A page of one card, or a grid of one cell, has no grid to align to.
        const bool oneCard = m_view.m_pCurrentPage->GetPartIndex() != 0;
        const bool oneCell = grid.m_step.x == size.cx && grid.m_step.y == size.cy;
        // An insert sheet keeps the grid available even with one card or one cell; the absolute
        // value accepts the option with either sign.
        bEnable = (!oneCard && !oneCell) || std::abs(grid.m_nOptionB) == CPageGrid::kInsertSheet;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck((m_view.m_alignTargets & kGrid) != 0);
}

void CAlignTargetCommands::OnUpdateFoldTarget(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->m_grid.m_nOptionB != 0);
    pCmdUI->SetCheck((m_view.m_alignTargets & kFold) != 0);
}
