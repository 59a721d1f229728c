/*
 * Swaps the text a zone shows on one page with the text held by the task, then repaints the
 * current view if there is one.
 */
#include "undo/CEditZoneTask.h"

#include "document/CPageViewLink.h"
#include "undo/CTaskWithPageChange.h"

CEditZoneTask::CEditZoneTask(CTavixDoc*, CZonePageTexts* pZone, int pageIndex, const CString& text)
    : m_strText(text), m_pZone(pZone), m_nPage(pageIndex)
{
}

void CEditZoneTask::Exchange(CTavixDoc* pDoc)
{
    const CString previous = m_pZone->GetPageText(m_nPage);
    m_pZone->SetPageText(m_nPage, m_strText);
    m_strText = previous;
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->InvalidateWindow();
}
