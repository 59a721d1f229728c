#include "view/dialogs/CDlgTexteSurForme.h"

#include "app/Utf8Text.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>
#include <QGroupBox>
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
    edits->addWidget(t.Static(IDC_STATIC, Utf8("Début :")), 0, 0);
    edits->addWidget(t.Edit(Circle::IDC_START, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP), 0, 1);
    edits->addWidget(t.Static(IDC_STATIC, "Fin :"), 1, 0);
    edits->addWidget(t.Edit(Circle::IDC_END), 1, 1);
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
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 2);
    t.SetLayout(grid);
});

const bool registeredCurve = CDialogTemplate::Register(Curve::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Placer le texte sur la courbe"));
    auto* grid = new QGridLayout;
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
    grid->addLayout(t.OkCancelRow(), 2, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

void CDlgTexteSurCercle::SetObjects(CDraw* pShape, CTTBlock* pText)
{
    CRect text, shape;
    if (pText)
        pText->GetRect(&text);
    if (pShape)
        pShape->GetRect(&shape);
    const double w = text.Width(), r = shape.Width() >> 1;
    m_bCurved = m_bVertical = m_bSymmetric = 0;
    m_nAngleMode = 0;
    m_nSense = m_nPosition = 1;
    m_bProjected = m_bStretch = 1;
    // 90 degrees plus half the angle the text takes on the shape.
    m_dStart = r > 0 ? (w / r + M_PI) * 90 / M_PI : 90.0;
    m_dEnd = 180 - m_dStart;
}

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
}

void CDlgTexteSurCourbe::GetParams(int* flags, int* placement) const
{
    *flags = m_bProjected + 2 * m_bCurved + 4 * m_bVertical + 8 * m_bReverse;
    *placement = m_nPlacement;
}

void CDlgTexteSurCourbe::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_START, m_nPlacement);
    DDX_Check(pDX, IDC_REVERSE, m_bReverse);
    DDX_Check(pDX, IDC_PROJECT, m_bProjected);
    DDX_Check(pDX, IDC_CURVED, m_bCurved);
    DDX_Check(pDX, IDC_VERTICAL, m_bVertical);
}
