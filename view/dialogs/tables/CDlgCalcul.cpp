/*
 * Lays out and runs two dialogs for calculations on table cells: one asks whether the operands lie
 * in the column or the row, the other takes the operation and its operands. The caller sets count,
 * direction and positions first; OnInitDialog builds the tabs from them, a tab change goes through
 * ShowOperation, and OK reads the fields back in DoDataExchange. Operations 0 to 3 take two
 * operands, 4 is x^n, 5 is 1/x and 6 is f*x. Positions are 0-based in the members and 1-based on
 * screen.
 */
#include "view/dialogs/tables/CDlgCalcul.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <algorithm>

namespace {

// The bool exists so that its initializer registers the layout at start-up. WS_GROUP on the first
// radio button opens the group and on the button row ends it, so DDX_Radio counts just these two,
// as 0 and 1.
const bool registeredAskOperation = CDialogTemplate::Register(IDD_ASK_OPERATION, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Opération mathématique"));
    auto* column = new QVBoxLayout;
    column->addWidget(t.Static(-1, Utf8("Sur quelles cellules doit porter l'opération ?")));
    column->addWidget(t.RadioButton(CAskOperation::IDC_SAME_COLUMN, Utf8("les cellules précédentes de la même colonne"),
                                    BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(CAskOperation::IDC_SAME_ROW, Utf8("les cellules précédentes de la même ligne")));
    column->addLayout(t.OkCancelRow(WS_GROUP));
    t.SetLayout(column);
});

const bool registeredCalcul = CDialogTemplate::Register(IDD_CALCUL, [](CDialogTemplate& t) {
    using D = CDlgCalcul;
    t.SetCaption(Utf8("Opérations mathématiques"));
    auto* column = new QVBoxLayout;
    column->addWidget(t.TabControl(D::IDC_TAB));
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(D::IDC_LABEL_FIRST, ""), 0, 0);
    QLineEdit* first = t.Edit(D::IDC_FIRST, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(first, 30, 12);
    grid->addWidget(first, 0, 1);
    grid->addWidget(t.UpDown(D::IDC_FIRST_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 0, 2);
    grid->addWidget(t.Static(D::IDC_LABEL_SECOND, ""), 1, 0);
    // Unlike the first field this one has no ES_NUMBER, because it also takes the exponent of x^n,
    // which may be negative.
    QLineEdit* second = t.Edit(D::IDC_SECOND, ES_RIGHT | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(second, 30, 12);
    grid->addWidget(second, 1, 1);
    grid->addWidget(t.UpDown(D::IDC_SECOND_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 2);
    // The factor shares the second operand's grid row and label; ShowOperation shows one field or
    // the other.
    QLineEdit* factor = t.Edit(D::IDC_FACTOR, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(factor, 30, 12);
    grid->addWidget(factor, 1, 3);
    column->addLayout(grid);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

// The tabs after the two-operand ones.
const char* const kUnaryTabs[3] = {"x^n", "1/x", "f*x"};

} // namespace

void CAskOperation::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SAME_COLUMN, m_nDirection);
}

BEGIN_MESSAGE_MAP(CDlgCalcul, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgCalcul::IDC_TAB, OnTabChanged)
END_MESSAGE_MAP()

BOOL CDlgCalcul::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_TAB, this);
    m_editFirst.SubclassDlgItem(IDC_FIRST, this);
    m_editSecond.SubclassDlgItem(IDC_SECOND, this);
    m_spinFirst.SubclassDlgItem(IDC_FIRST_SPIN, this);
    m_spinSecond.SubclassDlgItem(IDC_SECOND_SPIN, this);
    m_spinFirst.SetBuddy(&m_editFirst);
    m_spinSecond.SetBuddy(&m_editSecond);
    m_editFirst.SetRange(1, 256);
    m_editSecond.SetRange(-32768, 32767);
    // The lower bound of 1 on the maximum keeps the range from turning round when there are no
    // earlier cells.
    m_spinFirst.SetRange32(1, std::max(m_nCount, 1));
    // Cells along a row are told apart by their column, so direction 1 takes the column word.
    m_strWord.LoadString(m_nDirection == 1 ? IDS_OPERAND_COLUMN : IDS_OPERAND_ROW);
    int tab = 0;
    if (!HasBinaryTabs()) {
        m_nOperation = 4;
        m_nFirst = m_nCount - 1;
    } else {
        // The insertion order is the operation number: OnTabChanged derives one from the other.
        // "\xF7" is the single Windows-1252 byte of the division sign.
        for (const char* name : {"+", "*", "-", "\xF7"})
            m_tab.InsertItem(tab++, name);
    }
    for (const char* name : kUnaryTabs)
        m_tab.InsertItem(tab++, name);
    m_tab.SetItemSize(CSize(32, 16));
    SetDlgItemText(IDC_FACTOR, FormatUiNumber("%.2f", m_fFactor));
    m_tab.SetCurSel(0);
    // The dialog opens on its first tab, so an operation set by the caller is replaced here.
    m_nOperation = HasBinaryTabs() ? 0 : 4;
    ShowOperation();
    // The first operand's own position, whatever the operation shows.
    m_spinFirst.SetPos(m_nFirst + 1);
    m_editFirst.SetValue(m_nFirst + 1);
    return TRUE;
}

void CDlgCalcul::ShowItem(int id, BOOL bShow)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Rewrites the operand fields from the members, so numbers typed but not yet confirmed are lost
// when the tab changes.
void CDlgCalcul::ShowOperation()
{
    const BOOL binary = m_nOperation <= 3;
    const BOOL withSecond = m_nOperation <= 4;
    SetDlgItemText(IDC_LABEL_FIRST, binary ? m_strWord + " 1" : m_strWord);
    ShowItem(IDC_FACTOR, m_nOperation == 6);
    // The second label also names the exponent and the factor; only 1/x has no use for it.
    ShowItem(IDC_LABEL_SECOND, withSecond || m_nOperation == 6);
    ShowItem(IDC_SECOND, withSecond);
    ShowItem(IDC_SECOND_SPIN, withSecond);
    if (binary) {
        SetDlgItemText(IDC_LABEL_SECOND, m_strWord + " 2");
        m_spinSecond.SetRange32(1, std::max(m_nCount, 1));
        m_spinSecond.SetPos(m_nSecond + 1);
        m_editSecond.SetValue(m_nSecond + 1);
        m_spinFirst.SetPos(m_nFirst + 1);
        m_editFirst.SetValue(m_nFirst + 1);
        return;
    }
    // One operand: the nearest earlier cell is proposed.
    m_spinFirst.SetPos(m_nSecond + 1);
    m_editFirst.SetValue(m_nSecond + 1);
    if (m_nOperation == 4) {
        SetDlgItemText(IDC_LABEL_SECOND, "n");
        // The arrows offer 2 to 5, but a typed exponent may go beyond them: DoDataExchange accepts
        // any 16-bit value.
        m_spinSecond.SetRange32(2, 5);
        m_spinSecond.SetPos(2);
        m_editSecond.SetValue(2);
    } else if (m_nOperation == 6) {
        CString factor;
        factor.LoadString(IDS_OPERAND_FACTOR);
        SetDlgItemText(IDC_LABEL_SECOND, factor);
    }
}

void CDlgCalcul::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    // Without the two-operand tabs the first tab is operation 4, so tab 1 gives 0 + 1 = 1 in the
    // full set but 1 + 4 = 5, 1/x, in the short one.
    m_nOperation = m_tab.GetCurSel() + (HasBinaryTabs() ? 0 : 4);
    ShowOperation();
    if (pResult)
        *pResult = 0;
}

// Works only on the way out of the controls, since OnInitDialog and ShowOperation fill them.
// Values go through locals, and the members change only after the range checks.
void CDlgCalcul::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Positions name earlier cells; the exponent and the factor x 100 are stored in 16 signed bits.
    const int count = std::max(m_nCount, 1);
    int first = 0;
    DDX_Text(pDX, IDC_FIRST, first);
    DDV_MinMaxInt(pDX, first, 1, count);
    int second = m_nSecond + 1;
    if (m_nOperation <= 4) {
        DDX_Text(pDX, IDC_SECOND, second);
        if (m_nOperation <= 3)
            DDV_MinMaxInt(pDX, second, 1, count);
        else
            DDV_MinMaxInt(pDX, second, -32768, 32767);
    }
    float factor = m_fFactor;
    if (m_nOperation == 6) {
        DDX_Text(pDX, IDC_FACTOR, factor);
        // 327 x 100 = 32700 fits in 16 signed bits, while 328 x 100 = 32800 would not.
        DDV_MinMaxFloat(pDX, factor, -327.0f, 327.0f);
    }
    m_nFirst = first - 1;
    if (m_nOperation <= 3)
        m_nSecond = second - 1;
    else if (m_nOperation == 4)
        m_nSecond = second;
    m_fFactor = factor;
}
