#pragma once
// CFileFind: the files of one folder whose names match a pattern with '*'
// and '?' ("/data/qvs*.tmp"). Names are compared as they are stored, case
// included; hidden files match like any other; folders are skipped.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CFileFind {
public:
    CFileFind() = default;

    // Lists the matches; FALSE when there is none (or no such folder).
    BOOL FindFile(LPCTSTR lpszPattern);
    // Steps to the next match; FALSE after the last one, which is then the
    // current match.
    BOOL FindNextFile();
    CString GetFileName() const;
    CString GetFilePath() const;
    // The owner may not write it (the owner's write bit is clear).
    BOOL IsReadOnly() const;
    void Close();

private:
    CString m_folder; // with its trailing '/'
    std::vector<CString> m_names;
    size_t m_next = 0;
};
