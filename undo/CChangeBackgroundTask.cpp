#include "undo/CChangeBackgroundTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

CChangeBackgroundTask::CChangeBackgroundTask(CTavixDoc* pDoc, const CString& fileName)
    : CTaskWithPageChange(pDoc), m_strFileName(fileName)
{
}

void CChangeBackgroundTask::Exchange(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    if (!pPage)
        return;
    const CString previous = pPage->GetBackgroundFileName();
    // A file gone since the picture was chosen leaves no background, rather
    // than the other run's picture.
    if (m_strFileName.IsEmpty() || !pPage->LoadPaperPicture(m_strFileName, CString(), CString()))
        pPage->RemoveBackground();
    m_strFileName = previous;
    if (CPageViewLink* pView = pPage->GetView())
        pView->OnViewRefresh(0);
}

const char* CChangeBackgroundTask::GetName() { return LoadName(IDS_UNDO_CHANGE_BACKGROUND); }
