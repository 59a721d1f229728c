#include "view/CTavixView.h"

#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/CTavixMDIChildWnd.h"
#include "app/CWndRuler.h"
#include "app/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/ObjectCommands.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/WinInput.h"
#include "text/CTextDraw.h"
#include "undo/CUndoServices.h"
#include "view/dialogs/CDlgZorder.h"
#include "view/tools/CViewTool.h"

#include <QApplication>
#include <algorithm>
#include <QStyle>
#include <QWidget>
#include "platform/win/AfxMessageBox.h"


IMPLEMENT_DYNAMIC(CTavixView, CView)

namespace {
constexpr UINT ID_ZOOM_FULL_PAGE = 51211, ID_ZOOM_IN = 51212, ID_ZOOM_OUT = 51213,
               ID_ZOOM_ACTUAL = 51214, ID_VIEW_REFRESH = 32786, ID_ZOOM_TO_SELECTION = 106,
               ID_ZOOM_TO_ALL_OBJECTS = 109;
constexpr int kRulerBand = 25;

constexpr UINT ID_FORWARD_ONE = 32802, ID_BACKWARD_ONE = 32803, ID_TO_FRONT = 51284, ID_TO_BACK = 51299;
constexpr UINT IDS_OLE_EDIT_UNAVAILABLE = 61960;

} // namespace

