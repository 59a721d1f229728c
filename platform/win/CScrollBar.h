#pragma once
// A scroll-bar control over a QScrollBar. Its user actions reach a notify
// window as WM_HSCROLL or WM_VSCROLL (code and position in wParam, the bar's
// window in lParam), as a bar control tells its parent; the frame's bars
// tell the view they belong to.
#include "platform/win/CWnd.h"

class QScrollBar;

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    // Attaches to the bar; its messages go to pNotify (not owned).
    BOOL AttachBar(QScrollBar* pBar, CWnd* pNotify);
    void SetNotifyWindow(CWnd* pNotify) { m_pNotify = pNotify; }

    // Positions run from nMin to nMax with a thumb of nPage positions; a
    // page that covers the whole range leaves a bar with nothing to scroll.
    void SetScrollInfo(int nMin, int nMax, int nPage, BOOL bRedraw = TRUE);
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const;
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;

private:
    void Notify(UINT nCode, int nPos);
    QScrollBar* Bar() const;

    CWnd* m_pNotify = nullptr;
    bool m_bSetting = false;
};

// Lines scrolled per wheel notch (the desktop's setting; 3 by default).
int GetWheelScrollLines();
