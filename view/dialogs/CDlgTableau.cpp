/*
 * Lays out the new-table dialog and carries its three fields to and from the members. The layout
 * is registered during static initialization; the spacing is converted to the current measuring
 * unit for display and back to document units on reading.
 */
#include "view/dialogs/CDlgTableau.h"

#include "app/CTavixApp.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

namespace {

const bool registeredTableau = CDialogTemplate::Register(IDD_TABLE, [](CDialogTemplate& t) {
    using D = CDlgTableau;
    t.SetCaption("Tableau");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, "Nombre de lignes : "), 0, 0);
    grid->addWidget(t.Edit(D::IDC_ROWS), 0, 1);
    grid->addWidget(t.Static(-1, "Nombre de colonnes : "), 1, 0);
    grid->addWidget(t.Edit(D::IDC_COLUMNS), 1, 1);
    grid->addWidget(t.Static(-1, "Espacement entre les cellules : "), 2, 0);
    grid->addWidget(t.Edit(D::IDC_SPACING), 2, 1);
    grid->addWidget(t.Static(D::IDC_UNIT, ""), 2, 2);
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 3);
    t.SetLayout(grid);
});

const CUnitTable* Units()
{
    const CTavixApp* app = GetTavixApp();
    return app ? &app->m_unitTable : nullptr;
}

} // namespace

BOOL CDlgTableau::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (const CUnitTable* units = Units())
        SetDlgItemText(IDC_UNIT, units->GetCurrentUnitName());
    return TRUE;
}

void CDlgTableau::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, 100);
    DDX_Text(pDX, IDC_COLUMNS, m_nColumns);
    DDV_MinMaxInt(pDX, m_nColumns, 1, 100);
    const CUnitTable* units = Units();
    // Without a unit table, 100000 document units count as one: 150000 shows as 1.5 and is read
    // back as 150000. The range applies to the shown value, so it is checked before the conversion
    // back.
    double spacing = units ? units->ToCurrentUnit(m_nSpacing) : m_nSpacing / 100000.0;
    DDX_Text(pDX, IDC_SPACING, spacing);
    DDV_MinMaxDouble(pDX, spacing, 0.0, 10.0);
    if (pDX->m_bSaveAndValidate)
        m_nSpacing = units ? int(units->FromCurrentUnit(spacing)) : int(spacing * 100000.0);
}
