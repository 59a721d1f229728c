#pragma once
// A picture control with a selection rectangle of fixed proportions that
// slides along the picture's long axis, and dividing lines that cut the
// selection (or the whole picture) into equal pieces. Releasing the button
// after a drag tells the parent (WM_CONTROLCHANGED, wParam 0, lParam the
// address of the position, a double). Needs SS_NOTIFY for the mouse.
#include "widgets/PavoUIO.h"
#include "widgets/CBitmapCtrl.h"

class PAVOUIO_EXPORT CBitmapCtrlWithRect : public CBitmapCtrl {
    DECLARE_DYNAMIC(CBitmapCtrlWithRect)
public:
    CBitmapCtrlWithRect() = default;

    void SetRatio(int width, int height);
    // The selection in client coordinates; a position that would put it past
    // the control's edge is moved back. Empty without picture, client or ratio.
    void GetSelectionRect(RECT* pRect);
    double GetPosition() const { return m_dPosition; }
    void SetPosition(double position) { m_dPosition = position; }

    // Written by the owner.
    BOOL m_bShowSelection = FALSE;
    int m_nDivisions = 0;
    int m_nDivisionDirection = 0; // 0 vertical lines, otherwise horizontal

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    double m_dPosition = 0.0; // offset along the free axis, a fraction of the shown picture
    int m_nRatioWidth = 1;
    int m_nRatioHeight = 1;
    BOOL m_bDragging = FALSE;
    int m_nOrientation = 1; // 1 slides horizontally, 0 vertically
    CPoint m_ptLast;

private:
    // The selection frame and the dividing lines; drawn again, erased.
    void DrawFrame(CDC& dc);

    DECLARE_MESSAGE_MAP()
};
