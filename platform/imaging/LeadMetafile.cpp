#include "platform/imaging/LeadMetafile.h"

#include "platform/afx/CNumericLocale.h"
#include "platform/imaging/LeadPixels.h"

#include <QPainter>

int L_PlayWmfBits(const void* bits, std::int64_t size, struct_LEAD_Bitmap* bitmap, int width, int height)
{
    L_FreeBitmap(bitmap);
    if (!bits || size < 18 || width <= 0 || height <= 0)
        return ERROR_INV_PARAMETER;
    int result = L_CheckBitmapSize(width, height, 32);
    if (result != SUCCESS)
        return result;
    struct_LEAD_Bitmap played;
    // The metafile reader writes and parses numbers as text.
    const CNumericLocale cLocale;
    result = lead_detail::magickRead(QByteArray(static_cast<const char*>(bits), qsizetype(size)), "WMF", &played);
    if (result != SUCCESS)
        return result;
    QImage target = lead_detail::allocate(width, height, QImage::Format_RGB32, &result);
    if (target.isNull()) {
        L_FreeBitmap(&played);
        return result;
    }
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), L_BitmapToImage(&played));
    }
    L_FreeBitmap(&played);
    return L_BitmapFromImage(bitmap, target);
}
