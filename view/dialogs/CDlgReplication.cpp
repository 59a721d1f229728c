/*
 * Builds and runs two dialogs: one asks for the steps and counts of a replication, the other for a
 * shape operation. The replication dialog proposes values from the page in document units, shows
 * them in the user's unit, and keeps what was entered in that unit when OK is pressed. GetResult
 * converts the steps back, so it is meant to be called after the dialog has ended with OK. The
 * shape dialog only moves its radio choice and check box into members.
 */
#include "view/dialogs/CDlgReplication.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <QGridLayout>
#include <algorithm>
#include <cmath>

namespace {

const bool registeredReplication = CDialogTemplate::Register(IDD_REPLICATION, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Réplication"));
    auto* grid = new QGridLayout;
    const struct {
        LPCTSTR label;
        int edit, spin, unit;
    } rows[] = {
        {"Etape &horizontale :", CDlgReplication::IDC_STEP_H, CDlgReplication::IDC_SPIN_STEP_H,
         CDlgReplication::IDC_UNIT_H},
        {"Etape &verticale :", CDlgReplication::IDC_STEP_V, CDlgReplication::IDC_SPIN_STEP_V,
         CDlgReplication::IDC_UNIT_V},
        {"Nbre d\u2019étapes hori&zontales :", CDlgReplication::IDC_COLUMNS, CDlgReplication::IDC_SPIN_COLUMNS, 0},
        {"Nbre d\u2019étapes ver&ticales :", CDlgReplication::IDC_ROWS, CDlgReplication::IDC_SPIN_ROWS, 0},
    };
    // The array index is also the grid row; the check box and the buttons follow in rows 4 and 5,
    // so another entry means moving those too.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(t.Static(IDC_STATIC, Utf8(rows[i].label)), i, 0);
        QLineEdit* field = t.Edit(rows[i].edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(field, 40, 12);
        grid->addWidget(field, i, 1);
        grid->addWidget(t.UpDown(rows[i].spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), i, 2);
        // The count rows carry unit 0 and get no label in column 3.
        if (rows[i].unit)
            grid->addWidget(t.Static(rows[i].unit, ""), i, 3);
    }
    grid->addWidget(t.CheckBox(CDlgReplication::IDC_CLONES, Utf8("&Créer des clones")), 4, 0, 1, 4);
    grid->addLayout(t.OkCancelRow(), 5, 0, 1, 4);
    t.SetLayout(grid);
});

