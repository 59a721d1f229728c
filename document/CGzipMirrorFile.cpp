/*
 * Diverts a save into a temporary file that replaces the target only at the end. Open hands a
 * plain create to StartSafeSave and lays the gzip stream over the descriptor it returns; Close
 * ends the stream, then commits; Abort and failures discard. m_save marks a pending save, which is
 * how Close and DiscardMirror tell one from a read or an append.
 */
#include "document/CGzipMirrorFile.h"

#include "platform/afx/CException.h"
#include "platform/afx/CMirrorFile.h"
#include "platform/afx/CodePage.h"

#include <cerrno>
#include <unistd.h>

CGzipMirrorFile::~CGzipMirrorFile()
{
    DiscardMirror();
}

BOOL CGzipMirrorFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    DiscardMirror();
    // Appending (modeNoTruncate) keeps the old bytes, so only it writes in place.
    if (!(nOpenFlags & modeCreate) || (nOpenFlags & modeNoTruncate) || !lpszFileName)
        return CGzipFile::Open(lpszFileName, nOpenFlags, pError);

    if (m_gzFile || m_hFile != hFileNull)
        Abort();
    const int fd = StartSafeSave(m_save, lpszFileName, pError);
    if (fd < 0)
        return FALSE;
    m_strMirrorName = CodePage::FromUtf8(m_save->TempPath());
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName; // messages name the target
    if (!OpenStream((nOpenFlags & ~UINT(typeText)) | typeBinary, pError)) {
        DiscardMirror();
        return FALSE;
    }
    return TRUE;
}

void CGzipMirrorFile::Close()
{
    // Copied before the base Close runs, so the error raised below can name the target whatever
    // happens to the member.
    const CString target = m_strFileName;
    try {
        CGzipFile::Close();
    } catch (...) {
        DiscardMirror();
        throw;
    }
    if (!m_save)
        return;
    const bool committed = m_save->Commit();
    // Taken before reset, whose clean-up may change errno.
    const int error = errno;
    m_save.reset();
    m_strMirrorName.Empty();
    if (!committed)
        CFileException::ThrowOsError(error ? error : EIO, target);
}

void CGzipMirrorFile::Abort()
{
    CGzipFile::Abort();
    DiscardMirror();
}

void CGzipMirrorFile::DiscardMirror()
{
    if (m_gzFile && m_save) // the stream still writes into the temporary file
        CGzipFile::Abort();
    m_save.reset(); // deletes the temporary file
    m_strMirrorName.Empty();
}

void CGzipMirrorFile::SetBackupPath(LPCTSTR lpszBackup)
{
    if (m_save && lpszBackup && *lpszBackup)
        m_save->SetBackup(CodePage::ToUtf8(lpszBackup));
}
