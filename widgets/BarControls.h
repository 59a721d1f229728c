#pragma once
// The small controls of the frame's tool bars: a combo box that hands the
// keyboard back to the document view on Enter, Tab or Escape, the digits-only
// record box of the mail-merge bar, and a list box with an icon before each
// line.
#include "widgets/PavoUIO.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CEdit.h"
#include "platform/win/CListBox.h"

// The number a text begins with, after blanks and a sign, as atoi reads it,
// but held at the int range: "99999999999" is INT_MAX, never undefined.
PAVOUIO_EXPORT int LeadingNumber(const CString& text);

// Made on a bar over a rectangle of the bar's window: a drop-down list, or
// with bEditable an edit field with a list.
PAVOUIO_EXPORT QComboBox* MakeBarCombo(CWnd* pBar, const RECT& rect, UINT nID, bool bEditable);

class PAVOUIO_EXPORT CMyComboBox : public CComboBox {
    DECLARE_DYNAMIC(CMyComboBox)
public:
    // Closes the list and asks the frame to focus the view (WM_FOCUSVIEW).
    void ReturnFocus();
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

class PAVOUIO_EXPORT CMyEdit : public CEdit {
    DECLARE_DYNAMIC(CMyEdit)
public:
    // A right-aligned edit on a bar.
    BOOL CreateOnBar(CWnd* pBar, const RECT& rect, UINT nID);
    // Digits pass; Enter sends WM_GOTORECORD with the number to the parent;
    // any other character beeps.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

// Extended style: a right-aligned list shortens its lines in the middle of
// a path.
constexpr DWORD WS_EX_RIGHT = 0x1000;

class PAVOUIO_EXPORT CIconListBox : public CListBox {
    DECLARE_DYNAMIC(CIconListBox)
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kIconIndent = 24;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, DWORD dwExStyle = 0);
    // The line and, when the index is valid, its icon (null for none); a
    // negative index comes back unchanged.
    int AddItem(LPCTSTR text, HICON icon);
    HICON GetItemIcon(int nIndex) const;

    // Each line shows its icon.
    BOOL m_bIcons = FALSE;
    DWORD m_dwExStyle = 0;
};
