#include "view/dialogs/CDlgSpesParam.h"

#include "app/CTavixApp.h"
#include "app/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Sphere = CDlgSpesParamSphere;
using Cylinder = CDlgSpesParamCylindre;
using Spiral = CDlgSpesParamSpirale;
constexpr double kSpesRadian = 180.0 / std::numbers::pi;

// A labelled number with its spin and, for lengths, the unit's name.
void SpesRow(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int edit, int spin, bool unit)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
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

double SpesAsinDegrees(double ratio) { return std::asin(std::clamp(ratio, -1.0, 1.0)) * kSpesRadian; }

} // namespace

// --- Common -----------------------------------------------------------------

double CDlgSpesParam::UnitFactor()
{
    if (CTavixApp* app = GetTavixApp())
        return app->m_unitTable.GetCurrentFactor();
    return 0.01; // millimetres
}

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
        if (CTavixApp* app = GetTavixApp())
            unit->SetWindowText(app->m_unitTable.GetCurrentUnitName());
}

bool CDlgSpesParam::ReadRadius(CEditFloat& edit, double& radius)
{
    double lo = 0, hi = 0;
    edit.GetRange(&lo, &hi);
    CString text;
    edit.GetWindowText(text);
    double shown = 0;
    const char* end = ScanUiDouble(text, &shown);
    // Partly typed, not a number or past the top: the handles stay.
    if (!end || !IsUiBlank(end) || !std::isfinite(shown) || shown > hi)
        return false;
    const double f = UnitFactor();
    radius = std::round(shown * 1000 / f);
    if (radius < kMinimumRadius) {
        radius = kMinimumRadius;
        const BOOL was = m_bInitialised;
        m_bInitialised = FALSE;
        edit.SetValue(500 * f);
        m_bInitialised = was;
    }
    return true;
}

bool CDlgSpesParam::ReadDegrees(CEditInt& edit, int lo, int hi, int& value)
{
    if (edit.CheckText() != 0)
        return false;
    const int v = edit.GetValue();
    if (v < lo || v > hi)
        return false;
    value = v;
    return true;
}

void CDlgSpesParam::SetUpDegrees(CEditInt& edit, CSpinButtonCtrl& spin, int editId, int spinId, int value)
{
    edit.SubclassDlgItem(editId, this);
    spin.SubclassDlgItem(spinId, this);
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
    radius = latitude = longitude = 0;
    if (h.size() < 3)
        return;
    radius = std::abs(h[1].x - h[2].x);
    if (radius <= 0)
        return;
    const double lat = SpesAsinDegrees((h[0].y - h[2].y) / radius);
    latitude = int(std::trunc(lat));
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
    m_bInitialised = FALSE;
    SetUpRadius(m_editRadius, m_spinRadius, IDC_RADIUS, IDC_RADIUS_SPIN, m_dRadius);
    SetUpDegrees(m_editLatitude, m_spinLatitude, IDC_LATITUDE, IDC_LATITUDE_SPIN, m_nLatitude);
    SetUpDegrees(m_editLongitude, m_spinLongitude, IDC_LONGITUDE, IDC_LONGITUDE_SPIN, m_nLongitude);
    m_bInitialised = TRUE;
    return TRUE;
}

void CDlgSpesParamSphere::Fill()
{
    m_bInitialised = FALSE;
    m_editRadius.SetValue(m_dRadius / 1000 * UnitFactor());
    m_spinLatitude.SetPos(m_nLatitude);
    m_editLatitude.SetValue(m_nLatitude);
    m_spinLongitude.SetPos(m_nLongitude);
    m_editLongitude.SetValue(m_nLongitude);
    m_bInitialised = TRUE;
}

void CDlgSpesParamSphere::OnHandlesChanged(const std::vector<POINT>& handles)
{
    Measure(handles, m_dRadius, m_nLatitude, m_nLongitude);
    Fill();
}

void CDlgSpesParamSphere::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    double radius = m_dRadius;
    int latitude = m_nLatitude, longitude = m_nLongitude;
    if (!ReadRadius(m_editRadius, radius) || !ReadDegrees(m_editLatitude, -90, 90, latitude) ||
        !ReadDegrees(m_editLongitude, -90, 90, longitude))
        return;
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 3)
        return;
    m_dRadius = radius;
    m_nLatitude = latitude;
    m_nLongitude = longitude;
    const double phi = latitude / kSpesRadian, lambda = longitude / kSpesRadian;
    const POINT c = h[2];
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
    if (c.x != h[0].x) {
        const int a = int(std::trunc(std::atan(double(c.y - h[0].y) / double(c.x - h[0].x)) * -kSpesRadian));
        angle = std::abs(-90 - a);
        if (angle > 90)
            angle -= 180;
    }
    const double ux = c.x - h[1].x, uy = c.y - h[1].y;
    radius = uy == 0 ? std::abs(ux) : std::round(std::sqrt((ux / uy) * (ux / uy) + 1) * std::abs(uy));
}

