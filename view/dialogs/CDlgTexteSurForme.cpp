/*
 * Two dialogs that choose how a text block follows a shape, one around a circle and one along a
 * curve, with a live picture beside the controls. The caller hands over the objects with
 * SetObjects, which also sets the defaults, before opening; GetParams then gives the choices,
 * packed as flags. A change of a control ends in UpdatePreview, which rereads the controls, clones
 * both objects, deforms the text clone and draws the pair in a temporary group. The dialogs do not
 * own the caller's objects, which must stay alive while the dialog is open.
 */
#include "view/dialogs/CDlgTexteSurForme.h"

#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "drawing/CComplexDraw.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

using Circle = CDlgTexteSurCercle;
using Curve = CDlgTexteSurCourbe;

struct FormeItem {
    int id;
    const char* text;
};

// A titled box of radio buttons (the first starts the group) or checks.
QGroupBox* FormeBox(CDialogTemplate& t, const char* title, std::initializer_list<FormeItem> items, bool radios)
{
    auto* box = t.GroupBox(IDC_STATIC, Utf8(title));
    auto* column = new QVBoxLayout(box);
    bool first = true;
    // The order of the items matters for radios: DDX_Radio stores the position in the group, not
    // the id. In the "Sens" box the first button is therefore 0 and the second 1.
    for (const FormeItem& item : items) {
        if (radios)
            column->addWidget(t.RadioButton(item.id, Utf8(item.text),
                                            BS_AUTORADIOBUTTON | WS_TABSTOP | (first ? WS_GROUP : 0)));
        else
            column->addWidget(t.CheckBox(item.id, Utf8(item.text)));
        first = false;
    }
    return box;
}

