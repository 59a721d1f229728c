/*
 * Scales lengths, points and rectangles between document units and device pixels, and adds or
 * subtracts points without overflow. The point and rectangle forms pass their coordinates one by
 * one through DeviceToDoc or DocToDevice, and both of these end in RoundToInt, whose rounding and
 * saturation therefore govern them.
 */
#include "drawing/DocUnits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

// Truncating after adding one half of the sign sends halves away from zero.
// Values beyond the int range (a damaged factor read from a file) saturate
// rather than overflow; NaN gives 0.
int RoundToInt(double value)
{
    if (value == 0 || std::isnan(value))
        return 0;
    const double r = value > 0 ? value + 0.5 : value - 0.5;
    // The range tests must precede the cast, because converting a double outside the int range is
    // undefined.
    if (r >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(r);
}

int DeviceToDoc(double value, double scale)
{
    // Zero stays 0 even at a zero scale; other values divided by a zero scale become infinite and
    // saturate in RoundToInt.
    if (value == 0)
        return 0;
    return RoundToInt(value * 1000 / scale);
}

CPoint& DeviceToDocPoint(CPoint& pt, int x, int y, double scale)
{
    pt.x = DeviceToDoc(double(x), scale);
    pt.y = DeviceToDoc(double(y), scale);
    return pt;
}

int DivideRound(double value, double divisor)
{
    if (value == 0 || divisor == 0)
        return 0;
    return RoundToInt(value / divisor);
}

int DocToDevice(double length, double zoom)
{
    if (length == 0)
        return 0;
    return RoundToInt(length / 1000 * zoom);
}

CPoint& DocToDevicePoint(CPoint& pt, int x, int y, double zoom)
{
    pt.x = DocToDevice(x, zoom);
    pt.y = DocToDevice(y, zoom);
    return pt;
}

CRect& DocToDeviceRect(CRect& rc, int left, int top, int right, int bottom, double zoom)
{
    // Edges are converted rather than the size, so rectangles sharing an edge in document units
    // still share it in pixels.
    rc.SetRect(DocToDevice(left, zoom), DocToDevice(top, zoom), DocToDevice(right, zoom),
               DocToDevice(bottom, zoom));
    return rc;
}

CRect DeviceToDocRect(const RECT& rc, double zoom)
{
    return CRect(DeviceToDoc(rc.left, zoom), DeviceToDoc(rc.top, zoom), DeviceToDoc(rc.right, zoom),
                 DeviceToDoc(rc.bottom, zoom));
}

int TruncLength(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::trunc(std::fmin(std::fmax(value, double(INT_MIN)), double(INT_MAX))));
}

namespace {

// The sums arrive in 64 bits, so 2147483647 + 1 is held at 2147483647 instead of wrapping.
LONG ClampedLong(long long v) { return LONG(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

} // namespace

CPoint ClampedSum(POINT a, POINT b)
{
    return CPoint(ClampedLong((long long)a.x + b.x), ClampedLong((long long)a.y + b.y));
}

CPoint ClampedDiff(POINT a, POINT b)
{
    return CPoint(ClampedLong((long long)a.x - b.x), ClampedLong((long long)a.y - b.y));
}
