#include "undo/CUpdatePageSizeTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CChangeGridTask.h"
#include "undo/CUpdateCaractTask.h"
#include "document/CPageViewLink.h"

// Each grid reset is bound to its own page: with every page changed, each
// page's layout is reset and given back, not the current page's n times.
CUpdatePageSizeTask::CUpdatePageSizeTask(CTavixDoc* pDoc, int bAllPages, const PageSetup& setup, int fit)
    : CTaskListTask(pDoc)
{
    const int width = setup.size.cx, height = setup.size.cy;
    const int count = bAllPages ? pDoc->GetPageCount() : 1;
    for (int i = 0; i < count; ++i) {
        CPage* pPage = bAllPages ? pDoc->GetPage(i) : pDoc->m_pCurrentPage;
        if (!pPage)
            continue;
        m_listTasks.AddTail(new CUpdateCaractTask(pDoc, pPage, setup, fit));
        if (pPage->IsLastKind(setup.paperIndex)) {
            m_listTasks.AddTail(new CChangeGridTask(pDoc, width, height, width, height, 0, 0,
                                                    -1, 0, 0, 0, 1, 1, 0, pPage));
            ++m_nGridResets;
        }
    }
}

// The view once, for the current page, whatever the number of pages.
void CUpdatePageSizeTask::ShowPage(CTavixDoc* pDoc, BOOL bDone)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (bDone && m_nGridResets && pPage)
        CChangeGridTask::ShowGridTargets(pPage, FALSE);
    else if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->ZoomFullPage();
}

void CUpdatePageSizeTask::Do(CTavixDoc* pDoc)
{
    CTaskListTask::Do(pDoc);
    ShowPage(pDoc, TRUE);
}

void CUpdatePageSizeTask::Undo(CTavixDoc* pDoc)
{
    CTaskListTask::Undo(pDoc);
    ShowPage(pDoc, FALSE);
}