// A labelled angle: its float edit, the spin stepping it and the gauge showing it.
void FormeAngleRow(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int labelId, int edit, int spin,
                   int gauge)
{
    grid->addWidget(t.Static(labelId, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
    // The gauge is a custom control here; the circle dialog subclasses it in OnInitDialog.
    CWndWidget* dial = t.Custom(gauge, "WndRefPt", "", 0);
    dial->setFixedSize(t.DialogUnits(30, 24));
    grid->addWidget(dial, row, 3);
    // The empty fifth column takes the spare width, so that label, edit, spin and gauge stay
    // together.
    grid->setColumnStretch(4, 1);
}

// The controls, and on their right the preview pane, which takes
// kPreviewWidth pixels of the dialog's width with its margin.
QLayout* FormeWithPane(CDialogTemplate& t, QLayout* controls, int paneId)
{
    auto* row = new QHBoxLayout;
    row->addLayout(controls);
    QLabel* pane = t.Static(paneId, "", SS_SUNKEN);
    // The spacing of 6 and the pane's width of kPreviewWidth - 6 add up to kPreviewWidth, the
    // amount by which FormeShowPane widens or narrows the dialog. Changing one of them means
    // changing the others.
    row->setSpacing(6);
    pane->setFixedWidth(CDlgTexteSurCercle::kPreviewWidth - 6);
    pane->setMinimumHeight(120);
    row->addWidget(pane);
    return row;
}

const bool registeredCircle = CDialogTemplate::Register(Circle::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Placer le texte autour du cercle"));
    auto* grid = new QGridLayout;
    grid->addWidget(FormeBox(t, "Sens", {{Circle::IDC_ANTICLOCKWISE, "&Anti-horloger"}, {Circle::IDC_CLOCKWISE, "&Horloger"}},
                             true), 0, 0);
    grid->addWidget(FormeBox(t, "Position", {{Circle::IDC_INSIDE, "A l'i&ntérieur"}, {Circle::IDC_OUTSIDE, "A l'e&xterieur"}},
                             true), 0, 1);
    auto* angles = FormeBox(t, "Angle d'ouverture",
                            {{Circle::IDC_ANGLE_DEFAULT, "Par &défault"},
                             {Circle::IDC_ANGLE_START, "Définir l'angle de dé&but"},
                             {Circle::IDC_ANGLE_BOTH, "Définir l'angle de début et de &fin :"}},
                            true);
    auto* edits = new QGridLayout;
    FormeAngleRow(t, edits, 0, Utf8("Début :"), Circle::IDC_START_LABEL, Circle::IDC_START, Circle::IDC_START_SPIN,
                  Circle::IDC_START_GAUGE);
    FormeAngleRow(t, edits, 1, "Fin :", Circle::IDC_END_LABEL, Circle::IDC_END, Circle::IDC_END_SPIN,
                  Circle::IDC_END_GAUGE);
    // The cast holds because FormeBox gives its box a QVBoxLayout. The angle rows go below the
    // three radios.
    static_cast<QVBoxLayout*>(angles->layout())->addLayout(edits);
    grid->addWidget(angles, 1, 0, 1, 2);
    grid->addWidget(FormeBox(t, "Propriétés du texte",
                             {{Circle::IDC_PROJECT, "&Projeter"},
                              {Circle::IDC_SYMMETRIC, "&Symétrique"},
                              {Circle::IDC_STRETCH, "&Etirer les lettres"},
                              {Circle::IDC_CURVED, "&Incurver les lettres"},
                              {Circle::IDC_VERTICAL, "&Lettres verticales"}},
                             false),
                    2, 0, 1, 2);
    grid->addWidget(t.CheckBox(Circle::IDC_PREVIEW, Utf8("Pré&visualisation")), 3, 0, 1, 2);
    grid->addLayout(t.OkCancelRow(), 4, 0, 1, 2);
    t.SetLayout(FormeWithPane(t, grid, Circle::IDC_PREVIEW_PANE));
});

const bool registeredCurve = CDialogTemplate::Register(Curve::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Placer le texte le long de la courbe"));
    auto* grid = new QGridLayout;
    // These positions become m_nPlacement, 0 to 4 from top to bottom, although the ids are not in
    // numeric order. 3 is the stretched placement that SetObjects and UpdatePreview test for, so
    // reordering the buttons would change its meaning.
    grid->addWidget(FormeBox(t, "Position du texte",
                             {{Curve::IDC_START, "&Début "},
                              {2202, "&Milieu"},
                              {2201, "&Fin"},
                              {2203, "&Etirer les lettres"},
                              {2204, "Espa&cer les lettres"}},
                             true),
                    0, 0);
    grid->addWidget(FormeBox(t, "Propriétés du texte",
                             {{Curve::IDC_PROJECT, "&Projeter"},
                              {Curve::IDC_CURVED, "&Incurver "},
                              {Curve::IDC_VERTICAL, "&Lettres verticales"}},
                             false),
                    0, 1);
    grid->addWidget(t.CheckBox(Curve::IDC_REVERSE, "Inverser le &sens", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP), 1, 0);
    grid->addWidget(t.CheckBox(Curve::IDC_PREVIEW, Utf8("Pré&visualisation")), 1, 1);
    grid->addLayout(t.OkCancelRow(), 2, 0, 1, 2);
    t.SetLayout(FormeWithPane(t, grid, Curve::IDC_PREVIEW_PANE));
});

// Renders the group of copies on white across the pane's width, keeping
// its proportions; an empty pane when there is nothing to show.
void FormeRenderPreview(CBitmapCtrl* pPane, CComplexDraw* pGroup)
{
    if (!pPane || !pPane->GetSafeHwnd())
        return;
    CRect client, bounds;
    pPane->GetClientRect(&client);
    if (pGroup) {
        // The children were just added, so the group's bounds are recalculated before they are
        // read.
        pGroup->RecalcBounds(0, 0, 1);
        pGroup->GetRect(&bounds);
    }
    // This also guards the division by the width below.
    if (!pGroup || bounds.Width() <= 0 || bounds.Height() <= 0 || client.Width() <= 0) {
        pPane->SetBitmap(nullptr);
        return;
    }
    // A group of 3000 by 1500 in a pane 200 wide gives 1500 * 200 / 3000 = 100 rows. A very flat
    // one, 10000 by 10, would round to 0, hence the minimum of 1.
    const int height = std::max(1, int(std::lround(double(bounds.Height()) * client.Width() / bounds.Width())));
    struct_LEAD_Bitmap bitmap;
    if (pGroup->RenderToBitmap(&bitmap, client.Width(), height, RGB(255, 255, 255))) {
        pPane->SetBitmap(&bitmap);
        L_FreeBitmap(&bitmap);
    } else {
        pPane->SetBitmap(nullptr);
    }
}

