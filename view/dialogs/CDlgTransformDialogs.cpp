// The rotation, reflection, resize and slant dialogs: each adds its own
// fields, the figures of its preview and the transformation it asks the
// view for.
#include "view/dialogs/CDlgTransform.h"

#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "drawing/DocUnits.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "resources/DialogIds.h"
#include "view/dialogs/CDlgTransformCopies.h"

#include <algorithm>
#include <numbers>

void AddTransformDialogFooter(CDialogTemplate& t, QBoxLayout* column, LPCTSTR centreTitle);

namespace {

// Degrees times this give radians: 90 becomes about 1.5708. The fields hold degrees, the stored
// angles radians.
constexpr double kDegree = std::numbers::pi / 180.0;

// One labelled number field with its spin button, in a grid row, and a
// gauge beside it when the dialog has one.
void AddTransformField(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int edit, int spin,
                       int gauge = 0)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
    // An id of 0 means the row has no dial; column 3 then stays empty.
    if (gauge) {
        CWndWidget* dial = t.Custom(gauge, "WndRefPt", "", 0);
        dial->setFixedSize(t.DialogUnits(30, 24));
        grid->addWidget(dial, row, 3);
    }
    grid->setColumnStretch(4, 1); // the room left goes after the controls
}

// Rotation and reflection share this layout and its control ids, which is what lets CDlgReflection
// inherit the control binding and the handlers of CDlgRotation.
void BuildAngleTemplate(CDialogTemplate& t, LPCTSTR caption, LPCTSTR centreTitle)
{
    t.SetCaption(caption);
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Angle (degrés)"));
    auto* grid = new QGridLayout(group);
    AddTransformField(t, grid, 0, "&Angle :", CDlgTransform::IDC_ANGLE, CDlgTransform::IDC_SPIN_1,
                      CDlgTransform::IDC_ANGLE_GAUGE);
    column->addWidget(group);
    AddTransformDialogFooter(t, column, centreTitle);
}

// One initialiser registers four templates during static initialisation. The && chain stops at the
// first Register that returns false, and the templates after it are then not registered.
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
    grid->addWidget(t.CheckBox(CDlgTransform::IDC_PROPORTIONAL, Utf8("Mise à l'échelle &proportionnelle")), 2, 0,
                    1, 3);
    column->addWidget(group);
    AddTransformDialogFooter(t, column, "Position du point fixe");
}) && CDialogTemplate::Register(IDD_SLANTING, [](CDialogTemplate& t) {
    t.SetCaption("Inclinaison");
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, "Inclinaison");
    auto* grid = new QGridLayout(group);
    AddTransformField(t, grid, 0, "Incl. hori&z. (deg.) :", CDlgTransform::IDC_SLANT_H, CDlgTransform::IDC_SPIN_1,
                      CDlgTransform::IDC_GAUGE_H);
    AddTransformField(t, grid, 1, "Incl. ver&t. (deg.) :", CDlgTransform::IDC_SLANT_V, CDlgTransform::IDC_SPIN_2,
                      CDlgTransform::IDC_GAUGE_V);
    column->addWidget(group);
    AddTransformDialogFooter(t, column, "Position du point fixe");
});

// Binds a number field and its spin button: decimals, bounds, step, value.
struct FieldSetup {
    // The callers fill this by position, so the order of the members matters: {2, -360.0, 360.0,
    // 0.5, 0.0} is two decimals, bounds of -360 and 360, a step of 0.5 and a start at 0.
    int decimals;
    double lo, hi, step, value;
};

// Field and spin get the same bounds, so typing and arrows agree. The dialog's controls must exist
// already, and callers clear m_bPreviewEnabled around the calls because the final SetValue can
// raise the change handlers while other fields are still unbound.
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
    // Limits the value returned, not the text shown: 400 typed as an angle is used as 360. A field
    // without a window reads as 0.0, whatever its range.
    return field.GetSafeHwnd() ? std::clamp(field.GetValue(), lo, hi) : 0.0;
}

void SetFieldValue(CEditFloat& field, double value)
{
    // The check lets the Refresh methods run when the fields have no window; they set the stored
    // values themselves as well.
    if (field.GetSafeHwnd())
        field.SetValue(value);
}

