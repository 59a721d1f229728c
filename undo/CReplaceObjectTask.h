#pragma once
// CReplaceObjectTask: one object leaves and another takes its place and its
// stacking position, as one undo step made of a deletion and a creation.
#include "platform/afx/CRect.h"
#include "undo/CMultiTask.h"

class CComplexDraw;
class CDraw;

class CReplaceObjectTask : public CMultiTask {
public:
    // Kinds: 0 "Clone en Original", 1 the same for a clone (its source is
    // selected afterwards), 2 "Remodelage", 3 "Modifier objet" (centres
    // kept for 0 to 3), 4 "Modifier objet" keeping the top-left offset,
    // 5 "Modifier objet" replacing the whole selection, in front of the
    // page. pNew must not be in any page yet.
    CReplaceObjectTask(CTavixDoc* pDoc, CDraw* pOld, CDraw* pNew, int kind);

    void Do(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void SelectCloneSource(CTavixDoc* pDoc);

    int m_nKind;
    CDraw* m_pNew;
    CDraw* m_pPredecessor = nullptr;
    CComplexDraw* m_pContainer = nullptr;
    CDraw* m_pCloneSource = nullptr;
};
