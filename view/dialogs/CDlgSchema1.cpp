/*
 * Lets the user pick a separator as one of three radio choices, with a one-character field for the
 * third. OnInitDialog sets the members from the list separator before the base class shows them,
 * and DoDataExchange later reads the controls back into the same members for the caller.
 */
#include "view/dialogs/CDlgSchema1.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"

namespace {

const bool registeredSchema1 = CDialogTemplate::Register(IDD_SCHEMA_SEPARATOR, [](CDialogTemplate& t) {
    t.SetCaption(CString::FromUtf8("Sélection du séparateur"));
    auto* column = new QVBoxLayout;
    column->addWidget(t.RadioButton(CDlgSchema1::IDC_TAB, "&Tabulation", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(CDlgSchema1::IDC_COMMA, "&Virgule"));
    auto* other = new QHBoxLayout;
    other->addWidget(t.RadioButton(CDlgSchema1::IDC_OTHER, CString::FromUtf8("&Autre caractère :")));
    QLineEdit* character = t.Edit(CDlgSchema1::IDC_OTHER_CHAR);
    character->setMaxLength(1);
    other->addWidget(character);
    column->addLayout(other);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgSchema1, CDialog)
    ON_BN_CLICKED(IDC_TAB, OnChoice)
    ON_BN_CLICKED(IDC_COMMA, OnChoice)
    ON_BN_CLICKED(IDC_OTHER, OnChoice)
END_MESSAGE_MAP()

void CDlgSchema1::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // DDX_Radio counts from the button that opens the group with WS_GROUP, so 0, 1 and 2 follow
    // the order in which the template creates the buttons.
    DDX_Radio(pDX, IDC_TAB, m_nChoice);
    DDX_Text(pDX, IDC_OTHER_CHAR, m_strOther);
}

BOOL CDlgSchema1::OnInitDialog()
{
    const char separator = UiListSeparator();
    // A semicolon gives 2 and fills the character field; a comma gives 1 and leaves it empty.
    m_nChoice = separator == '\t' ? 0 : separator == ',' ? 1 : 2;
    m_strOther = m_nChoice == 2 ? CString(separator) : CString();
    CDialog::OnInitDialog();
    GetDlgItem(IDC_OTHER_CHAR)->EnableWindow(m_nChoice == 2);
    return TRUE;
}

void CDlgSchema1::OnChoice()
{
    // m_nChoice still holds the previous choice until this read.
    UpdateData(TRUE);
    GetDlgItem(IDC_OTHER_CHAR)->EnableWindow(m_nChoice == 2);
    if (m_nChoice == 2)
        GotoDlgCtrl(GetDlgItem(IDC_OTHER_CHAR));
}

void CDlgSchema1::OnOK()
{
    if (!UpdateData(TRUE) || (m_nChoice == 2 && m_strOther.IsEmpty()))
        return;
    EndDialog(IDOK);
}
