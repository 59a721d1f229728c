/*
 * Loads, measures and turns uncompressed device-independent bitmaps held in one byte buffer.
 * LoadDibFromFile has the imaging kit decode a picture and convert it to such a block, and
 * RotateDibQuarter builds a new block from an old one. Turning and the field queries first go
 * through ReadHeader, which parses the header afresh on each call, so nothing is cached between
 * calls. A block it refuses comes out as an empty array, 0 or -1.
 */
#include "platform/imaging/PackedDibFile.h"

#include "platform/imaging/LeadDib.h"
#include "platform/imaging/LeadFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kCoreHeader = 12;
constexpr int kInfoHeader = 40;

std::uint32_t U32(const QByteArray& b, int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
std::uint16_t U16(const QByteArray& b, int at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }

struct Header {
    int size = 0; // 12 core, 40 and more info
    int width = 0;
    int height = 0; // negative: rows top-down
    int bits = 0;
    // Stays 0 above 8 bits per pixel unless an info header declares a table.
    int colors = 0;
    int entry = 4; // bytes per colour-table entry
    int bitsOffset = -1;
    std::int64_t stride = 0;
};

// The header of a whole, uncompressed block; false otherwise.
bool ReadHeader(const QByteArray& dib, Header& h)
{
    if (dib.size() < 4)
        return false;
    // A length too large for int turns negative here and fits neither branch below.
    h.size = int(U32(dib, 0));
    if (h.size == kCoreHeader && dib.size() >= kCoreHeader) {
        h.width = U16(dib, 4);
        // Read as signed 16 bits, so that a negative height can mark top-down rows here too.
        h.height = std::int16_t(U16(dib, 6));
        h.bits = U16(dib, 10);
        h.entry = 3;
    } else if (h.size >= kInfoHeader && h.size <= 1024 && dib.size() >= h.size) {
        h.width = std::int32_t(U32(dib, 4));
        h.height = std::int32_t(U32(dib, 8));
        h.bits = U16(dib, 14);
        const std::uint32_t compression = U32(dib, 16);
        if (compression != 0) // BI_RGB only
            return false;
        h.colors = int(std::min<std::uint32_t>(U32(dib, 32), 256));
    } else {
        return false;
    }
    // INT32_MIN is refused before std::abs, which cannot represent its positive value. The 65536
    // limit on both sides keeps the later products well inside 64 bits.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN || h.width > 1 << 16 || std::abs(h.height) > 1 << 16)
        return false;
    // A count of zero means a full table: 8 bits per pixel gives 256 entries.
    if (h.colors == 0 && h.bits <= 8)
        h.colors = 1 << h.bits;
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    h.stride = ((std::int64_t(h.bits) * h.width + 31) / 32) * 4;
    const std::int64_t offset = std::int64_t(h.size) + std::int64_t(h.colors) * h.entry;
    // The table and the rows must both fit in the buffer; callers index pixels without further
    // checks because of this.
    if (offset + h.stride * std::abs(h.height) > dib.size())
        return false;
    h.bitsOffset = int(offset);
    return true;
}

int GetPixel(const unsigned char* row, int x, int bits)
{
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xf;
    case 8: return row[x];
    default: return 0;
    }
}

// ORs into the byte at 1 and 4 bits, so the target row must start zeroed.
void SetPixel(unsigned char* row, int x, int bits, int value)
{
    switch (bits) {
    case 1: row[x >> 3] |= (value & 1) << (7 - (x & 7)); break;
    case 4: row[x >> 1] |= (value & 0xf) << ((x & 1) ? 0 : 4); break;
    case 8: row[x] = static_cast<unsigned char>(value); break;
    default: break;
    }
}

} // namespace

