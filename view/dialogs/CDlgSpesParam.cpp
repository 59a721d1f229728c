/*
 * Four modeless parameter dialogs, for a sphere, a cylinder, a spiral and a circle, edit a shape
 * through the handle points its host keeps. CreateFor measures the handles into members and sets
 * up the fields; OnHandlesChanged measures again and refills them. In the other direction an edit
 * or a click reaches OnChange, which reads the fields, writes the handles in place and asks the
 * host for a preview. m_bInitialised keeps the two directions apart: while it is FALSE OnChange
 * ignores changes made by the code itself. Fields show the user's unit while handles keep document
 * units.
 */
#include "view/dialogs/CDlgSpesParam.h"

#include "view/CViewServices.h"
#include "drawing/DocUnits.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Sphere = CDlgSpesParamSphere;
using Cylinder = CDlgSpesParamCylindre;
using Spiral = CDlgSpesParamSpirale;
// Degrees in one radian: multiplying by it turns radians into degrees, dividing turns degrees into
// radians.
constexpr double kSpesRadian = 180.0 / std::numbers::pi;

// A labelled number with its spin and, for lengths, the unit's name.
void SpesRow(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int edit, int spin, bool unit)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
    // The label starts empty and SetUpRadius writes the unit's name. Rows without it leave column
    // 3 free, which the spiral uses for its percent sign and the circle for the separate unit
    // labels of x and y.
    if (unit)
        grid->addWidget(t.Static(CDlgSpesParam::IDC_UNIT, ""), row, 3);
}

void SpesButtons(CDialogTemplate& t, QGridLayout* grid, int row)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(t.Button(IDOK, "Valider", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    grid->addLayout(buttons, row, 0, 1, 4);
}

// The && lets one constant register three templates in turn; a registration that returned false
// would stop the ones after it.
const bool registeredSpesParams = CDialogTemplate::Register(Sphere::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Paramètres"));
    auto* grid = new QGridLayout;
    SpesRow(t, grid, 0, "&Rayon : ", Sphere::IDC_RADIUS, Sphere::IDC_RADIUS_SPIN, true);
    SpesRow(t, grid, 1, Utf8("L&atitude (degrés) :"), Sphere::IDC_LATITUDE, Sphere::IDC_LATITUDE_SPIN, false);
    SpesRow(t, grid, 2, Utf8("L&ongitude (degrés) :"), Sphere::IDC_LONGITUDE, Sphere::IDC_LONGITUDE_SPIN, false);
    SpesButtons(t, grid, 3);
    t.SetLayout(grid);
}) && CDialogTemplate::Register(Cylinder::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Paramètres"));
    auto* grid = new QGridLayout;
    SpesRow(t, grid, 0, "&Rayon :", Cylinder::IDC_RADIUS, Cylinder::IDC_RADIUS_SPIN, true);
    SpesRow(t, grid, 1, "&Angle de l'axe \npar rapport à la verticale :", Cylinder::IDC_ANGLE,
            Cylinder::IDC_ANGLE_SPIN, false);
    SpesButtons(t, grid, 2);
    t.SetLayout(grid);
}) && CDialogTemplate::Register(Spiral::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Paramètres"));
    auto* grid = new QGridLayout;
    SpesRow(t, grid, 0, "&Rayon", Spiral::IDC_RADIUS, Spiral::IDC_RADIUS_SPIN, true);
    SpesRow(t, grid, 1, Utf8("&Angle de début"), Spiral::IDC_START, Spiral::IDC_START_SPIN, false);
    SpesRow(t, grid, 2, "&Ouverture", Spiral::IDC_GROWTH, Spiral::IDC_GROWTH_SPIN, false);
    grid->addWidget(t.Static(IDC_STATIC, "%"), 2, 3);
    grid->addWidget(t.CheckBox(Spiral::IDC_PROJECT, "&Projeter"), 3, 0, 1, 4);
    grid->addWidget(t.CheckBox(Spiral::IDC_CURVED, Utf8("Lettres &incurvées")), 4, 0, 1, 4);
    grid->addWidget(t.CheckBox(Spiral::IDC_CLOCKWISE, "&Sens horloger"), 5, 0, 1, 4);
    SpesButtons(t, grid, 6);
    t.SetLayout(grid);
});

