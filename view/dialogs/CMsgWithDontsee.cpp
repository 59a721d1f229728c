/*
 * Lays out two message boxes that carry a "show again" check box, and runs them. Both layouts are
 * registered under their dialog ids during static initialization, and the constructors refer to
 * them by those ids alone. The caller's text reaches the message label through the data exchange.
 * The first class answers through the dialog's own result, the second through m_nResult, because
 * Oui and Non both close it by the OK path.
 */
#include "view/dialogs/CMsgWithDontsee.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

// IDC_BUTTON_NO is also the value OnNo stores in m_nResult, so renumbering the control changes
// what callers receive for Non.
constexpr int IDC_DONTSEE_CHECK = 408, IDC_DONTSEE_MESSAGE = 409, IDC_DONTSEE_ICON = 410, IDC_BUTTON_NO = 7;

// Must stay above the registrations: statics of one source file are built in order, and both
// layouts use this text.
const CString kShowAgain = Utf8("Afficher ce message dans le futur.");

// The first pair becomes the default button: in {Oui, Non, Annuler}, Oui gets BS_DEFPUSHBUTTON and
// the other two BS_PUSHBUTTON. The stretch ahead of them pushes the row to the right.
QHBoxLayout* Buttons(CDialogTemplate& t, std::initializer_list<std::pair<int, CString>> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    bool first = true;
    for (const auto& [id, text] : buttons) {
        row->addWidget(t.Button(id, text, (first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP));
        first = false;
    }
    return row;
}

const bool registeredMessageDontSee = CDialogTemplate::Register(IDD_MESSAGE_DONT_SEE, [](CDialogTemplate& t) {
    t.SetCaption("Avertissement");
    auto* top = new QHBoxLayout;
    top->addWidget(t.Static(IDC_DONTSEE_ICON, "", SS_LEFT), 0, Qt::AlignTop);
    QLabel* message = t.Static(IDC_DONTSEE_MESSAGE, Utf8("Le texte va être converti en une figure graphique et ne pourra plus "
                                                 "être édité en mode Texte."));
    message->setWordWrap(true);
    top->addWidget(message, 1);
    auto* column = new QVBoxLayout;
    column->addLayout(top);
    column->addWidget(t.CheckBox(IDC_DONTSEE_CHECK, kShowAgain));
    column->addLayout(Buttons(t, {{IDOK, "OK"}, {IDCANCEL, "Annuler"}}));
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(207, 88).width());
});

const bool registeredMessageDontSee2 = CDialogTemplate::Register(IDD_MESSAGE_DONT_SEE_2, [](CDialogTemplate& t) {
    t.SetCaption("Avertissement");
    auto* column = new QVBoxLayout;
    QLabel* message = t.Static(IDC_DONTSEE_MESSAGE, "");
    message->setWordWrap(true);
    column->addWidget(message, 1);
    column->addWidget(t.CheckBox(IDC_DONTSEE_CHECK, kShowAgain));
    column->addLayout(Buttons(t, {{IDOK, "Oui"}, {IDC_BUTTON_NO, "Non"}, {IDCANCEL, "Annuler"}}));
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(207, 111).width());
});

} // namespace

// --- CMsgWithDontsee ----------------------------------------------------------

CMsgWithDontsee::CMsgWithDontsee(LPCTSTR lpszMessage, CWnd* pParent)
    : CDialog(IDD_MESSAGE_DONT_SEE, pParent), m_strMessage(lpszMessage)
{
}

void CMsgWithDontsee::DoDataExchange(CDataExchange* pDX)
{
    // The check box is not exchanged here: OnInitDialog sets it and OnOK reads it.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DONTSEE_ICON, m_icon);
    DDX_Text(pDX, IDC_DONTSEE_MESSAGE, m_strMessage);
}

BOOL CMsgWithDontsee::OnInitDialog()
{
    // Comes first because its data exchange attaches m_icon, which SetIcon needs below.
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_DONTSEE_CHECK, BST_CHECKED);
    m_icon.SetIcon(LoadIcon(nullptr, IDI_EXCLAMATION));
    return TRUE;
}

void CMsgWithDontsee::OnOK()
{
    // Read before the base class closes the window. Annuler skips this, so m_nShowAgain then keeps
    // its earlier value.
    m_nShowAgain = IsDlgButtonChecked(IDC_DONTSEE_CHECK) == BST_CHECKED;
    CDialog::OnOK();
}

// --- CMsgWithDontSee2 ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CMsgWithDontSee2, CDialog)
    ON_BN_CLICKED(IDC_BUTTON_NO, OnNo)
END_MESSAGE_MAP()

CMsgWithDontSee2::CMsgWithDontSee2(LPCTSTR lpszMessage, CWnd* pParent)
    : CDialog(IDD_MESSAGE_DONT_SEE_2, pParent), m_strMessage(lpszMessage)
{
}

void CMsgWithDontSee2::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Works both ways: a caller that sets m_nShowAgain to 0 before opening gets an unchecked box.
    DDX_Check(pDX, IDC_DONTSEE_CHECK, m_nShowAgain);
    DDX_Text(pDX, IDC_DONTSEE_MESSAGE, m_strMessage);
}

BOOL CMsgWithDontSee2::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_bShowCancel)
        if (CWnd* pCancel = GetDlgItem(IDCANCEL))
            pCancel->ShowWindow(SW_HIDE);
    if (m_bCustomCaptions) {
        // An empty caption keeps the layout's text: with only m_strCaptionNo filled, Oui and
        // Annuler stay as they are.
        const std::pair<int, const CString*> captions[] = {
            {IDOK, &m_strCaptionYes}, {IDC_BUTTON_NO, &m_strCaptionNo}, {IDCANCEL, &m_strCaptionCancel}};
        for (const auto& [id, caption] : captions)
            if (!caption->IsEmpty())
                SetDlgItemText(id, *caption);
    }
    return TRUE;
}

void CMsgWithDontSee2::OnNo()
{
    // Closing through OnOK makes Non look like Oui in the dialog's own result; only m_nResult
    // tells them apart.
    UpdateData(TRUE);
    m_nResult = IDC_BUTTON_NO;
    CDialog::OnOK();
}

void CMsgWithDontSee2::OnCancel()
{
    // The base OnCancel does not read the controls, so the check box is fetched here and its
    // answer survives Annuler.
    UpdateData(TRUE);
    m_nResult = IDCANCEL;
    CDialog::OnCancel();
}
