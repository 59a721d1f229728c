#pragma once
// CTTCaret: the caret of a graphic-text block, a segment drawn in XOR on
// the view and oriented like the characters. One is embedded in each block.
// States: hidden; shown and drawn; shown and erased between two blinks.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"

class CDC;
class CPageViewLink;

class CTTCaret {
public:
    // Start and direction of the segment, in the block's coordinates; the
    // view is taken only while the display is not suspended.
    void SetRect(int x, int y, int dx, int dy, CPageViewLink* pView);
    // Where the block is drawn, the view's scroll origin and zoom; draws
    // nothing.
    void SetPosition(int x, int y, int scrollX, int scrollY, double zoom);
    // Like SetPosition, erasing the segment when the place changes; a
    // hidden caret becomes shown and drawn, a shown one waits for the blink.
    void MoveTo(int x, int y, int scrollX, int scrollY, double zoom);
    // The device rectangle the segment spans, normalised.
    void GetDeviceRect(RECT* pOut) const;
    // Draws the segment in XOR. Without a clip this is the blink and flips
    // m_bDrawn; with one, a repaint draws a drawn segment again within it,
    // on the painting context when given.
    void XorDraw(const RECT* pClip, CDC* pPaintDC = nullptr);
    void Show();
    void Hide();

    CPoint m_ptStart;
    CSize m_szDir;
    int m_nPenWidth = 2; // device pixels
    CPageViewLink* m_pView = nullptr;
    BOOL m_bDrawn = FALSE;
    BOOL m_bShown = FALSE;
    CPoint m_ptScroll;
    CPoint m_ptBlockPos;
    double m_dViewZoom = 1.0;

private:
    CPoint DevicePoint(CPoint doc) const;
};