// Shows or hides the preview pane (the caller knows it is in the other
// state), the dialog's width following it.
void FormeShowPane(CDialog* pDialog, int paneId, BOOL bShow)
{
    // The width changes by a fixed step relative to the current one, so calling this twice for the
    // same state would move the dialog's edge twice.
    CWnd* pPane = pDialog->GetDlgItem(paneId);
    if (!pPane)
        return;
    CRect rc;
    pDialog->GetWindowRect(&rc);
    pPane->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // The layout's minimum follows the pane before the dialog narrows.
    const int delta = bShow ? CDlgTexteSurCercle::kPreviewWidth : -CDlgTexteSurCercle::kPreviewWidth;
    // The dialog keeps the minimum it opened with: it moves with the pane.
    if (QWidget* window = pDialog->GetSafeHwnd())
        window->setMinimumWidth(std::max(0, window->minimumWidth() + delta));
    pDialog->MoveWindow(rc.left, rc.top, rc.Width() + delta, rc.Height());
}

// A group holding a copy at the given offset, in front of those added
// before it (a group draws from its tail), as the command brings the text
// to the front; the group owns it.
void FormeAddCopy(CComplexDraw& group, CDraw* pCopy, POINT at)
{
    // Offset and child both go in at the head, so the two lists keep the same order and each child
    // keeps its own offset.
    group.AddOffsetsHead(&at);
    group.AddChildHead(at.x, at.y, pCopy);
    pCopy->SetParent(&group);
}

} // namespace

// Controls that affect nothing but the picture share OnOption. The angle modes, the two angle
// fields, the symmetry check and the preview check have handlers of their own, because they also
// update other controls or the pane.
BEGIN_MESSAGE_MAP(CDlgTexteSurCercle, CDialog)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_ANGLE_DEFAULT, OnAngleDefault)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_ANGLE_START, OnAngleStart)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_ANGLE_BOTH, OnAngleBoth)
    ON_EN_CHANGE(CDlgTexteSurCercle::IDC_START, OnStartChange)
    ON_EN_CHANGE(CDlgTexteSurCercle::IDC_END, OnEndChange)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_SYMMETRIC, OnSymmetric)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_PREVIEW, OnPreviewToggle)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_PROJECT, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_CURVED, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_VERTICAL, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_STRETCH, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_ANTICLOCKWISE, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_CLOCKWISE, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_INSIDE, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCercle::IDC_OUTSIDE, OnOption)
    ON_MESSAGE(WM_VALUECHANGED, OnGaugeChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgTexteSurCourbe, CDialog)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_START, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_MIDDLE, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_END, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_STRETCH, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_SPREAD, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_REVERSE, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_PROJECT, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_CURVED, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_VERTICAL, OnOption)
    ON_BN_CLICKED(CDlgTexteSurCourbe::IDC_PREVIEW, OnPreviewToggle)
END_MESSAGE_MAP()

void CDlgTexteSurCercle::SetObjects(CDraw* pShape, CTTBlock* pText)
{
    CRect text, shape;
    if (pText)
        pText->GetRect(&text);
    if (pShape)
        pShape->GetRect(&shape);
    m_pShape = pShape;
    m_pText = pText;
    // The radius is half the shape's width, rounded down to a whole unit; the height plays no
    // part.
    const double w = text.Width(), r = shape.Width() >> 1;
    m_dTextWidth = w;
    m_dRadius = r;
    m_bCurved = m_bVertical = m_bSymmetric = 0;
    m_nAngleMode = 0;
    m_nSense = m_nPosition = 1;
    m_bProjected = m_bStretch = m_bPreview = 1;
    // 90 degrees plus half the angle the text takes on the shape.
    m_dStart = r > 0 ? (w / r + M_PI) * 90 / M_PI : 90.0;
    m_dEnd = 180 - m_dStart;
}

