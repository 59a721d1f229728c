#pragma once
// CTaskTmpGroupAndClone: a selection task that also keeps the selection
// together with the clones of its objects, as it was once the clones were
// added to the page's selection at construction.
#include "undo/CTaskTmpGroup.h"

class CTaskTmpGroupAndClone : public CTaskTmpGroup {
public:
    explicit CTaskTmpGroupAndClone(CTavixDoc* pDoc);

    // First forgets the members of the second group that left the page.
    CPage* GoToTaskPage(CTavixDoc* pDoc) override;
    // The page's selection becomes the selection with clones; no member is
    // marked selected.
    void RestoreSelectionAndClones(CTavixDoc* pDoc, BOOL bRebuild) override;

    CTmpGroup* GetSavedSelectionWithClones() { return &m_savedWithClones; }

protected:
    CTmpGroup m_savedWithClones;
};