// The figures of a preview whose copy k takes k / n of the values and k
// steps of the offset; without copies, the whole values and one step.
// `first` 0 adds the figure on the selection itself.
template <class MakeOps>
std::vector<CDlgTransform::Figure> StepFigures(int copies, int first, bool offsetFirst, MakeOps makeOps)
{
    std::vector<CDlgTransform::Figure> figures;
    // A negative count is treated like no copies at all.
    const int n = std::max(copies, 0);
    // With 3 copies and `first` 1, k runs 1, 2, 3 and the shares are 1/3, 2/3 and 1; `first` 0
    // puts a share of 0 in front. With no copies there is one figure, k = 1 with a share of 1, and
    // `first` plays no part.
    for (int k = n ? first : 1; k <= std::max(n, 1); ++k) {
        CDlgTransform::Figure f;
        f.steps = k;
        f.offsetFirst = offsetFirst;
        // makeOps fills f.ops in place and returns how many entries it used, so its return value
        // must match what it wrote. The cast keeps k / n from being an integer division, which
        // would give 0 for each copy but the last.
        f.opCount = makeOps(n ? double(k) / n : 1.0, f.ops);
        figures.push_back(f);
    }
    return figures;
}

} // namespace

// --- Rotation and reflection ------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgRotation, CDlgTransform)
IMPLEMENT_DYNAMIC(CDlgReflection, CDlgRotation)

BEGIN_MESSAGE_MAP(CDlgRotation, CDlgTransform)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_ANGLE, OnAngleChange)
    ON_MESSAGE(WM_VALUECHANGED, OnGaugeChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgReflection, CDlgRotation)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgRotation::CDlgRotation(UINT nIDTemplate) : CDlgTransform(nIDTemplate) {}

CDlgReflection::CDlgReflection() : CDlgRotation(IDD_REFLECTION) { m_nIDHelp = IDD_REFLECTION; }

// Also serves CDlgReflection. The base call comes first because the controls have to exist before
// they can be bound.
BOOL CDlgRotation::OnInitDialog()
{
    CDlgTransform::OnInitDialog();
    m_bPreviewEnabled = 0;
    m_dAngle = 0.0;
    m_gauge.SubclassDlgItem(IDC_ANGLE_GAUGE, this);
    SetUpField(this, m_editAngle, IDC_ANGLE, m_spinAngle, IDC_SPIN_1, {2, -360.0, 360.0, 0.5, 0.0});
    m_bPreviewEnabled = 1;
    return TRUE;
}

// The sign is turned round: 90 typed in the field is stored as about -1.5708 radians. Code that
// shows the angle again has to negate it.
void CDlgRotation::ReadAngle() { m_dAngle = ReadFieldValue(m_editAngle, -360.0, 360.0) * -kDegree; }

// The stored angle is negated once more for the gauge, so field and gauge show the same sign. The
// preview is updated before the gauge moves.
void CDlgRotation::OnAngleChange()
{
    ReadAngle();
    OnControlChanged(0);
    if (m_gauge.GetSafeHwnd())
        m_gauge.SetAngle(-m_dAngle);
}

LRESULT CDlgRotation::OnGaugeChange(WPARAM, LPARAM lParam)
{
    // lParam points to a double that goes into the field unconverted, so it is in the field's
    // unit, not in radians. The field's own change then brings the stored angle and the preview up
    // to date through OnAngleChange.
    if (lParam)
        SetFieldValue(m_editAngle, *reinterpret_cast<const double*>(lParam));
    return 1;
}

// Figures receives this as p.a, already negated and in radians; the second value is 0 because
// these dialogs have a single angle.
CDlgTransform::Params CDlgRotation::CurrentValues() const { return Params::Of(m_dAngle, 0.0); }

void CDlgRotation::Refresh()
{
    RefreshFields([this] {
        SetFieldValue(m_editAngle, 0.0);
        m_dAngle = 0.0;
    });
}