const bool registeredSpesCircle = CDialogTemplate::Register(CDlgSpesParamCercle::IDD, [](CDialogTemplate& t) {
    using Circle = CDlgSpesParamCercle;
    t.SetCaption(Utf8("Paramètres"));
    auto* grid = new QGridLayout;
    auto* sense = t.GroupBox(IDC_STATIC, "Sens");
    auto* senseRow = new QHBoxLayout(sense);
    senseRow->addWidget(t.RadioButton(Circle::IDC_ANTICLOCKWISE, "&Anti-horloger", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    senseRow->addWidget(t.RadioButton(Circle::IDC_CLOCKWISE, "&Horloger"));
    grid->addWidget(sense, 0, 0, 1, 4);
    auto* place = t.GroupBox(IDC_STATIC, Utf8("Position du cercle"));
    auto* placeGrid = new QGridLayout(place);
    placeGrid->addWidget(t.Static(IDC_STATIC, "Centre :"), 0, 0, 1, 4);
    SpesRow(t, placeGrid, 1, "&x", Circle::IDC_X, Circle::IDC_X_SPIN, false);
    placeGrid->addWidget(t.Static(Circle::IDC_X_UNIT, ""), 1, 3);
    SpesRow(t, placeGrid, 2, "&y", Circle::IDC_Y, Circle::IDC_Y_SPIN, false);
    placeGrid->addWidget(t.Static(Circle::IDC_Y_UNIT, ""), 2, 3);
    SpesRow(t, placeGrid, 3, "&Rayon :", Circle::IDC_RADIUS, Circle::IDC_RADIUS_SPIN, true);
    auto* placeButtons = new QHBoxLayout;
    placeButtons->addWidget(t.Button(Circle::IDC_SYMMETRY, Utf8("&Symétrie")));
    placeButtons->addWidget(t.Button(Circle::IDC_CENTRE, "Centrer"));
    placeGrid->addLayout(placeButtons, 4, 0, 1, 4);
    grid->addWidget(place, 1, 0, 1, 4);
    grid->addWidget(t.CheckBox(Circle::IDC_SPECIFY, Utf8("Préciser l'angle d'&ouverture")), 2, 0, 1, 2);
    QLineEdit* opening = t.Edit(Circle::IDC_OPENING, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(opening, 40, 12);
    grid->addWidget(opening, 2, 2);
    grid->addWidget(t.UpDown(Circle::IDC_OPENING_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT), 2, 3);
    SpesRow(t, grid, 3, Utf8("&Déphasage vertical :"), Circle::IDC_PHASE, Circle::IDC_PHASE_SPIN, false);
    auto* text = t.GroupBox(IDC_STATIC, Utf8("Propriétés du texte"));
    auto* textColumn = new QVBoxLayout(text);
    textColumn->addWidget(t.CheckBox(Circle::IDC_PROJECT, "&Projeter"));
    textColumn->addWidget(t.CheckBox(Circle::IDC_STRETCH, "&Etirer les lettres"));
    textColumn->addWidget(t.CheckBox(Circle::IDC_CURVED, "&Incurver les lettres"));
    textColumn->addWidget(t.CheckBox(Circle::IDC_VERTICAL, "&Lettres verticales"));
    grid->addWidget(text, 4, 0, 1, 4);
    SpesButtons(t, grid, 5);
    t.SetLayout(grid);
});

// A field still being typed: nothing to read, nothing to complain about.
bool SpesStillTyping(const CString& text)
{
    CString t = text;
    t.Trim();
    // With a decimal comma, an empty field, "-", "+" and "," count as unfinished, while "-5" and
    // "0," go on to the exchange.
    return t.IsEmpty() || t == "-" || t == "+" || (t.GetLength() == 1 && t[0] == UiDecimalPoint());
}

double SpesAsinDegrees(double ratio) { return std::asin(std::clamp(ratio, -1.0, 1.0)) * kSpesRadian; }

} // namespace

// --- Common -----------------------------------------------------------------

double CDlgSpesParam::UnitFactor()
{
    // The factor turns thousands of document units into the shown unit. With 0.01, a length of
    // 5000000 shows as 5000000 / 1000 * 0.01 = 50.
    if (CViewServices* app = ViewServices())
        return app->UnitTable().GetCurrentFactor();
    return 0.01; // millimetres
}

// OK and Cancel do not call the base class; they only tell the host which of the two ends was
// chosen. Without a host they do nothing.
void CDlgSpesParam::OnOK()
{
    if (m_pHost)
        m_pHost->ParamEnd(32846);
}

void CDlgSpesParam::OnCancel()
{
    if (m_pHost)
        m_pHost->ParamEnd(32845);
}

// Call it after Create, since the controls must exist, and with m_bInitialised FALSE, since
// SetValue changes the field. With a factor of 0.01 the field runs from 5 to 210 and the arrows
// move it by 1.
void CDlgSpesParam::SetUpRadius(CEditFloat& edit, CSpinCtrlFloat& spin, int editId, int spinId, double radius)
{
    const double f = UnitFactor();
    edit.SubclassDlgItem(editId, this);
    spin.SubclassDlgItem(spinId, this);
    edit.SetRange(500 * f, 21000 * f);
    spin.SetBuddy(&edit);
    spin.SetRange(500 * f, 21000 * f);
    spin.SetStep(100 * f);
    edit.SetValue(radius / 1000 * f);
    if (CWnd* unit = GetDlgItem(IDC_UNIT))
        if (CViewServices* app = ViewServices())
            unit->SetWindowText(app->UnitTable().GetCurrentUnitName());
}

bool CDlgSpesParam::ReadTyped(std::initializer_list<int> edits)
{
    for (int id : edits) {
        CString text;
        GetDlgItemText(id, text);
        // The listed fields are looked at before UpdateData, so a half-typed number ends the read
        // quietly instead of raising a message from the exchange.
        if (SpesStillTyping(text))
            return false;
    }
    // On FALSE some members may already hold new numbers, so callers save theirs before the call
    // and put them back.
    return UpdateData(TRUE) != FALSE;
}

void CDlgSpesParam::ExchangeLength(CDataExchange* pDX, int id, CEditFloat& edit, double& shown, bool raiseToBottom)
{
    double lo = 0, hi = 0;
    edit.GetRange(&lo, &hi);
    DDX_Text(pDX, id, shown);
    // With raiseToBottom a value that is too small is checked as the lower limit and passes, but
    // shown keeps what was typed; RadiusFromShown raises it later. With limits 5 and 210, a typed
    // 3 passes and 250 is refused.
    DDV_MinMaxDouble(pDX, raiseToBottom ? std::max(shown, lo) : shown, lo, hi);
}

void CDlgSpesParam::ExchangeDegrees(CDataExchange* pDX, int id, int& value, int lo, int hi)
{
    // The member is written before the range is checked, so a refused number is already in it when
    // the check fails.
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, lo, hi);
}

double CDlgSpesParam::RadiusFromShown(CEditFloat& edit, double shown)
{
    const double f = UnitFactor();
    // The inverse of the display formula: 50 at a factor of 0.01 gives 50 * 1000 / 0.01 = 5000000.
    // Rounding removes the small error of the division.
    double radius = std::round(shown * 1000 / f);
    if (radius < kMinimumRadius) {
        radius = kMinimumRadius;
        // The field is rewritten to the bottom of its range, quietly, because this runs inside
        // OnChange and a loud change would enter it again.
        SetFieldQuietly(edit, 500 * f);
    }
    return radius;
}

void CDlgSpesParam::SetFieldQuietly(CEditFloat& edit, double value)
{
    // The earlier state is restored rather than TRUE, so a call made while the fields are being
    // set up does not switch OnChange on too early.
    const BOOL was = m_bInitialised;
    m_bInitialised = FALSE;
    edit.SetValue(value);
    m_bInitialised = was;
}

void CDlgSpesParam::SetUpDegrees(CEditInt& edit, CSpinButtonCtrl& spin, int editId, int spinId, int value)
{
    edit.SubclassDlgItem(editId, this);
    spin.SubclassDlgItem(spinId, this);
    // These limits suit latitude, longitude and the cylinder's angle. A dialog with a wider range
    // sets it after this call and then sets the value again, because the spin control holds its
    // position within the range it has now.
    edit.SetRange(-90, 90);
    spin.SetBuddy(&edit);
    spin.SetRange32(-90, 90);
    spin.SetPos(value);
    edit.SetValue(value);
}

// --- Sphere -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSpesParamSphere, CDialog)
    ON_EN_CHANGE(CDlgSpesParamSphere::IDC_RADIUS, OnChange)
    ON_EN_CHANGE(CDlgSpesParamSphere::IDC_LATITUDE, OnChange)
    ON_EN_CHANGE(CDlgSpesParamSphere::IDC_LONGITUDE, OnChange)
END_MESSAGE_MAP()

void CDlgSpesParamSphere::Measure(const std::vector<POINT>& h, double& radius, int& latitude, int& longitude)
{
    // h[2] is the centre, h[1] gives the radius by its horizontal distance from it, and h[0] is
    // the pole. Fewer than three handles or a zero radius leave the angles 0, which also avoids a
    // division by zero.
    radius = latitude = longitude = 0;
    if (h.size() < 3)
        return;
    radius = std::abs(h[1].x - h[2].x);
    if (radius <= 0)
        return;
    // With radius 1000 and the pole at (300, 600) from the centre, the latitude is asin(0.6) =
    // 36.87, stored as 36. The longitude is asin(300 / 800) = 22.02, stored as 22.
    const double lat = SpesAsinDegrees((h[0].y - h[2].y) / radius);
    latitude = int(std::trunc(lat));
    // The cosine uses the latitude before truncation. Near 90 degrees it is almost 0, so the ratio
    // is then formed without it.
    const double cl = std::cos(lat / kSpesRadian);
    // A pole outside the outline gives a ratio past 1: limited like the
    // latitude's, so the longitude stays a number.
    const double ratio = std::abs(cl) <= 1e-7 ? (h[0].x - h[2].x) / radius : (h[0].x - h[2].x) / (radius * cl);
    longitude = int(std::trunc(SpesAsinDegrees(ratio)));
}

BOOL CDlgSpesParamSphere::CreateFor(const std::vector<POINT>& handles)
{
    Measure(handles, m_dRadius, m_nLatitude, m_nLongitude);
    if (!Create(IDD))
        return FALSE;
    // Setting up the fields changes them. With the flag down, OnChange returns before it can write
    // half-filled fields into the host's handles.
    m_bInitialised = FALSE;
    SetUpRadius(m_editRadius, m_spinRadius, IDC_RADIUS, IDC_RADIUS_SPIN, m_dRadius);
    SetUpDegrees(m_editLatitude, m_spinLatitude, IDC_LATITUDE, IDC_LATITUDE_SPIN, m_nLatitude);
    SetUpDegrees(m_editLongitude, m_spinLongitude, IDC_LONGITUDE, IDC_LONGITUDE_SPIN, m_nLongitude);
    m_bInitialised = TRUE;
    return TRUE;
}

void CDlgSpesParamSphere::Fill()
{
    // The spin's position and the field's text are set separately and must agree. The flag stays
    // down until the last field is filled, so one refill causes no preview.
    m_bInitialised = FALSE;
    m_editRadius.SetValue(m_dRadius / 1000 * UnitFactor());
    m_spinLatitude.SetPos(m_nLatitude);
    m_editLatitude.SetValue(m_nLatitude);
    m_spinLongitude.SetPos(m_nLongitude);
    m_editLongitude.SetValue(m_nLongitude);
    m_bInitialised = TRUE;
}

// The way back from a drag: the host's handles become numbers in the fields. No preview is asked
// for here, so the host and the dialog do not call each other in a circle.
void CDlgSpesParamSphere::OnHandlesChanged(const std::vector<POINT>& handles)
{
    Measure(handles, m_dRadius, m_nLatitude, m_nLongitude);
    Fill();
}

void CDlgSpesParamSphere::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return; // the fields are filled by Fill
    // The typed radius goes to its own member in the shown unit; m_dRadius stays in document units
    // until OnChange converts it.
    ExchangeLength(pDX, IDC_RADIUS, m_editRadius, m_dTypedRadius, true);
    ExchangeDegrees(pDX, IDC_LATITUDE, m_nLatitude, -90, 90);
    ExchangeDegrees(pDX, IDC_LONGITUDE, m_nLongitude, -90, 90);
}