BEGIN_MESSAGE_MAP(CTavixView, CView)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_COMMAND(ID_ZOOM_FULL_PAGE, OnZoomFullPageCommand)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_ZOOM_ACTUAL, OnZoomActualSize)
    ON_COMMAND(ID_VIEW_REFRESH, OnViewRefreshCommand)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoomOut)
    ON_COMMAND(ID_ZOOM_TO_SELECTION, OnZoomToSelection)
    ON_COMMAND(ID_ZOOM_TO_ALL_OBJECTS, OnZoomToAllObjects)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TO_SELECTION, OnUpdateZoomToObjects)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TO_ALL_OBJECTS, OnUpdateZoomToObjects)

    // Transformation dialogs.
    ON_COMMAND(51222, OnRotationDialog)
    ON_COMMAND(51223, OnSlantDialog)
    ON_COMMAND(51224, OnScalingDialog)
    ON_COMMAND(51228, OnMirrorDialog)
    ON_COMMAND(113, OnRemoveTransforms)
    ON_UPDATE_COMMAND_UI(51222, OnUpdateRotationDialog)
    ON_UPDATE_COMMAND_UI(51223, OnUpdateSlantDialog)
    ON_UPDATE_COMMAND_UI(51224, OnUpdateScalingDialog)
    ON_UPDATE_COMMAND_UI(51228, OnUpdateMirrorDialog)
    ON_UPDATE_COMMAND_UI(113, OnUpdateRemoveTransforms)

    // Edit menu.
    ON_UPDATE_COMMAND_UI(57635, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(57634, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(57637, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(32776, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(32775, OnUpdateEditDelete)
    ON_UPDATE_COMMAND_UI(51297, OnUpdateEditSelectAll)
    ON_UPDATE_COMMAND_UI(57643, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(57644, OnUpdateEditRedo)
    ON_COMMAND(57635, OnEditCut)
    ON_COMMAND(57634, OnEditCopy)
    ON_COMMAND(57637, OnEditPaste)
    ON_COMMAND(32775, OnEditDelete)
    ON_COMMAND(51297, OnEditSelectAll)
    ON_COMMAND(57643, OnEditUndo)
    ON_COMMAND(57644, OnEditRedo)
    ON_COMMAND_RANGE(ID_OLE_EDIT, ID_OLE_OPEN, OnOleEdit)
    ON_COMMAND(ID_TO_BACK, OnSendToBack)
    ON_COMMAND(ID_TO_FRONT, OnSendToFront)
    ON_COMMAND(ID_BACKWARD_ONE, OnMoveOneStepBack)
    ON_COMMAND(ID_FORWARD_ONE, OnMoveOneStepFront)
    // Arrangement, alignment and alignment targets.
    ON_COMMAND(51301, OnGroup)
    ON_UPDATE_COMMAND_UI(51301, OnUpdateGroup)
    ON_COMMAND_RANGE(51286, 51291, OnAlignOnFirst)
    ON_COMMAND_RANGE(32925, 32926, OnAlignOnFirst)
    ON_UPDATE_COMMAND_UI_RANGE(51286, 51294, OnUpdateAlignOnFirst)
    ON_UPDATE_COMMAND_UI_RANGE(32925, 32926, OnUpdateAlignOnFirst)
    ON_UPDATE_COMMAND_UI(33326, OnUpdateAlignOnFirst)
    ON_COMMAND_RANGE(51292, 51294, OnSameSize)
    ON_COMMAND_RANGE(51421, 51426, OnAlignInZone)
    ON_UPDATE_COMMAND_UI_RANGE(51421, 51426, OnUpdateAlignInZone)
    ON_UPDATE_COMMAND_UI(33325, OnUpdateAlignInZone)
    ON_COMMAND_RANGE(51419, 51420, OnEvenlySpace)
    ON_UPDATE_COMMAND_UI_RANGE(51419, 51420, OnUpdateEvenlySpace)
    ON_COMMAND(124, OnMarginsTarget)
    ON_COMMAND(125, OnGuidesTarget)
    ON_COMMAND(126, OnZonesTarget)
    ON_COMMAND(132, OnGridTarget)
    ON_COMMAND(33003, OnFoldTarget)
    ON_UPDATE_COMMAND_UI(124, OnUpdateMarginsTarget)
    ON_UPDATE_COMMAND_UI(125, OnUpdateGuidesTarget)
    ON_UPDATE_COMMAND_UI(126, OnUpdateZonesTarget)
    ON_UPDATE_COMMAND_UI(132, OnUpdateGridTarget)
    ON_UPDATE_COMMAND_UI(33003, OnUpdateFoldTarget)
    // Page commands.
    ON_COMMAND(33354, OnInsertZone)
    ON_COMMAND(32784, OnDeleteCurrentZone)
    ON_COMMAND(33352, OnDeleteAllZones)
    ON_UPDATE_COMMAND_UI(32784, OnUpdateDeleteCurrentZone)
    ON_UPDATE_COMMAND_UI(33352, OnUpdateDeleteAllZones)
    ON_COMMAND(32996, OnLockPage)
    ON_COMMAND(32916, OnLockSelection)
    ON_COMMAND(32998, OnLockButton)
    ON_COMMAND(33011, OnUnlockObjectAt)
    ON_UPDATE_COMMAND_UI(32996, OnUpdateLockPage)
    ON_UPDATE_COMMAND_UI(32998, OnUpdateLockPage)
    ON_UPDATE_COMMAND_UI(32916, OnUpdateLockSelection)
    ON_COMMAND(32788, OnDownloadPaperPicture)
    ON_COMMAND(32906, OnSharePage)
    // Page format, rotation, label grid and one card
    ON_COMMAND(51196, OnPageFormat)
    ON_COMMAND(32790, OnPageRotation)
    ON_COMMAND(108, OnGridSettings)
    ON_COMMAND(32789, OnShowOneCard)
    ON_UPDATE_COMMAND_UI(32790, OnUpdatePageRotation)
    ON_UPDATE_COMMAND_UI(32789, OnUpdateShowOneCard)
    // Background picture, regular and exact guides, paper information, locked objects.
    ON_COMMAND(32781, OnToggleBackground)
    ON_COMMAND(32782, OnRemoveBackground)
    ON_COMMAND(32794, OnOpenBackground)
    ON_UPDATE_COMMAND_UI(32781, OnUpdateToggleBackground)
    ON_UPDATE_COMMAND_UI(32782, OnUpdateRemoveBackground)
    ON_UPDATE_COMMAND_UI(32794, OnUpdateOpenBackground)
    ON_COMMAND(32907, OnGridPage)
    ON_COMMAND(32908, EditGuides)
    ON_COMMAND(183, OnPaperInfo)
    ON_UPDATE_COMMAND_UI(183, OnUpdatePaperInfo)
    ON_COMMAND(32997, OnUnlockPage)
    ON_UPDATE_COMMAND_UI(32997, OnUpdateLockPage)
    // Drawing tools
    ON_COMMAND(32924, OnCloseCurveCommand)

    // Line styles, reshaping, placement and copy format.
    ON_COMMAND_RANGE(51325, 51327, OnLineJoin)
    ON_COMMAND_RANGE(51321, 51323, OnLineCap)
    ON_COMMAND_RANGE(51244, 51249, OnStartArrow)
    ON_COMMAND_RANGE(51251, 51256, OnEndArrow)
    ON_UPDATE_COMMAND_UI_RANGE(51325, 51327, OnUpdateLineJoin)
    ON_UPDATE_COMMAND_UI_RANGE(51321, 51323, OnUpdateLineCap)
    ON_UPDATE_COMMAND_UI_RANGE(51244, 51249, OnUpdateArrow)
    ON_UPDATE_COMMAND_UI_RANGE(51251, 51256, OnUpdateArrow)
    ON_COMMAND(51319, OnModeReshapeCommand)
    ON_COMMAND(33007, OnReshapeValidate)
    ON_COMMAND(33008, OnReshapeCancel)
    ON_COMMAND_RANGE(51411, 51418, OnReshapeCommand)
    ON_COMMAND_RANGE(33355, 33356, OnReshapeCommand)
    ON_COMMAND_RANGE(33364, 33365, OnReshapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(51411, 51418, OnUpdateReshapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33355, 33356, OnUpdateReshapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33364, 33365, OnUpdateReshapeCommand)
    ON_COMMAND(32913, OnCopyFormat)
    ON_UPDATE_COMMAND_UI(32913, OnUpdateCopyFormat)

    // Properties, position and size, wrap, reset values, object manager.
    ON_COMMAND(32791, OnObjectProperties)
    ON_COMMAND(32810, OnObjectProperties)
    ON_COMMAND(32811, OnObjectProperties)
    ON_COMMAND(33313, OnObjectPosition)
    ON_COMMAND(33314, OnObjectSize)
    ON_UPDATE_COMMAND_UI(33313, OnUpdateObjectPosition)
    ON_UPDATE_COMMAND_UI(33314, OnUpdateObjectSize)
    ON_UPDATE_COMMAND_UI(33324, OnUpdateObjectSize)
    ON_COMMAND(32829, OnTextWrap)
    ON_COMMAND(33315, OnResetValues)
    ON_COMMAND(33012, OnObjectManager)
    ON_UPDATE_COMMAND_UI(33012, OnUpdateObjectManager)
    ON_COMMAND(33015, OnHyperlinkKey)
    ON_COMMAND(33327, OnManagerDuplicate)
    ON_COMMAND(33378, OnManagerDelete)
    ON_COMMAND(32776, OnEditPasteSpecial)

    // Star characteristics and speech-bubble styles.
    ON_COMMAND(33266, OnStarCharacteristics)
    ON_UPDATE_COMMAND_UI(33266, OnUpdateStarCharacteristics)
    ON_COMMAND_RANGE(33260, 33263, OnBubbleStyle)
    ON_UPDATE_COMMAND_UI_RANGE(33260, 33263, OnUpdateBubbleStyle)
END_MESSAGE_MAP()

void CTavixView::OnOleEdit(UINT) { AfxMessageBox(IDS_OLE_EDIT_UNAVAILABLE, MB_OK | MB_ICONINFORMATION); }

CTavixView::CTavixView()
{
    m_mouseStates.Add(kMouseIdle);
    m_mouseStates.Add(kMouseIdle);
    AllTools();
    if (CTavixApp* app = GetTavixApp()) {
        app->AddView(this);
        SetDefaultStyles(*app);
    }
}

// The styles new objects start with: shapes and text frames first, graphic
// text second; the second record of each pair starts as a copy of the first.
void CTavixView::SetDefaultStyles(const CTavixApp& app)
{
    const AppDefaults& d = app.m_defaults;
    CSettings& shapes = m_defaultStyles[0][0];
    shapes.m_lineJoin = int(app.GetProfileInt("Defaults", "Joins", 0));
    shapes.m_lineCap = int(app.GetProfileInt("Defaults", "Caps", 0));
    shapes.m_fillColor = d.m_color;
    shapes.m_secondColor = d.m_bkColor;
    shapes.m_lineColor = d.m_borderColor;
    shapes.m_shadowColor = d.m_shColor;
    shapes.m_fillKind = int(app.GetProfileInt("Defaults", "FillingMode", kFillSolid));
    shapes.m_fillStyle = int(app.GetProfileInt("Defaults", "FillingId", 0));
    CSettings& text = m_defaultStyles[1][0];
    text.m_lineJoin = 1;
    text.m_fillColor = d.m_textColor;
    text.m_lineColor = d.m_textColor;
    text.m_secondColor = 0x02FFFFFF; // palette-relative white
    text.m_shadowColor = d.m_shColor;
    for (auto& pair : m_defaultStyles)
        pair[1] = pair[0];
    m_textColors[0] = d.m_textColor;
    m_textColors[1] = 0x0200FFFF; // palette-relative yellow highlight
    TextAttributes& t = m_curTextAttrs;
    t.size = t.defaultSize = d.m_textSize;
    t.font = t.defaultFont = d.m_font;
    t.bold = t.defaultBold = d.m_bold;
    t.italic = t.defaultItalic = d.m_italic;
    t.underline = t.defaultUnderline = d.m_underline;
    t.just[0] = t.just[1] = d.m_just;
}

CTavixView::~CTavixView()
{
    delete m_pPlacingObject;
    delete m_pObjectManager;
    if (CTavixApp* app = GetTavixApp())
        app->RemoveView(this);
}

CTavixDoc* CTavixView::GetTavixDocument() const
{
    return m_pDoc ? m_pDoc : dynamic_cast<CTavixDoc*>(GetDocument());
}

CDraw* CTavixView::GetSingleSelection() const
{
    return m_pCurrentPage ? m_pCurrentPage->GetSelectionGroup()->GetSingleMember() : nullptr;
}

// --- Framework hooks ----------------------------------------------------------

void CTavixView::OnInitialUpdate()
{
    m_inResize = 0;
    CView::OnInitialUpdate();
    m_scrollOrigin = CPoint(RoundToInt(m_scrollStepX * 10000 / 2), RoundToInt(m_scrollStepY * 10000 / 2));
    m_viewState = 0;
    PlaceInFrame();
}

void CTavixView::OnUpdate(CView*, LPARAM, CObject*)
{
    CTavixDoc* doc = GetTavixDocument();
    if (m_viewState == 1) {
        m_pDoc = doc;
        m_pCurrentPage = doc ? doc->m_pCurrentPage : nullptr;
        return;
    }
    if (!doc)
        return;
    CScrollBar* horz = FrameScrollBar(true);
    CScrollBar* vert = FrameScrollBar(false);
    if (m_pCurrentPage && doc->GetPageNumber(m_pCurrentPage) >= 0) {
        PageViewState left;
        left.display[0] = m_canZoomOut;
        left.display[1] = m_canZoomIn;
        left.display[2] = m_zoomMode;
        left.scrollX = horz ? horz->GetScrollPos() : DivideRound(m_scrollOrigin.x, m_scrollStepX);
        left.scrollY = vert ? vert->GetScrollPos() : DivideRound(m_scrollOrigin.y, m_scrollStepY);
        left.points[0] = m_refPoints[0];
        left.points[1] = m_refPoints[1];
        left.zoom = m_zoom;
        m_pCurrentPage->SetViewState(left);
    }
    m_pCurrentPage = doc->m_pCurrentPage;
    if (!m_pCurrentPage)
        return;
    const PageViewState& s = m_pCurrentPage->GetViewState();
    m_canZoomOut = s.display[0];
    m_canZoomIn = s.display[1];
    m_zoomMode = s.display[2];
    m_refPoints[0] = s.points[0];
    m_refPoints[1] = s.points[1];
    m_zoom = s.zoom;
    SetMouseState(kMouseIdle);
    if (m_zoom != 1.0 && m_zoomMode != 0) {
        UpdateScrollSteps();
        m_scrollOrigin = CPoint(RoundToInt(s.scrollX * m_scrollStepX), RoundToInt(s.scrollY * m_scrollStepY));
        SetBarsFromOrigin();
        ShowZoomInCombo();
    } else {
        ZoomFullPage();
    }
    Invalidate(TRUE);
}

void CTavixView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        if (CTavixDoc* doc = GetTavixDocument())
            m_pCurrentPage = doc->m_pCurrentPage;
        ShowZoomInCombo();
        if (m_viewState == 64)
            m_viewState = 0;
    } else if (pDeactiveView == this && pActivateView != this) {
        // The object manager and the transformation dialogs come with their
        // own work; nothing is hidden yet.
    }
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

BOOL CTavixView::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab between text frames: only a first press (an auto-repeated Tab
    // carries other key data) while text is edited.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && pMsg->lParam == 0x000F0001 &&
        GetMouseState() == kMouseEditingText && GetKeyState(VK_CONTROL) < 0) {
        CDraw* single = GetSingleSelection();
        if (single && single->IsTextRect())
            return TRUE; // text frames have no chain to walk yet: swallowed
    }
    return CView::PreTranslateMessage(pMsg);
}

// --- Window messages ------------------------------------------------------------

void CTavixView::PlaceInFrame()
{
    auto* frame = dynamic_cast<CTavixMDIChildWnd*>(GetParentFrame());
    QWidget* w = m_hWnd;
    QWidget* client = w ? w->parentWidget() : nullptr;
    if (!client)
        return;
    m_inResize = 1;
    CMainFrame* main = GetTavixMainFrame();
    if (main && main->IsFullScreen()) {
        MoveWindow(0, 0, client->width() + 1, client->height() + 1);
    } else {
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        MoveWindow(kRulerBand, kRulerBand, std::max(1, client->width() - bar - kRulerBand + 1),
                   std::max(1, client->height() - bar - kRulerBand + 1));
    }
    m_inResize = 0;
    if (frame)
        frame->RefreshRulersAndTabs();
}

void CTavixView::OnSize(UINT, int, int)
{
    if (m_viewState == 1 || !m_pCurrentPage)
        return;
    if (m_zoomMode == 0) {
        PushMouseState();
        SetMouseState(kMouseIdle);
        ZoomFullPage();
        PopMouseState();
    }
    RedrawRulers();
}

void CTavixView::OnSetFocus(CWnd*)
{
    PopMouseState();
    Default();
}

void CTavixView::OnKillFocus(CWnd*)
{
    const int state = GetMouseState();
    PushMouseState();
    CDraw* single = GetSingleSelection();
    if (single && single->GetTextKind() != 0 && !single->IsTextRect() && state == kMouseEditingText) {
        SetMouseState(kMouseIdle);
        static_cast<CTextDraw*>(single)->HideCaret();
    }
    Default();
}

void CTavixView::StartCaretTimer()
{
    if (const UINT period = GetCaretBlinkTime())
        SetTimer(kTimerCaret, period);
}

void CTavixView::OnTimer(UINT_PTR nIDEvent)
{
    CDraw* single = GetSingleSelection();
    switch (nIDEvent) {
    case kTimerCaret:
        // Blinking belongs to the text objects; without editing the timer stops.
        if (single && GetMouseState() != kMouseEditingText)
            KillTimer(kTimerCaret);
        break;
    case kTimerDoubleClick:
        if (single) {
            m_dblClickPending = FALSE;
            KillTimer(kTimerDoubleClick);
        }
        break;
    case kTimerPan: OnPanTimer(); break;
    default: break;
    }
}

void CTavixView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_canZoomIn != 0); }

void CTavixView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_canZoomOut != 0); }

