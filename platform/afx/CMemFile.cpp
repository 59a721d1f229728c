/*
 * Keeps a file's contents in one memory block and replaces the descriptor calls of CFile with
 * copies. Write and SetLength enlarge the block through GrowFile, while Read stops at the file
 * size, which may be smaller than the block. m_bAutoDelete tells whether the block is the object's
 * own to free or still belongs to the caller of Attach.
 */
#include "platform/afx/CMemFile.h"

#include "platform/afx/CException.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Free();
}

void CMemFile::Free()
{
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    if (!lpBuffer && nBufferSize != 0)
        AfxThrowInvalidArgException();
    Free();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    // Without growth the buffer is taken as existing contents to read; with growth it is only
    // initial space and the file starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_bAutoDelete = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // The caller now owns the returned block, and any block allocated later is the object's own
    // again.
    m_bAutoDelete = true;
    return buffer;
}

void CMemFile::GrowFile(size_t newLength)
{
    if (newLength <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // At least doubles the block, then rounds up to a multiple of m_nGrowBytes. With 1000 bytes, a
    // step of 1000 and 2500 needed, the size becomes 3000.
    size_t size = std::max(newLength, m_nBufferSize * 2);
    size = (size + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    BYTE* buffer;
    if (m_bAutoDelete) {
        buffer = static_cast<BYTE*>(std::realloc(m_lpBuffer, size));
    } else {
        // An attached block belongs to the caller, so it is copied and left alone rather than
        // reallocated.
        buffer = static_cast<BYTE*>(std::malloc(size));
        if (buffer && m_nFileSize)
            std::memcpy(buffer, m_lpBuffer, m_nFileSize);
    }
    if (!buffer)
        AfxThrowMemoryException();
    m_lpBuffer = buffer;
    m_nBufferSize = size;
    m_bAutoDelete = true;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    if (!lpBuf)
        AfxThrowInvalidArgException();
    const size_t n = std::min(size_t(nCount), m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (!lpBuf)
        AfxThrowInvalidArgException();
    if (m_nPosition > SIZE_MAX / 2)
        AfxThrowMemoryException();
    const size_t end = m_nPosition + nCount;
    if (end > m_nFileSize) {
        // Grows before anything else changes, so a failure leaves contents, size and position as
        // they were.
        GrowFile(end);
        if (m_nPosition > m_nFileSize) // a gap left by seeking past the end
            std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    }
    std::memmove(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    m_nFileSize = std::max(m_nFileSize, end);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const LONGLONG base = nFrom == current ? LONGLONG(m_nPosition) : nFrom == end ? LONGLONG(m_nFileSize) : 0;
    LONGLONG pos;
    if (__builtin_add_overflow(base, lOff, &pos) || pos < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    // A position past the end is accepted: Read then returns 0, and Write fills the gap with
    // zeros.
    m_nPosition = size_t(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > SIZE_MAX / 2)
        AfxThrowMemoryException();
    const size_t length = size_t(dwNewLen);
    if (length > m_nFileSize) {
        GrowFile(length);
        // The block may still hold old bytes from before a shrink, so the added range must be
        // cleared.
        std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
    }
    m_nFileSize = length;
    m_nPosition = std::min(m_nPosition, length);
}

void CMemFile::Close()
{
    Free();
    // With no growth step left, a later write raises the memory exception until Attach supplies a
    // buffer.
    m_nGrowBytes = 0;
}
