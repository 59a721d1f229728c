#pragma once
// What a drawing-object handle points to. A device context keeps the data of
// its selected objects alive through shared pointers, so deleting a selected
// object (or its C++ wrapper going out of scope first) never leaves the
// context with a dangling pointer.
#include "platform/gdi/GdiFontTypes.h"

#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

class CGdiObject;
class RealizedFont;

struct GdiObjectData : std::enable_shared_from_this<GdiObjectData> {
    explicit GdiObjectData(int type_) : type(type_) {}
    virtual ~GdiObjectData() = default;
    const int type; // OBJ_PEN, OBJ_BRUSH, ...
    CGdiObject* owner = nullptr; // the wrapper that created it, while alive
    int stockIndex = -1;
};

struct PenData : GdiObjectData {
    PenData() : GdiObjectData(OBJ_PEN) {}
    int style = PS_SOLID; // full style word: type, end cap, join and dash style
    int width = 0;
    COLORREF color = 0;
    int DashStyle() const { return style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushData : GdiObjectData {
    BrushData() : GdiObjectData(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // BS_PATTERN: 8x8 (or larger) pattern. For a monochrome pattern `mono`
    // holds the bits (true = 1 bit, drawn in the background colour).
    QImage pattern;
    bool monoPattern = false;
};

struct FontData : GdiObjectData {
    FontData() : GdiObjectData(OBJ_FONT) {}
    LOGFONT lf;
    std::shared_ptr<RealizedFont> realized; // resolved once, when first used
};

struct BitmapData : GdiObjectData {
    BitmapData() : GdiObjectData(OBJ_BITMAP) {}
    QImage image; // Format_RGB32 (or ARGB32 when the caller hands one in)
    bool monochrome = false; // black and white only; blits map it through text and background colours
};

struct RgnData : GdiObjectData {
    RgnData() : GdiObjectData(OBJ_REGION) {}
    QRegion region;
};

struct PaletteData : GdiObjectData {
    PaletteData() : GdiObjectData(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

// 0x02BBGGRR and 0x01000000 forms: the high byte is dropped (true colour).
inline QRgb QRgbFromColorRef(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ColorRefFromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
