// Resizing, rotation, flips.
#include "platform/imaging/LeadBitmap.h"

#include "platform/imaging/LeadPixels.h"

#include <QHash>
#include <algorithm>
#include <cmath>

using namespace lead_detail;

namespace {

// Pixels to move around: palette indices for 1 and 8 bits, raw ARGB
// (alpha as stored) otherwise. Both convert back without loss.
QImage workImage(const struct_LEAD_Bitmap* b)
{
    // Mono images are widened to one byte per pixel here, which lets the turning code below
    // address a pixel as a plain uchar.
    if (b->BitsPerPixel <= 8)
        return b->image.convertToFormat(QImage::Format_Indexed8);
    return b->image.convertToFormat(QImage::Format_ARGB32);
}

// Counterpart of workImage. A 1-bit result takes its palette from the bitmap itself, but an 8-bit
// one is returned as it is, so the caller must have set the colour table on the work image
// beforehand.
QImage fromWork(const struct_LEAD_Bitmap* b, const QImage& work)
{
    if (b->BitsPerPixel == 1) {
        // By index, not by luminance as Qt's conversion would.
        QImage mono(work.width(), work.height(), QImage::Format_Mono);
        if (mono.isNull())
            return {};
        mono.setColorTable(b->image.colorTable());
        for (int y = 0; y < work.height(); ++y) {
            const uchar* src = work.constScanLine(y);
            for (int x = 0; x < work.width(); ++x)
                mono.setPixel(x, y, src[x] & 1);
        }
        return mono;
    }
    if (b->BitsPerPixel == 8)
        return work;
    return work.convertToFormat(b->image.format());
}

// The colour image (alpha ignored) of a 32-bit bitmap, sharing its memory.
QImage opaqueView(const QImage& img)
{
    const QImage::Format f = img.format() == QImage::Format_RGBA8888 ? QImage::Format_RGBX8888
                                                                       : QImage::Format_RGB32;
    // This constructor neither copies nor owns the pixels, so the view must not outlive img.
    return QImage(img.constBits(), img.width(), img.height(), img.bytesPerLine(), f);
}

// The alpha channel as grey levels in an opaque picture, the form the
// smooth scaling works in (no converted copy).
QImage alphaPlane(const QImage& img)
{
    QImage out(img.width(), img.height(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        // Alpha is byte 3 of each pixel in RGBA8888 and, on a little-endian machine, in ARGB32
        // too, so one offset serves both formats.
        const uchar* src = img.constScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            dst[x] = qRgb(src[4 * x + 3], src[4 * x + 3], src[4 * x + 3]);
    }
    return out;
}

// Smooth scaling of colour and alpha as separate channels, so that colours
// under a transparent pixel are kept rather than premultiplied away.
QImage resample32(const QImage& img, int w, int h)
{
    const QImage colour = opaqueView(img).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage alpha = alphaPlane(img).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Converting from an opaque format sets every alpha to 255; the loop below then puts the
    // scaled alpha in its place.
    QImage out = colour.convertToFormat(img.format() == QImage::Format_RGBA8888 ? QImage::Format_RGBA8888
                                                                              : QImage::Format_ARGB32);
    if (out.isNull() || alpha.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            dst[4 * x + 3] = uchar(qBlue(a[x]));
    }
    return out;
}

// Blending needs real colours, not indices, so the picture is scaled in RGB and each resulting
// pixel is matched back to the unchanged palette.
QImage resampleIndexed(const struct_LEAD_Bitmap* b, int w, int h, int* result)
{
    const QImage smooth = b->image.convertToFormat(QImage::Format_RGB32)
                              .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out = allocate(w, h, QImage::Format_Indexed8, result);
    if (out.isNull() || smooth.isNull())
        return {};
    const QList<QRgb> table = b->image.colorTable();
    out.setColorTable(table);
    // Neighbouring results often repeat the same colour; remembering the answers runs the palette
    // search once per distinct colour instead of once per pixel.
    QHash<QRgb, int> cache;
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(smooth.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            auto it = cache.constFind(src[x]);
            if (it == cache.cend())
                it = cache.insert(src[x], nearestIndex(table, b->nColors, src[x]));
            dst[x] = uchar(*it);
        }
    }
    return fromWork(b, out);
}

} // namespace

