/*
 * Asks how many copies to print, how many labels to pass over first and in which direction to fill
 * the sheet. Changes to these values meet in OnValuesChange, which reads the fields as typed,
 * passes usable values to the miniature and has the sheets counted again. The repeat box and a
 * click on the miniature write into the fields first and then take the same path. The members
 * become the dialog's result only when DoDataExchange has read and checked the fields.
 */
#include "view/print/CDlgImpressionRep.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "resources/DialogIds.h"

#include <algorithm>

namespace {

using DRep = CDlgImpressionRep;

// The registration is a side effect of initialising this constant; its value is not read here.
const bool registeredPrintRepeat = CDialogTemplate::Register(IDD_PRINT_REPEAT, [](CDialogTemplate& t) {
    t.SetCaption("Impression");
    auto* grid = new QGridLayout;
    CWndWidget* preview = t.Custom(DRep::IDC_PREVIEW, "WndRefPt", "", 0);
    preview->setFixedSize(120, 170);
    grid->addWidget(preview, 0, 3, 7, 1);
    grid->addWidget(t.CheckBox(DRep::IDC_REPEAT, "&Reproduction"), 0, 0, 1, 3);
    grid->addWidget(t.Static(DRep::IDC_COPIES_LABEL, "&Nombre d'exemplaires :"), 1, 0);
    grid->addWidget(t.Edit(DRep::IDC_COPIES), 1, 1);
    // UDS_SETBUDDYINT lets the arrows write into the edit field, whose change message then leads
    // to OnValuesChange.
    grid->addWidget(t.UpDown(DRep::IDC_SPIN_COPIES, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 2);
    // WS_GROUP opens the group that DDX_Radio reads as m_nOrder: this button is 0, the next one 1.
    // The WS_GROUP on the skip field closes it, so the two must stay together and in this order.
    grid->addWidget(t.RadioButton(DRep::IDC_ACROSS, "&Horizontale", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 2, 0);
    grid->addWidget(t.RadioButton(DRep::IDC_DOWN, "&Verticale"), 2, 1, 1, 2);
    grid->addWidget(t.Static(IDC_STATIC, Utf8("Éléments à passer &avant le premier :")), 3, 0);
    grid->addWidget(t.Edit(DRep::IDC_SKIP, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP), 3, 1);
    grid->addWidget(t.UpDown(DRep::IDC_SPIN_SKIP, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 3, 2);
    grid->addWidget(t.Static(DRep::IDC_SHEETS, "Nb feuilles"), 4, 0, 1, 3);
    grid->addWidget(t.CheckBox(DRep::IDC_OUTLINES, "&Grille"), 5, 0);
    grid->addWidget(t.CheckBox(DRep::IDC_MARKS, Utf8("Repères")), 5, 1, 1, 2);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(t.Button(IDOK, "&Imprimer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    row->addWidget(t.Button(IDCANCEL, "Annuler"));
    grid->addLayout(row, 6, 0, 1, 3);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgImpressionRep, CDialog)
    ON_BN_CLICKED(IDC_REPEAT, OnRepeat)
    ON_BN_CLICKED(IDC_ACROSS, OnValuesChange)
    ON_BN_CLICKED(IDC_DOWN, OnValuesChange)
    ON_EN_CHANGE(IDC_COPIES, OnValuesChange)
    ON_EN_CHANGE(IDC_SKIP, OnValuesChange)
    ON_MESSAGE(CPreviewCtrl::kClickMessage, OnPreviewClick)
END_MESSAGE_MAP()

int CDlgImpressionRep::SheetsNeeded(int copies, int skip, int labels)
{
    // Besides giving 0 for a count that makes no sense, this keeps a zero out of the divisor.
    if (labels <= 0 || copies <= 0 || skip < 0)
        return 0;
    // Skipped labels take up room like copies, and a sheet begun counts whole: 30 copies after 5
    // skipped, at 24 labels a sheet, give (35 + 23) / 24 = 2. The wide type keeps the sum from
    // overflowing.
    const long long total = (long long)copies + skip;
    return int((total + labels - 1) / labels);
}

BOOL CDlgImpressionRep::OnInitDialog()
{
    // Set before the base class runs, because its data exchange writes the members into the
    // controls. The dialog thus opens on one full sheet, whatever these three held before;
    // m_nOutlines and m_nMarks keep the caller's values.
    m_nCopies = std::max(m_nLabels, 1);
    m_nSkip = 0;
    m_nOrder = 0;
    CDialog::OnInitDialog();
    m_spinCopies.SubclassDlgItem(IDC_SPIN_COPIES, this);
    m_spinCopies.SetBuddy(GetDlgItem(IDC_COPIES));
    // The arrows stop where the check does.
    m_spinCopies.SetRange32(1, kMaxCount);
    m_spinCopies.SetPos(m_nCopies);
    m_spinSkip.SubclassDlgItem(IDC_SPIN_SKIP, this);
    m_spinSkip.SetBuddy(GetDlgItem(IDC_SKIP));
    // The arrows stop at the last label of the first sheet, 23 for a sheet of 24.
    m_spinSkip.SetRange32(0, std::max(m_nLabels - 1, 0));
    m_spinSkip.SetPos(0);
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    const SheetLayout& l = m_layout;
    // SetLayout scales to the client width, so the control must be attached to its window by now.
    m_preview.SetLayout(l.origin.x, l.origin.y, l.step.x, l.step.y, l.size.cx, l.size.cy, l.sheet.cx, l.sheet.cy,
                        l.columns, l.rows, l.bElliptic);
    // No gap and a single group: the copies form one unbroken run after the skipped labels.
    m_preview.SetParams(m_nCopies, m_nSkip, 0, 1, 1);
    CheckDlgButton(IDC_REPEAT, 1);
    EnableRepeat(TRUE);
    if (m_bPreview)
        SetDlgItemText(IDOK, Utf8("Prévisualisation"));
    ShowSheets();
    return TRUE;
}

void CDlgImpressionRep::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COPIES, m_nCopies);
    // A range check must follow the transfer of its own field, since on failure it returns the
    // focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nCopies, 1, kMaxCount);
    DDX_Text(pDX, IDC_SKIP, m_nSkip);
    DDV_MinMaxInt(pDX, m_nSkip, 0, kMaxCount);
    DDX_Radio(pDX, IDC_ACROSS, m_nOrder);
    DDX_Check(pDX, IDC_OUTLINES, m_nOutlines);
    DDX_Check(pDX, IDC_MARKS, m_nMarks);
}

// The order only means something on a sheet of several columns and rows.
void CDlgImpressionRep::EnableRepeat(BOOL bOn)
{
    for (int id : {IDC_COPIES_LABEL, IDC_COPIES, IDC_SPIN_COPIES})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bOn);
    const BOOL bOrder = bOn && m_nColumns >= 2 && m_nRows >= 2;
    for (int id : {IDC_ACROSS, IDC_DOWN})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bOrder);
}

void CDlgImpressionRep::OnRepeat()
{
    const BOOL bOn = IsDlgButtonChecked(IDC_REPEAT) != 0;
    EnableRepeat(bOn);
    // Ticking the box proposes a full sheet again and clearing it a single copy; the skip is left
    // alone.
    m_nCopies = bOn ? std::max(m_nLabels, 1) : 1;
    SetDlgItemInt(IDC_COPIES, m_nCopies);
    OnValuesChange();
}

// The miniature follows the values as typed; one out of range leaves it as
// it was.
void CDlgImpressionRep::OnValuesChange()
{
    BOOL okCopies = FALSE, okSkip = FALSE;
    const int copies = int(GetDlgItemInt(IDC_COPIES, &okCopies));
    const int skip = int(GetDlgItemInt(IDC_SKIP, &okSkip));
    // The edit fields can report changes while OnInitDialog is still filling them, before the
    // preview has a window.
    if (m_preview.m_hWnd) {
        if (okCopies && copies <= kMaxCount) // none white below 1
            m_preview.SetCopies(copies);
        if (okSkip && skip >= 0 && skip <= kMaxCount)
            m_preview.SetSkip(skip);
        // The control takes 1 for across, the reverse of m_nOrder.
        m_preview.SetHorizontal(IsDlgButtonChecked(IDC_DOWN) ? 0 : 1);
    }
    ShowSheets();
}

// Shift-click: the copies end at that label; a plain click: the first copy
// starts there. A label before the first copy gives no copies, which OK
// refuses.
LRESULT CDlgImpressionRep::OnPreviewClick(WPARAM wParam, LPARAM lParam)
{
    BOOL okSkip = FALSE;
    const int skip = int(GetDlgItemInt(IDC_SKIP, &okSkip));
    const int index = int(lParam);
    if (wParam & MK_SHIFT) {
        // Both ends count: label index 9 with 4 skipped gives 9 - 4 + 1 = 6 copies. A skip that
        // cannot be read counts as 0.
        const int copies = index - (okSkip ? skip : 0) + 1;
        // Written as a signed number, since index 2 with 4 skipped gives -1.
        SetDlgItemInt(IDC_COPIES, UINT(copies), TRUE);
        if (copies > 1) {
            CheckDlgButton(IDC_REPEAT, 1);
            EnableRepeat(TRUE);
        }
    } else {
        // The index starts at 0, so it is also the number of labels before the one clicked.
        SetDlgItemInt(IDC_SKIP, UINT(index), TRUE);
    }
    OnValuesChange();
    return 1;
}

// Counted from the fields as typed; a value out of range shows no count, and
// OK refuses it with the range message.
void CDlgImpressionRep::ShowSheets()
{
    BOOL okCopies = FALSE, okSkip = FALSE;
    const int copies = int(GetDlgItemInt(IDC_COPIES, &okCopies));
    const int skip = int(GetDlgItemInt(IDC_SKIP, &okSkip));
    const bool valid = okCopies && okSkip && copies >= 1 && copies <= kMaxCount && skip >= 0 && skip <= kMaxCount;
    CString text;
    if (valid)
        text.Format("%d", SheetsNeeded(copies, skip, m_nLabels));
    SetDlgItemText(IDC_SHEETS, text);
}
