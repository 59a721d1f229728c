// Start-up: the order of InitInstance, the command line and the wizard;
// the exit sequence.
#include "app/CTavixApp.h"
#include "document/CAppClipboard.h"
#include "document/AppFolders.h"

#include "view/dialogs/symbols/CDlgSymbols.h"
#include "app/CDlgWizard.h"
#include "app/FocusAfterModal.h"
#include "app/CMainFrame.h"
#include "app/CTavixMDIChildWnd.h"
#include "document/RecoveryFiles.h"
#include "app/ToolBarResources.h"
#include "app/UserFolders.h"
#include "document/CTavixDoc.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/MountedVolumes.h"
#include "platform/win/QuitOnSignal.h"
#include "platform/win/ShellOpen.h"
#include "platform/win/WinInput.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Catalogue language codes by the version block's language index.
int CatalogueLanguage(int languageIndex)
{
    switch (languageIndex) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 7;
    case 4:
        return 5;
    default:
        return 1;
    }
}

} // namespace

const std::array<UINT, CTavixApp::kCursorCount>& CTavixApp::CursorResources()
{
    // 0 at positions 1 to 4: the system's sizing cursors.
    static const std::array<UINT, kCursorCount> ids = {
        227, 0,   0,   0,   0,   230, 229, 232, 233, 234, 248, 243, 235, 236, 240, 247, 246, 249, 250, 251,
        253, 238, 255, 605, 325, 258, 261, 266, 264, 323, 326, 574, 602, 603, 611, 612, 619, 621, 740};
    return ids;
}

void CTavixApp::LoadCursors()
{
    const LPCTSTR sizing[] = {IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE};
    for (int i = 0; i < kCursorCount; ++i)
        m_hCursors[size_t(i)] = i >= 1 && i <= 4 ? LoadStandardCursor(sizing[i - 1])
                                                 : LoadCursor(CursorResources()[size_t(i)]);
}

void CTavixApp::ReadSystemColors() { ReadWindowsEnvironnment(m_windowsEnvironment); }

void CTavixApp::AddDocumentTemplate()
{
    auto* docTemplate = new CMultiDocTemplate(IDR_DOCUMENT, RUNTIME_CLASS(CTavixDoc), RUNTIME_CLASS(CTavixMDIChildWnd),
                                              RUNTIME_CLASS(CTavixView));
    docTemplate->SetDocumentFactory([] { return new CTavixDoc; });
    docTemplate->SetViewFactory([] { return new CTavixView; });
    AddDocTemplate(docTemplate);
}

BOOL CTavixApp::CreateMainFrame(BOOL bBarsLater)
{
    auto* frame = new CMainFrame;
    frame->m_bBarsLater = bBarsLater;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        delete frame;
        return FALSE;
    }
    m_pMainFrame = frame;
    m_pMainWnd = frame;
    m_nCmdShow = SW_SHOWMAXIMIZED;
    frame->m_hWnd->setWindowIcon(ProgramIcon());
    QApplication::setWindowIcon(ProgramIcon());
    // The menu bar asks the session bus for a desktop menu (a bus started
    // when none runs): with the bars, after the wizard's first paint.
    if (!bBarsLater)
        frame->SetMenu(frame->CreateMainMenu());
    StartAutoSaveClock(frame->m_hWnd);
    return TRUE;
}

void CTavixApp::ReadFolders()
{
    m_strDocFolder = m_defaults.m_qvsPath;
    m_strDataFolder = m_defaults.m_dataPath;
    m_strDocExt = "QVS";
    m_strImgFolder = m_defaults.m_imgPath;
    m_strQvxFolder = m_defaults.m_qvxFilePath;
    // The first optical drive's root; the file system's root without one.
    m_strFirstCdDrive = "/";
    for (const MountedVolume& volume : GetMountedVolumes())
        if (volume.type == DRIVE_CDROM) {
            m_strFirstCdDrive = volume.root;
            break;
        }
}

