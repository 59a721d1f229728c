/*
 * Runs a two-tab dialog that edits the border and the fill of a frame. The outer dialog holds the
 * values in its public members; the two child pages have no copies and read and write those
 * members through m_pOwner. SetFrameSettings must therefore be called before the dialog opens, and
 * the Get methods write the result into a record afterwards. Colour editors report through
 * WM_COLORCHANGED and change the members at once, so these can hold edited values even after
 * "Annuler".
 */
#include "view/dialogs/CDlgCadre.h"

#include "platform/afx/Utf8Text.h"
#include "view/dialogs/color/CCtrlCouleur.h"
#include "widgets/ControlMessages.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"
#include "view/dialogs/FramePlacement.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// An empty label that only reserves room in the grid; the colour editor is a separate child window
// laid over it.
QLabel* ColorFrame(CDialogTemplate& t, int id)
{
    QLabel* frame = t.Static(id, "");
    frame->setMinimumSize(t.DialogUnits(90, 40));
    return frame;
}

const bool registeredCadre = CDialogTemplate::Register(IDD_BORDER_AND_FILL, [](CDialogTemplate& t) {
    t.SetCaption("Bordure et remplissage");
    auto* column = new QVBoxLayout;
    column->addWidget(t.TabControl(CDlgCadre::IDC_TAB));
    QLabel* frame = t.Static(CDlgCadre::IDC_PAGE_FRAME, "");
    frame->setMinimumSize(t.DialogUnits(170, 100));
    column->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "&Valider", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "&Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

const bool registeredCadreBord = CDialogTemplate::Register(IDD_FRAME_BORDER, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    // This button and "Cadre" form the group that DDX_Radio numbers 0 and 1. The thickness field
    // ends it with its own WS_GROUP.
    grid->addWidget(t.RadioButton(CDlgCadreBord::IDC_NONE, "Pas de cadre", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                    0, 0);
    grid->addWidget(t.RadioButton(CDlgCadreBord::IDC_FRAME, "Cadre"), 1, 0);
    auto* thickness = t.GroupBox(CDlgCadreBord::IDC_THICKNESS_GROUP, Utf8("Épaisseur (points)"));
    auto* inner = new QHBoxLayout(thickness);
    QLineEdit* field = t.Edit(CDlgCadreBord::IDC_THICKNESS, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(field, 30, 12);
    inner->addWidget(field);
    inner->addWidget(t.UpDown(CDlgCadreBord::IDC_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY |
                                                           UDS_SETBUDDYINT));
    grid->addWidget(thickness, 2, 0);
    grid->addWidget(t.CheckBox(CDlgCadreBord::IDC_RELIEF, "Relief"), 3, 0);
    auto* sides = new QHBoxLayout;
    const char* names[4] = {"&1", "&2", "&3", "&4"};
    // The four ids must stay consecutive: the page reaches side i as IDC_SIDE_FIRST + i, in the
    // order left, top, right, bottom used by m_sides and kSideBits.
    for (int i = 0; i < 4; ++i)
        sides->addWidget(t.CheckBox(CDlgCadreBord::IDC_SIDE_FIRST + i, names[i]));
    grid->addLayout(sides, 0, 1, 2, 1);
    grid->addWidget(ColorFrame(t, CDlgCadreBord::IDC_COLOR), 2, 1, 2, 1);
    t.SetLayout(grid);
});

const bool registeredCadreFill = CDialogTemplate::Register(IDD_FRAME_FILL, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    // The index in m_nFill follows the order of creation, not the ids, which are not in sequence.
    // Moving one of these four buttons would change what 0 to 3 mean.
    grid->addWidget(t.RadioButton(CDlgCadreFill::IDC_NONE, "&Aucun remplissage",
                                  BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                    0, 0);
    grid->addWidget(t.RadioButton(CDlgCadreFill::IDC_UNIFORM, "Couleur &uniforme"), 1, 0);
    grid->addWidget(t.RadioButton(CDlgCadreFill::IDC_ROWS, Utf8("Alterné &horizontalement")), 2, 0);
    grid->addWidget(t.RadioButton(CDlgCadreFill::IDC_COLUMNS, Utf8("Alterné &verticalement")), 3, 0);
    grid->addWidget(ColorFrame(t, CDlgCadreFill::IDC_FIRST_COLOR), 0, 1, 2, 1);
    grid->addWidget(ColorFrame(t, CDlgCadreFill::IDC_SECOND_COLOR), 2, 1, 2, 1);
    t.SetLayout(grid);
});

// The picture of a side check: a square whose one edge is drawn in red, on
// the button's own face.
QIcon SideIcon(int side, const QColor& face)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(face);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(2, 2, 11, 11);
    painter.setPen(QPen(Qt::red, 2));
    // The edges are in the order of the side checks: left, top, right, bottom. side must be 0 to
    // 3, as it indexes this array directly.
    const QLine edges[4] = {{2, 2, 2, 13}, {2, 2, 13, 2}, {13, 2, 13, 13}, {2, 13, 13, 13}};
    painter.drawLine(edges[side]);
    return QIcon(pixmap);
}

// Creates a colour editor over the label frameId and gives its ownership to the calling page. The
// group number and the starting colour are set before Create, so they are in place while the
// window is being built. ReserveFrame gets a plain pointer and the page keeps the only unique_ptr.
std::unique_ptr<CCtrlCouleur> MakeEditor(CWnd* parent, int group, COLORREF color, int frameId)
{
    auto editor = std::make_unique<CCtrlCouleur>(parent);
    editor->m_nKind = group;
    editor->m_color = color;
    editor->Create(IDD_COLOR_EDITOR, parent);
    ReserveFrame(*parent, frameId, {editor.get()});
    return editor;
}

} // namespace

// --- The dialog ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCadre, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgCadre::IDC_TAB, OnTabChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgCadre::CDlgCadre(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgCadre::~CDlgCadre() = default;

void CDlgCadre::SetFrameSettings(const CSettings& record, BOOL bPlainFrame)
{
    m_bPlainFrame = bPlainFrame;
    // With a fill kind set, the style counts from 0 for one uniform colour, so the radio index is
    // one higher: style 1, the alternating rows, gives 1 + 1 = 2. GetFillSettings subtracts the
    // same 1.
    m_nFill = (record.m_fillKind != 0 ? 1 : 0) + record.m_fillStyle;
    m_nBorder = record.m_lineWidth != 0 ? 1 : 0;
    // The flags are read only when there is a line; otherwise relief and sides keep what the
    // members already hold.
    if (m_nBorder) {
        // Either bit of kReliefFlags is enough for relief. The side bits work the other way round,
        // a set bit meaning a side left out: flags of 40 = 8 + 32 drop left and right and keep top
        // and bottom.
        m_bRelief = (record.m_dashStyle & kReliefFlags) != 0;
        for (int i = 0; i < 4; ++i)
            m_sides[i] = (record.m_dashStyle & kSideBits[i]) == 0;
    }
    // A record without a line has width 0, which becomes 1 here, so a border switched on later
    // starts with a usable thickness.
    m_nThickness = std::clamp(record.m_lineWidth, 1, 10);
    m_lineColor = record.m_lineColor;
    m_fillColor = record.m_fillColor;
    m_secondColor = record.m_secondColor;
}

// Writes the thickness whatever m_nBorder holds, so it is m_nBorder that tells "Pas de cadre"
// apart, not the width in the record.
void CDlgCadre::GetBorderSettings(CSettings& record) const
{
    record.m_lineWidth = record.m_lineWidthPt = m_nThickness;
    record.m_lineColor = m_lineColor;
    // Builds the flags that SetFrameSettings takes apart: relief with only the left side missing
    // gives 6 + 8 = 14. The whole dash style is replaced, so other bits it held are lost.
    int flags = m_bRelief ? kReliefFlags : 0;
    for (int i = 0; i < 4; ++i)
        if (!m_sides[i])
            flags += kSideBits[i];
    record.m_dashStyle = flags;
}

void CDlgCadre::GetFillSettings(CSettings& record) const
{
    record.m_fillKind = m_nFill != 0 ? kFillSolid : 0;
    record.m_fillStyle = m_nFill - 1;
    record.m_fillColor = m_fillColor;
    record.m_secondColor = m_secondColor;
}

BOOL CDlgCadre::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_TAB, this);
    // The order of insertion gives the tab numbers that ShowTab expects: 0 for the border, 1 for
    // the fill.
    for (UINT caption : {IDS_TAB_BORDER, IDS_TAB_FILL}) {
        CString text;
        text.LoadString(caption);
        m_tab.InsertItem(m_tab.GetItemCount(), text);
    }
    m_tab.SetCurSel(0);
    // The dialog owns both pages and is also their parent window and value store. Both stay alive
    // while the tabs change, so the hidden page keeps its controls as they were.
    m_border = std::make_unique<CDlgCadreBord>(this);
    m_fill = std::make_unique<CDlgCadreFill>(this);
    m_border->Create(IDD_FRAME_BORDER, this);
    m_fill->Create(IDD_FRAME_FILL, this);
    // Both pages share the one reserved area and ShowTab picks the visible one, which is why they
    // must exist before it is called.
    ReserveFrame(*this, IDC_PAGE_FRAME, {m_border.get(), m_fill.get()});
    ShowTab(0);
    return TRUE;
}

