/*
 * Lays out and runs the dialog that asks how many parts to split a tree diagram into and, if
 * ticked, at which level to cut. SetDiagram takes the limits from the diagram and has to run
 * before the dialog opens, since both the arrows and the checks on OK use them. The level field
 * follows its check box.
 */
#include "view/dialogs/tables/CDlgCoupeArbre.h"

#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "tables/CArborescenceDraw.h"

#include <QGridLayout>
#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgCoupeArbre, CDialog)
    ON_BN_CLICKED(CDlgCoupeArbre::IDC_LEVEL_CHECK, OnLevelCheck)
END_MESSAGE_MAP()

namespace {

const bool registeredCoupeArbre = CDialogTemplate::Register(IDD_SPLIT_TREE, [](CDialogTemplate& t) {
    t.SetCaption("Scinder l'arborescence");
    auto* column = new QVBoxLayout;
    // With a heading, the check box stands inside an untitled box as its title; without one the
    // box carries the text. The edit is created just before its arrows because UDS_AUTOBUDDY pairs
    // them with the preceding control.
    auto addGroup = [&](QWidget* heading, int edit, int spin) {
        auto* box = t.GroupBox(-1, heading ? "" : "Nombre de parties");
        auto* row = new QHBoxLayout(box);
        if (heading)
            row->addWidget(heading);
        QLineEdit* e = t.Edit(edit, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(e, 30, 12);
        row->addWidget(e);
        row->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY));
        row->addStretch();
        column->addWidget(box);
    };
    addGroup(nullptr, CDlgCoupeArbre::IDC_PARTS, CDlgCoupeArbre::IDC_PARTS_SPIN);
    addGroup(t.CheckBox(CDlgCoupeArbre::IDC_LEVEL_CHECK, "Niveau de coupure"), CDlgCoupeArbre::IDC_LEVEL,
             CDlgCoupeArbre::IDC_LEVEL_SPIN);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "&Valider", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "&Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

} // namespace

CDlgCoupeArbre::CDlgCoupeArbre(CWnd* pParent) : CDialog(IDD_SPLIT_TREE, pParent) {}

void CDlgCoupeArbre::SetDiagram(const CArborescenceDraw& diagram)
{
    m_nMaxParts = diagram.GetCount();
    // A diagram 4 levels deep can be cut at levels 1 to 3.
    m_nMaxLevel = diagram.GetMaxDepth() - 1;
}

BOOL CDlgCoupeArbre::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_partsSpin.SubclassDlgItem(IDC_PARTS_SPIN, this);
    m_partsSpin.SetBuddy(GetDlgItem(IDC_PARTS));
    // The maximum never falls below the minimum: a diagram with one element still gives the range
    // 2 to 2.
    m_partsSpin.SetRange32(2, std::max(2, m_nMaxParts));
    m_partsSpin.SetPos(m_nParts);
    m_levelSpin.SubclassDlgItem(IDC_LEVEL_SPIN, this);
    m_levelSpin.SetBuddy(GetDlgItem(IDC_LEVEL));
    m_levelSpin.SetRange32(1, std::max(1, m_nMaxLevel));
    m_levelSpin.SetPos(m_nLevel);
    EnableLevel();
    return TRUE;
}

void CDlgCoupeArbre::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PARTS, m_nParts);
    // Out of range, a count would make no part yet remove the diagram.
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxInt(pDX, m_nParts, 2, std::max(2, m_nMaxParts));
    DDX_Check(pDX, IDC_LEVEL_CHECK, m_bLevel);
    DDX_Text(pDX, IDC_LEVEL, m_nLevel);
    // The level is checked only when it is used, so a stale number in the greyed field cannot hold
    // up OK.
    if (pDX->m_bSaveAndValidate && m_bLevel)
        DDV_MinMaxInt(pDX, m_nLevel, 1, std::max(1, m_nMaxLevel));
}

void CDlgCoupeArbre::OnLevelCheck()
{
    // Reads the check box alone: a full UpdateData(TRUE) would also validate a part count that is
    // still being typed.
    m_bLevel = IsDlgButtonChecked(IDC_LEVEL_CHECK) ? TRUE : FALSE;
    EnableLevel();
}

void CDlgCoupeArbre::EnableLevel()
{
    for (int id : {IDC_LEVEL, IDC_LEVEL_SPIN})
        if (CWnd* pItem = GetDlgItem(id))
            pItem->EnableWindow(m_bLevel);
}
