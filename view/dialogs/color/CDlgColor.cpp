/*
 * Runs the colour dialog's window: six target buttons, two page dialogs on tabs, a pipette and
 * three check boxes. The caller gives colour, style record and kind through SetColor before the
 * window is created; UpdateFromSelection then works out which buttons the selection can use, and
 * the kind says which one is lit. A pick from a page or the pipette ends in ColorChanged, which
 * stores it and sends it to the main frame unless the kind is 0. m_bUpdating is shared by these
 * paths: while it is FALSE, ColorChanged ignores what the pages report.
 */
#include "view/dialogs/color/CDlgColor.h"

#include "view/CViewFrame.h"
#include "view/CViewServices.h"
#include "widgets/ColorBitmaps.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "undo/CExtrusionTask.h"
#include "view/CTavixView.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/ColorMappedBitmap.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

IMPLEMENT_DYNAMIC(CDlgColor, CDialog)

BEGIN_MESSAGE_MAP(CDlgColor, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgColor::IDC_TAB, OnTabChange)
    ON_BN_CLICKED(CDlgColor::IDC_NO_FILL, OnNoFill)
    ON_BN_CLICKED(CDlgColor::IDC_NO_SHADOW, OnNoShadow)
    ON_BN_CLICKED(CDlgColor::IDC_NO_OUTLINE, OnNoOutline)
    ON_BN_CLICKED(ID_PIPETTE, OnPipette)
    ON_COMMAND_RANGE(CDlgColor::IDC_BUTTON_FIRST, CDlgColor::IDC_BUTTON_LAST, OnColorButton)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_ACTIVATE, OnActivate)
END_MESSAGE_MAP()

