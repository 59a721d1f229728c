#pragma once
// CEffetTask: adds an effect to the picture that is the first member of the
// recorded selection. A colourise effect replaces the picture's former one,
// so undo gives back the whole former effect list rather than dropping the
// last effect.
#include "pictures/SEffet.h"
#include "undo/CTaskTmpGroup.h"

#include <vector>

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
    std::vector<SEffet> m_oldEffects;
    CString m_strLabel;
};
