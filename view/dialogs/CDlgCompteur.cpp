#include "view/dialogs/CDlgCompteur.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"
#include "view/commands/CParagraphCommands.h"

#include <QGridLayout>

namespace {

const bool registeredCompteur = CDialogTemplate::Register(IDD_COUNTER, [](CDialogTemplate& t) {
    using D = CDlgCompteur;
    t.SetCaption(Utf8("Incrémentation"));
    auto* grid = new QGridLayout;
    grid->addWidget(t.RadioButton(D::IDC_NUMBER, "&Nombre", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 0, 0);
    grid->addWidget(t.RadioButton(D::IDC_CHARACTER, Utf8("&Caractère")), 0, 1);
    grid->addWidget(t.Static(-1, Utf8("Première valeur")), 1, 0);
    grid->addWidget(t.Edit(D::IDC_FIRST), 1, 1);
    grid->addLayout(t.OkCancelRow(), 2, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgCompteur, CDialog)
    ON_BN_CLICKED(CDlgCompteur::IDC_NUMBER, OnTypeChanged)
    ON_BN_CLICKED(CDlgCompteur::IDC_CHARACTER, OnTypeChanged)
END_MESSAGE_MAP()

void CDlgCompteur::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NUMBER, m_nKind);
    DDX_Text(pDX, IDC_FIRST, m_strFirst);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Checked, not imposed on the edit: switching back to a number must not find it cut to one character.
    if (m_nKind != 0)
        DDV_MaxChars(pDX, m_strFirst, 1);
    if (!CounterStart(m_strFirst, m_nKind == 1, m_nStart)) {
        AfxMessageBox(IDS_COUNTER_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void CDlgCompteur::OnTypeChanged()
{
    // The kind is read alone: a first value being switched away from need not be valid.
    m_nKind = IsDlgButtonChecked(IDC_CHARACTER) ? 1 : 0;
    m_strFirst = m_nKind ? "A" : "1";
    SetDlgItemText(IDC_FIRST, m_strFirst);
}
