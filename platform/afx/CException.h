#pragma once
// The framework's exceptions. They are thrown by value and caught by
// reference (catch (CFileException& e)); each reports a French message from
// the string table, with the file name in place of %1.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <exception>
#include <string>

class CException : public std::exception {
public:
    CException() = default;
    ~CException() override = default;

    // The user's message; FALSE (and an empty text) when there is none.
    virtual BOOL GetErrorMessage(CString& message) const;
    // The same message, in code page 1252, for logs.
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

// An operation that cannot work: failure already reported to the user.
class CUserException : public CException {};

class CMemoryException : public CException {
public:
    BOOL GetErrorMessage(CString& message) const override;
};

class CNotSupportedException : public CException {
public:
    BOOL GetErrorMessage(CString& message) const override;
};

class CInvalidArgException : public CException {
public:
    BOOL GetErrorMessage(CString& message) const override;
};

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);
    BOOL GetErrorMessage(CString& message) const override;

    // The cause of an operating-system error (an errno value).
    static int OsErrorToException(LONG osError);
    // Throws the file exception of an errno value; 0 throws nothing.
    static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError; // errno, or -1 when there is none
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr);
    BOOL GetErrorMessage(CString& message) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR fileName = nullptr);
