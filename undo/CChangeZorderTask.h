#pragma once
// CChangeZorderTask: puts the first selected object directly behind a
// target object of the page (the object manager's drag and drop and its
// duplicate command).
#include "undo/CTaskTmpGroupZorder.h"

class CChangeZorderTask : public CTaskTmpGroupZorder {
public:
    // A null target puts the object at the front.
    CChangeZorderTask(CTavixDoc* pDoc, CDraw* pTarget);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void Finish(CTavixDoc* pDoc);

    CDraw* m_pTarget;
};