void CDlgSpesParamSphere::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    // A reference, so the assignments below change the host's own handles.
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 3)
        return;
    // ReadTyped may overwrite the angles before it refuses another field. Without these copies the
    // members would no longer match the handles.
    const int wasLatitude = m_nLatitude, wasLongitude = m_nLongitude;
    if (!ReadTyped({IDC_RADIUS, IDC_LATITUDE, IDC_LONGITUDE})) {
        m_nLatitude = wasLatitude;
        m_nLongitude = wasLongitude;
        return;
    }
    m_dRadius = RadiusFromShown(m_editRadius, m_dTypedRadius);
    const double radius = m_dRadius;
    const int latitude = m_nLatitude, longitude = m_nLongitude;
    const double phi = latitude / kSpesRadian, lambda = longitude / kSpesRadian;
    const POINT c = h[2];
    // The inverse of Measure, around a centre that stays where it is. Latitude 0 and longitude 90
    // put the pole on the right rim, at the same point as h[1].
    h[0] = POINT{LONG(std::trunc(std::cos(phi) * std::sin(lambda) * radius + c.x)),
                 LONG(std::trunc(std::sin(phi) * radius + c.y))};
    h[1] = POINT{LONG(std::trunc(radius + c.x)), c.y};
    m_pHost->ParamPreview();
}

