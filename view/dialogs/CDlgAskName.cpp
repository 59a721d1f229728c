/*
 * Runs two one-line prompts whose text passes between an edit and a string member through the data
 * exchange. SetTexts supplies the strings before the dialog opens; a change in the edit then reads
 * the text back and enables or disables OK.
 */
#include "view/dialogs/CDlgAskName.h"

#include "platform/afx/StringTable.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"

namespace {

const bool registeredAskName = CDialogTemplate::Register(IDD_ASK_NAME, [](CDialogTemplate& t) {
    auto* column = new QVBoxLayout;
    column->addWidget(t.Static(CDlgAskName::IDC_LABEL, ""));
    column->addWidget(t.Edit(CDlgAskName::IDC_NAME));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
    // Only the width of the 180 x 63 dialog units is used; the height is left to the layout.
    t.Window()->setMinimumWidth(t.DialogUnits(180, 63).width());
});

const bool registeredAskNameValue = CDialogTemplate::Register(IDD_ASK_NAME_VALUE, [](CDialogTemplate& t) {
    auto* column = new QVBoxLayout;
    column->addWidget(t.Edit(CDlgAskName2::IDC_VALUE));
    column->addLayout(t.OkCancelRow(0, false));
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(180, 63).width());
});

} // namespace

// --- CDlgAskName --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgAskName, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnUpdateName)
END_MESSAGE_MAP()

void CDlgAskName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAME, m_editName);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_LABEL, m_strLabel);
}

BOOL CDlgAskName::OnInitDialog()
{
    CString caption;
    caption.LoadString(IDS_PRODUCT_NAME);
    SetWindowText(caption);
    CDialog::OnInitDialog();
    // Must follow CDialog::OnInitDialog, whose first exchange attaches m_editName. A character of
    // 0 shows the text as typed.
    m_editName.SetPasswordChar(m_bHiddenEcho ? '*' : 0);
    // Sets OK for the starting text, before the user has typed anything.
    GetDlgItem(IDOK)->EnableWindow(!m_strName.IsEmpty());
    return TRUE;
}

void CDlgAskName::OnUpdateName()
{
    UpdateData(TRUE);
    GetDlgItem(IDOK)->EnableWindow(!m_strName.IsEmpty());
}

// --- CDlgAskName2 -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgAskName2, CDialog)
    ON_EN_CHANGE(IDC_VALUE, OnChangeValue)
END_MESSAGE_MAP()

void CDlgAskName2::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE, m_strValue);
}

BOOL CDlgAskName2::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    GetDlgItem(IDOK)->EnableWindow(!m_strValue.IsEmpty());
    return TRUE;
}

void CDlgAskName2::OnChangeValue()
{
    // Until the exchange runs, m_strValue holds the text from before this change, so the test must
    // come after it.
    UpdateData(TRUE);
    GetDlgItem(IDOK)->EnableWindow(!m_strValue.IsEmpty());
}