// --- Frame, tabs, rulers, status ------------------------------------------------

void CTavixView::UpdateNow()
{
    if (UndoServices().GetBatchUpdate())
        return;
    UpdateWindow();
}

CWndPageTabs* CTavixView::GetPageTabs() const
{
    auto* frame = dynamic_cast<CTavixMDIChildWnd*>(GetParentFrame());
    return frame ? &frame->m_wndPageTabs : nullptr;
}

CWndRuler* CTavixView::GetHorzRuler() const
{
    auto* frame = dynamic_cast<CTavixMDIChildWnd*>(GetParentFrame());
    return frame ? &frame->m_wndHorzRuler : nullptr;
}

CWndRuler* CTavixView::GetVertRuler() const
{
    auto* frame = dynamic_cast<CTavixMDIChildWnd*>(GetParentFrame());
    return frame ? &frame->m_wndVertRuler : nullptr;
}

CScrollBar* CTavixView::FrameScrollBar(bool bHorz) const
{
    CScrollBar* bar = bHorz ? m_pHorzBar : m_pVertBar;
    return bar && bar->m_hWnd ? bar : nullptr;
}

void CTavixView::RefreshPageTabs()
{
    if (CWndPageTabs* tabs = GetPageTabs(); tabs && tabs->m_hWnd) {
        tabs->Invalidate(TRUE);
        tabs->UpdateWindow();
    }
}

