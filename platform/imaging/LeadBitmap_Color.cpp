// Colour resolution, palettes, greys, inversion and the alpha channel.
#include "platform/imaging/LeadBitmap.h"

#include "platform/imaging/LeadPixels.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <bit>
#include <vector>

using namespace lead_detail;

// 32-bit pixels keep their alpha in byte 3 of each pixel (ARGB32 and
// RGBA8888 alike) on little-endian machines only.
static_assert(std::endian::native == std::endian::little);

namespace {

// Median cut over a 5-5-5 histogram; exact when the picture has at most
// 256 colours.
class PaletteBuilder {
public:
    // Expects 32-bit rows that can be read as QRgb. One pass fills the histogram and, while they
    // are few, the set of exact colours.
    explicit PaletteBuilder(const QImage& argb);
    // Returns at most maxColours entries, and fewer when the picture does not need or cannot yield
    // that many.
    QList<QRgb> build(int maxColours);

private:
    // The sums hold full 8-bit channel values, so a mean is finer than the 5-bit cell it came
    // from.
    struct Bin {
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    // A box is a list of occupied histogram cells with their total pixel count, not a pair of
    // corners; empty cells are left out.
    struct Box {
        std::vector<int> keys;
        std::uint64_t count = 0;
    };
    // Channel 0 is red, 1 green, 2 blue. Colour (200, 100, 50) has key 25 * 1024 + 12 * 32 + 6 =
    // 25990, and channel 1 of it gives back 12.
    static int channel(int key, int c) { return (key >> (10 - 5 * c)) & 31; }
    void split(Box& box, Box* second) const;
    QRgb mean(const Box& box) const;

    std::vector<Bin> m_bins = std::vector<Bin>(1 << 15);
    QList<QRgb> m_exact;
    // Turns false at the 257th distinct colour and stays so, which also stops the exact set from
    // growing.
    bool m_fewColours = true;
};

PaletteBuilder::PaletteBuilder(const QImage& argb)
{
    QSet<QRgb> exact;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha is forced to opaque, so pixels that differ in alpha alone count as one colour.
            const QRgb c = line[x] | 0xFF000000u;
            const int key = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
            Bin& bin = m_bins[key];
            ++bin.count;
            bin.r += qRed(c);
            bin.g += qGreen(c);
            bin.b += qBlue(c);
            // The histogram above is filled whatever happens here, because build falls back on it
            // when the exact colours are too many.
            if (m_fewColours) {
                exact.insert(c);
                m_fewColours = exact.size() <= 256;
            }
        }
    }
    // The colours come out in hash order, so nothing may rely on which index a colour gets.
    if (m_fewColours)
        m_exact = QList<QRgb>(exact.begin(), exact.end());
}

// Needs a box with at least two cells and leaves at least one in each half. The box keeps the
// lower part of its widest channel and second gets the upper.
void PaletteBuilder::split(Box& box, Box* second) const
{
    // The bounds start inverted, so the first cell sets both ends of each channel.
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (int key : box.keys)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], channel(key, c));
            hi[c] = std::max(hi[c], channel(key, c));
        }
    // The strict comparison below lets red win a tie, then green.
    int axis = 0;
    for (int c = 1; c < 3; ++c)
        if (hi[c] - lo[c] > hi[axis] - lo[axis])
            axis = c;
    std::sort(box.keys.begin(), box.keys.end(),
              [axis](int a, int b) { return channel(a, axis) < channel(b, axis); });
    // Finds the shortest prefix with at least half the pixels. Counts 2, 3, 5 total 10: after one
    // cell 2 * 2 is short, after two 5 * 2 reaches 10, so the cut falls at 2.
    std::uint64_t running = 0;
    size_t cut = 1;
    for (; cut < box.keys.size(); ++cut) {
        running += m_bins[box.keys[cut - 1]].count;
        if (running * 2 >= box.count)
            break;
    }
    // When the last cell outweighs the others, as with 1, 1, 8, the loop runs to the end with cut
    // at 3; pulling it back to 2 keeps the second half from being empty.
    cut = std::min(cut, box.keys.size() - 1);
    second->keys.assign(box.keys.begin() + std::ptrdiff_t(cut), box.keys.end());
    // The upper cells must have been copied to second by now, since this discards them.
    box.keys.resize(cut);
    box.count = second->count = 0;
    for (int key : box.keys)
        box.count += m_bins[key].count;
    for (int key : second->keys)
        second->count += m_bins[key].count;
}

