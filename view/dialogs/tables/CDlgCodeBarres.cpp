/*
 * Lays out and runs the two barcode dialogs: a short one for symbology and number display, and a
 * full one that also edits the value and rotation. In the full one SetFromBarcode fills the
 * members before opening, and afterwards each edit or type change reads the controls and rebuilds
 * m_strResult, the text the caller takes. EAN values are padded and get their check digit shown in
 * a separate read-only field. The m_bWriting flag, shared by the handlers, stops them from
 * answering changes they cause themselves.
 */
#include "view/dialogs/tables/CDlgCodeBarres.h"

#include "platform/win/CDialogTemplate.h"
#include "tables/CBarCode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// DDX_Radio numbers the buttons by their order in the group, not by id, so EAN-13, Code 128, EAN-8
// must stay in this order to match types 0, 1 and 2.
const bool registeredBarcodeType = CDialogTemplate::Register(IDD_BARCODE_TYPE, [](CDialogTemplate& t) {
    using D = CDlgCodeBarres;
    t.SetCaption("Type de Code");
    auto* column = new QVBoxLayout;
    column->addWidget(t.RadioButton(D::IDC_EAN13, "EAN-1&3 (12 chiffres)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(D::IDC_CODE128, "1&28"));
    column->addWidget(t.RadioButton(D::IDC_EAN8, "EAN-&8 (7 chiffres)"));
    column->addWidget(t.CheckBox(D::IDC_SHOW_NUMBER, "&Afficher le numéro", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

const bool registeredBarcodeProperties = CDialogTemplate::Register(IDD_BARCODE_PROPERTIES, [](CDialogTemplate& t) {
    using D = CDlgCodeBarreProperties;
    t.SetCaption("Code-barres");
    auto* grid = new QGridLayout;
    QGroupBox* type = t.GroupBox(-1, "Type");
    auto* values = new QGridLayout(type);
    // The three type buttons form one group although edits stand between them. WS_GROUP on one of
    // those edits would end the group early and cut the later types off from DDX_Radio.
    values->addWidget(t.RadioButton(D::IDC_EAN13, "EAN-1&3 (12 chiffres) :", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                      0, 0);
    values->addWidget(t.Edit(D::IDC_EAN13_DIGITS, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP), 0, 1);
    values->addWidget(t.Edit(D::IDC_EAN13_CHECK, ES_READONLY | ES_NUMBER | WS_BORDER), 0, 2);
    values->addWidget(t.RadioButton(D::IDC_CODE128, "1&28 :"), 1, 0);
    values->addWidget(t.Edit(D::IDC_CODE128_TEXT), 1, 1, 1, 2);
    values->addWidget(t.RadioButton(D::IDC_EAN8, "EAN-&8 (7 chiffres) :"), 2, 0);
    values->addWidget(t.Edit(D::IDC_EAN8_DIGITS, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP), 2, 1);
    values->addWidget(t.Edit(D::IDC_EAN8_CHECK, ES_READONLY | ES_NUMBER | WS_BORDER), 2, 2);
    values->setColumnStretch(1, 1);
    grid->addWidget(type, 0, 0, 1, 4);
    grid->addWidget(t.CheckBox(D::IDC_SHOW_NUMBER, "&Afficher le numéro", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP), 1,
                    0, 1, 4);
    grid->addWidget(t.Static(-1, "Rotation :"), 2, 0, 1, 4);
    grid->addWidget(t.RadioButton(D::IDC_ROTATION_0, "&0 °", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 3, 0);
    grid->addWidget(t.RadioButton(D::IDC_ROTATION_90, "&90 °"), 3, 1);
    grid->addWidget(t.RadioButton(D::IDC_ROTATION_180, "&180 °"), 3, 2);
    grid->addWidget(t.RadioButton(D::IDC_ROTATION_270, "2&70 °"), 3, 3);
    grid->addLayout(t.OkCancelRow(WS_GROUP), 4, 0, 1, 4);
    t.SetLayout(grid);
});

// Fills up with zeros on the left: "123" with a count of 7 becomes "0000123". Text already long
// enough comes back whole, not cut.
CString PaddedDigits(const CString& digits, int count)
{
    return digits.GetLength() >= count ? digits : CString('0', count - digits.GetLength()) + digits;
}

// Works on 12 digits for EAN-13 and 7 for EAN-8. Characters that are not digits count as 0, and
// missing ones are taken as zeros on the right, so a short number should be padded on the left
// first.
CString CheckDigitText(const CString& digits, int type)
{
    const int count = type == CBarCode::kEan13 ? 12 : 7;
    BYTE values[12] = {};
    for (int i = 0; i < count && i < digits.GetLength(); ++i)
        values[i] = BYTE(digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0);
    return CString(char('0' + CBarCode::ComputeCheckDigit(values, type)));
}

} // namespace

void CDlgCodeBarres::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_EAN13, m_nType);
    DDX_Check(pDX, IDC_SHOW_NUMBER, m_bShowNumber);
}

BEGIN_MESSAGE_MAP(CDlgCodeBarreProperties, CDialog)
    ON_EN_CHANGE(IDC_EAN13_DIGITS, OnEan13Change)
    ON_EN_CHANGE(IDC_EAN8_DIGITS, OnEan8Change)
    ON_EN_CHANGE(IDC_CODE128_TEXT, OnCode128Change)
    ON_BN_CLICKED(IDC_EAN13, OnTypeClicked)
    ON_BN_CLICKED(IDC_CODE128, OnTypeClicked)
    ON_BN_CLICKED(IDC_EAN8, OnTypeClicked)
END_MESSAGE_MAP()

void CDlgCodeBarreProperties::SetFromBarcode(const CBarCode& code)
{
    m_strResult = code.GetText();
    m_bShowNumber = code.m_bShowNumber;
    m_nType = code.GetType();
    m_nRotation = code.m_nRotation;
    // This mark in the internal name shows that the value comes from a merge field; the value
    // edits then stay disabled.
    m_bFieldBound = code.GetInternalName().Find("\xB5@") >= 0 ? 1 : 0;
    m_strEan13Check = m_strEan8Check = "0";
    // The types not in use start with full-length zeros, so that switching to one of them yields a
    // complete number.
    m_strEan13 = "000000000000";
    m_strEan8 = "0000000";
    m_strCode128.Empty();
    if (m_nType == CBarCode::kEan13) {
        // Keeps the 12 data digits only; a thirteenth, the check digit, would be dropped and is
        // worked out anew.
        m_strEan13 = m_strResult.Left(12);
        m_strEan13Check = CheckDigitText(m_strEan13, CBarCode::kEan13);
    } else if (m_nType == CBarCode::kEan8) {
        m_strEan8 = m_strResult.Left(7);
        m_strEan8Check = CheckDigitText(m_strEan8, CBarCode::kEan8);
    } else {
        m_strCode128 = m_strResult;
    }
}

void CDlgCodeBarreProperties::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_EAN13, m_nType);
    DDX_Check(pDX, IDC_SHOW_NUMBER, m_bShowNumber);
    DDX_Text(pDX, IDC_EAN13_CHECK, m_strEan13Check);
    DDX_Text(pDX, IDC_EAN13_DIGITS, m_strEan13);
    DDX_Text(pDX, IDC_CODE128_TEXT, m_strCode128);
    DDX_Text(pDX, IDC_EAN8_CHECK, m_strEan8Check);
    DDX_Text(pDX, IDC_EAN8_DIGITS, m_strEan8);
    DDX_Radio(pDX, IDC_ROTATION_0, m_nRotation);
    // The length limits apply only during OnOK. ReadControls runs this exchange at each keystroke,
    // and a limit checked there would interrupt the typing with a message.
    if (m_bValidating) {
        DDV_MaxChars(pDX, m_strEan13, 12);
        DDV_MaxChars(pDX, m_strEan8, 7);
    }
}

BOOL CDlgCodeBarreProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableValueEdits();
    // Running the change handler once brings the result and check digit in line with the value
    // before anything is typed.
    if (m_nType == CBarCode::kEan13)
        OnEan13Change();
    else if (m_nType == CBarCode::kEan8)
        OnEan8Change();
    if (m_bFieldBound)
        return TRUE;
    // The keyboard starts in the value its type takes, all of it selected:
    // what is typed as the dialog opens replaces it.
    GotoDlgCtrl(GetDlgItem(m_nType == CBarCode::kEan13  ? IDC_EAN13_DIGITS
                           : m_nType == CBarCode::kEan8 ? IDC_EAN8_DIGITS
                                                        : IDC_CODE128_TEXT));
    // FALSE tells the dialog manager that the focus has been set; TRUE would move it back to the
    // first control.
    return FALSE;
}

void CDlgCodeBarreProperties::OnOK()
{
    m_bValidating = true;
    CDialog::OnOK();
    // Cleared also when validation fails and the dialog stays open, so that further typing is not
    // checked.
    m_bValidating = false;
}

// Refreshes the members from the controls with the flag up, so that a change notice arriving
// meanwhile is ignored.
void CDlgCodeBarreProperties::ReadControls()
{
    m_bWriting = true;
    UpdateData(TRUE);
    m_bWriting = false;
}

// At most one edit is open, the one of the current type, and none for a field-bound barcode.
void CDlgCodeBarreProperties::EnableValueEdits()
{
    const bool free = !m_bFieldBound;
    GetDlgItem(IDC_EAN13_DIGITS)->EnableWindow(free && m_nType == CBarCode::kEan13);
    GetDlgItem(IDC_CODE128_TEXT)->EnableWindow(free && m_nType == CBarCode::kCode128);
    GetDlgItem(IDC_EAN8_DIGITS)->EnableWindow(free && m_nType == CBarCode::kEan8);
}

void CDlgCodeBarreProperties::TakeEanDigits(CString& digits, CString& check, int type)
{
    // Writing the members back changes the edit again: that second change
    // has nothing new to take.
    if (m_bWriting)
        return;
    // digits and check refer to members that this call refills, so digits holds the new text only
    // from here on.
    ReadControls();
    for (int i = 0; i < digits.GetLength(); ++i)
        if (digits[i] < '0' || digits[i] > '9') {
            digits.Empty();
            break;
        }
    // Only the result is padded, while the edit keeps what was typed: "123" for EAN-8 stays "123"
    // on screen and gives "0000123". An entry such as "12a" was emptied above and gives seven
    // zeros.
    const CString padded = PaddedDigits(digits, type == CBarCode::kEan13 ? 12 : 7);
    m_strResult = padded;
    check = CheckDigitText(padded, type);
    m_bWriting = true;
    UpdateData(FALSE);
    m_bWriting = false;
}

void CDlgCodeBarreProperties::OnEan13Change() { TakeEanDigits(m_strEan13, m_strEan13Check, CBarCode::kEan13); }

void CDlgCodeBarreProperties::OnEan8Change() { TakeEanDigits(m_strEan8, m_strEan8Check, CBarCode::kEan8); }

void CDlgCodeBarreProperties::OnCode128Change()
{
    if (m_bWriting)
        return;
    ReadControls();
    m_strResult = m_strCode128;
}

void CDlgCodeBarreProperties::OnTypeClicked()
{
    if (m_bWriting)
        return;
    ReadControls();
    // A field-bound barcode takes the new type, but its result text stays as it was.
    if (m_bFieldBound)
        return;
    EnableValueEdits();
    // Each type keeps its own member, so going back to an earlier type brings its value back. The
    // check digit is not part of the result.
    m_strResult = m_nType == CBarCode::kEan13  ? PaddedDigits(m_strEan13, 12)
                  : m_nType == CBarCode::kEan8 ? PaddedDigits(m_strEan8, 7)
                                               : m_strCode128;
}
