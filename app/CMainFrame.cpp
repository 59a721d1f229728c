/*
 * Keeps the main window in step with what is open: OnCreate sets it up, the activation of a child
 * swaps the menu bars, and an update handler hides or restores the main bars. m_nDocBarsState,
 * s_nHiddenMainBars and m_bFullScreen carry that state between calls, so they must be set before
 * the steps that read them. Dropped files travel from an event filter through a queued call to
 * OnDropFiles, which opens them or places them in the active view. On closing, the clipboard is
 * rendered before its copies are cleared, and placement and bars are stored before the base class
 * closes the window.
 */
#include "app/CMainFrame.h"

#include "app/FocusAfterModal.h"
#include "view/AppDefaults.h"
#include "view/dialogs/color/CColorsBar.h"
#include "app/CDlgPrinterCalibration.h"
#include "app/CProgressBar.h"
#include "app/CTavixApp.h"
#include "app/CTavixMDIChildWnd.h"
#include "app/ToolBarResources.h"
#include "platform/afx/Utf8Text.h"
#include "document/CAppClipboard.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/Clipboard.h"
#include "platform/win/QuitOnSignal.h"
#include "resources/StringIds.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

namespace {

// Files dropped on the frame go to CMainFrame::OnDropFiles, at the pointer.
// A dropped file is a copy whatever the source proposes: a file browser
// told "moved" deletes the user's file.
class DropFilter : public QObject {
public:
    explicit DropFilter(CMainFrame* frame) : m_frame(frame) {}
    // Returning true keeps the event from the watched widget, so the MDI area's own drop handling
    // does not run; false lets it go on as if no filter were there.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A drag that leaves is not handled: its file names stay in m_files until the next
        // DragEnter replaces them.
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        // One cast serves the three kinds, because Qt derives the enter and move events from
        // QDropEvent.
        auto* drop = static_cast<QDropEvent*>(event);
        // Another program's files are read once, as the drag enters: asked
        // again at the drop, the source may no longer answer, and the
        // program would wait for it, unpainted, and take no further drop.
        if (type == QEvent::DragEnter)
            m_files = LocalFiles(drop->mimeData());
        // A drag without local files, or from a source that does not allow copying, is left to the
        // widget.
        if (m_files.empty() || !(drop->possibleActions() & Qt::CopyAction))
            return false;
        // The action is set first and then taken with accept(); acceptProposedAction() would put
        // the source's own proposal back, which may be a move.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (type == QEvent::Drop) {
            // The list is handed over and emptied, so a drop without a new DragEnter before it
            // finds no files and is refused above.
            std::vector<CString> files = std::move(m_files);
            m_files.clear();
            // The position is the watched widget's own (the frame, the MDI
            // area or its viewport).
            const QPoint global = static_cast<QWidget*>(watched)->mapToGlobal(drop->position().toPoint());
            // Placed once the drop is answered, as a posted message would be:
            // the source waits for that answer, and a picture's question or a
            // repaint must not run inside the window system's drop.
            QMetaObject::invokeMethod(
                this, [frame = m_frame, files, global] { frame->OnDropFiles(files, CPoint(global.x(), global.y())); },
                Qt::QueuedConnection);
        }
        return true;
    }

private:
    // Keeps the source's order and leaves out addresses that are not local files. Missing data or
    // data without addresses gives an empty list, which eventFilter takes as a refusal.
    static std::vector<CString> LocalFiles(const QMimeData* data)
    {
        std::vector<CString> files;
        if (data && data->hasUrls())
            for (const QUrl& url : data->urls())
                if (url.isLocalFile())
                    files.push_back(CString::FromQString(url.toLocalFile()));
        return files;
    }

    CMainFrame* m_frame;
    std::vector<CString> m_files; // of the drag under way
};

} // namespace

// One bit for each main bar, written by ShowMainBarsForPreview when it hides them and read there
// when it restores them.
int CMainFrame::s_nHiddenMainBars = 0;

