#include "view/dialogs/CDlgCadre.h"

#include "app/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

namespace {

const bool registeredCadre = CDialogTemplate::Register(CDlgCadre::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Bordure et remplissage");
    auto* grid = new QGridLayout;
    grid->addWidget(t.CheckBox(CDlgCadre::IDC_BORDER, "&Bordure"), 0, 0);
    grid->addWidget(t.Static(-1, Utf8("&Épaisseur (points) :")), 1, 0);
    QLineEdit* width = t.Edit(CDlgCadre::IDC_WIDTH, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(width, 30, 12);
    grid->addWidget(width, 1, 1);
    grid->addWidget(t.CheckBox(CDlgCadre::IDC_RELIEF, "Relief"), 2, 0);
    const char* sides[] = {"&Gauche", "&Haut", "&Droite", "Ba&s"};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(t.CheckBox(CDlgCadre::IDC_SIDE_FIRST + i, sides[i]), 3 + i / 2, i % 2);
    const char* fills[] = {"&Aucun remplissage", "Couleur &uniforme", "Alterné &horizontalement",
                           "Alterné &verticalement"};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(t.RadioButton(CDlgCadre::IDC_FILL_FIRST + i, Utf8(fills[i]),
                                      BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)),
                        5 + i, 0, 1, 2);
    grid->addLayout(t.OkCancelRow(), 9, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace


CDlgCadre::CDlgCadre(const CSettings& old, BOOL bFrame, CWnd* pParent) : CDialog(IDD, pParent), m_bFrame(bFrame)
{
    m_bBorder = old.m_lineWidth != 0 && old.m_dashStyle != 5;
    m_points = old.m_lineWidth;
    m_bRelief = (old.m_dashStyle & 7) == kReliefDash;
    for (int i = 0; i < 4; ++i)
        m_sides[i] = (old.m_dashStyle & kSideBits[i]) == 0;
    if (old.m_fillKind == kFillSolid)
        m_nFill = 1 + std::clamp(old.m_fillStyle, 0, 2);
    else
        m_nFill = old.m_fillKind == 0 ? 0 : 1;
    m_lineColor = old.m_lineColor;
    m_fillColor = old.m_fillColor;
    m_secondColor = old.m_secondColor;
}

int CDlgCadre::BorderDash() const
{
    int dash = m_bRelief ? kReliefDash : 0;
    for (int i = 0; i < 4; ++i)
        if (!m_sides[i])
            dash += kSideBits[i];
    return dash;
}

void CDlgCadre::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BORDER, m_bBorder);
    DDX_Text(pDX, IDC_WIDTH, m_points);
    DDV_MinMaxDouble(pDX, m_points, 0.0, 100.0);
    DDX_Check(pDX, IDC_RELIEF, m_bRelief);
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, IDC_SIDE_FIRST + i, m_sides[i]);
    DDX_Radio(pDX, IDC_FILL_FIRST, m_nFill);
}
