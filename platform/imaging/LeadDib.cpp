/*
 * Converts between packed DIBs, held in memory as header, optional colour table and rows, and LEAD
 * bitmaps. When reading, parseHeader validates the header and works out where table and rows
 * start, and defaultMasks fills in the channel masks. readDib then compares those offsets with the
 * data size before decodeRows or decodeRle touches any pixels, and replaces the target bitmap only
 * after decoding has succeeded. writeDib goes the other way and produces uncompressed, bottom-up
 * data behind a 40-byte header. dibInfo relies on the header alone.
 */
#include "platform/imaging/LeadDib.h"

#include "platform/imaging/LeadPixels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

using namespace lead_detail;

namespace {

// Compression codes as stored in the header; parseHeader turns away any other value.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters. The
// top byte is made unsigned first because shifting a value of 128 or more by 24 would run into the
// sign bit of an int.
std::uint32_t u32(const uchar* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const uchar* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
void put32(QByteArray* out, std::uint32_t v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out->append(b, 4);
}
void put16(QByteArray* out, std::uint16_t v)
{
    const char b[2] = {char(v), char(v >> 8)};
    out->append(b, 2);
}

// Offsets count from the start of the header. Sizes and offsets are 64 bits wide so that products
// of them, and the absolute value of a height of -2^31, do not overflow.
struct DibHeader {
    std::int64_t headerSize = 0, width = 0, height = 0; // height as stored, sign = orientation
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    int colours = 0;                        // colour table entries
    int entrySize = 4;
    int xppm = 0, yppm = 0;
    std::int64_t tableOffset = 0;           // where the colour table starts
    std::int64_t bitsOffset = 0;            // where the rows start
};

// Fills h from the size bytes at p. Whether the colour table and the rows fit into the data is not
// decided here; readDib tests that against bitsOffset.
int parseHeader(const uchar* p, std::int64_t size, DibHeader* h)
{
    if (size < 12)
        return ERROR_FILE_FORMAT;
    h->headerSize = u32(p);
    if (h->headerSize == 12) { // core header: unsigned 16-bit sizes, 3-byte colours
        h->width = u16(p + 4);
        h->height = u16(p + 6);
        h->bpp = u16(p + 10);
        h->entrySize = 3;
    } else if (h->headerSize >= 40 && h->headerSize <= 124 && size >= h->headerSize) {
        h->width = std::int32_t(u32(p + 4));
        h->height = std::int32_t(u32(p + 8));
        h->bpp = u16(p + 14);
        h->compression = u32(p + 16);
        h->xppm = std::int32_t(u32(p + 24));
        h->yppm = std::int32_t(u32(p + 28));
        const std::uint32_t used = u32(p + 32);
        // The limit holds for the deeper formats as well, where the table is not used but still
        // has to be skipped to find the rows.
        if (used > 256)
            return ERROR_FILE_FORMAT;
        h->colours = int(used);
        // Takes only the masks the header is long enough to hold: none at 40 bytes, three at 52,
        // and alpha as well from 56.
        for (int i = 0; i < 4 && 40 + 4 * i + 4 <= h->headerSize; ++i)
            h->masks[i] = u32(p + 40 + 4 * i);
    } else {
        return ERROR_FILE_FORMAT;
    }
    // A negative height is valid and means top-down rows; a negative width has no meaning.
    if (h->width <= 0 || h->height == 0)
        return ERROR_FILE_FORMAT;
    // Each run-length code belongs to one depth, so RLE8 with 4 bits, for example, is refused
    // below.
    const bool rle = (h->compression == kRle8 && h->bpp == 8) || (h->compression == kRle4 && h->bpp == 4);
    // Run-length rows are stored bottom-up only.
    if (rle && h->height < 0)
        return ERROR_FILE_FORMAT;
    const bool packed = h->bpp == 1 || h->bpp == 4 || h->bpp == 8 || h->bpp == 24;
    const bool masked = h->bpp == 16 || h->bpp == 32;
    if (!(packed || masked) ||
        !(h->compression == kRgb || rle || (masked && h->compression == kBitFields)))
        return ERROR_FILE_FORMAT;
    h->tableOffset = h->headerSize;
    // Here the three masks sit between header and table, so the table starts at 52 instead of 40.
    if (h->compression == kBitFields && h->headerSize == 40) { // masks follow the header
        if (size < 52)
            return ERROR_FILE_FORMAT;
        for (int i = 0; i < 3; ++i)
            h->masks[i] = u32(p + 40 + 4 * i);
        h->tableOffset += 12;
    }
    if (h->bpp <= 8) {
        // A count of 0 stands for the full table, 16 entries at 4 bits for instance.
        if (h->colours == 0)
            h->colours = 1 << h->bpp;
        if (h->colours > (1 << h->bpp))
            return ERROR_FILE_FORMAT;
    }
    // Example: a 40-byte header with 8 bits and a count of 0 gives 40 + 256 * 4 = 1064.
    h->bitsOffset = h->tableOffset + std::int64_t(h->colours) * h->entrySize;
    return SUCCESS;
}

// Masks of the 16- and 32-bit forms without bit fields.
void defaultMasks(DibHeader* h)
{
    // Bit-field files keep their own masks. Otherwise this must run before decodeRows, which
    // chooses its output format from the masks.
    if (h->compression == kBitFields)
        return;
    if (h->bpp == 16) {
        h->masks[0] = 0x7C00; h->masks[1] = 0x03E0; h->masks[2] = 0x001F; h->masks[3] = 0;
    } else if (h->bpp == 32) {
        h->masks[0] = 0xFF0000; h->masks[1] = 0xFF00; h->masks[2] = 0xFF; h->masks[3] = 0xFF000000;
    }
}

// A channel scaled to 0..255 from a contiguous or scattered mask.
int channel(std::uint32_t pixel, std::uint32_t mask)
{
    // A zero mask has no lowest set bit: the shift would be 32 and the division below by zero.
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    const std::uint64_t v = (pixel & mask) >> shift;
    // Scales with rounding, so the largest value always gives 255. With mask 0xF800 a stored 16
    // becomes (16 * 255 + 15) / 31 = 132. The 64-bit type leaves room for the product with wide
    // masks.
    return int((v * 255 + max / 2) / max);
}

// Rows stay in storage order; readDib records the orientation separately. The caller must have
// made sure that stride times the number of rows is available at bits.
QImage decodeRows(const uchar* bits, std::int64_t stride, const DibHeader& h, const QList<QRgb>& table,
                  int* result)
{
    const int w = int(h.width), rows = int(std::abs(h.height));
    // Only this 16-bit layout matches a Qt format used here and can be copied; other masks are
    // expanded to 32 bits channel by channel.
    const bool is555 = h.bpp == 16 && h.masks[0] == 0x7C00 && h.masks[1] == 0x03E0 && h.masks[2] == 0x1F;
    const QImage::Format format = h.bpp == 1 ? QImage::Format_Mono
                                  : h.bpp <= 8 ? QImage::Format_Indexed8
                                  : is555 ? QImage::Format_RGB555
                                  : h.bpp == 32 && h.masks[3] ? QImage::Format_ARGB32
                                                : QImage::Format_RGB32;
    QImage out = allocate(w, rows, format, result);
    if (out.isNull())
        return {};
    if (h.bpp <= 8)
        out.setColorTable(table);
    for (int y = 0; y < rows; ++y) {
        const uchar* src = bits + stride * y;
        uchar* dst = out.scanLine(y);
        if (h.bpp == 4) {
            // The left pixel is in the high half of the byte: 0x3A gives 3, then 10. Output is one
            // byte per pixel.
            for (int x = 0; x < w; ++x)
                dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        } else if (h.bpp <= 8) {
            // Copies just the bytes that hold pixels, not the row padding: 10 pixels at 1 bit take
            // 2 bytes.
            std::memcpy(dst, src, size_t((std::int64_t(w) * h.bpp + 7) / 8));
        } else if (h.bpp == 24) {
            QRgb* line = reinterpret_cast<QRgb*>(dst);
            // Stored order is blue, green, red.
            for (int x = 0; x < w; ++x)
                line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        } else if (is555 || (h.bpp == 32 && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 &&
                               h.masks[2] == 0xFF && h.masks[3] == 0xFF000000)) {
            // These layouts already equal Qt's in memory on a little-endian machine, so whole rows
            // are copied.
            std::memcpy(dst, src, size_t(w) * size_t(h.bpp / 8));
        } else if (h.bpp == 16) {
            QRgb* line = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = u16(src + 2 * x);
                line[x] = qRgb(channel(v, h.masks[0]), channel(v, h.masks[1]), channel(v, h.masks[2]));
            }
        } else {
            QRgb* line = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = u32(src + 4 * x);
                // Without an alpha mask the fourth byte is no alpha: opaque.
                line[x] = qRgba(channel(v, h.masks[0]), channel(v, h.masks[1]), channel(v, h.masks[2]),
                                h.masks[3] ? channel(v, h.masks[3]) : 255);
            }
        }
    }
    return out;
}

