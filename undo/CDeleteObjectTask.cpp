#include "undo/CDeleteObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

CDeleteObjectTask::CDeleteObjectTask(CTavixDoc* pDoc, int kind) : m_nKind(kind)
{
    CPage* pPage = pDoc ? pDoc->m_pCurrentPage : nullptr;
    if (!pPage)
        return;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = pSelection->GetNextChild(&pos);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
        if (!pParent)
            continue;
        POINT offset;
        pParent->GetDirectChildOffset(&offset, pObject);
        m_entries.AddTail(Entry{pObject, pParent, offset});
    }
}

CDeleteObjectTask::~CDeleteObjectTask()
{
    if (!m_bDone)
        return;
    for (POSITION pos = m_entries.GetHeadPosition(); pos;)
        delete m_entries.GetNext(pos).pObject;
}

void CDeleteObjectTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc ? pDoc->m_pCurrentPage : nullptr;
    for (POSITION pos = m_entries.GetHeadPosition(); pos;) {
        const Entry& e = m_entries.GetNext(pos);
        if (pPage)
            pPage->Unselect(e.pObject);
        e.pParent->RemoveChild(e.pObject, 0);
    }
    m_bDone = true;
}

void CDeleteObjectTask::Undo(CTavixDoc*)
{
    for (POSITION pos = m_entries.GetTailPosition(); pos;) {
        const Entry& e = m_entries.GetPrev(pos);
        e.pParent->AddOffsetsHead(&e.offset);
        e.pParent->AddChildHead(e.offset.x, e.offset.y, e.pObject);
        e.pObject->SetParent(e.pParent);
    }
    m_bDone = false;
}

const char* CDeleteObjectTask::GetName() { return LoadName(m_nKind == 0 ? 51460 : 51484); }
