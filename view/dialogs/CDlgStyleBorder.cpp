/*
 * Turns clicks and typing into the values m_nDash, m_nPoints and m_lineColor, and passes them to
 * the caller through callbacks. SetLineStyle comes before the window opens, since OnInitDialog
 * fills the controls from those members. Dash and thickness handlers all end in Apply, which reads
 * the controls and replaces the earlier choice, while a colour goes straight to m_applyColor.
 * m_bReady is lowered while code writes the thickness field, so that only typing counts as an
 * edit.
 */
#include "view/dialogs/CDlgStyleBorder.h"

#include "platform/afx/Utf8Text.h"
#include "view/dialogs/color/CCtrlCouleur.h"
#include "widgets/ControlMessages.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "view/dialogs/FramePlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <algorithm>

namespace {

const bool registeredStyleBorder = CDialogTemplate::Register(CDlgStyleBorder::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Style du contour");
    auto* row = new QHBoxLayout;
    auto* style = t.GroupBox(IDC_STATIC, "Style");
    auto* dashes = new QVBoxLayout(style);
    const char* names[] = {"Ligne &continue", "&Tirets", "&Pointillés", "Mixte &1", "Mixte &2", "&Pas de contour"};
    for (int i = 0; i < 6; ++i)
        dashes->addWidget(t.RadioButton(CDlgStyleBorder::IDC_DASH_FIRST + i, Utf8(names[i]),
                                        BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    row->addWidget(style);
    auto* thickness = t.GroupBox(IDC_STATIC, Utf8("Épaisseur"));
    auto* grid = new QGridLayout(thickness);
    const char* widths[] = {"0 (défaut)", "1", "2", "3", "4", "5"};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(t.RadioButton(CDlgStyleBorder::IDC_WIDTH_FIRST + i, Utf8(widths[i]),
                                      BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)),
                        i, 0);
        CWndWidget* sample = t.Custom(CDlgStyleBorder::IDC_SAMPLE_FIRST + i, kLineSampleClass, "", 0);
        sample->setFixedSize(t.DialogUnits(50, 10));
        grid->addWidget(sample, i, 1);
    }
    grid->addWidget(t.RadioButton(CDlgStyleBorder::IDC_WIDTH_OTHER, "Autre : "), 6, 0);
    // WS_GROUP on the edit opens a new group, which keeps "Autre : " the last radio of the
    // thickness group.
    QLineEdit* other = t.Edit(CDlgStyleBorder::IDC_WIDTH, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(other, 30, 12);
    grid->addWidget(other, 6, 1);
    row->addWidget(thickness);
    auto* column = new QVBoxLayout;
    column->addLayout(row);
    QLabel* frame = t.Static(CDlgStyleBorder::IDC_COLOR, "");
    frame->setMinimumSize(t.DialogUnits(90, 40));
    column->addWidget(frame);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

// IDC_WIDTH_FIRST + 5 is 2206, so "Autre : " (2207) stays out of the range and gets its own
// handler, which enables the edit instead of disabling it.
BEGIN_MESSAGE_MAP(CDlgStyleBorder, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgStyleBorder::IDC_DASH_FIRST, CDlgStyleBorder::IDC_DASH_LAST, OnDash)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgStyleBorder::IDC_WIDTH_FIRST, CDlgStyleBorder::IDC_WIDTH_FIRST + 5, OnWidthRadio)
    ON_BN_CLICKED(CDlgStyleBorder::IDC_WIDTH_OTHER, OnOtherWidth)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgStyleBorder::IDC_SAMPLE_FIRST, CDlgStyleBorder::IDC_SAMPLE_LAST, OnSample)
    ON_EN_CHANGE(CDlgStyleBorder::IDC_WIDTH, OnWidthEdited)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgStyleBorder::CDlgStyleBorder(CWnd* pParent) : CDialog(IDD, pParent) {}

// Defined here because the header only forward declares CCtrlCouleur, and unique_ptr needs the
// full type to delete it.
CDlgStyleBorder::~CDlgStyleBorder() = default;

void CDlgStyleBorder::SetLineStyle(int dash, int points, COLORREF color)
{
    m_nDash = std::clamp(dash, 0, 5);
    m_nPoints = std::max(points, 0);
    // 3 points tick radio 3; 8 points tick "Autre : " (6) and show 8 in the field.
    m_nWidthChoice = m_nPoints < kOtherWidth ? m_nPoints : kOtherWidth;
    m_lineColor = color;
}

void CDlgStyleBorder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_DASH_FIRST, m_nDash);
    // The "Autre : " radio closes the thickness group, so it counts as index 6.
    DDX_Radio(pDX, IDC_WIDTH_FIRST, m_nWidthChoice);
    // With a fixed radio ticked, saving skips the field and m_nPoints keeps what the click handler
    // stored.
    if (!pDX->m_bSaveAndValidate || m_nWidthChoice == kOtherWidth) {
        DDX_Text(pDX, IDC_WIDTH, m_nPoints);
        DDV_MinMaxInt(pDX, m_nPoints, 0, 100);
    }
}

