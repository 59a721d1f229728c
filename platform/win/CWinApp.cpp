/*
 * Runs the program from AfxWinMain through InitInstance, the event loop and ExitInstance, and
 * carries out the framework's File commands in between. Files are opened through OpenDocumentFile,
 * which searches the documents of the registered templates before it asks the first template.
 * Settings pass through one profile store that SetRegistryKey and SetMachineProfile rebuild, so
 * both belong before the recent-file list is read. An application-wide event filter turns key and
 * mouse events into MSG records for PreTranslateMessage.
 */
#include "platform/win/CWinApp.h"

#include "platform/win/QuitOnSignal.h"

#include "platform/win/CursorImages.h"
#include "platform/win/DeferredIconStyle.h"
#include "platform/win/WinInput.h"

#include "platform/afx/StringTable.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CView.h"
#include "platform/win/MessageClock.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWidget>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {
CWinApp* g_app = nullptr;
constexpr const char* kRecentSection = "Recent File List";
} // namespace

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName ? lpszAppName : "")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // AddDocTemplate hands the templates over; each is taken off the list before its destructor
    // runs.
    while (!m_templates.IsEmpty())
        delete m_templates.RemoveHead();
    // A later application object may have taken the place meanwhile and must keep it.
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::Run()
{
    RunMainLoop();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    // A program that chose no registry key keeps its recent files for this run only.
    if (!m_pszRegistryKey.IsEmpty())
        SaveStdProfileSettings();
    return 0;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // Resolved here, not in the constructor: a global application object is
    // built before the string table can be read.
    if (m_pszAppName.IsEmpty())
        m_pszAppName.LoadString(AFX_IDS_APP_TITLE);
    m_pszRegistryKey = lpszRegistryKey;
    // The store is built anew because its path depends on both names. The machine file is passed
    // in again, so SetMachineProfile may come before or after this call.
    m_profile = CProfileStore(
        CProfileStore::UserProfilePath(m_pszRegistryKey.ToQString(), m_pszAppName.ToQString()),
        m_machineFile);
}

