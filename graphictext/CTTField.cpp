#include "graphictext/CTTField.h"

#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"

BOOL CTTField::UpdateFields()
{
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    CMergeDataSource* pSource = pDoc ? pDoc->GetMergeSource() : nullptr;
    if (!pSource || m_nFieldIndex < 0 || m_nFieldIndex >= pSource->GetFieldCount())
        return FALSE;
    const int entry = 20 + m_nFieldIndex;
    SetText(entry < pSource->m_arrDisplay.GetSize() ? pSource->m_arrDisplay[entry] : CString());
    return TRUE;
}
