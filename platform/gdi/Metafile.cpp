// Metafile handles: header checks, copies, files.
#include "platform/gdi/Metafile.h"

#include "platform/afx/CString.h"
#include "platform/gdi/MetafileRecords.h"

#include <QFile>

#include <algorithm>

using metafile::Cursor;

namespace {

// The Windows-metafile header at the start of bytes, when it holds.
bool ParseMetaHeader(const unsigned char* bytes, size_t size, METAHEADER* out)
{
    // The reads below take 18 bytes, so shorter input is turned away first. The result is written
    // only after the checks pass.
    if (!bytes || size < metafile::kMetaHeaderBytes)
        return false;
    Cursor c(bytes, size);
    METAHEADER h;
    h.mtType = c.U16();
    h.mtHeaderSize = c.U16();
    h.mtVersion = c.U16();
    h.mtSize = c.U32();
    h.mtNoObjects = c.U16();
    h.mtMaxRecord = c.U32();
    h.mtNoParameters = c.U16();
    if ((h.mtType != 1 && h.mtType != 2) || (h.mtVersion != 0x0100 && h.mtVersion != 0x0300))
        return false;
    // Counted in 16-bit words: nine words are the 18 bytes just read.
    if (h.mtHeaderSize != 9)
        return false;
    *out = h;
    return true;
}

// Reads the 88 bytes of the basic enhanced header in stored order, field by field, so padding in
// ENHMETAHEADER does not matter. The caller's header is left untouched on failure.
bool ParseEnhHeader(const unsigned char* bytes, size_t size, ENHMETAHEADER* out)
{
    if (!bytes || size < metafile::kEnhHeaderMinBytes)
        return false;
    Cursor c(bytes, size);
    ENHMETAHEADER h;
    h.iType = c.U32();
    h.nSize = c.U32();
    for (RECT* r : {&h.rclBounds, &h.rclFrame}) {
        r->left = c.S32();
        r->top = c.S32();
        r->right = c.S32();
        r->bottom = c.S32();
    }
    h.dSignature = c.U32();
    h.nVersion = c.U32();
    h.nBytes = c.U32();
    h.nRecords = c.U32();
    h.nHandles = c.U16();
    h.sReserved = c.U16();
    h.nDescription = c.U32();
    h.offDescription = c.U32();
    h.nPalEntries = c.U32();
    h.szlDevice.cx = c.S32();
    h.szlDevice.cy = c.S32();
    h.szlMillimeters.cx = c.S32();
    h.szlMillimeters.cy = c.S32();
    if (h.iType != 1 || h.dSignature != metafile::kEnhSignature)
        return false;
    // Keeps header <= whole metafile <= buffer. SetEnhMetaFileBits copies nBytes bytes on the
    // strength of this check: a header stating 5000 bytes in a 4800-byte buffer fails here.
    if (h.nSize < metafile::kEnhHeaderMinBytes || h.nSize % 4 != 0 || h.nSize > h.nBytes ||
        h.nBytes > size)
        return false;
    *out = h;
    return true;
}

// A null path, a file that does not open and one above the cap all give an empty array, so the
// caller cannot tell them apart.
QByteArray ReadWhole(LPCTSTR path)
{
    if (!path)
        return {};
    QFile file(CString(path).ToQString());
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kMetafileMaxBytes))
        return {};
    return file.readAll();
}

} // namespace

HMETAFILE MetaFileFromBytes(std::vector<unsigned char> bytes)
{
    METAHEADER header;
    if (bytes.size() > kMetafileMaxBytes || !ParseMetaHeader(bytes.data(), bytes.size(), &header))
        return nullptr;
    // mtSize counts 16-bit words: 600 means 1200 bytes. A 1300-byte input is then cut to 1200, and
    // an 1100-byte one is refused. Widening before the multiplication keeps a large count from
    // wrapping at 32 bits.
    const size_t stated = size_t(header.mtSize) * 2;
    if (stated < metafile::kMetaHeaderBytes || stated > bytes.size())
        return nullptr;
    bytes.resize(stated);
    // The caller owns the new object and releases it with DeleteMetaFile.
    return new MetaFileData{std::move(bytes), header};
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits)
{
    // Checked before the vector is built, so an oversized request costs no copy.
    if (!bits || size < metafile::kMetaHeaderBytes || size > kMetafileMaxBytes)
        return nullptr;
    return MetaFileFromBytes(std::vector<unsigned char>(bits, bits + size));
}

UINT GetMetaFileBitsEx(HMETAFILE hmf, UINT size, void* buffer)
{
    if (!hmf)
        return 0;
    const UINT total = UINT(hmf->bytes.size());
    // A null buffer asks for the size needed. With a buffer, at most size bytes are copied, so a
    // small one receives a truncated metafile and the return value tells how much.
    if (!buffer)
        return total;
    const UINT n = std::min(size, total);
    std::memcpy(buffer, hmf->bytes.data(), n);
    return n;
}