namespace {

QIcon MappedIcon(UINT bitmap, bool mapRed, COLORREF color)
{
    const QImage image = ColorControlBitmap(bitmap);
    return QIcon(QPixmap::fromImage(mapRed ? MapBitmapColors(image, color) : MapBitmapFace(image)));
}

void SetButtonIcon(CWnd* button, const QIcon& icon)
{
    if (auto* b = button ? qobject_cast<QAbstractButton*>(button->m_hWnd) : nullptr) {
        b->setIcon(icon);
        b->setIconSize(QSize(24, 22));
    }
}

const bool colorDialogRegistered = CDialogTemplate::Register(IDD_COLOR, [](CDialogTemplate& t) {
    t.SetCaption("Couleurs");
    auto* main = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    for (int i = 0; i < CDlgColor::kButtons; ++i) {
        // WS_GROUP on the first button and again on the pipette box marks off the six as one radio
        // group. They start hidden, as UpdateFromSelection shows the ones on offer.
        QRadioButton* b = t.RadioButton(CDlgColor::IDC_BUTTON_FIRST + i, "",
                                        BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0));
        b->hide();
        top->addWidget(b);
    }
    top->addStretch();
    QCheckBox* pipette = t.CheckBox(ID_PIPETTE, "", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP);
    pipette->setToolTip(QString::fromUtf8("Pipette"));
    top->addWidget(pipette);
    main->addLayout(top);
    main->addWidget(t.TabControl(CDlgColor::IDC_TAB));
    QLabel* frame = t.Static(CDlgColor::IDC_PAGE_FRAME, "");
    frame->setMinimumSize(300, 250);
    main->addWidget(frame, 1);
    auto* checks = new QHBoxLayout;
    QCheckBox* noFill = t.CheckBox(CDlgColor::IDC_NO_FILL, "Pas de remplissage");
    QCheckBox* noOutline = t.CheckBox(CDlgColor::IDC_NO_OUTLINE, "Pas de contour");
    QCheckBox* noShadow = t.CheckBox(CDlgColor::IDC_NO_SHADOW, "Supprimer l'ombre");
    for (QCheckBox* c : {noFill, noOutline, noShadow}) {
        c->hide();
        checks->addWidget(c);
    }
    checks->addStretch();
    checks->addWidget(t.Button(IDOK, "Fermer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    main->addLayout(checks);
    t.SetLayout(main);
});

} // namespace

// The screen pixel under the pointer: the X server's screen, or, where the
// platform gives none (Wayland), the program's own window under the pointer.
COLORREF ScreenPixelUnderCursor()
{
    const QPoint pos = QCursor::pos();
    if (QScreen* screen = QGuiApplication::screenAt(pos)) {
        // grabWindow counts from the screen's own corner: on a screen that starts at x = 1920, a
        // pointer at 2000 is local x = 80.
        const QPoint local = pos - screen->geometry().topLeft();
        const QImage image = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        if (!image.isNull() && image.width() > 0) {
            const QRgb p = image.pixel(0, 0);
            return RGB(qRed(p), qGreen(p), qBlue(p));
        }
    }
    if (QWidget* w = QApplication::widgetAt(pos)) {
        QWidget* top = w->window();
        const QImage image = top->grab().toImage();
        // The grabbed picture is in device pixels while Qt's positions are logical: at a ratio of
        // 2, window point (100, 50) is image pixel (200, 100).
        const QPoint local = top->mapFromGlobal(pos) * image.devicePixelRatio();
        if (image.rect().contains(local)) {
            const QRgb p = image.pixel(local);
            return RGB(qRed(p), qGreen(p), qBlue(p));
        }
    }
    return 0;
}

// Rebuilding from the three channels clears the high byte before the flag goes in: red 0x000000FF
// becomes 0x020000FF, and black becomes 0x02000000, which differs from the 0 that ends a list of
// recent colours.
COLORREF PaletteColorUnderCursor()
{
    const COLORREF c = ScreenPixelUnderCursor();
    return RGB(GetRValue(c), GetGValue(c), GetBValue(c)) | 0x02000000;
}

void ShowPipetteBitmap(CWnd& button) { SetButtonIcon(&button, MappedIcon(IDB_PIPETTE, false, 0)); }

CDlgColor::CDlgColor(CWnd* pParent) : CDialog(IDD_COLOR, pParent) {}

// The pages are made in OnInitDialog and owned here; both pointers are null, and the deletes do
// nothing, if the window was never created. m_pSettings and m_pView are not deleted here.
CDlgColor::~CDlgColor()
{
    delete m_pUsual;
    delete m_pFull;
}

CTavixView* CDlgColor::TargetView() const
{
    if (m_pView)
        return m_pView;
    CViewServices* app = ViewServices();
    return app ? app->GetActiveTavixView() : nullptr;
}

CTavixDoc* CDlgColor::RecentColorsDocument()
{
    CViewServices* app = ViewServices();
    return app ? app->GetActiveDocument() : nullptr;
}

// Asks the group itself first, then its direct children until one says yes; null children are
// passed over and a null group counts as no.
bool CDlgColor::SelectionHasExtrusion(CTmpGroup* group)
{
    if (!group)
        return false;
    if (group->HasExtrusion())
        return true;
    POSITION pos = nullptr;
    group->GetFirstChildPosition(&pos);
    while (pos)
        if (CDraw* child = group->GetNextChild(&pos); child && child->HasExtrusion())
            return true;
    return false;
}

// Only stores; the controls are not touched. m_rgb is a second copy of the colour: the pipette
// preview writes m_color alone, so OnPipette can go back to m_rgb when it is turned off.
void CDlgColor::SetColor(COLORREF color, CSettings* pSettings, int kind)
{
    m_color = color;
    m_rgb[0] = GetRValue(color), m_rgb[1] = GetGValue(color), m_rgb[2] = GetBValue(color);
    m_pSettings = pSettings;
    m_nKind = kind;
}

void CDlgColor::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    int pipette = m_bPipette;
    DDX_Check(pDX, ID_PIPETTE, pipette);
    m_bPipette = pipette;
}

BOOL CDlgColor::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kButtons; ++i) {
        m_buttons[i].SubclassDlgItem(IDC_BUTTON_FIRST + i, this);
        SetButtonIcon(&m_buttons[i], MappedIcon(IDB_COLOR_BUTTON + i, false, 0));
    }
    // The buttons must be attached by now, since UpdateFromSelection skips those with no window.
    // The pages don't exist yet, so its call of ShowOnVisiblePage does nothing; each page reads
    // GetColor when it is created.
    if (m_pSettings)
        UpdateFromSelection();
    m_tab.SubclassDlgItem(IDC_TAB, this);
    CString usual, other;
    usual.LoadString(IDS_USUAL_COLORS);
    other.LoadString(IDS_OTHER_COLORS);
    m_tab.InsertItem(0, usual);
    m_tab.InsertItem(1, other);
    m_pUsual = new CDlgPaletteUsuelle(this);
    m_pFull = new CDlgPaletteFull(this);
    m_pUsual->Create(IDD_USUAL_COLORS, this);
    m_pFull->Create(IDD_OTHER_COLORS, this);
    m_pFull->ShowWindow(SW_HIDE);
    // The page frame is at least as large as either page needs.
    if (CWnd* frame = GetDlgItem(IDC_PAGE_FRAME))
        frame->m_hWnd->setMinimumSize(frame->m_hWnd->minimumSize()
                                          .expandedTo(m_pUsual->m_hWnd->minimumSizeHint())
                                          .expandedTo(m_pFull->m_hWnd->minimumSizeHint()));
    m_tab.SetCurSel(0);
    ShowPage(0);
    if (CWnd* pipette = GetDlgItem(ID_PIPETTE))
        ShowPipetteBitmap(*pipette);
    return TRUE;
}