// --- Cylinder ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSpesParamCylindre, CDialog)
    ON_EN_CHANGE(CDlgSpesParamCylindre::IDC_RADIUS, OnChange)
    ON_EN_CHANGE(CDlgSpesParamCylindre::IDC_ANGLE, OnChange)
END_MESSAGE_MAP()

void CDlgSpesParamCylindre::Measure(const std::vector<POINT>& h, CPoint c, int& angle, double& radius)
{
    angle = 0;
    radius = 0;
    if (h.size() < 2)
        return;
    // A handle straight above or below the centre has no slope to divide by and keeps the angle 0.
    if (c.x != h[0].x) {
        // A handle at (100, 200) from the centre has slope 2, so a is -63 and the angle 27. At
        // (-100, 200) a is 63 and the angle 153, which the next step turns into -27.
        const int a = int(std::trunc(std::atan(double(c.y - h[0].y) / double(c.x - h[0].x)) * -kSpesRadian));
        angle = std::abs(-90 - a);
        if (angle > 90)
            angle -= 180;
    }
    const double ux = c.x - h[1].x, uy = c.y - h[1].y;
    // The length of (ux, uy) with |uy| taken out of the root; uy = 0 is handled apart because the
    // formula divides by it. For (300, 400) it gives 1.25 * 400 = 500.
    radius = uy == 0 ? std::abs(ux) : std::round(std::sqrt((ux / uy) * (ux / uy) + 1) * std::abs(uy));
}

BOOL CDlgSpesParamCylindre::CreateFor(const std::vector<POINT>& handles)
{
    // The angle and radius are measured from the middle of m_rect, so m_rect must be set before
    // this call.
    Measure(handles, m_rect.CenterPoint(), m_nAngle, m_dRadius);
    if (!Create(IDD))
        return FALSE;
    m_bInitialised = FALSE;
    SetUpRadius(m_editRadius, m_spinRadius, IDC_RADIUS, IDC_RADIUS_SPIN, m_dRadius);
    SetUpDegrees(m_editAngle, m_spinAngle, IDC_ANGLE, IDC_ANGLE_SPIN, m_nAngle);
    m_bInitialised = TRUE;
    return TRUE;
}

void CDlgSpesParamCylindre::Fill()
{
    m_bInitialised = FALSE;
    m_editRadius.SetValue(m_dRadius / 1000 * UnitFactor());
    m_spinAngle.SetPos(m_nAngle);
    m_editAngle.SetValue(m_nAngle);
    m_bInitialised = TRUE;
}

void CDlgSpesParamCylindre::OnHandlesChanged(const std::vector<POINT>& handles)
{
    Measure(handles, m_rect.CenterPoint(), m_nAngle, m_dRadius);
    Fill();
}

void CDlgSpesParamCylindre::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    ExchangeLength(pDX, IDC_RADIUS, m_editRadius, m_dTypedRadius, true);
    ExchangeDegrees(pDX, IDC_ANGLE, m_nAngle, -90, 90);
}

