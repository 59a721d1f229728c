/*
 * Runs the window in which a page is shown and edited, holding the current page, the zoom, the
 * scroll origin and a stack of mouse states. Commands the message map does not handle go on to the
 * command groups, which the code here also reaches by type through Commands<...>(). On a page
 * change OnUpdate stores zoom and scroll in the page being left and takes over those of the page
 * being entered. Size and focus messages push and pop mouse states around their work, so a push
 * and its pop have to stay paired. Scroll bars, rulers and page tabs may be absent and are tested
 * before use.
 */
#include "view/CTavixView.h"
#include "view/tools/CDeformTool.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "view/CViewFrame.h"
#include "platform/win/CFrameWnd.h"
#include "view/CViewChildFrame.h"
#include "view/CWndPageTabs.h"
#include "view/CWndRuler.h"
#include "widgets/ControlMessages.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "graphictext/CTTBlock.h"
#include "drawing/CTmpGroup.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinCaret.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/UiNumbers.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CUndoServices.h"
#include "view/commands/CColorCommands.h"
#include "view/commands/CInsertCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/commands/CViewCommands.h"
#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "view/input/MouseStates.h"
#include "view/dialogs/CDlgZorder.h"
#include "view/commands/CPropertyCommands.h"
#include "view/commands/CommandGroups.h"
#include "view/tools/CViewTool.h"
#include "view/print/CPrintCommands.h"

#include <QApplication>
#include <QInputMethod>
#include <QGuiApplication>
#include <algorithm>
#include <utility>
#include <QStyle>
#include <QWidget>
#include "platform/win/AfxMessageBox.h"

IMPLEMENT_DYNAMIC(CTavixView, CView)

namespace {
// Height in pixels of the strip kept free above the view; PlaceInFrame uses it as the window's top
// and takes it off the height, except in full screen.
constexpr int kRulerBand = 25;
} // namespace

// OnCmdMsg asks this map first, by way of CView::OnCmdMsg, so an entry here takes precedence over
// a command group's handler for the same ID.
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
    // Zoom and refresh; the other commands go to the command groups (OnCmdMsg).
    ON_COMMAND(ID_ZOOM_FULL_PAGE, OnZoomFullPageCommand)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_ZOOM_ACTUAL, OnZoomActualSize)
    ON_COMMAND(ID_VIEW_REFRESH, OnViewRefreshCommand)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoomOut)
    // Guides over the page, also asked by the rulers.
    ON_COMMAND(ID_SHARE_PAGE, OnSharePage)
    ON_COMMAND(ID_GRID_PAGE, OnGridPage)
    ON_COMMAND(ID_EDIT_GUIDES, EditGuides)
    // Drawing tools, reshaping and copy format: handled by the tools.
    ON_COMMAND(ID_CLOSE_CURVE, OnCloseCurveCommand)
    ON_COMMAND(ID_RESHAPE, OnModeReshapeCommand)
    ON_COMMAND(ID_RESHAPE_VALIDATE, OnReshapeValidate)
    ON_COMMAND(ID_RESHAPE_CANCEL, OnReshapeCancel)
    ON_COMMAND_RANGE(ID_RESHAPE_ADD_NODE, ID_RESHAPE_SYMMETRIC_TANGENTS, OnReshapeCommand)
    ON_COMMAND_RANGE(ID_RESHAPE_ALIGN_HORZ, ID_RESHAPE_ALIGN_VERT, OnReshapeCommand)
    ON_COMMAND_RANGE(ID_RESHAPE_MIRROR_HORZ, ID_RESHAPE_MIRROR_VERT, OnReshapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESHAPE_ADD_NODE, ID_RESHAPE_SYMMETRIC_TANGENTS, OnUpdateReshapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESHAPE_ALIGN_HORZ, ID_RESHAPE_ALIGN_VERT, OnUpdateReshapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESHAPE_MIRROR_HORZ, ID_RESHAPE_MIRROR_VERT, OnUpdateReshapeCommand)
    ON_COMMAND(ID_COPY_FORMAT, OnCopyFormat)
    ON_UPDATE_COMMAND_UI(ID_COPY_FORMAT, OnUpdateCopyFormat)
    // The colour window's outline and fill boxes (CColorCommands).
    ON_MESSAGE(WM_LINESTYLECHANGED, OnLineStyleChanged)
    ON_MESSAGE(WM_FILLSTYLECHANGED, OnFillStyleChanged)
