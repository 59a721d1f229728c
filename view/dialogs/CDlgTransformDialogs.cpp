// The rotation, reflection, resize and slant dialogs: each adds its own
// fields and the transformation it asks the view for.
#include "view/dialogs/CDlgTransform.h"

#include "app/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <algorithm>
#include <numbers>

void AddTransformDialogFooter(CDialogTemplate& t, QBoxLayout* column, LPCTSTR centreTitle);

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// One labelled number field with its spin button, in a grid row.
void AddTransformField(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int edit, int spin)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
}

void BuildAngleTemplate(CDialogTemplate& t, LPCTSTR caption, LPCTSTR centreTitle)
{
    t.SetCaption(caption);
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Angle (degrés)"));
    auto* grid = new QGridLayout(group);
    AddTransformField(t, grid, 0, "&Angle :", CDlgTransform::IDC_ANGLE, CDlgTransform::IDC_SPIN_1);
    column->addWidget(group);
    AddTransformDialogFooter(t, column, centreTitle);
}

const bool registeredRotation = CDialogTemplate::Register(IDD_ROTATION, [](CDialogTemplate& t) {
    BuildAngleTemplate(t, "Rotation", "Centre de la rotation");
}) && CDialogTemplate::Register(IDD_REFLECTION, [](CDialogTemplate& t) {
    BuildAngleTemplate(t, Utf8("Réflexion"), "Centre du miroir");
}) && CDialogTemplate::Register(IDD_SCALING, [](CDialogTemplate& t) {
    t.SetCaption("Redimensionnement");
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Mise à l'échelle"));
    auto* grid = new QGridLayout(group);
    AddTransformField(t, grid, 0, "&Hor. (%) :", CDlgTransform::IDC_SCALE_H, CDlgTransform::IDC_SPIN_1);
    AddTransformField(t, grid, 1, "&Vert. (%) :", CDlgTransform::IDC_SCALE_V, CDlgTransform::IDC_SPIN_2);
    grid->addWidget(t.CheckBox(CDlgTransform::IDC_PROPORTIONAL, "&Proportionnel"), 2, 0, 1, 3);
    column->addWidget(group);
    AddTransformDialogFooter(t, column, "Position du point fixe");
}) && CDialogTemplate::Register(IDD_SLANTING, [](CDialogTemplate& t) {
    t.SetCaption("Inclinaison");
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, "Inclinaison");
    auto* grid = new QGridLayout(group);
    AddTransformField(t, grid, 0, "Incl. hori&z. (deg.) :", CDlgTransform::IDC_SLANT_H, CDlgTransform::IDC_SPIN_1);
    AddTransformField(t, grid, 1, "Incl. ver&t. (deg.) :", CDlgTransform::IDC_SLANT_V, CDlgTransform::IDC_SPIN_2);
    column->addWidget(group);
    AddTransformDialogFooter(t, column, "Position du point fixe");
});

// Binds a number field and its spin button: decimals, bounds, step, value.
struct FieldSetup {
    int decimals;
    double lo, hi, step, value;
};

void SetUpField(CWnd* dialog, CEditFloat& field, int edit, CSpinCtrlFloat& spin, int spinId, FieldSetup f)
{
    field.SubclassDlgItem(edit, dialog);
    spin.SubclassDlgItem(spinId, dialog);
    field.m_nDecimals = f.decimals;
    field.SetRange(f.lo, f.hi);
    spin.SetBuddy(&field);
    spin.SetRange(f.lo, f.hi);
    spin.SetStep(f.step);
    field.SetValue(f.value);
}

double ReadFieldValue(CEditFloat& field, double lo, double hi)
{
    return field.GetSafeHwnd() ? std::clamp(field.GetValue(), lo, hi) : 0.0;
}

void SetFieldValue(CEditFloat& field, double value)
{
    if (field.GetSafeHwnd())
        field.SetValue(value);
}

} // namespace

// --- Rotation and reflection ------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgRotation, CDlgTransform)
IMPLEMENT_DYNAMIC(CDlgReflection, CDlgRotation)

BEGIN_MESSAGE_MAP(CDlgRotation, CDlgTransform)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_ANGLE, OnAngleChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgReflection, CDlgRotation)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgRotation::CDlgRotation(UINT nIDTemplate) : CDlgTransform(nIDTemplate) {}

CDlgReflection::CDlgReflection() : CDlgRotation(IDD_REFLECTION) { m_nIDHelp = IDD_REFLECTION; }

BOOL CDlgRotation::OnInitDialog()
{
    CDlgTransform::OnInitDialog();
    SetUpField(this, m_editAngle, IDC_ANGLE, m_spinAngle, IDC_SPIN_1, {2, -360.0, 360.0, 0.5, 0.0});
    return TRUE;
}

void CDlgRotation::ReadAngle() { m_dAngle = ReadFieldValue(m_editAngle, -360.0, 360.0) * -kDegree; }

