#include "view/dialogs/CDlgTextProperties.h"

#include "app/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "view/CTavixView.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace {

// Character and line spacing, tab and paragraph spacing of new graphic text.
constexpr int kDefaultSpacings[4] = {100, 100, 0, 0};

const bool registeredTextProperties = CDialogTemplate::Register(IDD_TEXT_PROPERTIES, [](CDialogTemplate& t) {
    using D = CDlgTextProperties;
    t.SetCaption(Utf8("Propriétés du texte"));
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, Utf8("Espacement des &caractères (%) :")), 0, 0);
    grid->addWidget(t.Edit(D::IDC_CHARACTER), 0, 1);
    grid->addWidget(t.Static(-1, "&Interligne (%) :"), 1, 0);
    grid->addWidget(t.Edit(D::IDC_LINE), 1, 1);
    grid->addWidget(t.Static(-1, "&Tabulation :"), 2, 0);
    grid->addWidget(t.Edit(D::IDC_TAB), 2, 1);
    grid->addWidget(t.Static(-1, "Espacement des &paragraphes :"), 3, 0);
    grid->addWidget(t.Edit(D::IDC_PARAGRAPH), 3, 1);
    auto* row = t.OkCancelRow();
    row->insertWidget(1, t.Button(D::IDC_DEFAULT, Utf8("&Défaut")));
    grid->addLayout(row, 4, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgTextProperties, CDialog)
    ON_CONTROL_RANGE(EN_CHANGE, CDlgTextProperties::IDC_CHARACTER, CDlgTextProperties::IDC_PARAGRAPH, OnValueChange)
    ON_BN_CLICKED(CDlgTextProperties::IDC_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CDlgTextProperties::CDlgTextProperties(CTavixView* pView) : CDialog(IDD_TEXT_PROPERTIES, pView), m_pView(pView) {}

BOOL CDlgTextProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bFilling = TRUE;
    const int ids[4] = {IDC_CHARACTER, IDC_LINE, IDC_TAB, IDC_PARAGRAPH};
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(ids[i], UINT(kDefaultSpacings[i]));
    m_bFilling = FALSE;
    return TRUE;
}

void CDlgTextProperties::OnValueChange(UINT)
{
    if (m_bFilling || !m_pView)
        return;
    const int character = int(GetDlgItemInt(IDC_CHARACTER)), line = int(GetDlgItemInt(IDC_LINE));
    const int tab = int(GetDlgItemInt(IDC_TAB)), paragraph = int(GetDlgItemInt(IDC_PARAGRAPH));
    m_pView->ApplyTextSpacing(paragraph, character, line, tab, m_bApplied);
    m_bApplied = TRUE;
}

void CDlgTextProperties::OnDefault()
{
    const int ids[4] = {IDC_CHARACTER, IDC_LINE, IDC_TAB, IDC_PARAGRAPH};
    m_bFilling = TRUE;
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(ids[i], UINT(kDefaultSpacings[i]));
    m_bFilling = FALSE;
    OnValueChange(IDC_CHARACTER);
}
