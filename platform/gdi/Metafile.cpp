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
    if (h.mtHeaderSize != 9)
        return false;
    *out = h;
    return true;
}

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
    if (h.nSize < metafile::kEnhHeaderMinBytes || h.nSize % 4 != 0 || h.nSize > h.nBytes ||
        h.nBytes > size)
        return false;
    *out = h;
    return true;
}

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
    const size_t stated = size_t(header.mtSize) * 2;
    if (stated < metafile::kMetaHeaderBytes || stated > bytes.size())
        return nullptr;
    bytes.resize(stated);
    return new MetaFileData{std::move(bytes), header};
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits)
{
    if (!bits || size < metafile::kMetaHeaderBytes || size > kMetafileMaxBytes)
        return nullptr;
    return MetaFileFromBytes(std::vector<unsigned char>(bits, bits + size));
}

UINT GetMetaFileBitsEx(HMETAFILE hmf, UINT size, void* buffer)
{
    if (!hmf)
        return 0;
    const UINT total = UINT(hmf->bytes.size());
    if (!buffer)
        return total;
    const UINT n = std::min(size, total);
    std::memcpy(buffer, hmf->bytes.data(), n);
    return n;
}

HMETAFILE CopyMetaFile(HMETAFILE hmf, LPCTSTR fileName)
{
    if (!hmf || fileName)
        return nullptr;
    return new MetaFileData(*hmf);
}

BOOL DeleteMetaFile(HMETAFILE hmf)
{
    delete hmf;
    return hmf != nullptr;
}

HMETAFILE ReadPlaceableMetafile(LPCTSTR path, int* extentWidth, int* extentHeight, int* unitsPerInch,
                                POINT* origin, UINT* message)
{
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
        width = std::abs(right - left);
        height = std::abs(bottom - top);
        start = qint64(metafile::kPlaceableHeaderBytes);
    }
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
    // The stated size is believed only within the file and the cap.
    const qint64 size = qint64(header.mtSize) * 2;
    if (size > fileSize - start || size > qint64(kMetafileMaxBytes)) {
        error = METAFILE_NO_MEMORY;
        return nullptr;
    }
    if (size < qint64(metafile::kMetaHeaderBytes)) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
    }
    std::vector<unsigned char> bytes(size_t(size), 0);
    if (!file.seek(start) || file.read(reinterpret_cast<char*>(bytes.data()), size) != size) {
        error = METAFILE_BAD_HEADER;
        return nullptr;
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
    return SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.constData()));
}
