#include "view/dialogs/CDlgOmbre.h"

#include "app/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

namespace {

const bool registeredShadow = CDialogTemplate::Register(CDlgOmbre::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Ombre et extrusion");
    auto* grid = new QGridLayout;
    grid->addWidget(t.RadioButton(CDlgOmbre::IDC_NONE, "&Aucune ombre", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                    0, 0, 1, 2);
    grid->addWidget(t.RadioButton(CDlgOmbre::IDC_CAST, Utf8("&Ombre portée")), 1, 0, 1, 2);
    grid->addWidget(t.Static(-1, Utf8("Décalage &horizontal :")), 2, 0);
    grid->addWidget(t.Edit(CDlgOmbre::IDC_DX, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP), 2, 1);
    grid->addWidget(t.Static(-1, Utf8("Décalage &vertical :")), 3, 0);
    grid->addWidget(t.Edit(CDlgOmbre::IDC_DY, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP), 3, 1);
    grid->addLayout(t.OkCancelRow(), 4, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

CDlgOmbre::CDlgOmbre(const CExtrusionParams& params, CWnd* pParent)
    : CDialog(IDD, pParent), m_params(params), m_nShadow(params.type >= 0 ? 1 : 0), m_nFormerType(params.type)
{
}

void CDlgOmbre::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NONE, m_nShadow);
    DDX_Text(pDX, IDC_DX, m_params.dx);
    DDX_Text(pDX, IDC_DY, m_params.dy);
    // A shadow kept keeps its kind; a new one is a cast shadow.
    if (pDX->m_bSaveAndValidate)
        m_params.type = m_nShadow == 0 ? -1 : m_nFormerType >= 0 ? m_nFormerType : 1;
}
