/*
 * Ties the application object to the rest of the program: the constructor installs its own
 * services, glyph pool and clipboard for global use, and the destructor withdraws them. Commands
 * arrive through the message map, and the symbol handlers work on the active view, found through
 * the main frame or, without one, through a stored pointer. The transform dialogs and the symbol
 * window are created on first use and kept for later calls, while the text symbol dialog is built
 * anew each time and runs modally.
 */
#include "app/CTavixApp.h"

#include "app/CTavixAppServices.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/symbols/CDlgSymbols.h"
#include "view/dialogs/symbols/CDlgTextSymbols.h"
#include "drawing/CTmpGroup.h"
#include "text/CTextDraw.h"
#include "view/input/MouseStates.h"
#include "app/CMainFrame.h"
#include "document/CTavixDoc.h"
#include "view/dialogs/CDlgTransform.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"

#include <QApplication>


// ID_FILE_CLOSE, ID_FILE_SAVE and ID_FILE_SAVE_AS have only an update handler here: this map greys
// them during free deformation but does not carry them out.
BEGIN_MESSAGE_MAP(CTavixApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpenCommand)
    ON_COMMAND(ID_FILE_NEW_ON_PAPER, OnFileNewOnPaperCommand)
    ON_COMMAND(ID_FILE_NEW_FROM_TEMPLATE, OnFileNewFromTemplateCommand)
    ON_COMMAND(ID_FILE_OPEN_COMPATIBLE, OnFileOpenCompatible)
    ON_COMMAND(ID_CLOSE_ALL, OnCloseAll)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnTavixPrintSetup)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_WEB_UPDATE, OnWebUpdate)
    ON_COMMAND(ID_WEB_SUPPORT, OnWebSupport)
    ON_COMMAND(ID_INSERT_SYMBOL, OnInsertSymbol)
    ON_UPDATE_COMMAND_UI(ID_INSERT_SYMBOL, OnUpdateInsertSymbol)
    ON_COMMAND(ID_TEXT_INSERT_SYMBOL, OnTextInsertSymbol)
    ON_UPDATE_COMMAND_UI(ID_TEXT_INSERT_SYMBOL, OnUpdateTextInsertSymbol)
    ON_COMMAND(ID_HELP_INDEX, OnHelpFinder)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelpFinder)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, OnHelp)
    ON_UPDATE_COMMAND_UI(ID_PREFERENCES, OnUpdateDisabledInDeformation)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateDisabledInDeformation)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateDisabledInDeformation)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateDisabledInDeformation)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_ALL, OnUpdateDisabledInDeformation)
END_MESSAGE_MAP()

CTavixApp::CTavixApp()
    : CWinApp(nullptr), m_pModelState(std::make_unique<CTavixAppState>(*this)),
      m_pUserServices(std::make_unique<CTavixUserServices>(*this)),
      m_pViewServices(std::make_unique<CTavixViewServices>(*this))
{
    // The setters receive plain pointers to objects this application owns, which is why the
    // destructor has to withdraw them.
    SetAppState(m_pModelState.get());
    SetUserServices(m_pUserServices.get());
    SetViewServices(m_pViewServices.get());
    InstallWindowsEnvironnment(&m_windowsEnvironment);
    // A program's application object comes after the QApplication; the
    // records are then ready for tests that never run InitInstance.
    if (qApp)
        ReadSystemColors();
    SetGlyphPool(&m_glyphPool);
    InstallAppClipboard(&m_appClipboard);
}

CTavixApp::~CTavixApp()
{
    // Each global slot is cleared only while it still refers to this object's own member, so a
    // replacement installed in the meantime stays in place.
    if (&AppState() == m_pModelState.get())
        SetAppState(nullptr);
    if (&UserServices() == m_pUserServices.get())
        SetUserServices(nullptr);
    // Their windows are the main frame's children.
    for (auto& dialog : m_transformDialogs)
        dialog.reset();
    m_pDlgSymbols.reset();
    // The frame goes after the dialogs that hang from it, and while the glyph pool, clipboard and
    // environment are still installed. Without a frame the pointer is null and the delete does
    // nothing.
    delete m_pMainFrame;
    DeleteStyleLibraries();
    if (&GlyphPool() == &m_glyphPool)
        SetGlyphPool(nullptr);
    if (&AppClipboard() == &m_appClipboard)
        InstallAppClipboard(nullptr);
    if (&GetWindowsEnvironnment() == &m_windowsEnvironment)
        InstallWindowsEnvironnment(nullptr);
    if (ViewServices() == m_pViewServices.get())
        SetViewServices(nullptr);
}

