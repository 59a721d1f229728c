#pragma once
// The list box over QListWidget, with one or several selected lines
// (LBS_MULTIPLESEL, LBS_EXTENDEDSEL). LB_ERR answers failed look-ups.
#include "platform/win/CWnd.h"

constexpr int LB_ERR = -1;

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const;
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem); // -1 appends
    int DeleteString(UINT nIndex); // answers the lines left
    void ResetContent();
    void GetText(int nIndex, CString& rString) const;
    // Single selection: the selected line, LB_ERR when none.
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // Multiple selection.
    int GetSel(int nIndex) const; // >0 selected, 0 not, LB_ERR out of range
    int SetSel(int nIndex, BOOL bSelect = TRUE); // -1: every line
    int GetSelCount() const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
};