std::vector<CDlgTransform::Figure> CDlgRotation::Figures(const Params& p) const
{
    // Each copy turns by its share of the full angle: 90 degrees over 3 copies gives turns of 30,
    // 60 and 90. The offset is applied before the rotation, so it turns with the copy.
    return StepFigures(p.copies, 1, true, [&](double share, COperation* ops) {
        ops[0].Set(kTransformRotate, p.a * share, p.centre.x, p.centre.y);
        return 1;
    });
}

void CDlgRotation::OnApply()
{
    // Read again from the field, so that what is applied does not depend on the last change
    // message.
    ReadAngle();
    if (!CanApply(true))
        return;
    // Must come before m_nCopies and m_nColorMode are used, as it brings them up to date from the
    // copies panel.
    ReadCopies();
    const int n = m_nCopies;
    // With copies the angle of one step is passed, not the total: 90 degrees and 3 copies give
    // steps of 30, in line with the shares in Figures. Without copies the colour mode is 0.
    ApplyTransform(n ? m_dAngle / n : m_dAngle, kTransformRotate, 0.0, 0, n ? m_nColorMode : 0);
}

std::vector<CDlgTransform::Figure> CDlgReflection::Figures(const Params& p) const
{
    // The weight goes from the figure itself (1) to its mirror image (0).
    return StepFigures(p.copies, 1, true, [&](double share, COperation* ops) {
        // The axis angle p.a is the same for each copy; only the weight changes. With 4 copies it
        // runs 0.75, 0.5, 0.25, 0, and without copies it is 0, the full mirror image.
        ops[0].Set(kTransformReflect, p.a, p.centre.x, p.centre.y, p.copies ? 1.0 - share : 0.0);
        return 1;
    });
}

void CDlgReflection::AddAxis(Drawn& d, const Params& p) const
{
    // The axis joins the extreme midpoints of the frame's corners and their
    // mirror images.
    POINT image[5];
    std::copy(m_box.m_points, m_box.m_points + 5, image);
    CTransformator t;
    // A weight of 0.0 gives the full mirror image, whatever the number of copies, so the axis does
    // not move when the count changes.
    t.SetFromOperation(COperation(kTransformReflect, p.a, p.centre.x, p.centre.y, 0.0), FALSE);
    t.TransformPoints(image, 5, TRUE);
    POINT lo{}, hi{};
    for (int i = 0; i < 5; ++i) {
        // The middle between a point and its mirror image lies on the axis. Adding as doubles
        // avoids an integer overflow with large coordinates.
        const POINT mid{RoundToInt((double(m_box.m_points[i].x) + image[i].x) / 2.0),
                        RoundToInt((double(m_box.m_points[i].y) + image[i].y) / 2.0)};
        // The first midpoint seeds both ends, so the zeroes in `lo` and `hi` are not compared with
        // real coordinates.
        if (i == 0 || mid.x > hi.x)
            hi = mid;
        if (i == 0 || mid.x < lo.x)
            lo = mid;
    }
    d.hasAxis = true;
    d.axis[0] = hi;
    d.axis[1] = lo;
}

void CDlgReflection::OnApply()
{
    if (!CanApply(false))
        return;
    ReadAngle();
    ReadCopies();
    // The angle goes in whole, unlike in a rotation: it gives the direction of the axis, which the
    // copies share, and not an amount to divide.
    ApplyTransform(m_dAngle, kTransformReflect, 0.0, 0, m_nColorMode);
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
    m_bPreviewEnabled = 0;
    // 100 percent is the neutral value here, so it is what the fields start with and what Refresh
    // returns to.
    m_dScaleH = m_dScaleV = 100.0;
    SetUpField(this, m_editScaleH, IDC_SCALE_H, m_spinScaleH, IDC_SPIN_1, {1, 0.0, 1000.0, 0.5, 100.0});
    SetUpField(this, m_editScaleV, IDC_SCALE_V, m_spinScaleV, IDC_SPIN_2, {1, 0.0, 1000.0, 0.5, 100.0});
    m_bPreviewEnabled = 1;
    return TRUE;
}

void CDlgScaling::DoDataExchange(CDataExchange* pDX)
{
    CDlgTransform::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PROPORTIONAL, m_bProportional);
}

