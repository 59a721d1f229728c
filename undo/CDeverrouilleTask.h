#pragma once
// CDeverrouilleTask: the lock of each object of a group toggled (free
// objects are locked and leave the selection, locked ones are freed);
// undoing toggles again.
#include "undo/CTaskTmpGroup.h"

class CComplexDraw;

class CDeverrouilleTask : public CTaskTmpGroup {
public:
    // Takes pObjects, a group that lists the objects without owning them.
    CDeverrouilleTask(CTavixDoc* pDoc, CComplexDraw* pObjects);
    // The objects stay where they are; only the list goes.
    ~CDeverrouilleTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CComplexDraw* m_pObjects;
};
