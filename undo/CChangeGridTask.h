#pragma once
// CChangeGridTask: a new label layout for a page, with the part of it
// shown; the layout and part it replaces are read at construction. Built
// for the current page it returns there to act; built for a given page (a
// page format change of every page) it acts on that page wherever the
// document is, and leaves the view to the format change, which shows the
// grid once for all its pages.
#include "platform/afx/CRect.h"
#include "resources/StringIds.h"
#include "undo/CTaskWithPageChange.h"

class CChangeGridTask : public CTaskWithPageChange {
public:
    CChangeGridTask(CTavixDoc* pDoc, int stepX, int stepY, int width, int height, int originX,
                    int originY, int gridId, int partIndex, int optionA, int optionB,
                    int columns, int rows, int gridMode, CPage* pPage = nullptr);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_CHANGE_GRID); }

    // The grid shown in the page's view (with its fold lines when bFold),
    // and the whole page in view.
    static void ShowGridTargets(CPage* pPage, BOOL bFold);

private:
    struct Grid {
        CPoint step;
        CSize size;
        CPoint origin;
        int gridId = -1;
        int part = 0;
        int optionA = 0, optionB = 0;
        int columns = 0, rows = 0;
    };
    CPage* Target(CTavixDoc* pDoc);
    static void Apply(CPage* pPage, const Grid& grid, int mode);

    Grid m_new;
    Grid m_old;
    int m_nGridMode;
    CPage* m_pPage; // not owned; null: the task's page
};