void CDlgSpesParamCylindre::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 2)
        return;
    const int wasAngle = m_nAngle;
    if (!ReadTyped({IDC_RADIUS, IDC_ANGLE})) {
        m_nAngle = wasAngle;
        return;
    }
    m_dRadius = RadiusFromShown(m_editRadius, m_dTypedRadius);
    const double radius = m_dRadius;
    const int angle = m_nAngle;
    const double theta = angle / kSpesRadian, ht = m_rect.Height();
    const CPoint c = m_rect.CenterPoint();
    // Angle 0 puts the axis handle at c.y + ht and the radius handle at c.x + radius; the two stay
    // at right angles as the angle turns. Measure uses only the direction of h[0], so the
    // rectangle's height serves as a convenient distance.
    h[0] = POINT{LONG(std::trunc(ht * std::sin(theta) + c.x)), LONG(std::trunc(ht * std::cos(theta) + c.y))};
    h[1] = POINT{LONG(std::trunc(std::cos(theta) * radius + c.x)), LONG(std::trunc(c.y - radius * std::sin(theta)))};
    m_pHost->ParamPreview();
}

// --- Spiral -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSpesParamSpirale, CDialog)
    ON_EN_CHANGE(CDlgSpesParamSpirale::IDC_GROWTH, OnChange)
    ON_EN_CHANGE(CDlgSpesParamSpirale::IDC_START, OnChange)
    ON_EN_CHANGE(CDlgSpesParamSpirale::IDC_RADIUS, OnChange)
    ON_BN_CLICKED(CDlgSpesParamSpirale::IDC_CLOCKWISE, OnChange)
    ON_BN_CLICKED(CDlgSpesParamSpirale::IDC_CURVED, OnChange)
    ON_BN_CLICKED(CDlgSpesParamSpirale::IDC_PROJECT, OnChange)
END_MESSAGE_MAP()

void CDlgSpesParamSpirale::Measure(const std::vector<POINT>& h)
{
    // With too few handles the members keep their earlier values instead of going to 0.
    if (h.size() < 2)
        return;
    const double b = m_rect.bottom, l = m_rect.left;
    m_dRadius = std::abs(h[0].y - b);
    // The side of the rectangle's bottom edge on which h[0] lies carries the direction: a larger y
    // means clockwise.
    m_bClockwise = b < h[0].y;
    // The horizontal distance from the left edge is read as an arc length. With radius 1000 and a
    // distance of 500 the angle is 0.5 radian, 28.6 degrees, stored as 28.
    m_nStart = m_dRadius > 0 ? int(std::trunc((h[0].x - l) / m_dRadius * kSpesRadian)) : 0;
    // h[1] is not a place: bit 0 of x is the projection, bit 1 the curved letters, and y is the
    // growth times 1000. (3, 25000) means both boxes on and 25 percent.
    m_bProjected = h[1].x & 1;
    m_bCurved = (h[1].x >> 1) & 1;
    m_dGrowth = h[1].y / 1000.0;
}

void CDlgSpesParamSpirale::Fill()
{
    m_bInitialised = FALSE;
    m_editRadius.SetValue(m_dRadius / 1000 * UnitFactor());
    m_spinStart.SetPos(m_nStart);
    m_editStart.SetValue(m_nStart);
    SetDlgItemText(IDC_GROWTH, FormatUiNumber("%3.2f", m_dGrowth));
    m_bInitialised = TRUE;
}

BOOL CDlgSpesParamSpirale::CreateFor(const std::vector<POINT>& handles)
{
    Measure(handles);
    if (!Create(IDD))
        return FALSE;
    m_bInitialised = FALSE;
    SetUpRadius(m_editRadius, m_spinRadius, IDC_RADIUS, IDC_RADIUS_SPIN, m_dRadius);
    // Replaces the wider limits SetUpRadius has just set: the top is half as high, 105 instead of
    // 210 at a factor of 0.01.
    m_spinRadius.SetRange(500 * UnitFactor(), 10500 * UnitFactor());
    m_editRadius.SetRange(500 * UnitFactor(), 10500 * UnitFactor());
    SetUpDegrees(m_editStart, m_spinStart, IDC_START, IDC_START_SPIN, m_nStart);
    m_editStart.SetRange(-180, 180);
    m_spinStart.SetRange32(-180, 180);
    // Set again because SetUpDegrees placed it while the range still ended at 90: a start of 120
    // would stay cut.
    m_spinStart.SetPos(m_nStart);
    m_spinGrowth.SubclassDlgItem(IDC_GROWTH_SPIN, this);
    m_spinGrowth.SetRange32(1, 1000);
    m_spinGrowth.SetPos(int(m_dGrowth));
    CheckDlgButton(IDC_PROJECT, m_bProjected);
    CheckDlgButton(IDC_CURVED, m_bCurved);
    CheckDlgButton(IDC_CLOCKWISE, m_bClockwise);
    if (CWnd* curved = GetDlgItem(IDC_CURVED))
        curved->EnableWindow(m_bProjected);
    // Fill runs once the final ranges are in place, and it also raises m_bInitialised, so from
    // here on edits reach OnChange.
    Fill();
    return TRUE;
}

