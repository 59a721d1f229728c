/*
 * Edits a paragraph's tab stops and default tab distance, or replaces the stops by an evenly
 * spaced series. SetValues must come before the dialog opens, since OnInitDialog fills the list
 * from the copies; GetValues hands the result back after OK. In between, m_tabs, m_tabCount and
 * the list box change together, so that list row i is stop i. Positions are stored in document
 * units and shown through m_dFactor, read once at construction. The automatic dialog only collects
 * numbers, which OnAutomatic turns into stops through AddTab.
 */
#include "view/dialogs/text/CDlgDefTabs.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "view/ContentLocator.h"
#include "platform/afx/Utf8Text.h"
#include "drawing/DocUnits.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"
#include "platform/afx/CException.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The index is the alignment code stored in a stop's kind: 0 left, 1 right, 2 centred, 3 decimal.
// Reordering the entries would change the meaning of existing stops.
constexpr int kTabAlignIds[4] = {CDlgDefTabs::IDC_LEFT, CDlgDefTabs::IDC_RIGHT, CDlgDefTabs::IDC_CENTRED,
                                 CDlgDefTabs::IDC_DECIMAL};
// Entry i belongs to the radio IDC_FIRST_LEADER + i, and 0 means no leader. The custom radio
// follows directly as the seventh, 777 + 6 = 783, which ShowStop relies on.
constexpr char kTabLeaders[6] = {0, '.', '-', '_', '+', '*'};

double TabUnitFactor()
{
    CViewServices* app = ViewServices();
    return app ? app->UnitTable().GetCurrentFactor() : 0.01;
}

CString TabUnitName()
{
    CViewServices* app = ViewServices();
    return app ? app->UnitTable().GetCurrentUnitName() : CString("mm");
}

// Cuts the fraction and clamps before the cast, because converting a double outside int's range is
// undefined. At factor 0.01, 12.5 gives 12.5 x 1000 / 0.01 = 1250000.
int TabToDocument(double value, double factor)
{
    const double units = std::trunc(value * 1000.0 / factor);
    return int(std::clamp(units, double(INT_MIN), double(INT_MAX)));
}

