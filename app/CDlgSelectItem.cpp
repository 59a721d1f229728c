/*
 * Shows a list of strings and keeps the text of the one chosen. SetChoices must come before the
 * dialog opens, because OnInitDialog fills the list, caption and buttons from the stored values
 * once; after OK, the caller reads the text with GetSelectedText.
 */
#include "app/CDlgSelectItem.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"
#include "resources/StringIds.h"

namespace {

const bool registeredSelectItem = CDialogTemplate::Register(IDD_SELECT_ITEM, [](CDialogTemplate& t) {
    auto* column = new QVBoxLayout;
    column->addWidget(t.ListBox(CDlgSelectItem::IDC_ITEMS));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
    t.Window()->setMinimumSize(t.DialogUnits(160, 120));
});

} // namespace

void CDlgSelectItem::SetChoices(const CStringArray& items, int nFirst, BOOL bHideCancel, const CString& caption)
{
    // Cleared first, so a second call replaces the choices instead of adding to them.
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
    CString caption = m_strCaption;
    if (caption.IsEmpty())
        caption.LoadString(IDS_PRODUCT_NAME);
    SetWindowText(caption);
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS))) {
        for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
            list->AddString(m_items[i]);
        list->SetCurSel(m_nFirst);
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL); cancel && m_bHideCancel)
        cancel->ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgSelectItem::OnOK()
{
    // With nothing selected the dialog still closes with OK, and m_strSelected keeps its earlier
    // value.
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS)); list && list->GetCurSel() >= 0)
        list->GetText(list->GetCurSel(), m_strSelected);
    CDialog::OnOK();
}
