#include "document/CTavixDoc.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_DYNAMIC(CTavixDoc, CDocumentWithUndo)

CTavixDoc* CTavixDoc::FromArchive(const CArchive& ar)
{
    CDocument* pDoc = ar.m_pDocument;
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTavixDoc)) ? static_cast<CTavixDoc*>(pDoc)
                                                            : nullptr;
}

void CTavixDoc::SetCurrentPage(CPage* pPage, int) { m_pCurrentPage = pPage; }