void CDlgColor::ShowPage(int tab)
{
    CDialog* show = tab == 0 ? static_cast<CDialog*>(m_pUsual) : m_pFull;
    CDialog* hide = tab == 0 ? static_cast<CDialog*>(m_pFull) : m_pUsual;
    if (!show)
        return;
    if (hide && hide->m_hWnd)
        hide->ShowWindow(SW_HIDE);
    if (CWnd* frame = GetDlgItem(IDC_PAGE_FRAME)) {
        CRect rc;
        frame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        show->MoveWindow(&rc);
    }
    show->ShowWindow(SW_SHOW);
}

// The layout places the page frame once the window has its size: the shown page follows it.
void CDlgColor::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_tab.m_hWnd)
        ShowPage(m_tab.GetCurSel());
}

void CDlgColor::OnTabChange(NMHDR*, LRESULT* pResult)
{
    ShowPage(m_tab.GetCurSel());
    *pResult = 0;
}

bool CDlgColor::SelectionHasGraphicText() const
{
    CTavixView* view = TargetView();
    CTmpGroup* group = view ? view->CurrentSelection() : nullptr;
    return group && group->ContainsText(2);
}

COLORREF CDlgColor::KindColor(int button, bool graphicText) const
{
    CTavixView* view = TargetView();
    switch (button) {
    case 0: return m_pSettings ? m_pSettings->m_lineColor : 0;
    case 1: return m_pSettings ? m_pSettings->m_fillColor : 0;
    case 2: return m_pSettings ? m_pSettings->m_secondColor : 0;
    case 3: return m_pSettings ? m_pSettings->m_shadowColor : 0;
    case 4:
        // Graphic text is coloured by the fill of its style record; other text takes the view's
        // current character colour.
        if (graphicText && m_pSettings)
            return m_pSettings->m_fillColor;
        return view ? view->m_textColors[0] : 0;
    default: return view ? view->m_textColors[1] : 0;
    }
}

// Turns the kind into a lit button, works out the set on offer and refreshes the check boxes.
// m_nOffered is a bit mask, bit i for button i, that starts at 8, the shadow button. A shape with
// outline and fill gives 8 + 1 + 6 = 15, the first four buttons; with text frames in selection
// mode 16 and 32 join in, giving 63, all six.
void CDlgColor::UpdateFromSelection()
{
    CTavixView* view = TargetView();
    CTmpGroup* group = view ? view->CurrentSelection() : nullptr;
    const bool graphicText = group && group->ContainsText(2);
    const bool textFrames = group && group->ContainsText(1);
    m_bExtrusion = false;
    switch (m_nKind) {
    case 8: m_nSelectedButton = 1; break;
    case 9: m_nSelectedButton = 2; break;
    case 10: m_nSelectedButton = 0; break;
    // Kind 11 is the one that depends on the selection: the character button for graphic text,
    // else the fill button.
    case 11: m_nSelectedButton = graphicText ? 4 : 1; break;
    case 12: m_nSelectedButton = 4; break;
    case 13: m_nSelectedButton = 5; break;
    case 15:
        m_nSelectedButton = 3;
        m_bExtrusion = SelectionHasExtrusion(group);
        break;
    default: break;
    }
    CViewServices* app = ViewServices();
    const bool objectMode = !app || app->Mode() == EditMode::Selection;
    if (group && (group->SupportsOutlineStyle() || (textFrames && objectMode)))
        m_nOffered |= 1;
    // One object that takes no fill is enough to leave out bits 2 and 4; an empty or missing
    // selection counts as fillable.
    bool fillable = true;
    if (group) {
        POSITION pos = nullptr;
        group->GetFirstChildPosition(&pos);
        while (pos && fillable)
            if (CDraw* child = group->GetNextChild(&pos))
                fillable = child->SupportsFill(TRUE) != FALSE;
    }
    if (fillable)
        m_nOffered |= 2 | 4;
    if (textFrames || graphicText)
        m_nOffered |= 16;
    if (textFrames)
        m_nOffered |= 32;
    for (int i = 0; i < kButtons; ++i) {
        CWnd* b = &m_buttons[i];
        if (!b->m_hWnd)
            continue;
        if (m_nOffered & (1 << i)) {
            SetButtonIcon(b, MappedIcon(IDB_COLOR_BUTTON_BAR + i, true, KindColor(i, graphicText)));
            b->ShowWindow(SW_SHOW);
        } else {
            b->ShowWindow(SW_HIDE);
        }
    }
    if (m_hWnd && m_nSelectedButton >= 0)
        CheckRadioButton(IDC_BUTTON_FIRST, IDC_BUTTON_LAST, IDC_BUTTON_FIRST + m_nSelectedButton);
    if (m_hWnd) {
        const int fillKind = m_pSettings ? m_pSettings->m_fillKind : 2;
        // The box stands for fill kinds 0 and 2, the two that OnNoFill writes, so with another
        // kind it stays hidden and can't overwrite it.
        const bool showFill = m_nSelectedButton == 1 && (fillKind == 0 || fillKind == 2) && fillable && group &&
                              group->GetChildCount() > 0;
        GetDlgItem(IDC_NO_FILL)->ShowWindow(showFill ? SW_SHOW : SW_HIDE);
        CheckDlgButton(IDC_NO_FILL, showFill && fillKind == 0);
        ShowNoOutline();
        GetDlgItem(IDC_NO_SHADOW)->ShowWindow(m_bExtrusion ? SW_SHOW : SW_HIDE);
        CheckDlgButton(IDC_NO_SHADOW, 0);
        ShowOnVisiblePage(m_color);
    }
}