QRgb PaletteBuilder::mean(const Box& box) const
{
    std::uint64_t n = 0, r = 0, g = 0, b = 0;
    for (int key : box.keys) {
        n += m_bins[key].count;
        r += m_bins[key].r;
        g += m_bins[key].g;
        b += m_bins[key].b;
    }
    // A picture without pixels leaves the first box empty, and this guards the division.
    if (n == 0)
        return qRgb(0, 0, 0);
    // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4.
    return qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
}

QList<QRgb> PaletteBuilder::build(int maxColours)
{
    // The exact colours are used when they fit. A smaller maxColours sends even a picture of few
    // colours through the cut.
    if (m_fewColours && m_exact.size() <= maxColours)
        return m_exact;
    std::vector<Box> boxes(1);
    for (int key = 0; key < (1 << 15); ++key)
        if (m_bins[key].count) {
            boxes[0].keys.push_back(key);
            boxes[0].count += m_bins[key].count;
        }
    while (int(boxes.size()) < maxColours) {
        // Split the most populated box that still holds several bins.
        int pick = -1;
        for (int i = 0; i < int(boxes.size()); ++i)
            if (boxes[i].keys.size() > 1 && (pick < 0 || boxes[i].count > boxes[pick].count))
                pick = i;
        // Every box is down to one cell and cannot be divided further. A picture of 300 close
        // colours in 100 cells ends with 100 entries.
        if (pick < 0)
            break;
        Box second;
        // The reference into boxes is finished with before push_back, which may move the vector's
        // storage.
        split(boxes[pick], &second);
        boxes.push_back(std::move(second));
    }
    QList<QRgb> palette;
    for (const Box& box : boxes)
        palette.push_back(mean(box));
    return palette;
}

// The colour at steps r, g, b has index 36r + 6g + b, which fills 216 entries. The 40 left are
// greys from 0 to 255, with 39 as the divisor so that the last one is white.
QList<QRgb> fixedPalette()
{
    QList<QRgb> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; table.size() < 256; ++i)
        table.push_back(qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39));
    return table;
}

// Maps ARGB pixels onto a palette, remembering the answer per 5-5-5 cell
// only when the palette is exact for the picture.
QImage mapToPalette(const QImage& argb, QList<QRgb> palette, int* result)
{
    QImage out = allocate(argb.width(), argb.height(), QImage::Format_Indexed8, result);
    if (out.isNull())
        return {};
    // Taken before the table is padded, so the black filler entries added later cannot be chosen
    // as the nearest colour.
    const int count = int(palette.size());
    // Keyed by the full colour, so nearestIndex runs once for each distinct colour and the result
    // is the same as without the cache.
    QHash<QRgb, int> cache;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            auto it = cache.constFind(c);
            if (it == cache.cend())
                it = cache.insert(c, nearestIndex(palette, count, c));
            // The index fits a byte as long as the palette has no more than 256 entries, which
            // convertDepth sees to for each of its three palettes.
            dst[x] = uchar(*it);
        }
    }
    palette.resize(256, qRgb(0, 0, 0));
    out.setColorTable(palette);
    return out;
}

QImage toOneBit(const QImage& argb, const COLORREF* palette, int paletteCount, int* result)
{
    QImage out = allocate(argb.width(), argb.height(), QImage::Format_Mono, result);
    if (out.isNull())
        return {};
    QList<QRgb> table{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // A palette of fewer than two colours is ignored in favour of black and white.
    const bool user = palette && paletteCount >= 2;
    if (user)
        table = {rgbOf(palette[0]), rgbOf(palette[1])};
    out.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // With the default palette the luminance decides: 127 becomes black and 128 white. The
            // caller's colours may have any brightness, so those go by distance instead.
            const int index = user ? nearestIndex(table, 2, line[x]) : (luminance(line[x]) >= 128);
            out.setPixel(x, y, uint(index));
        }
    }
    return out;
}

