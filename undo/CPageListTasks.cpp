/*
 * Changes the document's list of pages while keeping track of who owns a page that is out of it.
 * Do and Undo take pages out with RemovePage and put them back with InsertPage; in between,
 * m_pHeld or m_bOwnsPages tells the destructor what to free. Undoing a removal sets the saved page
 * name again, since the master mark in it restores the master role. The master-page task moves no
 * page: it edits the name and m_pMasterPage. Indices passed to the document are 0-based, while the
 * numbers given to ShowPage are 1-based.
 */
#include "undo/CPageListTasks.h"

#include "document/CPage.h"
#include "document/CPageTabsLink.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "undo/CTaskWithPageChange.h"

#include <memory>
#include <utility>

namespace {

// Puts the page at 0-based place `index` of the list.
void InsertPageAt(CTavixDoc* pDoc, CPage* pPage, int index)
{
    // InsertPage takes the index of the page to go after, so place 3 passes 2 and place 0 passes
    // -1, the head of the list.
    pDoc->InsertPage(index == 0 ? -1 : index - 1, pPage);
}

// The strip of the view that shows the current page shown anew.
void RepaintCurrentTabs(CTavixDoc* pDoc)
{
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RefreshPageTabs();
}

} // namespace

// --- CPageListTask ------------------------------------------------------------------

CPageListTask::CPageListTask(CTavixDoc* pDoc, CPageTabsLink* pTabs)
    : m_pTabs(pTabs), m_nPageBefore(pDoc->GetCurrentPageIndex() + 1)
{
}

CPageListTask::~CPageListTask() { delete m_pHeld; }

void CPageListTask::ShowPage(CTavixDoc* pDoc, int number) const
{
    // A number with no page behind it leaves the shown page alone.
    if (!pDoc->GetPage(number - 1))
        return;
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->ActivatePageTab(number);
        pView->RefreshPageTabs();
        pView->InvalidateWindow();
    } else {
        pDoc->GoToPage(number - 1);
    }
    // The strip is not owned and may be gone by the time of an undo, so it is used only while
    // alive.
    if (CPageTabsLink::IsAlive(m_pTabs))
        m_pTabs->ShowActiveTab(number - 1);
}

// --- CAddPageTask -------------------------------------------------------------------

CAddPageTask::CAddPageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int after)
    : CPageListTask(pDoc, pTabs), m_nAfter0(after)
{
}

void CAddPageTask::Do(CTavixDoc* pDoc)
{
    // The first Do makes the page; a redo puts the same page back.
    CPage* pPage = pDoc->InsertPage(m_nAfter0, m_pHeld);
    // The document has the page again; a pointer left here would make the destructor delete a page
    // in use.
    m_pHeld = nullptr;
    m_nPageAfter = pDoc->GetPageNumber(pPage);
    ShowPage(pDoc, m_nPageAfter);
}

void CAddPageTask::Undo(CTavixDoc* pDoc)
{
    m_pHeld = pDoc->RemovePage(m_nPageAfter - 1);
    ShowPage(pDoc, m_nPageBefore);
}

// --- CRemovePageTask ----------------------------------------------------------------

CRemovePageTask::CRemovePageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int index)
    : CPageListTask(pDoc, pTabs), m_nIndex(index), m_strName(pDoc->GetPageName(index))
{
}

void CRemovePageTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->GetPage(m_nIndex);
    if (!pPage || pDoc->GetPageCount() < 2)
        return;
    pPage->OnRemovedFromPage();
    m_pHeld = pDoc->RemovePage(m_nIndex);
    // Kept from the first Do, so a redo shows the same page whatever was current before it.
    if (m_nPageAfter < 0)
        m_nPageAfter = pDoc->GetCurrentPageIndex() + 1;
    ShowPage(pDoc, m_nPageAfter);
}

void CRemovePageTask::Undo(CTavixDoc* pDoc)
{
    if (!m_pHeld)
        return;
    CPage* pPage = std::exchange(m_pHeld, nullptr);
    pPage->OnRestoredToPage();
    InsertPageAt(pDoc, pPage, m_nIndex);
    // A name holding the master mark makes the page the master page again.
    pDoc->SetPageName(m_nIndex, m_strName);
    ShowPage(pDoc, m_nPageBefore);
}

// --- CMovePageTask ------------------------------------------------------------------

CMovePageTask::CMovePageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int from, int after)
    : CPageListTask(pDoc, pTabs), m_nFrom(from), m_nTo(after > from ? after : after + 1)
{
}

// `to` counts places in the list without the moved page. With pages A B C D, moving place 1 after
// place 3 gives m_nTo 3: B is taken out of the list, leaving A C D, and goes in behind D. Moving
// place 3 after place 0 gives 1, hence A D B C.
void CMovePageTask::Move(CTavixDoc* pDoc, int from, int to) const
{
    const CString name = pDoc->GetPageName(from);
    CPage* pPage = pDoc->RemovePage(from);
    if (!pPage)
        return;
    InsertPageAt(pDoc, pPage, to);
    pDoc->SetPageName(to, name);
    ShowPage(pDoc, to + 1);
}

