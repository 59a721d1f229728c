/*
 * Edits one label grid, m_grid, for a fixed sheet size. SetGrid fills it before the dialog opens;
 * afterwards a choice in the list, a field losing the focus or a spin step changes it. Length
 * changes go through TakeLength or GapChanged, which also recompute how many labels fit, and an
 * edited built-in grid loses its id. m_bInitialised is lowered while the code writes to the length
 * and count controls, so that the handlers do not take this for user input. OnOK collects what is
 * still pending and passes the grid to the application's list.
 */
#include "view/dialogs/CDlgGrid.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "data/CGridItemArray.h"
#include "data/GridMath.h"
#include "platform/afx/Utf8Text.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/CDlgRef.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <QRegularExpressionValidator>
#include <cmath>

namespace {

// Both tables follow the order of the field indices: width, height, gaps, origins. Even places lie
// across the sheet and odd ones down it, which ShowLengths and OnOK rely on when they use i % 2.
constexpr int kEditIds[6] = {CDlgGrid::IDC_WIDTH, CDlgGrid::IDC_HEIGHT,   CDlgGrid::IDC_GAP_X,
                             CDlgGrid::IDC_GAP_Y, CDlgGrid::IDC_ORIGIN_X, CDlgGrid::IDC_ORIGIN_Y};
constexpr int kSpinIds[6] = {1984, 1985, 1988, 1989, 1990, 1991};
constexpr unsigned char kHiddenName = 0xFF; // built-in grids whose name is not shown

// Null when there are no view services, so callers have to test the result.
CGridItemArray* AppGrids()
{
    CViewServices* pApp = ViewServices();
    return pApp ? &pApp->GridItems() : nullptr;
}

// Ids from 1000 belong to the user's grids, and -1 marks a grid that LeaveBuiltIn has detached
// from its built-in entry.
bool IsUserGrid(int id) { return id >= 1000 || id == -1; }

// Label, edit and spin take columns 0 to 2 of the given row. The spin is tied to its edit later,
// in OnInitDialog.
void AddGridField(CDialogTemplate& t, QGridLayout* grid, int row, const char* label, int edit,
              int spin, DWORD spinStyle = UDS_ARROWKEYS | UDS_ALIGNRIGHT)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 36, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, spinStyle), row, 2);
}

// Two labelled fields under a frame title.
QGroupBox* Pair(CDialogTemplate& t, const char* title, int editX, int spinX, int editY,
                int spinY, DWORD spinStyle = UDS_ARROWKEYS | UDS_ALIGNRIGHT)
{
    auto* group = t.GroupBox(IDC_STATIC, Utf8(title));
    auto* grid = new QGridLayout(group);
    AddGridField(t, grid, 0, "H&orizontal :", editX, spinX, spinStyle);
    AddGridField(t, grid, 1, "&Vertical :", editY, spinY, spinStyle);
    return group;
}

QGroupBox* Parameters(CDialogTemplate& t)
{
    auto* frame = t.GroupBox(CDlgGrid::IDC_PARAMETERS, Utf8("Paramètres"));
    auto* grid = new QGridLayout(frame);
    auto* size = new QGridLayout;
    AddGridField(t, size, 0, "&Largeur :", CDlgGrid::IDC_WIDTH, 1984);
    AddGridField(t, size, 1, "&Hauteur :", CDlgGrid::IDC_HEIGHT, 1985);
    grid->addLayout(size, 0, 0);
    grid->addWidget(Pair(t, "Espacement des éléments", CDlgGrid::IDC_GAP_X,
                         1988, CDlgGrid::IDC_GAP_Y, 1989),
                    0, 1);
    // The counts are whole numbers, so their spins may write them straight into the edits
    // (UDS_SETBUDDYINT). The length spins go without that style because their values have
    // decimals.
    grid->addWidget(Pair(t, "Nombre d'éléments", CDlgGrid::IDC_COUNT_X,
                         CDlgGrid::IDC_SPIN_COUNT_X, CDlgGrid::IDC_COUNT_Y,
                         CDlgGrid::IDC_SPIN_COUNT_Y,
                         UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT),
                    1, 0);
    auto* origin = t.GroupBox(IDC_STATIC, "Origine");
    auto* og = new QGridLayout(origin);
    AddGridField(t, og, 0, "&x :", CDlgGrid::IDC_ORIGIN_X, 1990);
    AddGridField(t, og, 1, "&y :", CDlgGrid::IDC_ORIGIN_Y, 1991);
    og->addWidget(t.Button(CDlgGrid::IDC_CENTRE, "&Centrer"), 2, 0, 1, 3);
    grid->addWidget(origin, 1, 1);
    grid->addWidget(t.CheckBox(CDlgGrid::IDC_ELLIPTIC, "Grille &elliptique"), 2, 0, 1, 2);
    return frame;
}