// Needs four bytes a pixel, as it writes byte 3 without looking at the format.
void setAlphaBytes(QImage* image, uchar value)
{
    for (int y = 0; y < image->height(); ++y) {
        uchar* line = image->scanLine(y);
        for (int x = 0; x < image->width(); ++x)
            line[4 * x + 3] = value;
    }
}

// Works on rows in storage order, so the result keeps the source's perspective. A null image may
// come back with *result still SUCCESS, when a plain format conversion fails; the caller reads
// that as out of memory.
QImage convertDepth(const struct_LEAD_Bitmap* src, int bpp, unsigned flags, int order,
                    const COLORREF* palette, int paletteCount, int* used, int* result)
{
    *used = bpp == 1 ? 2 : 0;
    // The palette code below reads rows as QRgb, so every depth starts from ARGB32.
    const QImage argb = src->image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) {
        *result = ERROR_NO_MEMORY;
        return {};
    }
    switch (bpp) {
    case 1:
        return toOneBit(argb, palette, paletteCount, result);
    case 8: {
        QList<QRgb> table;
        // The flag without a usable palette falls through to the fixed palette if that is asked
        // for, otherwise to an optimised one.
        if ((flags & CRF_USERPALETTE) && palette && paletteCount > 0) {
            for (int i = 0; i < std::min(paletteCount, 256); ++i)
                table.push_back(rgbOf(palette[i]));
        } else if (flags & CRF_FIXEDPALETTE) {
            table = fixedPalette();
        } else {
            table = PaletteBuilder(argb).build(256);
        }
        *used = std::max(1, int(table.size()));
        return mapToPalette(argb, table, result);
    }
    case 32: {
        QImage out = argb.convertToFormat(formatFor(32, order));
        // Conversion from a depth without alpha yields 255 everywhere, while the kit's rule for
        // such pictures is 0. A 32-bit source keeps its own alpha.
        if (src->BitsPerPixel != 32)
            setAlphaBytes(&out, 0);
        return out;
    }
    default:
        return argb.convertToFormat(formatFor(bpp, order));
    }
}

} // namespace

int L_ColorResBitmap(const struct_LEAD_Bitmap* src, struct_LEAD_Bitmap* dest, int bitsPerPixel,
                     unsigned flags, const COLORREF* palette, int paletteCount)
{
    if (!src || !dest)
        return ERROR_INV_PARAMETER;
    if (!allocated(src))
        return ERROR_NO_BITMAP;
    // Also rejects unknown depths, so the default branch of convertDepth is left with 16 and 24.
    int result = checkSize(src->Width, src->Height, bitsPerPixel);
    if (result != SUCCESS)
        return result;
    // RGB wins if both flags are given, and neither flag keeps the source's order.
    const int order = (flags & CRF_BYTEORDERRGB) ? ORDER_RGB
                      : (flags & CRF_BYTEORDERBGR) ? ORDER_BGR
                                                   : src->Order;
    // Asking for a particular palette forces a conversion even when the depth is already right.
    const bool samePalette = !(flags & (CRF_USERPALETTE | CRF_FIXEDPALETTE));
    QImage out;
    int used = 0;
    if (bitsPerPixel == src->BitsPerPixel && (bitsPerPixel <= 8 ? samePalette : order == src->Order)) {
        // Nothing needs converting, so the two handles share the pixels until one of them writes.
        out = src->image;
        used = src->nColors;
    } else {
        out = convertDepth(src, bitsPerPixel, flags, order, palette, paletteCount, &used, &result);
        if (out.isNull())
            return result == SUCCESS ? ERROR_NO_MEMORY : result;
    }
    const struct_LEAD_Bitmap keep = *src; // dest may be src
    *dest = keep;
    // Order, depth and row size now follow the new image; perspective, resolution and transparency
    // stay as taken from the source.
    adopt(dest, std::move(out), used);
    return SUCCESS;
}

