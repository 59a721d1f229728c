// TGA pictures, read here: the format has no signature, so a file is taken
// for one when its header describes a picture this reader can decode.
#include "platform/imaging/LeadFile.h"

#include "platform/imaging/LeadPixels.h"

namespace {

// Decodes TGA pictures from bytes in memory into a kit bitmap. The three entry points go through
// parse, which accepts a header only when the decoder below can handle it. tgaSniff and tgaPing
// stop at the header, while tgaRead builds the colour table, unpacks plain or run-length pixels
// into a 32-bit image and hands that over. The caller's bitmap is freed only after the whole
// picture has decoded, so damaged data leaves it as it was.
constexpr int kHeaderBytes = 18;

struct TgaHeader {
    int idLength = 0, mapType = 0, type = 0;
    int mapFirst = 0, mapLength = 0, mapDepth = 0;
    int width = 0, height = 0, depth = 0, descriptor = 0;

    // Run-length types are the plain ones plus 8, so the low three bits name the same kind for
    // both: 10 & 7 is 2.
    bool mapped() const { return (type & 7) == 1; }
    bool grey() const { return (type & 7) == 3; }
    bool runLength() const { return type >= 9; }
    int alphaBits() const { return descriptor & 0x0F; }
    std::int64_t pixelsOffset() const
    {
        // Entry bits round up to whole bytes, so 15 takes 2. With no id and 256 entries of 24 bits
        // the pixels start at 18 + 768 = 786. A table counts even when the pixels do not use it.
        return kHeaderBytes + idLength + (mapType ? std::int64_t(mapLength) * ((mapDepth + 7) / 8) : 0);
    }
};

// Low byte first. Reads i and i + 1 unchecked, so parse tests the length before calling it.
int word(const QByteArray& d, int i) { return uchar(d[i]) | (uchar(d[i + 1]) << 8); }

bool parse(const QByteArray& d, TgaHeader* h)
{
    if (d.size() < kHeaderBytes)
        return false;
    h->idLength = uchar(d[0]);
    h->mapType = uchar(d[1]);
    h->type = uchar(d[2]);
    h->mapFirst = word(d, 3);
    h->mapLength = word(d, 5);
    h->mapDepth = uchar(d[7]);
    h->width = word(d, 12);
    h->height = word(d, 14);
    h->depth = uchar(d[16]);
    h->descriptor = uchar(d[17]);
    const int kind = h->type & 7;
    // Refuses types that only share the low bits: 17 & 7 is 1, but 17 is neither 1 nor 9.
    if (h->type != kind && h->type != kind + 8)
        return false;
    if (h->mapType > 1 || kind < 1 || kind > 3 || h->width == 0 || h->height == 0 || (h->descriptor & 0xC0))
        return false;
    // Checked for unmapped pictures too, because pixelsOffset and tgaRead use the entry size
    // whenever a table is present.
    if (h->mapType == 1 && h->mapDepth != 15 && h->mapDepth != 16 && h->mapDepth != 24 && h->mapDepth != 32)
        return false;
    if (h->mapped())
        return h->mapType == 1 && h->mapLength > 0 && (h->depth == 8 || h->depth == 16);
    if (h->grey())
        return h->depth == 8 || h->depth == 16; // 16: grey and alpha
    return h->depth == 15 || h->depth == 16 || h->depth == 24 || h->depth == 32;
}

// One stored pixel or colour-table entry of depth bits as a colour.
QRgb colourOf(const uchar* p, int depth, bool alpha)
{
    switch (depth) {
    case 15:
    case 16: {
        const int v = p[0] | (p[1] << 8);
        // Repeats the top bits in the low ones so that the range is filled: 31 becomes 248 | 7 =
        // 255, and 16 becomes 128 | 4 = 132.
        const auto five = [](int c) { return (c << 3) | (c >> 2); };
        return qRgba(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31),
                     depth == 16 && alpha ? ((v & 0x8000) ? 255 : 0) : 255);
    }
    case 24: return qRgb(p[2], p[1], p[0]);
    default: return qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

} // namespace

namespace lead_detail {

bool tgaSniff(const QByteArray& data)
{
    TgaHeader h;
    // The id and colour table must also fit in the data, which turns away bytes that merely
    // resemble a header.
    return parse(data, &h) && h.pixelsOffset() <= data.size();
}

int tgaPing(const QByteArray& data, int* width, int* height, int* bitsPerPixel)
{
    TgaHeader h;
    if (!parse(data, &h))
        return ERROR_FILE_FORMAT;
    *width = h.width;
    *height = h.height;
    // Alpha counts only when the descriptor declares it, except for 16-bit grey, whose second byte
    // is alpha. A 32-bit picture with no alpha bits is reported as 24.
    const bool alpha = h.grey() ? h.depth == 16 : h.alphaBits() > 0 && (h.depth == 32 || h.depth == 16);
    *bitsPerPixel = alpha ? 32 : (h.mapped() || h.grey()) ? 8 : 24;
    return checkSize(h.width, h.height, 32);
}

int tgaRead(const QByteArray& data, struct_LEAD_Bitmap* bitmap)
{
    TgaHeader h;
    // The offset test also covers the colour table, which is read below without further bounds
    // checks.
    if (!parse(data, &h) || h.pixelsOffset() > data.size())
        return ERROR_FILE_FORMAT;
    int result = checkSize(h.width, h.height, 32);
    if (result != SUCCESS)
        return result;
    const uchar* bytes = reinterpret_cast<const uchar*>(data.constData());
    const std::int64_t size = data.size();
    const bool alpha = h.alphaBits() > 0;
    QList<QRgb> table;
    if (h.mapType == 1) {
        const int entry = (h.mapDepth + 7) / 8;
        const uchar* p = bytes + kHeaderBytes + h.idLength;
        for (int i = 0; i < h.mapLength; ++i)
            table.push_back(colourOf(p + i * entry, h.mapDepth, alpha));
    }
    QImage image = allocate(h.width, h.height, QImage::Format_ARGB32, &result);
    if (image.isNull())
        return result;
    image.fill(0);
    const int pixelBytes = (h.depth + 7) / 8;
    const auto decode = [&](const uchar* p) -> QRgb {
        if (h.grey())
            return qRgba(p[0], p[0], p[0], h.depth == 16 ? p[1] : 255);
        if (h.mapped()) {
            // Stored indices count from mapFirst: with mapFirst 16, a stored 20 picks table[4]. An
            // index outside the table gives opaque black.
            const int index = (h.depth == 16 ? p[0] | (p[1] << 8) : p[0]) - h.mapFirst;
            return index >= 0 && index < table.size() ? table[index] : qRgb(0, 0, 0);
        }
        return colourOf(p, h.depth, alpha);
    };
    // Stored rows run bottom-up unless bit 5 says top-down; bit 4 mirrors them.
    const bool topDown = h.descriptor & 0x20, rightToLeft = h.descriptor & 0x10;
    // 64-bit, since 65535 x 65535 does not fit an int.
    const std::int64_t total = std::int64_t(h.width) * h.height;
    std::int64_t at = h.pixelsOffset(), done = 0;
    const auto put = [&](QRgb c) {
        // The position comes from the running count alone, so a run-length packet may cross the
        // end of a row.
        const int row = int(done / h.width), column = int(done % h.width);
        const int y = topDown ? row : h.height - 1 - row;
        const int x = rightToLeft ? h.width - 1 - column : column;
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
        ++done;
    };
    while (done < total) {
        if (!h.runLength()) {
            if (at + pixelBytes > size)
                return ERROR_FILE_FORMAT;
            put(decode(bytes + at));
            at += pixelBytes;
            continue;
        }
        if (at >= size)
            return ERROR_FILE_FORMAT;
        const int packet = bytes[at++];
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x02 is
        // followed by 3 separate pixels. A last packet longer than the picture is cut off at
        // total.
        const int count = (packet & 0x7F) + 1;
        if (packet & 0x80) {
            if (at + pixelBytes > size)
                return ERROR_FILE_FORMAT;
            const QRgb c = decode(bytes + at);
            at += pixelBytes;
            for (int i = 0; i < count && done < total; ++i)
                put(c);
        } else {
            for (int i = 0; i < count && done < total; ++i) {
                if (at + pixelBytes > size)
                    return ERROR_FILE_FORMAT;
                put(decode(bytes + at));
                at += pixelBytes;
            }
        }
    }
    const bool opaque = !anyTransparent(image);
    L_FreeBitmap(bitmap);
    result = L_BitmapFromImage(bitmap, opaque ? image.convertToFormat(QImage::Format_RGB32) : image);
    // Palette and grey pictures stay 8-bit, exact: at most 256 colours.
    if (result == SUCCESS && opaque && (h.mapped() || h.grey()) && h.depth == 8)
        result = L_ColorResBitmap(bitmap, bitmap, 8, CRF_OPTIMIZEDPALETTE);
    return result;
}

} // namespace lead_detail