// The ranges of a single id are deliberate in effect: a range handler receives the id, so
// OnToggleMainBar can serve four commands and tell them apart, which a plain ON_COMMAND handler
// could not.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_RBUTTONUP()
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
    ON_COMMAND(ID_FULL_SCREEN, OnFullScreen)
    ON_UPDATE_COMMAND_UI(ID_FULL_SCREEN, OnUpdateFullScreen)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileNew)
    ON_COMMAND(ID_PRINTER_CALIBRATION, OnPrinterCalibration)
    ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, OnToggleMainBar)
    ON_COMMAND_RANGE(ID_VIEW_MODE_BAR, ID_VIEW_MODE_BAR, OnToggleMainBar)
    ON_COMMAND_RANGE(ID_VIEW_MERGE_BAR, ID_VIEW_MERGE_BAR, OnToggleMainBar)
    ON_COMMAND_RANGE(ID_VIEW_SELECTION_BAR, ID_VIEW_SELECTION_BAR, OnToggleMainBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateMainBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MODE_BAR, OnUpdateMainBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MERGE_BAR, OnUpdateMainBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SELECTION_BAR, OnUpdateMainBar)
    ON_COMMAND(ID_REPOSITION_BARS, OnRepositionBars)
    ON_COMMAND(ID_ZOOM_PALETTE, OnZoomPalette)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_PALETTE, OnUpdateZoomPalette)
    ON_COMMAND_RANGE(ID_TRANSFORM_PALETTE, ID_ALIGN_FIRST_PALETTE, OnSelectionPalette)
    ON_COMMAND_RANGE(ID_START_LINE_PALETTE, ID_END_LINE_PALETTE, OnGraphicsPalette)
    ON_COMMAND_RANGE(ID_LINE_END_PALETTE, ID_LINE_END_PALETTE, OnGraphicsPalette)
    ON_COMMAND_RANGE(ID_LINE_JOIN_PALETTE, ID_LINE_JOIN_PALETTE, OnGraphicsPalette)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_MESSAGE(WM_VALUECHANGED, OnValueChanged)
    ON_MESSAGE(WM_FOCUSVIEW, OnFocusView)
    ON_UPDATE_COMMAND_UI(ID_MERGE_RECORD_COUNT, OnUpdateRecordCount)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// The service is stopped before anything is taken down, so that no request reaches a frame on its
// way out. The six swatches are members and die after this body, hence the colours bar must let go
// of them here.
CMainFrame::~CMainFrame()
{
    if (CTavixApp* app = GetTavixApp()) {
        app->m_dde.StopService();
        app->m_defaults.Save();
    }
    for (int i = 0; i < 6; ++i)
        GetColorsBar().AttachSwatch(i, nullptr);
    // The bar in the window goes with the window; the other one is ours.
    for (CMenu* menu : {&m_mainMenu, &m_documentMenu})
        if (menu->GetSafeHmenu() && menu->GetSafeHmenu() != m_menu.GetSafeHmenu())
            menu->DestroyMenu();
}

int CMainFrame::OnCreate()
{
    QMainWindow* window = MainWindow();
    // The whole work area: maximising without a window manager changes nothing.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a fixed 1024 by 720 is used.
    window->resize(screen ? screen->availableGeometry().size() : QSize(1024, 720));
    // Dropped files: the MDI area would take them otherwise.
    window->setAcceptDrops(true);
    // One filter watches the frame, the MDI area and its viewport, so the names read when a drag
    // enters one of them are still known if the drop comes to another. The window is its parent
    // and deletes it.
    auto* drops = new DropFilter(this);
    drops->setParent(window);
    window->installEventFilter(drops);
    MdiArea()->setAcceptDrops(true);
    MdiArea()->installEventFilter(drops);
    MdiArea()->viewport()->installEventFilter(drops);
    InstallFocusAfterModal(*this);
    // The palette of a true-colour screen needs nothing realised.
    EnableDocking(CBRS_ALIGN_ANY);
    // The menus' icons are the bars' pictures.
    RegisterToolBarResources();
    LoadAccelTable(MainFrameAccelerators());
    // The window is the connection's context: the connection ends with it, and the lambda is not
    // called afterwards.
    QObject::connect(MdiArea(), &QMdiArea::subWindowActivated, window, [this] { OnChildActivated(); });
    m_nScannerState = 2;
    // With m_bBarsLater set, whoever set it has to call CreateBars later; until then the service
    // is not started either.
    if (!m_bBarsLater)
        CreateBars();
    return 0;
}

