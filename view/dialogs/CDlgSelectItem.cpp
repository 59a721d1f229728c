/*
 * Shows part of a string list and keeps the chosen line's text and position for the caller.
 * SetChoices must run before the dialog opens, since OnInitDialog fills the list from the stored
 * copy. A selection change, a double click and OK go through OnSelChange, which refreshes both
 * results.
 */
#include "view/dialogs/CDlgSelectItem.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"
#include "platform/win/WinInput.h"

#include <algorithm>

#include <QPointer>

namespace {

const bool registeredSelectItem = CDialogTemplate::Register(IDD_SELECT_ITEM, [](CDialogTemplate& t) {
    t.SetCaption("Faites votre choix");
    auto* column = new QVBoxLayout;
    column->addWidget(t.ListBox(CDlgSelectItem::IDC_ITEMS));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
    t.Window()->setMinimumSize(t.DialogUnits(160, 120));
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgSelectItem, CDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_ITEMS, OnSelChange)
    ON_LBN_DBLCLK(IDC_ITEMS, OnDblClk)
END_MESSAGE_MAP()

void CDlgSelectItem::SetChoices(const CStringArray& items, int nFirst, BOOL bHideCancel, const CString& caption)
{
    m_items.RemoveAll();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        m_items.Add(items[i]);
    m_nFirst = nFirst;
    m_bHideCancel = bHideCancel;
    m_strCaption = caption;
}

BOOL CDlgSelectItem::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS))) {
        // A negative first item counts as 0. With a first item of 2, choosing the second line
        // gives position 1, which is item 3 of the array.
        for (INT_PTR i = std::max(0, m_nFirst); i < m_items.GetSize(); ++i)
            list->AddString(m_items[i]);
        list->SetCurSel(0);
    }
    // Setting the selection from code sends no LBN_SELCHANGE, so the results are read by hand.
    OnSelChange();
    if (CWnd* cancel = GetDlgItem(IDCANCEL); cancel && m_bHideCancel)
        cancel->ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgSelectItem::OnSelChange()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS));
    m_nSelected = list ? list->GetCurSel() : LB_ERR;
    m_strSelected.Empty();
    if (list && m_nSelected >= 0)
        list->GetText(m_nSelected, m_strSelected);
}

void CDlgSelectItem::OnDblClk()
{
    OnSelChange();
    // A second double click before the release must not queue a second end.
    if (m_bEnding)
        return;
    m_bEnding = true;
    // Ended on the release, so that the release reaches no window behind.
    QPointer<QWidget> window = m_hWnd;
    // The QPointer turns null if the window is destroyed first, so the callback then leaves this
    // alone.
    AfterPrimaryButtonRelease([this, window] {
        if (window)
            CDialog::OnOK();
    });
}

void CDlgSelectItem::OnOK()
{
    OnSelChange();
    CDialog::OnOK();
}

void CDlgSelectItem::OnCancel()
{
    if (!m_bHideCancel)
        CDialog::OnCancel();
}
