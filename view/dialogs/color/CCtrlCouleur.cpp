/*
 * Takes a colour from the swatch, a recent square or the pipette, stores it in m_color and sends
 * it to the parent window. The owner sets m_color and m_nKind before the dialog is created, as
 * OnInitDialog paints the swatch and picks the label from them. While the pipette is on, the mouse
 * is captured and moves change the swatch's colour alone, so m_color still holds the colour to go
 * back to. The recent colours belong to the active document, and without one that row stays empty.
 */
#include "view/dialogs/color/CCtrlCouleur.h"

#include "view/dialogs/color/CDlgColor.h"
#include "widgets/ColorBitmaps.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/ColorMappedBitmap.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

IMPLEMENT_DYNAMIC(CCtrlCouleur, CDialog)

BEGIN_MESSAGE_MAP(CCtrlCouleur, CDialog)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChanged)
    ON_CONTROL_RANGE(STN_CLICKED, CCtrlCouleur::IDC_RECENT_FIRST, CCtrlCouleur::IDC_RECENT_FIRST + 7, OnRecent)
    ON_BN_CLICKED(ID_PIPETTE, OnPipette)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

const bool colorEditorRegistered = CDialogTemplate::Register(IDD_COLOR_EDITOR, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(t.Static(CCtrlCouleur::IDC_LABEL, "Couleur"));
    CWndWidget* swatch = t.Custom(CCtrlCouleur::IDC_SWATCH, "WndRefPt", "", WS_TABSTOP);
    swatch->setFixedSize(48, 22);
    top->addWidget(swatch);
    QCheckBox* pipette = t.CheckBox(ID_PIPETTE, "", BS_AUTOCHECKBOX | WS_TABSTOP);
    pipette->setToolTip(QString::fromUtf8("Pipette"));
    top->addWidget(pipette);
    top->addStretch();
    main->addLayout(top);
    auto* recent = new QHBoxLayout;
    for (int i = 0; i < CCtrlCouleur::kSamples; ++i) {
        // SS_NOTIFY makes the static report clicks, which OnRecent needs; the ids run on from
        // IDC_RECENT_FIRST so that id minus first is the colour's index.
        QLabel* s = t.Static(CCtrlCouleur::IDC_RECENT_FIRST + i, "", SS_LEFT | SS_NOTIFY);
        s->setFixedSize(16, 16);
        recent->addWidget(s);
    }
    recent->addStretch();
    main->addLayout(recent);
    t.SetLayout(main);
});

} // namespace

CCtrlCouleur::CCtrlCouleur(CWnd* pParent) : CDialog(IDD_COLOR_EDITOR, pParent) {}

void CCtrlCouleur::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // DDX_Check takes an int reference, so the flag goes through a local in both directions:
    // UpdateData(TRUE) reads the box, UpdateData(FALSE) sets it.
    int pipette = m_bPipette;
    DDX_Check(pDX, ID_PIPETTE, pipette);
    m_bPipette = pipette;
}

BOOL CCtrlCouleur::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_swatch.SubclassDlgItem(IDC_SWATCH, this);
    m_swatch.m_color = m_color;
    m_pipette.SubclassDlgItem(ID_PIPETTE, this);
    ShowPipetteBitmap(m_pipette);
    for (int i = 0; i < kSamples; ++i)
        m_recent[i].SubclassDlgItem(IDC_RECENT_FIRST + i, this);
    ShowRecentColors();
    CString label;
    label.LoadString(m_nKind == kSecondColorKind ? IDS_SECOND_COLOR : IDS_COLOR);
    SetDlgItemText(IDC_LABEL, label);
    return TRUE;
}

void CCtrlCouleur::ShowRecentColors()
{
    COLORREF colors[CTavixDoc::kRecentColors] = {};
    // No document (preferences with no window open): no recent colours.
    if (CTavixDoc* doc = CDlgColor::RecentColorsDocument())
        doc->GetRecentColors(colors);
    bool ended = false;
    for (int i = 0; i < kSamples; ++i) {
        // The first 0 ends the row and the flag never goes back: with three colours, squares 0 to
        // 2 show and 3 to 7 are hidden.
        ended = ended || colors[i] == 0;
        if (!m_recent[i].m_hWnd)
            continue;
        m_recent[i].SetSampleColor(colors[i]);
        m_recent[i].ShowWindow(ended ? SW_HIDE : SW_SHOW);
    }
}

void CCtrlCouleur::ShowInSwatch(COLORREF color)
{
    m_swatch.m_color = color;
    if (m_swatch.m_hWnd) {
        m_swatch.Invalidate(TRUE);
        // Paints now instead of waiting for the queue, so the preview keeps pace with the mouse.
        m_swatch.UpdateWindow();
    }
}

void CCtrlCouleur::Notify()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COLORCHANGED, WPARAM(m_nKind), LPARAM(m_color));
}

LRESULT CCtrlCouleur::OnControlChanged(WPARAM wParam, LPARAM)
{
    if (int(wParam) != IDC_SWATCH)
        return 0;
    m_color = m_swatch.m_color;
    if (CTavixDoc* doc = CDlgColor::RecentColorsDocument())
        doc->AddRecentColor(m_color);
    ShowRecentColors();
    Notify();
    return 1;
}

void CCtrlCouleur::OnRecent(UINT nID)
{
    CTavixDoc* doc = CDlgColor::RecentColorsDocument();
    if (!doc)
        return;
    COLORREF colors[CTavixDoc::kRecentColors] = {};
    doc->GetRecentColors(colors);
    // A colour picked here comes from the document's own list, so it isn't added to it again.
    m_color = colors[nID - IDC_RECENT_FIRST];
    ShowInSwatch(m_color);
    Notify();
}

void CCtrlCouleur::OnPipette()
{
    UpdateData(TRUE);
    if (m_bPipette) {
        // With the capture, moves and the click arrive here even when the pointer is outside this
        // dialog.
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorPipette));
    } else {
        ReleaseCapture();
        SetCursor(nullptr);
        ShowInSwatch(m_color);
    }
}

void CCtrlCouleur::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPipette) {
        // A live preview in the swatch; the colour is taken by the click, and
        // turning the pipette off shows the colour it had again.
        ShowInSwatch(PaletteColorUnderCursor());
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CCtrlCouleur::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bPipette) {
        m_color = PaletteColorUnderCursor();
        if (CTavixDoc* doc = CDlgColor::RecentColorsDocument())
            doc->AddRecentColor(m_color);
        ShowRecentColors();
        ShowInSwatch(m_color);
        // The pipette is fully off before the parent hears of the colour, so whatever the parent
        // does in reply finds the dialog back in its normal state.
        m_bPipette = FALSE;
        CheckDlgButton(ID_PIPETTE, 0);
        ReleaseCapture();
        SetCursor(nullptr);
        Notify();
    }
    CDialog::OnLButtonUp(nFlags, point);
}
