#pragma once
// CFile: a binary file over a POSIX descriptor. Names are CStrings in the
// ANSI code page and become UTF-8 at the system boundary. Errors raise
// CFileException with the cause of the errno value and the file name; Open
// reports them through its error record instead.
//
// Differences that Linux imposes: share flags are accepted and ignored (no
// mandatory locks), Rename replaces an existing target (POSIX rename), and a
// folder cannot be opened as a file. The destructor closes without raising.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include <cstdint>

class CFileException;

struct CFileStatus {
    CTime m_ctime; // last status change: Linux keeps no creation time
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    char m_szFullName[4096] = {};
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080, // always the case here
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file or raises the CFileException Open would report.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Four bytes of a little-endian signed integer; FALSE (value left
    // alone) when fewer remain.
    BOOL ReadInt32LE(int32_t& value);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    // Writes the data through to the disk (fsync).
    virtual void Flush();
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();

    // The name after the last '/', and the path as opened.
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCTSTR lpszNewName);

    // FALSE when the file cannot be queried; m_szFullName is made absolute.
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void Remove(LPCTSTR lpszFileName);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);

    int m_hFile = hFileNull;
    BOOL m_bCloseOnDelete = FALSE;

protected:
    [[noreturn]] void ThrowErrno() const;

    CString m_strFileName;
};