// The flags add up as 1 projected, 2 stretched, 4 outside, 8 clockwise, 16 curved, 32 vertical;
// the defaults from SetObjects give 1 + 2 + 4 + 8 = 15. The sum works as long as each member is 0
// or 1. When symmetric, the end is computed from the start and m_dEnd is ignored.
void CDlgTexteSurCercle::GetParams(int* flags, int* angleMode, double* start, double* end, BOOL* symmetric) const
{
    *flags = m_bProjected + 2 * m_bStretch + 4 * m_nPosition + 8 * m_nSense + 16 * m_bCurved + 32 * m_bVertical;
    *angleMode = m_nAngleMode;
    *start = m_dStart;
    *end = m_bSymmetric ? 180 - m_dStart : m_dEnd;
    *symmetric = m_bSymmetric;
}

void CDlgTexteSurCercle::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The three radio groups are stored as positions: sense 1 is clockwise, position 1 is outside,
    // and angle mode runs from 0 (default) to 2 (both angles). UpdatePreview and GetParams count
    // on these numbers.
    DDX_Radio(pDX, IDC_ANTICLOCKWISE, m_nSense);
    DDX_Radio(pDX, IDC_INSIDE, m_nPosition);
    DDX_Radio(pDX, IDC_ANGLE_DEFAULT, m_nAngleMode);
    DDX_Text(pDX, IDC_START, m_dStart);
    DDX_Text(pDX, IDC_END, m_dEnd);
    DDX_Check(pDX, IDC_PROJECT, m_bProjected);
    DDX_Check(pDX, IDC_SYMMETRIC, m_bSymmetric);
    DDX_Check(pDX, IDC_STRETCH, m_bStretch);
    DDX_Check(pDX, IDC_CURVED, m_bCurved);
    DDX_Check(pDX, IDC_VERTICAL, m_bVertical);
    DDX_Check(pDX, IDC_PREVIEW, m_bPreview);
}

BOOL CDlgTexteSurCercle::OnInitDialog()
{
    CDialog::OnInitDialog();
    struct Field {
        CEditFloat& edit;
        int editId;
        CSpinCtrlFloat& spin;
        int spinId;
        double lo, hi, value;
    };
    // The two ranges mirror each other through end = 180 - start: a start of 0 matches an end of
    // 180, and a start of 270 an end of -90.
    for (const Field& f : {Field{m_editStart, IDC_START, m_spinStart, IDC_START_SPIN, 0.0, 270.0, m_dStart},
                           Field{m_editEnd, IDC_END, m_spinEnd, IDC_END_SPIN, -90.0, 180.0, m_dEnd}}) {
        f.edit.SubclassDlgItem(f.editId, this);
        f.spin.SubclassDlgItem(f.spinId, this);
        f.edit.m_nDecimals = 3;
        f.edit.SetRange(f.lo, f.hi);
        f.spin.SetBuddy(&f.edit);
        f.spin.SetRange(f.lo, f.hi);
        f.spin.SetStep(0.5);
        // The flag keeps OnStartChange and OnEndChange from reacting to the dialog's own text; one
        // of them would otherwise recompute the other angle.
        m_bSettingText = TRUE;
        f.edit.SetValue(f.value);
        m_bSettingText = FALSE;
    }
    m_gaugeStart.SubclassDlgItem(IDC_START_GAUGE, this);
    m_gaugeEnd.SubclassDlgItem(IDC_END_GAUGE, this);
    m_gaugeStart.SetAngle(m_dStart * M_PI / 180);
    // The end angle may be negative, while the gauge gets a full-turn angle in radians: -45
    // degrees is passed as 315.
    m_gaugeEnd.SetAngle((m_dEnd < 0 ? m_dEnd + 360 : m_dEnd) * M_PI / 180);
    m_pPreview = std::make_unique<CBitmapCtrl>();
    m_pPreview->m_nBackBrush = WHITE_BRUSH;
    m_pPreview->SubclassDlgItem(IDC_PREVIEW_PANE, this);
    // The template builds the pane visible, so it needs hiding only when the preview is off.
    if (!m_bPreview)
        FormeShowPane(this, IDC_PREVIEW_PANE, FALSE);
    EnableAngles();
    // From here on the change handlers of the two angle fields act.
    m_bInitialised = TRUE;
    UpdatePreview();
    return TRUE;
}

