#pragma once
// CEffetTask: adds an effect to the picture that is the first member of the
// recorded selection; Undo takes the last effect off again.
#include "pictures/SEffet.h"
#include "undo/CTaskTmpGroup.h"

class CDraw;

class CEffetTask : public CTaskTmpGroup {
public:
    // pObject is not used: the task works on its recorded selection.
    CEffetTask(CTavixDoc* pDoc, CDraw* pObject, const SEffet* pEffect);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    SEffet m_effect;
    CString m_strLabel;
};
