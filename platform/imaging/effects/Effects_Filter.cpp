// Neighbourhood operations of the effects: means, streaks, cells, relief,
// kernels and edges.
#include "platform/imaging/effects/LeadEffects.h"

#include "platform/imaging/LeadPixels.h"
#include "platform/imaging/LeadShadow.h"
#include "platform/imaging/effects/EffectRows.h"

#include <array>
#include <cmath>
#include <vector>

using namespace lead_effects;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The weighted mean of the pixels at the offsets (edges repeated).
struct Tap {
    // Weights are relative: AlongTaps divides by their sum, so callers need not bring them to a
    // fixed total.
    int dx, dy, weight;
};
QImage AlongTaps(const QImage& source, const std::vector<Tap>& taps)
{
    const int w = source.width(), h = source.height();
    QImage out = newWork(w, h);
    if (out.isNull())
        return out;
    long total = 0;
    for (const Tap& t : taps)
        total += t.weight;
    // A list that is empty or sums to 0 would otherwise divide by zero below.
    total = std::max(total, 1L);
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            QRgb* dst = row(out, y);
            for (int x = 0; x < w; ++x) {
                long s[3] = {0, 0, 0};
                for (const Tap& t : taps) {
                    // Taps read source and write out, so a pixel already averaged never feeds into
                    // its neighbours.
                    const QRgb p = clampedPixel(source, x + t.dx, y + t.dy);
                    s[0] += t.weight * qRed(p), s[1] += t.weight * qGreen(p), s[2] += t.weight * qBlue(p);
                }
                // Adding half the total rounds to the nearest level: a sum of 7 over a total of 4
                // gives (7 + 2) / 4 = 2. Alpha is the pixel's own and takes no part in the mean.
                dst[x] = qRgba(int((s[0] + total / 2) / total), int((s[1] + total / 2) / total),
                               int((s[2] + total / 2) / total), qAlpha(row(source, y)[x]));
            }
        }
    });
    return out;
}

// Offsets i pixels towards the direction (hundredths of a degree; rows run
// down, so the vertical step is negated).
std::pair<int, int> StepAt(int direction, int i)
{
    // 9000 is 90 degrees, so one step gives (0, -1), the pixel above. Offsets are rounded to whole
    // pixels, so neighbouring steps can coincide: at 4500 both i = 1 and i = 2 give (1, -1). A
    // negative i steps the opposite way.
    const double a = double(direction % 36000) / 100.0 * kPi / 180.0;
    return {int(std::lround(i * std::cos(a))), int(std::lround(-i * std::sin(a)))};
}

// The picture in cells of cw x ch whose grid passes through (ox, oy), each
// cell in its mean colour.
QImage Cells(const QImage& source, int cw, int ch, int ox, int oy)
{
    const int w = source.width(), h = source.height();
    QImage out = newWork(w, h);
    if (out.isNull())
        return out;
    // Expects o from 0 to c - 1. With c = 10, o = 3 gives 3 - 12 / 10 * 10 = -7, so the lines fall
    // at -7, 3 and 13; o = 0 gives 0.
    auto first = [](int o, int c) { return o - (o + c - 1) / c * c; }; // the grid line at or before 0
    // The double remainder brings a negative or distant origin into 0 to cw - 1 first, as the
    // remainder of a negative number is negative in C++.
    const int fx = first(((ox % cw) + cw) % cw, cw), fy = first(((oy % ch) + ch) % ch, ch);
    // Rows of cells, rounded up so that a partial row at the bottom is counted.
    const int bands = (h - fy + ch - 1) / ch;
    // The work is split by rows of cells, not of pixels, so one thread sums and fills a cell whole
    // and no cell is cut by the split.
    forRows(bands, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            const int ya = std::max(fy + b * ch, 0), yb = std::min(fy + (b + 1) * ch, h);
            for (int xa0 = fx; xa0 < w; xa0 += cw) {
                // Cells crossing the border are cut to the picture, and their mean covers the
                // visible part alone.
                const int xa = std::max(xa0, 0), xb = std::min(xa0 + cw, w);
                std::int64_t s[3] = {0, 0, 0};
                for (int y = ya; y < yb; ++y)
                    for (int x = xa; x < xb; ++x) {
                        const QRgb p = row(source, y)[x];
                        s[0] += qRed(p), s[1] += qGreen(p), s[2] += qBlue(p);
                    }
                // Never 0: the first grid line lies less than a cell before the picture and the
                // last starts inside it, so each cut cell keeps at least one pixel.
                const std::int64_t n = std::int64_t(yb - ya) * (xb - xa);
                const QRgb mean = qRgb(int(s[0] / n), int(s[1] / n), int(s[2] / n));
                // The cell shares one colour, but each pixel keeps its own alpha.
                for (int y = ya; y < yb; ++y)
                    for (int x = xa; x < xb; ++x)
                        row(out, y)[x] = (mean & 0xFFFFFFu) | (row(source, y)[x] & 0xFF000000u);
            }
        }
    });
    return out;
}

