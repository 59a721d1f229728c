#pragma once
// The native glyph outline form: for each contour a TTPOLYGONHEADER followed
// by TTPOLYCURVE records (lines, and quadratic splines whose consecutive
// control points imply the on-curve midpoints between them), 16.16 fixed
// point, y upwards. Cubic segments are approximated by quadratic ones, as
// readers of this form expect only lines and quadratic splines.
#include "platform/gdi/GdiFontTypes.h"

#include <QPointF>
#include <QTransform>
#include <vector>

class NativeOutline {
public:
    enum PointKind : char { OnCurve = 0, Conic = 1, Cubic = 2 };
    struct Input {
        std::vector<QPointF> points; // y upwards
        std::vector<PointKind> kinds;
        std::vector<int> contourEnds; // index of each contour's last point
    };
    // Encodes the outline after mapping every point through `transform`.
    // `tolerance` bounds the distance of a cubic to its quadratic stand-in.
    static std::vector<BYTE> Encode(const Input& outline, const QTransform& transform, double tolerance = 0.25);

    static FIXED ToFixed(double v);
    static double FromFixed(FIXED f) { return f.value + f.fract / 65536.0; }
};
