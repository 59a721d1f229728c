#pragma once
// A 3 x 3 grid of points of which one is selected (0 top left, row by row,
// to 8 bottom right): the reference point of the transformation dialogs.
// A click on a point or an arrow key that moves the selection tells the
// parent (WM_CONTROLCHANGED, 0, 0); the dialog reads m_nSelected.
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

// A key press of one of the four arrows goes straight to pWnd itself and
// counts as handled, so that a dialog does not move the focus with it.
PAVOUIO_EXPORT BOOL SendArrowKeysToSelf(CWnd* pWnd, MSG* pMsg);

class PAVOUIO_EXPORT CReferencePoint : public CWnd {
    DECLARE_DYNAMIC(CReferencePoint)
public:
    CReferencePoint() = default;

    // Arrow keys go to the control itself, not to the dialog's navigation.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The centre of point i (0 to 8) in client coordinates.
    CPoint PointCentre(int i) const;

    int m_nSelected = 4; // written by the owner before the control is shown

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);

private:
    void Select(int i);

    DECLARE_MESSAGE_MAP()
};
