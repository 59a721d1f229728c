/*
 * The first Do that reaches the page moves its background into m_kept and loads the file; later
 * runs and Undo go through Exchange. The destructor deletes the picture that is out of the page at
 * that time: the former one after Do, the new one after Undo.
 */
#include "undo/CChangeBackgroundTask.h"

#include "document/CPageViewLink.h"
#include "pictures/CBackBmp.h"
#include "resources/StringIds.h"

#include <utility>

CChangeBackgroundTask::CChangeBackgroundTask(CTavixDoc* pDoc, const CString& fileName)
    : CTaskWithPageChange(pDoc), m_strFileName(fileName)
{
}

CChangeBackgroundTask::~CChangeBackgroundTask() { delete m_kept.pPicture; }

void CChangeBackgroundTask::Do(CTavixDoc* pDoc)
{
    if (m_bLoaded) {
        Exchange(pDoc);
        return;
    }
    CPage* pPage = GoToTaskPage(pDoc);
    if (!pPage)
        return;
    // Set only once the page is found: a Do that stops earlier leaves the file to the next one.
    m_bLoaded = TRUE;
    // A file that does not read leaves the page without background.
    m_kept = pPage->ExchangeBackground({});
    if (!m_strFileName.IsEmpty())
        pPage->LoadPaperPicture(m_strFileName, CString(), CString());
    if (CPageViewLink* pView = pPage->GetView())
        pView->OnViewRefresh(0);
}

void CChangeBackgroundTask::Exchange(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    if (!pPage)
        return;
    m_kept = pPage->ExchangeBackground(std::move(m_kept));
    if (CPageViewLink* pView = pPage->GetView())
        pView->OnViewRefresh(0);
}

const char* CChangeBackgroundTask::GetName() { return LoadName(IDS_UNDO_CHANGE_BACKGROUND); }