int L_SizeBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, unsigned flags)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    // The requested size is checked before anything is allocated, and the bitmap is replaced only
    // at the end, so every error return leaves the old picture in place.
    int result = checkSize(width, height, bitmap->BitsPerPixel);
    if (result != SUCCESS)
        return result;
    if (width == bitmap->Width && height == bitmap->Height)
        return SUCCESS;
    QImage out;
    // Without SIZE_RESAMPLE existing pixels are repeated or dropped and none are blended, so no
    // new colours arise and indexed pictures need no detour through RGB.
    if (!(flags & SIZE_RESAMPLE))
        out = bitmap->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    else if (bitmap->BitsPerPixel <= 8)
        out = resampleIndexed(bitmap, width, height, &result);
    else if (bitmap->BitsPerPixel == 32)
        out = resample32(bitmap->image, width, height);
    else
        out = bitmap->image.convertToFormat(QImage::Format_RGB32)
                  .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(bitmap->image.format());
    // Only resampleIndexed reports a reason through result; a null image from the other paths
    // arrives with SUCCESS still set and is reported as lack of memory.
    if (out.isNull())
        return result == SUCCESS ? ERROR_NO_MEMORY : result;
    adopt(bitmap, std::move(out), bitmap->nColors);
    return SUCCESS;
}

namespace {

// Exact quarter turns of a work image, clockwise as stored.
template <typename Pixel>
void quarterTurn(const QImage& src, QImage* dst, int quarters)
{
    // The destination must already have the turned size: h x w for one or three quarters, w x h
    // for two. With a 3 x 2 source, pixel (0,0) goes to (1,0), the top right corner, for one
    // quarter and to (0,2), the bottom left corner, for three.
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        const Pixel* line = reinterpret_cast<const Pixel*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            if (quarters == 1) { dx = h - 1 - y; dy = x; }
            else if (quarters == 2) { dx = w - 1 - x; dy = h - 1 - y; }
            else if (quarters == 3) { dx = y; dy = w - 1 - x; }
            reinterpret_cast<Pixel*>(dst->scanLine(dy))[dx] = line[x];
        }
    }
}

// Blends the four pixels around a point. Pixel centres lie at half coordinates, hence the 0.5: sx
// = 2.75 gives x0 = 2 and fx = 0.25, so column 2 weighs 0.75 and column 3 weighs 0.25.
QRgb bilinear(const QImage& src, double sx, double sy, QRgb fill)
{
    const int x0 = int(std::floor(sx - 0.5)), y0 = int(std::floor(sy - 0.5));
    const double fx = sx - 0.5 - x0, fy = sy - 0.5 - y0;
    double acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int x = x0 + i, y = y0 + j;
            // Neighbours outside the picture count as fill, which softens the border instead of
            // leaving steps.
            const QRgb p = (x >= 0 && y >= 0 && x < src.width() && y < src.height())
                               ? reinterpret_cast<const QRgb*>(src.constScanLine(y))[x]
                               : fill;
            const double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            acc[0] += weight * qRed(p);
            acc[1] += weight * qGreen(p);
            acc[2] += weight * qBlue(p);
            acc[3] += weight * qAlpha(p);
        }
    // The four weights add up to 1, so each sum stays within 0..255 and adding 0.5 rounds it to
    // the nearest level.
    return qRgba(int(acc[0] + 0.5), int(acc[1] + 0.5), int(acc[2] + 0.5), int(acc[3] + 0.5));
}

// Any angle, by inverse mapping of each destination pixel centre.
template <typename Pixel>
void freeTurn(const QImage& src, QImage* dst, double degrees, Pixel fill, bool smooth)
{
    // Going from destination to source gives each destination pixel exactly one value, so no holes
    // appear. A positive angle turns clockwise in stored rows.
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double scx = src.width() / 2.0, scy = src.height() / 2.0;
    // Source and destination have their own centres, which keeps the picture in the middle when
    // the canvas has grown.
    const double dcx = dst->width() / 2.0, dcy = dst->height() / 2.0;
    for (int y = 0; y < dst->height(); ++y) {
        Pixel* line = reinterpret_cast<Pixel*>(dst->scanLine(y));
        for (int x = 0; x < dst->width(); ++x) {
            const double dx = x + 0.5 - dcx, dy = y + 0.5 - dcy;
            const double sx = c * dx + s * dy + scx, sy = -s * dx + c * dy + scy;
            // Palette indices cannot be averaged and bilinear reads 4-byte pixels, so this branch
            // exists only for QRgb; smooth has no effect on bytes.
            if constexpr (sizeof(Pixel) == 4) {
                if (smooth) {
                    // The test reaches half a pixel past each edge because bilinear still gives
                    // the border pixels some weight there; at exactly -0.5 that weight has dropped
                    // to 0.
                    line[x] = sx > -0.5 && sy > -0.5 && sx < src.width() + 0.5 && sy < src.height() + 0.5
                                  ? bilinear(src, sx, sy, fill)
                                  : fill;
                    continue;
                }
            }
            // floor, not a bare cast: -0.3 must become -1 and be filled, whereas a cast would give
            // 0 and widen the border pixel.
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            line[x] = (ix >= 0 && iy >= 0 && ix < src.width() && iy < src.height())
                          ? reinterpret_cast<const Pixel*>(src.constScanLine(iy))[ix]
                          : fill;
        }
    }
}

