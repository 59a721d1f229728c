#include "document/CGzipFile.h"

#include "platform/afx/CException.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zlib.h>

IMPLEMENT_DYNAMIC(CGzipFile, CFile)

namespace {

// gzread and gzwrite count in int.
constexpr UINT kMaxChunk = 1u << 30;
constexpr int kLineChunk = 128;

// zlib's mode text for the framework's open flags: "rb" to read, "wb" for a
// new stream, "ab" to append one. zlib refuses "+" (one stream cannot be read
// and written), so read-write saves are plain writes.
const char* ZlibMode(UINT flags)
{
    if (flags & CFile::modeCreate)
        return (flags & CFile::modeNoTruncate) ? "ab" : "wb";
    return (flags & CFile::modeWrite) ? "ab" : "rb";
}

} // namespace

CGzipFile::~CGzipFile()
{
    if (m_gzFile) {
        gzclose(m_gzFile);
        ResetHandles();
    }
}

void CGzipFile::ResetHandles()
{
    m_bCloseOnDelete = FALSE;
    m_gzFile = nullptr;
    m_hFile = hFileNull;
}

BOOL CGzipFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_gzFile)
        Abort();
    nOpenFlags = (nOpenFlags & ~UINT(typeText)) | typeBinary;
    if (!CFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    return OpenStream(nOpenFlags, pError);
}

BOOL CGzipFile::OpenStream(UINT nOpenFlags, CFileException* pError)
{
    errno = 0;
    m_gzFile = gzdopen(m_hFile, ZlibMode(nOpenFlags));
    if (m_gzFile)
        return TRUE;
    const int error = errno;
    if (error == 0) {
        CFile::Abort();
        AfxThrowMemoryException(); // zlib could not allocate its state
    }
    if (pError)
        *pError = CFileException(CFileException::OsErrorToException(error), error, m_strFileName);
    CFile::Abort();
    return FALSE;
}

UINT CGzipFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        const UINT ask = std::min(nCount - done, kMaxChunk);
        const int got = gzread(m_gzFile, out + done, ask);
        if (got < 0)
            CheckStreamError();
        if (got <= 0)
            break;
        done += UINT(got);
        if (UINT(got) < ask)
            break;
    }
    // A short count is the end of the data; a cut gzip stream says so here
    // (Z_BUF_ERROR), before its missing end is taken for a clean one.
    if (done < nCount)
        CheckStreamError();
    return done;
}

void CGzipFile::Write(const void* lpBuf, UINT nCount)
{
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        const UINT step = std::min(nCount - done, kMaxChunk);
        if (gzwrite(m_gzFile, in + done, step) != int(step)) {
            CheckStreamError();
            AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
        }
        done += step;
    }
}

void CGzipFile::Flush()
{
    if (m_gzFile && gzflush(m_gzFile, Z_SYNC_FLUSH) != Z_OK)
        CheckStreamError();
}

void CGzipFile::Close()
{
    if (!m_gzFile) {
        if (m_hFile != hFileNull)
            CFile::Close();
        return;
    }
    const int result = gzclose(m_gzFile);
    const int error = errno;
    ResetHandles();
    if (result != Z_OK) {
        errno = error;
        ThrowZlibError(result);
    }
}

void CGzipFile::Abort()
{
    if (m_gzFile) {
        gzclose(m_gzFile);
        ResetHandles();
    } else {
        CFile::Abort();
    }
}

void CGzipFile::WriteString(LPCTSTR lpsz)
{
    const size_t length = std::strlen(lpsz);
    if (length > 0 && gzputs(m_gzFile, lpsz) != int(length))
        CheckStreamError();
}

BOOL CGzipFile::ReadString(CString& rString)
{
    rString.Empty();
    char chunk[kLineChunk + 1];
    bool readAny = false;
    for (;;) {
        if (!gzgets(m_gzFile, chunk, sizeof chunk)) {
            CheckStreamError();
            break;
        }
        const int n = int(std::strlen(chunk));
        readAny = true;
        rString += CString(chunk, n);
        if (n < kLineChunk || chunk[n - 1] == '\n')
            break;
    }
    // A last line whose length is a multiple of the chunk still counts as read.
    if (!rString.IsEmpty() && rString[rString.GetLength() - 1] == '\n')
        rString.Delete(rString.GetLength() - 1);
    return readAny;
}

LPTSTR CGzipFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    char* line = gzgets(m_gzFile, lpsz, int(std::min(nMax, kMaxChunk)));
    if (!line)
        CheckStreamError();
    return line;
}

void CGzipFile::ThrowZlibError(int code) const
{
    switch (code) {
    case Z_OK:
    case Z_STREAM_END:
    case Z_NEED_DICT:
        return;
    case Z_ERRNO: {
        const int error = errno;
        CFileException::ThrowOsError(error, m_strFileName);
        AfxThrowFileException(CFileException::genericException, error, m_strFileName);
    }
    case Z_STREAM_ERROR:
    case Z_DATA_ERROR:
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    case Z_BUF_ERROR:
        // Reading met the end of the file inside the stream: a cut file, not
        // a lack of memory.
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    case Z_MEM_ERROR:
        AfxThrowMemoryException();
    default:
        AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
    }
}

void CGzipFile::CheckStreamError() const
{
    if (!m_gzFile)
        return;
    int code = Z_OK;
    gzerror(m_gzFile, &code);
    ThrowZlibError(code);
}

LONGLONG CGzipFile::SeekStream(LONG offset, int origin)
{
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    const z_off_t position = gzseek(m_gzFile, z_off_t(offset), whence);
    if (position == -1)
        CheckStreamError();
    return LONGLONG(position);
}

LONGLONG CGzipFile::TellStream() const
{
    const z_off_t position = gztell(m_gzFile);
    if (position == -1)
        CheckStreamError();
    return LONGLONG(position);
}

int CGzipFile::SetParams(int level, int strategy)
{
    return gzsetparams(m_gzFile, level, strategy);
}
