/*
 * Turns a division or a step into a list of guide-line additions for the current page. The base
 * constructor records the page's corner and size and queues the removal of existing guides; the
 * derived constructors then queue additions through AddLine, so the removal runs first. The list
 * waits for Do, which replays it.
 */
#include "undo/CPageGuideTasks.h"

#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CGuideLineTasks.h"

CPageGuidesTask::CPageGuidesTask(CTavixDoc* pDoc, BOOL bDeleteGuides) : CMultiTask(pDoc)
{
    // The sub-tasks are only listed here: the stack's first Do runs them.
    m_bAlreadyDone = FALSE;
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    pPage->GetPartOrigin(m_origin);
    m_size = pPage->GetPageSize();
    if (bDeleteGuides && (pPage->GetFirstHorzGuidePosition() || pPage->GetFirstVertGuidePosition()))
        m_listTasks.AddTail(new CDeleteGuideLinesTask(pDoc));
}

BOOL CPageGuidesTask::AddLine(int orientation, long long position)
{
    if (m_nLines[orientation] >= kMaxLines)
        return FALSE;
    ++m_nLines[orientation];
    m_listTasks.AddTail(new CAddGuideLineTask(m_pDoc, new CGuideLine(orientation, int(position)), 0));
    return TRUE;
}

CPartagePageTask::CPartagePageTask(CTavixDoc* pDoc, int rows, int columns, BOOL bDeleteGuides)
    : CPageGuidesTask(pDoc, bDeleteGuides)
{
    if (!pDoc->m_pCurrentPage)
        return;
    // 64 bits: a tall page times a high count passes 32 bits.
    for (int i = 1; i < rows && AddLine(0, m_origin.y + (long long)m_size.cy * i / rows); ++i) {
    }
    // Each place is computed from the whole width, so rounding does not add up: width 1000 in 3
    // columns from corner 0 gives 333 and 666.
    for (int j = 1; j < columns && AddLine(1, m_origin.x + (long long)m_size.cx * j / columns); ++j) {
    }
}

CQuadrillePageTask::CQuadrillePageTask(CTavixDoc* pDoc, int stepY, int stepX, int originY, int originX,
                                       BOOL bDeleteGuides)
    : CPageGuidesTask(pDoc, bDeleteGuides)
{
    if (!pDoc->m_pCurrentPage)
        return;
    AddSteps(0, stepY, originY);
    AddSteps(1, stepX, originX);
}

void CQuadrillePageTask::AddSteps(int orientation, int step, int origin)
{
    const long long corner = orientation == 0 ? m_origin.y : m_origin.x;
    const long long length = orientation == 0 ? m_size.cy : m_size.cx;
    if (step <= 0 || (long long)step + origin >= length)
        return;
    // With corner 0, length 100, step 40 and origin 10, lines fall at 10, 50 and 90; 130 ends the
    // loop.
    for (long long at = corner + origin; at < corner + length && AddLine(orientation, at); at += step) {
    }
}