// Works from m_nAngleMode and m_bSymmetric, not from the buttons, so handlers set these first.
// Mode 0 disables both angles, mode 1 enables the start, mode 2 enables both. With symmetry the
// end follows the start: its field is disabled, and its gauge stays visible but cannot be used.
void CDlgTexteSurCercle::EnableAngles()
{
    const BOOL start = m_nAngleMode >= 1, end = m_nAngleMode == 2 && !m_bSymmetric;
    for (int id : {IDC_SYMMETRIC, IDC_STRETCH})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(m_nAngleMode == 2);
    for (int id : {IDC_START_LABEL, IDC_START, IDC_START_SPIN})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(start);
    for (int id : {IDC_END_LABEL, IDC_END, IDC_END_SPIN})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(end);
    if (m_gaugeStart.GetSafeHwnd())
        m_gaugeStart.ShowWindow(start ? SW_SHOW : SW_HIDE);
    if (m_gaugeEnd.GetSafeHwnd()) {
        m_gaugeEnd.ShowWindow(m_nAngleMode == 2 ? SW_SHOW : SW_HIDE);
        m_gaugeEnd.EnableWindow(end);
    }
}

void CDlgTexteSurCercle::OnAngleDefault()
{
    // Set before EnableAngles, which reads the member; the later ReadControls takes the same mode
    // back from the radio buttons.
    m_nAngleMode = 0;
    EnableAngles();
    UpdatePreview();
}

void CDlgTexteSurCercle::OnAngleStart()
{
    m_nAngleMode = 1;
    EnableAngles();
    UpdatePreview();
}

void CDlgTexteSurCercle::OnAngleBoth()
{
    m_nAngleMode = 2;
    EnableAngles();
    UpdatePreview();
}

// Brings the typed angle into 0 to 360, then moves the gauge and the end angle along with it. A
// typed 400 becomes 40, and -30 becomes 330.
void CDlgTexteSurCercle::OnStartChange()
{
    if (!m_bInitialised || m_bSettingText)
        return;
    double start = m_editStart.GetValue();
    const double typed = start;
    while (start < 0)
        start += 360;
    while (start > 360)
        start -= 360;
    m_bSettingText = TRUE;
    // The field is rewritten only when wrapping changed the value; otherwise the user's text is
    // left as typed.
    if (start != typed)
        m_editStart.SetValue(start);
    m_dStart = start;
    m_gaugeStart.SetAngle(start * M_PI / 180);
    m_bSymmetric = IsDlgButtonChecked(IDC_SYMMETRIC);
    m_bStretch = IsDlgButtonChecked(IDC_STRETCH);
    // Symmetric mirrors the start. Without stretching, the text's own width fixes the end: 1571
    // wide on a radius of 1000 covers about 90 degrees, so a start of 135 gives an end of 45. With
    // stretching, the end keeps its value, as the letters fill whatever lies between the two
    // angles.
    if (m_bSymmetric)
        m_dEnd = 180 - start;
    else if (!m_bStretch && m_dRadius > 0)
        m_dEnd = start - m_dTextWidth / m_dRadius * 57.29577951308232;
    m_editEnd.SetValue(m_dEnd);
    m_gaugeEnd.SetAngle((m_dEnd < 0 ? m_dEnd + 360 : m_dEnd) * M_PI / 180);
    m_bSettingText = FALSE;
    UpdatePreview();
}

