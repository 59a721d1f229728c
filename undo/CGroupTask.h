#pragma once
// CGroupTask: builds a group of the selected objects (bGroup) or takes a
// group apart, as one undo step. A group taken out of the page belongs to
// the task; its children are then back in the page.
#include "undo/CTaskTmpGroupZorder.h"

#include <vector>

class CComplexDraw;

class CGroupTask : public CTaskTmpGroupZorder {
public:
    CGroupTask(CTavixDoc* pDoc, BOOL bGroup);
    ~CGroupTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    CComplexDraw* GetGroup() const { return m_pGroup; }

private:
    void BuildGroup(CPage* pPage);
    void PutGroupIn(CTavixDoc* pDoc);
    void TakeGroupOut(CTavixDoc* pDoc);
    void RemoveCaret();
    // An object's place in its parent before any transformation: a moved
    // or turned object's differs from its present one, and the page's
    // record keeps both.
    struct UntransformedPlace {
        CDraw* pObject;
        CDraw* pParent;
        CPoint at;
    };
    void KeepUntransformedPlace(CDraw* pObject);
    void RestoreUntransformedPlaces();

    BOOL m_bGroup;
    BOOL m_bOwnsGroup;
    CComplexDraw* m_pGroup = nullptr;
    CPoint m_ptGroupOrigin;
    CDraw* m_pGroupPredecessor = nullptr;
    // Of the grouped objects (grouping) or of the group (ungrouping), as
    // they were before the task: putting back their parents' records gives
    // them back.
    std::vector<UntransformedPlace> m_untransformedPlaces;
};
