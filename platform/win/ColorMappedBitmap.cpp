/*
 * Both public functions go through Map, which works on an ARGB32 copy and leaves the source
 * picture alone.
 */
#include "platform/win/ColorMappedBitmap.h"

#include "platform/gdi/SysColors.h"

namespace {
QImage Map(const QImage& image, bool mapRed, COLORREF color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    const QRgb colorRgb = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Fully transparent pixels keep their value, whatever colour bits they carry.
            if (qAlpha(p) == 0)
                continue;
            // Alpha is left out of the comparison; a mapped pixel comes out opaque, since qRgb
            // sets alpha to 255.
            const QRgb rgb = p & 0xFFFFFF;
            // The else keeps a red pixel that was just given light grey from turning into the
            // button face.
            if (mapRed && rgb == 0xFF0000)
                line[x] = colorRgb;
            else if (rgb == 0xC0C0C0)
                line[x] = faceRgb;
        }
    }
    return out;
}
} // namespace

QImage MapBitmapColors(const QImage& image, COLORREF color) { return Map(image, true, color); }
QImage MapBitmapFace(const QImage& image) { return Map(image, false, 0); }
