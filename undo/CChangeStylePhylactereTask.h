#pragma once
// CChangeStylePhylactereTask: the selected speech bubble's style, or the
// selected scroll's roll length, exchanged with the stored value; undo is
// the same exchange again. CChangeEnroulementParcheminTask is the scroll
// handle's name for it.
#include "undo/CTaskTmpGroup.h"

class CChangeStylePhylactereTask : public CTaskTmpGroup {
public:
    CChangeStylePhylactereTask(CTavixDoc* pDoc, int value);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nValue;
};

class CChangeEnroulementParcheminTask : public CChangeStylePhylactereTask {
public:
    // rollPercent: the rolls' new length, in percent of the scroll's extent.
    CChangeEnroulementParcheminTask(CTavixDoc* pDoc, int rollPercent) : CChangeStylePhylactereTask(pDoc, rollPercent) {}
};
