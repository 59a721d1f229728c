/*
 * Loads, measures and saves picture files, working on the whole file as bytes in memory. A load
 * names the format from the content, hands the bytes to the reader that fits, turns the result
 * top-down and then brings it to the depth and byte order asked for; the caller's bitmap is filled
 * at the end, once the earlier steps have succeeded. Measuring takes the same first step but asks
 * for sizes instead of pixels. A save converts a copy of the bitmap, encodes it in memory and
 * writes the file last, so the file and memory entry points share one path.
 */
#include "platform/imaging/LeadFile.h"

#include "platform/imaging/LeadPixels.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>

using namespace lead_detail;

namespace {

enum class Reader { Dib, Qt, Magick, Tga };

struct Sniffed {
    int format = 0;
    Reader reader = Reader::Qt;
    QByteArray qtFormat;
};

bool startsWith(const QByteArray& data, const char* magic, int length, int offset = 0)
{
    // The length is passed in because some signatures hold zero bytes, and it is tested first so
    // that memcmp stays inside the data.
    return data.size() >= offset + length && std::memcmp(data.constData() + offset, magic, size_t(length)) == 0;
}

// By content, never by the file's name: a TGA file, which has no signature,
// by a header its reader can decode, after every format that has one.
bool sniff(const QByteArray& data, Sniffed* s)
{
    // Past the end this gives 0xFF, which fails each of the three PCX tests, so short data is not
    // taken for PCX.
    const auto byte = [&](int i) { return i < data.size() ? uchar(data[i]) : 0xFFu; };
    if (startsWith(data, "BM", 2))
        *s = {FILE_BMP, Reader::Dib, "bmp"};
    else if (startsWith(data, "\x89PNG\r\n\x1a\n", 8))
        *s = {FILE_PNG, Reader::Qt, "png"};
    else if (startsWith(data, "\xFF\xD8\xFF", 3))
        *s = {FILE_JPEG, Reader::Qt, "jpeg"};
    else if (startsWith(data, "GIF87a", 6) || startsWith(data, "GIF89a", 6))
        *s = {FILE_GIF, Reader::Qt, "gif"};
    else if (startsWith(data, "II*\0", 4) || startsWith(data, "MM\0*", 4))
        *s = {FILE_TIF, Reader::Qt, "tiff"};
    else if (startsWith(data, "RIFF", 4) && startsWith(data, "WEBP", 4, 8))
        *s = {FILE_WEBP, Reader::Qt, "webp"};
    else if (byte(0) == 0x0A && byte(1) <= 5 && byte(1) != 1 && byte(2) == 1)
        *s = {FILE_PCX, Reader::Magick, "PCX"};
    else if (tgaSniff(data))
        *s = {FILE_TGA, Reader::Tga, "TGA"};
    else
        return false;
    return true;
}

int depthOf(QImage::Format f)
{
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8: return 8;
    case QImage::Format_RGB555: return 16;
    default: return QImage(1, 1, f).hasAlphaChannel() ? 32 : 24;
    }
}

// Row bytes as the kit counts them: the depth's bits, padded to 4 bytes.
// The sizes come from a file's header: the product saturates rather than
// wrap.
std::int64_t memorySize(int width, int height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0)
        return 0;
    // Rounds up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, which take 8 words or 32
    // bytes.
    const std::int64_t row = ((std::int64_t(width) * bitsPerPixel + 31) / 32) * 4; // below 2^60
    // Dividing the maximum instead of multiplying keeps the test itself from overflowing.
    return row > std::numeric_limits<std::int64_t>::max() / height ? std::numeric_limits<std::int64_t>::max()
                                                                   : row * height;
}

// Rounds to the nearest whole number: 3780 dots per metre is 96.01 and gives 96. Zero stands for
// an unknown resolution.
int dpi(int dotsPerMeter) { return dotsPerMeter > 0 ? int(dotsPerMeter * 0.0254 + 0.5) : 0; }

void prepareReader(QImageReader* reader)
{
    // Photos are stored upright: the EXIF orientation is applied on reading.
    reader->setAutoTransform(true);
    // Rounded down: Qt must refuse what our own limit would refuse.
    const std::int64_t megabytes = std::max<std::int64_t>(1, L_GetLimits().maxBytes / (1024 * 1024));
    reader->setAllocationLimit(int(std::min<std::int64_t>(megabytes, INT_MAX)));
}