END_MESSAGE_MAP()

CTavixView::CTavixView()
{
    // The first focus gain pops an entry although no OnKillFocus has pushed one; with two idle
    // entries on the stack, one remains.
    m_mouseStates.Add(kMouseIdle);
    m_mouseStates.Add(kMouseIdle);
    AllTools();
    MakeCommandGroups(*this);
    // Without the application services the view is neither registered nor given the user's default
    // styles.
    if (CViewServices* app = ViewServices()) {
        app->AddView(this);
        SetDefaultStyles(*app);
    }
}

// The styles new objects start with: shapes and text frames first, graphic
// text second; the second record of each pair starts as a copy of the first.
void CTavixView::SetDefaultStyles(CViewServices& app)
{
    const AppDefaults& d = app.Defaults();
    CSettings& shapes = m_defaultStyles[0][0];
    // Joins, caps and the two filling values have no field in AppDefaults, so they are read from
    // the profile for each new view, while the colours come from the settings already loaded.
    shapes.m_lineJoin = int(app.WinApp().GetProfileInt("Defaults", "Joins", 0));
    shapes.m_lineCap = int(app.WinApp().GetProfileInt("Defaults", "Caps", 0));
    shapes.m_fillColor = d.m_color;
    shapes.m_secondColor = d.m_bkColor;
    shapes.m_lineColor = d.m_borderColor;
    shapes.m_shadowColor = d.m_shColor;
    shapes.m_fillKind = int(app.WinApp().GetProfileInt("Defaults", "FillingMode", kFillSolid));
    shapes.m_fillStyle = int(app.WinApp().GetProfileInt("Defaults", "FillingId", 0));
    CSettings& text = m_defaultStyles[1][0];
    text.m_lineJoin = 1;
    // Graphic text starts with the text colour as both fill and outline, unlike shapes, which take
    // the separate fill and border colours.
    text.m_fillColor = d.m_textColor;
    text.m_lineColor = d.m_textColor;
    text.m_secondColor = 0x02FFFFFF; // palette-relative white
    text.m_shadowColor = d.m_shColor;
    // Has to follow the filling of both first records: a field set after this loop would reach
    // only one record of its pair.
    for (auto& pair : m_defaultStyles)
        pair[1] = pair[0];
    m_textColors[0] = d.m_textColor;
    m_textColors[1] = 0x0200FFFF; // palette-relative yellow highlight
    // Each attribute's current value starts equal to its default. A font of -1, meaning none, is
    // passed on unchanged.
    TextAttributes& t = m_curTextAttrs;
    t.size = t.defaultSize = d.m_textSize;
    t.font = t.defaultFont = d.m_font;
    t.bold = t.defaultBold = d.m_bold;
    t.italic = t.defaultItalic = d.m_italic;
    t.underline = t.defaultUnderline = d.m_underline;
    t.just[0] = t.just[1] = d.m_just;
    t.language = t.defaultLanguage = d.m_language;
    t.hyphenation = t.defaultHyphenation = d.m_hyphenation;
}

CTavixView::~CTavixView()
{
    // An object still being placed belongs to the view and goes with it; deleting a null pointer
    // does nothing.
    delete m_pPlacingObject;
    m_commandGroups.clear(); // the object manager (CPropertyCommands) goes before the view leaves the application
    if (CViewServices* app = ViewServices())
        app->RemoveView(this);
}

// m_pDoc, which OnUpdate sets in view state 1, takes precedence over the framework's document. The
// cast gives null when there is no document or it has another type, so callers must test the
// result.
CTavixDoc* CTavixView::GetTavixDocument() const
{
    return m_pDoc ? m_pDoc : dynamic_cast<CTavixDoc*>(GetDocument());
}

// Null without a current page, so handlers such as OnTimer and OnKillFocus test the result before
// using it.
CDraw* CTavixView::GetSingleSelection() const
{
    return m_pCurrentPage ? m_pCurrentPage->GetSelectionGroup()->GetSingleMember() : nullptr;
}

