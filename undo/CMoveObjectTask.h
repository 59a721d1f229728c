#pragma once
// CMoveObjectTask: moves the selected objects by an offset in document
// units; undo moves them back.
#include "undo/CTask.h"

#include <vector>

class CDraw;
class CTmpGroup;

class CMoveObjectTask : public CTask {
public:
    // Records the group's members; the group itself is not kept.
    CMoveObjectTask(CTavixDoc* pDoc, CTmpGroup* pGroup, int dx, int dy);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(51461); }

private:
    void MoveBy(int dx, int dy);

    std::vector<CDraw*> m_objects;
    int m_dx;
    int m_dy;
};