// Qt's GIF reader reports the first frame's size but allocates the logical
// screen the header declares, which may be far larger.
int checkGifScreen(const QByteArray& data)
{
    // Six signature bytes, then width and height as two little-endian bytes each, make 10.
    if (data.size() < 10)
        return ERROR_FILE_FORMAT;
    const auto word = [&](int i) { return int(uchar(data[i])) | (int(uchar(data[i + 1])) << 8); };
    return checkSize(word(6), word(8), 32);
}

std::uint32_t bigEndian32(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Qt's reader misplaces the channels of a 16-bit colour PNG with a
// transparent colour. Such a file goes to it without its tRNS chunk, and
// the colour, given here as 16-bit red, green and blue, is keyed out after.
QByteArray pngWithoutDeepColourKey(const QByteArray& data, QRgba64* key)
{
    constexpr qsizetype kSignature = 8;
    qsizetype at = kSignature;
    bool deepColour = false;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum: 12 bytes besides
    // the data. Requiring these 12 first keeps the subtraction below from going negative.
    while (at + 12 <= data.size()) {
        const std::uint32_t length = bigEndian32(data, at);
        if (length > std::uint32_t(data.size() - at - 12))
            break;
        const QByteArray type = data.mid(at + 4, 4);
        // Bytes 8 and 9 of the IHDR data are bit depth and colour type, type 2 being plain red,
        // green and blue.
        if (type == "IHDR" && length >= 13)
            deepColour = uchar(data[at + 8 + 8]) == 16 && uchar(data[at + 8 + 9]) == 2;
        if (type == "tRNS" && deepColour && length == 6) {
            const auto word = [&](int i) {
                return quint16((uchar(data[at + 8 + 2 * i]) << 8) | uchar(data[at + 9 + 2 * i]));
            };
            *key = QRgba64::fromRgba64(word(0), word(1), word(2), 0xFFFF);
            // Cutting the chunk takes out 18 bytes: 12 around the 6 of the key. The other chunks
            // carry their own checksums and stay valid.
            return data.left(at) + data.mid(at + 12 + qsizetype(length));
        }
        if (type == "IDAT")
            break; // tRNS comes before the pixels
        at += 12 + qsizetype(length);
    }
    return {};
}

QImage keyedOut(const QImage& image, QRgba64 key)
{
    // Compared at 16 bits per channel, so with a key of 0x1234 the neighbour 0x1235 stays; in 8
    // bits the two could not be told apart.
    QImage out = image.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgba64*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x].red() == key.red() && line[x].green() == key.green() && line[x].blue() == key.blue())
                line[x] = QRgba64::fromRgba64(0, 0, 0, 0);
    }
    return out;
}

// key: a colour made transparent after reading.
int qtDecode(const QByteArray& data, const QByteArray& format, struct_LEAD_Bitmap* out,
             std::optional<QRgba64> key)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    prepareReader(&reader);
    const QSize size = reader.size();
    if (!size.isValid())
        return ERROR_FILE_FORMAT;
    // The size comes from the header, so it can be refused before pixels are allocated. 32 bits a
    // pixel is assumed whatever the real depth.
    int result = checkSize(size.width(), size.height(), 32);
    if (result == SUCCESS && format == "gif")
        result = checkGifScreen(data);
    bool planes = false;
    if (result == SUCCESS && format == "tiff")
        result = tiffCheckBuffers(data, &planes);
    if (result != SUCCESS)
        return result;
    // Qt's reader takes planes stored apart for interleaved samples.
    if (planes)
        return tiffReadRgba(data, out);
    // A defined canvas: Qt's readers draw into an image of their own size
    // and format when given one, and leave the pixels a file skips as they
    // were, so they start transparent rather than as stray memory.
    QImage image = allocate(size.width(), size.height(), reader.imageFormat(), &result);
    if (!image.isNull())
        image.fill(0);
    if (!reader.read(&image) || image.isNull())
        return ERROR_FILE_FORMAT;
    // Checked again because applying the orientation can swap width and height, and the reader may
    // replace the image it was given.
    result = checkSize(image.width(), image.height(), 32);
    if (result != SUCCESS)
        return result;
    if (key)
        image = keyedOut(image, *key);
    // Palette and grey pictures keep their transparency as 32-bit pictures:
    // the kit's 8-bit tables hold no alpha.
    if (image.hasAlphaChannel() && image.depth() <= 16)
        image = image.convertToFormat(QImage::Format_ARGB32);
    int used = 0;
    QImage stored = normalise(image, ORDER_BGR, &used);
    if (stored.isNull())
        return ERROR_NO_MEMORY;
    *out = struct_LEAD_Bitmap{};
    out->XResolution = dpi(image.dotsPerMeterX());
    out->YResolution = dpi(image.dotsPerMeterY());
    adopt(out, std::move(stored), used);
    return SUCCESS;
}

