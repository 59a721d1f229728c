#include "undo/CShowOneCardTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CPageViewLink.h"

namespace {

constexpr int kMarginsOnly = 1, kGridOnly = 8;

} // namespace

// The part shown before is recorded rather than deduced from the new one:
// a page may have shown a label other than the first.
CShowOneCardTask::CShowOneCardTask(CTavixDoc* pDoc, int part)
    : CTaskWithPageChange(pDoc), m_nPart(part)
{
    if (pDoc && pDoc->m_pCurrentPage)
        m_nFormerPart = pDoc->m_pCurrentPage->GetPartIndex();
}

void CShowOneCardTask::Show(CTavixDoc* pDoc, int part)
{
    CPage* pPage = GoToTaskPage(pDoc);
    if (!pPage)
        return;
    pPage->SetPartIndex(part);
    CPageViewLink* pView = pPage->GetView();
    if (!pView)
        return;
    // The margins mean little on one label: its outline shows instead.
    if (part != 0 && pView->GetAlignTargets() == kMarginsOnly)
        pView->SetAlignTargets(kGridOnly);
    pView->ZoomFullPage();
}

void CShowOneCardTask::Do(CTavixDoc* pDoc) { Show(pDoc, m_nPart); }

void CShowOneCardTask::Undo(CTavixDoc* pDoc) { Show(pDoc, m_nFormerPart); }