CTmpGroup* CTavixView::CurrentSelection() const
{
    return m_pCurrentPage ? m_pCurrentPage->GetSelectionGroup() : nullptr;
}

// Having no current page counts as having nothing selected.
BOOL CTavixView::NothingSelected() const
{
    CTmpGroup* pGroup = CurrentSelection();
    return !pGroup || pGroup->GetChildCount() == 0;
}

// Without bAdd the old selection is cleared first, even when pObject is null or locked and nothing
// takes its place; a null pObject therefore just deselects. The new selection's UI is updated only
// for a nonzero mode.
void CTavixView::SelectObjectInView(CDraw* pObject, int mode, BOOL bAdd)
{
    if (!m_pCurrentPage)
        return;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    if (!bAdd && group->GetChildCount() > 0) {
        // Done while the group still holds its members; once the lists are empty there is no
        // object left to update.
        group->UpdateUI(FALSE);
        m_pCurrentPage->Deselect(0, 0, TRUE);
        group->EmptyLists();
    }
    // The last argument tells whether the group already has members: adding a third object to two
    // passes 1, while a first object passes 0.
    if (pObject && pObject->GetLockLevel() == kLockFree)
        m_pCurrentPage->AddToSelection(pObject, group->GetChildCount() > 0 ? 1 : 0);
    if (mode != 0 && group->GetChildCount() > 0)
        group->UpdateUI(TRUE);
    if (m_hWnd)
        Invalidate(TRUE);
}

// Returns the group whose dynamic type is exactly the one asked for, making and keeping it on
// first use; a derived type does not match. Groups are held by pointer, so a returned reference
// stays valid when the list grows. A group enters the list only after make returns, so its
// constructor cannot find it here.
CViewCommands& CTavixView::FindCommands(const std::type_info& type,
                                        std::unique_ptr<CViewCommands> (*make)(CTavixView&))
{
    for (const std::unique_ptr<CViewCommands>& group : m_commandGroups) {
        const CViewCommands& held = *group;
        if (typeid(held) == type)
            return *group;
    }
    m_commandGroups.push_back(make(*this));
    return *m_commandGroups.back();
}

// The first target that returns TRUE ends the search, so the order of the groups matters when two
// answer the same ID. FALSE lets the framework carry on with its own routing.
BOOL CTavixView::OnCmdMsg(UINT nID, int nCode, LPARAM lParam)
{
    if (CView::OnCmdMsg(nID, nCode, lParam))
        return TRUE;
    for (const std::unique_ptr<CViewCommands>& group : m_commandGroups)
        if (group->OnCmdMsg(nID, nCode, lParam))
            return TRUE;
    return FALSE;
}

// --- Framework hooks ----------------------------------------------------------

void CTavixView::OnInitialUpdate()
{
    m_inResize = 0;
    CView::OnInitialUpdate();
    // Puts the origin at scroll position 5000, the middle of 0 to 10000: with a step of 40 units
    // that is 200000.
    m_scrollOrigin = CPoint(RoundToInt(m_scrollStepX * 10000 / 2), RoundToInt(m_scrollStepY * 10000 / 2));
    // In state 1 OnUpdate merely takes the document and page, and OnSize ignores the message.
    // State 0 must therefore be set before PlaceInFrame, whose resizing OnSize has to handle.
    m_viewState = 0;
    PlaceInFrame();
    Commands<CTextCommands>().ShowTextFontInStyleBars();
    // A new keyboard language may bring another character set to type in.
    if (QInputMethod* input = QGuiApplication::inputMethod(); input && m_hWnd)
        QObject::connect(input, &QInputMethod::localeChanged, m_hWnd, [this] {
            // The window is the connection's context object, so Qt drops the connection when the
            // widget is destroyed and the captured view is not called after that.
            CPropertyCommands& properties = Commands<CPropertyCommands>();
            properties.OnInputLangChangeRequest(QGuiApplication::inputMethod()->locale());
            properties.OnInputLangChange();
        });
}