void CDlgScaling::FollowProportion(double& changed, CEditFloat& field, CEditFloat& other, double otherValue)
{
    // Fetches the state of the proportional box through DoDataExchange before it is tested below.
    UpdateData(TRUE);
    changed = ReadFieldValue(field, 0.0, 1000.0);
    // The test for a difference ends the mutual updates. With 150 typed over 100 and 100, the
    // other field is set to 150; its handler comes back here with the roles swapped, finds both
    // values equal and writes nothing.
    if (m_bProportional && changed != otherValue) {
        const double value = changed;
        // The nested change is made without a preview, so that the figures are redrawn once, by
        // the call below, when both values are in place.
        WithoutPreview([&] { SetFieldValue(other, value); });
    }
    OnControlChanged(0);
}

void CDlgScaling::OnHorizontalChange() { FollowProportion(m_dScaleH, m_editScaleH, m_editScaleV, m_dScaleV); }

void CDlgScaling::OnVerticalChange() { FollowProportion(m_dScaleV, m_editScaleV, m_editScaleH, m_dScaleH); }

void CDlgScaling::OnProportionalClick()
{
    UpdateData(TRUE);
    // Ticking the box makes the horizontal value win; clearing it leaves both fields as they are.
    if (m_bProportional)
        SetFieldValue(m_editScaleV, m_dScaleH);
}

void CDlgScaling::Refresh()
{
    RefreshFields([this] {
        SetFieldValue(m_editScaleH, 100.0);
        SetFieldValue(m_editScaleV, 100.0);
        m_dScaleH = m_dScaleV = 100.0;
    });
}

std::vector<CDlgTransform::Figure> CDlgScaling::Figures(const Params& p) const
{
    // With copies the first figure lies on the selection; the offset is
    // added after scaling, so it does not grow with the copy.
    return StepFigures(p.copies, 0, false, [&](double share, COperation* ops) {
        // The factor moves in equal steps from 1 to the full scale: 200 percent with 2 copies
        // gives 1.0, 1.5 and 2.0. Without copies the share is 1 and the single figure has the full
        // scale.
        ops[0].Set(kTransformScale, 1.0 + (p.a - 100.0) * share / 100.0, p.centre.x, p.centre.y,
                   1.0 + (p.b - 100.0) * share / 100.0);
        return 1;
    });
}

void CDlgScaling::OnApply()
{
    m_dScaleH = ReadFieldValue(m_editScaleH, 0.0, 1000.0);
    m_dScaleV = ReadFieldValue(m_editScaleV, 0.0, 1000.0);
    if (!CanApply(true))
        return;
    ReadCopies();
    const int colorMode = m_nCopies ? m_nColorMode : 0;
    // At 100 percent both ways operation 0 is passed with factors of 1.0, and the call is still
    // made. Otherwise the full factors go in, 2.0 for 200 percent, not divided by the number of
    // copies as the angles are.
    if (m_dScaleH == 100.0 && m_dScaleV == 100.0)
        ApplyTransform(1.0, 0, 1.0, 0, colorMode);
    else
        ApplyTransform(m_dScaleH / 100.0, kTransformScale, m_dScaleV / 100.0, 0, colorMode);
}

// --- Slant ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSlanting, CDlgTransform)

BEGIN_MESSAGE_MAP(CDlgSlanting, CDlgTransform)
    ON_COMMAND(CDlgTransform::IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_SLANT_H, OnHorizontalChange)
    ON_EN_CHANGE(IDC_SLANT_V, OnVerticalChange)
    ON_MESSAGE(WM_VALUECHANGED, OnGaugeChange)
END_MESSAGE_MAP()

CDlgSlanting::CDlgSlanting() : CDlgTransform(IDD_SLANTING) { m_nIDHelp = IDD_SLANTING; }

