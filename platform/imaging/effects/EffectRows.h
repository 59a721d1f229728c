#pragma once
// Internal helpers of the kit's effect operations: the working image of a
// bitmap, row bands run in parallel, and the hash behind every random
// choice. Not for use outside platform/imaging/.
#include "platform/imaging/LeadBitmap.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace lead_effects {

// The bitmap as shown, 32-bit ARGB (alpha 255 without an alpha channel);
// null when it holds no bitmap.
QImage shownWork(const struct_LEAD_Bitmap* bitmap);
// Stores a worked image back (rows as shown) at bits (24 or 32; 0: 32 when
// the bitmap had an alpha channel, else 24); order, orientation, key colour
// and resolution stay.
int storeWork(struct_LEAD_Bitmap* bitmap, const QImage& shown, int bits = 0);
// A new ARGB32 image of that size, null past the limits.
QImage newWork(int width, int height);
// The working image of the bitmap into *image, or why there is none.
int loadWork(const struct_LEAD_Bitmap* bitmap, QImage* image);
// The mean over a (2r + 1)^2 square, edges repeated (L_AverageBlurBitmap).
QImage smoothed(const QImage& source, int r);

// Runs body(firstRow, endRow) over [0, rows) in bands, one band a thread
// (L_SetEffectThreads). A row's result depends on nothing the band decides,
// so the split changes no byte.
void forRows(int rows, const std::function<void(int, int)>& body);

// A well-mixed 32-bit hash of a seed and up to three coordinates.
inline std::uint32_t mix(std::uint32_t seed, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0)
{
    std::uint64_t z = (std::uint64_t(seed) << 32) ^ (std::uint64_t(a) * 0x9E3779B97F4A7C15ull) ^
                      (std::uint64_t(b) * 0xC2B2AE3D27D4EB4Full) ^ (std::uint64_t(c) * 0x165667B19E3779F9ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t((z ^ (z >> 31)) >> 16);
}

inline int clampByte(int v) { return std::clamp(v, 0, 255); }
inline int clampByte(double v) { return int(std::clamp(v, 0.0, 255.0)); }
inline int luma(unsigned r, unsigned g, unsigned b) { return int((299 * r + 587 * g + 114 * b + 500) / 1000); }
inline const QRgb* row(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }
// Writable rows of an image the caller owns alone (made here, or detached
// by shownWork): scanLine() would count a detach in the image from every
// band's thread at once.
inline QRgb* row(QImage& image, int y)
{
    return const_cast<QRgb*>(reinterpret_cast<const QRgb*>(image.constScanLine(y)));
}
// The pixel at (x, y), coordinates held to the image.
inline QRgb clampedPixel(const QImage& image, int x, int y)
{
    x = std::clamp(x, 0, image.width() - 1);
    y = std::clamp(y, 0, image.height() - 1);
    return row(image, y)[x];
}

// A new image of pixel(x, y) for every pixel, in bands; alpha from the
// source.
template <class F> QImage eachPixel(const QImage& source, F pixel)
{
    QImage out = newWork(source.width(), source.height());
    if (out.isNull())
        return out;
    forRows(source.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            QRgb* dst = row(out, y);
            const QRgb* own = row(source, y);
            for (int x = 0; x < source.width(); ++x)
                dst[x] = (pixel(x, y) & 0xFFFFFFu) | (own[x] & 0xFF000000u);
        }
    });
    return out;
}

} // namespace lead_effects
