#pragma once
// Cutting a picture into pieces laid over the page's label grid, one piece a
// cell, with new pages for the pieces a page cannot hold.
#include "platform/afx/CRect.h"

#include <vector>

class CMultiTask;
class CPageTabsLink;
class CTavixDoc;
class CTvxBmp;

struct PictureCutChoice {
    enum { kFit = 0, kCover = 1 };
    int mode = kFit;
    int pieces = 1;
    // Cover mode: which part of the overflowing picture stays, 0 to 1 along
    // the overflowing axis.
    double fraction = 0.0;
    bool overflowHorizontal = false;
};

// The pieces' windows in the scaled picture's coordinates and the picture's
// scale, without touching any object: rect is the picture's rectangle,
// cell the grid's cell size; across when the pieces run from left to right.
struct PictureCutPlan {
    double scale = 1.0;
    CRect scaled;               // rect after the scale about its centre
    std::vector<CRect> windows; // one a piece; fit mode may stop early
    int centringShift = 0;      // fit mode: added to y (across) or x (down) of every piece
};
// pScaled: the rectangle the scale really left (else computed).
PictureCutPlan PlanPictureCut(const CRect& rect, CSize cell, CPoint step, bool bAcross, const PictureCutChoice& choice,
                              const CRect* pScaled = nullptr);

// The whole cut as one composite (done as it is built): the scale, new pages
// and one created piece a cell, then the picture's deletion. The picture is
// the single selected object of the current page; null when there is none
// or the grid has no cell.
CMultiTask* CutPictureOverGrid(CTavixDoc* pDoc, CTvxBmp* pPicture, const PictureCutChoice& choice,
                               CPageTabsLink* pTabs);