BOOL CDlgStyleBorder::OnInitDialog()
{
    // The base call fills the controls through DoDataExchange, and the field's change notice must
    // not apply anything yet.
    m_bReady = FALSE;
    CDialog::OnInitDialog();
    for (int i = 0; i < 6; ++i) {
        m_samples[i].m_nPenStyle = 0;
        m_samples[i].m_nWidth = i;
        // The samples point at m_lineColor itself, so a new colour only needs a repaint.
        m_samples[i].m_pColor = &m_lineColor;
        m_samples[i].SubclassDlgItem(IDC_SAMPLE_FIRST + i, this);
    }
    GetDlgItem(IDC_WIDTH)->EnableWindow(m_nWidthChoice == kOtherWidth);
    m_editor = std::make_unique<CCtrlCouleur>(this);
    m_editor->m_nKind = 10;
    m_editor->m_color = m_lineColor;
    m_editor->Create(IDD_COLOR_EDITOR, this);
    ReserveFrame(*this, IDC_COLOR, {m_editor.get()});
    m_editor->ShowWindow(SW_SHOW);
    m_bReady = TRUE;
    return TRUE;
}

void CDlgStyleBorder::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceOverFrame(*this, IDC_COLOR, m_editor.get());
}

void CDlgStyleBorder::Apply()
{
    if (m_bTaskApplied && m_takeBack)
        m_takeBack();
    // Cleared before the controls are read: if validation fails, the task already taken back is
    // not taken back a second time by the next choice.
    m_bTaskApplied = FALSE;
    if (!UpdateData(TRUE))
        return;
    m_bTaskApplied = m_apply && m_apply(m_nDash, m_nPoints) != 0;
}

void CDlgStyleBorder::OnDash(UINT) { Apply(); }

void CDlgStyleBorder::OnWidthRadio(UINT nID)
{
    m_bReady = FALSE;
    // The ID offset is the thickness: 2204 gives 3 points. It has to be set before Apply, which
    // does not read the field for these radios.
    m_nPoints = int(nID) - IDC_WIDTH_FIRST;
    GetDlgItem(IDC_WIDTH)->EnableWindow(FALSE);
    SetDlgItemInt(IDC_WIDTH, UINT(m_nPoints));
    m_bReady = TRUE;
    Apply();
}

void CDlgStyleBorder::OnOtherWidth()
{
    GetDlgItem(IDC_WIDTH)->EnableWindow(TRUE);
    Apply();
}

void CDlgStyleBorder::OnSample(UINT nID)
{
    m_bReady = FALSE;
    m_nWidthChoice = m_nPoints = int(nID) - IDC_SAMPLE_FIRST;
    GetDlgItem(IDC_WIDTH)->EnableWindow(FALSE);
    // Moves the radio to the clicked sample; the dash radios keep their state because m_nDash was
    // read at the last Apply.
    UpdateData(FALSE);
    m_bReady = TRUE;
    Apply();
}

void CDlgStyleBorder::OnWidthEdited()
{
    if (!m_bReady || !IsDlgButtonChecked(IDC_WIDTH_OTHER))
        return;
    BOOL ok = FALSE;
    const UINT points = GetDlgItemInt(IDC_WIDTH, &ok, FALSE);
    // A thickness being typed applies once it reads as a number in range.
    if (!ok || points > 100)
        return;
    Apply();
}

LRESULT CDlgStyleBorder::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    // The colour is now the latest step, so the next choice must not take back a task that lies
    // beneath it.
    m_bTaskApplied = FALSE;
    m_lineColor = COLORREF(lParam);
    if (m_applyColor)
        m_applyColor(int(wParam), m_lineColor);
    for (CBLine& sample : m_samples)
        if (sample.m_hWnd)
            sample.Invalidate(TRUE);
    return 1;
}
