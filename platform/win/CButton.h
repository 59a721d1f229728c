#pragma once
// Push buttons, check boxes, radio buttons and group boxes over Qt's buttons.
#include "platform/win/CWnd.h"

#include <vector>

class QAbstractButton;

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    // A push button child of the parent; a click sends BN_CLICKED to it.
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

protected:
    // Makes the new button widget (a child of its parent window) this
    // object's window; deletes it on failure.
    BOOL AdoptButton(QAbstractButton* button, DWORD dwStyle, const RECT& rect, UINT nID);

public:

    // The picture :/pavonel/bitmaps/<id>.png on the button, its light grey
    // (192, 192, 192) taken as the button's face colour; FALSE when missing.
    BOOL SetFaceBitmap(UINT nBitmapId);

    int GetCheck() const;
    void SetCheck(int nCheck);

    // The radio buttons of the group that holds a radio button, in tab
    // order: from the control with WS_GROUP at or before it to the next one.
    static std::vector<HWND> RadioGroup(HWND radio);
};

// The same on a dialog's button: the dialog item nID shows bitmap nBitmapId
// beside its text, which keeps its mnemonic.
BOOL SetDlgItemFaceBitmap(CWnd& dialog, int nID, UINT nBitmapId);