QLineEdit* TabNumberEdit(CDialogTemplate& t, int id)
{
    QLineEdit* field = t.Edit(id, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    return field;
}

const bool registeredDefTabs = CDialogTemplate::Register(IDD_DEF_TABS, [](CDialogTemplate& t) {
    using D = CDlgDefTabs;
    t.SetCaption("Tabulations");
    QGroupBox* position = t.GroupBox(D::IDC_POSITION_GROUP, "Position");
    auto* positionColumn = new QVBoxLayout(position);
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(TabNumberEdit(t, D::IDC_POSITION));
    positionRow->addWidget(t.UpDown(D::IDC_SPIN_POSITION));
    positionColumn->addLayout(positionRow);
    QListWidget* list = t.ListBox(D::IDC_LIST);
    t.SetSizeDU(list, 60, 70);
    positionColumn->addWidget(list);
    auto* actions = new QHBoxLayout;
    actions->addWidget(t.Button(D::IDC_SET, Utf8("D&éfinir")));
    actions->addWidget(t.Button(D::IDC_DELETE, "&Supprimer"));
    positionColumn->addLayout(actions);

    QGroupBox* alignment = t.GroupBox(IDC_STATIC, "Alignement");
    auto* alignColumn = new QVBoxLayout(alignment);
    const char* const alignTexts[4] = {"&Gauche", "&Droit", "&Centré", "Décima&l"};
    for (int i = 0; i < 4; ++i)
        alignColumn->addWidget(t.RadioButton(kTabAlignIds[i], Utf8(alignTexts[i]),
                                             BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    QGroupBox* leaders = t.GroupBox(IDC_STATIC, "Points de suite");
    auto* leaderColumn = new QVBoxLayout(leaders);
    const char* const leaderTexts[6] = {"&Aucun",      "&....................", "&--------------------",
                                        "&__________", "&++++++++++",           "&***************"};
    for (int i = 0; i < 6; ++i)
        leaderColumn->addWidget(t.RadioButton(D::IDC_FIRST_LEADER + i, leaderTexts[i],
                                              BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    auto* custom = new QHBoxLayout;
    custom->addWidget(t.RadioButton(D::IDC_CUSTOM_LEADER_RADIO, ""));
    QLineEdit* customEdit = t.Edit(D::IDC_CUSTOM_LEADER, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(customEdit, 16, 12);
    custom->addWidget(customEdit);
    custom->addStretch();
    leaderColumn->addLayout(custom);

    auto* defaults = new QHBoxLayout;
    defaults->addWidget(t.Static(IDC_STATIC, Utf8("Défaut")));
    defaults->addWidget(TabNumberEdit(t, D::IDC_DEFAULT));
    defaults->addWidget(t.UpDown(D::IDC_SPIN_DEFAULT));
    defaults->addWidget(t.Static(D::IDC_UNIT, "mm"));
    defaults->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(position, 0, 0, 2, 1);
    grid->addWidget(alignment, 0, 1);
    grid->addWidget(leaders, 1, 1);
    grid->addLayout(defaults, 2, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(t.Button(D::IDC_AUTOMATIC, "Tabulations &automatiques..."));
    bottom->addLayout(t.OkCancelRow());
    grid->addLayout(bottom, 3, 0, 1, 2);
    t.SetLayout(grid);
});

const bool registeredTabAutomatic = CDialogTemplate::Register(IDD_TAB_AUTOMATIC, [](CDialogTemplate& t) {
    using D = CDlgTabAutomatic;
    t.SetCaption("Tabulations automatiques");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, "&Nombre de tabulations"), 0, 0);
    grid->addWidget(TabNumberEdit(t, D::IDC_COUNT), 0, 1);
    grid->addWidget(t.UpDown(D::IDC_SPIN_COUNT, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 0, 2);
    grid->addWidget(t.Static(IDC_STATIC, "&Position du premier taquet"), 1, 0);
    grid->addWidget(TabNumberEdit(t, D::IDC_FIRST), 1, 1);
    grid->addWidget(t.UpDown(D::IDC_SPIN_FIRST, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 2);
    grid->addWidget(t.Static(D::IDC_UNIT_FIRST, "mm"), 1, 3);
    QGroupBox* distance = t.GroupBox(IDC_STATIC, "&Distance");
    auto* distanceRow = new QHBoxLayout(distance);
    distanceRow->addWidget(t.RadioButton(D::IDC_TOTAL, "&Totale", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    distanceRow->addWidget(t.RadioButton(D::IDC_BETWEEN, "&Inter-taquets"));
    QLineEdit* field = TabNumberEdit(t, D::IDC_DISTANCE);
    field->setProperty("pavoGroup", true);
    distanceRow->addWidget(field);
    distanceRow->addWidget(t.UpDown(D::IDC_SPIN_DISTANCE));
    distanceRow->addWidget(t.Static(D::IDC_UNIT_DISTANCE, "mm"));
    grid->addWidget(distance, 2, 0, 1, 4);
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 4);
    t.SetLayout(grid);
});

} // namespace

// Alignment 3 with leader '.' (0x2E) gives 0x002E0003. The shift is done on an unsigned value
// because a leader of 128 or more is negative as a signed byte; TabLeader masks with 0xFF and gets
// the same byte back.
int MakeTabKind(int alignment, char leader)
{
    // The leader is a signed byte: a code of 128 or more fills bits 24-31 too.
    return int((unsigned(int(static_cast<signed char>(leader))) << 16) | unsigned(alignment & 0xFFFF));
}

// --- CDlgTabAutomatic ---------------------------------------------------------------------------------------

CDlgTabAutomatic::CDlgTabAutomatic(double frameWidth, CWnd* pParent)
    : CDialog(IDD_TAB_AUTOMATIC, pParent), m_distance(frameWidth), m_frameWidth(frameWidth)
{
}

BOOL CDlgTabAutomatic::OnInitDialog()
{
    // The base call loads the mode, count and first position through DoDataExchange. The distance
    // is left out there and set below through its spin, once the range is in place.
    CDialog::OnInitDialog();
    const CString unit = TabUnitName();
    SetDlgItemText(IDC_UNIT_FIRST, unit);
    SetDlgItemText(IDC_UNIT_DISTANCE, unit);
    m_spinCount.SubclassDlgItem(IDC_SPIN_COUNT, this);
    m_spinCount.SetBuddy(GetDlgItem(IDC_COUNT));
    m_spinCount.SetRange32(2, 100);
    m_spinFirst.SubclassDlgItem(IDC_SPIN_FIRST, this);
    m_spinFirst.SetBuddy(GetDlgItem(IDC_FIRST));
    m_spinFirst.SetRange32(0, 1000);
    m_editDistance.SubclassDlgItem(IDC_DISTANCE, this);
    m_spinDistance.SubclassDlgItem(IDC_SPIN_DISTANCE, this);
    m_spinDistance.SetBuddy(&m_editDistance);
    m_spinDistance.SetRange(0.0, m_frameWidth);
    m_spinDistance.SetStep(0.1);
    m_spinDistance.SetValue(m_distance);
    return TRUE;
}

void CDlgTabAutomatic::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TOTAL, m_nMode);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    // At least 2 stops are required because OnAutomatic divides a total distance by the count less
    // 1.
    DDV_MinMaxInt(pDX, m_nCount, 2, 100);
    DDX_Text(pDX, IDC_FIRST, m_first);
    DDV_MinMaxDouble(pDX, m_first, 0.0, 1000.0);
    if (pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IDC_DISTANCE, m_distance);
}

// --- CDlgDefTabs --------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDefTabs, CDialog)

BEGIN_MESSAGE_MAP(CDlgDefTabs, CDialog)
    ON_BN_CLICKED(CDlgDefTabs::IDC_SET, OnSet)
    ON_BN_CLICKED(CDlgDefTabs::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CDlgDefTabs::IDC_AUTOMATIC, OnAutomatic)
    ON_CONTROL(LBN_SELCHANGE, CDlgDefTabs::IDC_LIST, OnSelChange)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CDlgDefTabs::CDlgDefTabs(CWnd* pParent) : CDialog(IDD_DEF_TABS, pParent), m_dFactor(TabUnitFactor()) {}

// The vector may hold more elements than there are stops, so the count travels separately. It is
// capped at the vector's size to keep later indexing within it.
void CDlgDefTabs::SetValues(unsigned tabCount, int defaultTab, const Vector<CTab>& tabs)
{
    m_tabCount = std::min(tabCount, tabs.GetSize());
    m_tabs = tabs;
    m_defaultTab = defaultTab / 1000.0 * m_dFactor;
}

// The vector can be longer than tabCount, as AddTab grows it in advance and OnDelete does not
// shrink it. Elements from tabCount on are leftovers and must be ignored.
void CDlgDefTabs::GetValues(unsigned& tabCount, int& defaultTab, Vector<CTab>& tabs) const
{
    tabCount = m_tabCount;
    defaultTab = TabToDocument(m_defaultTab, m_dFactor);
    tabs = m_tabs;
}

// Two decimals, padded on the right to eight characters. This is for display only: stops less than
// 0.01 apart can look alike while m_tabs keeps them distinct.
CString CDlgDefTabs::LineOf(double value) const
{
    return FormatUiNumber("%-8.2f", value);
}

int CDlgDefTabs::CheckedAlignment() const
{
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kTabAlignIds[i]))
            return i;
    return 0;
}

char CDlgDefTabs::CheckedLeader() const
{
    for (int i = 0; i < 6; ++i)
        if (IsDlgButtonChecked(IDC_FIRST_LEADER + i))
            return kTabLeaders[i];
    if (IsDlgButtonChecked(IDC_CUSTOM_LEADER_RADIO)) {
        CString text;
        GetDlgItemText(IDC_CUSTOM_LEADER, text);
        // Only the first character counts, as the limit of one is checked on OK and not here. An
        // empty field means no leader.
        return text.IsEmpty() ? 0 : text[0];
    }
    return 0;
}

BOOL CDlgDefTabs::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_CUSTOM_LEADER, "");
    // The alignment ids are not consecutive (429, 430, 528, 527), so the range is limited to this
    // one button.
    CheckRadioButton(IDC_LEFT, IDC_LEFT, IDC_LEFT);
    CheckDlgButton(IDC_FIRST_LEADER, 1);
    const CString unit = TabUnitName();
    CString caption;
    GetDlgItemText(IDC_POSITION_GROUP, caption);
    SetDlgItemText(IDC_POSITION_GROUP, caption + " (" + unit + ")");
    SetDlgItemText(IDC_UNIT, unit);
    m_list.SubclassDlgItem(IDC_LIST, this);
    const struct {
        CEditFloat& edit;
        int editId;
        CSpinCtrlFloat& spin;
        int spinId;
    } pairs[] = {{m_editPosition, IDC_POSITION, m_spinPosition, IDC_SPIN_POSITION},
                 {m_editDefault, IDC_DEFAULT, m_spinDefault, IDC_SPIN_DEFAULT}};
    for (const auto& p : pairs) {
        p.edit.SubclassDlgItem(p.editId, this);
        p.spin.SubclassDlgItem(p.spinId, this);
        p.spin.SetBuddy(&p.edit);
        p.spin.SetRange(0.0, kMaxPosition);
        p.spin.SetStep(1.0);
    }
    m_spinDefault.SetValue(m_defaultTab);
    for (unsigned i = 0; i < m_tabCount; ++i)
        m_list.AddString(LineOf(m_tabs[i].m_position / 1000.0 * m_dFactor));
    if (m_tabCount > 0) {
        // SetCurSel sends no LBN_SELCHANGE, so ShowStop has to be called directly.
        m_list.SetCurSel(0);
        ShowStop(0);
    } else {
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
        m_spinPosition.SetValue(m_defaultTab);
    }
    return TRUE;
}

// Copies a stop into the radios and the position field. An index out of range, such as the -1 of a
// list without a selection, changes nothing.
void CDlgDefTabs::ShowStop(int index)
{
    if (index < 0 || unsigned(index) >= m_tabCount)
        return;
    const int kind = m_tabs[index].m_kind;
    const int alignment = std::clamp(TabAlignment(kind), 0, 3);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kTabAlignIds[i], i == alignment ? 1 : 0);
    const char leader = TabLeader(kind);
    int radio = 6;
    for (int i = 0; i < 6; ++i)
        if (kTabLeaders[i] == leader)
            radio = i;
    if (radio == 6) {
        const char text[2] = {leader, 0};
        SetDlgItemText(IDC_CUSTOM_LEADER, text);
    }
    for (int i = 0; i < 7; ++i)
        CheckDlgButton(IDC_FIRST_LEADER + i, i == radio ? 1 : 0);
    m_editPosition.SetValue(m_tabs[index].m_position / 1000.0 * m_dFactor);
}

