/*
 * Edits an object's shadow or extrusion in tabbed pages that share one record, m_params, and
 * previews changes through callbacks. SetObjectInfo must fill the record before the dialog opens,
 * since OnInitDialog chooses the tabs and the first page from it. A change in a page runs
 * ApplyShadow: the former preview is taken back, the page writes its values into the record and
 * Apply hands it to the callback. The record's type decides how other fields are read: an oblique
 * shadow keeps an angle in dx, a picture shadow its blur in fixedPoint.
 */
#include "view/dialogs/CDlgOmbre.h"

#include "platform/afx/Utf8Text.h"
#include "view/dialogs/color/CCtrlCouleur.h"
#include "widgets/ControlMessages.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWndWidget.h"
#include "resources/StringIds.h"
#include "view/dialogs/FramePlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

// Pi / 180 at single precision: it departs from the exact value at the tenth decimal, far below
// the one decimal the slant field shows.
constexpr double kDegreesToRadians = 0.01745329238474369;
constexpr double kShadowPi = 3.141592653589793;

// The field goes without ES_NUMBER, which would refuse the minus sign and decimals that offsets
// and slants need, and the spin without the buddy styles, because SetBuddy ties the pair later.
void AddNumber(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int edit, int spin)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 36, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
}

QGroupBox* OffsetsGroup(CDialogTemplate& t)
{
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Déplacement (pts)"));
    auto* grid = new QGridLayout(group);
    AddNumber(t, grid, 0, "Hor.", ShadowOffsets::IDC_DX, ShadowOffsets::IDC_SPIN_DX);
    AddNumber(t, grid, 1, "Vert.", ShadowOffsets::IDC_DY, ShadowOffsets::IDC_SPIN_DY);
    return group;
}

QGroupBox* ScaleGroup(CDialogTemplate& t)
{
    auto* group = t.GroupBox(IDC_STATIC, "Agrandissement (&%)");
    auto* grid = new QGridLayout(group);
    QLineEdit* field = t.Edit(CDlgOmbreCtrl::IDC_SCALE, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 36, 12);
    grid->addWidget(field, 0, 0);
    grid->addWidget(t.UpDown(CDlgOmbreCtrl::IDC_SPIN_SCALE,
                             UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT),
                    0, 1);
    return group;
}

