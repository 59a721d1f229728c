#pragma once
// The choice of one item of a list (dialog 575): the first item given is
// selected; OK keeps the selected item's text.
#include "platform/afx/CArray.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgSelectItem : public CDialog {
public:
    static constexpr int IDC_ITEMS = 1000;

    explicit CDlgSelectItem(CWnd* pParent = nullptr) : CDialog(IDD_SELECT_ITEM, pParent) {}

    // The items, the one selected first, whether Cancel is hidden, and the
    // caption (empty: the program's name).
    void SetChoices(const CStringArray& items, int nFirst, BOOL bHideCancel, const CString& caption);
    const CString& GetSelectedText() const { return m_strSelected; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    CStringArray m_items;
    int m_nFirst = 0;
    BOOL m_bHideCancel = FALSE;
    CString m_strCaption;
    CString m_strSelected;
};
