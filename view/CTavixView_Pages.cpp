// The view's services to the rulers and the page-tab strip: guides shown or
// hidden, the rulers' tracking marks, and the changes of the page list.
//
// The page list changes act directly until their undoable tasks come; since
// the tasks already on the stack name their pages by number, and a page
// taken out would leave them pointing at freed objects, the stack is emptied
// after each change of the list.
#include "view/CTavixView.h"

#include "app/CWndPageTabs.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"

#include <memory>

namespace {

// A page read back from its own archive record: the same objects, guides
// and format, none of them shared with the original. Null when the record
// cannot be read back.
CPage* CopyOfPage(CTavixDoc* pDoc, CPage* pSource)
{
    try {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = pDoc;
            ar.WriteObject(pSource);
            ar.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = pDoc;
        std::unique_ptr<CObject> pRead(ar.ReadObject(RUNTIME_CLASS(CPage)));
        ar.Close();
        auto* pCopy = dynamic_cast<CPage*>(pRead.get());
        if (!pCopy)
            return nullptr;
        pRead.release();
        pCopy->m_pDocument = pDoc;
        return pCopy;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void CTavixView::ToggleGuides()
{
    m_alignTargets ^= 4;
    Invalidate(TRUE);
}

// The guide-line, page-sharing and page-grid dialogs are not built yet.
void CTavixView::EditGuides() {}

void CTavixView::OnSharePage() {}

void CTavixView::OnGridPage() {}

void CTavixView::TrackRulerMouse(int x, int y) { ShowCursorPosition(x, y); }

// --- Page list ---------------------------------------------------------------------

namespace {

// After a change of the page list: the view shows the document's page, the
// strip its tabs, and the document is modified.
void AfterPageListChange(CTavixView* pView, CTavixDoc* pDoc, CWndPageTabs* pTabs)
{
    pDoc->m_taskStack.RemoveAll();
    pView->m_pCurrentPage = pDoc->m_pCurrentPage;
    pDoc->SetModifiedFlag(TRUE);
    if (pTabs && pTabs->m_hWnd)
        pTabs->Invalidate(TRUE);
    pView->Invalidate(TRUE);
}

} // namespace

void CTavixView::AddPage(CWndPageTabs* pTabs, int index)
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || index < 0 || index >= pDoc->GetPageCount())
        return;
    pDoc->InsertPage(index, nullptr);
    pDoc->GoToPage(index + 1);
    AfterPageListChange(this, pDoc, pTabs);
}

void CTavixView::DeletePage(CWndPageTabs* pTabs, int index)
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || index < 0 || index >= pDoc->GetPageCount() || pDoc->GetPageCount() < 2)
        return;
    // The document moves its current page off the one taken out.
    std::unique_ptr<CPage> pPage(pDoc->RemovePage(index));
    if (!pPage)
        return;
    pDoc->GoToPage(pDoc->GetCurrentPageIndex());
    AfterPageListChange(this, pDoc, pTabs);
}

void CTavixView::MovePage(CWndPageTabs* pTabs, int from, int after)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int count = pDoc ? pDoc->GetPageCount() : 0;
    if (from < 0 || from >= count || after < -1 || after >= count || after == from || after == from - 1)
        return;
    CPage* pCurrent = pDoc->m_pCurrentPage;
    const CString name = pDoc->GetPageName(from);
    CPage* pPage = pDoc->RemovePage(from);
    if (!pPage)
        return;
    // Past the page taken out, the places move up by one.
    const int to = after > from ? after - 1 : after;
    pDoc->InsertPage(to, pPage);
    pDoc->SetPageName(to + 1, name);
    pDoc->GoToPage(pDoc->GetPageNumber(pCurrent) - 1);
    AfterPageListChange(this, pDoc, pTabs);
}

void CTavixView::DuplicatePage(CWndPageTabs* pTabs, int after, int source)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int count = pDoc ? pDoc->GetPageCount() : 0;
    if (source < 0)
        source = after;
    if (after < -1 || after >= count || source < 0 || source >= count)
        return;
    CPage* pCopy = CopyOfPage(pDoc, pDoc->GetPage(source));
    if (!pCopy)
        return;
    CPage* pCurrent = pDoc->m_pCurrentPage;
    // A copy of the master page is an ordinary page.
    CString name = pDoc->GetPageName(source);
    if (const int mark = name.Find("@MASTER"); mark >= 0)
        name = name.Left(mark);
    pCopy->SetName(name);
    pDoc->InsertPage(after, pCopy);
    pDoc->GoToPage(pDoc->GetPageNumber(pCurrent) - 1);
    AfterPageListChange(this, pDoc, pTabs);
}

const char* CTavixView::GetPageName(int n) const
{
    CTavixDoc* pDoc = GetTavixDocument();
    return pDoc && pDoc->GetPageCount() > 0 ? pDoc->GetPageName(n) : "";
}

void CTavixView::SetPageName(int n, const char* name)
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || n < 0 || n >= pDoc->GetPageCount())
        return;
    pDoc->SetPageName(n, name);
    pDoc->SetModifiedFlag(TRUE);
}
