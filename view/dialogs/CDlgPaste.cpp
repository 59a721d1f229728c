/*
 * Offers a list of paste kinds and remembers the one picked. The caller adds the kinds with
 * AddFormat before showing the dialog, as OnInitDialog fills the list only once, and reads GetKind
 * afterwards.
 */
#include "view/dialogs/CDlgPaste.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"
#include "resources/DialogIds.h"

namespace {

const bool registeredPasteSpecial = CDialogTemplate::Register(IDD_PASTE_SPECIAL, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Collage spécial"));
    auto* buttons = t.OkCancelRow();
    auto* column = new QVBoxLayout;
    column->addWidget(t.Static(IDC_STATIC, "&Formats disponibles :"));
    column->addWidget(t.ListBox(CDlgPaste::IDC_FORMATS));
    column->addLayout(buttons);
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(200, 0).width());
});

// Gives the string id of a kind's name, 0 for a kind it does not list, such as 5.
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

BEGIN_MESSAGE_MAP(CDlgPaste, CDialog)
    ON_LBN_DBLCLK(CDlgPaste::IDC_FORMATS, OnDoubleClickFormat)
END_MESSAGE_MAP()

void CDlgPaste::AddFormat(int kind)
{
    if (m_nFormats < kMaxFormats)
        m_formats[m_nFormats++] = kind;
}

// The test covers -1, which stands until OnOK has run and also when nothing was selected.
int CDlgPaste::GetKind() const { return m_nChosen >= 0 && m_nChosen < m_nFormats ? m_formats[m_nChosen] : 0; }

BOOL CDlgPaste::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FORMATS));
    // Each kind gets a row, even one without a name, so that list positions match indexes in
    // m_formats.
    for (int i = 0; i < m_nFormats; ++i) {
        CString name;
        name.LoadString(KindName(m_formats[i]));
        list->AddString(name);
    }
    return TRUE;
}

void CDlgPaste::OnOK()
{
    // Read while the list still exists, before the base class closes the dialog.
    m_nChosen = static_cast<CListBox*>(GetDlgItem(IDC_FORMATS))->GetCurSel();
    CDialog::OnOK();
}

void CDlgPaste::OnDoubleClickFormat() { OnOK(); }
