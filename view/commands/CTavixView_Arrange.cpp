// CTavixView: grouping, alignment on the first selected object, side by
// side placement, equal sizes, alignment in a zone of the page and even
// spacing. Each command pushes one task built from the current page's
// selection; nothing on the page changes outside a task.
#include "view/CTavixView.h"

#include "document/CAppState.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "undo/CAdjustSizeTask.h"
#include "undo/CAlign2ObjectTask.h"
#include "undo/CAlignObjectTask.h"
#include "undo/CEvenlySpaceObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CTaskStack.h"

#include <utility>

namespace {


// Alignment on the first object: command, task kind.
constexpr std::pair<UINT, int> kAlignOnFirst[] = {
    {51286, 0}, {51288, 1}, {51287, 2}, {32925, 3}, {51289, 4}, {51290, 5}, {51291, 6}, {32926, 7},
};
// Alignment in a zone: command, zone code.
constexpr std::pair<UINT, int> kAlignInZone[] = {
    {51423, 8}, {51424, 9}, {51425, 10}, {51426, 11}, {51421, 12}, {51422, 13},
};

int KindOf(UINT nID, const auto& table)
{
    for (const auto& [id, kind] : table)
        if (id == nID)
            return kind;
    return -1;
}

int SelectedCount(CPage* pPage)
{
    return pPage ? pPage->GetSelectionGroup()->GetChildCount() : 0;
}

} // namespace

BOOL CTavixView::CanArrange(int count, BOOL bSelectMode) const
{
    if (!m_pCurrentPage || SelectedCount(m_pCurrentPage) < count)
        return FALSE;
    if (bSelectMode) {
        const CTavixApp* app = GetTavixApp();
        if (app && app->m_mode != EditMode::Selection)
            return FALSE;
    }
    // An object alone in its group (text written in a figure) moves with it.
    return !m_pCurrentPage->GetSelectionGroup()->HasLoneGroupMember();
}

void CTavixView::OnUpdateGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && SelectedCount(m_pCurrentPage) > 0 &&
                   m_pCurrentPage->GetSelectionGroup()->CanGroup());
}

void CTavixView::OnGroup()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (pDoc && SelectedCount(m_pCurrentPage) > 0)
        pDoc->m_taskStack.AddTask(new CGroupTask(pDoc, TRUE));
}

void CTavixView::OnUpdateAlignOnFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(CanArrange(2, TRUE)); }

void CTavixView::OnUpdateAlignInZone(CCmdUI* pCmdUI) { pCmdUI->Enable(CanArrange(1, TRUE)); }

// The editing mode is not looked at: spacing works from any mode.
void CTavixView::OnUpdateEvenlySpace(CCmdUI* pCmdUI) { pCmdUI->Enable(CanArrange(3, FALSE)); }

void CTavixView::OnAlignOnFirst(UINT nID)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int kind = KindOf(nID, kAlignOnFirst);
    if (!pDoc || kind < 0 || SelectedCount(m_pCurrentPage) == 0)
        return;
    pDoc->m_taskStack.AddTask(new CAlign2ObjectTask(pDoc, m_pCurrentPage->GetSelectionGroup(), kind));
}

void CTavixView::OnSameSize(UINT nID)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int needed = nID == 51294 ? 2 : 1;
    if (!pDoc || SelectedCount(m_pCurrentPage) < needed)
        return;
    const int kind = nID == 51292 ? CAdjustSizeTask::kSameWidth
                     : nID == 51293 ? CAdjustSizeTask::kSameHeight
                                    : CAdjustSizeTask::kSameSize;
    const BOOL bKeepRatio = GetKeyState(VK_SHIFT) < 0;
    pDoc->m_taskStack.AddTask(
        new CAdjustSizeTask(pDoc, m_pCurrentPage->GetSelectionGroup(), kind, bKeepRatio));
}

void CTavixView::OnAlignInZone(UINT nID)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int code = KindOf(nID, kAlignInZone);
    if (!pDoc || code < 0 || SelectedCount(m_pCurrentPage) == 0)
        return;
    CPoint target;
    // No line on that side of the selection: nothing to align to.
    if (!m_pCurrentPage->GetAlignmentZone(target, code, m_alignTargets, -1))
        return;
    pDoc->m_taskStack.AddTask(
        new CAlignObjectTask(pDoc, m_pCurrentPage->GetSelectionGroup(), target.x, target.y, code));
}

void CTavixView::OnEvenlySpace(UINT nID)
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || SelectedCount(m_pCurrentPage) == 0)
        return;
    const int kind = nID == 51419 ? 14 : 15;
    pDoc->m_taskStack.AddTask(new CEvenlySpaceObjectTask(pDoc, m_pCurrentPage->GetSelectionGroup(), kind));
}
