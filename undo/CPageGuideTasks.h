#pragma once
// Guide lines laid over the current page in one step: the page divided
// into equal parts (CPartagePageTask) or lines at a regular step from an
// origin (CQuadrillePageTask). The page's guide lines stay unless the
// command that builds the task had the user agree to delete them (its
// question, string 51535); the result replaces the page's lines as one undo
// step.
#include "undo/CEditGuideLinesTask.h"
#include "resources/StringIds.h"

// The lines a guide task starts from and adds, not owned by the page.
struct GuideLists {
    std::vector<CGuideLine*> horz, vert;
};

class CPartagePageTask : public CEditGuideLinesTask {
public:
    // rows - 1 horizontal and columns - 1 vertical lines at equal divisions.
    CPartagePageTask(CTavixDoc* pDoc, int rows, int columns, BOOL bDeleteGuides);
    const char* GetName() override { return LoadName(IDS_UNDO_SHARE_PAGE); }

private:
    CPartagePageTask(CTavixDoc* pDoc, GuideLists lists);
};

class CQuadrillePageTask : public CEditGuideLinesTask {
public:
    // Lines from the page's corner plus the origin, every step while inside
    // the page; a step of 0 adds none in that direction.
    CQuadrillePageTask(CTavixDoc* pDoc, int stepY, int stepX, int originY, int originX,
                       BOOL bDeleteGuides);
    const char* GetName() override { return LoadName(IDS_UNDO_GRID_PAGE); }

private:
    CQuadrillePageTask(CTavixDoc* pDoc, GuideLists lists);
};