// Grey relief of an image whose red channel is the luminance.
QImage Relief(const QImage& levels, const QImage& alphaSource, int direction, int depth, int step)
{
    const int w = levels.width(), h = levels.height();
    QImage out = newWork(w, h);
    if (out.isNull())
        return out;
    // The same offset serves the whole picture; the two samples lie step pixels away on opposite
    // sides, so the slope is measured across twice that distance.
    const std::pair<int, int> offset = StepAt(direction, step);
    const int dx = offset.first, dy = offset.second;
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            QRgb* dst = row(out, y);
            for (int x = 0; x < w; ++x) {
                const int lit = qRed(clampedPixel(levels, x + dx, y + dy));
                const int shaded = qRed(clampedPixel(levels, x - dx, y - dy));
                // Equal samples give mid grey 128. With lit 150, shaded 100 and depth 50 the
                // result is 128 + 50 * 50 / 100 = 153; steep slopes or large depths saturate at 0
                // or 255.
                const int v = clampByte(128 + (lit - shaded) * depth / 100);
                dst[x] = qRgba(v, v, v, qAlpha(row(alphaSource, y)[x]));
            }
        }
    });
    return out;
}

// Puts the luminance in all three channels, which is what lets Relief read red alone. Smoothing
// can come between the two, as in L_ReliefBitmap.
QImage LumaImage(const QImage& source)
{
    QImage out = newWork(source.width(), source.height());
    if (out.isNull())
        return out;
    forRows(source.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const QRgb* src = row(source, y);
            QRgb* dst = row(out, y);
            for (int x = 0; x < source.width(); ++x) {
                const int v = luma(qRed(src[x]), qGreen(src[x]), qBlue(src[x]));
                dst[x] = qRgba(v, v, v, qAlpha(src[x]));
            }
        }
    });
    return out;
}

// Each channel's range (highest minus lowest) within a square of
// (2r + 1)^2: running maxima and minima along rows, then columns.
QImage ChannelRange(const QImage& source, int r)
{
    const int w = source.width(), h = source.height();
    // Two intermediate images hold the row extremes, so a pixel costs two passes of 2r + 1 reads
    // instead of a full square: at r = 100 that is 402 rather than 40401.
    QImage hiAcross = newWork(w, h), loAcross = newWork(w, h), out = newWork(w, h);
    if (hiAcross.isNull() || loAcross.isNull() || out.isNull())
        return {};
    auto extreme = [](QRgb a, QRgb b, bool high) {
        auto f = [high](int u, int v) { return high ? std::max(u, v) : std::min(u, v); };
        return qRgb(f(qRed(a), qRed(b)), f(qGreen(a), qGreen(b)), f(qBlue(a), qBlue(b)));
    };
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                QRgb hi = row(source, y)[x], lo = hi;
                // The window is cut at the picture's edges instead of repeating pixels, which
                // gives the same extremes.
                for (int k = std::max(x - r, 0); k <= std::min(x + r, w - 1); ++k) {
                    hi = extreme(hi, row(source, y)[k], true);
                    lo = extreme(lo, row(source, y)[k], false);
                }
                row(hiAcross, y)[x] = hi;
                row(loAcross, y)[x] = lo;
            }
    });
    // The column pass reads rows that belong to other bands, so the row pass has to be complete
    // for the whole picture before this one starts.
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                QRgb hi = row(hiAcross, y)[x], lo = row(loAcross, y)[x];
                for (int k = std::max(y - r, 0); k <= std::min(y + r, h - 1); ++k) {
                    hi = extreme(hi, row(hiAcross, k)[x], true);
                    lo = extreme(lo, row(loAcross, k)[x], false);
                }
                // The highest is never below the lowest, as both start from the same pixel, so
                // each difference stays within 0-255.
                row(out, y)[x] = qRgba(qRed(hi) - qRed(lo), qGreen(hi) - qGreen(lo), qBlue(hi) - qBlue(lo),
                                       qAlpha(row(source, y)[x]));
            }
    });
    return out;
}