int L_GrayScaleBitmap(struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    const QImage argb = bitmap->image.convertToFormat(QImage::Format_ARGB32);
    int result = SUCCESS;
    QImage out = allocate(argb.width(), argb.height(), QImage::Format_Indexed8, &result);
    if (argb.isNull() || out.isNull())
        return result == SUCCESS ? ERROR_NO_MEMORY : result;
    // With this table the luminance written below serves directly as the index.
    out.setColorTable(greyTable());
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = uchar(luminance(line[x]));
    }
    // Just the image and its mirrored fields change, so perspective and resolution carry over.
    adopt(bitmap, std::move(out), 256);
    return SUCCESS;
}

int L_InvertBitmap(struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    QImage& img = bitmap->image;
    if (bitmap->BitsPerPixel <= 8) {
        // The pixels stay as they are; the whole table is inverted, so black filler entries past
        // nColors turn white.
        QList<QRgb> table = img.colorTable();
        for (QRgb& c : table)
            c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
        img.setColorTable(table);
    } else {
        img.invertPixels(QImage::InvertRgb);
    }
    return SUCCESS;
}

namespace {

// Maps every colour of the bitmap (the palette below 16 bits); alpha kept.
template <class F> int MapBitmapColours(struct_LEAD_Bitmap* bitmap, F map)
{
    QImage& img = bitmap->image;
    // With a palette, map runs once per table entry, at most 256 times, however large the picture
    // is.
    if (bitmap->BitsPerPixel <= 8) {
        QList<QRgb> table = img.colorTable();
        for (QRgb& c : table)
            c = (map(c) & 0xFFFFFFu) | (c & 0xFF000000u);
        img.setColorTable(table);
        return SUCCESS;
    }
    // 16-bit pixels have no separate colour bytes for the loop below to work on, so they are
    // refused before anything is written.
    if (img.depth() != 32)
        return ERROR_IMAGE_TYPE;
    // Three colour bytes a pixel, the fourth (alpha or unused) kept.
    for (int y = 0; y < img.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            px[x] = (map(px[x]) & 0xFFFFFFu) | (px[x] & 0xFF000000u);
    }
    return SUCCESS;
}

} // namespace

