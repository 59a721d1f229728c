/*
 * Gives points, sizes and rectangles value arithmetic over plain structs that hold the
 * coordinates. The classes add no fields, so they convert both ways with those structs. A
 * difference of points is a size, and a size moves a point or spans a rectangle. Rectangle moves
 * go through OffsetRect, and growing or shrinking through the four-sided InflateRect. Constructors
 * keep the edges as given, so width and height can be negative until NormalizeRect runs.
 */
#pragma once
// CPoint, CSize and CRect with the framework's semantics: rectangles are
// half-open (right and bottom excluded) and empty when width or height <= 0.
#include "platform/afx/AfxTypes.h"

#include <cstdint>

// Coordinate arithmetic wraps in 32 bits, as the platform's did: damaged
// files can hold any value, and wrapping keeps that defined.
constexpr LONG WrapAdd(LONG a, LONG b) { return LONG(uint32_t(a) + uint32_t(b)); }
// Unsigned subtraction is modular: WrapSub(-2147483648, 1) gives 2147483647.
constexpr LONG WrapSub(LONG a, LONG b) { return LONG(uint32_t(a) - uint32_t(b)); }

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : SIZE{x, y} {}
    constexpr CSize(SIZE s) : SIZE(s) {}
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    constexpr CSize operator+(CSize o) const { return CSize(WrapAdd(cx, o.cx), WrapAdd(cy, o.cy)); }
    constexpr CSize operator-(CSize o) const { return CSize(WrapSub(cx, o.cx), WrapSub(cy, o.cy)); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
    CSize& operator+=(CSize o) { cx = WrapAdd(cx, o.cx); cy = WrapAdd(cy, o.cy); return *this; }
    CSize& operator-=(CSize o) { cx = WrapSub(cx, o.cx); cy = WrapSub(cy, o.cy); return *this; }
};

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT p) : POINT(p) {}
    // Explicit, so that adding a plain SIZE to a point picks the CSize overload and is not
    // ambiguous.
    constexpr explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    void SetPoint(int x_, int y_) { x = x_; y = y_; }
    void Offset(int dx, int dy) { x = WrapAdd(x, dx); y = WrapAdd(y, dy); }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr CPoint operator+(CSize s) const { return CPoint(WrapAdd(x, s.cx), WrapAdd(y, s.cy)); }
    constexpr CPoint operator-(CSize s) const { return CPoint(WrapSub(x, s.cx), WrapSub(y, s.cy)); }
    // (10, 5) minus (3, 7) gives the size (7, -2).
    constexpr CSize operator-(CPoint p) const { return CSize(WrapSub(x, p.x), WrapSub(y, p.y)); }
    constexpr CPoint operator+(CPoint p) const { return CPoint(WrapAdd(x, p.x), WrapAdd(y, p.y)); }
    constexpr CPoint operator-() const { return CPoint(WrapSub(0, x), WrapSub(0, y)); }
    CPoint& operator+=(CSize s) { Offset(s.cx, s.cy); return *this; }
    CPoint& operator-=(CSize s) { *this = *this - s; return *this; }
    CPoint& operator+=(CPoint p) { Offset(p.x, p.y); return *this; }
    CPoint& operator-=(CPoint p) { x = WrapSub(x, p.x); y = WrapSub(y, p.y); return *this; }
};

class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, WrapAdd(topLeft.x, size.cx), WrapAdd(topLeft.y, size.cy)} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative for reversed edges. A span too wide for 32 bits wraps to negative as well: left
    // -2147483648 and right 1 give -2147483647, so IsRectEmpty reports such a rectangle as empty.
    constexpr int Width() const { return WrapSub(right, left); }
    constexpr int Height() const { return WrapSub(bottom, top); }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // The sum is taken in 64 bits so it cannot overflow. Division truncates towards zero: edges 0
    // and 3 give 1, edges -3 and 0 give -1.
    constexpr CPoint CenterPoint() const { return CPoint(LONG((int64_t(left) + right) / 2), LONG((int64_t(top) + bottom) / 2)); }

    constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    // Stricter than empty: 5, 5, 5, 9 has no width but is not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool PtInRect(POINT p) const
    {
        // Reversed edges contain no point, since x cannot be both at least left and below a
        // smaller right.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // r must point to a rectangle; there is no null check.
    void CopyRect(const RECT* r) { *this = *r; }
    void NormalizeRect();
    // Both sides move, so a width of 10 inflated by 2 becomes 14.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b)
    {
        left = WrapSub(left, l);
        top = WrapSub(top, t);
        right = WrapAdd(right, r);
        bottom = WrapAdd(bottom, b);
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    // Both edges of a pair move by the same amount modulo 2^32, so the size stays the same even if
    // an edge wraps.
    void OffsetRect(int dx, int dy)
    {
        left = WrapAdd(left, dx);
        right = WrapAdd(right, dx);
        top = WrapAdd(top, dy);
        bottom = WrapAdd(bottom, dy);
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Adding x - left to left gives exactly x, even when the difference wraps.
    void MoveToXY(int x, int y) { OffsetRect(WrapSub(x, left), WrapSub(y, top)); }
    // Both return whether the result is non-empty; an empty result is set to zero.
    bool IntersectRect(const RECT& a, const RECT& b);
    bool UnionRect(const RECT& a, const RECT& b);

    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    // WrapSub(0, x) negates without overflow, even for the lowest LONG.
    CRect& operator-=(POINT p) { OffsetRect(WrapSub(0, p.x), WrapSub(0, p.y)); return *this; }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(WrapSub(0, p.x), WrapSub(0, p.y)); return r; }
    CRect operator&(const CRect& o) const { CRect r; r.IntersectRect(*this, o); return r; }
    // The bounding rectangle, which can cover area that lies in neither operand.
    CRect operator|(const CRect& o) const { CRect r; r.UnionRect(*this, o); return r; }
    CRect& operator&=(const CRect& o) { IntersectRect(*this, o); return *this; }
    CRect& operator|=(const CRect& o) { UnionRect(*this, o); return *this; }
};
