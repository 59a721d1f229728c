#include "undo/CTaskTmpGroupZorder.h"

#include "drawing/CComplexDraw.h"

#include <unordered_set>

CTaskTmpGroupZorder::CTaskTmpGroupZorder(CTavixDoc* pDoc, BOOL bRecord)
    : CTaskTmpGroupAndClone(pDoc)
{
    if (bRecord)
        RecordZorder();
}

void CTaskTmpGroupZorder::RecordZorder()
{
    m_predecessors.clear();
    for (POSITION pos = m_savedWithClones.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = m_savedWithClones.GetNextChild(&pos);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->CDraw::GetParent());
        m_predecessors.push_back({pObject, pParent ? pParent->GetChildBefore(pObject) : nullptr});
    }
}

BOOL CTaskTmpGroupZorder::RestoreZorderPass(const std::unordered_set<CDraw*>& present)
{
    BOOL bMoved = FALSE;
    for (const auto& [pObject, pRecorded] : m_predecessors) {
        // An object the page no longer holds keeps a stale parent: leave it.
        if (!present.count(pObject))
            continue;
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
    // The saved group may have dropped members since the order was recorded
    // (GoToTaskPage forgets those off the page): each object is paired with
    // its own predecessor, not by its place in the group.
    std::unordered_set<CDraw*> present;
    for (POSITION pos = m_savedWithClones.GetFirstChildPosition(nullptr); pos;)
        present.insert(m_savedWithClones.GetNextChild(&pos));
    // Each pass can only put objects behind their recorded predecessors; an
    // order that never settles (a predecessor that left the parent) stops
    // after twice as many passes as there are objects.
    const int maxPasses = 2 * int(m_predecessors.size()) + 2;
    for (int pass = 0; pass < maxPasses && RestoreZorderPass(present); ++pass) {
    }
}