// Run-length rows (8 or 4 bits), decoded top-down. A file may skip pixels
// (delta and end-of-line codes): those are transparent, never left to
// whatever memory held.
QImage decodeRle(const uchar* bits, std::int64_t size, const DibHeader& h, const QList<QRgb>& table,
                 int* result)
{
    const int w = int(h.width), rows = int(h.height);
    QImage indices = allocate(w, rows, QImage::Format_Indexed8, result);
    if (indices.isNull())
        return {};
    // Marks the pixels the data really sets. Index 0 is an ordinary colour, so it cannot show by
    // itself that a pixel was skipped.
    QImage written = allocate(w, rows, QImage::Format_Indexed8, result);
    if (written.isNull())
        return {};
    indices.fill(0);
    written.fill(0);
    const bool four = h.compression == kRle4;
    std::int64_t x = 0, y = 0; // y counted from the bottom row
    // Pixels outside the picture are dropped while x still advances, so an overlong run is clipped
    // at the right edge instead of wrapping. Row 0 from the file lands in the last image row,
    // which makes the result top-down.
    const auto put = [&](int value) {
        if (x < w && y < rows) {
            indices.scanLine(int(rows - 1 - y))[x] = uchar(value);
            written.scanLine(int(rows - 1 - y))[x] = 1;
        }
        ++x;
    };
    std::int64_t i = 0;
    // Every code takes two bytes. Data that stops without an end code simply ends the loop, and
    // whatever was not reached counts as skipped.
    while (i + 1 < size && y < rows) {
        const int count = bits[i], code = bits[i + 1];
        i += 2;
        if (count > 0) {
            // In 4-bit data the run alternates between both halves of the byte: count 3 with 0x3A
            // writes 3, 10, 3.
            for (int k = 0; k < count && x < w; ++k)
                put(four ? ((k & 1) ? (code & 0x0F) : (code >> 4)) : code);
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            break;
        } else if (code == 2) { // delta
            if (i + 1 >= size)
                break;
            // The jump goes right and up and may leave the picture: put ignores columns past the
            // edge, and a y beyond the top row ends the loop.
            x += bits[i];
            y += bits[i + 1];
            i += 2;
        } else { // a literal run, padded to a 16-bit boundary
            // Example: 5 literal pixels at 4 bits occupy 3 bytes, and i moves on by 4 because of
            // the padding.
            const std::int64_t bytes = four ? (code + 1) / 2 : code;
            // A literal run that is cut short is dropped as a whole, so bits is not read past
            // size.
            if (i + bytes > size)
                break;
            for (int k = 0; k < code; ++k) {
                const int b = bits[i + (four ? k / 2 : k)];
                put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            i += (bytes + 1) & ~std::int64_t(1);
        }
    }
    indices.setColorTable(table);
    bool whole = true;
    // A single unwritten pixel is enough to give up the palette form, as an indexed result here
    // has no entry for transparent.
    for (int r = 0; r < rows && whole; ++r)
        whole = std::find(written.constScanLine(r), written.constScanLine(r) + w, 0) == written.constScanLine(r) + w;
    if (whole)
        return indices;
    QImage out = allocate(w, rows, QImage::Format_ARGB32, result);
    if (out.isNull())
        return {};
    for (int r = 0; r < rows; ++r) {
        const uchar* index = indices.constScanLine(r);
        const uchar* set = written.constScanLine(r);
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(r));
        for (int c = 0; c < w; ++c)
            line[c] = set[c] ? table[index[c]] : 0;
    }
    return out;
}

} // namespace

