/*
 * Two effects that rebuild a whole picture at its own size: a polar transform and black contour
 * lines on white. Both read the picture as shown, not as stored, compute every pixel into a new
 * image and hand it to StoreShown. The bitmap is replaced only there, so an earlier failure leaves
 * it as it was.
 */
#include "platform/imaging/LeadPolar.h"

#include "platform/imaging/LeadPixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lead_detail;

namespace {

constexpr double kTurn = 6.28318530717958647692;

// Bilinear, rounded, alpha mixed like the colours; the rows are looked up
// once for the millions of samples of a transform.
struct PolarSampler {
    // Keeps a raw pointer to the pixels, so the image must outlive the sampler, stay unmodified
    // and have 4 bytes a pixel.
    explicit PolarSampler(const QImage& image)
        : bits(image.constBits()), stride(image.bytesPerLine()), w(image.width()), h(image.height())
    {
    }
    QRgb operator()(double x, double y) const
    {
        // Half a pixel beyond an edge reads the edge itself. At the last column or row the second
        // neighbour falls back to the first, so nothing past the image is read.
        x = std::clamp(x, 0.0, double(w - 1));
        y = std::clamp(y, 0.0, double(h - 1));
        const int ix = int(x), iy = int(y), ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
        const double fx = x - ix, fy = y - iy;
        const QRgb* r0 = reinterpret_cast<const QRgb*>(bits + iy * stride);
        const QRgb* r1 = reinterpret_cast<const QRgb*>(bits + iy1 * stride);
        // The four weights sum to 1: x = 2.25 on a whole row takes 0.75 of column 2 and 0.25 of
        // column 3.
        const double k00 = (1 - fx) * (1 - fy), k10 = fx * (1 - fy), k01 = (1 - fx) * fy, k11 = fx * fy;
        const QRgb a = r0[ix], b = r0[ix1], c = r1[ix], d = r1[ix1];
        auto mix = [&](int shift) {
            return int(((a >> shift) & 255) * k00 + ((b >> shift) & 255) * k10 + ((c >> shift) & 255) * k01 +
                       ((d >> shift) & 255) * k11 + 0.5);
        };
        return qRgba(mix(16), mix(8), mix(0), mix(24));
    }
    const uchar* bits;
    qsizetype stride;
    int w, h;
};

// Builds the new bitmap aside, so a failed store leaves the old one intact. Colour order and
// resolution are carried over; the other fields, depth included, are those of the new bitmap.
int StoreShown(struct_LEAD_Bitmap* bitmap, const QImage& shown)
{
    struct_LEAD_Bitmap made;
    const int result = L_BitmapFromImage(&made, shown, bitmap->Order);
    if (result != SUCCESS)
        return result;
    made.XResolution = bitmap->XResolution;
    made.YResolution = bitmap->YResolution;
    L_FreeBitmap(bitmap);
    *bitmap = made;
    return SUCCESS;
}

} // namespace

