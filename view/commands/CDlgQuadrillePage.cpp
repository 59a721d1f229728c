/*
 * Asks for a step and an origin in each of two directions and converts them to document units.
 * OnInitDialog fetches the unit, sets the arrows and writes the starting texts, then calls
 * OnDirectionClicked, which reads the controls into the members and greys the direction that is
 * not ticked. Numbers stay as text in the members until GetGridValues parses them with the factor
 * stored at the start.
 */
#include "view/commands/CDlgQuadrillePage.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "drawing/DocUnits.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"
#include "resources/DialogIds.h"


namespace {

using DQ = CDlgQuadrillePage;

// Lays out one direction as a group: the check box across the top, then a row for the step and one
// for the origin, each with edit, arrows and unit label. The caller passes the ids, since those of
// the two directions follow no common offset.
void AddDirection(CDialogTemplate& t, QBoxLayout* column, int check, const char* checkText, const char* stepText,
                  int step, int stepSpin, int stepUnit, const char* originText, int origin, int originSpin,
                  int originUnit)
{
    auto* group = t.GroupBox(IDC_STATIC, "");
    auto* grid = new QGridLayout(group);
    grid->addWidget(t.CheckBox(check, checkText, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP), 0, 0, 1, 4);
    grid->addWidget(t.Static(IDC_STATIC, stepText), 1, 0);
    grid->addWidget(t.Edit(step), 1, 1);
    grid->addWidget(t.UpDown(stepSpin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 2);
    grid->addWidget(t.Static(stepUnit, ""), 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, originText), 2, 0);
    grid->addWidget(t.Edit(origin), 2, 1);
    grid->addWidget(t.UpDown(originSpin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 2, 2);
    grid->addWidget(t.Static(originUnit, ""), 2, 3);
    column->addWidget(group);
}

const bool registeredGridPage = CDialogTemplate::Register(IDD_GRID_PAGE, [](CDialogTemplate& t) {
    t.SetCaption("Quadrillage de la page");
    auto* column = new QVBoxLayout;
    AddDirection(t, column, DQ::IDC_CHECK_H, "&Horizontal", "&Pas", DQ::IDC_STEP_H, DQ::IDC_SPIN_STEP_H,
                 DQ::IDC_UNIT_STEP_H, "&Origine", DQ::IDC_ORIGIN_H, DQ::IDC_SPIN_ORIGIN_H, DQ::IDC_UNIT_ORIGIN_H);
    AddDirection(t, column, DQ::IDC_CHECK_V, "&Vertical", "P&as", DQ::IDC_STEP_V, DQ::IDC_SPIN_STEP_V,
                 DQ::IDC_UNIT_STEP_V, "O&rigine", DQ::IDC_ORIGIN_V, DQ::IDC_SPIN_ORIGIN_V, DQ::IDC_UNIT_ORIGIN_V);
    auto* row = t.OkCancelRow(WS_GROUP);
    column->addLayout(row);
    t.SetLayout(column);
});

// The controls of a direction: step edit and up-down, origin edit and
// up-down, and the two unit labels.
constexpr int kHorizontalControls[] = {DQ::IDC_STEP_H,   DQ::IDC_SPIN_STEP_H,  DQ::IDC_ORIGIN_H,
                                       DQ::IDC_SPIN_ORIGIN_H, DQ::IDC_UNIT_STEP_H, DQ::IDC_UNIT_ORIGIN_H};
constexpr int kVerticalControls[] = {DQ::IDC_STEP_V,   DQ::IDC_SPIN_STEP_V,  DQ::IDC_ORIGIN_V,
                                     DQ::IDC_SPIN_ORIGIN_V, DQ::IDC_UNIT_STEP_V, DQ::IDC_UNIT_ORIGIN_V};

// Any text is accepted: what is not a number reads as 0. The decimal
// separator is the user's.
double ReadNumber(const CString& text)
{
    double value = 0.0;
    return ScanUiDouble(text, &value) ? value : 0.0;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgQuadrillePage, CDialog)
    ON_BN_CLICKED(IDC_CHECK_H, OnDirectionClicked)
    ON_BN_CLICKED(IDC_CHECK_V, OnDirectionClicked)
END_MESSAGE_MAP()

BOOL CDlgQuadrillePage::OnInitDialog()
{
    // The unit has to be known before the base call, whose data exchange writes m_strUnit into the
    // labels. Without view services the factor stays at 1.0.
    if (CViewServices* app = ViewServices()) {
        m_strUnit = app->UnitTable().GetCurrentUnitName();
        m_dFactor = app->UnitTable().GetCurrentFactor();
    }
    CDialog::OnInitDialog();
    // 1 cm to 30 cm for the steps, 0 to 30 cm for the origins, in the unit.
    const int low = int(1000 * m_dFactor), high = int(30000 * m_dFactor);
    // Steps come first and origins last, in both arrays: the tests on i < 2 below depend on that
    // order. With a factor of 0.001 the steps run from 1 to 30 and the origins from 0 to 30.
    const int ids[4] = {IDC_SPIN_STEP_H, IDC_SPIN_STEP_V, IDC_SPIN_ORIGIN_H, IDC_SPIN_ORIGIN_V};
    const int buddies[4] = {IDC_STEP_H, IDC_STEP_V, IDC_ORIGIN_H, IDC_ORIGIN_V};
    for (int i = 0; i < 4; ++i) {
        m_spins[i].SubclassDlgItem(ids[i], this);
        m_spins[i].SetBuddy(GetDlgItem(buddies[i]));
        m_spins[i].SetRange32(i < 2 ? low : 0, high);
        m_spins[i].SetPos(i < 2 ? low : 0);
        CString text;
        // The starting text is put into the edit itself; it reaches the member strings when
        // OnDirectionClicked updates the data.
        text.Format("%d", i < 2 ? low : 0);
        SetDlgItemText(buddies[i], text);
    }
    OnDirectionClicked();
    return TRUE;
}

void CDlgQuadrillePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STEP_H, m_strStepH);
    DDX_Text(pDX, IDC_STEP_V, m_strStepV);
    DDX_Text(pDX, IDC_ORIGIN_H, m_strOriginH);
    DDX_Text(pDX, IDC_ORIGIN_V, m_strOriginV);
    DDX_Check(pDX, IDC_CHECK_H, m_bHorizontal);
    DDX_Check(pDX, IDC_CHECK_V, m_bVertical);
    // The four labels share one string, so they show the same unit; reading them back leaves it as
    // it was.
    for (int id : {IDC_UNIT_STEP_H, IDC_UNIT_ORIGIN_H, IDC_UNIT_STEP_V, IDC_UNIT_ORIGIN_V})
        DDX_Text(pDX, id, m_strUnit);
}

void CDlgQuadrillePage::OnDirectionClicked()
{
    // The check boxes are read first, since the flags used below would otherwise still hold the
    // state before the click. Both directions are refreshed, whichever box was clicked.
    UpdateData(TRUE);
    // The check box is not in the list, so a direction that is off can be ticked again.
    for (int id : kHorizontalControls)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_bHorizontal);
    for (int id : kVerticalControls)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_bVertical);
}

void CDlgQuadrillePage::GetGridValues(CSize& steps, CSize& origins) const
{
    // The horizontal direction goes to cx and the vertical one to cy. Both start at 0, which is
    // what a direction that is off keeps.
    steps = origins = CSize(0, 0);
    if (m_bHorizontal) {
        steps.cx = DeviceToDoc(ReadNumber(m_strStepH), m_dFactor);
        origins.cx = DeviceToDoc(ReadNumber(m_strOriginH), m_dFactor);
    }
    if (m_bVertical) {
        steps.cy = DeviceToDoc(ReadNumber(m_strStepV), m_dFactor);
        origins.cy = DeviceToDoc(ReadNumber(m_strOriginV), m_dFactor);
    }
}