int qtRead(const QByteArray& data, const QByteArray& format, struct_LEAD_Bitmap* out)
{
    if (format == "png") {
        QRgba64 key;
        const QByteArray unkeyed = pngWithoutDeepColourKey(data, &key);
        if (!unkeyed.isEmpty())
            return qtDecode(unkeyed, format, out, key);
    }
    return qtDecode(data, format, out, std::nullopt);
}

// A BMP file: a 14-byte file header, then a packed DIB whose rows start at
// the offset the file header gives.
int bmpRead(const QByteArray& data, struct_LEAD_Bitmap* out)
{
    // 14 bytes of file header and 12 for the smallest DIB header, the core one.
    if (data.size() < 14 + 12)
        return ERROR_FILE_FORMAT;
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    // Little-endian at byte 10; the top byte is widened so that shifting it by 24 cannot overflow
    // an int. The offset counts from the file's start but readDib gets the DIB alone: 54 becomes
    // 40, just after a 40-byte header.
    const std::int64_t offBits = p[10] | (p[11] << 8) | (p[12] << 16) | (std::int64_t(p[13]) << 24);
    return readDib(p + 14, data.size() - 14, offBits - 14, out);
}

bool hasTransparency(const struct_LEAD_Bitmap* b) { return b->BitsPerPixel == 32 && anyTransparent(b->image); }

int readAny(const QByteArray& data, struct_LEAD_Bitmap* out, int* format)
{
    Sniffed s;
    if (!sniff(data, &s))
        return ERROR_FILE_FORMAT;
    *format = s.format;
    int result = SUCCESS;
    switch (s.reader) {
    case Reader::Dib: result = bmpRead(data, out); break;
    case Reader::Magick: result = magickRead(data, s.qtFormat.constData(), out); break;
    case Reader::Tga: result = tgaRead(data, out); break;
    default: result = qtRead(data, s.qtFormat, out); break;
    }
    if (result != SUCCESS)
        return result;
    // Loaded pictures are top-down, whatever the file's row order.
    if (out->ViewPerspective == BOTTOM_LEFT) {
        // Reversing the rows and changing the label belong together: what is shown stays the same,
        // while either step alone would turn the picture upside down.
        L_FlipBitmap(out);
        out->ViewPerspective = TOP_LEFT;
    }
    // A GIF is a palette picture; Qt hands it over in 32 bits.
    if (s.format == FILE_GIF && out->BitsPerPixel > 8 && !hasTransparency(out))
        result = L_ColorResBitmap(out, out, 8, CRF_OPTIMIZEDPALETTE);
    return result;
}

