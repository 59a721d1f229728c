#pragma once
// CTwoClickTool: two-click insertion of a table, a speech bubble or a
// scroll, in any mode. The insertion command starts it; the user presses and drags the
// rectangle of the new object (a plain click gives a table of a default
// size). Each insertion is one undo step.
#include "view/tools/CViewTool.h"

struct LOGFONT;
class CTableau;

class CTwoClickTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    // A mode change while the insertion waits or drags: the band goes, the
    // prepared table with it, and the mouse is free again.
    void Cancel() override;

    // The table (owned from now on) or the bubble is drawn as a rectangle
    // with the mouse.
    void BeginTableInsertion(CTableau* pTable);
    void BeginBubbleInsertion();
    // orientation 0: rolls at the left and right; else at the top and bottom.
    void BeginScrollInsertion(int orientation);
    void MoveTwoClickInsertion(UINT nFlags, CPoint point);
    void ReleaseTableInsertion(CPoint point);
    // A bubble or (scroll true) a scroll over the band dragged.
    void ReleaseTextShapeInsertion(CPoint point, bool scroll);
    // A letter typed with nothing selected, answered "Oui": a text frame
    // half the page's (or part's) size, a quarter of it in from the
    // part's origin, edited at once in text-block mode; one undo step.
    void CreateTextBlock();

private:
    void DrawInsertionRubber(CDC* pDC);
    // The document rectangle of the two corners, from (0, 0).
    CRect InsertionRect() const;

    POINT m_corners[2] = {}; // the press and the pointer, device pixels
    int m_cornerCount = 0;   // index of the last corner set
    int m_scrollOrientation = 0;
};
