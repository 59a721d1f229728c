#pragma once
// CVerrouilleTask: lock levels set on the selected objects (toggled, or a
// given level) or on every object of the page, and exchanged back. Objects
// at level 2 are left alone when locking the page or toggling.
#include "undo/CTaskTmpGroup.h"

#include <vector>

class CDraw;
class CPage;

class CVerrouilleTask : public CTaskTmpGroup {
public:
    // scope 0 toggles the selection, 1 gives level to the page's objects,
    // 2 gives level to the selection.
    CVerrouilleTask(CTavixDoc* pDoc, int level, int scope);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    // The objects concerned, first to last.
    std::vector<CDraw*> Objects(CPage* pPage) const;

    std::vector<int> m_levels; // one per object concerned
    int m_nScope;
};
