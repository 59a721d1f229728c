#pragma once
// What a page's metafile conversion keeps while it runs: the GDI objects a
// Windows metafile creates (in the slots its records address), the colour
// mode the receiving group's name asks for, and the group naming. Every
// conversion starts from a fresh state, so that one metafile's switches
// (raster operation, saved states) never reach the next.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/gdi/Metafile.h"

#include <memory>
#include <set>
#include <vector>

// GDI object table entries.
enum : int {
    kTblBrush = 0,
    kTblPen = 1,
    kTblFont = 2,
    kTblPalette = 3,
    kTblTextColor = 4,
    kTblNone = 5, // an empty slot, an index outside the table, or a region
};

class CTblObject : public CObject {
public:
    explicit CTblObject(int kind) : m_nKind(kind) {}
    int m_nKind;
};

class CLogBrush : public CTblObject {
public:
    CLogBrush() : CTblObject(kTblBrush) {}
    UINT m_style = 0; // BS_ values
    COLORREF m_color = 0;
    int m_hatch = 0;
};

class CLogPen : public CTblObject {
public:
    CLogPen() : CTblObject(kTblPen) {}
    int m_style = 0; // PS_ values
    int m_widthX = 0;
    int m_widthY = 0;
    COLORREF m_color = 0;
    bool m_bExtended = false; // an enhanced metafile's extended pen: caps and joins
};

class CLogFont : public CTblObject {
public:
    CLogFont() : CTblObject(kTblFont) {}
    LOGFONT m_lf;
};

class CLogPalette : public CTblObject {
public:
    CLogPalette() : CTblObject(kTblPalette) {}
    WORD m_version = 0x300;
};

class CLogTextColor : public CTblObject {
public:
    CLogTextColor() : CTblObject(kTblTextColor) {}
    COLORREF m_color = 0;
};

// The objects a Windows metafile creates, numbered as the metafile numbers
// them: a new object takes the lowest empty slot.
class CGdiObjectTable {
public:
    // Object indices of a Windows metafile are 16-bit.
    static constexpr int kMaxSlots = 65535;

    // The slot taken, or -1 when the table is full (the object is dropped).
    int Add(std::unique_ptr<CTblObject> object);
    // Enhanced metafiles name the slot themselves.
    void Set(int index, std::unique_ptr<CTblObject> object);
    // Null for an empty slot or an index outside the table.
    CTblObject* Get(int index) const;
    void Delete(int index);
    int KindOf(int index) const;
    void Clear();

private:
    std::vector<std::unique_ptr<CTblObject>> m_slots;
    std::set<int> m_free;
};

// The colours a conversion gives its objects, from the receiving group's
// name: "N&B" black and white, "MONO" and nine digits RRRGGGBBB one colour.
class MetafileColors {
public:
    explicit MetafileColors(const CString& groupName);

    bool IsBlackWhite() const { return m_kind == 1; }
    bool IsMono() const { return m_kind == 2; }
    // The metafile's colour (its own RGB) as the style's colour (0x02 marked).
    COLORREF Pen(COLORREF color) const;
    COLORREF Brush(COLORREF color) const;
    COLORREF Mono() const { return m_mono; }

private:
    int m_kind = 0;
    COLORREF m_mono = 0x02000000;
};

// The name of a group receiving a conversion: "" for mode 0, "N&B" for the
// modes 1 (black and white drops) and 2 (grey pictures), "MONO%09d" with the
// colour value from mode 3 on.
CString MetafileGroupName(int mode, int colorValue);

// A style colour (0x02 marked) from a metafile's COLORREF.
inline COLORREF StyleColor(COLORREF color) { return 0x02000000 | (color & 0xFFFFFF); }

class CComplexDraw;

// No conversion makes more objects than this; later records add nothing.
constexpr int kMaxConvertedObjects = 200000;
// Converted coordinates stay within 5 m of the origin, so that the shapes'
// own differences of them never overflow.
constexpr int kMaxConvertedCoordinate = 500000000;
inline int ConvertedCoordinate(double value)
{
    return value > kMaxConvertedCoordinate    ? kMaxConvertedCoordinate
           : value < -kMaxConvertedCoordinate ? -kMaxConvertedCoordinate
                                              : int(value);
}

// The Windows metafile's drawing records as objects added at the head of
// the group, the larger side of its extent (in its own units) 127 mm; with
// bExtentFromWindow (no placeable header) the window extent records give
// the extent. With a target rectangle (document units) the extent spans it
// instead, as the clip art plays it. False when a record is damaged: the
// caller drops the group.
bool ConvertWindowsMetafile(HMETAFILE hmf, SIZE extent, bool bExtentFromWindow, CComplexDraw* pGroup,
                            const RECT* pTarget = nullptr);
// The outlines that the enhanced metafile draws as paths, as figures added
// at the head of the group, its frame's larger side 50 mm; with a target
// rectangle (document units) the frame spans it. False when the metafile
// is damaged or has no frame.
bool ConvertEnhancedMetafile(HENHMETAFILE hemf, CComplexDraw* pGroup, const RECT* pTarget = nullptr);