void CDlgCadre::ShowTab(int tab)
{
    CWnd* page = tab == 0 ? static_cast<CWnd*>(m_border.get()) : m_fill.get();
    ShowPageOverFrame(*this, IDC_PAGE_FRAME, page, {m_border.get(), m_fill.get()});
}

void CDlgCadre::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A WM_SIZE can arrive before OnInitDialog has attached the tab control, and GetCurSel needs
    // its window.
    if (m_tab.m_hWnd)
        PlaceOverFrame(*this, IDC_PAGE_FRAME, m_tab.GetCurSel() == 0 ? static_cast<CWnd*>(m_border.get()) : m_fill.get());
}

void CDlgCadre::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    // TCN_SELCHANGE comes after the selection has moved, so GetCurSel already gives the new tab.
    ShowTab(m_tab.GetCurSel());
    *pResult = 0;
}

// Both pages give their values; a thickness out of range keeps the dialog open.
void CDlgCadre::OnOK()
{
    // UpdateData writes the controls of each page into the members of this dialog. If the border
    // page fails its range check the fill page is not read, and values already stored are not
    // taken back.
    if (!m_border->UpdateData(TRUE) || !m_fill->UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

// --- "Bordure" -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCadreBord, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreBord::IDC_NONE, CDlgCadreBord::IDC_NONE, OnBorderChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreBord::IDC_FRAME, CDlgCadreBord::IDC_FRAME, OnBorderChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreBord::IDC_SIDE_FIRST, CDlgCadreBord::IDC_SIDE_LAST, OnSide)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgCadreBord::CDlgCadreBord(CDlgCadre* pOwner) : CDialog(IDD_FRAME_BORDER, pOwner), m_pOwner(pOwner) {}

// Defined here because CCtrlCouleur is only declared in the header, and unique_ptr needs the
// complete type to delete the editor.
CDlgCadreBord::~CDlgCadreBord() = default;

// Enter or Escape inside the page would otherwise end the page itself; both are passed on to the
// surrounding dialog.
void CDlgCadreBord::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgCadreBord::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

void CDlgCadreBord::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    CDlgCadre& d = *m_pOwner;
    DDX_Radio(pDX, IDC_NONE, d.m_nBorder);
    DDX_Text(pDX, IDC_THICKNESS, d.m_nThickness);
    // The range check must directly follow the exchange of the same field, since a failure returns
    // the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, d.m_nThickness, 0, 10);
    DDX_Check(pDX, IDC_RELIEF, d.m_bRelief);
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, IDC_SIDE_FIRST + i, d.m_sides[i]);
}