void CDlgColor::ShowNoFill(bool)
{
    const int fillKind = m_pSettings ? m_pSettings->m_fillKind : 2;
    const bool show = m_nSelectedButton == 1 && (fillKind == 0 || fillKind == 2);
    GetDlgItem(IDC_NO_FILL)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_NO_FILL, show && fillKind == 0);
}

void CDlgColor::ShowNoOutline()
{
    // Dash styles 5 and 0 are the two that OnNoOutline writes. With, say, style 3 the box is
    // hidden, as ticking and unticking it would turn the line into style 0.
    const int dash = m_pSettings ? m_pSettings->m_dashStyle : 0;
    const bool show = m_nSelectedButton == 0 && (dash == 5 || dash == 0);
    GetDlgItem(IDC_NO_OUTLINE)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_NO_OUTLINE, show && dash == 5);
}

void CDlgColor::ShowOnVisiblePage(COLORREF color)
{
    // Saved and put back rather than set to TRUE, because the pipette keeps the flag FALSE during
    // its whole preview and calls this on each new colour.
    const BOOL was = m_bUpdating;
    m_bUpdating = FALSE;
    if (m_pUsual && m_pUsual->m_hWnd && m_pUsual->IsWindowVisible())
        m_pUsual->SetColor(color);
    else if (m_pFull && m_pFull->m_hWnd)
        m_pFull->SetColor(color);
    m_bUpdating = was;
}

// CheckRadioButton moves the mark without a click message, so the handler is called by hand. A
// button that is out of range, not created or hidden is ignored.
void CDlgColor::SelectColorButton(int i)
{
    if (i < 0 || i >= kButtons || !m_buttons[i].m_hWnd || !m_buttons[i].IsWindowVisible())
        return;
    CheckRadioButton(IDC_BUTTON_FIRST, IDC_BUTTON_LAST, IDC_BUTTON_FIRST + i);
    OnColorButton(IDC_BUTTON_FIRST + i);
}

void CDlgColor::OnColorButton(UINT nID)
{
    const int i = int(nID) - IDC_BUTTON_FIRST;
    if (!(m_nOffered & (1 << i))) {
        if (m_nSelectedButton >= 0)
            CheckRadioButton(IDC_BUTTON_FIRST, IDC_BUTTON_LAST, IDC_BUTTON_FIRST + m_nSelectedButton);
        return;
    }
    // The kind for each button, the reverse of the switch in UpdateFromSelection. Kind 11 isn't in
    // it: a dialog opened with 11 on the fill button goes over to 8 when that button is pressed.
    static const int kinds[kButtons] = {10, 8, 9, 15, 12, 13};
    const int kind = kinds[i];
    const COLORREF color = KindColor(i, false);
    if (kind == m_nKind && i == m_nSelectedButton)
        return;
    m_nKind = kind;
    m_nSelectedButton = i;
    ShowNoFill(false);
    ShowNoOutline();
    CheckRadioButton(IDC_BUTTON_FIRST, IDC_BUTTON_LAST, nID);
    if (color != m_color) {
        SetColor(color, m_pSettings, m_nKind);
        ShowOnVisiblePage(color);
    }
}

