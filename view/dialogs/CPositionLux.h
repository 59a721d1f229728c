#pragma once
// A disc on which the user places a light spot, read as a distance from the
// centre (percent of the radius, not limited to 100) and an angle (degrees
// clockwise on the screen from the right, -89 to 270). After a click it asks
// the effects dialog around its page to rebuild the preview.
#include "platform/win/CWnd.h"

class CPositionLux : public CWnd {
    DECLARE_DYNAMIC(CPositionLux)
public:
    CPositionLux() = default;

    int m_nLightX = 0; // the spot in client coordinates; (0, 0): not placed yet
    int m_nLightY = 0;
    int m_nDistance = 0;
    int m_nAngle = 0;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    CRect DiscRect() const;

    DECLARE_MESSAGE_MAP()
};