using Kernel = std::array<int, 9>;

// Turn 0 has its negative weights along the bottom row, and turn 2 has them down the left column.
Kernel Compass(int turn)
{
    // The ring of a 3 x 3 kernel clockwise from the top left; the north
    // gradient turned by 45 degrees a step.
    static constexpr int ring[8] = {0, 1, 2, 5, 8, 7, 6, 3};
    static constexpr int north[8] = {1, 1, 1, 1, -1, -1, -1, 1};
    Kernel k{};
    for (int i = 0; i < 8; ++i)
        k[size_t(ring[(i + turn) % 8])] = north[i];
    // The ring holds five 1s and three -1s, so -2 in the centre brings the sum to 0, and RunKernel
    // then treats the kernel as a detector.
    k[4] = -2;
    return k;
}

// The weighted sum is divided by divisor; the kernels in table sum to exactly their divisor, so
// flat areas keep their level.
struct FilterKernel {
    Kernel k;
    int divisor;
};

// Codes fall into three runs: 0-7 index table, 8-15 are turns 0-7 of the compass kernel, and 16-33
// index the 18 detectors. A change in the length of either array has to be matched in the clamp
// and offsets below.
FilterKernel KernelFor(int code)
{
    static const FilterKernel table[] = {
        {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1},   {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
        {{1, -2, 1, -2, 5, -2, 1, -2, 1}, 1},   {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
        {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},      {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},
        {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},       {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},
    };
    static const Kernel detectors[] = {
        {0, 1, 0, 1, -4, 1, 0, 1, 0},     {1, 1, 1, 1, -8, 1, 1, 1, 1},     {-1, 2, -1, 2, -4, 2, -1, 2, -1},
        {-1, -1, -1, 2, 2, 2, -1, -1, -1}, {-1, 2, -1, -1, 2, -1, -1, 2, -1}, {-1, -1, 2, -1, 2, -1, 2, -1, -1},
        {-1, -2, -1, 0, 0, 0, 1, 2, 1},   {-1, 0, 1, -2, 0, 2, -1, 0, 1},   {-1, -1, -1, 0, 0, 0, 1, 1, 1},
        {-1, 0, 1, -1, 0, 1, -1, 0, 1},   {0, 1, 2, -1, 0, 1, -2, -1, 0},   {2, 1, 0, 1, 0, -1, 0, -1, -2},
        {0, 1, 1, -1, 0, 1, -1, -1, 0},   {1, 1, 0, 1, 0, -1, 0, -1, -1},   {-1, -2, -1, -2, 12, -2, -1, -2, -1},
        {1, -2, 1, -2, 4, -2, 1, -2, 1},  {-1, 0, -1, 0, 4, 0, -1, 0, -1},  {0, -1, 0, -1, 4, -1, 0, -1, 0},
    };
    // Codes out of range take the nearest end, so 40 gives the last detector.
    code = std::clamp(code, 0, 33);
    if (code < 8)
        return table[code];
    if (code < 16)
        return {Compass(code - 8), 1};
    return {detectors[code - 16], 1};
}

// Runs a kernel: a detector (kernel summing to 0) gives the magnitude of
// its response, another kernel its result; either is scaled by tenths
// (10: as it is; other kernels then mix towards the result).
QImage RunKernel(const QImage& source, const FilterKernel& f, int tenths)
{
    const int w = source.width(), h = source.height();
    QImage out = newWork(w, h);
    if (out.isNull())
        return out;
    int sum = 0;
    for (int v : f.k)
        sum += v;
    // The kind follows from the weights alone, so a new kernel summing to 0 is handled as a
    // detector without being marked.
    const bool detector = sum == 0;
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Rows and columns past the edge repeat the border pixel; in a picture one row high
            // all three pointers are the same row.
            const QRgb* rows[3] = {row(source, std::max(y - 1, 0)), row(source, y), row(source, std::min(y + 1, h - 1))};
            QRgb* dst = row(out, y);
            for (int x = 0; x < w; ++x) {
                const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
                int s[3] = {0, 0, 0};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        const QRgb p = rows[j][xs[i]];
                        const int k = f.k[size_t(3 * j + i)];
                        s[0] += k * qRed(p), s[1] += k * qGreen(p), s[2] += k * qBlue(p);
                    }
                const QRgb own = rows[1][x];
                const int c[3] = {qRed(own), qGreen(own), qBlue(own)};
                int v[3];
                // A detector's sign is dropped, so edges rising and falling look alike, and
                // strength 0 gives black. Other kernels move from the pixel towards the result:
                // for 100 and a result of 120, tenths 5 gives 110, 10 gives 120 and 20 overshoots
                // to 140, while 0 leaves the pixel.
                for (int i = 0; i < 3; ++i)
                    v[i] = detector ? clampByte(std::abs(s[i]) * tenths / (10 * f.divisor))
                                    : clampByte(c[i] + (s[i] / f.divisor - c[i]) * tenths / 10);
                dst[x] = qRgba(v[0], v[1], v[2], qAlpha(own));
            }
        }
    });
    return out;
}

} // namespace

