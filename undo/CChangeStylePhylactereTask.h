#pragma once
// CChangeStylePhylactereTask: the selected speech bubble's style exchanged;
// undo is the same exchange again.
#include "undo/CTaskTmpGroup.h"

class CChangeStylePhylactereTask : public CTaskTmpGroup {
public:
    CChangeStylePhylactereTask(CTavixDoc* pDoc, int style);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nStyle;
};