void CWinApp::SetMachineProfile(const QString& file)
{
    m_machineFile = file;
    // The user file is carried over, so only the machine-wide source changes.
    m_profile = CProfileStore(m_profile.UserFile(), m_machineFile);
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const
{
    return m_profile.GetProfileInt(section, entry, nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault) const
{
    return m_profile.GetProfileString(section, entry, lpszDefault);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const
{
    return m_profile.GetProfileBinary(section, entry, data);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue)
{
    return m_profile.WriteProfileInt(section, entry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue)
{
    return m_profile.WriteProfileString(section, entry, lpszValue);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData, UINT nBytes)
{
    return m_profile.WriteProfileBinary(section, entry, pData, nBytes);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {}

// --- Documents ---------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.AddTail(pTemplate); }

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // The first template is fetched ahead of the search because it opens whatever the search does
    // not find. Without a template the answer is null.
    POSITION pos = GetFirstDocTemplatePosition();
    CDocTemplate* first = pos ? GetNextDocTemplate(pos) : nullptr;
    if (!first)
        return nullptr;
    // A null name stands for a new document, so the search is skipped.
    for (POSITION t = GetFirstDocTemplatePosition(); t && lpszFileName;) {
        CDocTemplate* tmpl = GetNextDocTemplate(t);
        for (POSITION d = tmpl->GetFirstDocPosition(); d;) {
            CDocument* doc = tmpl->GetNextDoc(d);
            if (doc->GetPathName() == lpszFileName) {
                // Only the frame of the first view is activated. A document with no view, or with
                // a view outside an MDI child frame, is still returned, but nothing is brought
                // forward.
                POSITION v = doc->GetFirstViewPosition();
                CView* view = v ? doc->GetNextView(v) : nullptr;
                if (auto* child = view ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr)
                    child->MDIActivate();
                return doc;
            }
        }
    }
    return first->OpenDocumentFile(lpszFileName);
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first refusal, so the remaining templates are not asked.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    // New goes straight to the template, so an override of the application's OpenDocumentFile does
    // not see it.
    POSITION pos = GetFirstDocTemplatePosition();
    if (pos)
        GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    // The dialog offers the filter of the first template, the one that opens files not already
    // open.
    POSITION pos = GetFirstDocTemplatePosition();
    CString filter = pos ? GetNextDocTemplate(pos)->GetFilter() : CString();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnAppExit()
{
    // With a main window, closing is left to its WM_CLOSE handling; the event loop is told to quit
    // directly only when there is no window to ask.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        QCoreApplication::quit();
}

void CWinApp::OnHelp() { WinHelp(0, HELP_CONTEXT); }
void CWinApp::OnHelpFinder() { WinHelp(0, HELP_FINDER); }

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadProgramCursor(nIDResource); }

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }

QPrinter& CWinApp::Printer()
{
    // Kept after the first use, so what the page-setup dialog changes is still there for later
    // callers of Printer.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void CWinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&Printer(), m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
    dialog.exec();
}

// --- Recent files ------------------------------------------------------------

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The member starts with a size of 0; this replaces it with a list of the wanted size before
    // reading.
    m_recentFiles = CRecentFileList(kRecentSection, "File%d", int(nMaxMRU));
    m_recentFiles.ReadList(*this);
}

void CWinApp::SaveStdProfileSettings()
{
    m_recentFiles.WriteList(*this);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (lpszPathName)
        m_recentFiles.Add(CString(lpszPathName));
}

void CWinApp::RemoveFromRecentFileList(int nIndex) { m_recentFiles.Remove(nIndex); }

void CWinApp::OnOpenRecentFile(UINT nID)
{
    const std::vector<CString>& names = m_recentFiles.Names();
    // The first id gives index 0. The command range may hold more ids than the list has names, and
    // those are dropped.
    const size_t index = nID - ID_FILE_MRU_FILE1;
    if (index >= names.size())
        return;
    // A copy, since opening the file may reorder the list that names refers to.
    const CString path = names[index];
    // A file that cannot be opened leaves the list. It is looked up again by name because its
    // index may have changed during the attempt.
    if (!OpenDocumentFile(path))
        for (size_t i = 0; i < m_recentFiles.Names().size(); ++i)
            if (m_recentFiles.Names()[i] == path) {
                m_recentFiles.Remove(int(i));
                break;
            }
}

void CWinApp::UpdateRecentFileMenu(CMenu dropDown) const
{
    // Works from the bottom up, so a deletion does not shift the items still to be looked at. Each
    // find deletes the one found before it: with recent items at 3, 4 and 5, items 5 and 4 go and
    // first ends at 3.
    int first = -1;
    for (int i = dropDown.GetMenuItemCount() - 1; i >= 0; --i) {
        const UINT id = dropDown.GetMenuItemID(i);
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
            if (first >= 0)
                dropDown.DeleteMenu(UINT(first), MF_BYPOSITION);
            first = i;
        }
    }
    // With no recent-file item to mark the place, the menu is left as it is.
    if (first < 0)
        return;
    dropDown.DeleteMenu(UINT(first), MF_BYPOSITION);
    const std::vector<CString>& names = m_recentFiles.Names();
    // The greyed item bears the first id of the range, so the next update finds the place again.
    if (names.empty()) {
        dropDown.InsertMenu(UINT(first), MF_BYPOSITION | MF_GRAYED, ID_FILE_MRU_FILE1,
                            CString::FromUtf8("Fichier récent"));
        return;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const CString& path = names[i];
        CString text;
        // "/data/plan.txt" as the first name becomes "&1 plan.txt". Without a slash ReverseFind
        // gives -1, so Mid starts at 0 and keeps the whole text.
        text.Format("&%u %s", unsigned(i + 1), LPCTSTR(path.Mid(path.ReverseFind('/') + 1)));
        dropDown.InsertMenu(UINT(first) + UINT(i), MF_BYPOSITION, ID_FILE_MRU_FILE1 + UINT(i), text);
    }
}

// --- The event loop ----------------------------------------------------------

namespace {

// Key and mouse messages go to the application's PreTranslateMessage first.
class AppMessageFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        CWinApp* app = AfxGetApp();
        auto* w = qobject_cast<QWidget*>(watched);
        // Qt also sends input to objects that are not widgets, such as the native window behind
        // one; those pass through untouched.
        if (!app || !w || !event->isInputEvent())
            return false;
        // Each input event once, not again as it climbs to the parents.
        const auto* input = static_cast<QInputEvent*>(event);
        // The address alone proves nothing, as a later event may be built in the same place, so
        // time and type must match too.
        if (input == m_last && input->timestamp() == m_lastTime && input->type() == m_lastType)
            return false;
        m_last = input;
        m_lastTime = input->timestamp();
        m_lastType = input->type();
        MSG msg{};
        msg.hwnd = w;
        switch (event->type()) {
        case QEvent::KeyPress:
            msg.message = WM_KEYDOWN;
            break;
        case QEvent::KeyRelease:
            msg.message = WM_KEYUP;
            break;
        case QEvent::MouseButtonPress:
            msg.message = WM_LBUTTONDOWN;
            break;
        case QEvent::MouseMove:
            msg.message = WM_MOUSEMOVE;
            break;
        default:
            return false;
        }
        const QPoint cursor = QCursor::pos();
        msg.pt = POINT{cursor.x(), cursor.y()};
        msg.time = GetMessageTime();
        // A nonzero answer ends the event here, before the widget and its own event filters see
        // it.
        return app->PreTranslateMessage(&msg);
    }

private:
    const QInputEvent* m_last = nullptr;
    quint64 m_lastTime = 0;
    QEvent::Type m_lastType = QEvent::None;
};

} // namespace

AfxApplication::AfxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool AfxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AfxReportCurrentException();
        // The event counts as handled.
        return true;
    }
}

int AfxWinMain(CWinApp& app)
{
    // Needs the AfxApplication to exist already; the first argument is the program's own name.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    app.m_lpCmdLine = CString::FromQString(args.join(u' '));
    // The main frame ends the program when it closes, not the last window:
    // the start-up wizard comes and goes before any main window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Static, because Qt keeps only a pointer to the filter.
    static AppMessageFilter filter;
    qApp->installEventFilter(&filter);
    InstallDeferredIconStyle();
    // A failed start still passes through ExitInstance, whose answer is ignored in favour of 0.
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    return app.Run();
}
