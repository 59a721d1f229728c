// The main frame's tool bars and palettes: their creation, the context
// bar and the bars of the editing modes, the palettes' openers, and the bar
// layout kept from one run to the next.
#include "app/CMainFrame.h"

#include "app/CTavixApp.h"
#include "app/ToolBarResources.h"
#include "document/CPage.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "view/CTavixView.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

namespace {

// Bar ids, in creation order.
enum : UINT {
    // Ids run upwards from the last explicit value: ID_MODE_BAR_WND is 59424, ID_ZOOM_BAR 59425,
    // and so on to ID_MERGE_BAR_WND at 59449. A name inserted in the middle renumbers those after
    // it, so any bar state kept under these ids would no longer match; append new ones at the end.
    ID_MAIN_BAR = 59392, ID_MODE_BAR_WND = 59424, ID_ZOOM_BAR, ID_INSERT_BAR, ID_OBJECT_BAR, ID_GRAPHIC_TEXT_BAR,
    ID_TEXT_BAR, ID_TREE_BAR, ID_TABLE_BAR, ID_CELL_BAR, ID_PICTURE_BAR, ID_GRAPHICS_BAR, ID_LINE_END_BAR,
    ID_LINE_JOIN_BAR, ID_START_LINE_BAR, ID_END_LINE_BAR, ID_CLONE_BAR, ID_SELECTION_BAR_WND, ID_ALIGN_FIRST_BAR,
    ID_ALIGN_ZONE_BAR, ID_TRANSFORM_BAR, ID_DRAWING_BAR, ID_RESHAPE_BAR, ID_DEFORM_END_BAR, ID_DEFORM_BAR,
    ID_CROP_BAR, ID_MERGE_BAR_WND
};

} // namespace

