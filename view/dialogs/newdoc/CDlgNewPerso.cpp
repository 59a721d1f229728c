/*
 * Builds and runs the custom-sheet page: it loads a stored grid into the fields, turns the user's
 * changes back into m_grid and sends that grid to the parent. Lengths are kept as integers, 100000
 * to the millimetre, and converted to the current unit for display. Typing, leaving a field and
 * spin arrows all end in Commit, which stores the value, renews the count limits and tells the
 * parent. m_nReactions guards this path: Commit works when it is 1, so code that writes to the
 * fields itself sets another value first and puts the old one back afterwards.
 */
#include "view/dialogs/newdoc/CDlgNewPerso.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "data/CGridItemArray.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "data/GridMath.h"
#include "view/dialogs/newdoc/CDlgNew.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CSpinButtonCtrl.h"

#include <QRegularExpressionValidator>
#include <algorithm>

// The ranges take in ids that belong to no field; FieldOf answers -1 for those and the handlers
// ignore them.
BEGIN_MESSAGE_MAP(CDlgNewPerso, CDialog)
    ON_CBN_SELCHANGE(CDlgNewPerso::IDC_GRIDS, LoadSelectedGrid)
    ON_BN_CLICKED(CDlgNewPerso::IDC_DELETE, OnDeleteGrid)
    ON_BN_CLICKED(CDlgNewPerso::IDC_A4, OnPageSizeKind)
    ON_BN_CLICKED(CDlgNewPerso::IDC_A3, OnPageSizeKind)
    ON_BN_CLICKED(CDlgNewPerso::IDC_OTHER, OnPageSizeKind)
    ON_BN_CLICKED(CDlgNewPerso::IDC_ELLIPTIC, OnElliptic)
    ON_BN_CLICKED(CDlgNewPerso::IDC_CENTRE, OnCentre)
    ON_EN_CHANGE(CDlgNewPerso::IDC_NAME, OnNameChange)
    ON_CONTROL_RANGE(EN_KILLFOCUS, CDlgNewPerso::IDC_GAP_X, CDlgNewPerso::kSpinIds[7], OnFieldKillFocus)
    ON_CONTROL_RANGE(EN_CHANGE, CDlgNewPerso::IDC_GAP_X, CDlgNewPerso::kSpinIds[7], OnFieldChange)
    ON_CONTROL_RANGE(EN_SETFOCUS, CDlgNewPerso::IDC_GAP_X, CDlgNewPerso::kSpinIds[7], OnFieldSetFocus)
    ON_MESSAGE(WM_VSCROLL, OnSpinStep)
END_MESSAGE_MAP()

