#include "platform/win/CView.h"

#include "platform/win/CDocument.h"

IMPLEMENT_DYNAMIC(CView, CCmdTarget)

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}