const bool registeredGrid = CDialogTemplate::Register(IDD_GRID, [](CDialogTemplate& t) {
    t.SetCaption("Grille");
    auto* column = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(t.ComboBox(CDlgGrid::IDC_GRIDS), 1);
    top->addWidget(t.CheckBox(CDlgGrid::IDC_ONE_CARD, "Affiche &une carte"));
    column->addLayout(top);
    column->addWidget(t.Button(CDlgGrid::IDC_BY_REFERENCE, Utf8("Grille correspondante à une &référence...")));
    auto* name = t.GroupBox(IDC_STATIC, "Nom de la grille");
    auto* nameRow = new QHBoxLayout(name);
    // The grid file splits its lines at commas: a name holds none.
    QLineEdit* gridName = t.Edit(CDlgGrid::IDC_NAME);
    gridName->setValidator(new QRegularExpressionValidator(QRegularExpression("[^,]*"), gridName));
    nameRow->addWidget(gridName, 1);
    nameRow->addWidget(t.Button(CDlgGrid::IDC_DELETE, "Supprimer"));
    column->addWidget(name);
    column->addWidget(Parameters(t));
    column->addWidget(t.CheckBox(CDlgGrid::IDC_ADJUST, Utf8("Ajuster les objets à la nouvelle grille")));
    auto* row = t.OkCancelRow();
    column->addLayout(row);
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgGrid, CDialog)
    ON_CBN_SELCHANGE(IDC_GRIDS, OnGridChosen)
    ON_EN_KILLFOCUS(IDC_WIDTH, OnWidthChange)
    ON_EN_KILLFOCUS(IDC_HEIGHT, OnHeightChange)
    ON_EN_KILLFOCUS(IDC_ORIGIN_X, OnOriginXChange)
    ON_EN_KILLFOCUS(IDC_ORIGIN_Y, OnOriginYChange)
    ON_EN_KILLFOCUS(IDC_GAP_X, OnGapXChange)
    ON_EN_KILLFOCUS(IDC_GAP_Y, OnGapYChange)
    ON_EN_KILLFOCUS(IDC_COUNT_X, OnCountXChange)
    ON_EN_KILLFOCUS(IDC_COUNT_Y, OnCountYChange)
    ON_BN_CLICKED(IDC_ELLIPTIC, OnEllipticClick)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_BN_CLICKED(IDC_CENTRE, OnCentre)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteGrid)
    ON_BN_CLICKED(IDC_BY_REFERENCE, OnByReference)
    ON_MESSAGE(WM_VSCROLL, OnSpinStep)
END_MESSAGE_MAP()

