#pragma once
// CTaskTmpGroupZorder: a selection task that can put the saved objects
// (clones included) back at their places in their parents' stacking order.
// For each object it keeps the one directly in front of it.
#include "platform/afx/CList.h"
#include "undo/CTaskTmpGroupAndClone.h"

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
    CList<CDraw*, CDraw*> m_predecessors;

private:
    BOOL RestoreZorderPass();
};