// --- CDuplicatePageTask -------------------------------------------------------------

CDuplicatePageTask::CDuplicatePageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int after, int source)
    : CPageListTask(pDoc, pTabs), m_nAfter0(after)
{
    if (source < 0)
        source = after;
    if (CPage* pSource = pDoc->GetPage(source)) {
        m_pHeld = static_cast<CPage*>(pSource->Clone());
        m_pHeld->m_pDocument = pDoc;
    }
    m_bValid = m_pHeld != nullptr;
    if (!m_pHeld)
        return;
    CString name = pDoc->GetPageName(source);
    // The copy's name stops before the mark, so the copy does not become a second master page.
    if (const int mark = name.Find(kMasterMark); mark >= 0)
        name = name.Left(mark);
    m_pHeld->SetName(name);
}

void CDuplicatePageTask::Do(CTavixDoc* pDoc)
{
    if (!m_pHeld)
        return;
    // Taken before the insertion and numbered after it: if page 3 is current and the copy goes in
    // behind page 1, the current page becomes number 4.
    CPage* pCurrent = pDoc->m_pCurrentPage;
    pDoc->InsertPage(m_nAfter0, std::exchange(m_pHeld, nullptr));
    if (m_nPageAfter < 0)
        m_nPageAfter = pDoc->GetPageNumber(pCurrent);
    ShowPage(pDoc, m_nPageAfter);
}

void CDuplicatePageTask::Undo(CTavixDoc* pDoc)
{
    if (m_pHeld)
        return;
    m_pHeld = pDoc->RemovePage(m_nAfter0 + 1);
    ShowPage(pDoc, m_nPageBefore);
}

// --- CRemovePagesTask ---------------------------------------------------------------

CRemovePagesTask::CRemovePagesTask(CTavixDoc* pDoc, int first) : m_nFirst(first < 1 ? 1 : first)
{
    // The first page always stays: a document keeps at least one page.
    for (int index = m_nFirst; index < pDoc->GetPageCount(); ++index) {
        m_pages.push_back(pDoc->GetPage(index));
        m_names.emplace_back(pDoc->GetPageName(index));
    }
}

CRemovePagesTask::~CRemovePagesTask()
{
    // Set only between Do and Undo; otherwise the document holds the pages.
    if (m_bOwnsPages)
        for (CPage* pPage : m_pages)
            delete pPage;
}

void CRemovePagesTask::Do(CTavixDoc* pDoc)
{
    m_bOwnsPages = TRUE;
    // From the last page back, so each removal leaves the indices still to visit unchanged.
    for (int index = pDoc->GetPageCount() - 1; index >= m_nFirst; --index) {
        pDoc->GetPage(index)->OnRemovedFromPage();
        pDoc->RemovePage(index);
    }
    RepaintCurrentTabs(pDoc);
}

void CRemovePagesTask::Undo(CTavixDoc* pDoc)
{
    m_bOwnsPages = FALSE;
    // From the first page on: page k goes in once those before it are back, so its old index is
    // right again.
    for (size_t k = 0; k < m_pages.size(); ++k) {
        const int index = m_nFirst + int(k);
        m_pages[k]->OnRestoredToPage();
        InsertPageAt(pDoc, m_pages[k], index);
        pDoc->SetPageName(index, m_names[k]);
    }
    RepaintCurrentTabs(pDoc);
}

// --- CMasterPageTask ----------------------------------------------------------------

namespace {

// The view of the current page and its strip show the change.
void ShowMasterChange(CTavixDoc* pDoc)
{
    pDoc->SetModifiedFlag(TRUE);
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->InvalidateWindow();
        pView->RefreshPageTabs();
    }
}

} // namespace

CMasterPageTask::CMasterPageTask(CTavixDoc*, int index, BOOL bMake) : m_nIndex(index), m_bMake(bMake) {}

void CMasterPageTask::Make(CTavixDoc* pDoc) const
{
    CPage* pPage = pDoc->GetPage(m_nIndex);
    if (!pPage)
        return;
    // The mark must survive the name's length limit: it is what makes the
    // page the master page again once saved and read back.
    const int room = CPage::kNameSize - 1 - int(CString(kMasterMark).GetLength());
    pPage->SetName(CString(pPage->GetName()).Left(room) + kMasterMark);
    pDoc->m_pMasterPage = pPage;
    ShowMasterChange(pDoc);
}

void CMasterPageTask::Unmake(CTavixDoc* pDoc) const
{
    // Works from the document's present master page, not m_nIndex, and cuts the name from the mark
    // on.
    CPage* pPage = pDoc->m_pMasterPage;
    if (!pPage)
        return;
    const CString name = pPage->GetName();
    const int mark = name.Find(kMasterMark);
    pPage->SetName(mark >= 0 ? name.Left(mark) : name);
    pDoc->m_pMasterPage = nullptr;
    ShowMasterChange(pDoc);
}
