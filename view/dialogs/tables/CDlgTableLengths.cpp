/*
 * Runs the table dialogs for adding rows and columns, for cell spacing and inner margin, and for
 * row height or column width. Lengths are kept in document units and shown in the user's unit, so
 * values pass through DocToShown and ShownToDoc on their way to and from the edits. One class,
 * CDlgCellSpacing, serves two templates and uses HasSpacing to tell them apart. Range checks take
 * place in DoDataExchange, when the dialog reads its controls back.
 */
#include "view/dialogs/tables/CDlgTableLengths.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"
#include "view/dialogs/tables/TableDialogUnits.h"

#include <QGridLayout>
#include <algorithm>

using namespace table_dialogs;

namespace {

// A limit in the unit shown to the user, not in document units, so the length it allows changes
// with that unit.
constexpr double kMaxCellLengthShown = 10.0;

const bool registeredAddRowsCols = CDialogTemplate::Register(IDD_ADD_ROWS_COLS, [](CDialogTemplate& t) {
    using D = CDlgAddRowsCols;
    t.SetCaption("Ajouter ...");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, "Ajouter"), 0, 0, 2, 1);
    const struct {
        int edit, spin;
        LPCTSTR label;
    } rows[] = {{D::IDC_ROWS, D::IDC_ROWS_SPIN, "lignes"}, {D::IDC_COLUMNS, D::IDC_COLUMNS_SPIN, "colonnes"}};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* edit = t.Edit(rows[i].edit, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(edit, 30, 12);
        grid->addWidget(edit, i, 1);
        grid->addWidget(t.UpDown(rows[i].spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), i, 2);
        grid->addWidget(t.Static(-1, rows[i].label), i, 3);
    }
    grid->addLayout(t.OkCancelRow(), 2, 0, 1, 4);
    t.SetLayout(grid);
});

// A length row: edit, spin and unit name.
void AddLengthRow(CDialogTemplate& t, QGridLayout* grid, int row, int edit, int spin, int unit)
{
    // No ES_NUMBER here, unlike the row and column counts: that style accepts digits alone and
    // would keep out the decimal separator.
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 36, 12);
    grid->addWidget(field, row, 0);
    // UDS_SETBUDDYINT is left out because it writes whole numbers, while these lengths move in
    // steps of 0.1.
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 1);
    grid->addWidget(t.Static(unit, ""), row, 2);
}

