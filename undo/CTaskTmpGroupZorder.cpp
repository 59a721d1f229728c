#include "undo/CTaskTmpGroupZorder.h"

#include "drawing/CComplexDraw.h"

CTaskTmpGroupZorder::CTaskTmpGroupZorder(CTavixDoc* pDoc, BOOL bRecord)
    : CTaskTmpGroupAndClone(pDoc), m_predecessors(10)
{
    if (bRecord)
        RecordZorder();
}

void CTaskTmpGroupZorder::RecordZorder()
{
    for (POSITION pos = m_savedWithClones.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = m_savedWithClones.GetNextChild(&pos);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->CDraw::GetParent());
        m_predecessors.AddTail(pParent ? pParent->GetChildBefore(pObject) : nullptr);
    }
}

BOOL CTaskTmpGroupZorder::RestoreZorderPass()
{
    BOOL bMoved = FALSE;
    POSITION posPred = m_predecessors.GetHeadPosition();
    for (POSITION pos = m_savedWithClones.GetFirstChildPosition(nullptr); pos && posPred;) {
        CDraw* pObject = m_savedWithClones.GetNextChild(&pos);
        CDraw* pRecorded = m_predecessors.GetNext(posPred);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->CDraw::GetParent());
        if (!pParent)
            continue;
        CDraw* pPresent = pParent->GetChildBefore(pObject);
        if (pPresent == pRecorded)
            continue;
        pParent->InsertChildAfter(pObject, pRecorded);
        pObject->SetManagerMark(kManagerLook);
        if (pPresent)
            pPresent->SetManagerMark(kManagerLook);
        bMoved = TRUE;
    }
    return bMoved;
}

void CTaskTmpGroupZorder::RestoreZorder()
{
    // Each pass can only put objects behind their recorded predecessors; an
    // order that never settles (a predecessor that left the parent) stops
    // after twice as many passes as there are objects.
    const int maxPasses = 2 * m_savedWithClones.GetChildCount() + 2;
    for (int pass = 0; pass < maxPasses && RestoreZorderPass(); ++pass) {
    }
}