void CDlgGrid::SetGrid(int pageX, int pageY, int stepX, int stepY, int sizeX, int sizeY,
                       int originX, int originY, int id, int bShowOneCard, int shape, int fold,
                       int columns, int rows)
{
    // A step is a label's size plus the gap after it, so no gap is stored: it is step minus size
    // wherever it is needed.
    CGridItem& g = m_grid;
    g.m_sheetWidth = pageX;
    g.m_sheetHeight = pageY;
    g.m_stepX = stepX;
    g.m_stepY = stepY;
    g.m_labelWidth = sizeX;
    g.m_labelHeight = sizeY;
    g.m_originX = originX;
    g.m_originY = originY;
    g.m_id = id;
    g.m_optionA = shape;
    g.m_optionB = fold;
    g.m_columns = columns;
    g.m_rows = rows;
    m_bShowOneCard = bShowOneCard;
    // A negative shape value stands for an elliptic grid; OnEllipticClick writes it back as -1 or
    // 0.
    m_bElliptic = shape < 0 ? 1 : 0;
}

void CDlgGrid::DoDataExchange(CDataExchange* pDX)
{
    // Lengths and counts are left out of the exchange, so an UpdateData for the name or a check
    // box does not disturb them.
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ONE_CARD, m_bShowOneCard);
    DDX_Check(pDX, IDC_ELLIPTIC, m_bElliptic);
    DDX_Check(pDX, IDC_ADJUST, m_bAdjustObjects);
    DDX_Text(pDX, IDC_NAME, m_grid.m_name);
}

// With a factor of 0.001, a length of 70000000 is shown as 70.
double CDlgGrid::Shown(int length) const { return length / 1000.0 * m_dFactor; }

// The way back from a shown value to a whole stored length, with the same factor.
int CDlgGrid::Taken(double shown) const { return GridLengthFromShown(shown, m_dFactor); }

// Ranges and values of the six lengths, from the sheet and the grid.
void CDlgGrid::ShowLengths()
{
    const CGridItem& g = m_grid;
    const double sheet[2] = {Shown(g.m_sheetWidth), Shown(g.m_sheetHeight)};
    // Listed in the order of the field indices, with the two gaps worked out as step minus size.
    const double values[6] = {Shown(g.m_labelWidth),         Shown(g.m_labelHeight),
                              Shown(g.m_stepX - g.m_labelWidth), Shown(g.m_stepY - g.m_labelHeight),
                              Shown(g.m_originX),            Shown(g.m_originY)};
    for (int i = 0; i < 6; ++i) {
        // Labels have a least size, 1000 times the factor, which is a stored length of 1000000.
        // Gaps and origins may go down to 0.
        const double lo = i <= kHeight ? 1000 * m_dFactor : 0.0;
        m_edits[i].SetRange(lo, sheet[i % 2]);
        m_spins[i].SetRange(lo, sheet[i % 2]);
        // One click moves a field by a stored length of 100000, that is 0.1 with a factor of
        // 0.001.
        m_spins[i].SetStep(100 * m_dFactor);
        m_spins[i].SetValue(values[i]);
    }
}

// The most labels that fit from the origin; with fill the count becomes it.
void CDlgGrid::SetCountRange(bool across, bool fill)
{
    const CGridItem& g = m_grid;
    const int page = across ? g.m_sheetWidth : g.m_sheetHeight;
    const int origin = across ? g.m_originX : g.m_originY;
    const int size = across ? g.m_labelWidth : g.m_labelHeight;
    const int step = across ? g.m_stepX : g.m_stepY;
    const int most = GridMaxCount(page, origin, size, step);
    // A reference into m_grid, so the assignment below changes the grid itself and not a copy.
    int& count = across ? m_grid.m_columns : m_grid.m_rows;
    CSpinButtonCtrl& spin = m_countSpins[across ? 0 : 1];
    spin.SetRange32(1, most);
    // A count of 0 means it was not fixed yet and takes the largest value. With fill, a count the
    // user typed is replaced too, since it may no longer fit the new lengths.
    if (fill || count == 0)
        count = most;
    spin.SetPos(count);
    m_counts[across ? 0 : 1].SetValue(count);
    // With room for a single label there is nothing to step through.
    if (fill)
        spin.EnableWindow(most >= 2);
}

