#pragma once
// The tab control: a row of tabs; choosing one tells the parent
// (WM_NOTIFY, TCN_SELCHANGE). The pages are the parent's own windows.
#include "platform/win/CWnd.h"

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    // Answers the new tab's index, -1 without a window.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int GetCurSel() const;
    // Selects without telling the parent; answers the previous tab.
    int SetCurSel(int nItem);
    int GetItemCount() const;
    BOOL DeleteAllItems();
    // Every tab the size given in pixels, whatever its text; answers the
    // size before (0 x 0 while the tabs took their texts' sizes).
    CSize SetItemSize(CSize size);
};

// The window class name of tab controls.
constexpr const char* WC_TABCONTROL = "SysTabControl32";