int L_AverageBitmap(struct_LEAD_Bitmap* bitmap, int radius)
{
    if (!lead_detail::allocated(bitmap))
        return ERROR_NO_BITMAP;
    // Other depths are brought to 24 bits in the bitmap itself before the blur; the conversion is
    // not undone here if the blur then fails.
    if (bitmap->BitsPerPixel != 24 && bitmap->BitsPerPixel != 32) {
        if (const int r = L_ColorResBitmap(bitmap, bitmap, 24); r != SUCCESS)
            return r;
    }
    // The blur takes the full width of the window, which is odd so that it centres on the pixel:
    // radius 3 gives 7.
    return L_AverageBlurBitmap(bitmap, 2 * std::clamp(radius, 0, 100) + 1);
}

int L_EmbossBitmap(struct_LEAD_Bitmap* bitmap, int direction, int depth)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const QImage levels = LumaImage(image);
    if (levels.isNull())
        return ERROR_NO_MEMORY;
    // The direction is brought into 0 to 35999 whatever its sign, so -4500 becomes 31500. The
    // luminance image supplies the slopes and the loaded image the alpha.
    return storeWork(bitmap, Relief(levels, image, ((direction % 36000) + 36000) % 36000, std::clamp(depth, 0, 1000), 1));
}

int L_ReliefBitmap(struct_LEAD_Bitmap* bitmap, int direction, int depth, int size, int style)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // Size is a width and smoothed gets a radius: 3 gives 1 and 16 gives 7. Smoothing before the
    // relief keeps fine grain from showing as slopes.
    const QImage levels = smoothed(LumaImage(image), (std::clamp(size, 3, 16) - 1) / 2);
    if (levels.isNull())
        return ERROR_NO_MEMORY;
    return storeWork(bitmap, Relief(levels, image, ((direction % 36000) + 36000) % 36000, std::clamp(depth, 0, 1000),
                                    std::clamp(style, 0, 3) + 1));
}

