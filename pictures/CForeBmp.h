#pragma once
// CForeBmp: the picture that the user places on a page. Sized from its
// pixels and resolution, keeping its transformation list.
#include "pictures/CTvxBmp.h"

#include <QByteArray>
#include <cstddef>

class CForeBmp : public CTvxBmp {
    DECLARE_SERIAL(CForeBmp)
public:
    CForeBmp();

    // The picture's record; a read picture is not mirrored.
    void Serialize(CArchive& ar) override;
    // Outside normal editing transparent pixels and unnamed alpha pictures
    // let clicks through, and a placeholder picture is hit only where its
    // page's "Decoupe" object is (in its rectangle when there is none).
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value) override;
    // A copy with its own picture; null for a picture without pixels.
    CDraw* Clone() override;
    // width and height are ignored: the size comes from the pixels at the
    // resolution (0: 150 dots per inch).
    void ResetToImageSize(int width, int height, int pixelWidth, int pixelHeight, int dpi) override;

    // Loads a picture file, fitted into maxWidth x maxHeight pixels keeping
    // its proportions (0 x 0: no bound); FALSE, size untouched, on failure.
    BOOL LoadFromFile(int maxWidth, int maxHeight, const CString& path, int dpi);
    // One of the five bitmap records of a Windows metafile (size in words,
    // function, parameters) of at most bytes; FALSE for another record or
    // one whose bitmap is not inside it.
    BOOL LoadFromMetafileRecord(double zoom, const BYTE* record, std::size_t bytes);
    // A copy of the kit bitmap as the picture, at 150 dots per inch; FALSE
    // when it cannot be copied.
    BOOL LoadFromBitmap(int width, int height, const struct_LEAD_Bitmap& bitmap);
    // A GDI bitmap (mapped onto the shared palette when one is given);
    // FALSE after "Erreur inconnue." when it cannot be converted.
    BOOL LoadFromBitmap(int width, int height, HBITMAP hBitmap, HPALETTE hPalette);
    // A packed DIB, which stays the caller's; 150 dots per inch.
    BOOL LoadFromPackedDIB(int width, int height, const QByteArray& packedDib);
    // Scans the picture (our scan dialog over hWnd) and sizes the object at
    // 150 dots per inch; FALSE when the scan failed or was cancelled. The
    // zoom is not used. pCancelled: as CDIB::AcquireFromTwain.
    BOOL AcquireFromScanner(double zoom, HWND hWnd, BOOL* pCancelled = nullptr);
    // The object drawn at the resolution over RGB(1, 2, 3), which becomes
    // its transparent colour, in the object's rectangle. FALSE when the
    // object cannot be drawn at that size.
    BOOL RenderFromObject(CDraw* pSource, int dpi);

private:
    // The picture just loaded sized at 150 dots per inch.
    void TakeLoadedAt150(int width, int height);
};

// Whether a packed DIB of at most bytes is one the loader may read: header
// of 12 or at least 40 bytes, sides above 0 within the caps, a known depth,
// palette and rows inside; its sides when it is.
bool CheckPackedDib(const BYTE* dib, std::size_t bytes, int* pWidth = nullptr, int* pHeight = nullptr);
