// A drawing recorded as a placeable metafile.
#include "document/MetafileExport.h"

#include "drawing/DocUnits.h"
#include "platform/gdi/CMetaFileDC.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr double kInchZoom = 0.3937; // thousandths of an inch per 1000 document units

// The 22-byte placeable header: key, handle, bounds, units per inch,
// reserved word and the XOR of the ten words before the checksum.
std::vector<unsigned char> PlaceableHeader(int width, int height, int unitsPerInch)
{
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(width), uint16_t(height),
                                uint16_t(unitsPerInch), 0, 0};
    uint16_t checksum = 0;
    for (uint16_t w : words)
        checksum ^= w;
    std::vector<unsigned char> out;
    for (uint16_t w : words) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    }
    out.push_back(uint8_t(checksum & 0xFF));
    out.push_back(uint8_t(checksum >> 8));
    return out;
}

// Metafile bounds are 16-bit: while the selection does not fit at 1000
// units per inch, fewer units per inch are used.
void MetafileUnitsFor(const CRect& r, int& unitsPerInch, int& width, int& height)
{
    unitsPerInch = 1000;
    for (;;) {
        const double zoom = kInchZoom * unitsPerInch / 1000;
        width = DocToDevice(double(r.right) - r.left, zoom);
        height = DocToDevice(double(r.bottom) - r.top, zoom);
        if ((width <= 32767 && height <= 32767) || unitsPerInch <= 1)
            return;
        const int largest = std::max(width, height);
        unitsPerInch = std::max(1, std::min(unitsPerInch - 1,
                                            int(double(unitsPerInch) * 32767 / largest)));
    }
}

} // namespace

std::vector<unsigned char> RecordPlaceableMetafile(const CRect& r,
                                                   const std::function<void(CDC*, double)>& draw)
{
    int unitsPerInch = 1000, width = 0, height = 0;
    MetafileUnitsFor(r, unitsPerInch, width, height);
    CMetaFileDC dc;
    dc.Create();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(width, height);
    dc.SetWindowOrg(0, 0);
    draw(&dc, kInchZoom * unitsPerInch / 1000);
    const std::unique_ptr<MetaFileData, BOOL (*)(HMETAFILE)> metafile(dc.Close(), DeleteMetaFile);
    std::vector<unsigned char> bytes = PlaceableHeader(width, height, unitsPerInch);
    const size_t head = bytes.size();
    bytes.resize(head + GetMetaFileBitsEx(metafile.get(), 0, nullptr));
    GetMetaFileBitsEx(metafile.get(), UINT(bytes.size() - head), bytes.data() + head);
    return bytes;
}