// The end is kept within -180 to 180, so 200 becomes -160, which the gauge shows as 200 again. The
// start moves only under symmetry, where an end of -90 gives a start of 270; without it the start
// is left alone.
void CDlgTexteSurCercle::OnEndChange()
{
    if (!m_bInitialised || m_bSettingText)
        return;
    double end = m_editEnd.GetValue();
    const double typed = end;
    while (end < -180)
        end += 360;
    while (end > 180)
        end -= 360;
    m_bSettingText = TRUE;
    if (end != typed)
        m_editEnd.SetValue(end);
    m_dEnd = end;
    m_gaugeEnd.SetAngle((end < 0 ? end + 360 : end) * M_PI / 180);
    if (IsDlgButtonChecked(IDC_SYMMETRIC)) {
        m_dStart = 180 - end;
        m_editStart.SetValue(m_dStart);
        m_gaugeStart.SetAngle(m_dStart * M_PI / 180);
    }
    m_bSettingText = FALSE;
    UpdatePreview();
}

// The start is the angle that is kept when symmetry is switched on. Switching it off leaves the
// last end value in place and only makes its field usable again.
void CDlgTexteSurCercle::OnSymmetric()
{
    m_bSymmetric = IsDlgButtonChecked(IDC_SYMMETRIC);
    if (m_bSymmetric) {
        m_dStart = m_editStart.GetValue();
        m_dEnd = 180 - m_dStart;
        m_bSettingText = TRUE;
        m_editEnd.SetValue(m_dEnd);
        m_gaugeEnd.SetAngle((m_dEnd < 0 ? m_dEnd + 360 : m_dEnd) * M_PI / 180);
        m_bSettingText = FALSE;
    }
    EnableAngles();
    UpdatePreview();
}

void CDlgTexteSurCercle::OnPreviewToggle()
{
    // Compared with m_bPreview before UpdatePreview overwrites that member, because FormeShowPane
    // may be called only on a real change of state.
    const BOOL shown = IsDlgButtonChecked(IDC_PREVIEW) ? TRUE : FALSE;
    if (shown != m_bPreview)
        FormeShowPane(this, IDC_PREVIEW_PANE, shown);
    m_bPreview = shown;
    UpdatePreview();
}

// Nothing needs storing here, since UpdatePreview rereads the controls itself.
void CDlgTexteSurCercle::OnOption() { UpdatePreview(); }

// wParam is the id of the gauge and lParam points to its angle in degrees, whereas SetAngle takes
// radians. A null pointer returns 0 and changes nothing.
LRESULT CDlgTexteSurCercle::OnGaugeChange(WPARAM wParam, LPARAM lParam)
{
    if (!lParam)
        return 0;
    const double degrees = *reinterpret_cast<const double*>(lParam);
    // Setting the edit runs its handler, which moves the gauge.
    if (int(wParam) == IDC_START_GAUGE)
        m_editStart.SetValue(degrees);
    else if (int(wParam) == IDC_END_GAUGE)
        m_editEnd.SetValue(degrees);
    return 1;
}

// Overwrites the members with what the controls show, so a handler that computes an angle must
// write it to its field before it calls UpdatePreview, or the new value is lost. Reading the
// buttons directly also runs no exchange, so a half-typed angle does not go through DDX_Text.
void CDlgTexteSurCercle::ReadControls()
{
    m_nSense = IsDlgButtonChecked(IDC_CLOCKWISE) ? 1 : 0;
    m_nPosition = IsDlgButtonChecked(IDC_OUTSIDE) ? 1 : 0;
    m_nAngleMode = IsDlgButtonChecked(IDC_ANGLE_BOTH) ? 2 : IsDlgButtonChecked(IDC_ANGLE_START) ? 1 : 0;
    m_bProjected = IsDlgButtonChecked(IDC_PROJECT);
    m_bSymmetric = IsDlgButtonChecked(IDC_SYMMETRIC);
    m_bStretch = IsDlgButtonChecked(IDC_STRETCH);
    m_bCurved = IsDlgButtonChecked(IDC_CURVED);
    m_bVertical = IsDlgButtonChecked(IDC_VERTICAL);
    m_bPreview = IsDlgButtonChecked(IDC_PREVIEW);
    if (m_editStart.GetSafeHwnd())
        m_dStart = m_editStart.GetValue();
    if (m_editEnd.GetSafeHwnd())
        m_dEnd = m_editEnd.GetValue();
}