// The width is that of the screen the frame is on, then of the primary screen, then a plain 1024
// when there is neither. The fallback lies above the 800 limit in CreateSelectionBars, so an
// unknown screen gets the wide selection bar. Qt gives the geometry in device-independent pixels,
// so a scaled display can count as narrower than its hardware.
int CMainFrame::GetScreenWidth() const
{
    const QScreen* screen = m_hWnd && m_hWnd->screen() ? m_hWnd->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// The order matters here: a palette is created after the bar that holds its opener, because
// CreatePalette asks that bar for the button's index, and the controls come once the bars they sit
// on exist. Docking order also decides how the rows are laid out.
void CMainFrame::CreateToolBars()
{
    // The bars below are named by resource number, so the resources have to be registered before
    // the first CreateBar.
    RegisterToolBarResources();
    m_wndToolBar.CreateBar(this, ID_MAIN_BAR, 100, TRUE, 0, FALSE, 133, 0);
    DockControlBar(&m_wndToolBar);
    m_wndModeBar.CreateBar(this, ID_MODE_BAR_WND, 558, FALSE, 2, TRUE, 0, 0);
    // The opener index is -1: no button is tied to the palette at creation. OnZoomPalette finds
    // the button by its command each time it opens the palette.
    m_wndZoomPalette.CreateDropDown(this, ID_ZOOM_BAR, 107, &m_wndToolBar, -1, FALSE, 1, 0);
    m_wndZoomPalette.PrepareFloating(1);
    m_wndInsertBar.CreateBar(this, ID_INSERT_BAR, 143, TRUE, 0, FALSE, 0, 0);
    DockControlBar(&m_wndInsertBar, AFX_IDW_DOCKBAR_TOP);
    m_wndObjectBar.CreateBar(this, ID_OBJECT_BAR, 691, FALSE, 0, FALSE, 0, 0);
    DockControlBar(&m_wndObjectBar, AFX_IDW_DOCKBAR_TOP);
    // The font list and the style bars' combos come with the bar controls.
    const struct {
        CNouvelleBar* bar;
        UINT id, resource, caption;
    } docked[] = {
        {&m_wndGraphicTextBar, ID_GRAPHIC_TEXT_BAR, 556, 134}, {&m_wndTextBar, ID_TEXT_BAR, 735, 134},
        {&m_wndTreeBar, ID_TREE_BAR, 446, 61327},     {&m_wndTableBar, ID_TABLE_BAR, 593, 59167},
        {&m_wndCellBar, ID_CELL_BAR, 742, 59175},     {&m_wndPictureBar, ID_PICTURE_BAR, 142, 59144},
        {&m_wndGraphicsBar, ID_GRAPHICS_BAR, 690, 59158},
    };
    // Each bar is created before it is docked, and the table's order is the docking order along
    // the top side.
    for (const auto& d : docked) {
        d.bar->CreateBar(this, d.id, d.resource, FALSE, 0, FALSE, d.caption, 0);
        DockControlBar(d.bar, AFX_IDW_DOCKBAR_TOP);
    }
    // The position in this array is the key to m_styleControls: 0 is the graphic text bar, 1 the
    // text bar, 2 the cell bar, 3 the tree bar. CreateBarControls fills the controls by the same
    // index, so the array must be set before that call.
    m_textStyleBars = {&m_wndGraphicTextBar, &m_wndTextBar, &m_wndCellBar, &m_wndTreeBar};
    CreatePalette(m_wndLineEndPalette, ID_LINE_END_BAR, 242, m_wndGraphicsBar, ID_LINE_END_PALETTE);
    CreatePalette(m_wndLineJoinPalette, ID_LINE_JOIN_BAR, 245, m_wndGraphicsBar, ID_LINE_JOIN_PALETTE);
    CreatePalette(m_wndStartLinePalette, ID_START_LINE_BAR, 166, m_wndGraphicsBar, ID_START_LINE_PALETTE);
    CreatePalette(m_wndEndLinePalette, ID_END_LINE_BAR, 167, m_wndGraphicsBar, ID_END_LINE_PALETTE);
    m_wndCloneBar.CreateBar(this, ID_CLONE_BAR, 719, FALSE, 0, FALSE, 61233, 0);
    DockControlBar(&m_wndCloneBar, AFX_IDW_DOCKBAR_TOP);
    CreateSelectionBars();
    m_wndDrawingBar.CreateBar(this, ID_DRAWING_BAR, 252, FALSE, 0, FALSE, 136, 0);
    DockControlBar(&m_wndDrawingBar);
    m_wndReshapeBar.CreateBar(this, ID_RESHAPE_BAR, 557, FALSE, 0, FALSE, 137, 0);
    DockControlBar(&m_wndReshapeBar);
    m_wndDeformEndBar.CreateBar(this, ID_DEFORM_END_BAR, 590, FALSE, 0, FALSE, 0, 0);
    // The bar is laid out in one column before it floats, so that it floats in its final shape.
    m_wndDeformEndBar.SetColumns(1);
    CRect client;
    GetClientRect(&client);
    // GetClientRect gives client coordinates while the floating position is on the screen. With
    // the client area starting at (100, 200) on the screen, the bar goes to (160, 340).
    ClientToScreen(&client);
    FloatControlBar(&m_wndDeformEndBar, CPoint(client.left + 60, client.top + 140), CBRS_ALIGN_TOP);
    // It starts hidden; ShowToolBarOfKind brings it out for the free deformation mode.
    ShowControlBar(&m_wndDeformEndBar, FALSE, FALSE);
    // This palette has neither parent bar nor opener: PopupDeformationPalette opens it at a point
    // given by its caller.
    m_wndDeformPalette.CreateDropDown(this, ID_DEFORM_BAR, 600, nullptr, -1, FALSE, 1, 0);
    m_wndDeformPalette.PrepareFloating(4);
    m_wndCropBar.CreateBar(this, ID_CROP_BAR, 445, FALSE, 0, FALSE, 0, 0);
    DockControlBar(&m_wndCropBar);
    m_wndMergeBar.CreateBar(this, ID_MERGE_BAR_WND, 580, FALSE, 0, FALSE, 566, 0);
    DockControlBar(&m_wndMergeBar);
    // This has to follow the creation of the bars above, since it turns buttons of the main,
    // style, drawing and merge bars into places for controls and lays swatches over the selection
    // bar.
    CreateBarControls();
    // ShowContextBar shows at most one of these bars and hides the others. The mode bars (drawing,
    // reshape, crop, deformation) are left out because ShowToolBarOfKind switches them one by one.
    m_contextBars = {&m_wndInsertBar, &m_wndObjectBar, &m_wndGraphicTextBar,    &m_wndTextBar, &m_wndTreeBar,
                     &m_wndTableBar,  &m_wndCellBar,   &m_wndPictureBar, &m_wndGraphicsBar,    &m_wndCloneBar};

    const UINT indicators[] = {0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // The panes are set up only if the status bar could be created. Pane 1, the second one, gets a
    // width of 150.
    if (m_wndStatusBar.CreateWithProgress(this, TRUE)) {
        m_wndStatusBar.SetIndicators(indicators, 5);
        m_wndStatusBar.SetPaneInfo(1, 0, 0, 150);
    }
}

// Called from CreateToolBars after the graphics palettes and before the drawing bar, which fixes
// the row the selection bar first takes. The width is read once here, so a later move to another
// screen doesn't change the resource.
void CMainFrame::CreateSelectionBars()
{
    // A narrow screen keeps the alignments in two palettes.
    const UINT resource = GetScreenWidth() <= 800 ? 555 : 743;
    m_wndSelectionBar.CreateBar(this, ID_SELECTION_BAR_WND, resource, TRUE, 0, FALSE, 135, 0);
    DockControlBar(&m_wndSelectionBar, AFX_IDW_DOCKBAR_TOP);
    // The openers are looked up by command in whichever resource was chosen. PopupPalette looks
    // the button up again and does nothing when the index is negative.
    CreatePalette(m_wndAlignFirstPalette, ID_ALIGN_FIRST_BAR, 145, m_wndSelectionBar, ID_ALIGN_FIRST_PALETTE);
    CreatePalette(m_wndAlignZonePalette, ID_ALIGN_ZONE_BAR, 144, m_wndSelectionBar, ID_ALIGN_ZONE_PALETTE);
    CreatePalette(m_wndTransformPalette, ID_TRANSFORM_BAR, 564, m_wndSelectionBar, ID_TRANSFORM_PALETTE);
}

// Creates a one-column drop-down tied to its opener. The parent bar must already have its buttons,
// because the opener's index is read from it now.
void CMainFrame::CreatePalette(CBarDropDown& palette, UINT nID, UINT nIDResource, CNouvelleBar& parentBar,
                               UINT nOpener)
{
    palette.CreateDropDown(this, nID, nIDResource, &parentBar, parentBar.CommandToIndex(nOpener), FALSE, 1, 0);
    palette.PrepareFloating(1);
}

// Lists the 27 bars and palettes that CreateToolBars and CreateSelectionBars set up. The pointers
// are to members of the frame, so they are good as long as the frame is; a bar added there needs
// an entry here to be reached through this list.
std::vector<CNouvelleBar*> CMainFrame::AllBars()
{
    return {&m_wndToolBar,          &m_wndModeBar,          &m_wndZoomPalette,       &m_wndInsertBar,
            &m_wndObjectBar,        &m_wndGraphicTextBar,          &m_wndTextBar,    &m_wndTreeBar,
            &m_wndTableBar,         &m_wndCellBar,          &m_wndPictureBar,        &m_wndGraphicsBar,
            &m_wndLineEndPalette,   &m_wndLineJoinPalette,  &m_wndStartLinePalette,  &m_wndEndLinePalette,
            &m_wndCloneBar,         &m_wndSelectionBar,     &m_wndAlignFirstPalette, &m_wndAlignZonePalette,
            &m_wndTransformPalette, &m_wndDrawingBar,       &m_wndReshapeBar,        &m_wndDeformEndBar,
            &m_wndDeformPalette,    &m_wndCropBar,          &m_wndMergeBar};
}

// --- Context bars and the bars of the editing modes -------------------------

void CMainFrame::ShowContextBar(CNouvelleBar* pBar)
{
    // Null hides the context bars but keeps the last one as current, so GetActiveStyleBar can
    // still find the style bar whose values are wanted.
    if (pBar)
        m_pCurrentContextBar = pBar;
    // Each bar is shown or hidden by comparison with pBar, so a bar outside the list becomes
    // current yet isn't shown here. Bars without a window are passed over.
    for (CNouvelleBar* bar : m_contextBars)
        if (bar && bar->m_hWnd)
            ShowControlBar(bar, bar == pBar, TRUE);
}

// Shows or hides the bar that belongs to an editing mode. Kinds with no bar of their own fall to
// the default and change nothing.
void CMainFrame::ShowToolBarOfKind(EditMode kind, BOOL bShow)
{
    CTavixApp* app = GetTavixApp();
    // Zoom has no bar of its own, so the application's current mode stands in for it, or Selection
    // when there is no application object.
    if (kind == EditMode::Zoom)
        kind = app ? app->m_mode : EditMode::Selection;
    switch (kind) {
    case EditMode::Selection:
        if (!bShow) {
            // Hiding the selection's bar means hiding the context bars, since any of them may be
            // the one on show.
            ShowContextBar(nullptr);
        } else if (CTavixView* view = GetActiveTavixView(); view && view->GetCurrentPage()) {
            // The selection picks its context bar (the insertion bar when empty).
            view->GetCurrentPage()->GetSelectionGroup()->UpdateStyleBar();
        }
        break;
    case EditMode::Drawing:
        ShowControlBar(&m_wndDrawingBar, bShow, TRUE);
        break;
    case EditMode::FreeDeformation:
        ShowControlBar(&m_wndDeformEndBar, bShow, TRUE);
        break;
    case EditMode::Reshape:
        ShowControlBar(&m_wndReshapeBar, bShow, TRUE);
        break;
    case EditMode::Crop:
        ShowControlBar(&m_wndCropBar, bShow, TRUE);
        break;
    case EditMode::TextBlock:
    case EditMode::GraphicText: {
        CNouvelleBar* bar = kind == EditMode::TextBlock ? &m_wndTextBar : &m_wndGraphicTextBar;
        ShowControlBar(bar, bShow, TRUE);
        // The text bars are shown here without ShowContextBar, so the current bar is recorded by
        // hand; without this GetActiveStyleBar would go on answering with the previous one. Hiding
        // leaves the record as it is.
        if (bShow)
            m_pCurrentContextBar = bar;
        break;
    }
    default:
        break;
    }
}

// Brings the bars in line with the application's mode. Example: with no kind recorded and mode
// Drawing, the switch falls to its default, the text style bars are hidden, the drawing bar is
// shown and Drawing is recorded. The next call finds that bar visible and returns at once.
void CMainFrame::SyncContextBar()
{
    CTavixApp* app = GetTavixApp();
    if (!app)
        return;
    const std::optional<EditMode> kind = app->m_barKind;
    const EditMode mode = app->m_mode;
    // Zoom serves as the value for "no kind recorded", because it has no case below and so goes on
    // to the comparison.
    switch (kind.value_or(EditMode::Zoom)) {
    case EditMode::Selection:
        if (m_wndSelectionBar.IsBarVisible())
            return;
        break;
    case EditMode::Drawing:
        if (m_wndDrawingBar.IsBarVisible())
            return;
        break;
    case EditMode::Reshape:
        if (m_wndReshapeBar.IsBarVisible())
            return;
        break;
    case EditMode::TextBlock:
        // Either text bar satisfies a recorded TextBlock, whereas GraphicText accepts its own bar
        // alone.
        if (m_wndTextBar.IsBarVisible() || m_wndGraphicTextBar.IsBarVisible())
            return;
        break;
    case EditMode::GraphicText:
        if (m_wndGraphicTextBar.IsBarVisible())
            return;
        break;
    default:
        break;
    }
    // An empty optional compares unequal to any mode, so a missing kind doesn't stop here.
    if (kind == mode)
        return;
    // In free deformation and crop the text style bars stay as they are.
    if (mode != EditMode::FreeDeformation && mode != EditMode::Crop)
        for (CNouvelleBar* bar : m_textStyleBars)
            ShowControlBar(bar, FALSE, TRUE);
    ShowToolBarOfKind(mode, TRUE);
    // The mode is recorded only where nothing was recorded before; an existing kind is kept.
    if (!kind)
        app->m_barKind = mode;
}

// --- Layout -------------------------------------------------------------------

void CMainFrame::LoadBarLayout(BOOL bEnableFloating)
{
    CTavixApp* app = GetTavixApp();
    // The bar count in the profile is tested first, so with nothing stored LoadBarState isn't
    // called and the default layout is used. The same default follows when loading fails.
    if (app && app->GetProfileInt("Bars-Summary", "Bars", 0) != 0 && LoadBarState("Bars")) {
        // The recorded kind describes the bars before the load, so it is dropped and
        // SyncContextBar decides afresh from the mode.
        app->m_barKind.reset();
        SyncContextBar();
    } else {
        RepositionBars();
    }
    m_nDocBarsState = 1;
    for (CNouvelleBar* bar : {&m_wndToolBar, &m_wndTextBar, &m_wndGraphicTextBar, &m_wndDrawingBar,
                              &m_wndSelectionBar, &m_wndReshapeBar, &m_wndTableBar, &m_wndTreeBar,
                              &m_wndPictureBar, &m_wndGraphicsBar, &m_wndCloneBar})
        if (QWidget* floating = bar->GetFloatingFrame())
            floating->setEnabled(bEnableFloating);
}

void CMainFrame::RepositionBars()
{
    // The mode palette docks at the left edge: floating over the document
    // it would hide the vertical ruler and the page it is meant to edit.
    DockControlBar(&m_wndModeBar, AFX_IDW_DOCKBAR_LEFT);
    // Showing a bar is a separate step from docking it, and the two bars docked first here are
    // each shown at once.
    ShowControlBar(&m_wndModeBar, TRUE, FALSE);
    // Rows are appended at the bottom of a side: the top rows are laid down
    // again in order, the main tool bar first.
    DockControlBar(&m_wndToolBar);
    ShowControlBar(&m_wndToolBar, TRUE, FALSE);
    // The selection bar is made visible here but docked again in the last loop, which puts its row
    // after those of the context and text bars.
    ShowControlBar(&m_wndSelectionBar, TRUE, FALSE);
    for (CNouvelleBar* bar : {&m_wndInsertBar, &m_wndObjectBar, &m_wndTableBar, &m_wndPictureBar,
                              &m_wndGraphicsBar, &m_wndCloneBar})
        DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    // The text, cell and tree bars come through this array rather than the list above, so each is
    // docked once.
    for (CNouvelleBar* bar : m_textStyleBars)
        DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    for (CNouvelleBar* bar : {&m_wndDrawingBar, &m_wndSelectionBar, &m_wndReshapeBar})
        DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
}

// --- Commands -------------------------------------------------------------------

CNouvelleBar* CMainFrame::MainBarOfCommand(UINT nID)
{
    // Both OnToggleMainBar and OnUpdateMainBar go through this table, so the bar toggled and the
    // check mark shown can't disagree. Other commands give null, which both handlers ignore.
    switch (nID) {
    case ID_VIEW_TOOLBAR:
        return &m_wndToolBar;
    case ID_VIEW_MODE_BAR:
        return &m_wndModeBar;
    case ID_VIEW_MERGE_BAR:
        return &m_wndMergeBar;
    case ID_VIEW_SELECTION_BAR:
        return &m_wndSelectionBar;
    default:
        return nullptr;
    }
}

void CMainFrame::OnToggleMainBar(UINT nID)
{
    if (CNouvelleBar* bar = MainBarOfCommand(nID); bar && bar->m_hWnd)
        ShowControlBar(bar, !bar->IsBarVisible(), FALSE);
}

void CMainFrame::OnUpdateMainBar(CCmdUI* pCmdUI)
{
    if (CNouvelleBar* bar = MainBarOfCommand(pCmdUI->m_nID); bar && bar->m_hWnd)
        pCmdUI->SetCheck(bar->IsBarVisible() ? 1 : 0);
}

// Opens the palette beside or below its opener. The window rectangle is in screen coordinates and
// the button's is relative to the bar, hence the sum. With a bar at (100, 50), a button from (40,
// 0) to (64, 24) and dx 6, the palette opens at (170, 50) beside the button, or at (146, 74) below
// it.
void CMainFrame::PopupPalette(CBarDropDown& palette, CNouvelleBar& parentBar, UINT nOpener, int nStep, int dx,
                              BOOL bBelow)
{
    const int index = parentBar.CommandToIndex(nOpener);
    // The opener may be missing from the bar's resource, or the bar may have no window yet; there
    // is then no place to open at.
    if (index < 0 || !parentBar.m_hWnd)
        return;
    CRect window, button;
    parentBar.GetWindowRect(&window);
    parentBar.GetItemRect(index, &button);
    const int x = window.left + (bBelow ? button.left : button.right) + dx;
    const int y = window.top + (bBelow ? button.bottom : button.top);
    palette.Popup(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT, x, y, nStep);
}

void CMainFrame::OnZoomPalette()
{
    // A negative key state means the key is down. With Ctrl the button zooms to the full page
    // instead of opening the palette, and does nothing when no view is active.
    if (GetKeyState(int(VK_CONTROL)) < 0) {
        if (CTavixView* view = GetActiveTavixView())
            view->OnZoomFullPage();
        return;
    }
    PopupPalette(m_wndZoomPalette, m_wndToolBar, ID_ZOOM_PALETTE, 0, 6, FALSE);
}

void CMainFrame::OnUpdateZoomPalette(CCmdUI* pCmdUI) { pCmdUI->Enable(GetActiveTavixView() != nullptr); }

// One handler serves three openers; an id that is neither of the two tested opens the first
// alignment palette.
void CMainFrame::OnSelectionPalette(UINT nID)
{
    CBarDropDown& palette = nID == ID_TRANSFORM_PALETTE    ? m_wndTransformPalette
                            : nID == ID_ALIGN_ZONE_PALETTE ? m_wndAlignZonePalette
                                                           : m_wndAlignFirstPalette;
    PopupPalette(palette, m_wndSelectionBar, nID, 0, 6, TRUE);
}

void CMainFrame::OnGraphicsPalette(UINT nID)
{
    CBarDropDown& palette = nID == ID_LINE_END_PALETTE    ? m_wndLineEndPalette
                            : nID == ID_LINE_JOIN_PALETTE ? m_wndLineJoinPalette
                            : nID == ID_START_LINE_PALETTE ? m_wndStartLinePalette
                                                           : m_wndEndLinePalette;
    const int index = m_wndGraphicsBar.CommandToIndex(nID);
    CRect button;
    m_wndGraphicsBar.GetItemRect(index, &button);
    // The step passed on follows the button's height: a button 22 high gives 30. PopupPalette
    // looks the index up again and refuses a negative one.
    PopupPalette(palette, m_wndGraphicsBar, nID, button.Height() + 8, 0, TRUE);
}

void CMainFrame::PopupDeformationPalette(CPoint ptScreen)
{
    m_wndDeformPalette.Popup(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT, ptScreen.x, ptScreen.y, 0);
}

// --- The bar-layout menu -----------------------------------------------------------

QMenu* CMainFrame::ShowBarLayoutMenu(CPoint ptScreen)
{
    CMenu built = CMenu::Build(BarLayoutMenuTable());
    // BarLayoutMenuTable wraps its items in a single untitled entry, so the drop-down to show is
    // submenu 0.
    CMenu dropDown = built.GetSubMenu(0);
    auto* menu = qobject_cast<QMenu*>(dropDown.GetSafeHmenu());
    if (!menu) {
        built.DestroyMenu();
        return nullptr;
    }
    // The drop-down is moved to the frame before the built menu is destroyed, or it would go down
    // with its parent. Passing its own window flags keeps it a popup, because QWidget::setParent
    // without flags resets them.
    menu->setParent(m_hWnd, menu->windowFlags());
    built.DestroyMenu();
    // The menu deletes itself once closed, so the returned pointer must not be used after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* item : menu->actions())
        if (const UINT id = CMenu::CommandOf(item))
            item->setIcon(ToolBarIcon(637, id));
    // The check marks are brought up to date before the menu appears.
    UpdateMenuItems(CMenu(menu));
    QObject::connect(menu, &QMenu::triggered, m_hWnd, [this](QAction* item) {
        // An item without a command gives 0 and sends nothing. The frame's widget is the
        // connection's context, so the lambda isn't called once that widget is gone.
        if (const UINT id = CMenu::CommandOf(item))
            SendMessage(WM_COMMAND, id, 0);
    });
    // QMenu::popup returns at once, unlike exec; the choice arrives later through the triggered
    // signal.
    menu->popup(QPoint(ptScreen.x, ptScreen.y));
    return menu;
}

void CMainFrame::OnRButtonUp(UINT nFlags, CPoint point)
{
    // The conversion works on a copy because the base class is still to receive the client
    // coordinates.
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowBarLayoutMenu(screen);
    CMDIFrameWnd::OnRButtonUp(nFlags, point);
}
