/*
 * Sends a truncating create through a SafeSave kept in m_save, so the inherited CFile code writes
 * to the temporary file's descriptor. Close shuts that descriptor before it commits, and Abort
 * drops the save instead. An empty m_save marks a plain CFile open, for which Close ends after the
 * base call.
 */
#include "platform/afx/CMirrorFile.h"

#include "platform/afx/CException.h"
#include "platform/afx/CodePage.h"

#include <cerrno>

int StartSafeSave(std::optional<SafeSave>& save, LPCTSTR lpszFileName, CFileException* pError)
{
    save.emplace(CodePage::ToUtf8(lpszFileName));
    const int fd = save->CreateTemp();
    if (fd < 0) {
        // Read before reset, whose cleanup may overwrite errno.
        const int error = errno;
        save.reset();
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(error), error, lpszFileName);
    }
    return fd;
}

CMirrorFile::~CMirrorFile()
{
    Abort();
}

BOOL CMirrorFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    if (!(nOpenFlags & modeCreate) || (nOpenFlags & modeNoTruncate) || !lpszFileName)
        return CFile::Open(lpszFileName, nOpenFlags, pError);
    const int fd = StartSafeSave(m_save, lpszFileName, pError);
    if (fd < 0)
        return FALSE;
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName; // messages name the target
    return TRUE;
}

void CMirrorFile::Close()
{
    // Copied first, so that the error below can name the target whatever the base Close does to
    // m_strFileName.
    const CString target = m_strFileName;
    try {
        CFile::Close();
    } catch (...) {
        m_save.reset();
        throw;
    }
    if (!m_save)
        return;
    const bool committed = m_save->Commit();
    const int error = errno;
    m_save.reset();
    if (!committed)
        CFileException::ThrowOsError(error ? error : EIO, target);
}

void CMirrorFile::Abort()
{
    CFile::Abort();
    m_save.reset(); // deletes the temporary file
}

void CMirrorFile::SetBackupPath(LPCTSTR lpszBackup)
{
    if (m_save && lpszBackup && *lpszBackup)
        m_save->SetBackup(CodePage::ToUtf8(lpszBackup));
}