// Works in two halves around the change of m_pCurrentPage: the view's state is first stored in the
// old page, then the new page's state is loaded. Swapping them would write one page's zoom and
// scroll into the other.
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
    // A page the document no longer contains has a negative number; its state is not saved,
    // because the pointer may be stale.
    if (m_pCurrentPage && doc->GetPageNumber(m_pCurrentPage) >= 0) {
        PageViewState left;
        left.display[0] = m_canZoomOut;
        left.display[1] = m_canZoomIn;
        left.display[2] = m_zoomMode;
        // Scroll is stored as a bar position, not in document units. Without a bar it is worked
        // out from the origin: 200000 at a step of 40 gives 5000.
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
    // A page stored with zoom 1.0 or in zoom mode 0 is fitted to the window, and its stored scroll
    // positions are not used.
    if (m_zoom != 1.0 && m_zoomMode != 0) {
        // The steps must be brought up to date before positions become an origin again: position
        // 3000 at a step of 20 gives 60000. The bars are then set from that origin.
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
    CTavixDoc* doc = GetTavixDocument();
    CDraw* single = GetSingleSelection();
    CPropertyCommands& properties = Commands<CPropertyCommands>();
    if (bActivate) {
        // The document's current page may have changed while another view was active, so it is
        // taken again.
        if (doc)
            m_pCurrentPage = doc->m_pCurrentPage;
        UserServices().ShowModeBar(AppEditMode(), TRUE);
        if (pDeactiveView && pDeactiveView != this)
            UpdateContextBars();
        if (single) {
            if (single->GetTextKind() != 0 && GetMouseState() == kMouseEditingText)
                if (auto* text = dynamic_cast<CTextDraw*>(single))
                    text->ShowCaret();
            if (AppEditMode() == EditMode::Selection)
                single->UpdateUI(TRUE);
        }
        ShowZoomInCombo();
        // State 64 means that a deactivation hid the object manager; it is shown again only in
        // that case, so a manager the user had closed stays closed.
        if (m_viewState == 64) {
            m_viewState = 0;
            if (CDlgZorder* manager = properties.GetObjectManager())
                manager->ShowWindow(SW_SHOW);
        }
        if (doc && doc->GetMergeSource())
            doc->ShowRecordPosition();
    } else {
        if (m_viewState == 0 && single)
            single->UpdateUI(FALSE);
        // True only when a different view takes over. When activation goes elsewhere,
        // pActivateView is null or this view, and current edits and the object manager are left
        // alone.
        if (pDeactiveView == this && pActivateView && pActivateView != this) {
            RefreshTransformDialogs();
            // A free deformation in progress survives the change of view; edits in other modes are
            // ended.
            if (AppEditMode() != EditMode::FreeDeformation)
                EndCurrentEdits(AppEditMode(), FALSE);
            CDlgZorder* manager = properties.GetObjectManager();
            if (manager && manager->IsWindowVisible()) {
                m_viewState = 64;
                manager->ShowWindow(SW_HIDE);
            }
        }
    }
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Switches to the page at a zero-based index. Text editing, the selection's UI and current edits
// are ended first, while m_pCurrentPage is still the old page; afterwards the same pointer leads
// to the new page's selection.
void CTavixView::GoToPageFromTabs(int index)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc)
        return;
    EndTextEditing();
    if (m_viewState != 1)
        if (CTmpGroup* selection = CurrentSelection())
            selection->UpdateUI(FALSE);
    EndCurrentEdits(AppEditMode(), FALSE);
    // Linking text frames may continue across pages. It is remembered here because the switch can
    // set the mouse state to idle (OnUpdate), and it is restored once the new page is current.
    const bool linking = GetMouseState() == MS_FRAME_LINKING;
    if (linking)
        SetMouseState(MS_TEXT_EDITING);
    doc->GoToPage(index);
    m_pCurrentPage = doc->m_pCurrentPage;
    // Tabs are counted from 1, page indexes from 0: index 2 selects tab 3.
    SelectPageTab(index + 1);
    CPropertyCommands& properties = Commands<CPropertyCommands>();
    if (CDlgZorder* manager = properties.GetObjectManager(); manager && manager->IsWindowVisible())
        properties.UpdateObjectManager();
    Commands<CColorCommands>().CloseColorDialog();
    if (linking) {
        AppState().SetEditMode(EditMode::TextBlock, FALSE);
        SetMouseState(MS_FRAME_LINKING);
    }
    UpdateContextBars();
    if (CTmpGroup* selection = CurrentSelection())
        selection->UpdateUI(TRUE);
}

