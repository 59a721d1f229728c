#include "undo/CImportQVSFileTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"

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
    pDoc->ImportDocument(m_pImported, m_bReplaceLink);
}

void CImportQVSFileTask::Undo(CTavixDoc* pDoc)
{
    m_bPagesWithImported = 1;
    pDoc->RemoveLastPages(m_pImported->GetPageCount());
    for (POSITION pos = m_pImported->m_pages.GetHeadPosition(); pos;)
        m_pImported->m_pages.GetNext(pos)->m_pDocument = m_pImported;
}

const char* CImportQVSFileTask::GetName() { return LoadName(IDS_UNDO_IMPORT_DOCUMENT); }