void CTavixView::GoToPage(int number)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || number < 1 || number > doc->GetPageCount() || doc->GetCurrentPageIndex() == number - 1)
        return;
    // The tabs scroll to the page's tab and switch; without them the
    // document's switch updates the views the same way.
    if (CWndPageTabs* tabs = GetPageTabs(); tabs && tabs->m_hWnd) {
        tabs->SelectPage(number - 1);
        return;
    }
    doc->GoToPage(number - 1);
    RefreshPageTabs();
}

int CTavixView::GetPageCount() const
{
    CTavixDoc* doc = GetTavixDocument();
    return doc ? doc->GetPageCount() : 0;
}

void CTavixView::RedrawRulers()
{
    for (CWndRuler* ruler : {GetHorzRuler(), GetVertRuler()})
        if (ruler && ruler->m_hWnd)
            ruler->Invalidate(TRUE);
}

void CTavixView::ShowCursorPosition(int x, int y)
{
    if (!m_pCurrentPage)
        return;
    for (CWndRuler* ruler : {GetHorzRuler(), GetVertRuler()})
        if (ruler && ruler->m_hWnd)
            ruler->DrawTrackingMark(x, y);
    CPoint doc;
    DeviceToDocPoint(doc, x, y, m_zoom);
    const double X = doc.x - m_pCurrentPage->m_ptPosition.x + m_scrollOrigin.x;
    const double Y = doc.y - m_pCurrentPage->m_ptPosition.y + m_scrollOrigin.y;
    CTavixApp* app = GetTavixApp();
    CMainFrame* main = GetTavixMainFrame();
    if (!app || !main)
        return;
    const double factor = app->m_unitTable.GetCurrentFactor();
    CString text;
    text.Format(app->m_unitTable.GetCurrentPairFormat(), X / 1000 * factor, Y / 1000 * factor);
    main->StatusBar().SetPaneText(1, text);
}

void CTavixView::SetPromptText(UINT nID)
{
    if (CMainFrame* main = GetTavixMainFrame()) {
        CString text;
        text.LoadString(nID);
        main->SetMessageText(text);
    }
}

// --- Stand-ins for the frame's calls ----------------------------------------------

void CTavixView::InsertPictureFile(const CString&, const CString&, int) {}

LRESULT CTavixView::ApplySettingChange(WPARAM nCode, LPARAM) { return LRESULT(nCode); }

void CTavixView::OnStyleBarValueChanged(LPARAM) {}

void CTavixView::TakeFocus()
{
    if (m_hWnd)
        SetFocus();
}

void CTavixView::OnEndDeformation(UINT) {}

ViewMapping ActiveViewMapping(const POINT* offset, BOOL bSelectionFrame)
{
    ViewMapping m;
    m.shift = CPoint(offset ? offset->x : 0, offset ? offset->y : 0);
    if (CTavixView* pView = GetActiveTavixView()) {
        m.zoom = pView->m_zoom;
        m.shift -= pView->m_scrollOrigin;
        if (CPage* pPage = pView->GetCurrentPage())
            m.shift += bSelectionFrame ? pPage->m_ptSelectionOffset : pPage->m_ptPosition;
    }
    return m;
}
