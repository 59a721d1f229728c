#pragma once
// Figure records written out by hand, whole objects of any format version:
// the page-object part with a zero style record, an empty composite part
// and the figure's own part from a description of its parts and points.
#include "tests/drawing/ArchiveBytes.h"

#include <vector>

namespace figure_test {

using pavo_test::Bytes;
using pavo_test::Rec;

struct FigurePoint {
    LONG x, y;
    BYTE kind;
};

struct FigureRecord {
    int version = 10;
    float zoom = 1.0f;
    // Counts as stored; by default the sums of the parts below.
    DWORD pointCount = DWORD(-2), outlineCount = DWORD(-2), partCount = DWORD(-2);
    DWORD firstPartPoints = DWORD(-2); // row 0 of the point columns
    std::vector<std::vector<FigurePoint>> parts;
    std::vector<BYTE> closed;        // per part; 0 when missing
    std::vector<POINT> outline;      // all outline points
    std::vector<DWORD> outlineCounts; // per part
    // Old extrusion block (versions below 9).
    BYTE extrusionFlag = 0, extrusionType = 0;
    float extrusionDx = 0.0f;
    DWORD styleFillColor = 0; // of the style record read again below version 6
    bool withFill = true;      // a fill object when every part is closed
    Bytes fillObject;          // its bytes; by default an empty surface
    Bytes partObjects;         // the parts' objects, as stored
};

inline Bytes TransformRecord()
{
    Rec r;
    r.f32(1.0f).f32(0.0f).l(0).l(0).f32(0.0f).f32(1.0f).l(0).l(0);
    return r.bytes;
}

inline void StyleRecord(Rec& r, int version, DWORD fillColor)
{
    for (int i = 0; i < 13; ++i)
        r.dw(i == 6 ? fillColor : 0);
    if (version >= 6)
        r.dw(0).dw(0).l(0).l(0);
    if (version >= 9)
        r.dw(0).dw(0);
}

// The figure's own part.
inline Bytes FigurePart(const FigureRecord& f)
{
    DWORD points = 0, outline = 0;
    for (const auto& part : f.parts)
        points += DWORD(part.size());
    for (DWORD n : f.outlineCounts)
        outline += n;
    Rec r;
    r.l(0).l(0).l(0).l(0).l(0).l(0); // aux, tracked bottom, bottom points
    const DWORD partCount = f.partCount != DWORD(-2) ? f.partCount : DWORD(f.parts.size());
    r.dw(f.pointCount != DWORD(-2) ? f.pointCount : points);
    r.dw(f.outlineCount != DWORD(-2) ? f.outlineCount : outline);
    r.dw(partCount).dw(partCount); // current and base parts
    r.dw(f.pointCount != DWORD(-2) ? f.pointCount : points);
    r.f32(f.zoom);
    if (f.version < 9)
        r.f32(f.extrusionDx).f32(0.0f).dw(4).f32(1.0f).b(f.extrusionFlag).b(f.extrusionType);
    bool allClosed = true;
    for (size_t i = 0; i < 100; ++i) {
        DWORD n = i < f.parts.size() ? DWORD(f.parts[i].size()) : 0;
        if (i == 0 && f.firstPartPoints != DWORD(-2))
            n = f.firstPartPoints;
        const DWORD o = i < f.outlineCounts.size() ? f.outlineCounts[i] : 0;
        const BYTE c = i < f.closed.size() ? f.closed[i] : 0;
        if (i < f.parts.size() && !c)
            allClosed = false;
        r.dw(n).dw(o).dw(n).b(c).b(c);
    }
    for (const auto& part : f.parts)
        for (const FigurePoint& p : part)
            r.l(p.x).l(p.y).l(p.x).l(p.y).b(p.kind).b(p.kind);
    for (const POINT& p : f.outline)
        r.l(p.x).l(p.y);
    if (allClosed && f.withFill) {
        if (f.parts.empty())
            r.w(0);
        else
            r.append(f.fillObject);
    }
    r.append(f.partObjects);
    if (f.version < 6)
        StyleRecord(r, f.version, f.styleFillColor);
    r.w(0); // no extrusion faces
    if (f.version < 9)
        r.append(TransformRecord());
    return r.bytes;
}

// A whole object: class tag, page-object and composite parts, figure part.
inline Bytes FigureObject(const FigureRecord& f)
{
    const int v = f.version;
    Rec r;
    r.newClass("CFigure", WORD(v));
    r.l(0).l(0).l(0).l(0); // rectangle
    if (v < 6)
        r.dw(0).dw(0).dw(0).dw(0);
    r.dw(0).dw(0).dw(0).b(0); // handles, clones, transformed, name
    if (v >= 6) {
        r.dw(0).dw(0).dw(0).b(0); // wrap, lock level
        if (v >= 8)
            r.b(0);
        StyleRecord(r, v, 0);
        if (v >= 9)
            r.raw(0.0).raw(0.0).raw(1.0).l(0).l(-1);
    }
    r.w(0).w(0); // transformations, clones
    if (v < 9)
        r.f32(0.0f).f32(0.0f).dw(4).f32(1.0f).b(0).b(0);
    if (v >= 6)
        r.dw(0); // complex type
    r.w(0).w(0).w(0);
    if (v < 6)
        StyleRecord(r, v, 0);
    r.append(TransformRecord());
    r.append(FigurePart(f));
    return r.bytes;
}

} // namespace figure_test
