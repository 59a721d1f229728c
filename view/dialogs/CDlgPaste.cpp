#include "view/dialogs/CDlgPaste.h"

#include "app/Utf8Text.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

constexpr int IDC_FORMATS = 533;

const bool registeredPasteSpecial = CDialogTemplate::Register(IDD_PASTE_SPECIAL, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Collage spécial"));
    auto* buttons = t.OkCancelRow();
    auto* column = new QVBoxLayout;
    column->addWidget(t.Static(IDC_STATIC, "&Formats disponibles :"));
    column->addWidget(t.ComboBox(IDC_FORMATS));
    column->addLayout(buttons);
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(200, 0).width());
});

UINT KindName(int kind)
{
    switch (kind) {
    case 1: return 51437;
    case 2: return 51438;
    case 3: return 51439;
    case 4: return 226;
    case 6: return 100;
    default: return 0;
    }
}

} // namespace

BOOL CDlgPaste::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FORMATS));
    for (int kind : m_kinds) {
        CString name;
        name.LoadString(KindName(kind));
        list->AddString(name);
    }
    if (!m_kinds.empty())
        list->SetCurSel(0);
    return TRUE;
}

void CDlgPaste::OnOK()
{
    const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_FORMATS))->GetCurSel();
    m_nChosen = sel >= 0 && sel < int(m_kinds.size()) ? m_kinds[size_t(sel)] : 0;
    CDialog::OnOK();
}
