#pragma once
// The list box over QListWidget, with several selected lines
// (LBS_MULTIPLESEL, LBS_EXTENDEDSEL). LB_ERR answers failed look-ups.
#include "platform/win/CWnd.h"

constexpr int LB_ERR = -1;

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const;
    int AddString(LPCTSTR lpszItem);
    // Before line nIndex; -1 appends. Answers the new line's index.
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex); // answers the lines left
    void ResetContent();
    void GetText(int nIndex, CString& rString) const;
    int GetSel(int nIndex) const; // >0 selected, 0 not, LB_ERR out of range
    int SetSel(int nIndex, BOOL bSelect = TRUE); // -1: every line
    int GetSelCount() const;
    // Lines nFirst to nLast (included) selected or not, in one step.
    int SelItemRange(BOOL bSelect, int nFirst, int nLast);
    // The single selection: LB_ERR when none; -1 clears it.
    int GetCurSel() const;
    int SetCurSel(int nIndex);
    // A value the program keeps with a line.
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
};