BOOL CDlgSpesParamCylindre::CreateFor(const std::vector<POINT>& handles)
{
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

void CDlgSpesParamCylindre::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    double radius = m_dRadius;
    int angle = m_nAngle;
    if (!ReadRadius(m_editRadius, radius) || !ReadDegrees(m_editAngle, -90, 90, angle))
        return;
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 2)
        return;
    m_dRadius = radius;
    m_nAngle = angle;
    const double theta = angle / kSpesRadian, ht = m_rect.Height();
    const CPoint c = m_rect.CenterPoint();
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
    if (h.size() < 2)
        return;
    const double b = m_rect.bottom, l = m_rect.left;
    m_dRadius = std::abs(h[0].y - b);
    m_bClockwise = b < h[0].y;
    m_nStart = m_dRadius > 0 ? int(std::trunc((h[0].x - l) / m_dRadius * kSpesRadian)) : 0;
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
    m_spinRadius.SetRange(500 * UnitFactor(), 10500 * UnitFactor());
    m_editRadius.SetRange(500 * UnitFactor(), 10500 * UnitFactor());
    SetUpDegrees(m_editStart, m_spinStart, IDC_START, IDC_START_SPIN, m_nStart);
    m_editStart.SetRange(-180, 180);
    m_spinStart.SetRange32(-180, 180);
    m_spinStart.SetPos(m_nStart);
    m_spinGrowth.SubclassDlgItem(IDC_GROWTH_SPIN, this);
    m_spinGrowth.SetRange32(1, 1000);
    m_spinGrowth.SetPos(int(m_dGrowth));
    CheckDlgButton(IDC_PROJECT, m_bProjected);
    CheckDlgButton(IDC_CURVED, m_bCurved);
    CheckDlgButton(IDC_CLOCKWISE, m_bClockwise);
    if (CWnd* curved = GetDlgItem(IDC_CURVED))
        curved->EnableWindow(m_bProjected);
    Fill();
    return TRUE;
}

void CDlgSpesParamSpirale::OnHandlesChanged(const std::vector<POINT>& handles)
{
    Measure(handles);
    Fill();
}

void CDlgSpesParamSpirale::OnChange()
{
    if (!m_bInitialised || !m_pHost)
        return;
    double radius = m_dRadius;
    int start = m_nStart;
    if (!ReadRadius(m_editRadius, radius) || !ReadDegrees(m_editStart, -180, 180, start))
        return;
    CString text;
    GetDlgItemText(IDC_GROWTH, text);
    double growth = 0;
    const char* end = ScanUiDouble(text, &growth);
    if (!end || !IsUiBlank(end) || growth > 1000)
        return; // not a number, or past the spin's top: the handles stay
    if (!(growth >= 1)) {
        growth = 1;
        m_bInitialised = FALSE;
        SetDlgItemText(IDC_GROWTH, "1");
        m_bInitialised = TRUE;
    }
    std::vector<POINT>& h = m_pHost->ParamHandles();
    if (h.size() < 2)
        return;
    m_bProjected = IsDlgButtonChecked(IDC_PROJECT);
    m_bCurved = IsDlgButtonChecked(IDC_CURVED);
    m_bClockwise = IsDlgButtonChecked(IDC_CLOCKWISE);
    if (CWnd* curved = GetDlgItem(IDC_CURVED))
        curved->EnableWindow(m_bProjected);
    m_dRadius = radius;
    m_nStart = start;
    m_dGrowth = growth;
    const double l = m_rect.left, b = m_rect.bottom;
    h[0] = POINT{LONG(std::trunc(start * radius / kSpesRadian + l)),
                 LONG(m_bClockwise ? std::trunc(b + radius) : std::trunc(b - radius))};
    h[1] = POINT{LONG(m_bProjected + 2 * m_bCurved), LONG(std::trunc(growth * 1000))};
    m_pHost->ParamPreview();
}