// The cast, extrusion and text pages: offsets, the fixed point, the scale.
void OffsetPage(CDialogTemplate& t, LPCTSTR pointLabel, bool effects)
{
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    grid->addWidget(OffsetsGroup(t), 0, 0);
    auto* point = new QVBoxLayout;
    point->addWidget(t.Static(IDC_STATIC, pointLabel));
    CWndWidget* picker = t.Custom(CDlgOmbrePro::IDC_REFPOINT, "WndRefPt", "");
    picker->setFixedSize(t.DialogUnits(40, 32));
    point->addWidget(picker);
    grid->addLayout(point, 0, 1);
    grid->addWidget(ScaleGroup(t), 1, 0);
    if (effects) {
        auto* group = t.GroupBox(IDC_STATIC, "Effets");
        auto* radios = new QVBoxLayout(group);
        radios->addWidget(t.RadioButton(CDlgOmbreEx::IDC_PLAIN, "Aucun", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
        radios->addWidget(t.RadioButton(CDlgOmbreEx::IDC_RELIEF, "Relief"));
        radios->addWidget(t.RadioButton(CDlgOmbreEx::IDC_CONTOURS, "Contours"));
        grid->addWidget(group, 1, 1);
    }
    t.SetLayout(grid);
}

const bool registeredShadow = CDialogTemplate::Register(IDD_SHADOW, [](CDialogTemplate& t) {
    t.SetCaption("Ombre et extrusion");
    auto* column = new QVBoxLayout;
    column->addWidget(t.TabControl(CDlgOmbre::IDC_TAB));
    // An empty label that keeps room in the layout; the pages are separate child dialogs laid over
    // it. IDC_COLOR below does the same for the colour editor.
    QLabel* frame = t.Static(CDlgOmbre::IDC_PAGE_FRAME, "");
    frame->setMinimumSize(t.DialogUnits(180, 100));
    column->addWidget(frame, 1);
    QLabel* color = t.Static(CDlgOmbre::IDC_COLOR, "");
    color->setMinimumSize(t.DialogUnits(90, 40));
    column->addWidget(color);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(CDlgOmbre::IDC_REMOVE, "Enlever"));
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

const bool registeredOblique = CDialogTemplate::Register(IDD_SHADOW_OBLIQUE, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    AddNumber(t, grid, 0, "&Inclin. horiz. (deg.) :", CDlgOmbreOblique::IDC_SLANT, CDlgOmbreOblique::IDC_SPIN_SLANT);
    CWndWidget* gauge = t.Custom(CDlgOmbreOblique::IDC_GAUGE, "WndGauge", "", 0);
    gauge->setFixedSize(t.DialogUnits(40, 24));
    grid->addWidget(gauge, 0, 3);
    grid->addWidget(t.Static(IDC_STATIC, "Agrandissement (&%) :"), 1, 0);
    QLineEdit* scale = t.Edit(CDlgOmbreCtrl::IDC_SCALE, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(scale, 36, 12);
    grid->addWidget(scale, 1, 1);
    grid->addWidget(t.UpDown(CDlgOmbreCtrl::IDC_SPIN_SCALE,
                             UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT),
                    1, 2);
    t.SetLayout(grid);
});

const bool registeredCast = CDialogTemplate::Register(IDD_SHADOW_CAST, [](CDialogTemplate& t) {
    OffsetPage(t, "Position du point fixe :", false);
});
const bool registeredExtrusion = CDialogTemplate::Register(IDD_SHADOW_EXTRUSION, [](CDialogTemplate& t) {
    OffsetPage(t, "Point fixe :", true);
});
const bool registeredTextShadow = CDialogTemplate::Register(IDD_SHADOW_TEXT, [](CDialogTemplate& t) {
    OffsetPage(t, "Position du point fixe :", false);
});

const bool registeredPictureShadow = CDialogTemplate::Register(IDD_SHADOW_PICTURE, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    grid->addWidget(OffsetsGroup(t), 0, 0);
    auto* blur = t.GroupBox(IDC_STATIC, "Flou");
    auto* inner = new QVBoxLayout(blur);
    inner->addWidget(t.Slider(CDlgOmbrePic::IDC_BLUR));
    grid->addWidget(blur, 0, 1);
    grid->addWidget(ScaleGroup(t), 1, 0);
    t.SetLayout(grid);
});

} // namespace

// --- Offsets -------------------------------------------------------------

void ShadowOffsets::SetUp(CWnd* page)
{
    editDx.SubclassDlgItem(IDC_DX, page);
    editDy.SubclassDlgItem(IDC_DY, page);
    spinDx.SubclassDlgItem(IDC_SPIN_DX, page);
    spinDy.SubclassDlgItem(IDC_SPIN_DY, page);
    spinDx.SetBuddy(&editDx);
    spinDy.SetBuddy(&editDy);
    spinDx.SetRange(-1000.0, 1000.0);
    spinDy.SetRange(-1000.0, 1000.0);
}

// Shows the record's offsets in points. The vertical one changes sign here and back in Save, so
// the two must stay mirrored: a typed 12 is stored as the units of -12 points and shown as 12
// again.
void ShadowOffsets::Load(const CExtrusionParams& params)
{
    spinDx.SetStep(0.5);
    spinDy.SetStep(0.5);
    editDx.SetValue(CDlgOmbre::UnitsToPoints(params.dx));
    editDy.SetValue(-CDlgOmbre::UnitsToPoints(params.dy));
}

void ShadowOffsets::Save(CExtrusionParams& params)
{
    // Typed offsets are held to the spins' range.
    params.dx = CDlgOmbre::PointsToUnits(std::clamp(editDx.GetValue(), -1000.0, 1000.0));
    params.dy = -CDlgOmbre::PointsToUnits(std::clamp(editDy.GetValue(), -1000.0, 1000.0));
}

// --- The page base -------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgOmbreCtrl, CDialog)
    ON_EN_CHANGE(CDlgOmbreCtrl::IDC_SCALE, OnChange)
END_MESSAGE_MAP()

CDlgOmbreCtrl::CDlgOmbreCtrl(UINT nIDTemplate, CDlgOmbre* pOwner) : CDialog(nIDTemplate, pOwner), m_pOwner(pOwner) {}

// Enter and Esc pressed in a page reach the page's own OnOK and OnCancel, which by default would
// end the page alone; they are passed on so that the whole dialog closes.
void CDlgOmbreCtrl::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgOmbreCtrl::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

// Runs inside Create. The flag stays FALSE while the controls are filled, because writing a field
// sends the same change notice as typing and would otherwise preview a half-loaded page.
BOOL CDlgOmbreCtrl::OnInitDialog()
{
    m_bInitialised = FALSE;
    CDialog::OnInitDialog();
    m_editScale.SubclassDlgItem(IDC_SCALE, this);
    m_editScale.SetRange(10, 10000);
    m_spinScale.SubclassDlgItem(IDC_SPIN_SCALE, this);
    m_spinScale.SetBuddy(&m_editScale);
    m_spinScale.SetRange32(10, 10000);
    SetUpControls();
    LoadFromParams();
    m_bInitialised = TRUE;
    return TRUE;
}

// Nothing to store for the base: ApplyShadow writes the scale itself, after the derived page's
// values.
void CDlgOmbreCtrl::SaveToParams() {}

void CDlgOmbreCtrl::LoadFromParams()
{
    // The half rounds to the nearest percent: 1.15 * 100 comes out just under 115 in floating
    // point and would be cut to 114.
    const int percent = int(m_pOwner->m_params.scale * 100 + 0.5);
    m_spinScale.SetPos(percent);
    m_editScale.SetValue(percent);
}

// The path of a change from control to object. The former preview goes first, so that the new
// values do not act on top of it; the record must be complete before Apply passes it on.
void CDlgOmbreCtrl::ApplyShadow()
{
    if (!m_bInitialised)
        return;
    m_pOwner->TakeBack();
    UpdateData(TRUE);
    SaveToParams();
    // The field reports while it is being typed in: the 1 of 150 is held to 10 and previews as a
    // scale of 0.1, then 15 gives 0.15 and 150 gives 1.5.
    m_pOwner->m_params.scale = std::clamp(m_editScale.GetValue(), 10, 10000) / 100.0;
    m_pOwner->Apply();
}

// --- Oblique -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgOmbreOblique, CDlgOmbreCtrl)
    ON_EN_CHANGE(CDlgOmbreOblique::IDC_SLANT, OnSlantChanged)
    ON_MESSAGE(WM_VALUECHANGED, OnGauge)
END_MESSAGE_MAP()

CDlgOmbreOblique::CDlgOmbreOblique(CDlgOmbre* pOwner) : CDlgOmbreCtrl(IDD_SHADOW_OBLIQUE, pOwner) {}

void CDlgOmbreOblique::SetUpControls()
{
    // Counted from the top: an upright needle is no slant.
    m_gauge.m_bHalfCircle = TRUE;
    m_gauge.SubclassDlgItem(IDC_GAUGE, this);
    m_editSlant.SubclassDlgItem(IDC_SLANT, this);
    m_editSlant.m_nDecimals = 1;
    m_spinSlant.SubclassDlgItem(IDC_SPIN_SLANT, this);
    m_spinSlant.SetBuddy(&m_editSlant);
    m_spinSlant.SetRange(-89.0, 89.0);
    m_spinSlant.SetValue(0.0);
    m_spinSlant.SetStep(0.1);
}

// For this page dx is the slant in radians, not an offset: 0.5236 shows as 30 degrees. The field
// takes degrees, the needle radians.
void CDlgOmbreOblique::LoadFromParams()
{
    CDlgOmbreCtrl::LoadFromParams();
    const double degrees = double(float(m_pOwner->m_params.dx)) * 180.0 / kShadowPi;
    m_editSlant.SetValue(degrees);
    m_gauge.SetAngle(degrees * kDegreesToRadians);
}

// Turns the field's degrees back into radians, 45 giving about 0.7854. Type 2 marks the record as
// oblique; dy and the fixed point have no control here and get constants.
void CDlgOmbreOblique::SaveToParams()
{
    CExtrusionParams& p = m_pOwner->m_params;
    p.dx = m_editSlant.GetValue() * kDegreesToRadians;
    p.dy = 0.0;
    p.fixedPoint = 4;
    p.type = 2;
}

// A slant of 90 degrees or more would flatten the shadow: it is ignored.
void CDlgOmbreOblique::OnSlantChanged()
{
    if (!m_bInitialised)
        return;
    const double degrees = m_editSlant.GetValue();
    // Negated so that a NaN, which fails both comparisons, is dropped too. The limits are the
    // spin's: at 89.5 the record, the preview and the needle stay as they were.
    if (!(degrees >= -89.0 && degrees <= 89.0))
        return;
    ApplyShadow();
    m_gauge.SetAngle(degrees * kDegreesToRadians);
}

// A turn of the needle goes through the field, whose change notice leads to OnSlantChanged and
// from there to the preview. lParam points to the angle in degrees, although SetAngle takes
// radians.
LRESULT CDlgOmbreOblique::OnGauge(WPARAM, LPARAM lParam)
{
    if (lParam)
        m_editSlant.SetValue(*reinterpret_cast<const double*>(lParam));
    return 1;
}

// --- Cast shadow, extrusion, text ---------------------------------------

BEGIN_MESSAGE_MAP(CDlgOmbrePro, CDlgOmbreCtrl)
    ON_EN_CHANGE(ShadowOffsets::IDC_DX, OnChange)
    ON_EN_CHANGE(ShadowOffsets::IDC_DY, OnChange)
    ON_MESSAGE(WM_CONTROLCHANGED, OnPointChanged)
END_MESSAGE_MAP()

CDlgOmbrePro::CDlgOmbrePro(CDlgOmbre* pOwner, UINT nIDTemplate) : CDlgOmbreCtrl(nIDTemplate, pOwner) {}

void CDlgOmbrePro::SetUpControls()
{
    m_offsets.SetUp(this);
    m_refPoint.SubclassDlgItem(IDC_REFPOINT, this);
}

void CDlgOmbrePro::LoadFromParams()
{
    CDlgOmbreCtrl::LoadFromParams();
    m_offsets.Load(m_pOwner->m_params);
    // The clamp keeps the index within 0 to 8: a record from a picture shadow holds a blur here,
    // so 40 would become 8.
    m_refPoint.m_nSelected = std::clamp(m_pOwner->m_params.fixedPoint, 0, 8);
    m_refPoint.Invalidate(TRUE);
}

void CDlgOmbrePro::SaveToParams()
{
    CExtrusionParams& p = m_pOwner->m_params;
    m_offsets.Save(p);
    p.fixedPoint = m_refPoint.m_nSelected;
    // Marks a cast shadow. The extrusion and text pages call this version first and then put their
    // own type over it.
    p.type = 1;
}

LRESULT CDlgOmbrePro::OnPointChanged(WPARAM, LPARAM)
{
    ApplyShadow();
    return 1;
}

BEGIN_MESSAGE_MAP(CDlgOmbreEx, CDlgOmbrePro)
    ON_BN_CLICKED(CDlgOmbreEx::IDC_PLAIN, OnChange)
    ON_BN_CLICKED(CDlgOmbreEx::IDC_RELIEF, OnChange)
    ON_BN_CLICKED(CDlgOmbreEx::IDC_CONTOURS, OnChange)
END_MESSAGE_MAP()

CDlgOmbreEx::CDlgOmbreEx(CDlgOmbre* pOwner) : CDlgOmbrePro(pOwner, IDD_SHADOW_EXTRUSION) {}

// A record of another type, say 1 from the cast page, checks no button; SaveToParams then falls
// through to 0, the plain extrusion.
void CDlgOmbreEx::LoadFromParams()
{
    CDlgOmbrePro::LoadFromParams();
    const int type = m_pOwner->m_params.type;
    CheckDlgButton(IDC_PLAIN, type == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RELIEF, type == 3 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CONTOURS, type == 4 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgOmbreEx::SaveToParams()
{
    CDlgOmbrePro::SaveToParams();
    m_pOwner->m_params.type = IsDlgButtonChecked(IDC_RELIEF) ? 3 : IsDlgButtonChecked(IDC_CONTOURS) ? 4 : 0;
}

CDlgOmbreTxt::CDlgOmbreTxt(CDlgOmbre* pOwner) : CDlgOmbrePro(pOwner, IDD_SHADOW_TEXT) {}

void CDlgOmbreTxt::SaveToParams()
{
    CDlgOmbrePro::SaveToParams();
    m_pOwner->m_params.type = 5;
}

// --- Picture -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgOmbrePic, CDlgOmbreCtrl)
    ON_EN_CHANGE(ShadowOffsets::IDC_DX, OnChange)
    ON_EN_CHANGE(ShadowOffsets::IDC_DY, OnChange)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgOmbrePic::CDlgOmbrePic(CDlgOmbre* pOwner) : CDlgOmbreCtrl(IDD_SHADOW_PICTURE, pOwner) {}

void CDlgOmbrePic::SetUpControls()
{
    m_offsets.SetUp(this);
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_BLUR));
    slider->SetRange(1, 100);
    if (auto* s = qobject_cast<QSlider*>(slider->m_hWnd)) {
        s->setTickInterval(1);
        s->setTickPosition(QSlider::TicksBelow);
    }
    slider->SetPos(3);
}

void CDlgOmbrePic::LoadFromParams()
{
    CDlgOmbreCtrl::LoadFromParams();
    m_offsets.Load(m_pOwner->m_params);
    // A picture shadow shows its own blur; another starts from 3.
    if (m_pOwner->m_params.type == 6) {
        // In a type 6 record fixedPoint is the blur. Other pages keep a point index from 0 to 8
        // there, hence the test: point 4 would otherwise open as a blur of 4.
        m_nBlur = std::clamp(m_pOwner->m_params.fixedPoint, 1, 100);
        static_cast<CSliderCtrl*>(GetDlgItem(IDC_BLUR))->SetPos(m_nBlur);
    }
}

void CDlgOmbrePic::SaveToParams()
{
    CExtrusionParams& p = m_pOwner->m_params;
    m_offsets.Save(p);
    m_nBlur = static_cast<CSliderCtrl*>(GetDlgItem(IDC_BLUR))->GetPos();
    p.fixedPoint = m_nBlur;
    p.type = 6;
}

// The arguments are not needed, as SaveToParams asks the slider for its position.
void CDlgOmbrePic::OnHScroll(UINT, UINT, CScrollBar*) { ApplyShadow(); }

// --- The dialog ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgOmbre, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgOmbre::IDC_TAB, OnTabChanged)
    ON_BN_CLICKED(CDlgOmbre::IDC_REMOVE, OnRemove)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgOmbre::CDlgOmbre(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgOmbre::~CDlgOmbre() = default;

void CDlgOmbre::SetObjectInfo(const CExtrusionParams& params, BOOL bHasShadow, int textKind, COLORREF shadowColor,
                              BOOL bPicture)
{
    m_params = params;
    m_bHasShadow = bHasShadow;
    m_nTextKind = textKind;
    m_shadowColor = shadowColor;
    m_bPicture = bPicture;
}

// Undoes the previewed change once: the flag is cleared, so a second call does nothing until Apply
// succeeds again.
void CDlgOmbre::TakeBack()
{
    if (m_bTaskApplied && m_takeBack)
        m_takeBack();
    m_bTaskApplied = FALSE;
}

// The flag is set only when a callback exists and reports success; after a failure there is
// nothing to take back.
void CDlgOmbre::Apply() { m_bTaskApplied = m_apply && m_apply(m_params); }

BOOL CDlgOmbre::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_bHasShadow)
        GetDlgItem(IDC_REMOVE)->ShowWindow(SW_HIDE);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    // Tabs that do not suit the object are left out, so a page kind and its tab index can differ;
    // m_nTabOf holds the index for a kind. With text kind 2, cast gets tab 0 and text tab 1; with
    // kind 0 and a picture, the picture page gets tab 3.
    auto addTab = [this](int kind, UINT caption) {
        CString text;
        text.LoadString(caption);
        m_nTabOf[kind] = m_tab.InsertItem(m_tab.GetItemCount(), text);
    };
    if (!(m_nTextKind & 2))
        addTab(kOblique, IDS_TAB_OBLIQUE_SHADOW);
    if (!(m_nTextKind & 4))
        addTab(kCast, IDS_TAB_CAST_SHADOW);
    if (!(m_nTextKind & 2))
        addTab(kExtrusion, IDS_TAB_EXTRUSION);
    if (m_nTextKind != 0)
        addTab(kText, IDS_TAB_TEXT_SHADOW);
    else if (m_bPicture)
        addTab(kPicture, IDS_PICTURE);
    int first = kCast;
    if (m_bHasShadow) {
        switch (m_params.type) {
        case 2: first = kOblique; break;
        case 0:
        case 3:
        case 4: first = kExtrusion; break;
        case 5: first = kText; break;
        case 6: first = kPicture; break;
        default: break;
        }
    }
    m_tab.SetCurSel(m_nTabOf[first]);
    // SetCurSel sends no TCN_SELCHANGE, so the page is shown by hand.
    ShowPage(first);
    m_editor = std::make_unique<CCtrlCouleur>(this);
    m_editor->m_nKind = 15;
    m_editor->m_color = m_shadowColor;
    m_editor->Create(IDD_COLOR_EDITOR, this);
    ReserveFrame(*this, IDC_COLOR, {m_editor.get()});
    m_editor->ShowWindow(SW_SHOW);
    return TRUE;
}