const bool registeredIntersection = CDialogTemplate::Register(IDD_SHAPE_OPERATIONS, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Opérations"));
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Opération"));
    auto* radios = new QVBoxLayout(group);
    // WS_GROUP starts the radio group here and the one on the check box below ends it, which keeps
    // the three buttons exclusive and lets DDX_Radio count them.
    radios->addWidget(t.RadioButton(CDlgIntersection::IDC_INTERSECTION, "&Intersection",
                                    BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    radios->addWidget(t.RadioButton(CDlgIntersection::IDC_UNION, "&Union"));
    radios->addWidget(t.RadioButton(CDlgIntersection::IDC_DIFFERENCES, Utf8("&Différences")));
    column->addWidget(group);
    column->addWidget(t.CheckBox(CDlgIntersection::IDC_KEEP, "&Conserver les objets", BS_AUTOCHECKBOX | WS_GROUP |
                                                                                        WS_TABSTOP));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

IMPLEMENT_DYNAMIC(CDlgReplication, CDialog)

BEGIN_MESSAGE_MAP(CDlgReplication, CDialog)
END_MESSAGE_MAP()

CDlgReplication::CDlgReplication(CPage* pPage, CWnd* pParent) : CDialog(IDD_REPLICATION, pParent), m_pPage(pPage) {}

// Only the check box goes through data exchange; the four number fields are attached in
// OnInitDialog and read in OnOK.
void CDlgReplication::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CLONES, m_bCreateClones);
}

BOOL CDlgReplication::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString unit("mm");
    // Without the services the label stays "mm" and m_dFactor keeps the value it already had.
    if (CViewServices* app = ViewServices()) {
        m_dFactor = app->UnitTable().GetCurrentFactor();
        unit = app->UnitTable().GetCurrentUnitName();
    }
    const struct {
        CEditFloat& field;
        int edit;
        CSpinCtrlFloat& spin;
        int spinId;
    } steps[] = {{m_editStepH, IDC_STEP_H, m_spinStepH, IDC_SPIN_STEP_H},
                 {m_editStepV, IDC_STEP_V, m_spinStepV, IDC_SPIN_STEP_V}};
    for (const auto& s : steps) {
        s.field.SubclassDlgItem(s.edit, this);
        s.field.m_nDecimals = 2;
        s.spin.SubclassDlgItem(s.spinId, this);
        s.spin.SetBuddy(&s.field);
        // The range is in shown units, not document units, and admits negative steps.
        s.spin.SetRange(-99999.0, 99999.0);
        s.spin.SetStep(1.0);
    }
    const struct {
        CEditInt& field;
        int edit;
        CSpinButtonCtrl& spin;
        int spinId;
    } counts[] = {{m_editColumns, IDC_COLUMNS, m_spinColumns, IDC_SPIN_COLUMNS},
                  {m_editRows, IDC_ROWS, m_spinRows, IDC_SPIN_ROWS}};
    for (const auto& c : counts) {
        c.field.SubclassDlgItem(c.edit, this);
        c.field.SetRange(1, kMaxCount);
        c.spin.SubclassDlgItem(c.spinId, this);
        c.spin.SetBuddy(&c.field);
        c.spin.SetRange32(1, kMaxCount);
    }
    SetDlgItemText(IDC_UNIT_H, unit);
    SetDlgItemText(IDC_UNIT_V, unit);

    // A sheet of labels repeats on every label; otherwise one copy lands
    // just right of the selection.
    int columns = 2, rows = 1;
    CSize step;
    // GetPartCount fills columns and rows; with more than one part those counts stand and the step
    // is the grid's own.
    if (m_pPage && m_pPage->GetPartCount(columns, rows) > 1) {
        step = CSize(m_pPage->m_grid.m_step.x, m_pPage->m_grid.m_step.y);
    } else {
        // The call above may have overwritten both counts, so the default of two columns and one
        // row is set again.
        columns = 2;
        rows = 1;
        if (m_pPage)
            step = m_pPage->GetSelectionRect().Size();
    }
    // The factor is shown units per 1/100 mm, which is 1000 document units. With 0.01 for mm, a
    // step of 2500000 becomes 2500 and then 25. Dividing by 1000.0 keeps the fraction that an
    // integer division would drop.
    m_editStepH.SetValue(step.cx / 1000.0 * m_dFactor);
    m_editStepV.SetValue(step.cy / 1000.0 * m_dFactor);
    // The spins lack UDS_SETBUDDYINT, the style that makes a spin write its buddy's text, so
    // position and field are both set.
    m_spinColumns.SetPos(columns);
    m_spinRows.SetPos(rows);
    m_editColumns.SetValue(columns);
    m_editRows.SetValue(rows);
    return TRUE;
}

void CDlgReplication::OnOK()
{
    // A typed count beyond the spins' range would ask for millions of copies.
    m_nColumns = std::clamp(m_editColumns.GetValue(), 0, kMaxCount);
    // Everything is copied into members before the base OnOK ends the dialog, so GetResult does
    // not depend on the controls.
    m_nRows = std::clamp(m_editRows.GetValue(), 0, kMaxCount);
    m_dStepH = m_editStepH.GetValue();
    m_dStepV = m_editStepV.GetValue();
    CDialog::OnOK();
}

// Undoes the conversion of OnInitDialog for the steps and passes the counts through; m_dFactor
// must not be zero.
void CDlgReplication::GetResult(int& columns, int& rows, int& stepX, int& stepY) const
{
    auto toDocument = [this](double step) {
        // Fractions are cut toward zero: at a factor of 0.01 a step of 25 gives 2500000, while at
        // 0.3 a step of 1 gives 3333 and -1 gives -3333.
        const double units = std::trunc(step * 1000.0 / m_dFactor);
        // The clamp comes before the cast because converting a double outside the range of int is
        // undefined.
        return int(std::clamp(units, double(-INT_MAX), double(INT_MAX)));
    };
    columns = m_nColumns;
    rows = m_nRows;
    stepX = toDocument(m_dStepH);
    stepY = toDocument(m_dStepV);
}

CDlgIntersection::CDlgIntersection(CWnd* pParent) : CDialog(IDD_SHAPE_OPERATIONS, pParent) {}

void CDlgIntersection::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_KEEP, m_bKeepObjects);
    // m_nOperation is the button's place in the group: 0 intersection, 1 union, 2 differences.
    // Reordering the radio buttons in the template would change these meanings.
    DDX_Radio(pDX, IDC_INTERSECTION, m_nOperation);
}