HMETAFILE CopyMetaFile(HMETAFILE hmf, LPCTSTR fileName)
{
    // Copies are made in memory only; a request that names a file gets null.
    if (!hmf || fileName)
        return nullptr;
    return new MetaFileData(*hmf);
}

BOOL DeleteMetaFile(HMETAFILE hmf)
{
    delete hmf;
    return hmf != nullptr;
}

// Loads a Windows metafile with or without a placeable header in front. The output values are
// written only on success. A null result with message 0 means there was no path or the file did
// not open; other failures set a METAFILE_ code.
HMETAFILE ReadPlaceableMetafile(LPCTSTR path, int* extentWidth, int* extentHeight, int* unitsPerInch,
                                POINT* origin, UINT* message)
{
    // Stands in when the caller passes no message, so the code below can set error without testing
    // for null.
    UINT ignored = 0;
    UINT& error = message ? *message : ignored;
    error = 0;
    if (!path)
        return nullptr;
    QFile file(CString(path).ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(qint64(metafile::kPlaceableHeaderBytes));
    if (head.size() < qsizetype(metafile::kPlaceableHeaderBytes)) {
        error = METAFILE_BAD_PLACEABLE;
        return nullptr;
    }
    Cursor c(reinterpret_cast<const unsigned char*>(head.constData()), size_t(head.size()));
    // Used when there is no placeable header: 1000 units at 1000 per inch, a picture one inch
    // square.
    int width = 1000, height = 1000, inch = 1000;
    qint64 start = 0;
    if (c.U32() == metafile::kPlaceableKey) {
        c.Skip(2); // handle
        const int left = c.S16(), top = c.S16(), right = c.S16(), bottom = c.S16();
        inch = c.U16();
        // A picture of no units per inch has no size: the header is damaged.
        if (inch == 0) {
            error = METAFILE_BAD_PLACEABLE;
            return nullptr;
        }
        // The sides may be stored in either order, so left 1500 and right 500 still give a width
        // of 1000.
        width = std::abs(right - left);
        height = std::abs(bottom - top);
        start = qint64(metafile::kPlaceableHeaderBytes);
    }
    // The first read has already moved the position; this goes back to 0 for a bare metafile or to
    // just behind the placeable header.
    if (!file.seek(start)) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
    }
    const QByteArray headerBytes = file.read(qint64(metafile::kMetaHeaderBytes));
    METAHEADER header;
    if (headerBytes.size() < qsizetype(metafile::kMetaHeaderBytes) ||
        !ParseMetaHeader(reinterpret_cast<const unsigned char*>(headerBytes.constData()),
                         size_t(headerBytes.size()), &header)) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
    }
    // The stated size is believed only within the file and the cap. Some
    // writers count the placeable header in it too.
    qint64 size = qint64(header.mtSize) * 2;
    // With a 22-byte placeable header in a 1022-byte file, 1000 bytes remain. A stated 1022
    // exceeds that but not the file, so it is taken to include the header and becomes 1000.
    const bool countsPlaceable = start > 0 && size > fileSize - start && size <= fileSize;
    if (countsPlaceable)
        size -= start;
    if (size > fileSize - start || size > qint64(kMetafileMaxBytes)) {
        error = METAFILE_NO_MEMORY;
        return nullptr;
    }
    // A tiny stated size, or one reduced by the subtraction above, can end up shorter than the
    // header itself.
    if (size < qint64(metafile::kMetaHeaderBytes)) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
    }
    std::vector<unsigned char> bytes(size_t(size), 0);
    if (!file.seek(start) || file.read(reinterpret_cast<char*>(bytes.data()), size) != size) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
    }
    // mtSize lies at byte 6, behind three 16-bit fields, low byte first. It must be rewritten to
    // the reduced count (500 words in the example above), because MetaFileFromBytes refuses a
    // stated size larger than the bytes it gets.
    if (countsPlaceable) {
        const quint32 words = quint32(size / 2);
        for (int i = 0; i < 4; ++i)
            bytes[6 + size_t(i)] = static_cast<unsigned char>(words >> (8 * i));
    }
    HMETAFILE hmf = MetaFileFromBytes(std::move(bytes));
    if (!hmf) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
    }
    if (extentWidth)
        *extentWidth = width;
    if (extentHeight)
        *extentHeight = height;
    if (unitsPerInch)
        *unitsPerInch = inch;
    if (origin)
        *origin = POINT{0, 0};
    return hmf;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits)
{
    ENHMETAHEADER header;
    if (!bits || size > kMetafileMaxBytes || !ParseEnhHeader(bits, size, &header))
        return nullptr;
    // Takes nBytes rather than size, so bytes after the metafile's stated end are dropped. The
    // caller owns the result.
    return new EnhMetaFileData{std::vector<unsigned char>(bits, bits + header.nBytes), header};
}