// Makes a page on first use and keeps it. Create runs OnInitDialog and with it LoadFromParams, so
// a page reads the record once; on a later visit it still shows its own values, which is why
// OnTabChanged copies them back into the record.
CDlgOmbreCtrl* CDlgOmbre::Page(int kind)
{
    auto& page = m_pages[kind];
    if (!page) {
        switch (kind) {
        case kOblique: page = std::make_unique<CDlgOmbreOblique>(this); break;
        case kCast: page = std::make_unique<CDlgOmbrePro>(this); break;
        case kExtrusion: page = std::make_unique<CDlgOmbreEx>(this); break;
        case kText: page = std::make_unique<CDlgOmbreTxt>(this); break;
        default: page = std::make_unique<CDlgOmbrePic>(this); break;
        }
        static constexpr UINT templates[5] = {IDD_SHADOW_OBLIQUE, IDD_SHADOW_CAST, IDD_SHADOW_EXTRUSION,
                                              IDD_SHADOW_TEXT, IDD_SHADOW_PICTURE};
        page->Create(templates[kind], this);
        ReserveFrame(*this, IDC_PAGE_FRAME, {page.get()});
    }
    return page.get();
}

void CDlgOmbre::ShowPage(int kind)
{
    m_pShown = Page(kind);
    ShowPageOverFrame(*this, IDC_PAGE_FRAME, m_pShown,
                      {m_pages[0].get(), m_pages[1].get(), m_pages[2].get(), m_pages[3].get(), m_pages[4].get()});
}