void CDlgSpesParamSpirale::OnHandlesChanged(const std::vector<POINT>& handles)
{
    Measure(handles);
    Fill();
}

void CDlgSpesParamSpirale::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    ExchangeLength(pDX, IDC_RADIUS, m_editRadius, m_dTypedRadius, true);
    ExchangeDegrees(pDX, IDC_START, m_nStart, -180, 180);
    DDX_Text(pDX, IDC_GROWTH, m_dTypedGrowth);
    // Below 1 percent becomes 1; past the spin's top is refused.
    DDV_MinMaxDouble(pDX, std::max(m_dTypedGrowth, 1.0), 1.0, 1000.0);
}

void CDlgSpesParamSpirale::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 2)
        return;
    // The typed radius and growth go to separate members, so the start angle is the one value to
    // put back after a failed read.
    const int wasStart = m_nStart;
    if (!ReadTyped({IDC_RADIUS, IDC_START, IDC_GROWTH})) {
        m_nStart = wasStart;
        return;
    }
    double growth = m_dTypedGrowth;
    // Written as a negation so that NaN is also replaced by 1. The flag is lowered by hand because
    // SetFieldQuietly takes a CEditFloat and this field is plain text.
    if (!(growth >= 1)) {
        growth = 1;
        m_bInitialised = FALSE;
        SetDlgItemText(IDC_GROWTH, "1");
        m_bInitialised = TRUE;
    }
    const double radius = RadiusFromShown(m_editRadius, m_dTypedRadius);
    const int start = m_nStart;
    m_bProjected = IsDlgButtonChecked(IDC_PROJECT);
    m_bCurved = IsDlgButtonChecked(IDC_CURVED);
    m_bClockwise = IsDlgButtonChecked(IDC_CLOCKWISE);
    if (CWnd* curved = GetDlgItem(IDC_CURVED))
        curved->EnableWindow(m_bProjected);
    m_dRadius = radius;
    m_nStart = start;
    m_dGrowth = growth;
    const double l = m_rect.left, b = m_rect.bottom;
    // Measure reversed: the start angle becomes an arc length from the left edge, so 90 degrees at
    // radius 1000 gives x = left + 1570.
    h[0] = POINT{LONG(std::trunc(start * radius / kSpesRadian + l)),
                 LONG(m_bClockwise ? std::trunc(b + radius) : std::trunc(b - radius))};
    // The sum works as bit flags because each box gives 0 or 1. A growth of 12.5 is stored as
    // 12500.
    h[1] = POINT{LONG(m_bProjected + 2 * m_bCurved), LONG(std::trunc(growth * 1000))};
    m_pHost->ParamPreview();
}

// --- Circle -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSpesParamCercle, CDialog)
    ON_EN_CHANGE(CDlgSpesParamCercle::IDC_OPENING, OnChange)
    ON_EN_CHANGE(CDlgSpesParamCercle::IDC_PHASE, OnChange)
    ON_EN_CHANGE(CDlgSpesParamCercle::IDC_RADIUS, OnChange)
    ON_EN_CHANGE(CDlgSpesParamCercle::IDC_X, OnChange)
    ON_EN_CHANGE(CDlgSpesParamCercle::IDC_Y, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_SPECIFY, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_STRETCH, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_CURVED, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_VERTICAL, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_ANTICLOCKWISE, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_CLOCKWISE, OnChange)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_PROJECT, OnProject)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_SYMMETRY, OnSymmetry)
    ON_BN_CLICKED(CDlgSpesParamCercle::IDC_CENTRE, OnCentre)
END_MESSAGE_MAP()

CDlgSpesParamCercle::Shape CDlgSpesParamCercle::Measure(const std::vector<POINT>& h)
{
    Shape s;
    if (h.size() < 3)
        return s;
    // h[2] holds settings, not a place. Bit 1 is inverted: set, it means that no opening angle is
    // specified. So 9 = 1 + 8 reads as projected, clockwise and with a specified opening.
    const int flags = h[2].x;
    s.projected = flags & 1;
    s.specify = !(flags & 2);
    s.stretch = (flags >> 2) & 1;
    s.clockwise = (flags >> 3) & 1;
    s.curved = (flags >> 4) & 1;
    s.vertical = (flags >> 5) & 1;
    // The opening is stored in radians times 100000 and cut when written: 90 degrees becomes
    // 157079, which reads as 89.9996, so it is rounded here and not truncated.
    s.opening = s.specify ? int(std::lround(h[2].y * kSpesRadian / 100000.0)) : 180;
    s.centre = h[1];
    s.radius = std::round(std::hypot(double(h[0].x) - h[1].x, double(h[0].y) - h[1].y));
    // The vector from h[0] to the centre, in double so that the difference of two large
    // coordinates cannot overflow.
    const double ex = double(h[1].x) - h[0].x, ey = double(h[1].y) - h[0].y;
    double angle = 0;
    if (ex == 0)
        angle = ey > 0 ? 0 : std::numbers::pi;
    else if (ey == 0)
        angle = ex < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    else
        angle = std::atan(ex / ey) - (ey < 0 ? std::numbers::pi : 0);
    // For a handle at (-100, 200) from the centre, ex / ey is -0.5 and the angle -206.6 degrees,
    // cut to -206. Clockwise this becomes 154 by adding 360; anticlockwise it is 386, then 26. The
    // angle lies between -270 and 180, so one full turn is enough in either case.
    int phase = int(std::trunc(angle * kSpesRadian));
    if (!s.clockwise)
        phase = 180 - phase;
    if (phase > 180)
        phase -= 360;
    else if (phase < -180)
        phase += 360;
    s.phase = phase;
    return s;
}

