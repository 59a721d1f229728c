#pragma once
// CBackgroundRotationTask: the page's format turned by 90, 180 or 270
// degrees; undone by the turn that completes the full circle.
#include "undo/CTaskWithPageChange.h"
#include "resources/StringIds.h"

class CBackgroundRotationTask : public CTaskWithPageChange {
public:
    CBackgroundRotationTask(CTavixDoc* pDoc, int angle) : CTaskWithPageChange(pDoc), m_nAngle(angle) {}

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_ROTATE_PAGE); }

private:
    int m_nAngle;
};
