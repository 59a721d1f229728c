/*
 * Moves the bubble's tail to the stored point and stores the point it left, so each run reverses
 * the one before.
 */
#include "undo/CChangePointePhylactere.h"

#include "resources/StringIds.h"
#include "text/CPhylactere.h"

CChangePointePhylactere::CChangePointePhylactere(CTavixDoc* pDoc, int x, int y)
    : CTaskTmpGroup(pDoc), m_ptTail(x, y)
{
}

void CChangePointePhylactere::Do(CTavixDoc* pDoc)
{
    CDraw* pObject = EnterRebuiltSelection(pDoc);
    if (pObject && pObject->IsPhylactere() && pObject->IsKindOf(RUNTIME_CLASS(CPhylactere))) {
        auto* pBubble = static_cast<CPhylactere*>(pObject);
        // Must be read before SetTail, or the task would keep the new point and undo would move
        // nothing.
        const CPoint former = pBubble->GetTailPoint();
        pBubble->SetTail(m_ptTail.x, m_ptTail.y);
        m_ptTail = former;
    }
    LeaveRebuiltSelection(pDoc);
}

void CChangePointePhylactere::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangePointePhylactere::GetName() { return LoadName(IDS_UNDO_MOVE_BUBBLE_TAIL); }
