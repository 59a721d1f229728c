// The document's own View and Page commands: the objects' skeleton while
// they are dragged, the pictures' mark, the fonts used, the removal of the
// pages after the current one and the master page.
#include "document/CTavixDoc.h"

#include "document/CPage.h"
#include "document/CUserServices.h"
#include "drawing/CListUsedFonts.h"
#include "platform/afx/StringTable.h"
#include "platform/win/CCmdUI.h"
#include "resources/StringIds.h"
#include "undo/CPageListTasks.h"
#include "undo/CTaskStack.h"

// Answers the document's View and Page commands and keeps their menu items in step. The view
// switches flip or read a flag in the document. The font and linked-picture commands hand over to
// the user services. Commands that change the page list go to the undo stack as tasks built from
// zero-based page indexes, while the current page number counts from 1, so the code converts
// between the two.
void CTavixDoc::OnViewSkeleton() { m_bShowSkeleton = !m_bShowSkeleton; }

void CTavixDoc::OnUpdateViewSkeleton(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowSkeleton ? 1 : 0); }

void CTavixDoc::OnUpdateViewPictures(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowPictures ? 1 : 0); }

void CTavixDoc::OnFontsUsed()
{
    CListUsedFonts fonts;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPage* page = GetPage(i))
            page->CollectFonts(&fonts);
    UserServices().ShowUsedFonts(fonts);
}

void CTavixDoc::OnLinkedPictures()
{
    UserServices().ManageLinkedPictures(*this);
    UpdateAllViews(nullptr);
}

void CTavixDoc::OnDropDownPrompt(UINT nID) { UserServices().ShowCommandPrompt(nID); }

void CTavixDoc::OnDeleteFollowingPages()
{
    // The 1-based current page number is also the zero-based index of the page after it: on page 3
    // of 5 the task starts at index 3, page 4. On the last page no such index exists, so no task
    // is made.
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
