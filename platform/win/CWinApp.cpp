#include "platform/win/CWinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName ? lpszAppName : "")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // Resolved here, not in the constructor: a global application object is
    // built before the string table can be read.
    if (m_pszAppName.IsEmpty())
        m_pszAppName.LoadString(AFX_IDS_APP_TITLE);
    m_pszRegistryKey = lpszRegistryKey;
    m_profile = CProfileStore(
        CProfileStore::UserProfilePath(m_pszRegistryKey.ToQString(), m_pszAppName.ToQString()),
        m_machineFile);
}

void CWinApp::SetMachineProfile(const QString& file)
{
    m_machineFile = file;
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
