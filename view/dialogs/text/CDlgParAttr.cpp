/*
 * Builds the paragraph dialog and converts its values between document units and the current
 * display unit. SetValues converts on the way in; m_measures, m_label, the alignment and the tab
 * members then hold the working state, and GetValues converts and limits it on the way out. A
 * handler updates its part of that state and calls ApplyPreview, which rereads the six fields and
 * hands a full set to the view. m_bInitialised holds the previews back until OnInitDialog has
 * filled the controls.
 */
#include "view/dialogs/text/CDlgParAttr.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"
#include "view/dialogs/text/CDlgDefTabs.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"
#include "view/CTavixView.h"
#include "view/commands/CParagraphCommands.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Upper bound of all six distances, in display units. Its negative is the lower bound except for
// left and right, which start at 0.
constexpr double kParMax = 9999.0;

// Inverse of the conversion in SetValues, dropping any fraction toward zero: 1.55 with a factor of
// 0.01 gives 1.55 * 1000 / 0.01 = 155000. The clamp comes before the cast because converting a
// double outside the range of int is undefined; 9999 with a factor of 0.001 would be
// 9,999,000,000.
int ParToDocument(double value, double factor)
{
    const double units = std::trunc(value * 1000.0 / factor);
    return int(std::clamp(units, double(INT_MIN), double(INT_MAX)));
}