// Size of the canvas that holds the turned picture; the small tolerance
// keeps 10 x 10 turned by 45 degrees at 15 rather than 16.
void turnedSize(int w, int h, double degrees, int* outW, int* outH)
{
    // Example: 100 x 50 turned by 30 degrees needs 86.6 + 25 = 111.6 by 50 + 43.3 = 93.3, so the
    // canvas becomes 112 x 94.
    const double a = degrees * M_PI / 180.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    *outW = std::max(1, int(std::ceil(w * c + h * s - 1e-6)));
    *outH = std::max(1, int(std::ceil(w * s + h * c - 1e-6)));
}

} // namespace

int L_RotateBitmap(struct_LEAD_Bitmap* bitmap, int angle, unsigned flags, COLORREF fill)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    // Angles are in hundredths of a degree. The remainder keeps the sign in C++, so -9000 stays
    // negative and is lifted to 27000.
    int turn = angle % 36000;
    if (turn < 0)
        turn += 36000;
    // Leaving at 0 also keeps the mirrored turn below within 1..35999; otherwise it would become a
    // full 36000.
    if (turn == 0)
        return SUCCESS;
    // Storage rows run upwards in a bottom-up bitmap: turn the other way.
    if (bottomUp(bitmap))
        turn = 36000 - turn;
    const QImage src = workImage(bitmap);
    const bool indexed = src.format() == QImage::Format_Indexed8;
    const bool quarter = turn % 9000 == 0;
    int w = src.width(), h = src.height();
    // Only 90 and 270 degrees exchange the sides. At a free angle without ROTATE_RESIZE the canvas
    // keeps its size and the corners that no longer fit are cut off.
    if (quarter && turn != 18000)
        std::swap(w, h);
    else if (!quarter && (flags & ROTATE_RESIZE))
        turnedSize(src.width(), src.height(), turn / 100.0, &w, &h);
    int result = SUCCESS;
    // The new image needs no clearing, since both turning functions write every destination pixel.
    QImage dst = allocate(w, h, src.format(), &result);
    if (src.isNull() || dst.isNull())
        return result == SUCCESS ? ERROR_NO_MEMORY : result;
    // fromWork returns an 8-bit work image with the table it carries, so the table has to be set
    // here.
    if (indexed)
        dst.setColorTable(src.colorTable());
    if (quarter) {
        if (indexed)
            quarterTurn<uchar>(src, &dst, turn / 9000);
        else
            quarterTurn<QRgb>(src, &dst, turn / 9000);
    } else if (indexed) {
        const uchar index = uchar(nearestIndex(src.colorTable(), std::max(bitmap->nColors, 1), rgbOf(fill)));
        freeTurn<uchar>(src, &dst, turn / 100.0, index, false);
    } else {
        const QRgb colour = rgbOf(fill) & 0x00FFFFFF; // the added canvas is transparent
        freeTurn<QRgb>(src, &dst, turn / 100.0, colour, flags & ROTATE_RESAMPLE);
    }
    QImage out = fromWork(bitmap, dst);
    if (out.isNull())
        return ERROR_NO_MEMORY;
    adopt(bitmap, std::move(out), bitmap->nColors);
    return SUCCESS;
}

int L_FlipBitmap(struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    // Reverses the row order only. Size, depth and palette do not change, so the other fields of
    // the bitmap remain valid.
    bitmap->image = bitmap->image.mirrored(false, true);
    return SUCCESS;
}

int L_ReverseBitmap(struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    // Mirrors left to right within each row, which looks the same whichever way the rows are
    // stored.
    bitmap->image = bitmap->image.mirrored(true, false);
    return SUCCESS;
}
