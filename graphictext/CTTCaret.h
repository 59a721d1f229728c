#pragma once
// CTTCaret: the caret of a graphic-text block, a segment drawn in XOR on
// the view and oriented like the characters. One is embedded in each block.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"

class CPageViewLink;

class CTTCaret {
public:
    // Start and direction of the segment, in the block's coordinates; the
    // view is taken only while the display is not suspended.
    void SetRect(int x, int y, int dx, int dy, CPageViewLink* pView);
    // Where the block is drawn, the view's scroll origin and zoom; draws
    // nothing.
    void SetPosition(int x, int y, int scrollX, int scrollY, double zoom);

    CPoint m_ptStart;
    CSize m_szDir;
    int m_nPenWidth = 2; // device pixels
    CPageViewLink* m_pView = nullptr;
    BOOL m_bDrawn = FALSE;
    BOOL m_bShown = FALSE;
    CPoint m_ptScroll;
    CPoint m_ptBlockPos;
    double m_dViewZoom = 1.0;
};