BOOL CTavixApp::InitInstance()
{
    // Sockets, common controls, error reporting, OLE and the resource
    // library are the Windows environment's; here the content folder's
    // permission stands for the administrator's rights.
    m_content.Init();
    m_nAdmin = QFileInfo(m_content.m_installFolder.ToQString()).isWritable() ? 1 : 0;
    m_strHelpFile = m_content.m_installFolder + "aide/index.html";
    const CString machineFile = m_content.m_installFolder + "machine.ini";
    SetMachineProfile(machineFile.ToQString());
    SetRegistryKey("Tavix");
    // A second start gives its document to the running program and ends.
    const CommandLine line = CommandLine::Parse(m_lpCmdLine);
    if (line.kind == CommandLine::Document && QFileInfo(line.path.ToQString()).isFile() &&
        DdeChannel::HandOver(line.path))
        return FALSE;
    CAppClipboard::PrivateFormat(); // the private format's number, registered once
    // The C numeric locale stays "C" (numbers in files); the user's
    // notation is applied where numbers are shown.
    m_version.Load();
    m_nCatalogueLanguage = CatalogueLanguage(m_version.m_languageIndex);
    OpenPaperCatalogue();
    // Without a command line the wizard comes first: what it does not show
    // waits for its first paint (FinishDeferredStart).
    m_bStartDeferred = line.kind == CommandLine::Empty;
    if (!m_bStartDeferred)
        ReadLabelGrids();
    EnumerateFonts();
    CopyMissingStyleLibraries();
    LoadStdProfileSettings(6);
    ReadSystemColors();

    AddDocumentTemplate();
    if (!m_bStartDeferred)
        LoadCursors();
    m_mode = EditMode::Selection;
    if (!CreateMainFrame(m_bStartDeferred))
        return FALSE;
    m_defaults.Load();
    LoadStyleLibraries();
    ReadFolders();
    m_unitTable.m_nCurrentUnit = m_defaults.m_unit;

    SetBeforeQuitOnSignal([this] { KeepWorkOnSignal(); });
    // Said before anything is lost to it: what a crash would leave and what
    // the settings would keep.
    const CString unwritable = UnwritableFoldersMessage(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pavonel"),
        QFileInfo(Profile().UserFile()).absolutePath());
    if (!unwritable.IsEmpty())
        AfxMessageBox(unwritable, MB_OK | MB_ICONEXCLAMATION);
    m_content.m_advancedMode = line.advancedMode ? 1 : 0;
    // A crashed run's documents come back instead of the command line.
    if (line.kind == CommandLine::Empty && RestoreRecoveryFiles() > 0) {
        AfxMessageBox(IDS_RECOVERED, MB_OK | MB_ICONINFORMATION);
    } else if (line.kind == CommandLine::Empty) {
        if (!RunWizard()) {
            OnAppExit();
            return FALSE;
        }
    } else {
        RunCommandLine(line, m_lpCmdLine);
    }
    FinishDeferredStart();
    WINDOWPLACEMENT placement;
    if (m_pMainFrame->ReadWindowPlacement(&placement))
        SetWindowPlacement(m_pMainFrame, &placement);
    else
        m_pMainFrame->ShowWindow(m_nCmdShow);
    m_pMainFrame->UpdateWindow();
    if (CTavixView* view = m_pMainFrame->GetActiveTavixView())
        view->OnZoomFullPage();
    m_pMainFrame->LoadBarLayout(TRUE);
    // A document opened from the command line had no modal window to hand
    // the keyboard back on closing, and without a window manager nothing
    // else activates the window: its shortcuts would wait for a click.
    GiveKeyboardToView(*m_pMainFrame);
    // The machine-wide e-mail setting: 0 when the file holds none, unchanged
    // without the file.
    // (the machine file, not the user's profile, which GetProfileInt reads).
    if (QFileInfo(machineFile.ToQString()).isFile()) {
        DWORD value = 0;
        m_nHtmlMail = Profile().GetMachineInt(kMachineSettingsSection, "bHtml", value) ? int(value) : 0;
    }
    // The File menu's e-mail items; the menu has no window menu before it,
    // so File is drop-down 0.
    if (m_nHtmlMail)
        m_pMainFrame->AddMailMenuItems(HasDefaultMailProgram() ? IDR_MENU_MAIL_DESKTOP : IDR_MENU_MAIL, 0, 0, 17);
    return TRUE;
}

