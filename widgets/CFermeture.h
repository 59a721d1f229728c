#pragma once
// A black arrow that folds and unfolds a part of a dialog. Each click
// toggles the open flag and tells the parent (WM_HIDEPANELTOGGLED, 0, 0),
// which rearranges its controls and so repaints the arrow.
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

class PAVOUIO_EXPORT CFermeture : public CWnd {
    DECLARE_DYNAMIC(CFermeture)
public:
    CFermeture() = default;

    // Toggles and tells the parent, as a click does.
    void Toggle();

    BOOL m_bOpen = TRUE;
    BOOL m_bHorizontal = TRUE; // FALSE: the panel folds vertically (arrow up or down)

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