// COLORREF(-1) keeps the stored colour and sends it again. With bRefreshFull TRUE the colour is
// written into the full page's fields; FALSE leaves those fields as the source, and with source 0
// the page doesn't call back here.
void CDlgColor::ColorChanged(COLORREF color, BOOL bRefreshFull)
{
    if (!m_bUpdating)
        return;
    if (color != COLORREF(-1)) {
        SetColor(color, m_pSettings, m_nKind);
        m_bUpdating = FALSE;
        if (m_pFull && m_pFull->m_hWnd) {
            if (bRefreshFull)
                m_pFull->SetColor(color);
            else
                m_pFull->UpdateFromEdits(0);
        }
        m_bUpdating = TRUE;
    }
    if (m_nKind != 0)
        if (CWnd* frame = AfxGetMainWnd())
            frame->SendMessage(WM_COLORCHANGED, WPARAM(m_nKind), LPARAM(m_color));
}

void CDlgColor::OnNoFill()
{
    const bool on = IsDlgButtonChecked(IDC_NO_FILL) != 0;
    // The record is changed first, so it is up to date by the time SendMessage runs the view's
    // handler.
    if (m_pSettings)
        m_pSettings->m_fillKind = on ? 0 : 2;
    if (CTavixView* view = TargetView())
        view->SendMessage(WM_FILLSTYLECHANGED, on ? ID_FILL_NONE : ID_FILL_UNIFORM, 0);
}

void CDlgColor::OnNoOutline()
{
    const bool on = IsDlgButtonChecked(IDC_NO_OUTLINE) != 0;
    if (m_pSettings)
        m_pSettings->m_dashStyle = on ? 5 : 0;
    if (CTavixView* view = TargetView())
        view->SendMessage(WM_LINESTYLECHANGED, on ? 5 : 0, m_pSettings ? m_pSettings->m_lineWidthPt : 0);
}

void CDlgColor::OnNoShadow()
{
    CTavixView* view = TargetView();
    auto* doc = view ? dynamic_cast<CTavixDoc*>(view->GetDocument()) : nullptr;
    if (doc) {
        // A task that can't be made or added is reported here, and the dialog still closes.
        try {
            doc->m_taskStack.AddTask(new CExtrusionTask(doc, -1));
        } catch (...) {
            AfxReportCurrentException();
        }
    }
    EndDialog(IDOK);
}

void CDlgColor::OnPipette()
{
    UpdateData(TRUE);
    if (m_bPipette) {
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorPipette));
        // From here until the pipette is off, what the pages report during the preview isn't taken
        // as a pick.
        m_bUpdating = FALSE;
    } else {
        ReleaseCapture();
        SetCursor(nullptr);
        // m_color holds the last previewed colour; m_rgb still has the one from before.
        // m_bUpdating goes back to TRUE last, so the page's call of ColorChanged under source 1
        // has no effect.
        m_color = RGB(m_rgb[0], m_rgb[1], m_rgb[2]);
        if (m_pFull && m_pFull->m_hWnd && m_pFull->IsWindowVisible())
            m_pFull->UpdateFromEdits(1);
        m_bUpdating = TRUE;
    }
}

// Also turns m_bUpdating back on, without which the ColorChanged that follows in OnLButtonUp would
// return at once.
void CDlgColor::PipetteOff()
{
    m_bPipette = FALSE;
    CheckDlgButton(ID_PIPETTE, 0);
    ReleaseCapture();
    SetCursor(nullptr);
    m_bUpdating = TRUE;
}

void CDlgColor::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPipette) {
        const COLORREF c = ScreenPixelUnderCursor();
        if (c != m_color) {
            // Written directly, not through SetColor, which would overwrite the colour kept in
            // m_rgb.
            m_color = c;
            ShowOnVisiblePage(c);
        }
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgColor::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonUp(nFlags, point);
    if (m_bPipette) {
        const COLORREF c = ScreenPixelUnderCursor();
        PipetteOff();
        ColorChanged(c, m_pFull && m_pFull->m_hWnd && m_pFull->IsWindowVisible());
    }
}

LRESULT CDlgColor::OnActivate(WPARAM wParam, LPARAM)
{
    // Another window became active: the pipette stops and takes nothing.
    if (m_bPipette && wParam == WA_INACTIVE)
        PipetteOff();
    return Default();
}

void CDlgColor::OnClose() { EndDialog(IDOK); }