// Chooses the reader with the same sniff as readAny, so both agree on what a file is. info may be
// partly filled when an error comes back.
int infoAny(const QByteArray& data, FILEINFO* info)
{
    Sniffed s;
    if (!sniff(data, &s))
        return ERROR_FILE_FORMAT;
    *info = FILEINFO{};
    info->Format = s.format;
    info->SizeDisk = data.size();
    int result = SUCCESS;
    if (s.reader == Reader::Dib) {
        const uchar* p = reinterpret_cast<const uchar*>(data.constData());
        result = data.size() > 14 ? dibInfo(p + 14, data.size() - 14, &info->Width, &info->Height,
                                            &info->BitsPerPixel, &info->XResolution, &info->YResolution)
                                  : ERROR_FILE_FORMAT;
    } else if (s.reader == Reader::Tga) {
        result = tgaPing(data, &info->Width, &info->Height, &info->BitsPerPixel);
    } else if (s.reader == Reader::Magick) {
        result = magickPing(data, s.qtFormat.constData(), &info->Width, &info->Height, &info->BitsPerPixel);
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, s.qtFormat);
        prepareReader(&reader);
        const QSize size = reader.size();
        if (!size.isValid())
            return ERROR_FILE_FORMAT;
        // size() is the size as stored. This flag bit is part of each transformation with a
        // quarter turn, 270 degrees included, so a photo stored 4000 x 3000 with such an
        // orientation is reported as 3000 x 4000, the way qtDecode loads it.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        info->Width = turned ? size.height() : size.width();
        info->Height = turned ? size.width() : size.height();
        // Qt names a 32-bit format for a GIF, whose pixels are palette indices, hence the fixed 8.
        info->BitsPerPixel = s.format == FILE_GIF ? 8 : depthOf(reader.imageFormat());
    }
    if (result != SUCCESS)
        return result;
    info->SizeMem = memorySize(info->Width, info->Height, info->BitsPerPixel);
    return SUCCESS;
}

int readFile(const QString& file, QByteArray* data)
{
    QFile f(file);
    if (!f.exists())
        return ERROR_FILENOTFOUND;
    if (!f.open(QIODevice::ReadOnly))
        return ERROR_FILE_OPEN;
    if (f.size() > L_GetLimits().maxBytes)
        return ERROR_NO_MEMORY;
    *data = f.readAll();
    return data->size() == f.size() ? SUCCESS : ERROR_FILE_READ;
}

int finishLoad(struct_LEAD_Bitmap* loaded, int bitsPerPixel, int order)
{
    const bool wantDepth = bitsPerPixel != 0 && bitsPerPixel != loaded->BitsPerPixel;
    // Byte order has meaning from 24 bits up. An 8-bit picture loaded at 24 still gets the right
    // order, because the flags go along with the depth change.
    const bool wantOrder = loaded->BitsPerPixel >= 24 && order != loaded->Order;
    if (!wantDepth && !wantOrder)
        return SUCCESS;
    const unsigned flags = order == ORDER_RGB ? CRF_BYTEORDERRGB : CRF_BYTEORDERBGR;
    return L_ColorResBitmap(loaded, loaded, wantDepth ? bitsPerPixel : loaded->BitsPerPixel, flags);
}