// One pass for the four adjustments: brightness then contrast as a table of
// each channel, saturation and hue as one colour matrix about the grey axis
// (luminance kept).
int L_AdjustBitmapColours(struct_LEAD_Bitmap* bitmap, int brightness, int contrast, int saturation, int hue)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (std::abs(brightness) > 1000 || std::abs(contrast) > 1000 || std::abs(saturation) > 1000 || std::abs(hue) > 360)
        return ERROR_INV_PARAMETER;
    std::array<uchar, 256> table{};
    // Integer division drops the fraction towards zero: 100 gives 25 and -100 gives -25.
    const int delta = brightness * 255 / 1000;
    // Below 0 the channels move towards mid-grey, above 0 away from it; at
    // +1000 every channel is black or white.
    const double factor = contrast <= 0 ? (1000.0 + contrast) / 1000.0 : contrast >= 1000 ? 256.0 : 1000.0 / (1000.0 - contrast);
    for (int v = 0; v < 256; ++v) {
        // Clamped before contrast is applied, so levels pushed past an end by brightness merge
        // there and contrast cannot part them again.
        const int bright = std::clamp(v + delta, 0, 255);
        // At contrast -500 the factor is 0.5 and 200 becomes 163.75, stored as 164; at +500 it is
        // 2 and 272.5 is clamped to 255. At -1000 every level becomes 128.
        table[size_t(v)] = uchar(std::clamp(int(std::lround(127.5 + (bright - 127.5) * factor)), 0, 255));
    }
    // Saturation: -1000 gives grey, +1000 twice the distance to it.
    const double s = 1.0 + saturation / 1000.0;
    const double lr = 0.299, lg = 0.587, lb = 0.114;
    // Each row sums to 1, so greys pass unchanged for any s. With s = 0 all three rows are the
    // luminance weights, which gives grey; with s = 1 this is the identity.
    double sat[9] = {lr + (1 - lr) * s, lg - lg * s, lb - lb * s,
                     lr - lr * s, lg + (1 - lg) * s, lb - lb * s,
                     lr - lr * s, lg - lg * s, lb + (1 - lb) * s};
    // The rows of the rotation below also sum to 1 at every angle, which keeps greys grey; at 0
    // degrees it is the identity.
    const double a = hue * 3.14159265358979323846 / 180.0, c = std::cos(a), sn = std::sin(a);
    // Hue: the usual rotation about the grey axis (its own luminance weights).
    const double rot[9] = {0.213 + c * 0.787 - sn * 0.213, 0.715 - c * 0.715 - sn * 0.715, 0.072 - c * 0.072 + sn * 0.928,
                           0.213 - c * 0.213 + sn * 0.143, 0.715 + c * 0.285 + sn * 0.140, 0.072 - c * 0.072 - sn * 0.283,
                           0.213 - c * 0.213 - sn * 0.787, 0.715 - c * 0.715 + sn * 0.715, 0.072 + c * 0.928 + sn * 0.072};
    // The product of rotation and saturation, with saturation applied to the colour first.
    // Coefficients are fixed point with 65536 standing for 1, so the pixel loop needs integers
    // alone.
    int m[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k)
                v += rot[i * 3 + k] * sat[k * 3 + j];
            m[i * 3 + j] = int(std::lround(v * 65536));
        }
    // Without saturation or hue the table's values are final, and the matrix work is skipped for
    // each pixel.
    const bool matrix = saturation != 0 || hue != 0;
    return MapBitmapColours(bitmap, [&](QRgb px) {
        // The table comes first, which puts brightness and contrast ahead of saturation and hue.
        const int r = table[size_t(qRed(px))], g = table[size_t(qGreen(px))], b = table[size_t(qBlue(px))];
        if (!matrix)
            return qRgb(r, g, b);
        const auto mix = [&](int row) {
            // 32768 is half a unit and rounds to nearest. Coefficients stay below 10 in size, and
            // three products of 655360 * 255 make about 501 million, so the sum fits an int. The
            // clamp catches colours the matrix pushes out of range.
            return std::clamp((m[row] * r + m[row + 1] * g + m[row + 2] * b + 32768) >> 16, 0, 255);
        };
        return qRgb(mix(0), mix(3), mix(6));
    });
}

int L_ChangeBitmapIntensity(struct_LEAD_Bitmap* bitmap, int change)
{
    // The range check is left to the shared pass; zeros for the rest give a contrast factor of 1
    // and no matrix.
    return L_AdjustBitmapColours(bitmap, change, 0, 0, 0);
}

int L_ChangeBitmapContrast(struct_LEAD_Bitmap* bitmap, int change)
{
    return L_AdjustBitmapColours(bitmap, 0, change, 0, 0);
}

int L_ChangeBitmapSaturation(struct_LEAD_Bitmap* bitmap, int change)
{
    return L_AdjustBitmapColours(bitmap, 0, 0, change, 0);
}

int L_ChangeBitmapHue(struct_LEAD_Bitmap* bitmap, int degrees)
{
    // A full turn either way, 360 or -360, comes out as the identity matrix.
    return L_AdjustBitmapColours(bitmap, 0, 0, 0, degrees);
}

int L_GetBitmapAlpha(const struct_LEAD_Bitmap* bitmap, struct_LEAD_Bitmap* alpha)
{
    if (!bitmap || !alpha)
        return ERROR_INV_PARAMETER;
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    int result = SUCCESS;
    const QImage& img = bitmap->image;
    QImage out = allocate(img.width(), img.height(), QImage::Format_Indexed8, &result);
    if (out.isNull())
        return result;
    out.setColorTable(greyTable());
    // Decided by the kit's depth, not the storage: 24-bit rows have a fourth byte too, but it is
    // unused and must not be read as alpha.
    if (bitmap->BitsPerPixel != 32) {
        out.fill(255);
    } else {
        for (int y = 0; y < img.height(); ++y) {
            const uchar* src = img.constScanLine(y);
            uchar* dst = out.scanLine(y);
            for (int x = 0; x < img.width(); ++x)
                dst[x] = src[4 * x + 3];
        }
    }
    // The levels were copied in storage order, so the result needs the source's perspective to be
    // shown the same way up.
    const int perspective = bitmap->ViewPerspective;
    // When both are one handle there is nothing to free, as adopt replaces the image below. The
    // levels are already in out by then.
    if (alpha != bitmap)
        L_FreeBitmap(alpha);
    alpha->ViewPerspective = perspective;
    adopt(alpha, std::move(out), 256);
    return SUCCESS;
}