BOOL CDlgCadreBord::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i)
        if (auto* side = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_SIDE_FIRST + i)->m_hWnd))
            side->setIcon(SideIcon(i, side->palette().color(QPalette::Button)));
    m_spin.SubclassDlgItem(IDC_SPIN, this);
    m_spin.SetBuddy(GetDlgItem(IDC_THICKNESS));
    m_spin.SetRange32(1, 9);
    // With UDS_SETBUDDYINT the spin control writes its position into the buddy field, so the buddy
    // has to be set before this call.
    m_spin.SetPos(m_pOwner->m_nThickness);
    m_editor = MakeEditor(this, 10, m_pOwner->m_lineColor, IDC_COLOR);
    // Comes last because it also shows or hides the colour editor, which has to exist by then.
    ShowBorderControls();
    return TRUE;
}

void CDlgCadreBord::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceOverFrame(*this, IDC_COLOR, m_editor.get());
}

void CDlgCadreBord::ShowBorderControls()
{
    const BOOL frame = m_pOwner->m_nBorder == 1;
    // The four side checks are left out on purpose of this list: they stay usable without a frame,
    // since checking one brings the frame back through OnSide.
    for (int id : {IDC_THICKNESS_GROUP, IDC_THICKNESS, IDC_SPIN, IDC_RELIEF})
        GetDlgItem(id)->EnableWindow(frame);
    // The page can be asked for its state before the editor has been created.
    if (m_editor && m_editor->m_hWnd) {
        m_editor->ShowWindow(frame ? SW_SHOW : SW_HIDE);
        m_editor->EnableWindow(frame);
        PlaceOverFrame(*this, IDC_COLOR, m_editor.get());
    }
}

