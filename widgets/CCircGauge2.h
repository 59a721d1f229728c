#pragma once
// A circular dial with a red needle on which the user picks an angle by
// pressing and dragging; full circle, or the upper half standing on the
// bottom of the control. The gauge tells its parent the angle under the
// mouse (WM_VALUECHANGED, wParam its id, lParam a double* in degrees) and
// never moves its needle by itself: the owner answers with SetAngle.
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

class PAVOUIO_EXPORT CCircGauge2 : public CWnd {
    DECLARE_DYNAMIC(CCircGauge2)
public:
    CCircGauge2() = default;

    // Radians, counter-clockwise from the right (from the top in half mode).
    void SetAngle(double radians);
    double GetAngle() const { return m_dAngle; }

    int m_nTickSteps = 24; // tick places on a full turn
    BOOL m_bHalfCircle = FALSE;
    BOOL m_bSunken = TRUE; // a dark and a light rim

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    int m_nDrag = 0; // 0 idle, 2 just pressed, 1 dragging
    double m_dAngle = 0.0;
    int m_nCx = 0;
    int m_nCy = 0;
    int m_nRadius = 0; // 0: the geometry is computed at the next paint

private:
    void ComputeGeometry();
    // The direction of a point from the centre in degrees, as sent.
    double AngleOf(CPoint point) const;
    void SendValue(double degrees);

    DECLARE_MESSAGE_MAP()
};