CDlgTransform* CTavixApp::GetTransformDialog(TransformDialog which)
{
    // A reference to the slot, so the switch fills the array itself and a second call returns the
    // same dialog. The value is used as an index unchecked, so it has to be one of the enumerated
    // kinds.
    std::unique_ptr<CDlgTransform>& dialog = m_transformDialogs[size_t(which)];
    if (!dialog) {
        switch (which) {
        case kDlgRotation: dialog = std::make_unique<CDlgRotation>(); break;
        case kDlgSlant: dialog = std::make_unique<CDlgSlanting>(); break;
        case kDlgReflection: dialog = std::make_unique<CDlgReflection>(); break;
        case kDlgScaling: dialog = std::make_unique<CDlgScaling>(); break;
        }
    }
    return dialog.get();
}

void CTavixApp::GetFontEntry(CString& face, BYTE& charSet, int index) const
{
    const FontList::Entry& entry = m_fontList.GetAt(index);
    face = entry.face;
    charSet = entry.charSet;
}

// Null when there is no application object or it is of another class, so callers have to test the
// result.
CTavixApp* GetTavixApp() { return dynamic_cast<CTavixApp*>(AfxGetApp()); }

CMainFrame* GetTavixMainFrame()
{
    CTavixApp* app = GetTavixApp();
    return app ? app->m_pMainFrame : nullptr;
}

// Prefers the document behind the active view. With no view, or a document of another class, it
// falls back on m_pActiveDocument; the class test is what makes the static cast valid.
CTavixDoc* CTavixApp::GetActiveDocument()
{
    CTavixView* pView = GetActiveTavixView();
    CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
    if (pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTavixDoc)))
        return static_cast<CTavixDoc*>(pDoc);
    return m_pActiveDocument;
}
CTavixView* CTavixApp::GetActiveTavixView()
{
    // Once a frame exists its answer stands, even a null one; m_pActiveView counts only without a
    // frame.
    return m_pMainFrame ? m_pMainFrame->GetActiveTavixView() : m_pActiveView;
}

void CTavixApp::OnUpdateDisabledInDeformation(CCmdUI* pCmdUI)
{
    // The free deformation of a graphic text: the document must not close or
    // change its settings under it.
    pCmdUI->Enable(m_mode != EditMode::FreeDeformation);
}

// Opening the window changes nothing in the document, so it is not marked modified.
void CTavixApp::OnInsertSymbol()
{
    // Runs before the visibility test, so current edits end even when the window is already up and
    // nothing else happens.
    if (CTavixView* view = GetActiveTavixView())
        view->EndCurrentEdits(m_mode, TRUE);
    // A missing window is created and then shown, a hidden one is shown again, and a visible one
    // is left alone.
    if (!m_pDlgSymbols)
        m_pDlgSymbols = std::make_unique<CDlgSymbols>();
    else if (m_pDlgSymbols->m_hWnd && m_pDlgSymbols->IsWindowVisible())
        return;
    m_pDlgSymbols->Show(m_pMainFrame);
}

void CTavixApp::OnUpdateInsertSymbol(CCmdUI* pCmdUI)
{
    // The object can exist without a window, so m_hWnd is tested before asking for visibility.
    pCmdUI->SetCheck(m_pDlgSymbols && m_pDlgSymbols->m_hWnd && m_pDlgSymbols->IsWindowVisible() ? 1 : 0);
}

void CTavixApp::OnUpdateTextInsertSymbol(CCmdUI* pCmdUI)
{
    const CTavixView* view = GetActiveTavixView();
    // The same condition that OnTextInsertSymbol tests before it opens the dialog.
    pCmdUI->Enable(view && view->GetEditedText());
}

void CTavixApp::OnTextInsertSymbol()
{
    CTavixView* view = GetActiveTavixView();
    CTextDraw* text = view ? view->GetEditedText() : nullptr;
    if (!text)
        return;
    // Read once before the dialog, so that the suspending steps here and the resuming steps after
    // it are run as a pair.
    const bool graphicText = !text->IsTextRect();
    if (graphicText) {
        // The caret stops while the dialog is up.
        view->KillTimer(kTimerCaret);
        text->RemoveCaret();
        text->SetEditState(0);
        // A frame linking state is kept while the dialog is up; any other state goes to idle.
        if (view->GetMouseState() != MS_FRAME_LINKING)
            view->SetMouseState(MS_IDLE);
    }
    CDlgTextSymbols dialog;
    // The dialog starts with the font of the view's current text attributes.
    dialog.SetStart(view->m_curTextAttrs.font, nullptr);
    dialog.DoModal();
    // Editing resumes however the dialog was closed, since the result of DoModal is not looked at.
    // The mouse state, the timer and the caret all have to come back, as each was changed above.
    if (graphicText) {
        view->SetMouseState(MS_TEXT_EDITING);
        view->StartCaretTimer();
        text->ShowCaret();
    }
}
