#include "view/dialogs/CDlgStyleFilling.h"

#include "app/Utf8Text.h"
#include "drawing/CSettings.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

#include <algorithm>

namespace {

constexpr int kKinds[] = {0, kFillSolid, kFillHatch}; // the radios' fill kinds
constexpr int kLastPattern = 5;

const bool registeredStyleFilling = CDialogTemplate::Register(CDlgStyleFilling::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Style de remplissage");
    auto* grid = new QGridLayout;
    const char* kinds[] = {"&Aucun remplissage", "Couleur &uniforme", "&Hachures"};
    for (int i = 0; i < 3; ++i)
        grid->addWidget(t.RadioButton(CDlgStyleFilling::IDC_KIND_FIRST + i, Utf8(kinds[i]),
                                      BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)),
                        i, 0, 1, 2);
    grid->addWidget(t.Static(-1, "&Motif (0 à 5) :"), 3, 0);
    QLineEdit* pattern = t.Edit(CDlgStyleFilling::IDC_PATTERN, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(pattern, 30, 12);
    grid->addWidget(pattern, 3, 1);
    grid->addLayout(t.OkCancelRow(), 4, 0, 1, 2);
    t.SetLayout(grid);
});

int RadioOfKind(int kind)
{
    for (int i = 0; i < 3; ++i)
        if (kKinds[i] == kind)
            return i;
    return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgStyleFilling, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_KIND_FIRST, IDC_KIND_LAST, OnKind)
    ON_EN_CHANGE(IDC_PATTERN, OnPatternChanged)
END_MESSAGE_MAP()

CDlgStyleFilling::CDlgStyleFilling(CSettings& record, CWnd* pParent) : CDialog(IDD, pParent), m_record(record) {}

BOOL CDlgStyleFilling::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int radio = RadioOfKind(m_record.m_fillKind);
    if (radio >= 0)
        CheckRadioButton(IDC_KIND_FIRST, IDC_KIND_LAST, IDC_KIND_FIRST + radio);
    CString pattern;
    pattern.Format("%d", m_record.m_fillKind == kFillHatch ? m_record.m_fillStyle : 0);
    SetDlgItemText(IDC_PATTERN, pattern);
    m_bReady = TRUE;
    return TRUE;
}

void CDlgStyleFilling::OnKind(UINT nID)
{
    const int kind = kKinds[nID - IDC_KIND_FIRST];
    const int style = kind == kFillHatch ? int(GetDlgItemInt(IDC_PATTERN, nullptr, FALSE)) : 0;
    Apply(kind, std::clamp(style, 0, kLastPattern));
}

void CDlgStyleFilling::OnPatternChanged()
{
    if (!m_bReady || m_record.m_fillKind != kFillHatch)
        return;
    BOOL ok = FALSE;
    const int style = int(GetDlgItemInt(IDC_PATTERN, &ok, FALSE));
    if (ok && style <= kLastPattern)
        Apply(kFillHatch, style);
}

void CDlgStyleFilling::OnOK() { EndDialog(IDOK); }

void CDlgStyleFilling::Apply(int kind, int style)
{
    if (kind == m_record.m_fillKind && style == m_record.m_fillStyle)
        return;
    if (m_bApplied && m_takeBack)
        m_takeBack();
    m_record.m_fillKind = kind;
    m_record.m_fillStyle = style;
    m_bApplied = m_apply && m_apply() != 0;
}