int GetScreenBitsPerPixel()
{
    // Without a primary screen the answer is 24.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

QByteArray LoadDibFromFile(const QString& path, int bitsPerPixel)
{
    FILEINFO info;
    if (path.isEmpty() || L_FileInfo(path, &info) != SUCCESS)
        return {};
    // A format the kit does not know has nothing to convert.
    if (info.Format < 1 || info.Format > 114)
        return {};
    // A request of 16 or more gives 24. Below that a one-bit file stays at 1, a request of 1 or
    // less gives 1, and the rest, such as 4, gives 8.
    const int depth = bitsPerPixel >= 16 ? 24 : info.BitsPerPixel == 1 ? 1 : bitsPerPixel <= 1 ? 1 : 8;
    struct_LEAD_Bitmap bitmap;
    if (L_LoadBitmap(path, &bitmap, depth, ORDER_BGR) != SUCCESS)
        return {};
    QByteArray dib;
    const bool converted = L_ConvertToDIB(&bitmap, &dib) == SUCCESS;
    // Freed after the outcome is stored, so success and failure both release the bitmap.
    L_FreeBitmap(&bitmap);
    return converted ? dib : QByteArray();
}

QByteArray RotateDibQuarter(const QByteArray& dib)
{
    Header h;
    if (!ReadHeader(dib, h))
        return {};
    const int bits = h.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    const int w = h.width;
    const int rows = std::abs(h.height);
    const bool bottomUp = h.height > 0;
    const std::int64_t newStride = ((std::int64_t(bits) * rows + 31) / 32) * 4;
    // The zero fill clears the row padding and gives SetPixel the empty bits it needs.
    QByteArray out(h.bitsOffset + int(newStride * w), '\0');
    // Header and colour table are copied whole; pixel indices therefore keep their meaning.
    std::memcpy(out.data(), dib.constData(), size_t(h.bitsOffset));
    // Width and height exchanged, the rows kept in the block's direction.
    if (h.size == kCoreHeader) {
        qToLittleEndian<std::uint16_t>(std::uint16_t(rows), out.data() + 4);
        qToLittleEndian<std::uint16_t>(std::uint16_t(bottomUp ? w : -w), out.data() + 6);
    } else {
        qToLittleEndian<std::int32_t>(rows, out.data() + 4);
        qToLittleEndian<std::int32_t>(bottomUp ? w : -w, out.data() + 8);
        qToLittleEndian<std::uint32_t>(std::uint32_t(newStride * w), out.data() + 20);
    }
    const auto* src = reinterpret_cast<const unsigned char*>(dib.constData() + h.bitsOffset);
    auto* dst = reinterpret_cast<unsigned char*>(out.data() + h.bitsOffset);
    // Both lambdas take a row as displayed, counted from the top, and find where it is stored.
    auto srcRow = [&](int y) { return src + h.stride * (bottomUp ? rows - 1 - y : y); };
    auto dstRow = [&](int y) { return dst + newStride * (bottomUp ? w - 1 - y : y); };
    const int bytes = bits / 8;
    for (int y = 0; y < rows; ++y) {
        const unsigned char* from = srcRow(y);
        for (int x = 0; x < w; ++x) {
            // Column x of displayed row y lands in column y of displayed row w - 1 - x.
            unsigned char* to = dstRow(w - 1 - x);
            if (bits >= 16)
                std::memcpy(to + std::int64_t(y) * bytes, from + std::int64_t(x) * bytes, size_t(bytes));
            else
                SetPixel(to, y, bits, GetPixel(from, x, bits));
        }
    }
    return out;
}

int DibWidth(const QByteArray& dib)
{
    Header h;
    return ReadHeader(dib, h) ? h.width : 0;
}

int DibHeight(const QByteArray& dib)
{
    Header h;
    // The sign is dropped, so callers cannot tell the row direction from this.
    return ReadHeader(dib, h) ? std::abs(h.height) : 0;
}

int DibBitCount(const QByteArray& dib)
{
    Header h;
    return ReadHeader(dib, h) ? h.bits : 0;
}

int DibNumColors(const QByteArray& dib)
{
    Header h;
    return ReadHeader(dib, h) ? h.colors : 0;
}

int DibPaletteSize(const QByteArray& dib)
{
    Header h;
    // In bytes: 256 colours take 768 after a core header and 1024 after an info header.
    return ReadHeader(dib, h) ? h.colors * h.entry : 0;
}

int DibBitsOffset(const QByteArray& dib)
{
    Header h;
    return ReadHeader(dib, h) ? h.bitsOffset : -1;
}