BOOL CDlgSpesParamCercle::CreateFor(const std::vector<POINT>& handles)
{
    m_shape = Measure(handles);
    if (!Create(IDD))
        return FALSE;
    m_bInitialised = FALSE;
    const double f = UnitFactor();
    SetUpRadius(m_editRadius, m_spinRadius, IDC_RADIUS, IDC_RADIUS_SPIN, m_shape.radius);
    // Like SetUpRadius, but with a unit label for each field and no value, which Fill supplies
    // later.
    auto setUpLength = [&](CEditFloat& edit, CSpinCtrlFloat& spin, int editId, int spinId, int unitId, double lo,
                           double hi) {
        edit.SubclassDlgItem(editId, this);
        spin.SubclassDlgItem(spinId, this);
        edit.SetRange(lo * f, hi * f);
        spin.SetBuddy(&edit);
        spin.SetRange(lo * f, hi * f);
        spin.SetStep(100 * f);
        if (CViewServices* app = ViewServices())
            SetDlgItemText(unitId, app->UnitTable().GetCurrentUnitName());
    };
    // The limits reach below 0 and past the positive side of the sheet, so the centre may lie off
    // it: at a factor of 0.01, x runs from -210 to 420 and y from -297 to 594.
    setUpLength(m_editX, m_spinX, IDC_X, IDC_X_SPIN, IDC_X_UNIT, -21000, 42000);
    setUpLength(m_editY, m_spinY, IDC_Y, IDC_Y_SPIN, IDC_Y_UNIT, -29700, 59400);
    SetUpDegrees(m_editOpening, m_spinOpening, IDC_OPENING, IDC_OPENING_SPIN, m_shape.opening);
    m_editOpening.SetRange(0, 360);
    // The arrows stop at 1, while a typed 0 is still accepted.
    m_spinOpening.SetRange32(1, 360);
    SetUpDegrees(m_editPhase, m_spinPhase, IDC_PHASE, IDC_PHASE_SPIN, m_shape.phase);
    m_editPhase.SetRange(-180, 180);
    m_spinPhase.SetRange32(-180, 180);
    // Not CheckRadioButton: the check boxes' ids lie between the two.
    CheckDlgButton(IDC_CLOCKWISE, m_shape.clockwise);
    CheckDlgButton(IDC_ANTICLOCKWISE, !m_shape.clockwise);
    CheckDlgButton(IDC_SPECIFY, m_shape.specify);
    CheckDlgButton(IDC_PROJECT, m_shape.projected);
    CheckDlgButton(IDC_STRETCH, m_shape.stretch);
    CheckDlgButton(IDC_CURVED, m_shape.curved);
    CheckDlgButton(IDC_VERTICAL, m_shape.vertical);
    // Fill writes the opening and phase again now that their ranges are wider. EnableFields comes
    // last because it reads the check boxes set above.
    Fill();
    EnableFields();
    return TRUE;
}

void CDlgSpesParamCercle::Fill()
{
    m_bInitialised = FALSE;
    const double f = UnitFactor();
    m_editRadius.SetValue(m_shape.radius / 1000 * f);
    ShowCentre(m_shape.centre);
    m_spinPhase.SetPos(m_shape.phase);
    m_editPhase.SetValue(m_shape.phase);
    m_spinOpening.SetPos(m_shape.opening);
    m_editOpening.SetValue(m_shape.opening);
    m_bInitialised = TRUE;
}

CPoint CDlgSpesParamCercle::RulerOffset() const { return m_pHost ? m_pHost->ParamRulerOffset() : CPoint(); }

// The fields read as the rulers do, from the sheet's corner.
void CDlgSpesParamCercle::ShowCentre(POINT centre)
{
    // Callers lower m_bInitialised first, since both fields change here. OnChange takes the same
    // ruler offset off again when it reads them.
    const double f = UnitFactor();
    const CPoint shown = ClampedSum(centre, RulerOffset());
    m_editX.SetValue(shown.x / 1000.0 * f);
    m_editY.SetValue(shown.y / 1000.0 * f);
}

void CDlgSpesParamCercle::EnableFields()
{
    // Read from the boxes and not from m_shape, which OnChange updates only after a successful
    // read.
    const BOOL specify = IsDlgButtonChecked(IDC_SPECIFY), projected = IsDlgButtonChecked(IDC_PROJECT);
    auto enable = [this](int id, BOOL on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    };
    enable(IDC_OPENING, specify);
    enable(IDC_OPENING_SPIN, specify);
    enable(IDC_STRETCH, specify && projected);
    enable(IDC_CURVED, projected);
}

void CDlgSpesParamCercle::OnHandlesChanged(const std::vector<POINT>& handles)
{
    const Shape s = Measure(handles);
    // Measure returns a default Shape for fewer than three handles; it must not replace the
    // current numbers.
    if (handles.size() < 3)
        return;
    // The check boxes are the user's: only the numbers follow the drag.
    m_shape.radius = s.radius;
    m_shape.centre = s.centre;
    m_shape.phase = s.phase;
    m_shape.opening = s.opening;
    Fill();
}