int L_MosaicBitmap(struct_LEAD_Bitmap* bitmap, int size)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    size = std::clamp(size, 1, 1000);
    return storeWork(bitmap, Cells(image, size, size, 0, 0));
}

int L_PixelateBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int opacity, POINT centre, unsigned flags)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // A grid corner, not a cell's middle, falls on the centre, since Cells runs its lines through
    // that point.
    QImage cells = Cells(image, std::clamp(width, 1, 1000), std::clamp(height, 1, 1000), int(centre.x), int(centre.y));
    if (cells.isNull())
        return ERROR_NO_MEMORY;
    // Without PIX_SOLID the cells are blended with the picture in place, which works because each
    // pixel reads only its own position in both images.
    if (!(flags & PIX_SOLID)) {
        const int o = std::clamp(opacity, 0, 100);
        forRows(image.height(), [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb a = row(image, y)[x], b = row(cells, y)[x];
                    // Opacity 25 over 200 with a cell value of 100 gives (15000 + 2500 + 50) / 100
                    // = 175; the 50 rounds to the nearest level.
                    auto m = [o](int u, int v) { return (u * (100 - o) + v * o + 50) / 100; };
                    row(cells, y)[x] = qRgba(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)), qAlpha(a));
                }
        });
    }
    return storeWork(bitmap, cells);
}

int L_WindBitmap(struct_LEAD_Bitmap* bitmap, int length, int direction, int opacity)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    length = std::clamp(length, 1, 1000);
    direction = ((direction % 36000) + 36000) % 36000;
    const int o = std::clamp(opacity, 0, 100);
    // The pixel itself weighs what the streak leaves of it at full opacity.
    std::vector<Tap> taps;
    // The streak's weights run length, length - 1, down to 1, and this is their sum: length 10
    // gives 55.
    const int streak = length * (length + 1) / 2;
    // Chosen so that the streak makes up about o per cent of the total: with length 10 and opacity
    // 50 the pixel weighs 55 against the streak's 55. At opacity 100 it still weighs 1.
    const int own = std::max(1, streak * (100 - o) / std::max(o, 1));
    // At opacity 0 this is the only tap, so the mean is the pixel itself and the picture comes
    // back unchanged.
    taps.push_back({0, 0, o == 0 ? 1 : own});
    if (o > 0)
        for (int i = 1; i <= length; ++i) {
            const std::pair<int, int> offset = StepAt(direction, i);
            const int dx = offset.first, dy = offset.second;
            taps.push_back({dx, dy, length + 1 - i});
        }
    return storeWork(bitmap, AlongTaps(image, taps));
}

int L_MotionBlurBitmap(struct_LEAD_Bitmap* bitmap, int length, int direction, int oneWay)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    length = std::clamp(length, 1, 1000);
    direction = ((direction % 36000) + 36000) % 36000;
    std::vector<Tap> taps;
    // Equal weights over 2 * length + 1 samples, or length + 1 on the side of the direction when
    // oneWay. The pixel itself, i = 0, is included either way, so the list is never empty.
    for (int i = oneWay ? 0 : -length; i <= length; ++i) {
        const std::pair<int, int> offset = StepAt(direction, i);
        const int dx = offset.first, dy = offset.second;
        taps.push_back({dx, dy, 1});
    }
    return storeWork(bitmap, AlongTaps(image, taps));
}

int L_FilterBitmap(struct_LEAD_Bitmap* bitmap, int code)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // 10 tenths applies the kernel's result as it is.
    return storeWork(bitmap, RunKernel(image, KernelFor(code), 10));
}

int L_WeightedFilterBitmap(struct_LEAD_Bitmap* bitmap, int strength, int code)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const unsigned c = unsigned(code);
    // The high byte counts in eights: 0x0102 is 8 + 2 = 10, the compass kernel at turn 2. Codes
    // past 33 wrap instead of being clamped, so 0x0402 is 34 and gives kernel 0. Unsigned
    // arithmetic keeps the remainder from being negative.
    return storeWork(bitmap, RunKernel(image, KernelFor(int(((c >> 8) * 8 + (c & 0xFF)) % 34)), std::clamp(strength, 0, 1000)));
}

