// The document's own View and Page commands: the objects' skeleton while
// they are dragged, the removal of the pages after the current one and the
// master page.
#include "document/CTavixDoc.h"

#include "platform/afx/StringTable.h"
#include "platform/win/CCmdUI.h"
#include "resources/StringIds.h"
#include "undo/CPageListTasks.h"
#include "undo/CTaskStack.h"

void CTavixDoc::OnViewSkeleton() { m_bShowSkeleton = !m_bShowSkeleton; }

void CTavixDoc::OnUpdateViewSkeleton(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowSkeleton ? 1 : 0); }

void CTavixDoc::OnDeleteFollowingPages()
{
    if (m_nCurrentPage < GetPageCount())
        m_taskStack.AddTask(new CRemovePagesTask(this, m_nCurrentPage));
}

void CTavixDoc::OnUpdateDeleteFollowingPages(CCmdUI* pCmdUI) { pCmdUI->Enable(GetPageCount() != m_nCurrentPage); }

void CTavixDoc::OnMasterPage()
{
    if (m_pMasterPage)
        m_taskStack.AddTask(new CMasterPageTask(this, GetPageNumber(m_pMasterPage) - 1, FALSE));
    else
        m_taskStack.AddTask(new CMasterPageTask(this, m_nCurrentPage - 1, TRUE));
}

void CTavixDoc::OnUpdateMasterPage(CCmdUI* pCmdUI)
{
    CString text;
    text.LoadString(m_pMasterPage ? IDS_MASTER_PAGE_REMOVE : IDS_MASTER_PAGE_MAKE);
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}
