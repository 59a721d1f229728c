#pragma once
// CChangePavonelPaperTask: a page laid out for a catalogue paper: its size,
// orientation, label grid, guide lines and edit zones. The first Do reads
// the chosen paper and records both the page's former layout and the one
// applied, so that undo and redo need neither the caller's record nor the
// catalogue again.
#include "data/CPaperInfo.h"
#include "platform/afx/CRect.h"
#include "resources/StringIds.h"
#include "undo/CTask.h"

class CPage;

class CChangePavonelPaperTask : public CTask {
public:
    // pChosen is read by the first Do only; layoutMode is passed to the
    // page's layout (non-zero: the objects follow a new label grid).
    CChangePavonelPaperTask(CTavixDoc* pDoc, int pageIndex, const CPaperInfo* pChosen, int layoutMode);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_CHANGE_PAPER); }

private:
    struct GridValues {
        CPoint step;
        CSize size;
        CPoint origin;
        int gridId = -1;
        int optionA = 0, optionB = 0;
        int columns = 0, rows = 0;
    };
    void Apply(CPage* pPage, const CPaperInfo& paper, int halfTurn, bool bPrevious) const;

    int m_nPage;
    CPaperInfo m_previous;
    CPaperInfo m_applied;
    BOOL m_bPerformed = FALSE;
    const CPaperInfo* m_pChosen;
    GridValues m_grid; // the page's, at the first Do
    int m_nHalfTurn = 0;
    int m_margins[4] = {}; // top, bottom, left, right at the first Do
    int m_nLayoutMode;
};
