#pragma once
// An up-down control that drives a CEditFloat buddy: value, range and step
// live in the buddy. The arrows step it (their own position, 0 to 1000, is
// put back to 500 near either end so holding an arrow never stops), and a
// vertical drag with the right button steps it once per pixel, upward
// increasing. Without a buddy (or with one that is not a CEditFloat) the
// operations do nothing and answer 0.0.
#include "widgets/PavoUIO.h"
#include "platform/win/CSpinButtonCtrl.h"

class CEditFloat;

class PAVOUIO_EXPORT CSpinCtrlFloat : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CSpinCtrlFloat)
public:
    CSpinCtrlFloat() = default;

    virtual void SetStep(double step);
    virtual double GetStep();
    // Answers the previous buddy.
    virtual CWnd* SetBuddy(CWnd* pBuddy);
    virtual CWnd* GetBuddy();
    virtual void GetRange(double* pMin, double* pMax);
    // The arrows' range becomes 0..1000, then the buddy's range is set.
    virtual void SetRange(double min, double max);
    virtual double GetValue();
    // The arrows go back to 500, then the buddy shows the value.
    virtual void SetValue(double value);

protected:
    afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    BOOL m_bRButtonDown = FALSE;
    BOOL m_bDragging = FALSE;
    POINT m_ptLast;   // client coordinates
    POINT m_ptOrigin; // screen position of the pointer when the button went down

private:
    CEditFloat* Buddy();

    DECLARE_MESSAGE_MAP()
};