void CDlgGrid::LeaveBuiltIn()
{
    // Changed values no longer describe the built-in entry, so its id is dropped. User ids from
    // 1000 on are kept.
    if (m_grid.m_id >= 1 && m_grid.m_id <= 999)
        m_grid.m_id = -1;
}

void CDlgGrid::FillList()
{
    const CGridItemArray* pGrids = AppGrids();
    if (!pGrids)
        return;
    for (INT_PTR i = 0; i < pGrids->GetSize(); ++i) {
        const CGridItem* p = (*pGrids)[i];
        // Grids for another sheet size are passed over; both sides must match exactly.
        if (p->m_sheetWidth != m_grid.m_sheetWidth || p->m_sheetHeight != m_grid.m_sheetHeight)
            continue;
        const CString& name = p->m_name;
        // The cast is needed because a plain char may be signed, and 0xFF would then compare as
        // -1.
        const bool hidden = !name.IsEmpty() && (unsigned char)name[0] == kHiddenName;
        const int item = m_list.AddString(hidden ? name.Mid(1) : name);
        // The id travels with the line, because skipped grids make the line number differ from the
        // index in the array.
        m_list.SetItemData(item, DWORD_PTR(p->m_id));
        if (p->m_id == m_grid.m_id)
            m_list.SetCurSel(item);
    }
}

BOOL CDlgGrid::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_GRIDS, this);
    CDialog::OnInitDialog();
    CViewServices* pApp = ViewServices();
    // Without services the dialog still works, with the factor 0.001 and no unit name.
    m_dFactor = pApp ? pApp->UnitTable().GetCurrentFactor() : 0.001;
    CString frame;
    GetDlgItemText(IDC_PARAMETERS, frame);
    SetDlgItemText(IDC_PARAMETERS, frame + " (" + (pApp ? pApp->UnitTable().GetCurrentUnitName() : CString()) + ") ");
    for (int i = 0; i < 6; ++i) {
        m_edits[i].SubclassDlgItem(kEditIds[i], this);
        m_spins[i].SubclassDlgItem(kSpinIds[i], this);
        // Edit and spin must both be attached before they are paired, and all pairs exist before
        // ShowLengths writes values.
        m_spins[i].SetBuddy(&m_edits[i]);
    }
    for (int i = 0; i < 2; ++i) {
        m_counts[i].SubclassDlgItem(i == 0 ? IDC_COUNT_X : IDC_COUNT_Y, this);
        m_countSpins[i].SubclassDlgItem(i == 0 ? IDC_SPIN_COUNT_X : IDC_SPIN_COUNT_Y, this);
        m_countSpins[i].SetBuddy(&m_counts[i]);
    }
    ShowLengths();
    // Called without fill, so the counts handed to SetGrid are kept unless they are 0.
    SetCountRange(true, false);
    SetCountRange(false, false);
    FillList();
    WidenEdits();
    // Only a stored user grid with a name can be deleted; -1 passes IsUserGrid but has no entry of
    // its own, hence the separate test.
    GetDlgItem(IDC_DELETE)->EnableWindow(IsUserGrid(m_grid.m_id) && m_grid.m_id != -1 &&
                                         !m_grid.m_name.IsEmpty());
    // Raised last: until here the handlers for lengths, gaps, counts and spin steps return without
    // touching m_grid.
    m_bInitialised = 1;
    return TRUE;
}