// Initialising this constant does the registering, so the layout is tied to IDD_PAR_ATTR without a
// call from the dialog class.
const bool registeredParAttr = CDialogTemplate::Register(IDD_PAR_ATTR, [](CDialogTemplate& t) {
    using D = CDlgParAttr;
    t.SetCaption(Utf8("Propriétés de paragraphes"));
    const char* const labels[6] = {"&1ère ligne :", "&Gauche :", "&Droite :", "A&vant :", "A&près :", "&Interligne :"};
    // i picks the label and the control IDs, while row is the place in the given grid: field 3
    // sits in row 0 of the second group. Only the first caption has an ID of its own, since
    // UpdateLabelControls has to grey it. The "mm" is replaced in OnInitDialog.
    auto addRow = [&](QGridLayout* grid, int i, int row) {
        grid->addWidget(t.Static(i == 0 ? D::IDC_FIRST_LINE_CAPTION : IDC_STATIC, Utf8(labels[i])), row, 0);
        QLineEdit* field = t.Edit(D::kEditIds[i], ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(field, 40, 12);
        grid->addWidget(field, row, 1);
        grid->addWidget(t.UpDown(D::kSpinIds[i]), row, 2);
        grid->addWidget(t.Static(D::kUnitIds[i], "mm"), row, 3);
    };
    QGroupBox* indents = t.GroupBox(IDC_STATIC, "Indentation");
    auto* indentGrid = new QGridLayout(indents);
    for (int i = 0; i < 3; ++i)
        addRow(indentGrid, i, i);
    QGroupBox* spaces = t.GroupBox(IDC_STATIC, "Espace entre paragraphes");
    auto* spaceGrid = new QGridLayout(spaces);
    for (int i = 3; i < 5; ++i)
        addRow(spaceGrid, i, i - 3);
    auto* lineGrid = new QGridLayout;
    addRow(lineGrid, 5, 0);
    lineGrid->addWidget(t.Static(IDC_STATIC, "&Justification :"), 1, 0);
    QComboBox* alignment = t.ComboBox(D::IDC_ALIGNMENT);
    lineGrid->addWidget(alignment, 1, 1, 1, 3);

    QGroupBox* label = t.GroupBox(IDC_STATIC, Utf8("Puces et numéros"));
    auto* labelColumn = new QVBoxLayout(label);
    // WS_GROUP here and on the button below encloses the three radio buttons, which makes them
    // exclude one another.
    labelColumn->addWidget(t.RadioButton(D::IDC_NONE, "Au&cun", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    labelColumn->addWidget(t.RadioButton(D::IDC_BULLETS, "P&uces"));
    labelColumn->addWidget(t.RadioButton(D::IDC_NUMBERS, Utf8("Liste &numérotée")));
    labelColumn->addWidget(t.Button(D::IDC_DEFINE, Utf8("Définir..."), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    labelColumn->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(indents, 0, 0);
    grid->addWidget(label, 0, 1);
    grid->addWidget(spaces, 1, 0);
    grid->addLayout(lineGrid, 2, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(D::IDC_TABS, "&Tabulations..."));
    grid->addLayout(buttons, 1, 1, 2, 1);
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

IMPLEMENT_DYNAMIC(CDlgParAttr, COwnDialog)

BEGIN_MESSAGE_MAP(CDlgParAttr, COwnDialog)
    ON_EN_CHANGE(CDlgParAttr::IDC_FIRST_LINE, OnMeasureChange)
    ON_EN_CHANGE(CDlgParAttr::IDC_LEFT, OnMeasureChange)
    ON_EN_CHANGE(CDlgParAttr::IDC_RIGHT, OnMeasureChange)
    ON_EN_CHANGE(CDlgParAttr::IDC_BEFORE, OnMeasureChange)
    ON_EN_CHANGE(CDlgParAttr::IDC_AFTER, OnMeasureChange)
    ON_EN_CHANGE(CDlgParAttr::IDC_LINE_SPACING, OnMeasureChange)
    ON_CBN_SELCHANGE(CDlgParAttr::IDC_ALIGNMENT, OnAlignmentChange)
    ON_BN_CLICKED(CDlgParAttr::IDC_TABS, OnTabs)
    ON_BN_CLICKED(CDlgParAttr::IDC_DEFINE, OnDefine)
    ON_BN_CLICKED(CDlgParAttr::IDC_NONE, OnNone)
    ON_BN_CLICKED(CDlgParAttr::IDC_BULLETS, OnBullets)
    ON_BN_CLICKED(CDlgParAttr::IDC_NUMBERS, OnNumbers)
END_MESSAGE_MAP()

CDlgParAttr::CDlgParAttr(CTavixView* pView, const CParAttr& attr)
    : COwnDialog(IDD_PAR_ATTR, pView), m_pView(pView), m_label(std::make_unique<CNormalIndent>())
{
    // The factor must be known before SetValues, which multiplies by it. Without the services the
    // default of 0.01 stays.
    if (CViewServices* app = ViewServices())
        m_dFactor = app->UnitTable().GetCurrentFactor();
    SetValues(attr.m_firstLineIndent, attr.m_leftIndent, attr.m_rightIndent, attr.m_spaceBefore, attr.m_spaceAfter,
              attr.m_lineSpacing, attr.m_alignment, attr.m_tabCount, attr.m_defaultTab, attr.m_tabs,
              attr.GetIndent());
}

CDlgParAttr::~CDlgParAttr() = default;

// Document units become display units by value / 1000 * factor, so 155000 with 0.01 shows as 1.55.
// The label is cloned, so edits made here do not touch the caller's.
void CDlgParAttr::SetValues(int firstLine, int left, int right, int before, int after, int lineSpacing,
                            int alignment, unsigned tabCount, int defaultTab, const Vector<CTab>& tabs,
                            const CIndent& label)
{
    const int values[6] = {firstLine, left, right, before, after, lineSpacing};
    for (int i = 0; i < 6; ++i)
        m_measures[i] = values[i] / 1000.0 * m_dFactor;
    m_alignment = alignment;
    // The count may not exceed the stops really present in the array.
    m_tabCount = std::min(tabCount, tabs.GetSize());
    m_defaultTab = defaultTab;
    m_tabs = tabs;
    m_label = label.Clone();
}

// Works on copies, so the limits below change what is returned but not what the user typed. With a
// left indent of 2 and a first line of -3, the first line comes back as -2 and starts exactly at
// the frame edge.
void CDlgParAttr::GetValues(int measures[6], int& alignment, unsigned& tabCount, int& defaultTab,
                            Vector<CTab>& tabs, std::unique_ptr<CIndent>& label) const
{
    double shown[6];
    std::copy(m_measures, m_measures + 6, shown);
    // The first line never starts left of the frame.
    if (shown[0] + shown[1] < 0)
        shown[0] = -shown[1];
    for (int i = 0; i < 6; ++i)
        measures[i] = ParToDocument(shown[i], m_dFactor);
    alignment = m_alignment;
    tabCount = m_tabCount;
    defaultTab = m_defaultTab;
    tabs = m_tabs;
    label = m_label->Clone();
    // The same limit for the label, but in document units, since measures is already converted: a
    // left indent of 200000 and a label indent of -300000 give -200000. For a number the label
    // width is also set to 0.
    if (label->GetKind() != CIndent::kNormal && label->m_labelIndent + measures[1] < 0) {
        label->m_labelIndent = -measures[1];
        if (auto* number = dynamic_cast<CNumberIndent*>(label.get()))
            number->m_labelWidth = 0;
    }
}

BOOL CDlgParAttr::OnInitDialog()
{
    COwnDialog::OnInitDialog();
    CString unit("mm");
    if (CViewServices* app = ViewServices())
        unit = app->UnitTable().GetCurrentUnitName();
    for (int i = 0; i < 6; ++i) {
        SetDlgItemText(kUnitIds[i], unit);
        m_edits[i].SubclassDlgItem(kEditIds[i], this);
        m_edits[i].m_nDecimals = 2;
        m_spins[i].SubclassDlgItem(kSpinIds[i], this);
        m_spins[i].SetBuddy(&m_edits[i]);
        // These limits must agree with those in DoDataExchange, or OK would refuse a value the
        // spin control offers.
        m_spins[i].SetRange(i == 1 || i == 2 ? 0.0 : -kParMax, kParMax);
        m_spins[i].SetValue(m_measures[i]);
        m_spins[i].SetStep(0.1);
    }
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_ALIGNMENT))) {
        // The string order must follow the alignment values, because m_alignment is used directly
        // as the list index and is read back from it in OnAlignmentChange.
        for (UINT id = 51454; id <= 51457; ++id) {
            CString text;
            text.LoadString(id);
            combo->AddString(text);
        }
        combo->SetCurSel(m_alignment);
    }
    UpdateLabelControls();
    // Set last, so that change messages raised while the controls are being filled cause no
    // preview.
    m_bInitialised = TRUE;
    return TRUE;
}

// To be called after each replacement of m_label. The radio order must match the kind values,
// because the array index is compared with GetKind.
void CDlgParAttr::UpdateLabelControls()
{
    m_nLabelKind = m_label->GetKind();
    const BOOL plain = m_nLabelKind == CIndent::kNormal;
    GetDlgItem(IDC_DEFINE)->EnableWindow(!plain);
    // A bullet or a number takes the first line's place.
    for (int id : {IDC_FIRST_LINE, IDC_FIRST_LINE_CAPTION, IDC_FIRST_LINE_UNIT})
        GetDlgItem(id)->EnableWindow(plain);
    const int radios[3] = {IDC_NONE, IDC_BULLETS, IDC_NUMBERS};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(radios[i], i == m_nLabelKind ? 1 : 0);
}

void CDlgParAttr::ReadEdits()
{
    // Read in double precision: 1,55 mm is 155000 units, not the 154999 of a float.
    for (int i = 0; i < 6; ++i) {
        CString text;
        GetDlgItemText(kEditIds[i], text);
        double value = 0;
        // A text that cannot be scanned falls back to the value the edit control itself reports.
        if (ScanUiDouble(text, &value))
            m_measures[i] = value;
        else
            m_measures[i] = m_edits[i].GetValue();
    }
}

// Sends all the attributes, not just the changed one. m_bApplied is passed before it is set, so
// the view can tell the first preview from a later one that replaces it.
void CDlgParAttr::ApplyPreview()
{
    if (!m_bInitialised || !m_pView)
        return;
    ReadEdits();
    int measures[6];
    int alignment = 0, defaultTab = 0;
    unsigned tabCount = 0;
    Vector<CTab> tabs;
    std::unique_ptr<CIndent> label;
    GetValues(measures, alignment, tabCount, defaultTab, tabs, label);
    m_pView->Commands<CParagraphCommands>().ApplyParagraphAttributes(measures, alignment, defaultTab, tabCount,
                                                                     tabs, label.get(), m_bApplied);
    m_bApplied = TRUE;
}

void CDlgParAttr::OnMeasureChange()
{
    // A text that is not a number yet ("-", ",") previews nothing.
    if (!m_bInitialised)
        return;
    // One unfinished field holds back the preview for all six, because ApplyPreview reads every
    // one of them.
    for (CEditFloat& edit : m_edits)
        if (edit.CheckText() != 0)
            return;
    ApplyPreview();
}

void CDlgParAttr::OnAlignmentChange()
{
    // GetCurSel gives -1 without a selection; that is stored as 0.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_ALIGNMENT)))
        m_alignment = std::max(0, combo->GetCurSel());
    ApplyPreview();
}

void CDlgParAttr::OnTabs()
{
    CDlgDefTabs dialog(this);
    dialog.SetValues(m_tabCount, m_defaultTab, m_tabs);
    dialog.SetFrameWidth(m_frameWidth);
    // The tab members are overwritten only after OK, so cancelling leaves both them and the
    // preview as they were.
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetValues(m_tabCount, m_defaultTab, m_tabs);
    ApplyPreview();
}

// The label's own dialog edits m_label in place; a result other than 1 previews nothing.
void CDlgParAttr::OnDefine()
{
    if (m_label->Edit() == 1)
        ApplyPreview();
}

// Choosing the kind already set changes nothing, here as in OnBullets and OnNumbers, so a click on
// the active button does not reset the label's settings.
void CDlgParAttr::OnNone()
{
    if (m_label->GetKind() == CIndent::kNormal)
        return;
    m_label = std::make_unique<CNormalIndent>();
    UpdateLabelControls();
    ApplyPreview();
}

// The new label replaces the old one entirely: going from bullets to numbers and back gives the
// defaults again, not the earlier bullet.
void CDlgParAttr::OnBullets()
{
    if (m_label->GetKind() == CIndent::kBullet)
        return;
    auto bullet = std::make_unique<CBulletIndent>();
    bullet->SetDefaults();
    m_label = std::move(bullet);
    UpdateLabelControls();
    ApplyPreview();
}

void CDlgParAttr::OnNumbers()
{
    if (m_label->GetKind() == CIndent::kNumber)
        return;
    auto number = std::make_unique<CNumberIndent>();
    number->SetDefaults();
    m_label = std::move(number);
    UpdateLabelControls();
    ApplyPreview();
}

// Only refreshes m_measures from the fields; no preview is made here.
void CDlgParAttr::OnControlChanged(LPARAM)
{
    if (m_bInitialised)
        ReadEdits();
}

// Serves as a check only: the values go into a local and are dropped. A failed check makes
// UpdateData return FALSE, and OnOK then leaves the dialog open. Nothing is written to the fields
// in the other direction, as OnInitDialog sets them through the spin controls.
void CDlgParAttr::DoDataExchange(CDataExchange* pDX)
{
    COwnDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Every distance is checked against its range before anything is kept.
    for (int i = 0; i < 6; ++i) {
        double value = 0;
        DDX_Text(pDX, kEditIds[i], value);
        DDV_MinMaxDouble(pDX, value, i == 1 || i == 2 ? 0.0 : -kParMax, kParMax);
    }
}

void CDlgParAttr::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Takes the final texts into m_measures, from which GetValues can still be called after the
    // dialog has closed.
    ReadEdits();
    EndDialog(IDOK);
}