void CDlgRotation::OnAngleChange() { ReadAngle(); }

void CDlgRotation::Refresh()
{
    CDlgTransform::Refresh();
    SetFieldValue(m_editAngle, 0.0);
    m_dAngle = 0.0;
    EnableApply();
}

void CDlgRotation::OnApply()
{
    ReadAngle();
    ApplyTransform(m_dAngle, 1, 0.0, 0);
}

void CDlgReflection::OnApply()
{
    ReadAngle();
    ApplyTransform(m_dAngle, 7, 0.0, 0);
}

// --- Resize -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgScaling, CDlgTransform)

BEGIN_MESSAGE_MAP(CDlgScaling, CDlgTransform)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_SCALE_H, OnHorizontalChange)
    ON_EN_CHANGE(IDC_SCALE_V, OnVerticalChange)
    ON_BN_CLICKED(IDC_PROPORTIONAL, OnProportionalClick)
END_MESSAGE_MAP()

CDlgScaling::CDlgScaling() : CDlgTransform(IDD_SCALING) {}

BOOL CDlgScaling::OnInitDialog()
{
    CDlgTransform::OnInitDialog();
    SetUpField(this, m_editScaleH, IDC_SCALE_H, m_spinScaleH, IDC_SPIN_1, {1, 0.0, 1000.0, 0.5, 100.0});
    SetUpField(this, m_editScaleV, IDC_SCALE_V, m_spinScaleV, IDC_SPIN_2, {1, 0.0, 1000.0, 0.5, 100.0});
    return TRUE;
}

void CDlgScaling::DoDataExchange(CDataExchange* pDX)
{
    CDlgTransform::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PROPORTIONAL, m_bProportional);
}

void CDlgScaling::OnHorizontalChange()
{
    UpdateData(TRUE);
    m_dScaleH = ReadFieldValue(m_editScaleH, 0.0, 1000.0);
    if (m_bProportional && m_dScaleH != m_dScaleV)
        SetFieldValue(m_editScaleV, m_dScaleH);
}

void CDlgScaling::OnVerticalChange()
{
    UpdateData(TRUE);
    m_dScaleV = ReadFieldValue(m_editScaleV, 0.0, 1000.0);
    if (m_bProportional && m_dScaleV != m_dScaleH)
        SetFieldValue(m_editScaleH, m_dScaleV);
}

void CDlgScaling::OnProportionalClick()
{
    UpdateData(TRUE);
    if (m_bProportional)
        SetFieldValue(m_editScaleV, m_dScaleH);
}

void CDlgScaling::Refresh()
{
    CDlgTransform::Refresh();
    SetFieldValue(m_editScaleH, 100.0);
    SetFieldValue(m_editScaleV, 100.0);
    m_dScaleH = m_dScaleV = 100.0;
    EnableApply();
}

void CDlgScaling::OnApply()
{
    m_dScaleH = ReadFieldValue(m_editScaleH, 0.0, 1000.0);
    m_dScaleV = ReadFieldValue(m_editScaleV, 0.0, 1000.0);
    if (m_dScaleH == 100.0 && m_dScaleV == 100.0)
        ApplyTransform(1.0, 0, 1.0, 0);
    else
        ApplyTransform(m_dScaleH / 100.0, 6, m_dScaleV / 100.0, 0);
}

// --- Slant ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSlanting, CDlgTransform)

BEGIN_MESSAGE_MAP(CDlgSlanting, CDlgTransform)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_SLANT_H, OnSlantChange)
    ON_EN_CHANGE(IDC_SLANT_V, OnSlantChange)
END_MESSAGE_MAP()

CDlgSlanting::CDlgSlanting() : CDlgTransform(IDD_SLANTING) {}

BOOL CDlgSlanting::OnInitDialog()
{
    CDlgTransform::OnInitDialog();
    SetUpField(this, m_editSlantH, IDC_SLANT_H, m_spinSlantH, IDC_SPIN_1, {1, -89.0, 89.0, 0.1, 0.0});
    SetUpField(this, m_editSlantV, IDC_SLANT_V, m_spinSlantV, IDC_SPIN_2, {1, -89.0, 89.0, 0.1, 0.0});
    return TRUE;
}

void CDlgSlanting::OnSlantChange()
{
    // Beyond 89 degrees a slant flattens the objects: the handler limits it.
    m_dSlantH = ReadFieldValue(m_editSlantH, -89.0, 89.0) * kDegree;
    m_dSlantV = ReadFieldValue(m_editSlantV, -89.0, 89.0) * kDegree;
}

void CDlgSlanting::Refresh()
{
    CDlgTransform::Refresh();
    SetFieldValue(m_editSlantH, 0.0);
    SetFieldValue(m_editSlantV, 0.0);
    m_dSlantH = m_dSlantV = 0.0;
    EnableApply();
}

void CDlgSlanting::OnApply()
{
    OnSlantChange();
    ApplyTransform(m_dSlantH, 2, m_dSlantV, 3);
}
