#pragma once
// CTaskTmpGroupZorder: a selection task that can put the saved objects
// (clones included) back at their places in their parents' stacking order.
// For each object it keeps the one directly in front of it.
#include "undo/CTaskTmpGroupAndClone.h"

#include <unordered_set>
#include <utility>
#include <vector>

class CDraw;

class CTaskTmpGroupZorder : public CTaskTmpGroupAndClone {
public:
    // With bRecord the stacking order is recorded at once.
    CTaskTmpGroupZorder(CTavixDoc* pDoc, BOOL bRecord);

    // One predecessor per object of the selection with clones, in its
    // order; null for the front-most child of its parent.
    virtual void RecordZorder();
    // Moves each object back behind its recorded predecessor, pass after
    // pass until nothing moves; each moved object and the predecessor it
    // had get the manager's look mark.
    virtual void RestoreZorder();

protected:
    // Each object with the one in front of it when recorded.
    std::vector<std::pair<CDraw*, CDraw*>> m_predecessors;

private:
    BOOL RestoreZorderPass(const std::unordered_set<CDraw*>& present);
};
