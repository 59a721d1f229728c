#pragma once
// CShowOneCardTask: the page shows one label of its sheet (part 1) or the
// whole sheet (part 0). Undo gives back the part shown before.
#include "undo/CTaskWithPageChange.h"
#include "resources/StringIds.h"

class CShowOneCardTask : public CTaskWithPageChange {
public:
    CShowOneCardTask(CTavixDoc* pDoc, int part);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_SHOW_ONE_CARD); }

private:
    void Show(CTavixDoc* pDoc, int part);

    int m_nPart;
    int m_nFormerPart = 0;
};
