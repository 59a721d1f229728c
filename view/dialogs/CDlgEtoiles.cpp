/*
 * Edits the kind, branch count and radius ratio of a star shape. The base OnInitDialog attaches
 * the control members through DoDataExchange, after which the spin and the ratio list are filled.
 * The kind buttons and the list write m_nKind and m_ratio at once, while the branch count is read
 * and checked only when the dialog saves.
 */
#include "view/dialogs/CDlgEtoiles.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cmath>

namespace {

// Entry 0 is the regular shape, so the list runs from k = 0 to 9.
constexpr int kRatioSteps = 10; // entry k stands for the ratio k / 10

const bool registeredStars = CDialogTemplate::Register(CDlgEtoiles::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Polygones et Étoiles"));
    auto* grid = new QGridLayout;
    grid->addWidget(t.RadioButton(CDlgEtoiles::IDC_POLYGON, "Polygone", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 0, 0);
    grid->addWidget(t.RadioButton(CDlgEtoiles::IDC_STAR, Utf8("Étoiles")), 0, 1);
    grid->addWidget(t.Static(CDlgEtoiles::IDC_COUNT_LABEL, "Nombre de branches"), 1, 0);
    auto* count = new QHBoxLayout;
    QLineEdit* field = t.Edit(CDlgEtoiles::IDC_COUNT, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(field, 30, 12);
    count->addWidget(field);
    count->addWidget(t.UpDown(CDlgEtoiles::IDC_COUNT_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT));
    count->addStretch();
    grid->addLayout(count, 1, 1);
    grid->addWidget(t.Static(CDlgEtoiles::IDC_RATIO_LABEL, "Rapport rayon interne/externe"), 2, 0);
    grid->addWidget(t.ComboBox(CDlgEtoiles::IDC_RATIO), 2, 1);
    auto* row = t.OkCancelRow();
    grid->addLayout(row, 3, 0, 1, 2);
    t.SetLayout(grid);
});

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgEtoiles, CDialog)
    ON_BN_CLICKED(IDC_POLYGON, OnPolygon)
    ON_BN_CLICKED(IDC_STAR, OnStar)
    ON_CBN_SELCHANGE(IDC_RATIO, OnRatioChanged)
END_MESSAGE_MAP()

void CDlgEtoiles::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COUNT, m_count);
    DDX_Control(pDX, IDC_COUNT_SPIN, m_spin);
    DDX_Control(pDX, IDC_RATIO, m_ratioList);
    DDX_Radio(pDX, IDC_POLYGON, m_nKind);
    if (pDX->m_bSaveAndValidate) {
        // A count the shape cannot take is refused here, not dropped later.
        m_nBranches = m_count.GetValue();
        // A count outside 3 to 100 stops the exchange and keeps the dialog open.
        DDV_MinMaxInt(pDX, m_nBranches, kMinCount, kMaxCount);
    }
}

BOOL CDlgEtoiles::OnInitDialog()
{
    // Must come first: the calls below use controls that this one attaches.
    CDialog::OnInitDialog();
    m_spin.SetBuddy(&m_count);
    m_spin.SetRange32(kMinCount, kMaxCount);
    m_spin.SetPos(m_nBranches);
    m_count.SetValue(m_nBranches);
    // The regular entry has to be added first, so that the entry for 10 % lands at index 1 and
    // index k keeps meaning k / 10.
    m_ratioList.AddString(LoadText(IDS_REGULAR));
    int selected = 0;
    for (int k = 1; k < kRatioSteps; ++k) {
        CString text;
        text.Format("%-3d%%", k * 10); // "10 %": left-aligned in three characters
        m_ratioList.AddString(text);
        // The tolerance absorbs rounding in a stored ratio: 0.3 selects entry 3, while 0.382
        // matches no entry.
        if (std::fabs(m_ratio - k / double(kRatioSteps)) <= 0.001)
            selected = k;
    }
    // A ratio off the list (a regular star's) is shown, and kept, as regular.
    if (selected == 0)
        m_ratio = 0.0;
    m_ratioList.SetCurSel(selected);
    // The template already shows the star's state, so just the polygon needs its label changed and
    // its ratio disabled.
    if (m_nKind == 0)
        OnPolygon();
    return TRUE;
}

void CDlgEtoiles::OnPolygon()
{
    // m_ratio is left alone, so switching back to a star finds the earlier choice.
    m_nKind = 0;
    SetDlgItemText(IDC_COUNT_LABEL, LoadText(IDS_SIDE_COUNT));
    GetDlgItem(IDC_RATIO_LABEL)->EnableWindow(FALSE);
    m_ratioList.EnableWindow(FALSE);
}

void CDlgEtoiles::OnStar()
{
    m_nKind = 1;
    SetDlgItemText(IDC_COUNT_LABEL, LoadText(IDS_BRANCH_COUNT));
    GetDlgItem(IDC_RATIO_LABEL)->EnableWindow(TRUE);
    m_ratioList.EnableWindow(TRUE);
}

// No selection (-1) counts as entry 0, the regular shape; entry 4 gives 0.4.
void CDlgEtoiles::OnRatioChanged() { m_ratio = std::max(0, m_ratioList.GetCurSel()) / double(kRatioSteps); }
