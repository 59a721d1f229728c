/*
 * Lets the user edit a page's format: paper, orientation, margins and fitting. Lengths come in as
 * document units, are shown in the user's unit through m_dFactor, and are converted back only in
 * OnOK. A change of paper or orientation runs OnPaperChange, which shows the size again, turns the
 * margins when the orientation differs and enables the controls that fit the paper. The caller
 * fills m_setup before showing the dialog and reads it after IDOK, together with m_bFit and
 * GetApplyToAll.
 */
#include "view/dialogs/CDlgPageSetup.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "drawing/DocUnits.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "document/CPaperSizeTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"

#include <cmath>
#include <iterator>

namespace {

// Indexes the edit, spin and unit id arrays below as well as m_edits and m_spins, so all of them
// must keep this order. The four margins must stay contiguous from kTop, as OnInitDialog fills
// them with kTop + i.
enum Field { kWidth, kHeight, kTop, kBottom, kLeft, kRight };

constexpr int kSetupEditIds[6] = {CDlgPageSetup::IDC_WIDTH, CDlgPageSetup::IDC_HEIGHT,
                             CDlgPageSetup::IDC_TOP,   CDlgPageSetup::IDC_BOTTOM,
                             CDlgPageSetup::IDC_LEFT,  CDlgPageSetup::IDC_RIGHT};
constexpr int kSetupSpinIds[6] = {461, 448, 2716, 2717, 2714, 2715};
constexpr int kUnitIds[6] = {375, 374, 378, 376, 380, 379};
constexpr double kMaxShown = 99999;

// The size list, in the order of the paper-size table: 24 standard sizes,
// the printer's paper, the custom size.
constexpr UINT kPaperNames[] = {51408, 51389, 51390, 51391, 51392, 51393, 51400, 51399, 51384,
                                51385, 51386, 51387, 51388, 51396, 51397, 51398, 51409, 51402,
                                51401, 51404, 51403, 51407, 51406, 51405, 51394, 51395};

// Without view services a default-built table is used, created once on first use, so callers
// always get a valid reference.
const CPaperSizeTable& PaperTable()
{
    if (CViewServices* pApp = ViewServices())
        return pApp->PaperSizes();
    static const CPaperSizeTable table;
    return table;
}

// The fallback 0.001 shows centimetres: 21000000 document units / 1000 * 0.001 = 21.
double UnitFactor()
{
    CViewServices* pApp = ViewServices();
    return pApp ? pApp->UnitTable().GetCurrentFactor() : 0.001;
}

void AddSetupField(CDialogTemplate& t, QGridLayout* grid, int row, const char* label, int field)
{
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* edit = t.Edit(kSetupEditIds[field], ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(edit, 40, 12);
    grid->addWidget(edit, row, 1);
    grid->addWidget(t.UpDown(kSetupSpinIds[field], UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
    // The "cm" is overwritten in OnInitDialog.
    grid->addWidget(t.Static(kUnitIds[field], "cm"), row, 3);
}

QGroupBox* PaperGroup(CDialogTemplate& t)
{
    auto* group = t.GroupBox(IDC_STATIC, "Papier");
    auto* grid = new QGridLayout(group);
    grid->addWidget(t.ComboBox(CDlgPageSetup::IDC_PAPER), 0, 0, 1, 4);
    AddSetupField(t, grid, 1, "&Largeur :", kWidth);
    AddSetupField(t, grid, 2, "Hau&teur :", kHeight);
    return group;
}

QGroupBox* OrientationGroup(CDialogTemplate& t)
{
    auto* group = t.GroupBox(IDC_STATIC, "Orientation de la page");
    auto* column = new QVBoxLayout(group);
    // WS_GROUP here opens the radio group and the one on the check box closes it. DDX_Radio counts
    // within the group, which gives 0 for portrait and 1 for landscape.
    column->addWidget(t.RadioButton(CDlgPageSetup::IDC_PORTRAIT, "P&ortrait",
                                    BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(CDlgPageSetup::IDC_LANDSCAPE, "P&aysage"));
    column->addWidget(t.CheckBox(CDlgPageSetup::IDC_HALF_TURN, Utf8("&Rotation 180°"),
                                 BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
    column->addStretch();
    return group;
}

QGroupBox* MarginGroup(CDialogTemplate& t)
{
    auto* group = t.GroupBox(IDC_STATIC, "Marges");
    auto* grid = new QGridLayout(group);
    AddSetupField(t, grid, 0, "&Haut :", kTop);
    AddSetupField(t, grid, 1, "&Bas :", kBottom);
    AddSetupField(t, grid, 2, "&Gauche :", kLeft);
    AddSetupField(t, grid, 3, "&Droite :", kRight);
    return group;
}

const bool registeredPageSetup = CDialogTemplate::Register(IDD_PAGE_SETUP, [](CDialogTemplate& t) {
    t.SetCaption("Format de la page");
    auto* grid = new QGridLayout;
    grid->addWidget(PaperGroup(t), 0, 0);
    grid->addWidget(OrientationGroup(t), 0, 1);
    grid->addWidget(MarginGroup(t), 1, 0);
    auto* checks = new QVBoxLayout;
    checks->addWidget(t.CheckBox(CDlgPageSetup::IDC_FIT, Utf8("Adapter à la &page physique")));
    checks->addWidget(t.CheckBox(CDlgPageSetup::IDC_ALL_PAGES, Utf8("Appliquer à &toutes les pages")));
    checks->addStretch();
    grid->addLayout(checks, 1, 1);
    auto* row = t.OkCancelRow();
    grid->addLayout(row, 2, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

UINT PaperSizeNameId(int index)
{
    return index >= 0 && index < int(std::size(kPaperNames)) ? kPaperNames[index] : 0;
}

// The half turn and fit boxes need no handler, since DoDataExchange reads them.
BEGIN_MESSAGE_MAP(CDlgPageSetup, CDialog)
    ON_CBN_SELCHANGE(IDC_PAPER, OnPaperChange)
    ON_BN_CLICKED(IDC_PORTRAIT, OnPaperChange)
    ON_BN_CLICKED(IDC_LANDSCAPE, OnPaperChange)
    ON_BN_CLICKED(IDC_ALL_PAGES, OnApplyToAll)
END_MESSAGE_MAP()

void CDlgPageSetup::DoDataExchange(CDataExchange* pDX)
{
    // The six numeric edits are not exchanged here: they are read and written directly with
    // GetValue and SetValue, so UpdateData leaves them alone.
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PAPER, m_setup.paperIndex);
    DDX_Check(pDX, IDC_HALF_TURN, m_setup.halfTurn);
    DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
    DDX_Check(pDX, IDC_FIT, m_bFit);
}

BOOL CDlgPageSetup::OnInitDialog()
{
    // Needed before any length is shown, both for the margins below and in OnPaperChange.
    m_dFactor = UnitFactor();
    m_paper.SubclassDlgItem(IDC_PAPER, this);
    CDialog::OnInitDialog();
    CString unit;
    if (CViewServices* pApp = ViewServices())
        unit = pApp->UnitTable().GetCurrentUnitName();
    for (int i = 0; i < 6; ++i) {
        SetDlgItemText(kUnitIds[i], unit);
        m_edits[i].SubclassDlgItem(kSetupEditIds[i], this);
        m_spins[i].SubclassDlgItem(kSetupSpinIds[i], this);
        m_edits[i].SetRange(0, kMaxShown);
        m_spins[i].SetBuddy(&m_edits[i]);
        m_spins[i].SetRange(0, kMaxShown);
        // A spin click moves width and height by 1 and a margin by 0.5, in the user's unit.
        m_spins[i].SetStep(i <= kHeight ? 1.0 : 0.5);
    }
    // The list position is used as the index into the paper-size table, so the names must go in in
    // table order.
    for (UINT id : kPaperNames) {
        CString name;
        name.LoadString(id);
        m_paper.AddString(name);
    }
    m_nOrientation = m_setup.portrait ? 0 : 1;
    const int margins[4] = {m_setup.top, m_setup.bottom, m_setup.left, m_setup.right};
    for (int i = 0; i < 4; ++i)
        m_edits[kTop + i].SetValue(margins[i] / 1000.0 * m_dFactor);
    m_bApplyToAll = 0;
    // Comes after the list is filled, so that the stored paper index has an entry to select.
    UpdateData(FALSE);
    // Fills width and height and enables the controls. The radios already match m_nOrientation, so
    // the margins turn here only if the printer's paper imposes another orientation.
    OnPaperChange();
    return TRUE;
}

// Relies on the last two table entries being the printer's paper and the custom size: with 26
// entries, 24 and 25. Only the custom size can be typed. Neither of the two lets the user choose
// an orientation, and the printer's paper also locks the fit box that OnPaperChange has checked.
void CDlgPageSetup::EnableForPaper(int count)
{
    const bool custom = m_setup.paperIndex == count - 1;
    const bool printer = m_setup.paperIndex == count - 2;
    for (int i = kWidth; i <= kHeight; ++i) {
        m_edits[i].EnableWindow(custom);
        m_spins[i].EnableWindow(custom);
    }
    GetDlgItem(IDC_PORTRAIT)->EnableWindow(!custom && !printer);
    GetDlgItem(IDC_LANDSCAPE)->EnableWindow(!custom && !printer);
    GetDlgItem(IDC_FIT)->EnableWindow(!printer);
}

// The margins turn a quarter with the page.
void CDlgPageSetup::TurnMargins(int formerOrientation)
{
    if (m_nOrientation == formerOrientation)
        return;
    // All four values are read before any is written, because each edit receives the value of
    // another. Going to landscape, top 1, bottom 2, left 3, right 4 become top 4, bottom 3, left
    // 1, right 2; going back restores the first set.
    const double t = m_edits[kTop].GetValue(), b = m_edits[kBottom].GetValue();
    const double l = m_edits[kLeft].GetValue(), r = m_edits[kRight].GetValue();
    const bool toLandscape = m_nOrientation == 1;
    m_edits[kTop].SetValue(toLandscape ? r : l);
    m_edits[kBottom].SetValue(toLandscape ? l : r);
    m_edits[kLeft].SetValue(toLandscape ? t : b);
    m_edits[kRight].SetValue(toLandscape ? b : t);
}

void CDlgPageSetup::OnPaperChange()
{
    // Taken before UpdateData overwrites m_nOrientation with the radio just clicked; TurnMargins
    // compares the two.
    const int former = m_nOrientation;
    UpdateData(TRUE);
    const CPaperSizeTable& table = PaperTable();
    const int count = table.GetCount();
    const bool custom = m_setup.paperIndex == count - 1;
    const CSize size = custom ? m_setup.size : table.GetAt(m_setup.paperIndex);
    m_dShownWidth = size.cx / 1000.0 * m_dFactor;
    m_dShownHeight = size.cy / 1000.0 * m_dFactor;
    // The printer's own orientation replaces the one read from the radios. This must come before
    // the size is shown and the margins are turned, as both depend on it.
    if (m_setup.paperIndex == count - 2) {
        m_nOrientation = table.IsPrinterPortrait() ? 0 : 1;
        m_bFit = 1;
    }
    EnableForPaper(count);
    // The table's sizes are upright; the custom size is given as it lies.
    const bool across = !custom && m_nOrientation == 1;
    // Only the display is swapped: a 21 x 29.7 paper in landscape shows 29.7 x 21, while
    // m_dShownWidth and m_dShownHeight stay 21 and 29.7 for OnOK to store.
    m_edits[kWidth].SetValue(across ? m_dShownHeight : m_dShownWidth);
    m_edits[kHeight].SetValue(across ? m_dShownWidth : m_dShownHeight);
    TurnMargins(former);
    // Sends the orientation and fit flag, possibly changed above, back to the controls.
    UpdateData(FALSE);
}

// The box is not part of DoDataExchange, so the flag follows it click by click from the 0 set in
// OnInitDialog.
void CDlgPageSetup::OnApplyToAll() { m_bApplyToAll = IsDlgButtonChecked(IDC_ALL_PAGES) ? 1 : 0; }

// Margins are rounded rather than truncated back to document units: the
// edits hold single-precision values, and a margin must not shrink by one
// unit each time the dialog is confirmed.
void CDlgPageSetup::OnOK()
{
    UpdateData(TRUE);
    const double w = m_edits[kWidth].GetValue(), h = m_edits[kHeight].GetValue();
    // Only a custom size is taken from the edits. For a listed paper they may show the sides
    // swapped, so the upright values from OnPaperChange are kept.
    if (m_setup.paperIndex == PaperTable().GetCount() - 1) {
        m_dShownWidth = w;
        m_dShownHeight = h;
    }
    const double t = m_edits[kTop].GetValue(), b = m_edits[kBottom].GetValue();
    const double l = m_edits[kLeft].GetValue(), r = m_edits[kRight].GetValue();
    // Margins that leave no page keep the dialog open, and say which.
    if (w - l - r < 0 || h - b - t < 0) {
        CString pair, message;
        pair.LoadString(w - l - r < 0 ? IDS_MARGINS_LEFT_RIGHT : IDS_MARGINS_TOP_BOTTOM);
        AfxFormatString1(message, IDS_MARGINS_EXCEED_PAGE, pair);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        // When both pairs are too large, the left and right one is reported first. Margins that
        // add up to exactly the page size pass the test.
        m_edits[w - l - r < 0 ? kLeft : kTop].SetFocus();
        return;
    }
    // Nothing is written to the lengths in m_setup before the check above has passed, so a refused
    // OK leaves them as they were.
    m_setup.top = DeviceToDoc(t, m_dFactor);
    m_setup.bottom = DeviceToDoc(b, m_dFactor);
    m_setup.left = DeviceToDoc(l, m_dFactor);
    m_setup.right = DeviceToDoc(r, m_dFactor);
    m_setup.size.cx = DeviceToDoc(m_dShownWidth, m_dFactor);
    m_setup.size.cy = DeviceToDoc(m_dShownHeight, m_dFactor);
    m_setup.portrait = m_nOrientation == 0 ? 1 : 0;
    // Comes last because it works from the margins, paper index and orientation just stored.
    FitMarginsToPrinter(m_setup.top, m_setup.bottom, m_setup.left, m_setup.right, m_setup.paperIndex,
                        m_setup.portrait, 0);
    EndDialog(IDOK);
}
