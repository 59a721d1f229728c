/*
 * Applies one of two recorded grid layouts to a page. The constructor reads the layout to be
 * replaced, so it must run before the page changes; Do then applies the new one and Undo the old
 * one, both through Target and Apply. When no page was given, both also bring the grid into view.
 */
#include "undo/CChangeGridTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CPageViewLink.h"

namespace {

constexpr int kGridShown = 8, kFoldShown = 16;

} // namespace

void CChangeGridTask::ShowGridTargets(CPage* pPage, BOOL bFold)
{
    CPageViewLink* pView = pPage->GetView();
    if (!pView)
        return;
    // Tested first because the call is a toggle: made with the bit already set, it would switch
    // the grid off.
    if (!(pView->GetAlignTargets() & kGridShown))
        pView->ToggleGridSnap();
    if (bFold && !(pView->GetAlignTargets() & kFoldShown))
        pView->ToggleFoldSnap();
    pView->ZoomFullPage();
}

CChangeGridTask::CChangeGridTask(CTavixDoc* pDoc, int stepX, int stepY, int width, int height,
                                 int originX, int originY, int gridId, int partIndex,
                                 int optionA, int optionB, int columns, int rows, int gridMode,
                                 CPage* pPage)
    : CTaskWithPageChange(pDoc),
      m_new{CPoint(stepX, stepY), CSize(width, height), CPoint(originX, originY), gridId,
            partIndex, optionA, optionB, columns, rows},
      m_nGridMode(gridMode), m_pPage(pPage)
{
    // With neither page there is nothing to read, and m_old keeps its defaults, such as gridId -1.
    const CPage* pSource = pPage ? pPage : pDoc->m_pCurrentPage;
    if (!pSource)
        return;
    Grid& g = m_old;
    pSource->GetGridSettings(g.step, g.size, g.origin, g.optionA, g.optionB, g.columns, g.rows,
                             g.gridId);
    g.part = pSource->GetPartIndex();
}

CPage* CChangeGridTask::Target(CTavixDoc* pDoc)
{
    return m_pPage ? m_pPage : GoToTaskPage(pDoc);
}

void CChangeGridTask::Apply(CPage* pPage, const Grid& g, int mode)
{
    pPage->ApplyGrid(g.step.x, g.step.y, g.size.cx, g.size.cy, g.origin.x, g.origin.y, g.optionA,
                     g.optionB, g.columns, g.rows, g.gridId, mode);
    pPage->SetPartIndex(g.part);
}

void CChangeGridTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = Target(pDoc);
    if (!pPage)
        return;
    Apply(pPage, m_new, m_nGridMode);
    if (!m_pPage)
        ShowGridTargets(pPage, m_new.optionB != 0);
}

// The old values are stored as they were read: not turned again.
void CChangeGridTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = Target(pDoc);
    if (!pPage)
        return;
    // Undo passes a mode two higher than Do: a task built with 1 passes 3 here.
    Apply(pPage, m_old, m_nGridMode + 2);
    if (!m_pPage)
        ShowGridTargets(pPage, FALSE);
}
