/*
 * Prepares document previews as bitmaps and paints them into cells. LoadPreview reads the stored
 * picture and MakePlaceholder draws a substitute; both darken the result by the same amount, so
 * the two look alike side by side. FitInCell then works out the target rectangle, and Draw paints
 * the shadow and the picture there.
 */
#include "app/Thumbnails.h"

#include "document/DocumentFormat.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CRgn.h"
#include "platform/imaging/LeadDisplay.h"

namespace thumbnails {

BOOL LoadPreview(const CString& path, struct_LEAD_Bitmap& bitmap)
{
    if (!LoadDocumentPreview(path, &bitmap)) {
        // A failed load may leave the bitmap partly filled, so it is released before returning.
        L_FreeBitmap(&bitmap);
        return FALSE;
    }
    L_ChangeBitmapIntensity(&bitmap, -kIntensity);
    return TRUE;
}

void MakePlaceholder(struct_LEAD_Bitmap& bitmap)
{
    // An A4 page in portrait, white with a grey edge, darkened as a preview.
    constexpr int w = 105, h = 148;
    if (L_CreateBitmap(&bitmap, w, h, 24) != SUCCESS)
        return;
    L_FillBitmap(&bitmap, RGB(255, 255, 255));
    for (int x = 0; x < w; ++x) {
        L_PutPixelColor(&bitmap, 0, x, RGB(128, 128, 128));
        L_PutPixelColor(&bitmap, h - 1, x, RGB(128, 128, 128));
    }
    for (int y = 0; y < h; ++y) {
        L_PutPixelColor(&bitmap, y, 0, RGB(128, 128, 128));
        L_PutPixelColor(&bitmap, y, w - 1, RGB(128, 128, 128));
    }
    L_ChangeBitmapIntensity(&bitmap, -kIntensity);
}

// The divisions truncate: a 105 by 148 page in a cell from 0 to 100 gets h = 100 and w = 105 * 100
// / 148 = 70, hence the rectangle 15, 0, 85, 100. An empty picture gives an empty rectangle at the
// centre, which also avoids dividing by zero.
CRect FitInCell(int width, int height, const CRect& cell)
{
    const int s = cell.Width();
    if (width <= 0 || height <= 0)
        return CRect(cell.CenterPoint(), cell.CenterPoint());
    const int w = width >= height ? s : width * s / height;
    const int h = width >= height ? height * s / width : s;
    const CPoint c = cell.CenterPoint();
    return CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
}

void Draw(CDC& dc, const struct_LEAD_Bitmap& bitmap, const CRect& rect, bool round)
{
    CRect shadow = rect;
    shadow.OffsetRect(5, 5);
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    const int saved = dc.SaveDC();
    if (round) {
        CBrush* oldBrush = dc.SelectObject(&black);
        dc.SelectStockObject(NULL_PEN);
        dc.Ellipse(&shadow);
        dc.SelectObject(oldBrush);
    } else {
        dc.FillSolidRect(&shadow, RGB(0, 0, 0));
    }
    CRgn clip;
    if (round)
        clip.CreateEllipticRgnIndirect(&rect);
    else
        clip.CreateRectRgnIndirect(&rect);
    // The shadow must be painted before this, since the clip would cut off the part that shows;
    // RestoreDC later removes the clip.
    dc.SelectClipRgn(&clip, RGN_AND);
    const RECT src = {0, 0, bitmap.Width, bitmap.Height};
    L_PaintDC(&dc, &bitmap, &src, nullptr, &rect, nullptr, SRCCOPY);
    dc.RestoreDC(saved);
}

} // namespace thumbnails