// Works backwards, finding for each output pixel the source point it comes from, so the result has
// no holes. Low four bits of 0 wrap the picture into a disc, other values unroll it; bit 16 picks
// the larger radius.
int L_PolarBitmap(struct_LEAD_Bitmap* bitmap, unsigned option, COLORREF fill, bool transparent)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    const QImage source = shownImage(bitmap).convertToFormat(QImage::Format_ARGB32);
    if (source.isNull())
        return ERROR_NO_MEMORY;
    const int w = source.width(), h = source.height();
    QImage out(w, h, QImage::Format_ARGB32);
    if (out.isNull())
        return ERROR_NO_MEMORY;
    const double cx = w / 2.0, cy = h / 2.0;
    // For 200 by 100 this is 50, the inscribed circle, or about 111.8 with bit 16, reaching the
    // corners.
    const double radius = (option & 16) ? std::hypot(cx, cy) : std::min(cx, cy);
    const QRgb outside = qRgba(GetRValue(fill), GetGValue(fill), GetBValue(fill), transparent ? 0 : 255);
    const bool toPolar = (option & 15) == 0;
    const PolarSampler sample(source);
    // Polar to rectangular: the angle goes with the column, the radius with
    // the row, so the sines are taken once a column.
    std::vector<double> cosines, sines;
    if (!toPolar) {
        cosines.resize(size_t(w));
        sines.resize(size_t(w));
        for (int x = 0; x < w; ++x) {
            const double a = (x + 0.5) / w * kTurn;
            cosines[size_t(x)] = std::cos(a);
            sines[size_t(x)] = std::sin(a);
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double py = y + 0.5;
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5;
            double sx, sy;
            if (toPolar) {
                const double dx = px - cx, dy = py - cy, r = std::sqrt(dx * dx + dy * dy);
                if (r > radius || radius <= 0) {
                    row[x] = outside;
                    continue;
                }
                // atan2 gives minus half a turn to half a turn, shifted here to 0 to one turn,
                // clockwise on screen from the right. A pixel straight above the centre is at
                // three quarters, so with w = 200 it samples column 149.5.
                double a = std::atan2(dy, dx);
                if (a < 0)
                    a += kTurn;
                sx = a / kTurn * w - 0.5;
                sy = r / radius * h - 0.5;
            } else {
                // The top row lies next to the centre and the bottom row next to the full radius:
                // 0.25 and 49.75 for h = 100 and radius 50.
                const double r = py / h * radius;
                sx = cx + r * cosines[size_t(x)] - 0.5;
                sy = cy + r * sines[size_t(x)] - 0.5;
                // Pixel centres sit on whole numbers here, so the picture's true edges are half a
                // pixel further out.
                if (sx < -0.5 || sx > w - 0.5 || sy < -0.5 || sy > h - 0.5) {
                    row[x] = outside;
                    continue;
                }
            }
            row[x] = sample(sx, sy);
        }
    }
    return StoreShown(bitmap, out);
}

int L_ContourBitmap(struct_LEAD_Bitmap* bitmap, int levels, int width)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    levels = std::clamp(levels, 2, 255);
    width = std::clamp(width, 1, 32);
    const QImage source = shownImage(bitmap).convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return ERROR_NO_MEMORY;
    const int w = source.width(), h = source.height();
    // A byte is enough, as the highest band is 254 at 255 levels. With 4 levels, luminance 100
    // falls in band 1 and 200 in band 3.
    std::vector<unsigned char> band(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            band[size_t(y) * w + x] = (unsigned char)(luminance(row[x]) * levels / 256);
    }
    // Where a band ends, then the lines widened across and down by running
    // counts of the marks in a window of the line's width.
    std::vector<unsigned char> mark(band.size(), 0), wide(band.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char b = band[size_t(y) * w + x];
            // Only the right and lower neighbours are compared, so a straight boundary is marked
            // on one side and a width of 1 stays one pixel wide.
            mark[size_t(y) * w + x] = (x + 1 < w && band[size_t(y) * w + x + 1] != b) ||
                                      (y + 1 < h && band[size_t(y + 1) * w + x] != b);
        }
    }
    // An even width cannot be centred: 4 splits into 1 before and 2 after.
    const int before = (width - 1) / 2, after = width - 1 - before;
    // A pixel is covered by a mark m when m - before <= p <= m + after.
    auto widen = [&](const std::vector<unsigned char>& in, std::vector<unsigned char>& out, int n, int lines,
                     size_t step, size_t lineStep) {
        for (int line = 0; line < lines; ++line) {
            const size_t base = size_t(line) * lineStep;
            int count = 0;
            // At pixel i the count covers the marks from i - before to i + after. Starting at
            // -after fills the window before the first pixel is written, and the cost does not
            // grow with the line width.
            for (int i = -after; i < n; ++i) {
                const int enter = i + after;
                if (enter < n)
                    count += in[base + size_t(enter) * step];
                const int leave = i - before - 1;
                if (leave >= 0)
                    count -= in[base + size_t(leave) * step];
                if (i >= 0)
                    out[base + size_t(i) * step] = count > 0;
            }
        }
    };
    widen(mark, wide, w, h, 1, size_t(w));
    std::fill(mark.begin(), mark.end(), 0);
    // Runs down the columns of the first pass's output, so each mark grows into a square, cut off
    // at the picture's edges. The result lands in mark, which the drawing loop reads.
    widen(wide, mark, h, w, size_t(w), 1);
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return ERROR_NO_MEMORY;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = mark[size_t(y) * w + x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return StoreShown(bitmap, out);
}
