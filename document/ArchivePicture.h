#pragma once
// Pictures and raw blocks inside document archives: a DWORD byte count and
// a PNG file image (already compressed, so a gzip document stores it as it
// is), and checked reads of blocks whose size comes from the stream.
#include "platform/afx/AfxTypes.h"

#include <QByteArray>

class CArchive;
struct struct_LEAD_Bitmap;

// No picture of a real document comes near this; a larger count is damage.
constexpr DWORD kMaxArchivePictureBytes = 64u << 20;

class CGzipFile;

// Image bytes are already compressed: between these two a gzip document
// stores what is written as it is (level 0). Begin flushes the archive and
// answers the gzip file under it, or null; End flushes and restores the
// default level.
CGzipFile* BeginStoredBytes(CArchive& ar);
void EndStoredBytes(CArchive& ar, CGzipFile* pGzip);

// Writes DWORD n and the bitmap as n bytes of PNG; n is 0 for a null or
// empty bitmap, or one the kit cannot save.
void WriteArchivePicture(CArchive& ar, const struct_LEAD_Bitmap* pBitmap);
// Reads what WriteArchivePicture wrote into pBitmap (freed first). FALSE,
// the bitmap empty, when n is 0 or the bytes do not decode; a count above
// the cap or past the end of the stream raises the archive's exception.
BOOL ReadArchivePicture(CArchive& ar, struct_LEAD_Bitmap* pBitmap);
// Reads n bytes in pieces of at most pieceSize, so memory grows only with
// bytes that are really there; n above maxBytes raises the archive's
// generic (bad format) exception, a stream that ends early its end-of-file one.
QByteArray ReadArchiveBlock(CArchive& ar, DWORD n, DWORD maxBytes, DWORD pieceSize = 1u << 20);
// Raises the archive exception of that cause, naming the archive's file.
[[noreturn]] void ThrowArchiveError(const CArchive& ar, int cause);