void CMainFrame::CreateBars()
{
    if (m_bBarsMade)
        return;
    // Set before the work starts, so a call that comes back in while the bars are being made
    // returns at once.
    m_bBarsMade = true;
    CreateToolBars();
    // Companions and a second start find the program once its frame can
    // take their documents.
    if (CTavixApp* app = GetTavixApp())
        app->m_dde.StartService();
}

// Built at the first call and kept. Later calls return the same menu, which lets OnChildActivated
// compare handles and lets items added to the bar survive a switch.
CMenu CMainFrame::CreateMainMenu()
{
    if (!m_mainMenu) {
        m_mainMenu = CMenu::Build(MainMenuTable());
        ApplyMenuIcons(m_mainMenu);
    }
    return m_mainMenu;
}

CMenu CMainFrame::CreateDocumentMenu()
{
    if (!m_documentMenu) {
        m_documentMenu = CMenu::Build(DocumentMenuTable());
        ApplyMenuIcons(m_documentMenu);
    }
    return m_documentMenu;
}

void CMainFrame::OnChildActivated()
{
    // Print preview has taken the menu bar away; changing menus now would disturb what
    // ShowMainBarsForPreview restores.
    if (m_bPrintPreview)
        return;
    // The menu depends on whether child windows exist, not on whether one is active: with windows
    // open but none active, the document menu stays and only the position pane is emptied.
    const bool documents = MdiArea() && !MdiArea()->subWindowList().isEmpty();
    CMenu wanted = documents ? CreateDocumentMenu() : CreateMainMenu();
    // Activation comes with every change between documents, while the bar changes only between
    // none and some; equal handles skip the needless SetMenu.
    if (wanted.GetSafeHmenu() != m_menu.GetSafeHmenu())
        SetMenu(wanted);
    // No page left under the mouse: its last position goes with it.
    if ((!documents || !MdiArea()->activeSubWindow()) && m_wndStatusBar.m_hWnd)
        m_wndStatusBar.SetPaneText(1, "");
}

// Null without an active view and also for a view of another class; the runtime class check is
// what makes the static_cast valid.
CTavixView* CMainFrame::GetActiveTavixView() const
{
    CView* view = GetActiveView();
    return view && view->IsKindOf(RUNTIME_CLASS(CTavixView)) ? static_cast<CTavixView*>(view) : nullptr;
}

BOOL CMainFrame::HasDocumentViews() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    // GetNextDocTemplate and GetNextDoc return the current item and move the position on, so each
    // is called exactly once a turn. A document without a view does not count, and the search ends
    // at the first view found.
    for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
        for (POSITION d = docTemplate->GetFirstDocPosition(); d;)
            if (docTemplate->GetNextDoc(d)->GetFirstViewPosition())
                return TRUE;
    }
    return FALSE;
}

// --- Placement -------------------------------------------------------------

BOOL CMainFrame::ReadWindowPlacement(WINDOWPLACEMENT* pwp) const
{
    CWinApp* app = AfxGetApp();
    // Without an application the text is empty and the read fails like a missing entry.
    const CString text = app ? app->GetProfileString("Section", "WindowPos") : CString();
    if (text.IsEmpty())
        return FALSE;
    WINDOWPLACEMENT wp;
    int minX, minY, maxX, maxY, left, top, right, bottom;
    char rest = 0;
    // The final %c catches anything after the tenth number. "0,1,-1,-1,-1,-1,10,10,810,610" gives
    // a count of 10 and is taken; the same text with an "x" or a blank at its end gives 11, and a
    // shortened one gives less than 10. Both are refused, with *pwp left as it was.
    const int count = sscanf(text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%c", &wp.flags, &wp.showCmd, &minX, &minY,
                             &maxX, &maxY, &left, &top, &right, &bottom, &rest);
    if (count != 10)
        return FALSE;
    wp.ptMinPosition = {minX, minY};
    wp.ptMaxPosition = {maxX, maxY};
    wp.rcNormalPosition = {left, top, right, bottom};
    // The length is not among the stored numbers, so it is filled in here.
    wp.length = sizeof(WINDOWPLACEMENT);
    *pwp = wp;
    return TRUE;
}

