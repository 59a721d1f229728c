#pragma once
// The frame's status bar (its message pane) and the progress control that
// a status bar may show at its right end.
#include "platform/win/CWnd.h"

class CFrameWnd;

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    // Attaches to the frame's status bar and shows it.
    BOOL Create(CFrameWnd* pParentWnd);
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
    CString GetPaneText(int nIndex) const;
    // Places a control at the right end of the bar.
    void AddPermanentControl(CWnd* pControl);
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    // A hidden progress bar owned by the object.
    BOOL Create();
    void SetRange32(int nLower, int nUpper);
    int SetPos(int nPos);
    int GetPos() const;
};