namespace {

// The levels read straight from the source rows of the usual formats, without
// a converted copy of the whole picture; false leaves the other formats to
// the general path.
bool SetAlphaFromRows(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* alpha)
{
    const QImage::Format format = alpha->image.format();
    const bool indexed = format == QImage::Format_Indexed8;
    const bool grey = format == QImage::Format_Grayscale8;
    const bool rgb = format == QImage::Format_ARGB32 || format == QImage::Format_RGB32;
    // This and the table test below return before anything is written, so the caller can still
    // take the general path. It has also made sure that the sizes match.
    if (bitmap->BitsPerPixel != 32 || !(indexed || grey || rgb))
        return false;
    uchar levels[256];
    if (indexed) {
        const QList<QRgb> table = alpha->image.colorTable();
        // With a shorter table some index would have no level, so such pictures go the general
        // way.
        if (table.size() != 256)
            return false;
        for (int i = 0; i < 256; ++i)
            levels[i] = uchar(luminance(table[i]));
    }
    QImage& img = bitmap->image;
    const int h = img.height(), w = img.width();
    for (int y = 0; y < h; ++y) {
        uchar* dst = img.scanLine(y); // detaches first: alpha may be this very picture
        // Goes from the target's stored row to the shown row, then to the source's stored row.
        // With 100 rows and both bottom-up, row 0 is shown row 99 and reads source row 0; from a
        // top-down source it reads row 99.
        const int shown = bottomUp(bitmap) ? h - 1 - y : y;
        const uchar* src = alpha->image.constScanLine(bottomUp(alpha) ? h - 1 - shown : shown);
        if (rgb) {
            const auto* pixels = reinterpret_cast<const QRgb*>(src);
            for (int x = 0; x < w; ++x)
                dst[4 * x + 3] = uchar(luminance(pixels[x]));
        } else {
            // Indexed pixels take the luminance worked out for their entry; Grayscale8 bytes are
            // already levels.
            for (int x = 0; x < w; ++x)
                dst[4 * x + 3] = indexed ? levels[src[x]] : src[x];
        }
    }
    return true;
}

} // namespace

int L_SetBitmapAlpha(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* alpha)
{
    if (!bitmap || !alpha)
        return ERROR_INV_PARAMETER;
    if (!allocated(bitmap) || !allocated(alpha))
        return ERROR_NO_BITMAP;
    if (alpha->Width != bitmap->Width || alpha->Height != bitmap->Height)
        return ERROR_INV_PARAMETER;
    if (SetAlphaFromRows(bitmap, alpha))
        return SUCCESS;
    // Read the levels as shown, before the target changes (it may be alpha).
    const QImage levels = shownImage(alpha).convertToFormat(QImage::Format_ARGB32);
    if (levels.isNull())
        return ERROR_NO_MEMORY;
    if (bitmap->BitsPerPixel != 32) {
        // Flags of 0 keep the bitmap's colour order. The new alpha starts at 0 and is overwritten
        // in full below, and levels holds its own pixels, so converting alpha's own handle does no
        // harm.
        const int result = L_ColorResBitmap(bitmap, bitmap, 32, 0);
        if (result != SUCCESS)
            return result;
    }
    QImage& img = bitmap->image;
    const int h = img.height();
    for (int y = 0; y < h; ++y) {
        // The levels run from the top as shown, so a bottom-up target reads them in reverse.
        const QRgb* src = reinterpret_cast<const QRgb*>(levels.constScanLine(bottomUp(bitmap) ? h - 1 - y : y));
        uchar* dst = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            dst[4 * x + 3] = uchar(luminance(src[x]));
    }
    return SUCCESS;
}
