#pragma once
// A button that looks pushed while the mouse is over it: it holds the mouse
// until the pointer leaves, then looks released again.
#include "platform/win/CButton.h"

class CNouveauBouton : public CButton {
    DECLARE_DYNAMIC(CNouveauBouton)
public:
    BOOL IsHovered() const { return m_bHover; }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    BOOL m_bHover = FALSE;

    DECLARE_MESSAGE_MAP()
};