int loadBytes(const QByteArray& data, struct_LEAD_Bitmap* bitmap, int bitsPerPixel,
              int order, FILEINFO* info)
{
    if (bitsPerPixel != 0 && bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return ERROR_INV_PARAMETER;
    // Decoding goes into a local, so the caller's bitmap stays empty if a step fails.
    struct_LEAD_Bitmap loaded;
    int format = 0;
    int result = readAny(data, &loaded, &format);
    if (result == SUCCESS)
        result = finishLoad(&loaded, bitsPerPixel, order);
    if (result != SUCCESS)
        return result;
    // Describes the bitmap as delivered, after conversion: an 8-bit file loaded at 24 reports 24
    // here, whereas infoAny reports the file's own depth.
    if (info) {
        *info = FILEINFO{format, loaded.Width, loaded.Height, loaded.BitsPerPixel, data.size(),
                         memorySize(loaded.Width, loaded.Height, loaded.BitsPerPixel), loaded.XResolution,
                         loaded.YResolution};
    }
    *bitmap = std::move(loaded);
    return SUCCESS;
}

// Kit quality factors run from 2 (best) to 255 (smallest file).
int qtQuality(int factor)
{
    // -1 asks Qt for the format's default; PNG and TIFF get here with 0.
    if (factor <= 0)
        return -1;
    // Factor 2 gives 100 and 255 gives 0. Factor 50 gives 48 * 100 / 253 = 18 in whole numbers, so
    // 82.
    return std::clamp(100 - (std::clamp(factor, 2, 255) - 2) * 100 / 253, 0, 100);
}

QImage imageForWriting(const struct_LEAD_Bitmap* b)
{
    QImage image = shownImage(b);
    if (b->BitsPerPixel <= 8) {
        // Trims the table to the colours in use, but not below the highest index found in the
        // pixels: with nColors 16 and a pixel of value 40, 41 entries are kept, so that pixel
        // still has its colour.
        int maxIndex = std::max(b->nColors, 1) - 1;
        // Scanned at 8 bits alone, where one byte is one pixel; the scan stops at the width and
        // leaves out the row padding.
        if (b->BitsPerPixel == 8)
            for (int y = 0; y < image.height(); ++y) {
                const uchar* line = image.constScanLine(y);
                maxIndex = std::max<int>(maxIndex, *std::max_element(line, line + image.width()));
            }
        QList<QRgb> table = image.colorTable();
        table.resize(std::min<int>(maxIndex + 1, int(table.size())));
        image.setColorTable(table);
    } else if (b->BitsPerPixel == 24 || b->BitsPerPixel == 16) {
        image = image.convertToFormat(QImage::Format_RGB888);
    } else {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    // The inverse of dpi(): 96 / 0.0254 is 3779.5, and adding 0.5 makes it 3780. An unset 0 stays
    // 0.
    image.setDotsPerMeterX(int(b->XResolution / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(b->YResolution / 0.0254 + 0.5));
    return image;
}

// The transparent colour of a bitmap becomes the alpha channel of a PNG.
QImage withColourKey(const struct_LEAD_Bitmap* b, QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(b->Transparency), GetGValue(b->Transparency), GetBValue(b->Transparency));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu))
                line[x] = 0;
    }
    return image;
}

int qtWrite(const struct_LEAD_Bitmap* b, const QByteArray& format, int qualityFactor, QByteArray* out)
{
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(qtQuality(qualityFactor));
    QImage image = imageForWriting(b);
    // Of the formats written here, PNG alone turns the key into alpha; the others keep it as an
    // ordinary colour.
    if (format == "png" && b->Flags.Transparency)
        image = withColourKey(b, std::move(image));
    // Qt writes a 1-bit TIFF as black and white whatever its two colours:
    // any other pair goes out as a palette picture, which keeps them.
    if (format == "tiff" && image.format() == QImage::Format_Mono) {
        const QList<QRgb> table = image.colorTable();
        // Either order passes: the first entry must be black or white and the second its
        // complement. Alpha is masked off before comparing.
        const bool blackAndWhite = table.size() == 2 && ((table[0] & 0xFFFFFF) == 0 || (table[0] & 0xFFFFFF) == 0xFFFFFF) &&
                                   (table[1] & 0xFFFFFF) == (~table[0] & 0xFFFFFF);
        if (!blackAndWhite)
            image = image.convertToFormat(QImage::Format_Indexed8);
    }
    return writer.write(image) ? SUCCESS : ERROR_FILE_WRITE;
}

int saveBytes(const struct_LEAD_Bitmap* bitmap, int format, int bitsPerPixel, int qualityFactor, QByteArray* out)
{
    if (!out)
        return ERROR_INV_PARAMETER;
    out->clear();
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    struct_LEAD_Bitmap work = *bitmap;
    if (bitsPerPixel != 0 && bitsPerPixel != work.BitsPerPixel) {
        const int result = L_ColorResBitmap(&work, &work, bitsPerPixel, CRF_BYTEORDERBGR);
        if (result != SUCCESS)
            return result;
    }
    switch (format) {
    case FILE_BMP: {
        const QByteArray dib = writeDib(&work);
        // Has to match the table writeDib puts out. An 8-bit bitmap with 256 colours starts its
        // pixels at 54 + 1024 = 1078, a 24-bit one at 54.
        const std::uint32_t offBits = 14 + 40 + (work.BitsPerPixel <= 8 ? std::uint32_t(
                                                      std::clamp(work.nColors, 1, 1 << work.BitsPerPixel)) * 4 : 0);
        const std::uint32_t total = std::uint32_t(14 + dib.size());
        const char header[14] = {'B', 'M', char(total), char(total >> 8), char(total >> 16), char(total >> 24),
                                 0, 0, 0, 0, char(offBits), char(offBits >> 8), char(offBits >> 16),
                                 char(offBits >> 24)};
        *out = QByteArray(header, 14) + dib;
        return SUCCESS;
    }
    case FILE_PNG: return qtWrite(&work, "png", 0, out);
    case FILE_JPEG: return qtWrite(&work, "jpeg", qualityFactor, out);
    case FILE_TIF: return qtWrite(&work, "tiff", 0, out);
    case FILE_WEBP: return qtWrite(&work, "webp", qualityFactor, out);
    case FILE_GIF: return magickWrite(&work, "GIF", out);
    case FILE_PCX: return magickWrite(&work, "PCX", out);
    case FILE_TGA: return magickWrite(&work, "TGA", out);
    case FILE_DCX: return magickWrite(&work, "DCX", out);
    case FILE_RAS: return magickWrite(&work, "SUN", out);
    case FILE_PCT: return magickWrite(&work, "PICT", out);
    case FILE_PCD: return magickWrite(&work, "PCD", out); // Photo CD's fixed 768 x 512 base
    default: return ERROR_FEATURE_NOT_SUPPORTED;
    }
}

} // namespace