// Needs the open dialog, since the kind comes from its radios and the new row goes into its list.
// The scan stops at the first position not below pos, which keeps the order: adding 20 to 10 and
// 30 gives index 1.
void CDlgDefTabs::AddTab(double value)
{
    const int pos = DeviceToDoc(value, m_dFactor);
    unsigned i = 0;
    while (i < m_tabCount && m_tabs[i].m_position < pos)
        ++i;
    const int kind = MakeTabKind(CheckedAlignment(), CheckedLeader());
    // An equal position, compared in document units, changes the kind only. The list shows
    // positions alone, so its row stays valid.
    if (i < m_tabCount && m_tabs[i].m_position == pos) {
        m_tabs[i].m_kind = kind;
        return;
    }
    // Growing by half makes resizes rarer. The count + 1 is needed for small sizes: 0 x 3 / 2 is 0
    // and 1 x 3 / 2 is 1, which leave no room for the new stop.
    if (m_tabCount >= m_tabs.GetSize())
        m_tabs.SetSize(std::max(m_tabs.GetSize() * 3 / 2, m_tabCount + 1));
    // Moves from the end down so that no stop is overwritten before it is copied.
    for (unsigned k = m_tabCount; k > i; --k)
        m_tabs[k] = m_tabs[k - 1];
    m_tabs[i].m_position = pos;
    m_tabs[i].m_kind = kind;
    m_list.InsertString(int(i), LineOf(value));
    m_list.SetCurSel(int(i));
    if (m_tabCount == 0)
        GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    ++m_tabCount;
}

