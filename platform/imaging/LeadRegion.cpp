/*
 * Paints one colour over a shape, and marks the pixels that have one colour. A shape is first
 * drawn into a separate coverage image, whose alpha then says which pixels of the bitmap to write,
 * so QPainter does not touch the bitmap itself. The polygon variant just builds a path, the
 * bitmap's rectangle minus the polygon, and hands it to the path fill. The colour mask goes the
 * other way, from pixels to a new 1-bit bitmap.
 */
#include "platform/imaging/LeadRegion.h"

#include "platform/imaging/LeadPixels.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

using namespace lead_detail;

int L_FillBitmapPath(struct_LEAD_Bitmap* bitmap, const QPainterPath& path, COLORREF colour)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    QImage& img = bitmap->image;
    int result = SUCCESS;
    QImage coverage = allocate(img.width(), img.height(), QImage::Format_ARGB32_Premultiplied, &result);
    if (coverage.isNull())
        return result;
    coverage.fill(0);
    {
        QPainter p(&coverage);
        // Without antialiasing a covered pixel is fully opaque, so the alpha test below is a plain
        // yes or no.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(path, Qt::white);
    }
    const QRgb rgb = rgbOf(colour);
    const uint index = bitmap->BitsPerPixel <= 8 ? uint(nearestIndex(img.colorTable(), bitmap->nColors, rgb)) : 0;
    for (int row = 0; row < img.height(); ++row) {
        const auto* cover = reinterpret_cast<const QRgb*>(coverage.constScanLine(row));
        // The coverage is drawn as shown: in a bottom-up bitmap of height 10 its row 0 is stored
        // row 9.
        const int y = bottomUp(bitmap) ? img.height() - 1 - row : row;
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(cover[x]) == 0)
                continue;
            if (bitmap->BitsPerPixel <= 8)
                img.setPixel(x, y, index);
            else if (bitmap->BitsPerPixel == 32)
                img.setPixel(x, y, qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(img.pixel(x, y))));
            else
                img.setPixel(x, y, rgb);
        }
    }
    return SUCCESS;
}

int L_FillBitmapOutsidePolygon(struct_LEAD_Bitmap* bitmap, const POINT* points, int count, COLORREF colour)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (!points || count < 0)
        return ERROR_INV_PARAMETER;
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].x, points[i].y);
    QPainterPath inside;
    // Parts the outline encloses twice count as outside and are filled too. A count of 0 cuts no
    // hole, so the whole bitmap is filled.
    inside.setFillRule(Qt::OddEvenFill);
    inside.addPolygon(polygon);
    inside.closeSubpath();
    QPainterPath all;
    all.addRect(0, 0, bitmap->Width, bitmap->Height);
    return L_FillBitmapPath(bitmap, all.subtracted(inside), colour);
}

int L_CreateColorKeyMask(const struct_LEAD_Bitmap* bitmap, COLORREF key, struct_LEAD_Bitmap* mask)
{
    if (!mask)
        return ERROR_INV_PARAMETER;
    // Freed before the source is checked, so a failure leaves no old mask behind; mask must not be
    // the source bitmap itself.
    L_FreeBitmap(mask);
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    const COLORREF palette[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    int result = L_CreateBitmap(mask, bitmap->Width, bitmap->Height, 1, ORDER_BGR, palette, 2);
    if (result != SUCCESS)
        return result;
    const QImage shown = L_BitmapToImage(bitmap);
    // The top byte is dropped on both sides, so alpha plays no part in the match.
    const QRgb k = rgbOf(key) & 0xFFFFFF;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0xFFFFFF) == k)
                mask->image.setPixel(x, y, 1);
    }
    return SUCCESS;
}