const bool registeredCellSpacing = CDialogTemplate::Register(IDD_CELL_SPACING, [](CDialogTemplate& t) {
    using D = CDlgCellSpacing;
    t.SetCaption("Espacement");
    auto* column = new QVBoxLayout;
    auto* between = t.GroupBox(-1, "Espace entre les cellules");
    AddLengthRow(t, new QGridLayout(between), 0, D::IDC_SPACING, D::IDC_SPACING_SPIN, D::IDC_SPACING_UNIT);
    column->addWidget(between);
    auto* inside = t.GroupBox(-1, Utf8("Espace à l'intérieur des cellules"));
    AddLengthRow(t, new QGridLayout(inside), 0, D::IDC_MARGIN, D::IDC_MARGIN_SPIN, D::IDC_MARGIN_UNIT);
    column->addWidget(inside);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

// Reuses the margin ids of the spacing dialog, so that CDlgCellSpacing can run it without the
// spacing row.
const bool registeredCellPadding = CDialogTemplate::Register(IDD_CELL_PADDING, [](CDialogTemplate& t) {
    using D = CDlgCellSpacing;
    t.SetCaption(Utf8("Espace intérieur"));
    auto* column = new QVBoxLayout;
    auto* grid = new QGridLayout;
    AddLengthRow(t, grid, 0, D::IDC_MARGIN, D::IDC_MARGIN_SPIN, D::IDC_MARGIN_UNIT);
    column->addLayout(grid);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

const bool registeredWidthRowsCols = CDialogTemplate::Register(IDD_WIDTH_ROWS_COLS, [](CDialogTemplate& t) {
    using D = CDlgWidthRowsCols;
    t.SetCaption("Largeur des colonnes");
    auto* grid = new QGridLayout;
    // Both radio buttons first: they make one group.
    grid->addWidget(t.RadioButton(D::IDC_PRECISE, Utf8("Introduire une taille précise :"),
                                  BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                    0, 0);
    grid->addWidget(t.RadioButton(D::IDC_FIT, "Ajuster au contenu"), 1, 0);
    // WS_GROUP on the edit ends the radio buttons' group, which DDX_Radio walks from IDC_PRECISE.
    QLineEdit* size = t.Edit(D::IDC_SIZE, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(size, 36, 12);
    grid->addWidget(size, 0, 1);
    grid->addWidget(t.UpDown(D::IDC_SIZE_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT), 0, 2);
    grid->addWidget(t.Static(D::IDC_UNIT, "Static"), 0, 3);
    grid->addWidget(t.CheckBox(D::IDC_KEEP_ROWS, "Conserver les lignes actuelles"), 2, 0, 1, 4);
    grid->addWidget(t.CheckBox(D::IDC_ALL, Utf8("Appliquer à toutes les colonnes")), 3, 0, 1, 4);
    grid->addLayout(t.OkCancelRow(), 4, 0, 1, 4);
    t.SetLayout(grid);
});

} // namespace

// --- Rows and columns to add --------------------------------------------------------------------------------------

BOOL CDlgAddRowsCols::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spinRows.SubclassDlgItem(IDC_ROWS_SPIN, this);
    m_spinColumns.SubclassDlgItem(IDC_COLUMNS_SPIN, this);
    for (CSpinButtonCtrl* spin : {&m_spinRows, &m_spinColumns}) {
        // The same limits as in DoDataExchange. The spin holds back its arrows, but a typed number
        // is checked only there.
        spin->SetRange32(0, 50);
        spin->SetPos(1);
    }
    m_spinRows.SetBuddy(GetDlgItem(IDC_ROWS));
    m_spinColumns.SetBuddy(GetDlgItem(IDC_COLUMNS));
    return TRUE;
}

// Zero is accepted for either count, so the user can add rows without columns or the reverse.
void CDlgAddRowsCols::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxUInt(pDX, m_nRows, 0, 50);
    DDX_Text(pDX, IDC_COLUMNS, m_nColumns);
    DDV_MinMaxUInt(pDX, m_nColumns, 0, 50);
}

// --- Spacing and inner margin -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCellSpacing, CDialog)
    ON_EN_CHANGE(IDC_SPACING, OnSpacingChange)
    ON_EN_CHANGE(IDC_MARGIN, OnMarginChange)
END_MESSAGE_MAP()

CDlgCellSpacing::CDlgCellSpacing(CWnd* pParent) : CDlgCellSpacing(IDD_CELL_SPACING, pParent) {}

// Starts from the application's default lengths. Without view services the members keep the values
// they were declared with.
CDlgCellSpacing::CDlgCellSpacing(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent)
{
    if (CViewServices* app = ViewServices()) {
        m_nSpacing = app->Defaults().m_cellSpacing;
        m_nMargin = app->Defaults().m_cellPadding;
    }
}

// The padding template has no spacing controls, so the code must ask this before it touches them.
BOOL CDlgCellSpacing::HasSpacing() const { return m_nIDTemplate == IDD_CELL_SPACING; }

BOOL CDlgCellSpacing::OnInitDialog()
{
    // Filling the edits can send change notifications. While this is FALSE the handlers ignore
    // them, and the exact document lengths are not replaced by values read back from the displayed
    // text.
    m_bInitialised = FALSE;
    CDialog::OnInitDialog();
    if (HasSpacing()) {
        SetUpLengthEdit(*this, m_editSpacing, IDC_SPACING, m_spinSpacing, IDC_SPACING_SPIN, m_nSpacing, 0.0,
                        kMaxCellLengthShown, 0.1);
        SetDlgItemText(IDC_SPACING_UNIT, UnitName());
    }
    SetUpLengthEdit(*this, m_editMargin, IDC_MARGIN, m_spinMargin, IDC_MARGIN_SPIN, m_nMargin, 0.0,
                    kMaxCellLengthShown, 0.1);
    SetDlgItemText(IDC_MARGIN_UNIT, UnitName());
    m_bInitialised = TRUE;
    return TRUE;
}

// Keeps the member in step with the typing. The range is not checked here, as a half-typed number
// may lie outside it; DoDataExchange does that on OK.
void CDlgCellSpacing::OnSpacingChange()
{
    if (m_bInitialised)
        m_nSpacing = ShownToDoc(m_editSpacing.GetValue());
}

void CDlgCellSpacing::OnMarginChange()
{
    if (m_bInitialised)
        m_nMargin = ShownToDoc(m_editMargin.GetValue());
}

void CDlgCellSpacing::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Nothing is written to the controls here, since OnInitDialog fills them through
    // SetUpLengthEdit.
    if (!pDX->m_bSaveAndValidate)
        return;
    // In the padding dialog m_nSpacing is not read and keeps the value the constructor gave it.
    if (HasSpacing())
        ReadLengthEdit(pDX, IDC_SPACING, 0.0, kMaxCellLengthShown, m_nSpacing);
    ReadLengthEdit(pDX, IDC_MARGIN, 0.0, kMaxCellLengthShown, m_nMargin);
}

// --- Row height and column width ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgWidthRowsCols, CDialog)
    ON_BN_CLICKED(IDC_PRECISE, OnMode)
    ON_BN_CLICKED(IDC_FIT, OnMode)
END_MESSAGE_MAP()

BOOL CDlgWidthRowsCols::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString caption, all;
    // The template carries the wording for columns, so the title and the check box text are
    // replaced according to m_bRows.
    caption.LoadString(m_bRows ? IDS_ROW_HEIGHT : IDS_COLUMN_WIDTH);
    all.LoadString(m_bRows ? IDS_APPLY_ALL_ROWS : IDS_APPLY_ALL_COLUMNS);
    SetWindowText(caption);
    SetDlgItemText(IDC_ALL, all);
    // Keeping the current rows is a choice for column widths and has no use when the heights are
    // being set.
    if (m_bRows) {
        if (CWnd* keep = GetDlgItem(IDC_KEEP_ROWS))
            keep->ShowWindow(SW_HIDE);
    }
    SetDlgItemText(IDC_UNIT, UnitName());
    const double factor = UnitFactor();
    // A size below the minimum is shown as the minimum. The upper end of 20000 document units is
    // 200 mm, which makes the step of 100 one millimetre; both are multiplied by the factor to
    // suit the unit shown.
    SetUpLengthEdit(*this, m_editSize, IDC_SIZE, m_spinSize, IDC_SIZE_SPIN, std::max(m_nSize, m_nMinimum),
                    DocToShown(m_nMinimum), 20000 * factor, 100 * factor);
    EnableForMode();
    return TRUE;
}

// The size fields go with mode 0, the precise size. The box for keeping rows goes with mode 1,
// fitting to the content, and then for columns alone.
void CDlgWidthRowsCols::EnableForMode()
{
    for (int id : {IDC_SIZE, IDC_SIZE_SPIN, IDC_UNIT}) {
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(m_nMode == 0);
    }
    if (CWnd* keep = GetDlgItem(IDC_KEEP_ROWS))
        keep->EnableWindow(m_nMode == 1 && !m_bRows);
}

// Reads the buttons one by one instead of calling UpdateData, whose range check could interrupt
// the user with a message on a mere change of mode. The typed size is taken over when the precise
// mode is chosen.
void CDlgWidthRowsCols::OnMode()
{
    m_nMode = IsDlgButtonChecked(IDC_FIT) ? 1 : 0;
    m_bAll = IsDlgButtonChecked(IDC_ALL);
    m_bKeepRows = IsDlgButtonChecked(IDC_KEEP_ROWS);
    if (m_nMode == 0)
        m_nSize = ShownToDoc(m_editSize.GetValue());
    EnableForMode();
}

void CDlgWidthRowsCols::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PRECISE, m_nMode);
    DDX_Check(pDX, IDC_ALL, m_bAll);
    DDX_Check(pDX, IDC_KEEP_ROWS, m_bKeepRows);
    // When fitting to the content, the disabled size edit is not read: whatever was left in it
    // cannot block OK, and m_nSize keeps its value.
    if (!pDX->m_bSaveAndValidate || m_nMode != 0)
        return;
    // A size below the minimum is raised to it; a negative one or one above 200 mm is refused.
    double shown = 0;
    DDX_Text(pDX, IDC_SIZE, shown);
    DDV_MinMaxDouble(pDX, shown, 0.0, 20000 * UnitFactor());
    // With millimetres shown and a minimum of 500, typing 3 gives 300 document units and stores
    // 500.
    m_nSize = std::max(ShownToDoc(shown), m_nMinimum);
}
