#include "document/CPage.h"

#include "document/CTavixDoc.h"
#include "view/CTavixView.h"

CPage::CPage() { m_nComplexType = kComplexPage; }

void CPage::RecalcBounds(int, int, int) {}
CPage* CPage::GetPage() { return this; }
BOOL CPage::IsPage() { return TRUE; }

CTavixView* CPage::GetView()
{
    if (!m_pDocument)
        return nullptr;
    POSITION pos = m_pDocument->GetFirstViewPosition();
    while (pos) {
        CView* pView = m_pDocument->GetNextView(pos);
        if (pView->IsKindOf(RUNTIME_CLASS(CTavixView)))
            return static_cast<CTavixView*>(pView);
    }
    return nullptr;
}

void CPage::SelectObject(CDraw* pObject, BOOL bAdd)
{
    if (!bAdd && !m_selection.IsEmpty()) {
        Deselect(0, 0, TRUE);
        m_selection.RemoveAll();
    }
    pObject->Select(1, 0, 0, nullptr, 1.0, 0, 0, TRUE);
    GetChildOffset(&m_ptSelectionOffset, pObject);
    if (!m_selection.Find(pObject))
        m_selection.AddHead(pObject);
}

void CPage::Unselect(CDraw* pObject)
{
    if (POSITION pos = m_selection.Find(pObject))
        m_selection.RemoveAt(pos);
}
