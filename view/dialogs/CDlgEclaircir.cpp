#include "view/dialogs/CDlgEclaircir.h"

#include "app/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

#include <algorithm>

namespace {

const bool registeredLighten = CDialogTemplate::Register(CDlgEclaircir::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Éclaircir la couleur de remplissage"));
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, "&Pourcentage :"), 0, 0);
    QLineEdit* percent = t.Edit(CDlgEclaircir::IDC_PERCENT, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(percent, 30, 12);
    grid->addWidget(percent, 0, 1);
    grid->addLayout(t.OkCancelRow(), 1, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

COLORREF CDlgEclaircir::Lighten(COLORREF base, int percent)
{
    percent = std::clamp(percent, 0, 100);
    auto channel = [&](int shift) {
        const int c = int((base >> shift) & 0xFF);
        return COLORREF(c + (255 - c) * percent / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void CDlgEclaircir::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PERCENT, m_nPercent);
    DDV_MinMaxInt(pDX, m_nPercent, 0, 100);
}