void CDlgDefTabs::OnSet()
{
    double value = 0;
    CString text;
    GetDlgItemText(IDC_POSITION, text);
    // A position that is not a number within 0 to 9999 is refused with the framework's messages.
    CDataExchange dx(this, TRUE);
    // The exchange runs outside UpdateData, so the exception thrown for a refused value must be
    // caught here; no stop is added then.
    try {
        DDX_Text(&dx, IDC_POSITION, value);
        DDV_MinMaxDouble(&dx, value, 0.0, kMaxPosition);
    } catch (CUserException&) {
        return;
    }
    AddTab(value);
}

void CDlgDefTabs::OnDelete()
{
    const int sel = m_list.GetCurSel();
    if (sel < 0 || unsigned(sel) >= m_tabCount)
        return;
    for (unsigned k = unsigned(sel); k + 1 < m_tabCount; ++k)
        m_tabs[k] = m_tabs[k + 1];
    --m_tabCount;
    m_list.DeleteString(UINT(sel));
    if (m_tabCount > 0) {
        // Selects the stop that took the deleted one's place, or the new last one: after deleting
        // row 2 of rows 0 to 2, min(2, 1) gives row 1.
        const int next = std::min(sel, int(m_tabCount) - 1);
        m_list.SetCurSel(next);
        ShowStop(next);
    } else {
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    }
}

