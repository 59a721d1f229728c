#pragma once
// CChangePointePhylactere: the selected speech bubble's tail point
// exchanged; the bubble recomputes its bounds.
#include "platform/afx/CRect.h"
#include "undo/CTaskTmpGroup.h"

class CChangePointePhylactere : public CTaskTmpGroup {
public:
    CChangePointePhylactere(CTavixDoc* pDoc, int x, int y);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CPoint m_ptTail;
};
