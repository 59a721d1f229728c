/*
 * Builds and runs the dialog that chooses how text wraps around an object. SetValues comes before
 * the dialog is shown and turns the document distance into the user's unit. OnInitDialog then
 * fills the controls, OnDistanceChange and DoDataExchange bring the choices back into the members,
 * and GetValues turns the distance into document units again. Mode and style are the zero-based
 * positions of the radios in their groups, so the button order in the template is part of what the
 * values mean.
 */
#include "view/dialogs/CDlgHabit.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const bool registeredTextWrap = CDialogTemplate::Register(IDD_TEXT_WRAP, [](CDialogTemplate& t) {
    using D = CDlgHabit;
    t.SetCaption(Utf8("Habillage des textes"));
    QGroupBox* modes = t.GroupBox(IDC_STATIC, "Position du texte");
    auto* modeColumn = new QVBoxLayout(modes);
    const char* const texts[] = {"&Pas d'habillage", "A &gauche", "A &droite", "Texte &autour",
                                 "Du plus grand &côté", "Au de&ssus et en dessous", "Texte à l'&intérieur"};
    // The ids run on from IDC_FIRST_MODE, so i is the wrap mode itself and the last one, 32821 + 6
    // = 32827, is IDC_INSIDE. Only the first button has WS_GROUP: DDX_Radio counts from there up
    // to the next control with that style, which is IDC_CLOSE.
    for (int i = 0; i < 7; ++i)
        modeColumn->addWidget(t.RadioButton(D::IDC_FIRST_MODE + i, Utf8(texts[i]),
                                            BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    QGroupBox* styles = t.GroupBox(IDC_STATIC, "Style");
    auto* styleColumn = new QVBoxLayout(styles);
    styleColumn->addWidget(t.RadioButton(D::IDC_CLOSE, Utf8("&Rapproché"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    styleColumn->addWidget(t.RadioButton(D::IDC_FRAMED, Utf8("&Encadré")));
    auto* distance = new QHBoxLayout;
    distance->addWidget(t.Static(IDC_STATIC, "Distance du texte"));
    QLineEdit* field = t.Edit(D::IDC_DISTANCE, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(field, 40, 12);
    distance->addWidget(field);
    distance->addWidget(t.UpDown(D::IDC_SPIN_DISTANCE, UDS_ARROWKEYS | UDS_ALIGNRIGHT));
    distance->addWidget(t.Static(D::IDC_UNIT, "mm"));
    auto* column = new QVBoxLayout;
    column->addWidget(modes);
    column->addWidget(styles);
    column->addLayout(distance);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

IMPLEMENT_DYNAMIC(CDlgHabit, CDialog)

BEGIN_MESSAGE_MAP(CDlgHabit, CDialog)
    ON_EN_CHANGE(CDlgHabit::IDC_DISTANCE, OnDistanceChange)
END_MESSAGE_MAP()

CDlgHabit::CDlgHabit(CWnd* pParent) : CDialog(IDD_TEXT_WRAP, pParent)
{
    if (CViewServices* app = ViewServices())
        m_dFactor = app->UnitTable().GetCurrentFactor();
}

void CDlgHabit::SetValues(const TextWrap& wrap, BOOL bInsideAllowed)
{
    m_nWrapMode = wrap.mode;
    m_nStyle = wrap.style;
    m_distance = wrap.distance / 1000.0 * m_dFactor;
    m_bInsideAllowed = bInsideAllowed;
}

TextWrap CDlgHabit::GetValues() const
{
    TextWrap wrap;
    wrap.mode = m_nWrapMode;
    wrap.style = m_nStyle;
    // With a factor of 0.01, a shown 25 gives 25 x 1000 / 0.01 = 2500000. The clamp comes before
    // the cast because converting a double outside the range of int is undefined.
    const double units = std::trunc(m_distance * 1000.0 / m_dFactor);
    wrap.distance = int(std::clamp(units, 0.0, double(INT_MAX)));
    return wrap;
}

void CDlgHabit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_MODE, m_nWrapMode);
    DDX_Radio(pDX, IDC_CLOSE, m_nStyle);
    if (pDX->m_bSaveAndValidate) {
        // The range is checked here, in the shown unit: a typed 600 is refused, not clamped.
        DDX_Text(pDX, IDC_DISTANCE, m_distance);
        DDV_MinMaxDouble(pDX, m_distance, 0.0, kMaxDistance);
    }
}

BOOL CDlgHabit::OnInitDialog()
{
    // This must precede the base call, which loads the radios from the members; mode 6 would
    // otherwise check a button that is disabled below.
    if (!m_bInsideAllowed && m_nWrapMode == 6)
        m_nWrapMode = 0;
    CDialog::OnInitDialog();
    CString unit("mm");
    if (CViewServices* app = ViewServices())
        unit = app->UnitTable().GetCurrentUnitName();
    SetDlgItemText(IDC_UNIT, unit);
    m_editDistance.SubclassDlgItem(IDC_DISTANCE, this);
    m_spinDistance.SubclassDlgItem(IDC_SPIN_DISTANCE, this);
    m_spinDistance.SetBuddy(&m_editDistance);
    m_spinDistance.SetRange(0.0, kMaxDistance);
    m_spinDistance.SetStep(0.1);
    // DoDataExchange only reads the distance and never shows it, so the starting value reaches the
    // field through the spin, after its range and step are set.
    m_spinDistance.SetValue(m_distance);
    GetDlgItem(IDC_INSIDE)->EnableWindow(m_bInsideAllowed);
    m_bInitialised = TRUE;
    return TRUE;
}

void CDlgHabit::OnDistanceChange()
{
    // A change notified while OnInitDialog is still at work must not overwrite m_distance from a
    // field that is not filled yet.
    if (!m_bInitialised)
        return;
    // The radios and the distance follow the controls as they change.
    int mode = m_nWrapMode, style = m_nStyle;
    for (int i = 0; i < 7; ++i)
        if (IsDlgButtonChecked(IDC_FIRST_MODE + i))
            mode = i;
    if (IsDlgButtonChecked(IDC_FRAMED))
        style = 1;
    else if (IsDlgButtonChecked(IDC_CLOSE))
        style = 0;
    m_nWrapMode = mode;
    m_nStyle = style;
    m_distance = m_editDistance.GetValue();
}
