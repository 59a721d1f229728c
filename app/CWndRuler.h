#pragma once
// A ruler along the top (orientation 0) or the left (1) of a document
// window. For now it is made and placed; its graduations and guides come
// with the rulers' own work.
#include "platform/win/CWnd.h"

class CTavixView;

class CWndRuler : public CWnd {
    DECLARE_DYNAMIC(CWndRuler)
public:
    static constexpr int kThickness = 25;

    BOOL CreateForView(CTavixView* pView, int nOrientation, CWnd* pParent);
    // Takes its place along the parent's client area.
    void RecalcLayout();
    int GetOrientation() const { return m_nOrientation; }

protected:
    afx_msg void OnPaint();

    CTavixView* m_pView = nullptr;
    int m_nOrientation = 0;

    DECLARE_MESSAGE_MAP()
};
