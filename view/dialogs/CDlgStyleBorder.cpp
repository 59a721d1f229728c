#include "view/dialogs/CDlgStyleBorder.h"

#include "app/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

namespace {

const bool registeredStyleBorder = CDialogTemplate::Register(CDlgStyleBorder::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Style du contour");
    auto* grid = new QGridLayout;
    const char* dashes[] = {"Ligne &continue", "&Tirets", "&Pointillés", "Mixte &1", "Mixte &2", "&Pas de contour"};
    for (int i = 0; i < 6; ++i)
        grid->addWidget(t.RadioButton(CDlgStyleBorder::IDC_DASH_FIRST + i, Utf8(dashes[i]),
                                      BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)),
                        i, 0, 1, 2);
    grid->addWidget(t.Static(-1, Utf8("&Épaisseur (points) :")), 6, 0);
    QLineEdit* width = t.Edit(CDlgStyleBorder::IDC_WIDTH, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(width, 30, 12);
    grid->addWidget(width, 6, 1);
    grid->addLayout(t.OkCancelRow(), 7, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgStyleBorder, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_DASH_FIRST, IDC_DASH_LAST, OnDash)
    ON_EN_CHANGE(IDC_WIDTH, OnWidthChanged)
END_MESSAGE_MAP()

void CDlgStyleBorder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_DASH_FIRST, m_nDash);
    DDX_Text(pDX, IDC_WIDTH, m_points);
    DDV_MinMaxDouble(pDX, m_points, 0.0, 100.0);
}

BOOL CDlgStyleBorder::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nAppliedDash = m_nDash;
    m_appliedPoints = m_points;
    m_bReady = TRUE;
    return TRUE;
}

void CDlgStyleBorder::OnDash(UINT nID)
{
    m_nDash = int(nID) - IDC_DASH_FIRST;
    Apply();
}

void CDlgStyleBorder::OnWidthChanged()
{
    if (!m_bReady)
        return;
    CString text;
    GetDlgItemText(IDC_WIDTH, text);
    text.Replace(',', '.');
    char* end = nullptr;
    const double points = std::strtod(text, &end);
    // A thickness being typed applies once it reads as a number in range.
    if (text.IsEmpty() || !end || *end != '\0' || points < 0 || points > 100)
        return;
    m_points = points;
    Apply();
}

void CDlgStyleBorder::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    Apply();
    EndDialog(IDOK);
}

void CDlgStyleBorder::Apply()
{
    if (m_nDash == m_nAppliedDash && m_points == m_appliedPoints)
        return;
    if (m_bApplied && m_takeBack)
        m_takeBack();
    m_bApplied = m_apply && m_apply(m_nDash, m_points) != 0;
    m_nAppliedDash = m_nDash;
    m_appliedPoints = m_points;
}
