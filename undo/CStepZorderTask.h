#pragma once
// The four stacking-order commands: the selected objects, with their
// clones, go to the back, to the front, or one place either way within
// their own parents. Undo puts every object back behind the object that lay
// in front of it.
#include "undo/CTaskTmpGroupZorder.h"

class CStepZorderTask : public CTaskTmpGroupZorder {
public:
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

protected:
    using PageStep = void (CPage::*)();
    CStepZorderTask(CTavixDoc* pDoc, PageStep step, UINT nLabel);

private:
    PageStep m_step;
    UINT m_nLabel;
};

class CSendToBackTask : public CStepZorderTask {
public:
    explicit CSendToBackTask(CTavixDoc* pDoc);
};

class CSendToFrontTask : public CStepZorderTask {
public:
    explicit CSendToFrontTask(CTavixDoc* pDoc);
};

class CMoveOneStepBackTask : public CStepZorderTask {
public:
    explicit CMoveOneStepBackTask(CTavixDoc* pDoc);
};

class CMoveOneStepFrontTask : public CStepZorderTask {
public:
    explicit CMoveOneStepFrontTask(CTavixDoc* pDoc);
};
