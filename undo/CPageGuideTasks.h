#pragma once
// Guide lines laid over the current page in one step: the page divided
// into equal parts (CPartagePageTask) or lines at a regular step from an
// origin (CQuadrillePageTask). Each is a composite of an optional removal of
// the page's guide lines (when the command had the user agree to it) and one
// addition per new line, horizontal lines top to bottom first, then vertical
// lines left to right; the stack's first Do performs them.
#include "resources/StringIds.h"
#include "undo/CMultiTask.h"

class CPageGuidesTask : public CMultiTask {
public:
    // At most this many new lines in each direction: a tiny step would
    // otherwise make millions of tasks.
    static constexpr int kMaxLines = 1000;

protected:
    CPageGuidesTask(CTavixDoc* pDoc, BOOL bDeleteGuides);
    // A new line for the addition list; FALSE once the direction is full.
    BOOL AddLine(int orientation, long long position);

    CPoint m_origin; // the page's corner, or the shown part's
    CSize m_size;    // what the page shows
    int m_nLines[2] = {0, 0};
};

class CPartagePageTask : public CPageGuidesTask {
public:
    // rows - 1 horizontal and columns - 1 vertical lines at equal divisions.
    CPartagePageTask(CTavixDoc* pDoc, int rows, int columns, BOOL bDeleteGuides);
    const char* GetName() override { return LoadName(IDS_UNDO_SHARE_PAGE); }
};

class CQuadrillePageTask : public CPageGuidesTask {
public:
    // Lines from the corner plus the origin, every step while inside the
    // page; nothing in a direction whose step is 0 or less, or whose step
    // and origin together reach the page's size.
    CQuadrillePageTask(CTavixDoc* pDoc, int stepY, int stepX, int originY, int originX, BOOL bDeleteGuides);
    const char* GetName() override { return LoadName(IDS_UNDO_GRID_PAGE); }

private:
    void AddSteps(int orientation, int step, int origin);
};
