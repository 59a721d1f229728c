#pragma once
// CGzipFile: a CFile that reads and writes a zlib gzip stream, so that a
// CArchive can be laid over it unchanged. Reading uses zlib's transparent
// mode: a file without the gzip signature is delivered byte for byte, so the
// same code opens compressed and plain archives. Seek, SetLength and
// GetPosition stay CFile's and work on the raw file; nothing uses them here.
#include "platform/afx/CFile.h"

struct gzFile_s;

class CGzipFile : public CFile {
    DECLARE_DYNAMIC(CGzipFile)
public:
    CGzipFile() = default;
    // Closes an open stream without raising: end every use with Close (which
    // reports errors) or Abort.
    ~CGzipFile() override;

    // A save is modeCreate | modeReadWrite; a read is modeRead. Operating-
    // system errors go to pError and give FALSE; only a failed allocation
    // of zlib raises (CMemoryException).
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Uncompressed bytes; Read returns fewer than asked only at the end.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Compresses everything given so far (Z_SYNC_FLUSH); no disk sync.
    void Flush() override;
    void Close() override;
    void Abort() override;

    void WriteString(LPCTSTR lpsz);
    // A line of any length, without its final line feed; FALSE at the end of
    // the stream (when nothing at all was read).
    BOOL ReadString(CString& rString);
    // At most nMax - 1 characters up to and including a line feed, then a
    // terminator; null at the end of the stream.
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

    // Raises the framework exception of a zlib result (nothing for 0 to 2).
    void ThrowZlibError(int code) const;
    // Raises the exception of the stream's current zlib error, if any.
    void CheckStreamError() const;
    // origin: 1 from the current position, 2 from the end, else from the
    // start; offsets count uncompressed bytes. -1 on failure.
    LONGLONG SeekStream(LONG offset, int origin);
    LONGLONG TellStream() const;

    // zlib's gzsetparams for the open stream: level -1 default, 0 stored;
    // returns zlib's result and raises nothing. Writers of already-compressed
    // bytes call Flush, SetParams(0, 0), write, Flush, SetParams(-1, 0).
    int SetParams(int level, int strategy);

protected:
    // Lays the zlib stream over the open descriptor m_hFile.
    BOOL OpenStream(UINT nOpenFlags, CFileException* pError);
    void ResetHandles();

    gzFile_s* m_gzFile = nullptr;
};