namespace {

// In units of 1/100000 mm: 21000000 is 210 mm. The long side of A4 is also the short side of A3,
// so three constants describe both sizes.
constexpr int kA4Short = 21000000, kA4Long = 29700000, kA3Long = 42000000;
constexpr unsigned char kHiddenGridName = 0xFF; // built-in grids whose name is not shown

// Ids from 1000 up, and -1, count as the user's own grids: 1000 is one, 999 is built in. This
// decides whether a name is shown for editing and whether the grid can be deleted.
bool IsUserGridId(int id) { return id >= 1000 || id == -1; }

// The cast matters where char is signed: there the byte 0xFF reads as -1 and would not equal the
// constant.
bool HasHiddenName(const CString& name) { return !name.IsEmpty() && (unsigned char)name[0] == kHiddenGridName; }

void AddField(CDialogTemplate& t, QGridLayout* grid, int row, const char* label, int edit, int spin,
              DWORD spinStyle = UDS_ARROWKEYS | UDS_ALIGNRIGHT)
{
    grid->addWidget(t.Static(IDC_STATIC, Utf8(label)), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 34, 12);
    grid->addWidget(field, row, 1);
    CUpDownWidget* arrows = t.UpDown(spin, spinStyle);
    arrows->setFixedWidth(t.DialogUnits(10, 0).width());
    grid->addWidget(arrows, row, 2);
}

QGroupBox* FieldPair(CDialogTemplate& t, const char* title, const char* labelX, int editX, int spinX,
                     const char* labelY, int editY, int spinY, DWORD spinStyle = UDS_ARROWKEYS | UDS_ALIGNRIGHT)
{
    auto* group = t.GroupBox(IDC_STATIC, Utf8(title));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    AddField(t, grid, 0, labelX, editX, spinX, spinStyle);
    AddField(t, grid, 1, labelY, editY, spinY, spinStyle);
    return group;
}

// The constant exists for its initialiser, which registers the page's builder at program start,
// before a dialog asks for IDD_NEW_CUSTOM.
const bool registeredCustom = CDialogTemplate::Register(IDD_NEW_CUSTOM, [](CDialogTemplate& t) {
    using D = CDlgNewPerso;
    t.SetStyle(WS_CHILD);
    t.Window()->setFixedSize(t.DialogUnits(220, 220));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* known = t.GroupBox(IDC_STATIC, Utf8("Grilles prédéfinies"));
    (new QHBoxLayout(known))->addWidget(t.ComboBox(D::IDC_GRIDS, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    column->addWidget(known);
    auto* frame = t.GroupBox(D::IDC_PARAMETERS, Utf8("Paramètres"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    auto* page = t.GroupBox(IDC_STATIC, "Taille de la page");
    auto* pageGrid = new QGridLayout(page);
    pageGrid->setContentsMargins(4, 2, 4, 2);
    pageGrid->setVerticalSpacing(1);
    auto* kinds = new QHBoxLayout;
    // WS_GROUP opens the radio group at this button. DDX_Radio numbers the group from IDC_A4 on,
    // so the order A4, A3, other gives m_nPageKind its values 0, 1 and 2.
    kinds->addWidget(t.RadioButton(D::IDC_A4, "A4", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    kinds->addWidget(t.RadioButton(D::IDC_A3, "A3"));
    kinds->addWidget(t.RadioButton(D::IDC_OTHER, "Autre :"));
    pageGrid->addLayout(kinds, 0, 0, 1, 3);
    AddField(t, pageGrid, 1, "L&argeur :", D::IDC_PAGE_WIDTH, D::kSpinIds[0]);
    AddField(t, pageGrid, 2, "Hauteur :", D::IDC_PAGE_HEIGHT, D::kSpinIds[1]);
    grid->addWidget(page, 0, 0);
    grid->addWidget(FieldPair(t, "Taille de l'élément", "&Largeur :", D::IDC_WIDTH, D::kSpinIds[2], "&Hauteur :",
                              D::IDC_HEIGHT, D::kSpinIds[3]),
                    0, 1);
    grid->addWidget(FieldPair(t, "Espacement des éléments", "H&orizontal :", D::IDC_GAP_X, D::kSpinIds[4],
                              "&Vertical :", D::IDC_GAP_Y, D::kSpinIds[5]),
                    1, 0);
    // Counts are whole numbers, so their arrows carry UDS_SETBUDDYINT, which has the control write
    // the integer into its edit. The length fields do without it, since they move by 0.1.
    grid->addWidget(FieldPair(t, "Nombre d'éléments", "H&orizontal :", D::IDC_COUNT_X, D::IDC_SPIN_COUNT_X,
                              "&Vertical :", D::IDC_COUNT_Y, D::IDC_SPIN_COUNT_Y,
                              UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT),
                    1, 1);
    auto* origin = t.GroupBox(IDC_STATIC, "Origine");
    auto* originGrid = new QGridLayout(origin);
    originGrid->setContentsMargins(4, 2, 4, 2);
    originGrid->setVerticalSpacing(1);
    AddField(t, originGrid, 0, "&x :", D::IDC_ORIGIN_X, D::kSpinIds[6]);
    AddField(t, originGrid, 1, "&y :", D::IDC_ORIGIN_Y, D::kSpinIds[7]);
    originGrid->addWidget(t.Button(D::IDC_CENTRE, "&Centrer"), 0, 3, 2, 1);
    grid->addWidget(origin, 2, 0);
    grid->addWidget(t.CheckBox(D::IDC_ELLIPTIC, "Grille &elliptique"), 2, 1);
    column->addWidget(frame);
    auto* name = t.GroupBox(IDC_STATIC, "Nom de la grille");
    auto* nameRow = new QHBoxLayout(name);
    // The grid file splits its lines at commas: a name holds none.
    QLineEdit* gridName = t.Edit(D::IDC_NAME);
    gridName->setValidator(new QRegularExpressionValidator(QRegularExpression("[^,]*"), gridName));
    nameRow->addWidget(gridName, 1);
    nameRow->addWidget(t.Button(D::IDC_DELETE, "Supprimer"));
    column->addWidget(name);
    column->addStretch();
    t.SetLayout(column);
});

// Null when there are no view services; callers test for it.
CGridItemArray* Grids()
{
    CViewServices* app = ViewServices();
    return app ? &app->GridItems() : nullptr;
}

} // namespace

// The index returned is the position shared by kEditIds, kSpinIds, m_edits and m_spins. Lengths
// come in pairs, horizontal then vertical, and Commit relies on that order. The two counts have
// numbers of their own.
int CDlgNewPerso::FieldOf(UINT nID)
{
    for (int i = 0; i < 8; ++i)
        if (kEditIds[i] == int(nID))
            return i;
    if (nID == UINT(IDC_COUNT_X))
        return kCountX;
    if (nID == UINT(IDC_COUNT_Y))
        return kCountY;
    return -1;
}

// With a factor of 0.01 the result is in millimetres: 21000000 / 1000 * 0.01 = 210.
double CDlgNewPerso::Shown(int length) const { return length / 1000.0 * m_dFactor; }

int CDlgNewPerso::Taken(double shown) const { return GridLengthFromShown(shown, m_dFactor); }

// The name is bound directly to m_grid, so every UpdateData call also reads or writes it. Lengths
// and counts do not pass through here; they are set through their spins and edits.
void CDlgNewPerso::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_A4, m_nPageKind);
    DDX_Check(pDX, IDC_ELLIPTIC, m_bElliptic);
    DDX_Text(pDX, IDC_NAME, m_grid.m_name);
}

BOOL CDlgNewPerso::OnInitDialog()
{
    CDialog::OnInitDialog();
    CViewServices* app = ViewServices();
    // Without view services the page falls back to 0.01, which shows millimetres.
    m_dFactor = app ? app->UnitTable().GetCurrentFactor() : 0.01;
    CString frame;
    GetDlgItemText(IDC_PARAMETERS, frame);
    SetDlgItemText(IDC_PARAMETERS, frame + " (" + (app ? app->UnitTable().GetCurrentUnitName() : CString()) + ")");
    m_list.SubclassDlgItem(IDC_GRIDS, this);
    if (const CGridItemArray* grids = Grids())
        for (INT_PTR i = 0; i < grids->GetSize(); ++i) {
            const CGridItem* g = (*grids)[i];
            // A hidden name is listed without its marker byte. The row carries the grid's id, so a
            // grid is looked up by id and not by its place in the list.
            const int item = m_list.AddString(HasHiddenName(g->m_name) ? g->m_name.Mid(1) : g->m_name);
            m_list.SetItemData(item, DWORD_PTR(g->m_id));
        }
    // Starts on the last grid. An empty list gives -1, no selection, and LoadSelectedGrid then
    // returns without touching the fields.
    m_list.SetCurSel(m_list.GetCount() - 1);
    // Ranges in millimetres: pages up to 21 x 29.7 m, elements and their
    // gaps and origins within an A4 sheet until a grid is loaded.
    const double lo[8] = {10, 10, 10, 10, 0, 0, 0, 0};
    const double hi[8] = {21000, 29700, 210, 297, 210, 297, 210, 297};
    for (int i = 0; i < 8; ++i) {
        m_edits[i].SubclassDlgItem(kEditIds[i], this);
        m_spins[i].SubclassDlgItem(kSpinIds[i], this);
        m_spins[i].SetBuddy(&m_edits[i]);
        // The factor applies to hundredths of a millimetre, hence the 100: with 0.01, 210 mm gives
        // 210 * 100 * 0.01 = 210.
        m_spins[i].SetRange(lo[i] * 100 * m_dFactor, hi[i] * 100 * m_dFactor);
        m_spins[i].SetStep(0.1);
        m_spins[i].SetValue(0);
    }
    for (int i = 0; i < 2; ++i) {
        m_counts[i].SubclassDlgItem(i == 0 ? IDC_COUNT_X : IDC_COUNT_Y, this);
        m_countSpins[i].SubclassDlgItem(i == 0 ? IDC_SPIN_COUNT_X : IDC_SPIN_COUNT_Y, this);
        m_countSpins[i].SetBuddy(&m_counts[i]);
    }
    LoadSelectedGrid();
    // Reactions are switched on last, once the first grid has filled the fields.
    m_nReactions = 1;
    return TRUE;
}

void CDlgNewPerso::SetLength(int field, int length) { m_spins[field].SetValue(Shown(length)); }

void CDlgNewPerso::LoadSelectedGrid()
{
    const int sel = m_list.GetCurSel();
    const CGridItemArray* grids = Grids();
    const CGridItem* p = grids && sel >= 0 ? grids->FindById(int(m_list.GetItemData(sel))) : nullptr;
    if (!p)
        return;
    // The fields are filled without reacting.
    const int reactions = m_nReactions;
    m_nReactions = 2;
    CGridItem& g = m_grid;
    // The page edits a copy, so changes made in the fields leave the stored grid as it was.
    g = *p;
    const bool user = IsUserGridId(g.m_id);
    const int w = g.m_sheetWidth, h = g.m_sheetHeight;
    // Either orientation counts as the standard size: 42000000 by 29700000 is A3 just like
    // 29700000 by 42000000.
    if ((w == kA4Short && h == kA4Long) || (w == kA4Long && h == kA4Short))
        m_nPageKind = 0;
    else if ((w == kA4Long && h == kA3Long) || (w == kA3Long && h == kA4Long))
        m_nPageKind = 1;
    else
        m_nPageKind = 2;
    // A square sheet counts as landscape, because width must be strictly less than height.
    m_bPortrait = w < h ? 1 : 0;
    // The elliptic choice is stored as a negative m_optionA; OnElliptic writes -1 or 0.
    m_bElliptic = g.m_optionA < 0 ? 1 : 0;
    UpdateData(FALSE);
    SetLength(kPageWidth, w);
    SetLength(kPageHeight, h);
    const double shownW = Shown(w), shownH = Shown(h), least = 1000 * m_dFactor;
    // Ranges follow the sheet just loaded and are set before the values, so a value does not meet
    // the limits of the previous grid. The least element size is 1000 * 0.01 = 10 mm.
    m_spins[kWidth].SetRange(least, shownW);
    m_spins[kHeight].SetRange(least, shownH);
    SetLength(kWidth, g.m_labelWidth);
    SetLength(kHeight, g.m_labelHeight);
    m_spins[kGapX].SetRange(0, shownW);
    m_spins[kGapY].SetRange(0, shownH);
    // The grid stores steps, the page shows gaps: a step of 70 mm with an element 63.5 mm wide
    // shows 6.5 mm.
    SetLength(kGapX, g.m_stepX - g.m_labelWidth);
    SetLength(kGapY, g.m_stepY - g.m_labelHeight);
    m_spins[kOriginX].SetRange(0, shownW);
    m_spins[kOriginY].SetRange(0, shownH);
    SetLength(kOriginX, g.m_originX);
    SetLength(kOriginY, g.m_originY);
    for (int across = 0; across < 2; ++across) {
        const int most = across == 0 ? GridMaxCount(w, g.m_originX, g.m_labelWidth, g.m_stepX)
                                     : GridMaxCount(h, g.m_originY, g.m_labelHeight, g.m_stepY);
        int& count = across == 0 ? g.m_columns : g.m_rows;
        // A stored count of 0 stands for as many as fit. The reference writes the result into
        // m_grid, so the parent receives a real number.
        if (count == 0)
            count = most;
        m_countSpins[across].SetRange32(1, most);
        m_countSpins[across].SetPos(count);
        m_counts[across].SetValue(count);
    }
    // Built-in names are not offered for editing.
    if (!user || HasHiddenName(g.m_name))
        g.m_name.Empty();
    UpdateData(FALSE);
    GetDlgItem(IDC_PAGE_WIDTH)->EnableWindow(m_nPageKind == 2);
    GetDlgItem(IDC_PAGE_HEIGHT)->EnableWindow(m_nPageKind == 2);
    GetDlgItem(IDC_DELETE)->EnableWindow(user && !g.m_name.IsEmpty());
    m_nReactions = reactions;
    Tell();
}

// Sends the address of m_grid itself. SendMessage returns once the parent has handled it, so the
// parent sees the values of that moment and must copy what it wants to keep.
void CDlgNewPerso::Tell()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, kNewGridChanged, LPARAM(&m_grid));
}

// Works out how many elements fit in the directions flagged and lowers a count that is too high.
// With room for 3, a count of 5 becomes 3 and a count of 2 stays; kForce raises that 2 to 3 as
// well. The previous m_nReactions is put back, so callers can use it with reactions on or off.
void CDlgNewPerso::UpdateCountLimits(int flags)
{
    const int reactions = m_nReactions;
    m_nReactions = 0;
    CGridItem& g = m_grid;
    for (int across = 0; across < 2; ++across) {
        if (!(flags & (across == 0 ? kAcross : kDown)))
            continue;
        const int most = across == 0 ? GridMaxCount(g.m_sheetWidth, g.m_originX, g.m_labelWidth, g.m_stepX)
                                     : GridMaxCount(g.m_sheetHeight, g.m_originY, g.m_labelHeight, g.m_stepY);
        int& count = across == 0 ? g.m_columns : g.m_rows;
        m_countSpins[across].SetRange32(1, most);
        if (count > most || (flags & kForce)) {
            count = most;
            m_countSpins[across].SetPos(count);
            m_counts[across].SetValue(count);
        }
    }
    m_nReactions = reactions;
}

void CDlgNewPerso::Commit(int field)
{
    if (m_nReactions != 1)
        return;
    CGridItem& g = m_grid;
    // Among the lengths, even indexes are horizontal and odd ones vertical. The counts are tested
    // by name, so their own numbers do not matter.
    const bool across = field == kCountX || (field != kCountY && field % 2 == 0);
    switch (field) {
    case kPageWidth:
    case kPageHeight: {
        const double shown = m_edits[field].GetValue();
        (across ? g.m_sheetWidth : g.m_sheetHeight) = Taken(shown);
        m_nReactions = 0;
        // The new page size becomes the upper limit of the element, gap and origin in the same
        // direction. Reactions are off meanwhile, so a field adjusted by its new range does not
        // enter Commit again.
        m_spins[across ? kWidth : kHeight].SetRange(1000 * m_dFactor, shown);
        m_spins[across ? kGapX : kGapY].SetRange(0, shown);
        m_spins[across ? kOriginX : kOriginY].SetRange(0, shown);
        m_nReactions = 1;
        break;
    }
    case kWidth:
    case kHeight:
    case kOriginX:
    case kOriginY: {
        // The first element stays on the page: the value is cut to fit.
        const bool origin = field >= kOriginX;
        // Size and origin limit each other: whichever is edited is cut against the other, which
        // keeps its value. On a 210 mm page with the origin at 20, a width of 200 becomes 190.
        const int other = origin ? (across ? kWidth : kHeight) : (across ? kOriginX : kOriginY);
        double value = m_edits[field].GetValue(), lo = 0, hi = 0;
        m_edits[field].GetRange(&lo, &hi);
        const double otherValue = m_edits[other].GetValue();
        bool corrected = true;
        if (value < lo)
            value = lo;
        else if (value + otherValue > hi)
            value = hi - otherValue;
        else
            corrected = false;
        int& stored = origin ? (across ? g.m_originX : g.m_originY) : (across ? g.m_labelWidth : g.m_labelHeight);
        stored = Taken(value);
        if (corrected) {
            // Writing the corrected value back changes the edit, which would call Commit again if
            // reactions stayed on.
            m_nReactions = 0;
            m_spins[field].SetValue(value);
            m_nReactions = 1;
        }
        // The step is element plus gap, so a new size must renew it while the gap stays: 60 with a
        // gap of 5 gives a step of 65. An origin has no part in the step.
        if (!origin)
            (across ? g.m_stepX : g.m_stepY) = Taken(value + m_edits[across ? kGapX : kGapY].GetValue());
        break;
    }
    case kGapX:
    case kGapY:
        (across ? g.m_stepX : g.m_stepY) =
            Taken(m_edits[across ? kWidth : kHeight].GetValue() + m_edits[field].GetValue());
        break;
    case kCountX:
    case kCountY:
        (across ? g.m_columns : g.m_rows) = m_counts[across ? 0 : 1].GetValue();
        break;
    default:
        return;
    }
    // A changed length alters how many elements fit, in its own direction. A changed count does
    // not move the limits.
    if (field < kCountX)
        UpdateCountLimits(across ? kAcross : kDown);
    Tell();
    // From here on typing applies at once, until a length field gets the focus and OnFieldSetFocus
    // clears this again.
    m_bLive = 1;
}

void CDlgNewPerso::OnFieldKillFocus(UINT nID)
{
    if (const int field = FieldOf(nID); field >= 0)
        Commit(field);
}

void CDlgNewPerso::OnFieldChange(UINT nID)
{
    if (const int field = FieldOf(nID); field >= 0 && m_bLive)
        Commit(field);
}

// A length being typed must wait until the field is left or an arrow is used. Otherwise typing 50
// as a width in millimetres would commit the 5 first, and Commit would replace it with the minimum
// of 10. The counts are not held back.
void CDlgNewPerso::OnFieldSetFocus(UINT nID)
{
    if (const int field = FieldOf(nID); field >= 0 && field < kCountX)
        m_bLive = 0;
}

LRESULT CDlgNewPerso::OnSpinStep(WPARAM, LPARAM lParam)
{
    // An arrow applies its field at once.
    CWnd* spin = CWnd::FromHandle(HWND(lParam));
    if (!spin)
        return 0;
    // The arrow's place in kSpinIds is its field's index, so it goes to Commit directly.
    const int id = spin->GetDlgCtrlID();
    for (int i = 0; i < 8; ++i)
        if (kSpinIds[i] == id)
            Commit(i);
    if (id == IDC_SPIN_COUNT_X || id == IDC_SPIN_COUNT_Y)
        Commit(id == IDC_SPIN_COUNT_X ? kCountX : kCountY);
    return 0;
}

void CDlgNewPerso::OnPageSizeKind()
{
    if (m_nReactions != 1)
        return;
    UpdateData(TRUE);
    m_nReactions = 0;
    // Choosing the free size keeps the present dimensions and opens the two fields; the grid is
    // unchanged, so the parent is not told.
    if (m_nPageKind == 2) {
        GetDlgItem(IDC_PAGE_WIDTH)->EnableWindow(TRUE);
        GetDlgItem(IDC_PAGE_HEIGHT)->EnableWindow(TRUE);
        m_nReactions = 1;
        return;
    }
    const int shortSide = m_nPageKind == 0 ? kA4Short : kA4Long;
    const int longSide = m_nPageKind == 0 ? kA4Long : kA3Long;
    CGridItem& g = m_grid;
    // The sheet keeps the orientation found when the grid was loaded: A3 in landscape becomes
    // 42000000 by 29700000.
    g.m_sheetWidth = m_bPortrait ? shortSide : longSide;
    g.m_sheetHeight = m_bPortrait ? longSide : shortSide;
    SetLength(kPageWidth, g.m_sheetWidth);
    SetLength(kPageHeight, g.m_sheetHeight);
    GetDlgItem(IDC_PAGE_WIDTH)->EnableWindow(FALSE);
    GetDlgItem(IDC_PAGE_HEIGHT)->EnableWindow(FALSE);
    // With kForce the new sheet is filled: both counts go to the most that fit, even if they were
    // lower. Reactions are still off after the call, since it restores the 0 it found.
    UpdateCountLimits(kAcross | kDown | kForce);
    Tell();
    m_nReactions = 1;
}

void CDlgNewPerso::OnElliptic()
{
    if (m_nReactions != 1)
        return;
    UpdateData(TRUE);
    m_grid.m_optionA = m_bElliptic ? -1 : 0;
    Tell();
}

void CDlgNewPerso::OnNameChange()
{
    UpdateData(TRUE);
    Tell();
}

void CDlgNewPerso::OnCentre()
{
    if (m_nReactions != 1)
        return;
    CGridItem& g = m_grid;
    // Centres the block of elements as it stands, with its present counts and steps, so these must
    // be up to date in m_grid before the call.
    g.m_originX = CentredGridOrigin(g.m_sheetWidth, g.m_labelWidth, g.m_stepX, g.m_columns);
    g.m_originY = CentredGridOrigin(g.m_sheetHeight, g.m_labelHeight, g.m_stepY, g.m_rows);
    m_nReactions = 0;
    UpdateData(FALSE);
    SetLength(kOriginX, g.m_originX);
    SetLength(kOriginY, g.m_originY);
    m_nReactions = 1;
    Tell();
}

void CDlgNewPerso::OnDeleteGrid()
{
    CViewServices* app = ViewServices();
    const int sel = m_list.GetCurSel();
    if (!app || sel < 0)
        return;
    // The id is read from the row before the row is deleted; afterwards the same index would
    // belong to another grid.
    app->DeleteUserGrid(int(m_list.GetItemData(sel)));
    m_list.DeleteString(UINT(sel));
    // The list has one row per stored grid, so the size less one is the last row. When no grid is
    // left this is -1, and LoadSelectedGrid returns early.
    m_list.SetCurSel(int(app->GridItems().GetSize()) - 1);
    LoadSelectedGrid();
}