namespace lead_detail {

// bitsOffset counts from the header; a negative value means that the rows directly follow the
// colour table.
int readDib(const uchar* p, std::int64_t size, std::int64_t bitsOffset, struct_LEAD_Bitmap* bitmap)
{
    DibHeader h;
    int result = parseHeader(p, size, &h);
    if (result != SUCCESS)
        return result;
    defaultMasks(&h);
    // Must come before the palette is read below, because it ensures that the whole table lies
    // within the data.
    if (h.bitsOffset > size)
        return ERROR_FILE_FORMAT;
    if (bitsOffset >= 0) { // a file header names where the rows start
        // An offset before the end of the table would take palette bytes for pixels. A gap after
        // the table is allowed.
        if (bitsOffset < h.bitsOffset || bitsOffset > size)
            return ERROR_FILE_FORMAT;
        h.bitsOffset = bitsOffset;
    }
    const std::int64_t rows = std::abs(h.height);
    // 4-bit pictures are held as 8-bit and 16-bit ones as 24-bit, so the size is checked for the
    // depth in memory, not the one in the file.
    const int depth = h.bpp <= 8 ? (h.bpp == 1 ? 1 : 8) : (h.bpp == 32 ? 32 : 24);
    result = checkSize(h.width, rows, depth);
    if (result != SUCCESS)
        return result;
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits need 15 bytes and take 16.
    const std::int64_t stride = ((h.width * h.bpp + 31) / 32) * 4;
    // Run-length data has no size known in advance, so decodeRle watches the end of the data
    // itself.
    if (!rle && stride * rows > size - h.bitsOffset)
        return ERROR_FILE_FORMAT;
    QList<QRgb> table;
    if (h.bpp <= 8) {
        for (int i = 0; i < h.colours; ++i) {
            const uchar* e = p + h.tableOffset + std::int64_t(i) * h.entrySize;
            table.push_back(qRgb(e[2], e[1], e[0]));
        }
        // Pixels may use indices beyond the stored entries. Filling up with black gives each
        // possible index a colour and keeps the table lookup in decodeRle in range.
        table.resize(h.bpp == 1 ? 2 : 256, qRgb(0, 0, 0));
    }
    QImage image = rle ? decodeRle(p + h.bitsOffset, size - h.bitsOffset, h, table, &result)
                       : decodeRows(p + h.bitsOffset, stride, h, table, &result);
    if (image.isNull())
        return result == SUCCESS ? ERROR_NO_MEMORY : result;
    // Freed only now, so a failed read leaves the caller's picture untouched.
    L_FreeBitmap(bitmap);
    // decodeRle has already turned its rows top-down, whatever the sign of the height.
    bitmap->ViewPerspective = h.height > 0 && !rle ? BOTTOM_LEFT : TOP_LEFT;
    // The header stores pixels per metre, the bitmap dots per inch: 2835 * 0.0254 + 0.5 is cut to
    // 72.
    bitmap->XResolution = int(h.xppm * 0.0254 + 0.5);
    bitmap->YResolution = int(h.yppm * 0.0254 + 0.5);
    // Run-length data with skipped pixels comes back as ARGB32 despite its 8-bit header, and then
    // has no palette to count.
    const int colours = image.format() == QImage::Format_ARGB32 ? 0 : h.bpp <= 8 ? h.colours : 0;
    adopt(bitmap, std::move(image), colours);
    return SUCCESS;
}

// Succeeds on a valid header even if the rows are incomplete. 16 bits are reported as such,
// although readDib loads them as 24.
int dibInfo(const uchar* p, std::int64_t size, int* width, int* height, int* bitsPerPixel, int* xDpi, int* yDpi)
{
    DibHeader h;
    const int result = parseHeader(p, size, &h);
    if (result != SUCCESS)
        return result;
    *width = int(h.width);
    // A stored height of -2^31 has no positive int.
    *height = int(std::min<std::int64_t>(std::abs(h.height), std::numeric_limits<int>::max()));
    *bitsPerPixel = h.bpp <= 8 ? (h.bpp == 1 ? 1 : 8) : (h.bpp == 32 ? 32 : h.bpp == 16 ? 16 : 24);
    *xDpi = int(h.xppm * 0.0254 + 0.5);
    *yDpi = int(h.yppm * 0.0254 + 0.5);
    return SUCCESS;
}

QByteArray writeDib(const struct_LEAD_Bitmap* b)
{
    const int bpp = b->BitsPerPixel;
    QImage rows = b->image; // storage order
    // BGR888 has the byte order of a 24-bit DIB, so rows can be appended unchanged.
    if (bpp == 24)
        rows = rows.convertToFormat(QImage::Format_BGR888);
    else if (bpp == 32)
        rows = rows.convertToFormat(QImage::Format_ARGB32);
    const int w = rows.width(), h = rows.height();
    const int stride = ((w * bpp + 31) / 32) * 4;
    // At least one palette entry is written even if nColors is 0, since a stored count of 0 would
    // announce a full table.
    const int colours = bpp <= 8 ? std::clamp(b->nColors, 1, 1 << bpp) : 0;
    QByteArray out;
    out.reserve(40 + colours * 4 + stride * h);
    put32(&out, 40);
    put32(&out, std::uint32_t(w));
    put32(&out, std::uint32_t(h)); // bottom-up
    put16(&out, 1);
    put16(&out, std::uint16_t(bpp));
    put32(&out, kRgb);
    put32(&out, std::uint32_t(stride * h));
    // Reverse of the conversion in readDib: 72 / 0.0254 is rounded to 2835, which reads back as
    // 72.
    put32(&out, std::uint32_t(std::lround(b->XResolution / 0.0254)));
    put32(&out, std::uint32_t(std::lround(b->YResolution / 0.0254)));
    put32(&out, std::uint32_t(colours));
    put32(&out, 0);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = rows.color(i);
        const char e[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        out.append(e, 4);
    }
    const QByteArray padding(stride, '\0');
    // Padding is written as zeros instead of being taken from the image, whose bytes past the row
    // end need not be defined.
    const int rowBytes = (w * bpp + 7) / 8;
    for (int i = 0; i < h; ++i) {
        // The positive height promises the bottom row first. A bottom-up bitmap is stored that way
        // already; any other is walked from its last row.
        const int y = bottomUp(b) ? i : h - 1 - i;
        out.append(reinterpret_cast<const char*>(rows.constScanLine(y)), rowBytes);
        out.append(padding.constData(), stride - rowBytes);
    }
    return out;
}

} // namespace lead_detail

int L_ConvertFromDIB(struct_LEAD_Bitmap* bitmap, const void* packedDib, std::int64_t size)
{
    // The bitmap need not hold a picture yet; only its pointer is required.
    if (!bitmap || !packedDib || size <= 0)
        return ERROR_INV_PARAMETER;
    return readDib(static_cast<const uchar*>(packedDib), size, -1, bitmap);
}

int L_ConvertToDIB(const struct_LEAD_Bitmap* bitmap, QByteArray* packedDib)
{
    if (!bitmap || !packedDib)
        return ERROR_INV_PARAMETER;
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    *packedDib = writeDib(bitmap);
    // Even the smallest result has a 40-byte header, so an empty array can only mean failure.
    return packedDib->isEmpty() ? ERROR_NO_MEMORY : SUCCESS;
}
