#pragma once
// The combo box over QComboBox: a drop-down list (CBS_DROPDOWNLIST) or an
// edit field with a list (CBS_DROPDOWN). CB_ERR answers failed look-ups.
#include "platform/win/CWnd.h"

#include <QComboBox>

constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // A combo child of the parent (CBS_DROPDOWN: with an edit field); a
    // choice from the list sends CBN_SELCHANGE to the parent.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect); // -1 empties the selection; CB_ERR when out of range
    int AddString(LPCTSTR lpszString); // sorted when the style has CBS_SORT
    int InsertString(int nIndex, LPCTSTR lpszString); // -1 appends
    int DeleteString(UINT nIndex);
    void ResetContent();
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    // Exact, case-insensitive match after nStartAfter (-1: from the start).
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // Selects the first item that starts with the text (case-insensitive).
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    BOOL LimitText(int nMaxChars);
    // The open list's height, in items.
    void SetDropDownHeight(int nItems);
    int GetDropDownHeight() const;
};

// The widget of a combo box: tells its parent when the list opens and closes.
class CComboBoxWidget : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;
    bool IsDropped() const { return m_dropped; }

private:
    bool m_dropped = false;
};