void CDlgCadreBord::OnBorderChoice(UINT nID)
{
    // Saves the typed thickness and the relief first; the UpdateData(FALSE) below rewrites all the
    // controls and would otherwise put the old values back.
    UpdateData(TRUE);
    const int checked = nID == IDC_FRAME ? 1 : 0;
    // "Cadre" checks all four sides and "Pas de cadre" clears them, so the radio and the checks
    // always agree after a click here.
    for (int i = 0; i < 4; ++i)
        m_pOwner->m_sides[i] = checked;
    m_pOwner->m_nBorder = checked;
    UpdateData(FALSE);
    ShowBorderControls();
}

// The last side unchecked leaves no frame; a side checked brings it back.
void CDlgCadreBord::OnSide(UINT)
{
    CDlgCadre& d = *m_pOwner;
    // Reads only the side checks instead of calling UpdateData, so a half-typed thickness brings
    // up no range message.
    for (int i = 0; i < 4; ++i)
        d.m_sides[i] = IsDlgButtonChecked(IDC_SIDE_FIRST + i) != 0;
    const int border = std::any_of(std::begin(d.m_sides), std::end(d.m_sides), [](int s) { return s != 0; }) ? 1 : 0;
    // Nothing else changes while at least one side stays checked. From left alone, unchecking left
    // turns 1 into 0 and goes on to switch the radios.
    if (border == d.m_nBorder)
        return;
    d.m_nBorder = border;
    // The radios are set directly, without going through OnBorderChoice, which would give all four
    // sides the same state and undo a single side just checked.
    CheckDlgButton(IDC_NONE, border ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_FRAME, border ? BST_CHECKED : BST_UNCHECKED);
    ShowBorderControls();
}

LRESULT CDlgCadreBord::OnColorChanged(WPARAM, LPARAM lParam)
{
    // The page has a single editor, so the message needs no test of its sender; the new colour
    // comes in lParam.
    m_pOwner->m_lineColor = COLORREF(lParam);
    return 1;
}

// --- "Remplissage" -------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCadreFill, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreFill::IDC_ROWS, CDlgCadreFill::IDC_ROWS, OnFillChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreFill::IDC_COLUMNS, CDlgCadreFill::IDC_COLUMNS, OnFillChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreFill::IDC_NONE, CDlgCadreFill::IDC_UNIFORM, OnFillChoice)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgCadreFill::CDlgCadreFill(CDlgCadre* pOwner) : CDialog(IDD_FRAME_FILL, pOwner), m_pOwner(pOwner) {}

// Defined here for the same reason as in the border page: deleting the editors needs the complete
// CCtrlCouleur.
CDlgCadreFill::~CDlgCadreFill() = default;

void CDlgCadreFill::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgCadreFill::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

void CDlgCadreFill::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NONE, m_pOwner->m_nFill);
}

BOOL CDlgCadreFill::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The numbers 8 and 9 mark the first and second colour, and OnColorChanged tells them apart by
    // the same 9.
    m_editors[0] = MakeEditor(this, 8, m_pOwner->m_fillColor, IDC_FIRST_COLOR);
    // A plain text frame has one colour: the alternating fills are for tables and cells.
    if (m_pOwner->m_bPlainFrame) {
        // The buttons are hidden rather than left out, so the numbering of the radio group is the
        // same for every kind of frame.
        GetDlgItem(IDC_ROWS)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_COLUMNS)->ShowWindow(SW_HIDE);
    } else {
        m_editors[1] = MakeEditor(this, 9, m_pOwner->m_secondColor, IDC_SECOND_COLOR);
    }
    ShowEditors();
    return TRUE;
}

void CDlgCadreFill::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceOverFrame(*this, IDC_FIRST_COLOR, m_editors[0].get());
    // The second editor stays null for a plain frame, so PlaceOverFrame has to accept a null
    // window here.
    PlaceOverFrame(*this, IDC_SECOND_COLOR, m_editors[1].get());
}

void CDlgCadreFill::ShowEditors()
{
    const int fill = m_pOwner->m_nFill;
    for (int i = 0; i < 2; ++i)
        if (m_editors[i] && m_editors[i]->m_hWnd) {
            // Editor i is needed from fill i + 1 upwards: 0 shows none, 1 the first only, 2 and 3
            // both.
            m_editors[i]->ShowWindow(fill >= i + 1 ? SW_SHOW : SW_HIDE);
            PlaceOverFrame(*this, i == 0 ? IDC_FIRST_COLOR : IDC_SECOND_COLOR, m_editors[i].get());
        }
}

void CDlgCadreFill::OnFillChoice(UINT)
{
    // ShowEditors decides from m_nFill, so the new choice must be stored before it runs.
    UpdateData(TRUE);
    ShowEditors();
}

LRESULT CDlgCadreFill::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 9)
        m_pOwner->m_secondColor = COLORREF(lParam);
    else
        m_pOwner->m_fillColor = COLORREF(lParam);
    return 1;
}