// Does nothing until OnInitDialog has attached the pane. With bRender FALSE the controls are read
// and the text copy is deformed, but nothing is drawn.
void CDlgTexteSurCercle::UpdatePreview(BOOL bRender)
{
    if (!m_pPreview || !m_pPreview->GetSafeHwnd())
        return;
    ReadControls();
    if (!m_pText || !m_pShape || !m_bPreview) {
        m_pPreview->SetBitmap(nullptr);
        return;
    }
    CDraw* pText = m_pText->Clone();
    CDraw* pShape = m_pShape->Clone();
    auto* pTextCopy = dynamic_cast<CTTBlock*>(pText);
    // The copies have no owner yet, so both are deleted here; deleting a null one is harmless.
    // Once FormeAddCopy has run, the group owns them.
    if (!pTextCopy || !pShape) {
        delete pText;
        delete pShape;
        return;
    }
    CComplexDraw group;
    FormeAddCopy(group, pShape, POINT{0, 0});
    CRect shape, text;
    pShape->GetRect(&shape);
    pTextCopy->GetTextBounds(&text, FALSE);
    CPoint c = shape.CenterPoint();
    double radius = shape.Width() >> 1;
    double a = 0, b = 0;
    // Sense and position make one number: 0 anticlockwise inside, 1 anticlockwise outside, 2
    // clockwise inside, 3 clockwise outside. Cases 1 and 2 first shift the radius by the text's
    // height: with a radius of 1000 and a height of 200 they use 1200 and 800, while 0 and 3 keep
    // 1000.
    switch (m_nSense * 2 + m_nPosition) {
    case 1:
        radius += text.Height();
        [[fallthrough]];
    case 0:
        a = (270 - m_dStart) * M_PI / 180;
        // Symmetry needs its own case here, because an end of 180 - start put into the other
        // formula would not give a.
        b = m_bSymmetric ? a : (m_dEnd - 270) * M_PI / 180;
        c.y += int(radius);
        break;
    case 2:
        radius -= text.Height();
        [[fallthrough]];
    default:
        // Both angles are measured from 90 degrees: a start of 135 and an end of 45 give 45
        // degrees each, in radians. Symmetry needs no special case, as an end of 180 - start makes
        // b equal to a.
        a = (m_dStart - 90) * M_PI / 180;
        b = (90 - m_dEnd) * M_PI / 180;
        // The text's anchor lies on the opposite side of the centre from the anticlockwise cases,
        // one radius away.
        c.y -= int(radius);
        break;
    }
    int flags = 0, mode = 0;
    double start = 0, end = 0;
    BOOL symmetric = FALSE;
    // Using GetParams gives the preview the same flags and mode that the caller receives. The
    // angles go in separately as a and b.
    GetParams(&flags, &mode, &start, &end, &symmetric);
    FormeAddCopy(group, pTextCopy, c);
    pTextCopy->SetCircleDeformation(int(radius), flags, mode, a, b);
    pTextCopy->ApplyDeformation(TRUE);
    if (bRender)
        FormeRenderPreview(m_pPreview.get(), &group);
}

// A curve no longer than the text, equal lengths included, starts with the stretched placement 3.
// An object that is not a CComplexDraw counts as length 0 and so ends up there as well.
void CDlgTexteSurCourbe::SetObjects(CDraw* pCurve, CTTBlock* pText)
{
    m_pCurve = pCurve;
    m_pText = pText;
    m_bProjected = m_bPreview = 1;
    m_bCurved = m_bReverse = m_bVertical = 0;
    CRect text;
    if (pText)
        pText->GetRect(&text);
    auto* pComplex = dynamic_cast<CComplexDraw*>(pCurve);
    const double length = pComplex ? pComplex->GetLength() : 0.0;
    m_bTextLonger = length <= text.Width();
    m_nPlacement = m_bTextLonger ? 3 : 0;
}