namespace {

// Ctrl+Tab: editing moves to the next text frame of the page, forwards in
// the child list or back; nothing changes when none follows.
void EditNeighbouringTextFrame(CTavixView& view, CDraw* pEdited, BOOL bForwards)
{
    // The caller guarantees that pEdited is a text frame; the unchecked casts below rely on that
    // and on the IsTextRect test in the loop.
    CPage* page = view.m_pCurrentPage;
    if (!page)
        return;
    // With Shift from the first child on, else from the last one back: the
    // first text frame after the edited one.
    POSITION pos = bForwards ? page->GetFirstChildPosition(nullptr) : page->GetLastChildPosition(nullptr);
    // Children are skipped until the edited one has been passed. With children A (text), B
    // (edited), C (shape) and D (text), the walk from the first child finds D and the one from the
    // last finds A. It does not wrap round.
    bool met = false;
    CDraw* next = nullptr;
    while (pos && !next) {
        CDraw* child = bForwards ? page->GetNextChild(&pos) : page->GetPrevChild(&pos);
        if (!met)
            met = child == pEdited;
        else if (child && child->IsTextRect())
            next = child;
    }
    if (!next)
        return;
    // The object's rectangle is moved by its offset in the page before that area is repainted.
    auto repaint = [&](CDraw* object, BOOL bNow) {
        CRect rc;
        object->GetRect(&rc);
        POINT at{};
        page->GetChildOffset(&at, object);
        rc.OffsetRect(at.x, at.y);
        view.InvalidateDocRect(rc, bNow, 1);
    };
    auto* old = static_cast<CTextDraw*>(pEdited);
    // The old frame gives up its caret and editing state before the selection moves, so two frames
    // are never being edited at once.
    old->RemoveCaret();
    repaint(old, FALSE);
    old->SetEditState(0);
    page->SelectObject(next, FALSE);
    auto* text = static_cast<CTextDraw*>(next);
    text->SetEditState(1);
    repaint(next, TRUE);
    text->ShowCaret();
    view.UpdateContextBars();
}

// Repaints the caret's area (shown or hidden by a change of focus).
void InvalidateCaretArea(CTavixView& view)
{
    // GetCaretRect fails when the window has no caret, and then nothing is repainted.
    RECT rc;
    if (view.m_hWnd && GetCaretRect(view.m_hWnd, &rc))
        view.InvalidateRect(&rc, FALSE);
}

} // namespace

BOOL CTavixView::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab between text frames: only a first press (an auto-repeated Tab
    // carries other key data) while text is edited. The Tab key's scan code
    // (0x0F), or none: an input method or a synthetic key has no scan code.
    const LPARAM keyData = pMsg->lParam & ~LPARAM(0x00FF0000);
    // Bits 16 to 23 of the key data hold the scan code. A first Tab press, 0x000F0001, masks to
    // 0x00000001 and passes; a repeated one, 0x400F0001, keeps the previous-state bit and goes on
    // as an ordinary key.
    const int scanCode = int((pMsg->lParam >> 16) & 0xFF);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && keyData == 0x00000001 &&
        (scanCode == 0x0F || scanCode == 0) &&
        GetMouseState() == kMouseEditingText && GetKeyState(VK_CONTROL) < 0) {
        CDraw* single = GetSingleSelection();
        if (single && single->IsTextRect()) {
            EditNeighbouringTextFrame(*this, single, GetKeyState(VK_SHIFT) < 0);
            return TRUE; // the Tab is never typed
        }
    }
    return CView::PreTranslateMessage(pMsg);
}

// --- Window messages ------------------------------------------------------------

void CTavixView::SetScrollBars(CScrollBar* pHorz, CScrollBar* pVert)
{
    // The view keeps the pointers without owning them; its destructor does not delete them.
    m_pHorzBar = pHorz;
    m_pVertBar = pVert;
}

