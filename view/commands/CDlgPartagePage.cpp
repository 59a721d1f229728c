#include "view/commands/CDlgPartagePage.h"

#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

constexpr int kMaxParts = 100;

const bool registeredSharePage = CDialogTemplate::Register(IDD_SHARE_PAGE, [](CDialogTemplate& t) {
    t.SetCaption("Partage de la page");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, "&Horizontal"), 0, 0);
    grid->addWidget(t.Edit(CDlgPartagePage::IDC_HORIZONTAL), 0, 1);
    grid->addWidget(t.Static(IDC_STATIC, "&Vertical"), 1, 0);
    grid->addWidget(t.Edit(CDlgPartagePage::IDC_VERTICAL), 1, 1);
    auto* row = t.OkCancelRow();
    grid->addLayout(row, 2, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

void CDlgPartagePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HORIZONTAL, m_nHorizontal);
    DDV_MinMaxInt(pDX, m_nHorizontal, 1, kMaxParts);
    DDX_Text(pDX, IDC_VERTICAL, m_nVertical);
    DDV_MinMaxInt(pDX, m_nVertical, 1, kMaxParts);
}
