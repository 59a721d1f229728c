#pragma once
// The application object's framework base, as far as the profile goes: the
// registry key chosen with SetRegistryKey becomes an INI file under the XDG
// configuration folder.
#include "platform/afx/CString.h"
#include "platform/win/CProfileStore.h"
#include "platform/win/WinTypes.h"

#include <memory>

// The application's title in the string table: its name when none is given.
constexpr UINT AFX_IDS_APP_TITLE = 57344;

class CWnd;

class CWinApp {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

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

    // Help on a topic (HELP_CONTEXT: dwData is the context id). The
    // application object shows it; the framework's own version does nothing.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    CString m_pszAppName;
    CWnd* m_pMainWnd = nullptr; // the main window, also AfxGetMainWnd()
    CString m_pszRegistryKey;

private:
    QString m_machineFile;
    CProfileStore m_profile;
};

// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();
