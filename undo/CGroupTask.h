#pragma once
// CGroupTask: builds a group of the selected objects (bGroup) or takes a
// group apart, as one undo step. A group taken out of the page belongs to
// the task; its children are then back in the page.
#include "undo/CTaskTmpGroupZorder.h"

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
    void HideCaret();

    BOOL m_bGroup;
    BOOL m_bOwnsGroup;
    CComplexDraw* m_pGroup = nullptr;
    CPoint m_ptGroupOrigin;
    CDraw* m_pGroupPredecessor = nullptr;
};
