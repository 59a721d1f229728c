/*
 * Turns the arranging commands into undoable tasks on the current page's selection. The update
 * handlers decide what is offered, mostly through CanArrange, which looks at the number of
 * objects, the editing mode and lone group members. The command handlers test again only for a
 * document, a known command and enough objects, then translate the command into the task's kind
 * and push the task on the document's stack. Alignment in a zone also depends on the view's
 * alignment targets, from which the page works out the point to align to.
 */
#include "view/commands/CArrangeCommands.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "undo/CAdjustSizeTask.h"
#include "undo/CAlign2ObjectTask.h"
#include "undo/CAlignObjectTask.h"
#include "undo/CEvenlySpaceObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTableauTasks.h"
#include "tables/CTableau.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

BEGIN_MESSAGE_MAP(CArrangeCommands, CViewCommands)
    ON_COMMAND(ID_GROUP, OnGroup)
    ON_UPDATE_COMMAND_UI(ID_GROUP, OnUpdateGroup)
    ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_CENTRE_VERT, OnAlignOnFirst)
    ON_COMMAND_RANGE(ID_JUXTAPOSE_HORZ, ID_JUXTAPOSE_VERT, OnAlignOnFirst)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_SAME_SIZE, OnUpdateAlignOnFirst)
    ON_UPDATE_COMMAND_UI_RANGE(ID_JUXTAPOSE_HORZ, ID_JUXTAPOSE_VERT, OnUpdateAlignOnFirst)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_FIRST_PALETTE, OnUpdateAlignOnFirst)
    ON_COMMAND_RANGE(ID_SAME_WIDTH, ID_SAME_SIZE, OnSameSize)
    ON_COMMAND_RANGE(ID_ZONE_ALIGN_TOP, ID_ZONE_CENTRE_VERT, OnAlignInZone)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ZONE_ALIGN_TOP, ID_ZONE_CENTRE_VERT, OnUpdateAlignInZone)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_ZONE_PALETTE, OnUpdateAlignInZone)
    ON_COMMAND_RANGE(ID_SPACE_EVENLY_VERT, ID_SPACE_EVENLY_HORZ, OnEvenlySpace)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SPACE_EVENLY_VERT, ID_SPACE_EVENLY_HORZ, OnUpdateEvenlySpace)
END_MESSAGE_MAP()

namespace {

// Alignment on the first object: command, task kind.
constexpr std::pair<UINT, int> kAlignOnFirst[] = {
    {ID_ALIGN_LEFT, 0},    {ID_ALIGN_RIGHT, 1},  {ID_CENTRE_HORZ, 2}, {ID_JUXTAPOSE_HORZ, 3},
    {ID_ALIGN_TOP, 4},     {ID_ALIGN_BOTTOM, 5}, {ID_CENTRE_VERT, 6}, {ID_JUXTAPOSE_VERT, 7},
};
// Alignment in a zone: command, zone code.
constexpr std::pair<UINT, int> kAlignInZone[] = {
    {ID_ZONE_ALIGN_LEFT, 8},    {ID_ZONE_ALIGN_RIGHT, 9}, {ID_ZONE_CENTRE_HORZ, 10},
    {ID_ZONE_CENTRE_VERT, 11}, {ID_ZONE_ALIGN_TOP, 12},  {ID_ZONE_ALIGN_BOTTOM, 13},
};

// Linear search of a command table. The result -1 means that the command is not in it; 0 is a real
// kind (align left), so callers must test for a negative value and not for zero.
int KindOf(UINT nID, const auto& table)
{
    for (const auto& [id, kind] : table)
        if (id == nID)
            return kind;
    return -1;
}

// Counts 0 without a page. A handler that has found at least one object therefore knows that there
// is a current page and uses it without another test.
int SelectedCount(CPage* pPage)
{
    return pPage ? pPage->GetSelectionGroup()->GetChildCount() : 0;
}

} // namespace

BOOL CArrangeCommands::CanArrange(int count, BOOL bSelectMode) const
{
    if (!m_view.m_pCurrentPage || SelectedCount(m_view.m_pCurrentPage) < count)
        return FALSE;
    // Without an application object the mode cannot be read and does not block the command.
    if (bSelectMode) {
        CViewServices* app = ViewServices();
        if (app && app->Mode() != EditMode::Selection)
            return FALSE;
    }
    // An object alone in its group (text written in a figure) moves with it.
    return !m_view.m_pCurrentPage->GetSelectionGroup()->HasLoneGroupMember();
}

void CArrangeCommands::OnUpdateGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && SelectedCount(m_view.m_pCurrentPage) > 0 &&
                   m_view.m_pCurrentPage->GetSelectionGroup()->CanGroup());
}

void CArrangeCommands::OnGroup()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (pDoc && SelectedCount(m_view.m_pCurrentPage) > 0)
        pDoc->m_taskStack.AddTask(new CGroupTask(pDoc, TRUE));
}

// Two objects at least: the first one stays the reference and another has to follow it.
void CArrangeCommands::OnUpdateAlignOnFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(CanArrange(2, TRUE)); }