UINT GetEnhMetaFileBits(HENHMETAFILE hemf, UINT size, BYTE* buffer)
{
    if (!hemf)
        return 0;
    const UINT total = UINT(hemf->bytes.size());
    if (!buffer)
        return total;
    const UINT n = std::min(size, total);
    std::memcpy(buffer, hemf->bytes.data(), n);
    return n;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT size, ENHMETAHEADER* header)
{
    if (!hemf)
        return 0;
    if (!header)
        return UINT(sizeof(ENHMETAHEADER));
    // Hands out the parsed header, cut to the smaller of the caller's size and the structure; a
    // description stored behind it is not included.
    const UINT n = std::min<UINT>(size, UINT(sizeof(ENHMETAHEADER)));
    std::memcpy(static_cast<void*>(header), &hemf->header, n);
    return n;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE hemf, LPCTSTR fileName)
{
    if (!hemf || fileName)
        return nullptr;
    return new EnhMetaFileData(*hemf);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hemf)
{
    delete hemf;
    return hemf != nullptr;
}

HENHMETAFILE OpenEnhancedMetafile(LPCTSTR path)
{
    const QByteArray bytes = ReadWhole(path);
    // An empty read needs no test here: size 0 fails the header check and gives null.
    return SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.constData()));
}

namespace metafile {

namespace {

// Appends the low bytes of v, lowest first: 40 in four bytes becomes 28 00 00 00 in hex.
void PutLE(std::vector<unsigned char>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A packed DIB's header that reads: its size, sides and depth within reason.
bool LooksLikeDib(const unsigned char* data, size_t size)
{
    Cursor c(data, size);
    const uint32_t header = c.U32();
    // The old 12-byte header is accepted by its length alone; the longer forms have their fields
    // checked below.
    if (header == 12)
        return size >= 12;
    if (header != 40 && header != 108 && header != 124)
        return false;
    const int32_t width = int32_t(c.U32()), height = int32_t(c.U32());
    const uint16_t planes = c.U16(), depth = c.U16();
    // A negative height is valid and means rows stored from the top, so only zero is refused.
    return !c.Failed() && width > 0 && height != 0 && planes == 1 &&
           (depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32);
}

} // namespace

// Returns a packed DIB: a copy when the data already is one, otherwise one rebuilt from the older
// device bitmap layout with a grey palette for depths up to 8. Empty when the data fits neither
// form.
std::vector<unsigned char> RecordBitmapAsDib(const unsigned char* data, size_t size)
{
    if (!data)
        return {};
    if (LooksLikeDib(data, size))
        return std::vector<unsigned char>(data, data + size);
    Cursor c(data, size);
    c.U16(); // type
    const int width = c.S16(), height = c.S16(), stride = c.S16();
    const int planes = c.U8(), depth = c.U8();
    constexpr int kMaxSide = 32767;
    if (c.Failed() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || planes != 1 ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
        return {};
    // Rounded up to whole bytes: 10 pixels of 1 bit need 2. The DIB's rows are further padded to a
    // multiple of four, so each takes 4.
    const size_t rowBytes = (size_t(width) * size_t(depth) + 7) / 8;
    // The first 32 bits of the bits after the header are a pointer in the record's form.
    const size_t header = 10, pointer = 4;
    // The pointer is assumed present when the data is long enough for it. With stride 2 and height
    // 8, 30 bytes or more put the bits at 14, fewer at 10.
    const size_t bitsAt = size >= header + pointer + size_t(stride) * size_t(height) ? header + pointer : header;
    // The stride must cover a full row and the rows must lie within the data; the copy loop at the
    // end relies on both.
    if (stride < 0 || size_t(stride) < rowBytes || size < bitsAt + size_t(stride) * size_t(height))
        return {};
    const int colours = depth <= 8 ? 1 << depth : 0;
    const size_t dibStride = (rowBytes + 3) & ~size_t(3);
    std::vector<unsigned char> dib;
    dib.reserve(40 + size_t(colours) * 4 + dibStride * size_t(height));
    PutLE(dib, 40, 4);
    PutLE(dib, uint32_t(width), 4);
    // The negative height lets the rows be copied in their present order instead of being flipped.
    PutLE(dib, uint32_t(-height), 4); // rows from the top
    PutLE(dib, 1, 2);
    PutLE(dib, uint32_t(depth), 2);
    PutLE(dib, 0, 4); // no compression
    PutLE(dib, uint32_t(dibStride * size_t(height)), 4);
    PutLE(dib, 0, 4);
    PutLE(dib, 0, 4);
    PutLE(dib, uint32_t(colours), 4);
    PutLE(dib, 0, 4);
    for (int i = 0; i < colours; ++i) {
        // A monochrome bitmap's 0 is black and 1 white; deeper ones step from black to white.
        const uint8_t grey = uint8_t(i * 255 / (colours - 1));
        PutLE(dib, uint32_t(grey) | uint32_t(grey) << 8 | uint32_t(grey) << 16, 4);
    }
    const unsigned char* bits = data + bitsAt;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bits + size_t(y) * size_t(stride);
        // Just the pixel bytes are taken; the source's own row padding is left out and replaced by
        // zeros up to dibStride.
        dib.insert(dib.end(), row, row + rowBytes);
        dib.insert(dib.end(), dibStride - rowBytes, 0);
    }
    return dib;
}

} // namespace metafile
