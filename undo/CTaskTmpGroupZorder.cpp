#include "undo/CTaskTmpGroupZorder.h"

#include "drawing/CComplexDraw.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

CTaskTmpGroupZorder::CTaskTmpGroupZorder(CTavixDoc* pDoc, BOOL bRecord)
    : CTaskTmpGroupAndClone(pDoc)
{
    if (bRecord)
        RecordZorder();
}

void CTaskTmpGroupZorder::RecordZorder()
{
    // Kept from front to back: put back in that order, each object finds
    // its predecessor already in place, and one pass is enough. Each parent's
    // list is walked once for all its members, not once a member.
    struct Place {
        int index;
        CDraw* pBefore;
    };
    struct Places {
        std::unordered_map<const CDraw*, Place> children;
        Place end{0, nullptr}; // where an object not among them is taken to be
    };
    std::unordered_map<CComplexDraw*, Places> places;
    const auto placeOf = [&places](CComplexDraw* pParent, const CDraw* pObject) {
        auto [it, added] = places.try_emplace(pParent);
        Places& list = it->second;
        if (added) {
            int index = 0;
            CDraw* pBefore = nullptr;
            for (POSITION c = pParent->GetFirstChildPosition(nullptr); c; ++index) {
                CDraw* pChild = pParent->GetNextChild(&c);
                list.children.try_emplace(pChild, Place{index, pBefore});
                pBefore = pChild;
            }
            list.end = Place{index, pBefore};
        }
        const auto found = list.children.find(pObject);
        return found != list.children.end() ? found->second : list.end;
    };
    std::vector<std::pair<int, std::pair<CDraw*, CDraw*>>> ranked;
    for (POSITION pos = m_savedWithClones.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = m_savedWithClones.GetNextChild(&pos);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->CDraw::GetParent());
        const Place place = pParent ? placeOf(pParent, pObject) : Place{0, nullptr};
        ranked.push_back({place.index, {pObject, place.pBefore}});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_predecessors.clear();
    for (const auto& r : ranked)
        m_predecessors.push_back(r.second);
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
