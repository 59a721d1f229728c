#pragma once
// The status bar's progress bar: a percentage drawn over the right two
// thirds of the message pane, white figures on blue over the filled part
// and blue figures on the button face over the rest.
#include "platform/win/CWnd.h"

class CProgressBar : public CWnd {
    DECLARE_DYNAMIC(CProgressBar)
public:
    // A hidden child of the status bar, id 100000.
    BOOL CreateIn(CWnd* pStatusBar);
    // 0 to 100; repaints at once.
    void SetPercent(int nPercent);
    int GetPercent() const { return m_nPercent; }

protected:
    afx_msg void OnPaint();

    int m_nPercent = 0;

    DECLARE_MESSAGE_MAP()
};
