#pragma once
// The rounding and 16.16 fixed-point helpers of graphic text. Graphic text
// rounds by adding one half and truncating toward zero, unlike the view's
// conversions (halves away from zero): a negative value moves toward zero.
#include "platform/gdi/GdiFontTypes.h"

#include <cstdint>

// Truncated toward zero, held within the int range (NaN gives 0): spacing
// percentages times long advances may pass it.
inline int GtClampInt(double v)
{
    if (!(v == v))
        return 0;
    return v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(v);
}

// a - b and a + b per axis, held within the int range: a damaged file's
// transform can carry a point past it.
inline POINT GtPointDiff(POINT a, POINT b)
{
    return POINT{GtClampInt(double(a.x) - b.x), GtClampInt(double(a.y) - b.y)};
}
inline POINT GtPointSum(POINT a, POINT b)
{
    return POINT{GtClampInt(double(a.x) + b.x), GtClampInt(double(a.y) + b.y)};
}

// v + 0.5, truncated toward zero.
inline int GtRound(double v) { return static_cast<int>(v + 0.5); }

// A native fixed value as one signed 32-bit number.
inline int32_t FixedValue(FIXED f)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(f.value)) << 16 | f.fract);
}

// 16.16 fixed point, truncated toward zero.
inline int32_t DoubleToFixed(double v) { return static_cast<int32_t>(v * 65536.0); }

// The integer part, plus 1 when the fraction is one half or more.
inline int FixedToInt(int32_t fixed)
{
    const int whole = static_cast<int>(fixed >> 16); // arithmetic: the floor
    return (fixed & 0xFFFF) >= 0x8000 ? whole + 1 : whole;
}

// (a + b) / 2, the halving toward zero, without overflow.
inline int32_t FixedMidpoint(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}
