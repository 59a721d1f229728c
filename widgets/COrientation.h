#pragma once
// A circular picker of one of eight directions, in degrees counter-clockwise
// from the right (0, 45, ... 315). A click in another direction's sector
// stores it, repaints and tells the parent (WM_CONTROLCHANGED, wParam the
// direction, lParam 2).
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

class PAVOUIO_EXPORT COrientation : public CWnd {
    DECLARE_DYNAMIC(COrientation)
public:
    COrientation() = default;

    // The direction of a click at (dx, dy) from the centre, screen y downward.
    static int DirectionOf(int dx, int dy);

    int m_nDirection = 0; // written by the owner before the first paint

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
