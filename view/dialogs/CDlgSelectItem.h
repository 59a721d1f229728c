#pragma once
// The choice of one item of a list (dialog 575): the list shows the items
// from the first one given; its first line starts chosen. A double click
// chooses the line and ends the dialog once the button is released. With
// the no-cancel flag "Annuler" is hidden and Escape does nothing.
#include "platform/afx/CArray.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgSelectItem : public CDialog {
public:
    static constexpr int IDC_ITEMS = 1597;

    explicit CDlgSelectItem(CWnd* pParent = nullptr) : CDialog(IDD_SELECT_ITEM, pParent) {}

    // The items, the first one shown, whether Cancel is hidden, and the
    // caption (empty: the dialog's own, "Faites votre choix").
    void SetChoices(const CStringArray& items, int nFirst, BOOL bHideCancel, const CString& caption);
    const CString& GetSelectedText() const { return m_strSelected; }
    // The chosen line, counted from the first item shown.
    int GetSelectedPosition() const { return m_nSelected; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChange();
    afx_msg void OnDblClk();
    DECLARE_MESSAGE_MAP()

    CStringArray m_items;
    int m_nFirst = 0;
    BOOL m_bHideCancel = FALSE;
    CString m_strCaption;
    CString m_strSelected;
    int m_nSelected = 0;
    bool m_bEnding = false;
};
