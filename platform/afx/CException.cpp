/*
 * Builds the message texts of the framework's exceptions and throws them. Plain exceptions load
 * one fixed string, while file and archive exceptions pick a string by adding their cause to a
 * base id and insert the file name. System error numbers are first translated into a file cause,
 * and what() obtains its text through the virtual GetErrorMessage.
 */
#include "platform/afx/CException.h"

#include "platform/afx/StringTable.h"

#include <cerrno>

namespace {

BOOL loadMessage(CString& message, UINT id)
{
    return message.LoadString(id);
}

BOOL formatMessage(CString& message, UINT id, const CString& fileName)
{
    AfxFormatString1(message, id, fileName);
    // Success is judged by the resulting text, so an empty one counts as no message.
    return !message.IsEmpty();
}

} // namespace

BOOL CException::GetErrorMessage(CString& message) const
{
    message.Empty();
    return FALSE;
}

const char* CException::what() const noexcept
{
    // Building the text may allocate and throw, and an exception leaving a noexcept function would
    // end the program.
    try {
        CString message;
        GetErrorMessage(message);
        // Kept in a member because the returned pointer must outlive the local string; the next
        // call overwrites it.
        m_what = message.str();
    } catch (...) {
        m_what.clear();
    }
    return m_what.c_str();
}

BOOL CMemoryException::GetErrorMessage(CString& message) const
{
    return loadMessage(message, AFX_IDS_MEMORY_EXCEPTION);
}

BOOL CNotSupportedException::GetErrorMessage(CString& message) const
{
    return loadMessage(message, AFX_IDS_NOT_SUPPORTED_EXCEPTION);
}

BOOL CInvalidArgException::GetErrorMessage(CString& message) const
{
    return loadMessage(message, AFX_IDS_INVALID_ARG_EXCEPTION);
}

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(CString& message) const
{
    // The cause is an offset into consecutive string ids, so one outside the enum would select an
    // unrelated string.
    const int cause = m_cause >= none && m_cause <= endOfFile ? m_cause : genericException;
    return formatMessage(message, AFX_IDP_FILE_NONE + UINT(cause), m_strFileName);
}

int CFileException::OsErrorToException(LONG osError)
{
    // Several errors share a cause, but ThrowOsError also stores the original number: ENOSPC and
    // EFBIG both become diskFull yet stay distinguishable.
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: case EXDEV: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EISDIR: case EEXIST: case ENOTEMPTY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: case ETXTBSY: return sharingViolation;
    case EAGAIN: case EDEADLK: case ENOLCK: return lockViolation;
    case ENOSPC: case EDQUOT: case EFBIG: return diskFull;
    case ESPIPE: case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName)
{
    // Returns normally on zero, so a caller may pass its error number without testing it.
    if (osError != 0)
        AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CArchiveException::CArchiveException(int cause, LPCTSTR fileName)
    : m_cause(cause), m_strFileName(fileName)
{
}

BOOL CArchiveException::GetErrorMessage(CString& message) const
{
    const int cause = m_cause >= none && m_cause <= badSchema ? m_cause : genericException;
    return formatMessage(message, AFX_IDP_ARCH_NONE + UINT(cause), m_strFileName);
}

// These throw by value, so handlers should catch by reference and must not delete the exception.
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName)
{
    throw CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR fileName)
{
    throw CArchiveException(cause, fileName);
}
