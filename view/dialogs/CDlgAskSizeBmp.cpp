/*
 * Registers the layouts of two yes/no dialogs under their ids and moves their check boxes to and
 * from int members. The registrations run as the namespace constants are initialised, and the
 * stored builders lay out the controls. Accepting relies on the base class to read the controls,
 * while refusing reads them explicitly before closing.
 */
#include "view/dialogs/CDlgAskSizeBmp.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

constexpr int IDC_DONT_ASK = 408;

// "Oui" carries IDOK and "Non" IDCANCEL, so Escape or the close box counts as "Non" and goes
// through OnCancel.
QHBoxLayout* YesNo(CDialogTemplate& t)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(t.Button(IDOK, "Oui", BS_DEFPUSHBUTTON | WS_TABSTOP));
    row->addWidget(t.Button(IDCANCEL, "Non"));
    return row;
}

const bool registeredAskPictureSize = CDialogTemplate::Register(IDD_ASK_PICTURE_SIZE, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Importation d'image"));
    QGroupBox* group = t.GroupBox(IDC_STATIC, "");
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(t.Static(CDlgAskSizeBmp::IDC_QUESTION, Utf8("Ajuster la taille de l'image à la grille ?")));
    inside->addWidget(t.CheckBox(CDlgAskSizeBmp::IDC_REDUCE, Utf8("Réduction automatique de la résolution")));
    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addLayout(YesNo(t));
    t.SetLayout(column);
});

const bool registeredAskBlock = CDialogTemplate::Register(IDD_ASK_BLOCK, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Création d'un bloc de texte"));
    auto* column = new QVBoxLayout;
    column->addWidget(t.Static(IDC_STATIC, Utf8("Désirez-vous vraiment créer un bloc de texte ?")));
    column->addWidget(t.Static(IDC_STATIC, Utf8("Si vous voulez effectuer une autre opération,\nrevenez en mode "
                                                "Sélection des objets (F2)")));
    column->addWidget(t.CheckBox(IDC_DONT_ASK, Utf8("Ne plus poser cette question à l'avenir")));
    column->addLayout(YesNo(t));
    t.SetLayout(column);
});

} // namespace

void CDlgAskSizeBmp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_REDUCE, m_nReduceResolution);
}

BOOL CDlgAskSizeBmp::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The layout is shared through its id, so another question comes from the string table and
    // replaces the label in this window only.
    if (m_nQuestionId != 0) {
        CString question;
        question.LoadString(m_nQuestionId);
        SetDlgItemText(IDC_QUESTION, question);
    }
    return TRUE;
}

void CDlgAskSizeBmp::OnCancel()
{
    // The base OnCancel closes without reading the controls, so m_nReduceResolution must be filled
    // first, while they still exist.
    UpdateData(TRUE);
    CDialog::OnCancel();
}

void CDlgAskBloc::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_ASK, m_nDontAsk);
}

void CDlgAskBloc::OnCancel()
{
    // Without this read, m_nDontAsk would keep its value from before the dialog opened.
    UpdateData(TRUE);
    CDialog::OnCancel();
}