void CDlgOmbre::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The layout moves the two frame labels alone; the page and the colour editor lying over them
    // have to follow by hand.
    PlaceOverFrame(*this, IDC_PAGE_FRAME, m_pShown);
    PlaceOverFrame(*this, IDC_COLOR, m_editor.get());
}

// Another tab takes back the change previewed on the former one; its own
// values become the record, applied with its next change.
void CDlgOmbre::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    const int tab = m_tab.GetCurSel();
    const int* kind = std::find(std::begin(m_nTabOf), std::end(m_nTabOf), tab);
    if (tab >= 0 && kind != std::end(m_nTabOf)) {
        // Shown before anything is saved: a page opened for the first time loads the record as the
        // former page left it, so the scale carries over.
        ShowPage(int(kind - std::begin(m_nTabOf)));
        TakeBack();
        m_pShown->UpdateData(TRUE);
        // Sets the type along with the values, so the record fits the page now shown; without a
        // call to Apply nothing is previewed yet.
        m_pShown->SaveToParams();
    }
    *pResult = 0;
}

void CDlgOmbre::OnRemove()
{
    // The preview goes first, so that the removal does not act on top of it. Type -1, sent in a
    // copy that leaves m_params alone, stands for no shadow; the flag cleared below keeps the
    // removal from being taken back later.
    TakeBack();
    CExtrusionParams none = m_params;
    none.type = -1;
    if (m_apply)
        m_apply(none);
    m_bTaskApplied = FALSE;
    EndDialog(IDOK);
}

LRESULT CDlgOmbre::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    // From here the shadow applied so far counts as kept: the next page change does not call
    // m_takeBack for it.
    m_bTaskApplied = FALSE;
    m_shadowColor = COLORREF(lParam);
    if (m_applyColor)
        m_applyColor(int(wParam), m_shadowColor);
    return 1;
}