// Reads the whole file, so the size limit applies to asking as well as to loading.
int L_FileInfo(const QString& file, FILEINFO* info)
{
    if (!info)
        return ERROR_INV_PARAMETER;
    QByteArray data;
    const int result = readFile(file, &data);
    if (result != SUCCESS)
        return result;
    return infoAny(data, info);
}

int L_FileInfoMemory(const void* buffer, std::int64_t size, FILEINFO* info)
{
    if (!info || !buffer || size <= 0 || size > INT_MAX)
        return ERROR_INV_PARAMETER;
    // fromRawData wraps the caller's memory without copying; it has to stay unchanged until the
    // call returns.
    return infoAny(QByteArray::fromRawData(static_cast<const char*>(buffer), qsizetype(size)), info);
}

int L_LoadBitmap(const QString& file, struct_LEAD_Bitmap* bitmap, int bitsPerPixel, int order, FILEINFO* info)
{
    if (!bitmap)
        return ERROR_INV_PARAMETER;
    // Frees the old picture first, so a failed load leaves an empty bitmap and not the previous
    // one.
    L_FreeBitmap(bitmap);
    QByteArray data;
    const int result = readFile(file, &data);
    if (result != SUCCESS)
        return result;
    return loadBytes(data, bitmap, bitsPerPixel, order, info);
}

int L_LoadBitmapMemory(const void* buffer, std::int64_t size, struct_LEAD_Bitmap* bitmap, int bitsPerPixel,
                       int order, FILEINFO* info)
{
    if (!bitmap)
        return ERROR_INV_PARAMETER;
    // Freed before buffer and size are checked, so bad arguments empty the bitmap as well.
    L_FreeBitmap(bitmap);
    if (!buffer || size <= 0 || size > INT_MAX)
        return ERROR_INV_PARAMETER;
    const QByteArray data = QByteArray::fromRawData(static_cast<const char*>(buffer), qsizetype(size));
    return loadBytes(data, bitmap, bitsPerPixel, order, info);
}

int L_SaveBitmap(const QString& file, const struct_LEAD_Bitmap* bitmap, int format, int bitsPerPixel,
                 int qualityFactor)
{
    QByteArray bytes;
    // Encoding is finished before the file is opened: a format or conversion error does not touch
    // the disk.
    const int result = saveBytes(bitmap, format, bitsPerPixel, qualityFactor, &bytes);
    if (result != SUCCESS)
        return result;
    // Through a temporary file, so a failed save leaves an older file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return ERROR_FILE_OPEN;
    // commit() is what replaces the target; when it is not reached, QSaveFile drops its temporary
    // file.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return ERROR_FILE_WRITE;
    return SUCCESS;
}

int L_SaveBitmapMemory(QByteArray* out, const struct_LEAD_Bitmap* bitmap, int format, int bitsPerPixel,
                       int qualityFactor)
{
    return saveBytes(bitmap, format, bitsPerPixel, qualityFactor, out);
}