int L_EdgeDetectBitmap(struct_LEAD_Bitmap* bitmap, int strength, int threshold, int type)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    strength = std::clamp(strength, 1, 1000);
    threshold = std::clamp(threshold, 0, 255);
    // Types other than 1 take the Sobel weight.
    const int side = type == 1 ? 1 : 2; // Prewitt or Sobel weights
    const int w = image.width(), h = image.height();
    QImage out = newWork(w, h);
    if (out.isNull())
        return ERROR_NO_MEMORY;
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                auto at = [&](int i, int j) { return clampedPixel(image, x + i, y + j); };
                int v[3];
                for (int c = 0; c < 3; ++c) {
                    auto ch = [c](QRgb p) { return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p); };
                    // The right column minus the left; gy below is the bottom row minus the top. A
                    // vertical edge from 100 to 110 gives 40 with Sobel weights and 30 with
                    // Prewitt.
                    const int gx = ch(at(1, -1)) + side * ch(at(1, 0)) + ch(at(1, 1)) - ch(at(-1, -1)) -
                                   side * ch(at(-1, 0)) - ch(at(-1, 1));
                    const int gy = ch(at(-1, 1)) + side * ch(at(0, 1)) + ch(at(1, 1)) - ch(at(-1, -1)) -
                                   side * ch(at(0, -1)) - ch(at(1, -1));
                    // The sum of the absolute gradients stands in for the root of their squares.
                    // The threshold is compared after scaling and clamping, so raising the
                    // strength also lets weaker edges through; a value equal to the threshold is
                    // kept.
                    const int m = clampByte((std::abs(gx) + std::abs(gy)) * strength / 10);
                    v[c] = m < threshold ? 0 : m;
                }
                row(out, y)[x] = qRgba(v[0], v[1], v[2], qAlpha(row(image, y)[x]));
            }
    });
    return storeWork(bitmap, out);
}

int L_EdgeLinesBitmap(struct_LEAD_Bitmap* bitmap, int width, int threshold, COLORREF colour, int)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    threshold = std::clamp(threshold, 0, 255);
    // width is the reach on each side, so width 1 looks at a 3 x 3 square.
    QImage range = ChannelRange(image, std::clamp(width, 1, 100));
    if (range.isNull())
        return ERROR_NO_MEMORY;
    const QRgb on = lead_detail::rgbOf(colour);
    forRows(image.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb& p = row(range, y)[x];
                // The channel that varies most decides, so an edge between two colours of equal
                // brightness still counts.
                const int most = std::max({qRed(p), qGreen(p), qBlue(p)});
                // Strictly above: at threshold 255 the whole picture turns black. The source
                // alpha, carried over by ChannelRange, stays in either case.
                p = ((most > threshold ? on : 0u) & 0xFFFFFFu) | (p & 0xFF000000u);
            }
    });
    return storeWork(bitmap, range);
}

int L_NeonBitmap(struct_LEAD_Bitmap* bitmap, int width, int brightness, int threshold)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    threshold = std::clamp(threshold, 0, 255);
    brightness = std::clamp(brightness, 1, 100);
    QImage range = ChannelRange(image, std::clamp(width, 1, 100));
    if (range.isNull())
        return ERROR_NO_MEMORY;
    forRows(image.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb& p = row(range, y)[x];
                // The range is tested before brightness is applied, so brightness does not change
                // which pixels light up.
                if (std::max({qRed(p), qGreen(p), qBlue(p)}) <= threshold)
                    p &= 0xFF000000u;
                else
                    p = qRgba(clampByte(qRed(p) * brightness / 5), clampByte(qGreen(p) * brightness / 5),
                              clampByte(qBlue(p) * brightness / 5), qAlpha(p));
            }
    });
    return storeWork(bitmap, range);
}
