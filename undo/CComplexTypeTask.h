#pragma once
// CComplexTypeTask: a group's complex type exchanged. Neither the page nor
// the selection changes and nothing repaints: the composite builders that
// use it repaint afterwards.
#include "undo/CTaskTmpGroup.h"

class CComplexDraw;

class CComplexTypeTask : public CTaskTmpGroup {
public:
    CComplexTypeTask(CTavixDoc* pDoc, CComplexDraw* pGroup, int type);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nType;
    CComplexDraw* m_pGroup; // not owned
};
