#pragma once
// A palette: a tool bar that pops up beside a button of another bar, runs
// the command of the button the mouse is released on, and hides again.
// Moving onto another palette button of the parent bar opens that palette.
#include "app/CNouvelleBar.h"

#include <QPoint>

// Whether a command opens a palette of the graphics bar or the zoom palette.
BOOL IsDropDownOpenerCommand(UINT nID);

class CBarDropDown : public CNouvelleBar {
    DECLARE_DYNAMIC(CBarDropDown)
public:
    // Made hidden, without wrapping or caption; 0 on success.
    int CreateDropDown(CFrameWnd* pParent, UINT nID, UINT nIDResource, CNouvelleBar* pParentBar, int nButtonIndex,
                       BOOL bIgnoreFirstRelease, int nDockKind, UINT nIDBitmap);
    // Floats the palette once, hidden; n buttons a row (0 one row).
    void PrepareFloating(int n);
    // Shows the palette with its top-left at (x, y) on the screen; above by
    // its height plus nStep when it would leave the bottom of the screen,
    // else left by its width plus nStep when it would leave the right.
    void Popup(DWORD dwStyle, int x, int y, int nStep);
    // Hides the palette and its frame.
    void Close();

    int m_nButtonIndex = -1;
    CNouvelleBar* m_pParentBar = nullptr;
    BOOL m_bReleased = FALSE;
    BOOL m_bIgnoreFirstRelease = FALSE;

protected:
    // A press beside the buttons drags the palette until the release.
    BOOL m_bDragging = FALSE;
    QPoint m_ptDragOffset;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT, CPoint) {}

    DECLARE_MESSAGE_MAP()
};
