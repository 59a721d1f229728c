/*
 * Reads four cell numbers and packs them into the single value of a sum field. DoDataExchange
 * works in both directions: it shows m_range, and on saving it also hands the numbers to
 * PackSumRange, whose result GetPackedRange returns.
 */
#include "view/dialogs/CDlgSigma.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"
#include "view/commands/CParagraphCommands.h"

#include <QGridLayout>

namespace {

const bool registeredSigma = CDialogTemplate::Register(IDD_SUM, [](CDialogTemplate& t) {
    using D = CDlgSigma;
    t.SetCaption("Somme");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, "Indiquez la plage de cellules dont\nvous voulez additionner le contenu:"), 0, 0, 1, 3);
    grid->addWidget(t.Static(-1, "A partir de :"), 1, 0);
    grid->addWidget(t.Edit(D::IDC_FROM_ROW), 1, 1);
    grid->addWidget(t.Edit(D::IDC_FROM_COLUMN), 1, 2);
    grid->addWidget(t.Static(-1, "Jusque : "), 2, 0);
    grid->addWidget(t.Edit(D::IDC_TO_ROW), 2, 1);
    grid->addWidget(t.Edit(D::IDC_TO_COLUMN), 2, 2);
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 3);
    t.SetLayout(grid);
});

} // namespace

void CDlgSigma::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The order must match m_range: from row, from column, to row, to column.
    const int ids[4] = {IDC_FROM_ROW, IDC_FROM_COLUMN, IDC_TO_ROW, IDC_TO_COLUMN};
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, ids[i], m_range[i]);
    // Each value has one byte of the field's value: a larger one would spill into its neighbour.
    if (pDX->m_bSaveAndValidate && !PackSumRange(m_range, m_nPacked)) {
        // The message comes before Fail, because Fail abandons the exchange and nothing after it
        // runs.
        AfxMessageBox(IDS_SUM_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
