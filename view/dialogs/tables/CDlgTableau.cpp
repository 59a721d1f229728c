/*
 * Asks for the size and cell spacing of a new table. The constructor seeds the values from the
 * application's defaults, OnInitDialog puts them into the controls, and DoDataExchange reads them
 * back on OK with range checks. The spacing also follows each edit through OnSpacingChange,
 * converted from the shown unit to document units. The controls come from a template registered
 * during static initialisation.
 */
#include "view/dialogs/tables/CDlgTableau.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "platform/win/CDialogTemplate.h"
#include "view/dialogs/tables/TableDialogUnits.h"

#include <QGridLayout>

using namespace table_dialogs;

BEGIN_MESSAGE_MAP(CDlgTableau, CDialog)
    ON_EN_CHANGE(IDC_SPACING, OnSpacingChange)
END_MESSAGE_MAP()

namespace {

const bool registeredTableau = CDialogTemplate::Register(IDD_TABLE, [](CDialogTemplate& t) {
    using D = CDlgTableau;
    t.SetCaption("Tableau");
    auto* grid = new QGridLayout;
    const struct {
        LPCTSTR label;
        int edit, spin;
    } rows[] = {{"Nombre de lignes : ", D::IDC_ROWS, D::IDC_ROWS_SPIN},
                {"Nombre de colonnes : ", D::IDC_COLUMNS, D::IDC_COLUMNS_SPIN},
                {"Espacement entre les cellules : ", D::IDC_SPACING, D::IDC_SPACING_SPIN}};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(t.Static(-1, rows[i].label), i, 0);
        QLineEdit* edit = t.Edit(rows[i].edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(edit, 36, 12);
        grid->addWidget(edit, i, 1);
        grid->addWidget(t.UpDown(rows[i].spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), i, 2);
    }
    // Left empty here: OnInitDialog writes the current unit's name. It shares row 2 with the
    // spacing, the one length among the fields.
    grid->addWidget(t.Static(D::IDC_UNIT, ""), 2, 3);
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 4);
    t.SetLayout(grid);
});

constexpr double kMaxSpacingShown = 10.0;

} // namespace

CDlgTableau::CDlgTableau(CWnd* pParent) : CDialog(IDD_TABLE, pParent)
{
    if (CViewServices* app = ViewServices()) {
        m_nRows = app->Defaults().m_nbRows;
        m_nColumns = app->Defaults().m_nbCols;
        m_nSpacing = app->Defaults().m_cellSpacing;
    }
}

BOOL CDlgTableau::OnInitDialog()
{
    // Filling the spacing edit can raise a change notification. While this flag is FALSE,
    // OnSpacingChange ignores it, so m_nSpacing is not overwritten by its own rounded display.
    m_bInitialised = FALSE;
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UNIT, UnitName());
    const struct {
        CEditInt& edit;
        int editId;
        CSpinButtonCtrl& spin;
        int spinId, value;
    } counts[] = {{m_editRows, IDC_ROWS, m_spinRows, IDC_ROWS_SPIN, m_nRows},
                  {m_editColumns, IDC_COLUMNS, m_spinColumns, IDC_COLUMNS_SPIN, m_nColumns}};
    for (const auto& c : counts) {
        c.edit.SubclassDlgItem(c.editId, this);
        c.edit.SetRange(1, 100);
        c.spin.SubclassDlgItem(c.spinId, this);
        c.spin.SetBuddy(&c.edit);
        c.spin.SetRange32(1, 100);
        // The template gives these spins no UDS_SETBUDDYINT, so the edit receives the number
        // directly as well.
        c.spin.SetPos(c.value);
        c.edit.SetValue(c.value);
    }
    SetUpLengthEdit(*this, m_editSpacing, IDC_SPACING, m_spinSpacing, IDC_SPACING_SPIN, m_nSpacing, 0.0,
                    kMaxSpacingShown, 0.1);
    m_bInitialised = TRUE;
    return TRUE;
}

void CDlgTableau::OnSpacingChange()
{
    if (m_bInitialised)
        m_nSpacing = ShownToDoc(m_editSpacing.GetValue());
}

void CDlgTableau::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Loading is left to OnInitDialog, which attaches the controls and fills them.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Typed counts are checked here: 0 rows would divide by zero, and a huge count allocate without end.
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, 100);
    DDX_Text(pDX, IDC_COLUMNS, m_nColumns);
    DDV_MinMaxInt(pDX, m_nColumns, 1, 100);
    ReadLengthEdit(pDX, IDC_SPACING, 0.0, kMaxSpacingShown, m_nSpacing);
}