void CMainFrame::WriteWindowPlacement(const WINDOWPLACEMENT* pwp) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !pwp)
        return;
    CString text;
    // The order and number of the fields must match the sscanf in ReadWindowPlacement; a change to
    // one needs the same change in the other.
    text.Format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", pwp->flags, pwp->showCmd, int(pwp->ptMinPosition.x),
                int(pwp->ptMinPosition.y), int(pwp->ptMaxPosition.x), int(pwp->ptMaxPosition.y),
                int(pwp->rcNormalPosition.left), int(pwp->rcNormalPosition.top), int(pwp->rcNormalPosition.right),
                int(pwp->rcNormalPosition.bottom));
    app->WriteProfileString("Section", "WindowPos", text);
}

// --- Closing -----------------------------------------------------------------

QByteArray CMainFrame::RenderClipboardFormat(UINT format) { return AppClipboard().RenderFormat(format); }

void CMainFrame::OnRenderAllFormats()
{
    // Ending with the session, nobody is there to answer, and the question
    // would keep the program from ending: the data stay, the question's
    // default.
    if (!QuitRequested() && AfxMessageBox(IDS_KEEP_CLIPBOARD, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EmptyClipboard();
        return;
    }
    // Every format the copy offered, held by a plain data object that
    // outlives the program's copies.
    std::vector<std::pair<UINT, QByteArray>> formats;
    // RenderClipboardFormat draws on the application's copies, so this loop has to finish before
    // OnClose clears them.
    for (UINT format : AppClipboard().OfferedFormats())
        formats.emplace_back(format, RenderClipboardFormat(format));
    SetClipboardFormats(formats);
}

void CMainFrame::OnClose()
{
    if (m_bPrintPreview) {
        // Closing ends the preview only.
        if (auto* child = dynamic_cast<CTavixMDIChildWnd*>(MDIGetActive()))
            child->OnSetPreviewMode(FALSE);
        return;
    }
    {
        // The block bounds the wait cursor: it is gone before the base class's OnClose runs.
        CWaitCursor wait;
        // Rendered (and asked about) first, cleared last: the copies are
        // needed for the formats that stay.
        if (OwnsClipboard())
            OnRenderAllFormats();
        AppClipboard().Clear();
        // A minimised window stores nothing, and the placement of an earlier run stays in the
        // profile.
        if (!IsIconic(this)) {
            WINDOWPLACEMENT wp;
            // In full screen the window's present placement is that of the whole screen; the one
            // noted by EnterFullScreen is stored instead, so the next start gets the normal
            // window.
            if (m_bFullScreen)
                wp = m_wpBeforeFull;
            else
                GetWindowPlacement(this, &wp);
            wp.flags = 0;
            WriteWindowPlacement(&wp);
        }
        // Only state 1 has a layout worth keeping: in state 0 none was loaded, and in state 2 the
        // main bars are hidden for want of a document and would be stored as hidden.
        if (MDIGetActive() && m_nDocBarsState == 1)
            SaveBarLayoutAtClose();
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::SaveBarLayoutAtClose()
{
    // These bars are hidden at once, without delay, so that SaveBarState records them as hidden.
    // The cast gives the list a single element type, which a CMergeBar pointer among the others
    // would prevent.
    for (CNouvelleBar* bar : {&m_wndReshapeBar, &m_wndCropBar, &m_wndDeformEndBar, static_cast<CNouvelleBar*>(&m_wndMergeBar)})
        if (bar->m_hWnd)
            ShowControlBar(bar, FALSE, FALSE);
    SaveBarState("Bars");
}

// --- Full screen -------------------------------------------------------------

void CMainFrame::OnFullScreen()
{
    if (m_bFullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
    if (CTavixView* view = GetActiveTavixView())
        view->OnZoomFullPage();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // The base class fills in the usual limits first; full screen then overrides them. The values
    // come from m_bFullScreen and m_rcFullScreen, so both must be up to date before
    // ApplyMinMaxInfo is called.
    CMDIFrameWnd::OnGetMinMaxInfo(lpMMI);
    if (m_bFullScreen) {
        // The full-screen window may be as large as the whole screen.
        lpMMI->ptMaxSize = POINT{m_rcFullScreen.Width(), m_rcFullScreen.Height()};
        // The tracking limit is raised along with the maximised size, or it would still hold the
        // window below the full screen.
        lpMMI->ptMaxTrackSize = lpMMI->ptMaxSize;
    }
}

void CMainFrame::OnUpdateFullScreen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bFullScreen ? 1 : 0); }

void CMainFrame::ShowViewDecorations(BOOL bShow)
{
    if (!GetActiveTavixView())
        return;
    if (auto* child = dynamic_cast<CTavixMDIChildWnd*>(MDIGetActive()))
        child->ShowDecorations(bShow);
}

void CMainFrame::EnterFullScreen()
{
    // Saved before the first bar is hidden, since LeaveFullScreen loads this state to bring the
    // bars back.
    SaveBarState("BeforeFull");
    ShowViewDecorations(FALSE);
    m_wndStatusBar.ShowWindow(SW_HIDE);
    ShowContextBar(nullptr);
    for (CNouvelleBar* bar : {&m_wndSelectionBar, &m_wndDrawingBar, &m_wndReshapeBar, &m_wndCropBar,
                              &m_wndDeformEndBar, &m_wndToolBar, &m_wndModeBar, static_cast<CNouvelleBar*>(&m_wndMergeBar)})
        ShowControlBar(bar, FALSE, FALSE);
    // Must be taken while the window still has its normal place; LeaveFullScreen and OnClose both
    // rely on it.
    GetWindowPlacement(this, &m_wpBeforeFull);
    // The screen the window is on is preferred, so with several screens it fills its own and not
    // the primary one.
    const QScreen* screen = m_hWnd->screen() ? m_hWnd->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // QRect's right and bottom are the last pixel inside, CRect's the first one outside. A screen
    // 1920 wide at 0 has right() 1919, and adding 1 gives a Width() of 1920.
    m_rcFullScreen = CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    // Caption, borders and menu bar lie off the screen.
    if (QMenuBar* bar = MainWindow()->menuBar())
        bar->hide();
    // Set before ApplyMinMaxInfo, because OnGetMinMaxInfo lifts the size limits only when the flag
    // is on.
    m_bFullScreen = TRUE;
    if (CTavixApp* app = GetTavixApp())
        app->m_bFullScreen = TRUE;
    ApplyMinMaxInfo();
    m_hWnd->showFullScreen();
    if (CMDIChildWnd* child = MDIGetActive()) {
        child->ApplyMinMaxInfo();
        child->MDIMaximize();
    }
}

void CMainFrame::LeaveFullScreen()
{
    // Cleared first, so that the ApplyMinMaxInfo calls below bring back the usual limits before
    // the old placement is set.
    m_bFullScreen = FALSE;
    if (CTavixApp* app = GetTavixApp())
        app->m_bFullScreen = FALSE;
    m_wndStatusBar.ShowWindow(SW_SHOW);
    ShowViewDecorations(TRUE);
    if (QMenuBar* bar = MainWindow()->menuBar())
        bar->show();
    ApplyMinMaxInfo();
    if (CMDIChildWnd* child = MDIGetActive())
        child->ApplyMinMaxInfo();
    SetWindowPlacement(this, &m_wpBeforeFull);
    LoadBarState("BeforeFull");
}

// --- Main bars in print preview and without documents ------------------------

void CMainFrame::ShowMainBarsForPreview(int nMode, BOOL bDelay)
{
    // The order fixes the bits of s_nHiddenMainBars and must be the same for hiding and restoring,
    // which is why both use this one array.
    CNouvelleBar* const bars[] = {&m_wndToolBar, &m_wndModeBar, &m_wndSelectionBar, static_cast<CNouvelleBar*>(&m_wndMergeBar)};
    if (nMode == 1 || nMode == 2) {
        if (nMode == 1) {
            m_hWnd->update();
            // Noted as the sign that preview hid the menu bar; mode 2 leaves the menu alone.
            m_menuRemovedForPreview = GetMenu();
            if (QMenuBar* bar = MainWindow()->menuBar())
                bar->hide();
        }
        s_nHiddenMainBars = 0;
        // Each bar's visibility is read before it is hidden. With the main and selection bars
        // visible the mask becomes 1 | 4 = 5. It is rebuilt at every hiding, so hiding twice
        // without a restore between would record 0 and forget the bars.
        for (int i = 0; i < 4; ++i) {
            if (bars[i]->m_hWnd && bars[i]->IsBarVisible())
                s_nHiddenMainBars |= 1 << i;
            ShowControlBar(bars[i], FALSE, bDelay);
        }
        return;
    }
    // Until a layout has been loaded, a restore changes neither bars nor menu.
    if (m_nDocBarsState == 0)
        return;
    // Mode 0 also comes from OnUpdateFileNew when a document is opened again. The menu bar is
    // shown only if preview removed it, so one hidden by full screen stays hidden; emptying the
    // note keeps a later restore from acting on it.
    if (m_nDocBarsState == 1 && m_menuRemovedForPreview) {
        if (QMenuBar* bar = MainWindow()->menuBar())
            bar->show();
        m_menuRemovedForPreview = CMenu();
    }
    // With a mask of 5, i = 0 and i = 2 give 1 and show their bars, while i = 1 and i = 3 give 0
    // and keep theirs hidden.
    for (int i = 0; i < 4; ++i)
        ShowControlBar(bars[i], (s_nHiddenMainBars >> i) & 1, bDelay);
}

// The command is always enabled; the rest follows the coming and going of child windows. State 2
// turns to 1 when a child is active and 1 to 2 when none is, so each change acts once and not at
// every update. State 0 is left alone.
void CMainFrame::OnUpdateFileNew(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    if (MDIGetActive()) {
        if (m_nDocBarsState == 2) {
            // The state changes before the call, since ShowMainBarsForPreview gives the menu bar
            // back only in state 1.
            m_nDocBarsState = 1;
            ShowMainBarsForPreview(0, TRUE);
        }
        // The zoom combo, the font combos of the first text style bar and
        // the merge bar's controls come with the bar controls.
        CTavixView* view = GetActiveTavixView();
        CDocument* doc = view ? view->GetDocument() : nullptr;
        // Tested at every update with an active child, so the merge bar comes back if it is hidden
        // while the document has a merge link.
        if (doc && doc->IsKindOf(RUNTIME_CLASS(CTavixDoc)) && static_cast<CTavixDoc*>(doc)->HasMergeLink() &&
            !m_wndMergeBar.IsBarVisible())
            ShowControlBar(&m_wndMergeBar, TRUE, TRUE);
    } else if (m_nDocBarsState == 1) {
        m_nDocBarsState = 2;
        ShowMainBarsForPreview(2, TRUE);
    }
}

// --- Dropped files -------------------------------------------------------------

CDraw* CMainFrame::LoadDroppedObjectFile(CTavixDoc* pDoc, const CString& path)
{
    return pDoc ? pDoc->LoadObjectFile(path) : nullptr;
}

void CMainFrame::OnDropFiles(const std::vector<CString>& files, CPoint ptScreen)
{
    ActivateFrame();
    CPoint point = ptScreen;
    // The point arrives in screen coordinates and is turned into those of the view active at the
    // drop; the clicks below need it so.
    if (CTavixView* view = GetActiveTavixView())
        view->ScreenToClient(&point);
    CTavixApp* app = GetTavixApp();
    for (const CString& path : files) {
        // The last three characters in capitals, without looking for a dot: "plan.qvs" gives "QVS"
        // and "photo.jpeg" gives "PEG". A shorter path is used whole.
        CString ext = path.GetLength() >= 3 ? path.Right(3) : path;
        ext.MakeUpper();
        // These are opened as documents and need no view, so they work with nothing open. They
        // take no place on a page and leave the point where it is.
        if (ext == "QVS" || ext == "QVT" || ext == "BAK" || ext == "TMP") {
            if (app)
                app->OpenDocumentFile(path);
            continue;
        }
        // Asked for again with each file, because a document opened earlier in the loop can change
        // the active view. Without a view, objects and pictures are skipped.
        CTavixView* view = GetActiveTavixView();
        if (!view)
            continue;
        if (ext == "QVX") {
            CDocument* doc = view->GetDocument();
            auto* tavixDoc = doc && doc->IsKindOf(RUNTIME_CLASS(CTavixDoc)) ? static_cast<CTavixDoc*>(doc) : nullptr;
            if (CDraw* object = LoadDroppedObjectFile(tavixDoc, path))
                view->StartPlacingObject(object);
        } else {
            view->InsertPictureFile(path, ext, 0);
        }
        // A press and a release at the same point stand in for the user's click that places what
        // was just loaded.
        view->OnLButtonDown(MK_LBUTTON, point);
        view->OnLButtonUp(0, point);
        // Several files are stepped so that they do not cover one another: dropped at (100, 100),
        // three pictures are placed at 100, 120 and 140 in both directions.
        point.Offset(20, 20);
    }
}

// --- Command filter and program messages ---------------------------------------

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command id and the high word the notification code. A non-zero lParam
    // means a control sent it, and the bar controls get the first chance to handle it.
    const UINT nID = LOWORD(DWORD(wParam));
    if (lParam != 0 && OnBarControlNotify(nID, HIWORD(DWORD(wParam)), lParam))
        return TRUE;
    CTavixApp* app = GetTavixApp();
    // A free deformation under way is ended, keeping its result, before New, Open or an id from
    // 0xFF00 up is carried out. The command is not used up: it goes on to the base class below.
    if (HIWORD(DWORD(wParam)) == 0 && app && app->m_mode == EditMode::FreeDeformation &&
        (nID == ID_FILE_NEW || nID == ID_FILE_OPEN || nID >= 0xFF00))
        if (CTavixView* view = GetActiveTavixView())
            view->OnEndDeformation(ID_END_DEFORMATION_KEEP);
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CMainFrame::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    CTavixView* view = GetActiveTavixView();
    // With no document view the value goes back to the sender unchanged.
    if (!view)
        return LRESULT(wParam);
    // The selection bar's swatches follow codes 8 to 11 and 15 once they exist.
    return view->ApplySettingChange(wParam, lParam);
}

LRESULT CMainFrame::OnValueChanged(WPARAM, LPARAM lParam)
{
    if (CTavixView* view = GetActiveTavixView())
        view->OnStyleBarValueChanged(lParam);
    return 1;
}

LRESULT CMainFrame::OnFocusView(WPARAM, LPARAM)
{
    if (CTavixView* view = GetActiveTavixView())
        view->TakeFocus();
    return 1;
}

void CMainFrame::OnPrinterCalibration()
{
    CString defaultName;
    // Fills defaultName as well as returning the list, so it has to run before the dialog is
    // constructed.
    std::vector<CString> printers = GetInstalledPrinterNames(defaultName);
    const CTavixApp* pApp = GetTavixApp();
    const double factor = pApp ? pApp->m_unitTable.GetCurrentFactor() : 0.01;
    const CString unit = pApp ? pApp->m_unitTable.GetCurrentUnitName() : CString("mm");
    CDlgPrinterCalibration dialog(std::move(printers), defaultName, factor, unit, this);
    dialog.DoModal();
}

// --- Status bar ----------------------------------------------------------------

void CMainFrame::ShowProgressBar(BOOL bShow)
{
    if (bShow) {
        // Reset before it is shown, so the position of the previous run does not flash up.
        m_wndStatusBar.SetProgress(0);
        m_wndStatusBar.ShowProgress();
    } else {
        m_wndStatusBar.HideProgress();
    }
}

void CMainFrame::SetProgressPos(int nPos) { m_wndStatusBar.SetProgress(nPos); }

BOOL CMainFrame::IsProgressBarShown() const
{
    const CProgressBar* bar = m_wndStatusBar.GetProgressBar();
    // isHidden() tells whether the bar itself was hidden: it still counts as shown while the whole
    // window is out of sight, which isVisible() would deny.
    return bar && bar->m_hWnd && !bar->m_hWnd->isHidden();
}

void CMainFrame::OnViewStatusBar()
{
    // The same test sets the check mark in OnUpdateViewStatusBar, so the command does the opposite
    // of what the menu shows.
    m_wndStatusBar.ShowWindow(m_wndStatusBar.m_hWnd && !m_wndStatusBar.m_hWnd->isHidden() ? SW_HIDE : SW_SHOW);
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndStatusBar.m_hWnd && !m_wndStatusBar.m_hWnd->isHidden());
}
