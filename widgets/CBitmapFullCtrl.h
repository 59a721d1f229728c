#pragma once
// A picture control with a red position marker that the user drags (the
// centre of a picture effect): a cross, or ticks on the right and bottom
// edges. Its place is kept in percent of the picture; releasing the button
// after a drag tells the parent (WM_CONTROLCHANGED, wParam (y << 8) | x,
// lParam 1). Needs the static style SS_NOTIFY for the mouse.
#include "widgets/PavoUIO.h"
#include "widgets/CBitmapCtrl.h"

class PAVOUIO_EXPORT CBitmapFullCtrl : public CBitmapCtrl {
    DECLARE_DYNAMIC(CBitmapFullCtrl)
public:
    CBitmapFullCtrl() = default;

    // x and y in percent; style 0 none, 1 cross, 2 edge ticks. The caller repaints.
    void SetMarker(int x, int y, int style);
    int GetMarkerX() const { return m_nMarkerX; }
    int GetMarkerY() const { return m_nMarkerY; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    int m_nMarkerStyle = 0;
    int m_nMarkerX = 50;
    int m_nMarkerY = 50;
    int m_nDragMode = 0; // 1 moving x (and y for the cross), 2 moving y

private:
    CPoint MarkerPoint(const CRect& picture) const;
    // Draws (and, drawn again, erases) the marker: part 0 all of it, 1 the
    // cross or the bottom tick, 2 the right tick.
    void DrawMarker(CDC& dc, int part) const;

    DECLARE_MESSAGE_MAP()
};