// The grid chosen in the list replaces the dialog's, on the same sheet.
void CDlgGrid::OnGridChosen()
{
    const int sel = m_list.GetCurSel();
    const CGridItemArray* pGrids = AppGrids();
    if (sel < 0 || !pGrids)
        return;
    // The line holds the id alone, so the grid's values have to be looked up again.
    const int id = int(m_list.GetItemData(sel));
    const CGridItem* p = pGrids->FindById(id);
    if (!p)
        return;
    // Lowered here and raised again at the end of ShowChosenGrid, so the two belong together.
    m_bInitialised = 0;
    CGridItem& g = m_grid;
    g.m_id = id;
    // The sheet size is not copied, since FillList lists only grids whose sheet matches.
    g.m_originX = p->m_originX;
    g.m_originY = p->m_originY;
    g.m_labelWidth = p->m_labelWidth;
    g.m_labelHeight = p->m_labelHeight;
    g.m_stepX = p->m_stepX;
    g.m_stepY = p->m_stepY;
    g.m_optionA = p->m_optionA;
    g.m_optionB = p->m_optionB;
    g.m_columns = p->m_columns;
    g.m_rows = p->m_rows;
    // Set before ShowChosenGrid, whose UpdateData(FALSE) carries it to the check box.
    m_bElliptic = g.m_optionA < 0 ? 1 : 0;
    ShowChosenGrid();
}

