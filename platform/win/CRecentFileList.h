#pragma once
// CRecentFileList: a most-recent-first list of names kept in a profile
// section, as "<entry format>" keys numbered from 1 ("File1", "db1"...).
// Adding a name moves it to the head; the list keeps at most its size.
#include "platform/afx/CString.h"

#include <vector>

class CWinApp;

class CRecentFileList {
public:
    // entryFormat holds one %d; nMaxDispLen (0: no limit) shortens the
    // names shown.
    CRecentFileList(LPCTSTR section, LPCTSTR entryFormat, int nSize, int nMaxDispLen = 0);

    void Add(const CString& name);
    // Entry nIndex (0 the most recent) removed; nothing past the end.
    void Remove(int nIndex);
    // The names stored in the application's profile, or written back there
    // (every entry, emptied past the list's end).
    void ReadList(const CWinApp& app);
    void WriteList(CWinApp& app) const;

    int GetSize() const { return m_nSize; }
    const std::vector<CString>& Names() const { return m_names; }
    // The name as a list shows it: cut to the display length, "..." ending it.
    CString GetDisplayName(int nIndex) const;

private:
    CString Entry(int n) const;

    CString m_strSection, m_strEntryFormat;
    int m_nSize, m_nMaxDispLen;
    std::vector<CString> m_names;
};
