#pragma once
// The list control in its report view: rows of texts in columns, each row
// with an item value of the caller's, single selection kept in sight. It
// tells its parent (WM_NOTIFY) of a row's selection gained or lost
// (LVN_ITEMCHANGED, NMLISTVIEW), a click and a double click (NM_CLICK,
// NM_DBLCLK, NMITEMACTIVATE) and a click on a column's header
// (LVN_COLUMNCLICK).
#include "platform/win/CWnd.h"

constexpr UINT LVN_ITEMCHANGED = UINT(-101);
constexpr UINT LVN_COLUMNCLICK = UINT(-108);
constexpr UINT NM_CLICK = UINT(-2);
constexpr UINT NM_DBLCLK = UINT(-3);

constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr int LVCFMT_LEFT = 0;
constexpr UINT LVHT_ONITEM = 0xE;
constexpr UINT LVHT_NOWHERE = 0x1;

// A list's style bits in a dialog template.
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;

inline constexpr const char* WC_LISTVIEW = "SysListView32";

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{0, 0};
    LPARAM lParam = 0;
};

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{0, 0}; // client coordinates of the list
    LPARAM lParam = 0;
};

struct LVHITTESTINFO {
    POINT pt{0, 0};
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

// Answers < 0, 0 or > 0 as the first row's value sorts before, with or after
// the second's.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    int InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    // The column's header text.
    BOOL SetColumnText(int nCol, LPCTSTR lpszHeading);
    CString GetColumnText(int nCol) const;
    int GetColumnWidth(int nCol) const;

    // Answers the new row's index, -1 without a window.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetItemCount() const;
    BOOL DeleteAllItems();

    // LVNI_SELECTED after nItem (-1: from the start); -1 when none.
    int GetNextItem(int nItem, int nFlags) const;
    // LVIS_SELECTED in the mask selects (or unselects) the row, alone in a
    // single-selection list, besides the others in a list of several; the
    // parent is told as for the user's choice.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    // The row and column under pInfo->pt (client coordinates); the row, or -1.
    int SubItemHitTest(LVHITTESTINFO* pInfo) const;
    // Orders the rows by their item values, ascending; equal rows keep
    // their order.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
};
