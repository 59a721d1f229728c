#pragma once
// The application object's framework base: start and end (InitInstance,
// the event loop, ExitInstance), the command line, the document templates
// and the framework's File commands (New, Open, recent files, print setup),
// help, and the profile: the registry key chosen with SetRegistryKey becomes
// an INI file under the XDG configuration folder.
//
// main() makes an AfxApplication (a QApplication that reports exceptions
// escaping an event handler instead of ending) and hands the application
// object to AfxWinMain.
#include "platform/win/CRecentFileList.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CProfileStore.h"
#include "platform/win/WinTypes.h"

#include <QApplication>

#include <memory>
#include <vector>

// The application's title in the string table: its name when none is given.
constexpr UINT AFX_IDS_APP_TITLE = 57344;

class CDocTemplate;
class CDocument;
class CWnd;
class QPrinter;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Start-up: TRUE runs the event loop.
    virtual BOOL InitInstance() { return TRUE; }
    // The event loop; ends with ExitInstance's answer.
    virtual int Run();
    // The end: writes the recent-file list; answers the exit code.
    virtual int ExitInstance();
    // Sees every key and mouse message of the program before its window
    // does; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Opens $XDG_CONFIG_HOME/<key>/<application name>.ini; an application
    // constructed without a name takes AFX_IDS_APP_TITLE's text here.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // The read-only INI holding the machine-wide values.
    void SetMachineProfile(const QString& file);

    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const;
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault = nullptr) const;
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const;
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData, UINT nBytes);

    CProfileStore& Profile() { return m_profile; }
    const CProfileStore& Profile() const { return m_profile; }

    // --- Documents -------------------------------------------------------
    // The application owns its templates.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templates.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& rPos) const { return m_templates.GetNext(rPos); }
    // A document already open under that path is brought forward; else the
    // first template opens it. Null when it cannot be opened.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Asks every modified document; FALSE when one answers Cancel.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);

    // --- Recent files ----------------------------------------------------
    // Reads the recent-file list (at most nMaxMRU names, section
    // "Recent File List", entries "File1"...).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Removes entry nIndex (0 the most recent); nothing past the end.
    void RemoveFromRecentFileList(int nIndex);
    const std::vector<CString>& GetRecentFileList() const { return m_recentFiles.Names(); }
    // Puts the list in a drop-down in place of its recent-file items (ids
    // ID_FILE_MRU_FILE1 on; the first stands alone, greyed, while the list
    // is empty).
    void UpdateRecentFileMenu(class CMenu dropDown) const;

    // Help on a topic (HELP_CONTEXT: dwData is the context id). The
    // application object shows it; the framework's own version does nothing.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // The program's cursor of a resource number; a standard cursor (IDC_*).
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // The printer the print-setup command sets up (created on first use).
    QPrinter& Printer();

    CString m_pszAppName;
    CWnd* m_pMainWnd = nullptr; // the main window, also AfxGetMainWnd()
    CString m_pszRegistryKey;
    // The command line after the program's name, its arguments joined by
    // blanks (AfxWinMain sets it).
    CString m_lpCmdLine;
    int m_nCmdShow = 1; // SW_SHOWNORMAL

protected:
    // The framework's commands, for the program's message map.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();
    afx_msg void OnHelp();
    afx_msg void OnHelpFinder();
    afx_msg void OnOpenRecentFile(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    QString m_machineFile;
    CProfileStore m_profile;
    CTypedPtrList<CPtrList, CDocTemplate*> m_templates;
    CRecentFileList m_recentFiles{"Recent File List", "File%d", 0};
    std::unique_ptr<QPrinter> m_printer;
};

// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();

// The program's QApplication: an exception that escapes an event handler
// is shown in a message box (AfxReportCurrentException), and the program
// goes on.
class AfxApplication : public QApplication {
public:
    AfxApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs the application object: sets its command line from the program's
// arguments, InitInstance, then the event loop unless it failed, and
// ExitInstance. Answers the exit code.
int AfxWinMain(CWinApp& app);
