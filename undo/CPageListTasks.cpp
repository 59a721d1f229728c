#include "undo/CPageListTasks.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "undo/CTaskWithPageChange.h"
#include "document/CPageViewLink.h"

#include <memory>
#include <utility>

// --- CPageListTask ------------------------------------------------------------------

CPageListTask::CPageListTask(CTavixDoc* pDoc) : m_nPageBefore(pDoc->GetCurrentPageIndex() + 1) {}

CPageListTask::~CPageListTask() { delete m_pHeld; }

void CPageListTask::ShowPage(CTavixDoc* pDoc, int number)
{
    if (!pDoc->GetPage(number - 1))
        return;
    CPageViewLink* pView = CurrentPageView(pDoc);
    if (!pView) {
        pDoc->GoToPage(number - 1);
        return;
    }
    pView->ActivatePageTab(number);
    pView->RefreshPageTabs();
    pView->InvalidateWindow();
}

CPage* CPageListTask::CopyOfPage(CTavixDoc* pDoc, CPage* pSource)
{
    if (!pSource)
        return nullptr;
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

void CPageListTask::InsertPageAt(CTavixDoc* pDoc, CPage* pPage, int index)
{
    pDoc->InsertPage(index == 0 ? -1 : index - 1, pPage);
}

// --- CAddPageTask -------------------------------------------------------------------

CAddPageTask::CAddPageTask(CTavixDoc* pDoc, int after) : CPageListTask(pDoc), m_nAfter0(after) {}

void CAddPageTask::Do(CTavixDoc* pDoc)
{
    // The first Do makes the page; a redo puts the same page back.
    CPage* pPage = pDoc->InsertPage(m_nAfter0, m_pHeld);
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

CRemovePageTask::CRemovePageTask(CTavixDoc* pDoc, int index)
    : CPageListTask(pDoc), m_nIndex(index), m_strName(pDoc->GetPageName(index))
{
}

void CRemovePageTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->GetPage(m_nIndex);
    if (!pPage || pDoc->GetPageCount() < 2)
        return;
    pPage->OnRemovedFromPage();
    m_pHeld = pDoc->RemovePage(m_nIndex);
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

CMovePageTask::CMovePageTask(CTavixDoc* pDoc, int from, int after)
    : CPageListTask(pDoc), m_nFrom(from), m_nTo(after > from ? after : after + 1)
{
}

void CMovePageTask::Move(CTavixDoc* pDoc, int from, int to)
{
    CPage* pCurrent = pDoc->m_pCurrentPage;
    const CString name = pDoc->GetPageName(from);
    CPage* pPage = pDoc->RemovePage(from);
    if (!pPage)
        return;
    InsertPageAt(pDoc, pPage, to);
    pDoc->SetPageName(to, name);
    ShowPage(pDoc, pDoc->GetPageNumber(pCurrent));
}

void CMovePageTask::Do(CTavixDoc* pDoc) { Move(pDoc, m_nFrom, m_nTo); }

void CMovePageTask::Undo(CTavixDoc* pDoc) { Move(pDoc, m_nTo, m_nFrom); }

// --- CDuplicatePageTask -------------------------------------------------------------

CDuplicatePageTask::CDuplicatePageTask(CTavixDoc* pDoc, int after, int source)
    : CPageListTask(pDoc), m_nAfter0(after)
{
    m_pHeld = CopyOfPage(pDoc, pDoc->GetPage(source));
    m_bValid = m_pHeld != nullptr;
    if (!m_pHeld)
        return;
    CString name = pDoc->GetPageName(source);
    if (const int mark = name.Find("@MASTER"); mark >= 0)
        name = name.Left(mark);
    m_pHeld->SetName(name);
}

void CDuplicatePageTask::Do(CTavixDoc* pDoc)
{
    if (!m_pHeld)
        return;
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

CRemovePagesTask::CRemovePagesTask(CTavixDoc* pDoc, int current)
{
    for (int index = pDoc->GetPageCount() - 1; index >= current && index > 0; --index)
        m_removals.push_back(new CRemovePageTask(pDoc, index));
}

CRemovePagesTask::~CRemovePagesTask()
{
    for (CRemovePageTask* pTask : m_removals)
        delete pTask;
}

void CRemovePagesTask::Do(CTavixDoc* pDoc)
{
    for (CRemovePageTask* pTask : m_removals)
        pTask->Do(pDoc);
}

void CRemovePagesTask::Undo(CTavixDoc* pDoc)
{
    for (auto it = m_removals.rbegin(); it != m_removals.rend(); ++it)
        (*it)->Undo(pDoc);
}

// --- CMasterPageTask ----------------------------------------------------------------

CMasterPageTask::CMasterPageTask(CTavixDoc* pDoc, int index, BOOL bMake)
    : m_nIndex(index), m_bMake(bMake), m_strName(pDoc->GetPageName(index))
{
}

void CMasterPageTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->GetPage(m_nIndex);
    if (!pPage)
        return;
    const int mark = m_strName.Find(kMasterMark);
    if (m_bMake) {
        pDoc->SetPageName(m_nIndex, (mark >= 0 ? m_strName : m_strName + kMasterMark).GetString());
        return;
    }
    pPage->SetName(mark >= 0 ? m_strName.Left(mark) : m_strName);
    if (pDoc->m_pMasterPage == pPage)
        pDoc->m_pMasterPage = nullptr;
    pDoc->SetModifiedFlag(TRUE);
}

void CMasterPageTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->GetPage(m_nIndex);
    if (!pPage)
        return;
    if (m_bMake) {
        pPage->SetName(m_strName);
        if (pDoc->m_pMasterPage == pPage)
            pDoc->m_pMasterPage = nullptr;
        pDoc->SetModifiedFlag(TRUE);
    } else {
        pDoc->SetPageName(m_nIndex, m_strName.GetString());
    }
}