BOOL CDlgSlanting::OnInitDialog()
{
    CDlgTransform::OnInitDialog();
    m_bPreviewEnabled = 0;
    // Set before the gauges are bound, so that they are half circles from their first painting.
    for (CCircGauge2* gauge : {&m_gaugeH, &m_gaugeV})
        gauge->m_bHalfCircle = TRUE;
    m_gaugeH.SubclassDlgItem(IDC_GAUGE_H, this);
    m_gaugeV.SubclassDlgItem(IDC_GAUGE_V, this);
    m_dSlantH = m_dSlantV = 0.0;
    SetUpField(this, m_editSlantH, IDC_SLANT_H, m_spinSlantH, IDC_SPIN_1, {1, -89.0, 89.0, 0.1, 0.0});
    SetUpField(this, m_editSlantV, IDC_SLANT_V, m_spinSlantV, IDC_SPIN_2, {1, -89.0, 89.0, 0.1, 0.0});
    m_bPreviewEnabled = 1;
    return TRUE;
}

// Shared by both directions; `slant` refers to the member to update. The angle keeps its sign,
// unlike in a rotation: 45 becomes about 0.785. The tangent is already about 57 at 89 degrees and
// has no value at 90.
void CDlgSlanting::ReadSlant(CEditFloat& field, double& slant, CCircGauge2& gauge)
{
    // Beyond 89 degrees a slant flattens the objects: the handler limits it.
    slant = ReadFieldValue(field, -89.0, 89.0) * kDegree;
    OnControlChanged(0);
    // Moving the gauge may notify this dialog in turn; the preview asked for just above already
    // shows the new value.
    if (gauge.GetSafeHwnd())
        WithoutPreview([&] { gauge.SetAngle(slant); });
}

void CDlgSlanting::OnHorizontalChange() { ReadSlant(m_editSlantH, m_dSlantH, m_gaugeH); }

void CDlgSlanting::OnVerticalChange() { ReadSlant(m_editSlantV, m_dSlantV, m_gaugeV); }

LRESULT CDlgSlanting::OnGaugeChange(WPARAM wParam, LPARAM lParam)
{
    // wParam tells the two gauges apart: an id other than IDC_GAUGE_H goes to the vertical field.
    // The value is written as it comes, and the field's change handler converts it.
    if (lParam)
        SetFieldValue(int(wParam) == IDC_GAUGE_H ? m_editSlantH : m_editSlantV,
                      *reinterpret_cast<const double*>(lParam));
    return 1;
}

void CDlgSlanting::Refresh()
{
    RefreshFields([this] {
        SetFieldValue(m_editSlantH, 0.0);
        SetFieldValue(m_editSlantV, 0.0);
        m_dSlantH = m_dSlantV = 0.0;
    });
}

std::vector<CDlgTransform::Figure> CDlgSlanting::Figures(const Params& p) const
{
    // The angle is shared out, not its tangent: 30 degrees over 2 copies gives 0, 15 and 30. The
    // horizontal slant comes before the vertical one, and the order counts because two slants do
    // not commute.
    std::vector<Figure> figures = StepFigures(p.copies, 0, true, [&](double share, COperation* ops) {
        ops[0].Set(kTransformSlantX, p.a * share, p.centre.x, p.centre.y);
        ops[1].Set(kTransformSlantY, p.b * share, p.centre.x, p.centre.y);
        return 2;
    });
    // An unslanted, unmoved outline would only repeat the selection's own.
    if (p.outline && p.offsetH == 0.0 && p.offsetV == 0.0)
        std::erase_if(figures, [](const Figure& f) { return f.ops[0].m_a == 0.0 && f.ops[1].m_a == 0.0; });
    return figures;
}

void CDlgSlanting::OnApply()
{
    m_dSlantH = ReadFieldValue(m_editSlantH, -89.0, 89.0) * kDegree;
    m_dSlantV = ReadFieldValue(m_editSlantV, -89.0, 89.0) * kDegree;
    if (!CanApply(true))
        return;
    ReadCopies();
    const int n = m_nCopies;
    // Passes the slants of one step, as the rotation does, with the operations in the same X, then
    // Y order as in Figures, so that preview and result agree.
    ApplyTransform(n ? m_dSlantH / n : m_dSlantH, kTransformSlantX, n ? m_dSlantV / n : m_dSlantV,
                   kTransformSlantY, n ? m_nColorMode : 0);
}
