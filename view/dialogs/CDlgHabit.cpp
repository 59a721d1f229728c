#include "view/dialogs/CDlgHabit.h"

#include "app/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <cmath>

namespace {

constexpr int IDC_FIRST_MODE = 32821, IDC_INSIDE = 32827, IDC_CLOSE_BUTTON = 1591, IDC_FRAMED = 1592,
              IDC_DISTANCE = 1593, IDC_UNIT = 1595;
constexpr double kHabitUnitsPerMm = 100000.0;

const bool registeredTextWrap = CDialogTemplate::Register(IDD_TEXT_WRAP, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Habillage des textes"));
    QGroupBox* modes = t.GroupBox(IDC_STATIC, "Position du texte");
    auto* modeColumn = new QVBoxLayout(modes);
    const char* const texts[] = {"&Pas d'habillage", "A &gauche", "A &droite", "Texte &autour",
                                 "Du plus grand &côté", "Au de&ssus et en dessous", "Texte à l'&intérieur"};
    for (int i = 0; i < 7; ++i)
        modeColumn->addWidget(t.RadioButton(IDC_FIRST_MODE + i, Utf8(texts[i]),
                                            BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    QGroupBox* styles = t.GroupBox(IDC_STATIC, "Style");
    auto* styleColumn = new QVBoxLayout(styles);
    styleColumn->addWidget(t.RadioButton(IDC_CLOSE_BUTTON, Utf8("&Rapproché"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    styleColumn->addWidget(t.RadioButton(IDC_FRAMED, Utf8("&Encadré")));
    auto* distance = new QHBoxLayout;
    distance->addWidget(t.Static(IDC_STATIC, "Distance du texte"));
    distance->addWidget(t.Edit(IDC_DISTANCE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP));
    distance->addWidget(t.Static(IDC_UNIT, "mm"));
    auto* buttons = t.OkCancelRow();
    auto* column = new QVBoxLayout;
    column->addWidget(modes);
    column->addWidget(styles);
    column->addLayout(distance);
    column->addLayout(buttons);
    t.SetLayout(column);
});

} // namespace

void CDlgHabit::SetValues(const TextWrap& wrap, BOOL bInsideAllowed)
{
    m_nWrapMode = wrap.mode;
    m_nStyle = wrap.style;
    m_distance = wrap.distance / kHabitUnitsPerMm;
    m_bInsideAllowed = bInsideAllowed;
}

TextWrap CDlgHabit::GetValues() const
{
    TextWrap wrap;
    wrap.mode = m_nWrapMode;
    wrap.style = m_nStyle;
    wrap.distance = int(std::trunc(m_distance * kHabitUnitsPerMm));
    return wrap;
}

void CDlgHabit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_MODE, m_nWrapMode);
    DDX_Radio(pDX, IDC_CLOSE_BUTTON, m_nStyle);
    DDX_Text(pDX, IDC_DISTANCE, m_distance);
    DDV_MinMaxDouble(pDX, m_distance, 0.0, 500.0);
}

BOOL CDlgHabit::OnInitDialog()
{
    if (!m_bInsideAllowed && m_nWrapMode == 6)
        m_nWrapMode = 0;
    CDialog::OnInitDialog();
    GetDlgItem(IDC_INSIDE)->EnableWindow(m_bInsideAllowed);
    return TRUE;
}