void CDlgSpesParamCercle::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // The centre is not raised to its lower limit as the radius is: a value below it is refused.
    ExchangeLength(pDX, IDC_X, m_editX, m_dTypedX, false);
    ExchangeLength(pDX, IDC_Y, m_editY, m_dTypedY, false);
    ExchangeLength(pDX, IDC_RADIUS, m_editRadius, m_dTypedRadius, true);
    // The opening is read only while it is specified, in step with the list OnChange gives to
    // ReadTyped. Otherwise a blank in the disabled field would block the other edits.
    if (IsDlgButtonChecked(IDC_SPECIFY))
        ExchangeDegrees(pDX, IDC_OPENING, m_shape.opening, 0, 360);
    ExchangeDegrees(pDX, IDC_PHASE, m_shape.phase, -180, 180);
}

void CDlgSpesParamCercle::OnProject()
{
    // Called here as well because OnChange returns before its own call when there is no host or
    // too few handles.
    EnableFields();
    OnChange();
}

void CDlgSpesParamCercle::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 3)
        return;
    EnableFields();
    // The exchange writes the opening and phase straight into m_shape, so the whole shape is saved
    // for a failed read.
    const Shape was = m_shape;
    const bool read = IsDlgButtonChecked(IDC_SPECIFY) ? ReadTyped({IDC_X, IDC_Y, IDC_RADIUS, IDC_PHASE, IDC_OPENING})
                                                      : ReadTyped({IDC_X, IDC_Y, IDC_RADIUS, IDC_PHASE});
    if (!read) {
        m_shape = was;
        return;
    }
    const double f = UnitFactor();
    Shape& s = m_shape;
    s.radius = RadiusFromShown(m_editRadius, m_dTypedRadius);
    // OnCentre supplies the exact point; reading it back from the fields would bring in the
    // rounding of the displayed numbers.
    s.centre = m_pCentring ? *m_pCentring
                           : ClampedDiff(CPoint(int(std::lround(m_dTypedX * 1000 / f)), int(std::lround(m_dTypedY * 1000 / f))),
                                         RulerOffset());
    s.clockwise = IsDlgButtonChecked(IDC_CLOCKWISE);
    s.specify = IsDlgButtonChecked(IDC_SPECIFY);
    s.projected = IsDlgButtonChecked(IDC_PROJECT);
    s.stretch = IsDlgButtonChecked(IDC_STRETCH);
    s.curved = IsDlgButtonChecked(IDC_CURVED);
    s.vertical = IsDlgButtonChecked(IDC_VERTICAL);
    // Clockwise, phase 0 puts h[0] at y - radius from the centre. Anticlockwise, phase 0 gives
    // theta 180 and puts it at y + radius. Measure undoes the same 180 - phase.
    const double theta = (s.clockwise ? s.phase : 180 - s.phase) / kSpesRadian;
    h[1] = s.centre;
    h[0] = POINT{LONG(s.centre.x - std::trunc(std::sin(theta) * s.radius)),
                 LONG(s.centre.y - std::trunc(std::cos(theta) * s.radius))};
    // The weights must match the bits Measure reads, including the inverted specify.
    h[2] = POINT{LONG(s.projected + 2 * !s.specify + 4 * s.stretch + 8 * s.clockwise + 16 * s.curved + 32 * s.vertical),
                 LONG(std::trunc(s.opening * std::numbers::pi / 18 * 10000))};
    m_pHost->ParamPreview();
}

void CDlgSpesParamCercle::OnSymmetry()
{
    // The phase becomes half the angle the text covers: half the specified opening, or half of
    // width / radius in radians, hence 90 / pi. A width of twice the radius covers 2 radians, and
    // half of that is 57 degrees.
    int phase = IsDlgButtonChecked(IDC_SPECIFY) ? m_shape.opening / 2
                : m_shape.radius > 0            ? int(std::trunc(m_nTextWidth / m_shape.radius * 90 / std::numbers::pi))
                                                : 0;
    if (m_nAlignment == 0)
        phase = -phase;
    else if (m_nAlignment == 3)
        phase = 0;
    // The spin and the field change quietly, then OnChange runs once by hand, so the host gets one
    // preview with both in step.
    m_bInitialised = FALSE;
    m_spinPhase.SetPos(phase);
    m_editPhase.SetValue(phase);
    m_bInitialised = TRUE;
    OnChange();
}

void CDlgSpesParamCercle::OnCentre()
{
    // On a folded card, the middle of the panel the circle's centre is on.
    CPoint middle = m_shape.centre;
    // middle goes in as the circle's present centre and comes back as the point to use; if the
    // host returns false, nothing changes.
    if (!m_pHost || !m_pHost->ParamVisibleCentre(middle))
        return;
    m_bInitialised = FALSE;
    ShowCentre(middle);
    m_bInitialised = TRUE;
    // The pointer refers to a local variable, so it is valid just for this call and must be
    // cleared straight after, or later edits of x and y would be ignored.
    m_pCentring = &middle;
    OnChange();
    m_pCentring = nullptr;
}