void CDlgGrid::ShowChosenGrid()
{
    CGridItem& g = m_grid;
    ShowLengths();
    SetCountRange(true, false);
    SetCountRange(false, false);
    const CGridItem* p = AppGrids() ? AppGrids()->FindById(g.m_id) : nullptr;
    const CString name = p ? p->m_name : CString();
    // A built-in grid shows an empty name field, and so does a user grid whose name begins with
    // the hiding mark.
    const bool shown = IsUserGrid(g.m_id) && !(!name.IsEmpty() && (unsigned char)name[0] == kHiddenName);
    g.m_name = shown ? name : CString();
    UpdateData(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(IsUserGrid(g.m_id) && !g.m_name.IsEmpty());
    m_bInitialised = 1;
}

// A size or an origin kept so that the first label stays on the sheet.
void CDlgGrid::TakeLength(bool across, bool origin)
{
    if (!m_bInitialised)
        return;
    CGridItem& g = m_grid;
    const int sizeField = across ? kWidth : kHeight;
    const int originField = across ? kOriginX : kOriginY;
    CEditFloat& edit = m_edits[origin ? originField : sizeField];
    // The limit concerns origin plus size, so changing one needs the other as it stands in its
    // field.
    const double other = m_edits[origin ? sizeField : originField].GetValue();
    double value = edit.GetValue(), lo, hi;
    // hi is the sheet's side. On a sheet 210 wide with origin 20, a typed width of 200 makes 220
    // and is cut to 190. A value under lo is raised to lo instead.
    edit.GetRange(&lo, &hi);
    bool clamped = true;
    if (value < lo)
        value = lo;
    else if (value + other > hi)
        value = hi - other;
    else
        clamped = false;
    int& stored = origin ? (across ? g.m_originX : g.m_originY)
                         : (across ? g.m_labelWidth : g.m_labelHeight);
    stored = Taken(value);
    m_bInitialised = 0;
    // The field is rewritten only when its value was cut, so accepted text stays as the user typed
    // it.
    if (clamped)
        m_spins[origin ? originField : sizeField].SetValue(Shown(stored));
    // A new size changes the step while the gap stays. This has to follow the correction above,
    // because TakeGap reads the size from its field.
    if (!origin)
        TakeGap(across);
    // A count typed earlier gives way to the largest one that fits the new length.
    SetCountRange(across, true);
    m_bInitialised = 1;
    LeaveBuiltIn();
}

void CDlgGrid::TakeGap(bool across)
{
    // Size and gap are added as shown and converted once: 70 and 2.5 make a step of 72.5.
    const double size = m_edits[across ? kWidth : kHeight].GetValue();
    const double gap = m_edits[across ? kGapX : kGapY].GetValue();
    (across ? m_grid.m_stepX : m_grid.m_stepY) = Taken(size + gap);
}

void CDlgGrid::OnWidthChange() { TakeLength(true, false); }
void CDlgGrid::OnHeightChange() { TakeLength(false, false); }
void CDlgGrid::OnOriginXChange() { TakeLength(true, true); }
void CDlgGrid::OnOriginYChange() { TakeLength(false, true); }

void CDlgGrid::GapChanged(bool across)
{
    if (!m_bInitialised)
        return;
    // The step comes first, because the number of labels that fit depends on it.
    TakeGap(across);
    m_bInitialised = 0;
    SetCountRange(across, true);
    m_bInitialised = 1;
    LeaveBuiltIn();
}

// A count typed; the other one, when still computed, takes its box's value.
void CDlgGrid::CountChanged(bool across)
{
    if (!m_bInitialised)
        return;
    int& count = across ? m_grid.m_columns : m_grid.m_rows;
    int& other = across ? m_grid.m_rows : m_grid.m_columns;
    // The typed count is taken without calling SetCountRange, so it holds until a length changes.
    count = m_counts[across ? 0 : 1].GetValue();
    if (other == 0)
        other = m_counts[across ? 1 : 0].GetValue();
    LeaveBuiltIn();
}

void CDlgGrid::OnGapXChange() { GapChanged(true); }
void CDlgGrid::OnGapYChange() { GapChanged(false); }
void CDlgGrid::OnCountXChange() { CountChanged(true); }
void CDlgGrid::OnCountYChange() { CountChanged(false); }

void CDlgGrid::OnEllipticClick()
{
    // Fetches the check box into m_bElliptic, and the name along with it, before the sign is
    // derived: ticked gives -1, clear gives 0.
    UpdateData(TRUE);
    m_grid.m_optionA = -m_bElliptic;
    LeaveBuiltIn();
}

// Keeps m_grid.m_name up to date with each keystroke.
void CDlgGrid::OnNameChange() { UpdateData(TRUE); }

// The labels centred on the sheet, the gaps kept.
void CDlgGrid::OnCentre()
{
    if (!m_bInitialised)
        return;
    CGridItem& g = m_grid;
    // The origin follows from the present counts, so these are not recomputed afterwards: a refill
    // could change the number of labels the centring was based on.
    g.m_originX = CentredGridOrigin(g.m_sheetWidth, g.m_labelWidth, g.m_stepX, g.m_columns);
    g.m_originY = CentredGridOrigin(g.m_sheetHeight, g.m_labelHeight, g.m_stepY, g.m_rows);
    m_bInitialised = 0;
    m_spins[kOriginX].SetValue(Shown(g.m_originX));
    m_spins[kOriginY].SetValue(Shown(g.m_originY));
    m_bInitialised = 1;
    LeaveBuiltIn();
}

void CDlgGrid::OnDeleteGrid()
{
    CViewServices* pApp = ViewServices();
    const int sel = m_list.GetCurSel();
    if (!pApp || sel < 0)
        return;
    // The id is read from the line before DeleteString removes it.
    pApp->DeleteUserGrid(int(m_list.GetItemData(sel)));
    m_list.DeleteString(UINT(sel));
    // The box lists this sheet's grids only: its own last line is chosen.
    if (m_list.SetCurSel(m_list.GetCount() - 1) >= 0) {
        // Selecting a line from code sends no selection notice, so the handler is called directly
        // to load that grid.
        OnGridChosen();
        return;
    }
    // Nothing left to show: OK must not save the deleted grid again.
    m_grid.m_id = -1;
    m_grid.m_name.Empty();
    // Clears the name field; the lengths on show stay as they were.
    UpdateData(FALSE);
}

void CDlgGrid::WidenEdits()
{
    // A larger factor means more digits to show. A factor of 0.001 gives 1 and leaves the fields
    // alone, while 0.1 gives 100 and widens them by 1.4.
    const double units = 1000 * m_dFactor;
    if (units <= 1)
        return;
    const double widen = units > 10 ? 1.4 : 1.2;
    for (CEditFloat& edit : m_edits) {
        CRect client;
        edit.GetClientRect(&client);
        edit.m_hWnd->setFixedWidth(int(client.Width() * widen));
    }
}

LRESULT CDlgGrid::OnSpinStep(WPARAM, LPARAM lParam)
{
    // lParam holds the spin's window, and its control id tells which field was stepped. A step
    // then takes the same path as leaving that field.
    CWnd* spin = CWnd::FromHandle(HWND(lParam));
    if (!spin || !m_bInitialised)
        return 0;
    switch (spin->GetDlgCtrlID()) {
    case kSpinIds[kWidth]: OnWidthChange(); break;
    case kSpinIds[kHeight]: OnHeightChange(); break;
    case kSpinIds[kGapX]: OnGapXChange(); break;
    case kSpinIds[kGapY]: OnGapYChange(); break;
    case kSpinIds[kOriginX]: OnOriginXChange(); break;
    case kSpinIds[kOriginY]: OnOriginYChange(); break;
    case IDC_SPIN_COUNT_X: OnCountXChange(); break;
    case IDC_SPIN_COUNT_Y: OnCountYChange(); break;
    default: break;
    }
    return 0;
}

// The grid of a product of this sheet, chosen by its reference.
void CDlgGrid::OnByReference()
{
    CDlgRef references(this);
    // The reference dialog gets this sheet's size to work from.
    references.m_nPageWidth = m_grid.m_sheetWidth;
    references.m_nPageHeight = m_grid.m_sheetHeight;
    CViewServices* pApp = ViewServices();
    int gridIdQVS = -1, gridId = -1;
    // The tests run from left to right: the catalogue is asked only after OK, with a product
    // chosen and the services present.
    if (references.DoModal() != IDOK || references.m_nProductId < 1 || !pApp || !pApp->Catalogue() ||
        pApp->Catalogue()->GetProductGridIds(references.m_nProductId, gridIdQVS, gridId) != CInterfaceBD::kFound)
        return;
    // A grid this sheet's list does not hold leaves the dialog as it was.
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (int(m_list.GetItemData(i)) == gridIdQVS) {
            // As after a deletion, the selection is made in code and the handler has to be called
            // by hand.
            m_list.SetCurSel(i);
            OnGridChosen();
            return;
        }
}

// A length typed and confirmed with Enter has had no focus change: it is
// taken here. Untouched fields keep their exact values.
void CDlgGrid::OnOK()
{
    // Brings in the name and the check boxes; the lengths are compared one by one below.
    UpdateData(TRUE);
    CGridItem& g = m_grid;
    // Copied before the loop, because taking one field can change the step and with it the gap
    // computed for a later field.
    const int stored[6] = {g.m_labelWidth, g.m_labelHeight, g.m_stepX - g.m_labelWidth,
                           g.m_stepY - g.m_labelHeight, g.m_originX, g.m_originY};
    const double tolerance = 0.006; // the edits show two decimals
    for (int i = 0; i < 6; ++i) {
        // A stored 63.456 is shown as 63.46; the difference of 0.004 is display rounding, so the
        // exact value stays. A typed 63.5 differs by 0.044 and is taken.
        if (std::fabs(m_edits[i].GetValue() - Shown(stored[i])) <= tolerance)
            continue;
        // Gaps change just the step here, since the counts are read from their own fields below.
        // Sizes and origins go through TakeLength, which holds them to the sheet.
        if (i == kGapX || i == kGapY)
            TakeGap(i == kGapX);
        else
            TakeLength(i % 2 == 0, i >= kOriginX);
    }
    // Read after the loop, as TakeLength may have put new counts in these fields.
    g.m_columns = m_counts[0].GetValue();
    g.m_rows = m_counts[1].GetValue();
    // A step of 0 would put all labels of a row or column on one spot, so the dialog stays open.
    if (g.m_stepX == 0 || g.m_stepY == 0)
        return;
    // The grid is handed over before the dialog closes, so it is in the list when DoModal returns.
    if (CGridItemArray* pGrids = AppGrids())
        pGrids->SetCustomGrid(g);
    EndDialog(IDOK);
}