int CTavixApp::ExitInstance()
{
    SetBeforeQuitOnSignal(nullptr);
    // The picture browser companions quit with the program, when they run
    // (not after a second start that handed its document over).
    if (m_pMainFrame) {
        DdeChannel::SendExecute("Q", 2);
        DdeChannel::SendExecute("Q", 3);
    }
    m_fontList.RemoveAll();
    DeleteStyleLibraries();
    m_appClipboard.Clear();
    const int result = CWinApp::ExitInstance();
    m_pDlgSymbols.reset(); // its window is the main frame's child
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    m_pMainWnd = nullptr;
    // Last, once every document is closed: a crashed run's files stay.
    DeleteOwnRecoveryFiles();
    ReleaseRecoveryInstance();
    m_glyphPool.RemoveAll();
    ClosePaperCatalogue();
    return result;
}

void CTavixApp::FinishDeferredStart()
{
    if (!m_bStartDeferred)
        return;
    m_bStartDeferred = false;
    ReadLabelGrids();
    LoadCursors();
    if (m_pMainFrame) {
        m_pMainFrame->CreateBars();
        m_pMainFrame->SetMenu(m_pMainFrame->CreateMainMenu());
    }
}

BOOL CTavixApp::RunWizard()
{
    for (;;) {
        CDlgWizard wizard;
        if (m_bStartDeferred)
            wizard.m_afterFirstPaint = [this] { FinishDeferredStart(); };
        const INT_PTR result = wizard.DoModal();
        FinishDeferredStart();
        if (result != IDOK)
            return FALSE;
        switch (wizard.m_nChoice) {
        case 0:
            OnFileNew();
            return TRUE;
        case 1:
            if (OnFileNewOnPaper(0))
                return TRUE;
            break;
        case 2:
            if (OnFileNewFromTemplate(0))
                return TRUE;
            break;
        case 3:
            if (OnFileOpen(0))
                return TRUE;
            break;
        default:
            return TRUE;
        }
        // A signal that dismissed the command's dialog ends the start too.
        if (QuitRequested())
            return FALSE;
    }
}

void CTavixApp::RunCommandLine(const CommandLine& line, const CString& text)
{
    switch (line.kind) {
    case CommandLine::NewOnPaper: {
        CTavixDoc* doc = NewDocumentWithPages(line.pages);
        CPaperInfo front, back;
        if (!doc || !LoadPaperDefinition(line.paperId, front, back))
            return;
        for (int i = 0; i < line.pages; ++i) {
            if (i == 1 && front.m_nTwoSided && line.pages == 2) {
                back.m_nKind = 1;
                ApplyPaperToPage(doc, i, back);
            } else {
                ApplyPaperToPage(doc, i, front);
            }
        }
        return;
    }
    case CommandLine::NewOnGrid:
        if (CTavixDoc* doc = NewDocumentWithPages(line.pages))
            for (int i = 0; i < line.pages; ++i)
                ApplyGridToPage(doc, i, line.grid);
        return;
    case CommandLine::Document:
        // A missing file is named once, by the message below.
        if (QFileInfo(line.path.ToQString()).isFile() && OpenDocumentFile(line.path))
            return;
        break;
    case CommandLine::Refused:
        break;
    case CommandLine::Empty:
        return;
    }
    CString message;
    AfxFormatString1(message, IDS_CANNOT_OPEN, text);
    AfxMessageBox(message);
}