// One object is enough, since the reference is a line of the page and not another object.
void CArrangeCommands::OnUpdateAlignInZone(CCmdUI* pCmdUI) { pCmdUI->Enable(CanArrange(1, TRUE)); }

// The editing mode is not looked at: spacing works from any mode.
void CArrangeCommands::OnUpdateEvenlySpace(CCmdUI* pCmdUI) { pCmdUI->Enable(CanArrange(3, FALSE)); }

void CArrangeCommands::OnAlignOnFirst(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    const int kind = KindOf(nID, kAlignOnFirst);
    if (!pDoc || kind < 0 || SelectedCount(m_view.m_pCurrentPage) == 0)
        return;
    pDoc->m_taskStack.AddTask(new CAlign2ObjectTask(pDoc, m_view.m_pCurrentPage->GetSelectionGroup(), kind));
}

void CArrangeCommands::OnSameSize(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    // One object passes for width or height alone, two are needed for both. The update handler is
    // stricter and offers all three from two objects on.
    const int needed = nID == ID_SAME_SIZE ? 2 : 1;
    if (!pDoc || SelectedCount(m_view.m_pCurrentPage) < needed)
        return;
    const int kind = nID == ID_SAME_WIDTH ? CAdjustSizeTask::kSameWidth
                     : nID == ID_SAME_HEIGHT ? CAdjustSizeTask::kSameHeight
                                    : CAdjustSizeTask::kSameSize;
    // A negative key state means that the key is down. Shift is read here, when the command runs,
    // and not when the menu was opened.
    const BOOL bKeepRatio = GetKeyState(VK_SHIFT) < 0;
    CTmpGroup* pGroup = m_view.m_pCurrentPage->GetSelectionGroup();
    // All three conditions are needed: tables with Shift but only one dimension, or a mixed
    // selection, go on to the ordinary size task below.
    if (nID == ID_SAME_SIZE && bKeepRatio && pGroup->AreAllTables()) {
        SameSizeTables(pDoc, pGroup);
        return;
    }
    pDoc->m_taskStack.AddTask(
        new CAdjustSizeTask(pDoc, m_view.m_pCurrentPage->GetSelectionGroup(), kind, bKeepRatio));
}

// The first table's row heights and column widths go to the rows and
// columns of the same index in the others, as one step.
void CArrangeCommands::SameSizeTables(CTavixDoc* pDoc, CTmpGroup* pGroup)
{
    std::vector<CTableau*> tables;
    // The tables are gathered in the selection's order, which makes the first one the model for
    // the rest.
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        if (auto* pTable = dynamic_cast<CTableau*>(pGroup->GetNextChild(&pos)))
            tables.push_back(pTable);
    // With fewer than two tables there is no model and follower, and no empty step is put on the
    // undo stack.
    if (tables.size() < 2)
        return;
    CTableau* pFirst = tables.front();
    auto task = std::make_unique<CMultiTask>(pDoc);
    for (size_t t = 1; t < tables.size(); ++t) {
        CTableau* pTable = tables[t];
        // Only indexes that both tables have are changed. With 3 rows in the first table and 5 in
        // this one, rows 0 to 2 take the new heights and rows 3 and 4 keep theirs.
        for (int r = 0; r < std::min(pFirst->GetRowCount(), pTable->GetRowCount()); ++r)
            task->AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, TRUE, r, pFirst->GetRowHeight(r), FALSE, FALSE));
        for (int c = 0; c < std::min(pFirst->GetColumnCount(), pTable->GetColumnCount()); ++c)
            task->AddAndDo(
                new CTableauTaskChangeWidthRowCol(pDoc, pTable, FALSE, c, pFirst->GetColumnWidth(c), FALSE, FALSE));
    }
    // The pointer is released to the task stack, so the unique pointer no longer deletes the task;
    // until here an early exit would have freed it with its parts.
    pDoc->m_taskStack.AddTask(task.release());
    m_view.OnViewRefresh(0);
}

void CArrangeCommands::OnAlignInZone(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    // The same code serves twice: it tells the page which side to look at, and then tells the task
    // which edge or centre to bring to the point found.
    const int code = KindOf(nID, kAlignInZone);
    if (!pDoc || code < 0 || SelectedCount(m_view.m_pCurrentPage) == 0)
        return;
    CPoint target;
    // No line on that side of the selection: nothing to align to.
    if (!m_view.m_pCurrentPage->GetAlignmentZone(target, code, m_view.m_alignTargets, -1))
        return;
    pDoc->m_taskStack.AddTask(
        new CAlignObjectTask(pDoc, m_view.m_pCurrentPage->GetSelectionGroup(), target.x, target.y, code));
}

void CArrangeCommands::OnEvenlySpace(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || SelectedCount(m_view.m_pCurrentPage) == 0)
        return;
    // These kinds follow on from the codes of the two tables above, 0 to 7 and 8 to 13, so no
    // number is used for two arrangements.
    const int kind = nID == ID_SPACE_EVENLY_VERT ? 14 : 15;
    pDoc->m_taskStack.AddTask(new CEvenlySpaceObjectTask(pDoc, m_view.m_pCurrentPage->GetSelectionGroup(), kind));
}