BOOL CDlgTexteSurCourbe::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The text does not fit at its own width, so the start, middle and end placements are
    // disabled, leaving the stretched and spaced ones.
    if (m_bTextLonger)
        for (int id : {IDC_START, IDC_MIDDLE, IDC_END})
            if (CWnd* p = GetDlgItem(id))
                p->EnableWindow(FALSE);
    m_pPreview = std::make_unique<CBitmapCtrl>();
    m_pPreview->m_nBackBrush = WHITE_BRUSH;
    m_pPreview->SubclassDlgItem(IDC_PREVIEW_PANE, this);
    if (!m_bPreview)
        FormeShowPane(this, IDC_PREVIEW_PANE, FALSE);
    UpdatePreview();
    return TRUE;
}

void CDlgTexteSurCourbe::OnOption() { UpdatePreview(); }

void CDlgTexteSurCourbe::OnPreviewToggle()
{
    // As in the circle dialog, the comparison comes before UpdatePreview, whose exchange
    // overwrites m_bPreview.
    const BOOL shown = IsDlgButtonChecked(IDC_PREVIEW) ? TRUE : FALSE;
    if (shown != m_bPreview)
        FormeShowPane(this, IDC_PREVIEW_PANE, shown);
    m_bPreview = shown;
    UpdatePreview();
}

void CDlgTexteSurCourbe::UpdatePreview(BOOL bRender)
{
    if (!m_pPreview || !m_pPreview->GetSafeHwnd())
        return;
    // This dialog exchanges radios and checks only, so there is no typed text that could fail to
    // parse.
    UpdateData(TRUE);
    // Stretched letters are always mapped point by point.
    if (CWnd* p = GetDlgItem(IDC_PROJECT))
        p->EnableWindow(m_nPlacement != 3);
    if (!m_bPreview || !m_pText || !m_pCurve) {
        m_pPreview->SetBitmap(nullptr);
        return;
    }
    CDraw* pText = m_pText->Clone();
    CDraw* pCurve = m_pCurve->Clone();
    auto* pTextCopy = dynamic_cast<CTTBlock*>(pText);
    // Neither copy belongs to a group at this point, so both are deleted by hand.
    if (!pTextCopy || !pCurve) {
        delete pText;
        delete pCurve;
        return;
    }
    int flags = 0, placement = 0;
    GetParams(&flags, &placement);
    // The text follows the caller's curve itself; the cloned curve is there only to be drawn.
    pTextCopy->SetCurveDeformation(m_pCurve, placement, flags);
    pTextCopy->ApplyDeformation(TRUE);
    CComplexDraw group;
    // The curve goes in first and the text second, which puts the text in front. Both sit at
    // offset 0, since the text is laid along the curve where it stands.
    FormeAddCopy(group, pCurve, POINT{0, 0});
    FormeAddCopy(group, pTextCopy, POINT{0, 0});
    if (bRender)
        FormeRenderPreview(m_pPreview.get(), &group);
}

// The flags add up as 1 projected, 2 curved, 4 vertical, 8 reversed, so projected and reversed
// give 9. The weights differ from those of the circle dialog, and the two sets must not be mixed.
void CDlgTexteSurCourbe::GetParams(int* flags, int* placement) const
{
    *flags = m_bProjected + 2 * m_bCurved + 4 * m_bVertical + 8 * m_bReverse;
    *placement = m_nPlacement;
}

void CDlgTexteSurCourbe::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The position in the group counted from IDC_START, 0 to 4, is the placement that GetParams
    // returns unchanged.
    DDX_Radio(pDX, IDC_START, m_nPlacement);
    DDX_Check(pDX, IDC_REVERSE, m_bReverse);
    DDX_Check(pDX, IDC_PROJECT, m_bProjected);
    DDX_Check(pDX, IDC_CURVED, m_bCurved);
    DDX_Check(pDX, IDC_VERTICAL, m_bVertical);
    DDX_Check(pDX, IDC_PREVIEW, m_bPreview);
}
