#pragma once
// CForeBmp: the picture that the user places on a page. Sized from its
// pixels and resolution, keeping its transformation list.
#include "pictures/CTvxBmp.h"

class CForeBmp : public CTvxBmp {
    DECLARE_SERIAL(CForeBmp)
public:
    CForeBmp();

    // The picture's record; a read picture is not mirrored.
    void Serialize(CArchive& ar) override;
    // width and height are ignored: the size comes from the pixels at the
    // resolution (0: 150 dots per inch).
    void ResetToImageSize(int width, int height, int pixelWidth, int pixelHeight, int dpi) override;
    // A copy of the kit bitmap as the picture, at 150 dots per inch; FALSE
    // when it cannot be copied.
    BOOL LoadFromBitmap(int width, int height, const struct_LEAD_Bitmap& bitmap);
    // Scans the picture (our scan dialog over hWnd) and sizes the object at
    // 150 dots per inch; FALSE when the scan failed or was cancelled. The
    // zoom is not used.
    BOOL AcquireFromScanner(double zoom, HWND hWnd);
};
