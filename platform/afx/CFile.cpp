/*
 * Carries each CFile operation out as a system call on one descriptor, with names turned into
 * UTF-8 on the way. Open sets the descriptor, the close-on-delete flag and the stored name
 * together once it has succeeded, and Close and Abort reset all three. Failures of the member
 * calls go through ThrowErrno, which reads errno and so must directly follow the failed call. The
 * static functions need no open file and work on names alone.
 */
#include "platform/afx/CFile.h"

#include "platform/afx/CException.h"
#include "platform/afx/CodePage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

std::string SystemName(LPCTSTR name)
{
    return CodePage::ToUtf8(name ? name : "");
}

// The low two bits choose the access and the value 3 raises. Share bits have no effect, nor does
// modeNoTruncate without modeCreate. For example, modeCreate | modeWrite (0x1001) gives O_WRONLY |
// O_CREAT | O_TRUNC, and adding 0x2000 drops O_TRUNC.
int OpenMode(UINT flags)
{
    int mode = O_CLOEXEC;
    switch (flags & 3) {
    case CFile::modeRead: mode |= O_RDONLY; break;
    case CFile::modeWrite: mode |= O_WRONLY; break;
    case CFile::modeReadWrite: mode |= O_RDWR; break;
    default: AfxThrowInvalidArgException();
    }
    if (flags & CFile::modeCreate)
        mode |= (flags & CFile::modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    return mode;
}

} // namespace

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

// Uses Abort because an exception leaving a destructor would end the program. A caller who needs
// to hear of a failed close must call Close first.
CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (!lpszFileName)
        AfxThrowInvalidArgException();
    // Checked before the old file is dropped, so bad flags leave it open. A failed open further
    // down does not bring it back.
    const int mode = OpenMode(nOpenFlags);
    if (m_hFile != hFileNull)
        Abort();
    int fd = ::open(SystemName(lpszFileName).c_str(), mode, 0666);
    int error = fd < 0 ? errno : 0;
    struct stat st;
    // Linux opens a folder for reading without complaint, so the type has to be checked on the
    // descriptor.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        error = EISDIR;
    }
    if (fd < 0) {
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(error), error, lpszFileName);
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::ThrowErrno() const
{
    // Saved first, since later calls may change errno. Zero becomes EIO because ThrowOsError
    // returns on 0, and this function must not return.
    const int error = errno;
    CFileException::ThrowOsError(error ? error : EIO, m_strFileName);
    AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
}

BOOL CFile::ReadInt32LE(int32_t& value)
{
    unsigned char b[4];
    if (Read(b, 4) != 4)
        return FALSE;
    // Shifting unsigned values keeps the top byte from overflowing a signed int and makes the
    // result independent of the host's byte order. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (!lpBuf)
        AfxThrowInvalidArgException();
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        // One call may deliver less than asked, so the loop goes on until the count is reached or
        // 0 marks the end. An interrupted call is repeated.
        const ssize_t n = ::read(m_hFile, out + done, nCount - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (!lpBuf)
        AfxThrowInvalidArgException();
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        // A partial write continues from where it stopped. When an error raises, earlier bytes may
        // already be in the file.
        const ssize_t n = ::write(m_hFile, in + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        if (n == 0) { // no progress and no error: the volume is full
            errno = ENOSPC;
            ThrowErrno();
        }
        done += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any origin other than current or end counts from the beginning.
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_hFile, off_t(lOff), whence);
    if (pos < 0) {
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
        ThrowErrno();
    }
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno();
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno();
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // off_t is signed, so a larger length would turn negative in the cast. The file position does
    // not move when the length changes.
    if (dwNewLen > ULONGLONG(INT64_MAX))
        AfxThrowInvalidArgException();
    if (::ftruncate(m_hFile, off_t(dwNewLen)) != 0)
        ThrowErrno();
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // Pipes and some special files cannot be synced: nothing to flush there.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno();
}

void CFile::Close()
{
    // The object is reset before the close, with the name kept aside for the message. If the error
    // is raised, the object already counts as closed and the destructor will not close the
    // descriptor number again.
    const int fd = m_hFile;
    const CString name = m_strFileName;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    // Linux closes the descriptor even when close reports an error, so it is
    // never retried; the error (a failed delayed write) is still reported.
    if (fd != hFileNull && ::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowOsError(errno, name);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    // "/data/a.txt" has its last slash at 5, so the name starts at 6: "a.txt". Without a slash the
    // whole path is the name.
    const int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    if (!lpszNewName)
        AfxThrowInvalidArgException();
    // Changes only the stored name that the getters and error messages use; the file on disk keeps
    // its own.
    m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    if (!lpszFileName || !*lpszFileName)
        return FALSE;
    const std::string path = SystemName(lpszFileName);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return FALSE;
    CString fullName = lpszFileName;
    // A relative name is put behind the working folder, but "." and ".." parts are not resolved.
    if (lpszFileName[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return FALSE;
        fullName = CString(CodePage::FromUtf8(cwd)) + "/" + fullName;
    }
    // Leaves room for the terminating null, which the copy below includes. All the failure returns
    // come before the first write to rStatus, so FALSE leaves it unchanged.
    if (size_t(fullName.GetLength()) >= sizeof rStatus.m_szFullName)
        return FALSE;
    std::memcpy(rStatus.m_szFullName, fullName.GetString(), size_t(fullName.GetLength()) + 1);
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_size = ULONGLONG(st.st_size);
    rStatus.m_attribute = normal;
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= directory;
    // Read-only: the owner's write bit is clear (even for root, who may write
    // anything), or this user may not write the file.
    if (!(st.st_mode & S_IWUSR) || (!S_ISDIR(st.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
        rStatus.m_attribute |= readOnly;
    const CString name = lpszFileName;
    if (name.Mid(name.ReverseFind('/') + 1).Left(1) == ".")
        rStatus.m_attribute |= hidden;
    return TRUE;
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    if (::unlink(SystemName(lpszFileName).c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszFileName);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    // The exception names the old path even when the new one caused the failure.
    if (::rename(SystemName(lpszOldName).c_str(), SystemName(lpszNewName).c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszOldName);
}