void CTavixView::PlaceInFrame()
{
    auto* frame = dynamic_cast<CViewChildFrame*>(GetParentFrame());
    QWidget* w = m_hWnd;
    QWidget* client = w ? w->parentWidget() : nullptr;
    if (!client)
        return;
    // Raised around MoveWindow to mark the size change as the view's own.
    m_inResize = 1;
    CViewFrame* main = ViewFrame();
    if (main && main->IsFullScreen()) {
        MoveWindow(0, 0, client->width() + 1, client->height() + 1);
    } else {
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int left = CWndRuler::LeftWidth();
        // In a client area of 800 by 600, with 16-pixel scroll bars and a left ruler of 30, the
        // view becomes 755 wide and 560 high. The lower limit of 1 keeps the size positive in a
        // very small frame.
        MoveWindow(left, kRulerBand, std::max(1, client->width() - bar - left + 1),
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
    // Only zoom mode 0 follows the window's size; in other modes the zoom stays and just the
    // rulers are redrawn.
    if (m_zoomMode == 0) {
        // An edited text's caret stops while the page is fitted again, then
        // comes back at its new place, blinking anew.
        CDraw* single = GetSingleSelection();
        CTextDraw* text = single && single->GetTextKind() != 0 && GetMouseState() == kMouseEditingText
                              ? static_cast<CTextDraw*>(single)
                              : nullptr;
        if (text && m_hWnd)
            KillTimer(kTimerCaret);
        // The page is fitted in the idle state, and the pop then brings back the state that was
        // active, such as text editing. The caret is restarted only after that.
        PushMouseState();
        SetMouseState(kMouseIdle);
        ZoomFullPage();
        PopMouseState();
        if (text) {
            text->RemoveCaret();
            RestartCaretBlink();
        }
    }
    RedrawRulers();
}

void CTavixView::OnSetFocus(CWnd*)
{
    m_bCaretFocus = TRUE;
    // The copy the focus loss pushed goes, even when a gesture started
    // meanwhile pushed on top of it (a placement begun as a dialog closes,
    // before the window system gives the focus back): that gesture stays.
    const int depth = std::exchange(m_focusPushDepth, 0);
    // Counts the entries pushed since the focus was lost; the newest is at index 0. With a
    // recorded depth of 3 and 4 entries now, the result is 1, and index 1, the copy just below the
    // gesture's entry, is removed. When nothing was added, the plain pop takes the copy.
    const int above = int(m_mouseStates.GetSize()) - depth;
    if (depth > 0 && above > 0 && !InBatchUpdate())
        m_mouseStates.RemoveAt(above);
    else
        PopMouseState();
    InvalidateCaretArea(*this);
    Default();
}

void CTavixView::OnKillFocus(CWnd*)
{
    const int state = GetMouseState();
    PushMouseState();
    // A depth of 0 records that the push happened during a batch update, and makes OnSetFocus use
    // the plain pop.
    m_focusPushDepth = InBatchUpdate() ? 0 : int(m_mouseStates.GetSize());
    CDraw* single = GetSingleSelection();
    // Graphic text stops being edited while the focus is away, whereas a text frame keeps its
    // state. Only the top entry becomes idle; the editing state below it returns when OnSetFocus
    // pops.
    if (single && single->GetTextKind() != 0 && !single->IsTextRect() && state == kMouseEditingText) {
        SetMouseState(kMouseIdle);
        static_cast<CTextDraw*>(single)->RemoveCaret();
    }
    // The caret shows only in the window that has the focus.
    m_bCaretFocus = FALSE;
    InvalidateCaretArea(*this);
    Default();
}

void CTavixView::StartCaretTimer()
{
    // A blink time of 0 starts no timer, so the caret stays steady.
    if (const UINT period = GetCaretBlinkTime())
        SetTimer(kTimerCaret, period);
}

void CTavixView::OnTimer(UINT_PTR nIDEvent)
{
    CDraw* single = GetSingleSelection();
    // For the caret, a CTTBlock toggles its own, while other single selections blink the window's
    // caret.
    switch (nIDEvent) {
    case kTimerCaret:
        // Without editing the timer stops.
        if (single && GetMouseState() != kMouseEditingText)
            KillTimer(kTimerCaret);
        else if (auto* block = dynamic_cast<CTTBlock*>(single))
            block->CaretToggle();
        else if (single)
            BlinkCaret(m_hWnd);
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
    // During a batch update the invalidated areas stay pending instead of being painted at every
    // step.
    if (UndoServices().GetBatchUpdate())
        return;
    UpdateWindow();
}

// Null when the parent frame is not a CViewChildFrame. Callers also test m_hWnd, since the tabs
// object can exist before its window.
CWndPageTabs* CTavixView::GetPageTabs() const
{
    auto* frame = dynamic_cast<CViewChildFrame*>(GetParentFrame());
    return frame ? &frame->PageTabs() : nullptr;
}

// Null outside a CViewChildFrame; RedrawRulers and ShowCursorPosition skip a null entry in their
// lists.
CWndRuler* CTavixView::GetHorzRuler() const
{
    auto* frame = dynamic_cast<CViewChildFrame*>(GetParentFrame());
    return frame ? &frame->HorzRuler() : nullptr;
}

CWndRuler* CTavixView::GetVertRuler() const
{
    auto* frame = dynamic_cast<CViewChildFrame*>(GetParentFrame());
    return frame ? &frame->VertRuler() : nullptr;
}

// A bar counts only when its window exists; OnUpdate otherwise works from the scroll origin.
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

// Takes a page number counted from 1 and ignores one out of range or already current. In a
// document of 5 pages, 0 and 6 do nothing and 3 goes to index 2.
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

// Takes window pixels. The ruler marks use them directly; the status text needs them converted at
// the current zoom, with the scroll origin added and the page's position subtracted.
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
    CViewServices* app = ViewServices();
    CViewFrame* main = ViewFrame();
    if (!app || !main)
        return;
    // Dividing by 1000 turns document units into hundredths of a millimetre, which the factor
    // converts to the user's unit: 600000 units, or 6 mm, become 600 times the factor.
    const double factor = app->UnitTable().GetCurrentFactor();
    // The user's decimal separator, as the rulers show it.
    const CString text =
        FormatUiNumbers(app->UnitTable().GetCurrentPairFormat(), {X / 1000 * factor, Y / 1000 * factor});
    main->SetPositionText(text);
}

void CTavixView::SetPromptText(UINT nID)
{
    if (CViewFrame* main = ViewFrame()) {
        CString text;
        text.LoadString(nID);
        main->SetMessageText(text);
    }
}

// --- The frame's calls --------------------------------------------------------------

void CTavixView::InsertPictureFile(const CString& path, const CString& ext, int nResolution)
{
    Commands<CInsertCommands>().InsertPictureFile(path, ext, nResolution);
}

// The group is made if this is its first use, so the frame may call this before any colour command
// has run.
LRESULT CTavixView::ApplySettingChange(WPARAM nCode, LPARAM lValue)
{
    return Commands<CColorCommands>().ApplySettingChange(nCode, lValue);
}

LRESULT CTavixView::OnLineStyleChanged(WPARAM wParam, LPARAM lParam)
{
    return Commands<CColorCommands>().OnLineStyleChanged(wParam, lParam);
}

void CTavixView::PreparePrintDC(CDC* pDC, CPrintInfo* pInfo) { Commands<CPrintCommands>().OnPrepareDC(pDC, pInfo); }

LRESULT CTavixView::OnFillStyleChanged(WPARAM wParam, LPARAM lParam)
{
    return Commands<CColorCommands>().OnFillStyleChanged(wParam, lParam);
}

void CTavixView::OnStyleBarValueChanged(LPARAM control) { Commands<CTextCommands>().OnStyleBarValueChanged(control); }

// Gaining the focus runs OnSetFocus, which also pops a mouse state; without a window nothing
// happens.
void CTavixView::TakeFocus()
{
    if (m_hWnd)
        SetFocus();
}

void CTavixView::OnEndDeformation(UINT nID) { Tool<CDeformTool>().End(nID); }
