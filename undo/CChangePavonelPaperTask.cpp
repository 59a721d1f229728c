/*
 * Gives a page the layout of a catalogue paper and can take it back. Do has two paths: the first
 * run saves the page's state, applies the chosen paper and reads back the result, while later runs
 * reapply that result. Undo needs a completed first run, as the records it uses are filled there.
 * Both go through Apply, which lays out the paper, settles the label grid and then refreshes the
 * views.
 */
#include "undo/CChangePavonelPaperTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "document/PageSetup.h"
#include "undo/CChangeGridTask.h"

#include <utility>

namespace {

// Label grids of the catalogue that keep the page's own label layout.
bool KeepsPageGrid(int gridId) { return gridId == 7 || gridId == 17; }

} // namespace

CChangePavonelPaperTask::CChangePavonelPaperTask(CTavixDoc*, int pageIndex, const CPaperInfo* pChosen,
                                                 int layoutMode)
    : m_nPage(pageIndex), m_pChosen(pChosen), m_nLayoutMode(layoutMode)
{
}

void CChangePavonelPaperTask::Apply(CPage* pPage, const CPaperInfo& paper, int halfTurn, bool bPrevious) const
{
    const PageSetup before = pPage->GetPageSetup();
    pPage->ApplyPaperLayout(paper, halfTurn, m_nLayoutMode);
    const PageSetup after = pPage->GetPageSetup();

    // m_grid is the page's layout from before the first Do, needed here because ApplyPaperLayout
    // has already run and may have replaced the page's own.
    if (bPrevious || (KeepsPageGrid(paper.m_nGridId) && m_grid.gridId == -1)) {
        // Swapped in a copy, so the record stays as it was read: 2 columns by 5 rows become 5 by 2
        // here, while m_grid still says 2 by 5.
        GridValues g = m_grid;
        if (after.portrait != before.portrait) {
            std::swap(g.step.x, g.step.y);
            std::swap(g.size.cx, g.size.cy);
            std::swap(g.origin.x, g.origin.y);
            std::swap(g.columns, g.rows);
        }
        pPage->ApplyGrid(g.step.x, g.step.y, g.size.cx, g.size.cy, g.origin.x, g.origin.y, g.optionA, g.optionB,
                         g.columns, g.rows, g.gridId, 0);
    }
    // A paper of the same size index turned by a quarter keeps the former
    // format.
    if (after.paperIndex == before.paperIndex && before.size.cx == after.size.cy &&
        before.size.cy == after.size.cx)
        pPage->SetPageFormat(before, m_nLayoutMode, 1);

    if (pPage->m_pDocument)
        pPage->m_pDocument->UpdateAllViews(nullptr);
    CPageViewLink* pView = pPage->GetView();
    if (!pView)
        return;
    if (!bPrevious && !KeepsPageGrid(paper.m_nGridId) && !(pView->GetAlignTargets() & 8))
        pView->ToggleGridSnap();
    // This m_grid is the page's, as the layout left it, not the task's record.
    if (pPage->m_grid.m_nOptionB != 0 && !(pView->GetAlignTargets() & 16))
        pView->ToggleFoldSnap();
    pView->ZoomFullPage();
}

void CChangePavonelPaperTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->GetPage(m_nPage);
    if (!pPage)
        return;
    // m_pChosen is null by now, so redo relies on the copy in m_applied.
    if (m_bPerformed) {
        Apply(pPage, m_applied, 0, false);
        return;
    }
    if (!m_pChosen)
        return;
    m_nHalfTurn = pPage->m_bHalfTurn;
    const PageSetup setup = pPage->GetPageSetup();
    m_margins[0] = setup.top;
    m_margins[1] = setup.bottom;
    m_margins[2] = setup.left;
    m_margins[3] = setup.right;
    GridValues& g = m_grid;
    pPage->GetGridSettings(g.step, g.size, g.origin, g.optionA, g.optionB, g.columns, g.rows, g.gridId);
    pPage->GetPaperInfo(m_previous);
    const CPaperInfo chosen = *m_pChosen;
    m_pChosen = nullptr; // the caller's record may go once the stack has the task
    Apply(pPage, chosen, 0, false);
    pPage->GetPaperInfo(m_applied);
    // Width and height come from the chosen record rather than from what the page reports, so redo
    // starts from the same figures as the first run.
    m_applied.m_nWidth = chosen.m_nWidth;
    m_applied.m_nHeight = chosen.m_nHeight;
    m_bPerformed = TRUE;
}

void CChangePavonelPaperTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->GetPage(m_nPage);
    if (!pPage || !m_bPerformed)
        return;
    Apply(pPage, m_previous, m_nHalfTurn, true);
    // The paper's layout sets margins of its own: the page's come back too.
    pPage->m_nTopMargin = m_margins[0];
    pPage->m_nBottomMargin = m_margins[1];
    pPage->m_nLeftMargin = m_margins[2];
    pPage->m_nRightMargin = m_margins[3];
}
