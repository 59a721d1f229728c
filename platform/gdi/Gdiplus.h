/*
 * Offers a small set of brush and fill classes on top of CDC. A caller makes a Graphics for a
 * device context and a brush from Color values, then calls a Fill method; the outcome is a Status.
 * The brush carries its own status from construction, and the Graphics reports InvalidParameter
 * when it has no usable context. Page unit, quality and smoothing calls report Ok without storing
 * anything; the compositing mode is kept and affects later fills.
 */
#pragma once
// The alpha fills the program asks of the second drawing interface: solid and
// hatch brushes with alpha colours filling integer polygons and rectangles
// on a device context, within its clip. Start-up and shut-down do nothing.
#include "platform/gdi/CDC.h"

#include <QBrush>

namespace Gdiplus {

using INT = int;
using ARGB = DWORD;
using UINT32 = std::uint32_t;
using ULONG_PTR = std::uintptr_t;

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality {
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
};
enum SmoothingMode { SmoothingModeDefault = 0, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };

class Color {
public:
    // Opaque black, from the initial value of m_argb.
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    // Alpha comes first here, unlike in QColor, where it is last.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    explicit Color(ARGB argb) : m_argb(argb) {}
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }
    BYTE GetA() const { return BYTE(m_argb >> 24); }
    // The cast to BYTE drops the higher channels: 0x80FF0000 >> 16 is 0x80FF, and the low byte
    // 0xFF is red.
    BYTE GetR() const { return BYTE(m_argb >> 16); }
    BYTE GetG() const { return BYTE(m_argb >> 8); }
    BYTE GetB() const { return BYTE(m_argb); }
    ARGB GetValue() const { return m_argb; }
    // COLORREF keeps red in its low byte and ARGB keeps blue there, so the channels are taken one
    // by one. Alpha becomes 255.
    void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

private:
    ARGB m_argb = 0xFF000000;
};

struct Point {
    INT X = 0;
    INT Y = 0;
};

struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

class Brush {
public:
    virtual ~Brush() = default;
    Status GetLastStatus() const { return m_status; }
    const QBrush& Fill() const { return m_brush; }

protected:
    QBrush m_brush;
    Status m_status = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color);
};

// Hatch styles numbered as the hatch table (HatchStyles.h) numbers them.
using HatchStyle = int;

class HatchBrush : public Brush {
public:
    // Without a background argument the gaps between the hatch lines are opaque black, not
    // see-through.
    HatchBrush(HatchStyle style, const Color& foreground, const Color& background = Color(255, 0, 0, 0));
};

class Graphics {
public:
    explicit Graphics(HDC hdc);
    Status GetLastStatus() const { return m_dc ? Ok : InvalidParameter; }
    Status SetPageUnit(Unit) { return Ok; }               // device pixels throughout
    Status SetCompositingQuality(CompositingQuality) { return Ok; }
    Status SetCompositingMode(CompositingMode mode);
    Status SetSmoothingMode(SmoothingMode) { return Ok; }
    Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, const Rect& rect)
    {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }

private:
    Status Fill(const Brush* brush, const QPainterPath& path);
    // Borrowed, not owned: the context must outlive this object. Null when the constructor was
    // given no usable one.
    CDC* m_dc = nullptr;
    CompositingMode m_mode = CompositingModeSourceOver;
};

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus
