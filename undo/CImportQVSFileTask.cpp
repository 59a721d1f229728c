/*
 * Appends an imported document's pages to the document and takes them off again. The imported
 * document keeps the pages in its own list throughout, so m_bPagesWithImported tells the
 * destructor whether they go with it: 0 after Do, 1 after Undo.
 */
#include "undo/CImportQVSFileTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "undo/CTaskWithPageChange.h"

namespace {

void RefreshTabs(CTavixDoc* pDoc)
{
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RefreshPageTabs();
}

} // namespace

CImportQVSFileTask::CImportQVSFileTask(CTavixDoc*, CTavixDoc* pImported, BOOL bReplaceLink)
    : m_pImported(pImported), m_bReplaceLink(bReplaceLink)
{
}

CImportQVSFileTask::~CImportQVSFileTask()
{
    // Pages in use by the document are not the imported document's to delete.
    if (!m_bPagesWithImported)
        m_pImported->m_pages.RemoveAll();
    delete m_pImported;
}

void CImportQVSFileTask::Do(CTavixDoc* pDoc)
{
    m_bPagesWithImported = 0;
    // Saved before the import, which may replace the link.
    m_before = {pDoc->m_strMergePath, pDoc->m_strMergeTable, pDoc->m_strMergeConnect, pDoc->m_nMergeFields};
    pDoc->ImportDocument(m_pImported, m_bReplaceLink);
    RefreshTabs(pDoc);
}

void CImportQVSFileTask::Undo(CTavixDoc* pDoc)
{
    m_bPagesWithImported = 1;
    // Counts from the end: with five pages, two of them imported, the last two go. Pages added
    // later must therefore be gone already.
    pDoc->RemoveLastPages(m_pImported->GetPageCount());
    // The pages belong to the imported document again, so their back pointers must follow.
    for (POSITION pos = m_pImported->m_pages.GetHeadPosition(); pos;)
        m_pImported->m_pages.GetNext(pos)->m_pDocument = m_pImported;
    if (pDoc->RestoreMergeLink(m_before.path, m_before.table, m_before.connect, m_before.fields) &&
        pDoc->GetMergeSource())
        pDoc->ShowRecordPosition();
    RefreshTabs(pDoc);
}

const char* CImportQVSFileTask::GetName() { return LoadName(IDS_UNDO_IMPORT_DOCUMENT); }
