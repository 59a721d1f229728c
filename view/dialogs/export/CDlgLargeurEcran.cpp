/*
 * Registers the dialog's layout during static initialisation, then moves width and options between
 * controls and members. OnInitDialog settles the text-only box first, and EnableLayoutControls
 * then reads that box, not the member, to grey the width and position controls. OnTextOnly repeats
 * this on each click, and DoDataExchange checks the width only when text alone is not wanted.
 */
#include "view/dialogs/export/CDlgLargeurEcran.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

const bool registeredScreenWidth = CDialogTemplate::Register(IDD_SCREEN_WIDTH, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Largeur de l'écran"));
    auto* grid = new QGridLayout;
    auto* row = new QHBoxLayout;
    QLineEdit* width = t.Edit(CDlgLargeurEcran::IDC_WIDTH, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(width, 40, 12);
    row->addWidget(width);
    // UDS_SETBUDDYINT writes the spin position into the edit field, and UDS_NOTHOUSANDS keeps it
    // free of separators, so 1200 stays plain digits.
    row->addWidget(t.UpDown(CDlgLargeurEcran::IDC_SPIN,
                            UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS));
    row->addWidget(t.Static(CDlgLargeurEcran::IDC_PIXELS, "pixels"));
    row->addStretch();
    grid->addLayout(row, 0, 0);
    grid->addWidget(t.CheckBox(CDlgLargeurEcran::IDC_KEEP_RELATIVE,
                               Utf8("Conserver les positions relatives à la feuille")),
                    1, 0);
    grid->addWidget(t.CheckBox(CDlgLargeurEcran::IDC_TEXT_ONLY, "&Texte uniquement"), 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "&Valider", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "&Annuler"));
    grid->addLayout(buttons, 3, 0);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgLargeurEcran, CDialog)
    ON_BN_CLICKED(CDlgLargeurEcran::IDC_TEXT_ONLY, OnTextOnly)
END_MESSAGE_MAP()

void CDlgLargeurEcran::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    DDX_Check(pDX, IDC_KEEP_RELATIVE, m_bKeepRelative);
    // Must be read before the range test, which depends on it.
    DDX_Check(pDX, IDC_TEXT_ONLY, m_bTextOnly);
    // A width the scale cannot use keeps the dialog open.
    if (pDX->m_bSaveAndValidate && !m_bTextOnly)
        DDV_MinMaxInt(pDX, m_nWidth, 1, 100000);
}

BOOL CDlgLargeurEcran::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spin.SubclassDlgItem(IDC_SPIN, this);
    m_spin.SetBuddy(GetDlgItem(IDC_WIDTH));
    // Limits the arrows; a typed width passes validation from 1 to 100000.
    m_spin.SetRange32(100, 4000);
    m_spin.SetPos(m_nWidth);
    // Outside a mail the flag is cleared, so ExportFlags cannot carry its 2; the base call has
    // already filled the box, hence the second write.
    if (!m_bMail)
        m_bTextOnly = 0;
    CheckDlgButton(IDC_TEXT_ONLY, m_bTextOnly);
    GetDlgItem(IDC_TEXT_ONLY)->EnableWindow(m_bMail);
    EnableLayoutControls();
    return TRUE;
}

void CDlgLargeurEcran::OnTextOnly() { EnableLayoutControls(); }

void CDlgLargeurEcran::EnableLayoutControls()
{
    const BOOL bLayout = !IsDlgButtonChecked(IDC_TEXT_ONLY);
    for (int id : {IDC_WIDTH, IDC_SPIN, IDC_PIXELS, IDC_KEEP_RELATIVE})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(bLayout);
}
