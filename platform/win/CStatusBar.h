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

    // The panes: pane 0 the message pane, the others at the right with
    // their ids' strings ("MAJ", ...); an indicator is dimmed while its key
    // is off or the platform cannot tell (GetKeyState).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const;
    // Lights the indicators whose lock is on; run on idle.
    void UpdateIndicators();
    virtual void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    // The pane's rectangle in the bar's client coordinates.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
};

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    // A hidden progress bar owned by the object.
    BOOL Create();
    void SetRange32(int nLower, int nUpper);
    int SetPos(int nPos);
    int GetPos() const;
};
