#include "platform/win/CDocument.h"

#include "platform/win/CView.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)

CDocument::~CDocument()
{
    while (!m_viewList.IsEmpty())
        m_viewList.RemoveHead()->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
}

void CDocument::SetPathName(LPCTSTR lpszPathName)
{
    m_strPathName = lpszPathName;
    const int slash = m_strPathName.ReverseFind('/');
    SetTitle(m_strPathName.Mid(slash + 1));
}

void CDocument::AddView(CView* pView)
{
    if (pView->m_pDocument == this)
        return;
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    if (POSITION pos = m_viewList.Find(pView)) {
        m_viewList.RemoveAt(pos);
        pView->m_pDocument = nullptr;
    }
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return m_viewList.GetNext(rPosition);
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}
