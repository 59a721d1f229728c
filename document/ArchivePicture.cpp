#include "document/ArchivePicture.h"

#include "document/CGzipFile.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/imaging/LeadFile.h"

#include <algorithm>

void ThrowArchiveError(const CArchive& ar, int cause)
{
    AfxThrowArchiveException(cause, ar.GetFile() ? ar.GetFile()->GetFilePath() : CString());
}

CGzipFile* BeginStoredBytes(CArchive& ar)
{
    ar.Flush();
    CGzipFile* pGzip = nullptr;
    if (CFile* pFile = ar.GetFile(); pFile && pFile->IsKindOf(RUNTIME_CLASS(CGzipFile)))
        pGzip = static_cast<CGzipFile*>(pFile);
    if (pGzip) {
        pGzip->Flush();
        pGzip->SetParams(0, 0);
    }
    return pGzip;
}

void EndStoredBytes(CArchive& ar, CGzipFile* pGzip)
{
    if (!pGzip)
        return;
    ar.Flush();
    pGzip->Flush();
    pGzip->SetParams(-1, 0);
}

void WriteArchivePicture(CArchive& ar, const struct_LEAD_Bitmap* pBitmap)
{
    QByteArray png;
    if (!pBitmap || L_SaveBitmapMemory(&png, pBitmap, FILE_PNG, 0, 0) != SUCCESS || png.isEmpty()) {
        ar << DWORD(0);
        return;
    }
    CGzipFile* pGzip = BeginStoredBytes(ar);
    ar << DWORD(png.size());
    ar.Write(png.constData(), UINT(png.size()));
    EndStoredBytes(ar, pGzip);
}

QByteArray ReadArchiveBlock(CArchive& ar, DWORD n, DWORD maxBytes, DWORD pieceSize)
{
    if (n > maxBytes)
        ThrowArchiveError(ar, CArchiveException::genericException);
    QByteArray bytes;
    while (DWORD(bytes.size()) < n) {
        const DWORD step = std::min(n - DWORD(bytes.size()), pieceSize);
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(step));
        if (ar.Read(bytes.data() + at, UINT(step)) != step)
            ThrowArchiveError(ar, CArchiveException::endOfFile);
    }
    return bytes;
}

BOOL ReadArchivePicture(CArchive& ar, struct_LEAD_Bitmap* pBitmap)
{
    DWORD n;
    ar >> n;
    L_FreeBitmap(pBitmap);
    if (n == 0)
        return FALSE;
    const QByteArray bytes = ReadArchiveBlock(ar, n, kMaxArchivePictureBytes);
    return L_LoadBitmapMemory(bytes.constData(), bytes.size(), pBitmap, 0, ORDER_BGR) == SUCCESS;
}
