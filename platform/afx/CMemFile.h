#pragma once
// CMemFile: a file in memory with the CFile interface. It grows by at least
// nGrowBytes at a time, and geometrically, so large files fill in linear
// time. A buffer given with Attach stays the caller's: with nGrowBytes 0 the
// file is that buffer's bytes and cannot grow (writing past its end raises
// CMemoryException); with nGrowBytes > 0 the buffer is scratch space that is
// copied, never reallocated or freed, once the file outgrows it. Detach hands
// the current buffer over; one the file allocated is released with free().
#include "platform/afx/CFile.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    // A longer file is filled with zeros; a shorter one pulls the position in.
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void GrowFile(size_t newLength);
    void Free();

    BYTE* m_lpBuffer = nullptr;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes = 1024;
    bool m_bAutoDelete = true;
};
