/*
 * Asks for two counts, each typed or stepped with arrows. OnInitDialog ties the arrows to their
 * edits and starts both at 1; DoDataExchange then moves the edits to and from m_nHorizontal and
 * m_nVertical, which GetParts returns once OK has stored them.
 */
#include "view/commands/CDlgPartagePage.h"

#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

using DP = CDlgPartagePage;

constexpr int kArrowMax = 50;

const bool registeredSharePage = CDialogTemplate::Register(IDD_SHARE_PAGE, [](CDialogTemplate& t) {
    t.SetCaption("Partage de la page");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, "&Horizontal"), 0, 0);
    grid->addWidget(t.Edit(DP::IDC_HORIZONTAL), 0, 1);
    grid->addWidget(t.UpDown(DP::IDC_SPIN_HORIZONTAL, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 0, 2);
    grid->addWidget(t.Static(IDC_STATIC, "&Vertical"), 1, 0);
    grid->addWidget(t.Edit(DP::IDC_VERTICAL), 1, 1);
    grid->addWidget(t.UpDown(DP::IDC_SPIN_VERTICAL, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 2);
    auto* row = t.OkCancelRow();
    grid->addLayout(row, 2, 0, 1, 3);
    t.SetLayout(grid);
});

} // namespace

BOOL CDlgPartagePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int spins[2] = {IDC_SPIN_HORIZONTAL, IDC_SPIN_VERTICAL};
    const int edits[2] = {IDC_HORIZONTAL, IDC_VERTICAL};
    for (int i = 0; i < 2; ++i) {
        m_spins[i].SubclassDlgItem(spins[i], this);
        // The buddy is set before the position because, with UDS_SETBUDDYINT, SetPos writes its
        // number into the buddy edit.
        m_spins[i].SetBuddy(GetDlgItem(edits[i]));
        m_spins[i].SetRange32(1, kArrowMax);
        m_spins[i].SetPos(1);
    }
    return TRUE;
}

// A count far beyond what a page can show would ask for millions of guide
// lines: above 999 the framework's range message refuses it.
void CDlgPartagePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HORIZONTAL, m_nHorizontal);
    // The range check directly follows the exchange of its own edit: on failure the framework
    // returns the focus to the control exchanged last.
    DDV_MinMaxUInt(pDX, m_nHorizontal, 0, kMaxTyped);
    DDX_Text(pDX, IDC_VERTICAL, m_nVertical);
    DDV_MinMaxUInt(pDX, m_nVertical, 0, kMaxTyped);
}