void CDlgDefTabs::OnSelChange() { ShowStop(m_list.GetCurSel()); }

// Replaces all stops; Cancel returns before anything is cleared. Each new stop gets the alignment
// and leader checked at that moment, as AddTab reads them.
void CDlgDefTabs::OnAutomatic()
{
    CDlgTabAutomatic dialog(m_frameWidth / 1000.0 * m_dFactor, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_list.ResetContent();
    m_tabCount = 0;
    const int n = dialog.m_nCount;
    // A total distance spans n - 1 gaps: 5 stops over 100 give 100 / 4 = 25, so the last stands at
    // first + 100. Otherwise the distance is the gap itself. A distance of 0 puts them all at one
    // position, which AddTab merges into one stop.
    const double step = dialog.m_nMode == 0 ? dialog.m_distance / (n - 1) : dialog.m_distance;
    for (int k = 0; k < n; ++k)
        AddTab(dialog.m_first + k * step);
    if (m_tabCount > 0)
        ShowStop(m_list.GetCurSel());
    else
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CDlgDefTabs::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (nFlags & MK_CONTROL)
        OnAutomatic();
    else
        CDialog::OnRButtonDown(nFlags, point);
}

// Only saving is handled, as OnInitDialog fills the controls. The position field is not read: a
// position typed without pressing the set button is not added.
void CDlgDefTabs::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // A zero default distance would make the layout divide by zero: the
    // smallest accepted value is one shown step above it.
    double defaultTab = 0;
    DDX_Text(pDX, IDC_DEFAULT, defaultTab);
    DDV_MinMaxDouble(pDX, defaultTab, 0.01, kMaxPosition);
    CString custom;
    DDX_Text(pDX, IDC_CUSTOM_LEADER, custom);
    DDV_MaxChars(pDX, custom, 1);
    // Assigned after both checks, so a refused OK leaves the old distance in place.
    m_defaultTab = defaultTab;
}

