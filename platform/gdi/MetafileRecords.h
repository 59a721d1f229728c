#pragma once
// What the Windows-metafile writer (CMetaFileDC) and the metafile reader and
// player share: the record function codes, the header sizes, and a cursor
// that reads little-endian values without ever leaving its record.
#include "platform/gdi/GdiFontTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace metafile {

// Function codes of Windows-metafile records (the high byte is the
// parameter count hint, the low byte names the record).
enum : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

constexpr size_t kMetaHeaderBytes = 18;     // the Windows-metafile header
constexpr size_t kPlaceableHeaderBytes = 22; // the placeable header before it
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kEnhHeaderMinBytes = 88;    // the enhanced header up to its millimetre size
constexpr uint32_t kEnhSignature = 0x464D4520; // " EMF"

// Little-endian reads within [data, data + size). A read past the end
// answers 0 and marks the cursor failed, so a damaged record yields zeros,
// never bytes of its neighbour.
class Cursor {
public:
    Cursor(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t U8() { return Take(1) ? m_data[m_at - 1] : 0; }
    uint16_t U16()
    {
        if (!Take(2))
            return 0;
        return uint16_t(m_data[m_at - 2] | (m_data[m_at - 1] << 8));
    }
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32()
    {
        if (!Take(4))
            return 0;
        const unsigned char* p = m_data + m_at - 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t S32() { return int32_t(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // n bytes in place, or null (and failed) when fewer are left.
    const unsigned char* Bytes(size_t n) { return Take(n) ? m_data + m_at - n : nullptr; }
    void Skip(size_t n) { Take(n); }
    // Moves to an offset from the start; past the end fails.
    void Seek(size_t at)
    {
        if (at > m_size) {
            m_failed = true;
            m_at = m_size;
        } else {
            m_at = at;
        }
    }

    size_t Left() const { return m_size - m_at; }
    size_t Offset() const { return m_at; }
    bool Failed() const { return m_failed; }
    const unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    bool Take(size_t n)
    {
        if (n > m_size - m_at) {
            m_failed = true;
            m_at = m_size;
            return false;
        }
        m_at += n;
        return true;
    }

    const unsigned char* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_failed = false;
};

// A font record's fields before its face name: five numbers (16 bits in a
// Windows metafile, 32 in an enhanced one) and eight bytes.
template <class Number> void ReadLogFontHead(Cursor& c, LOGFONT& lf, Number (Cursor::*number)())
{
    lf.lfHeight = (c.*number)();
    lf.lfWidth = (c.*number)();
    lf.lfEscapement = (c.*number)();
    lf.lfOrientation = (c.*number)();
    lf.lfWeight = (c.*number)();
    lf.lfItalic = c.U8();
    lf.lfUnderline = c.U8();
    lf.lfStrikeOut = c.U8();
    lf.lfCharSet = c.U8();
    lf.lfOutPrecision = c.U8();
    lf.lfClipPrecision = c.U8();
    lf.lfQuality = c.U8();
    lf.lfPitchAndFamily = c.U8();
}

// The bitmap of an old-form BITBLT or STRETCHBLT record (a device-dependent
// bitmap: type, width, height, bytes per row, planes, bits per pixel, then
// its rows from the top) as a packed DIB drawn from the top; a record that
// already holds a packed DIB is taken as it is. Empty when neither reads:
// one plane of 1, 4, 8, 24 or 32 bits, rows inside the record. The 4- and
// 8-bit forms carry no colours of their own: they read as grey steps.
std::vector<unsigned char> RecordBitmapAsDib(const unsigned char* data, size_t size);

} // namespace metafile
