/*
 * Answers questions about points in whole document units: orientation, crossing and nearness,
 * intersections of lines and circles, Bezier length and bounding boxes. The functions share no
 * state and compute in doubles or 64-bit integers where int differences could overflow.
 * Intersections go through ToPoint or StorePair, which truncate and refuse results beyond 32 bits,
 * so a return of 0 can mean no intersection or one out of range. Output points are written only on
 * a positive result.
 */
#include "drawing/Geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Dividing by these scales keeps products and squares of large coordinates at moderate size.
constexpr double kLineScale = 1e8;
constexpr double kCircleScale = 1e6;

// Truncates towards zero; false when the value is no 32-bit coordinate
// (converting such a double to an int would be undefined).
bool ToCoordinate(double value, LONG* out)
{
    const double t = std::trunc(value);
    // The test is negated so that NaN, for which both comparisons are false, is refused as well.
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return false;
    *out = LONG(t);
    return true;
}

bool ToPoint(double x, double y, POINT* pt)
{
    // Both coordinates are converted into a local first, so a failure in y cannot leave pt half
    // written.
    POINT r;
    if (!ToCoordinate(x, &r.x) || !ToCoordinate(y, &r.y))
        return false;
    *pt = r;
    return true;
}

// Stores two intersection points given in document units: 1 when they
// truncate to the same point, 2 otherwise, 0 (nothing written) when either
// is out of range.
int StorePair(double px, double py, double qx, double qy, POINT* p, POINT* q)
{
    POINT a, b;
    if (!ToPoint(px, py, &a) || !ToPoint(qx, qy, &b))
        return 0;
    *p = a;
    *q = b;
    // Comparison follows truncation, so (10.2, 5.9) and (10.8, 5.1) both become (10, 5) and count
    // as one.
    return a.x == b.x && a.y == b.y ? 1 : 2;
}

double Square(double v)
{
    return v * v;
}

} // namespace

// The sign of the cross product gives the turn from p0-p1 to p0-p2. Collinear points are told
// apart by position so that SegmentsIntersect can use products: with p0 at 0 and p1 at 10 on a
// line, p2 at 5 gives 0, at 15 gives 1 and at -5 gives -1.
int CounterClockwise(const POINT& p0, const POINT& p1, const POINT& p2)
{
    const double d1x = double(p1.x) - p0.x, d1y = double(p1.y) - p0.y;
    const double d2x = double(p2.x) - p0.x, d2y = double(p2.y) - p0.y;
    if (d1x * d2y > d1y * d2x)
        return 1;
    if (d1x * d2y < d1y * d2x)
        return -1;
    if (d1x * d2x < 0 || d1y * d2y < 0)
        return -1; // p0 lies between p1 and p2
    if (Square(d2x) + Square(d2y) > Square(d1x) + Square(d1y))
        return 1; // p2 lies beyond p1
    return 0;
}

BOOL SegmentsIntersect(const POINT& a1, const POINT& a2, const POINT& b1, const POINT& b2)
{
    // Each segment must have the other's ends on opposite sides or touching it. Collinear segments
    // 0 to 10 and 12 to 15 give 1 * 1 and fail, while 0 to 10 and 5 to 15 give 0 and pass.
    return CounterClockwise(a1, a2, b1) * CounterClockwise(a1, a2, b2) <= 0
           && CounterClockwise(b1, b2, a2) * CounterClockwise(b1, b2, a1) <= 0;
}

BOOL PointsNear(int x1, int y1, int x2, int y2)
{
    // The distance is tested per axis, so 99 units apart in both x and y is still near and 100 in
    // either is not. The 64-bit difference cannot overflow.
    return std::abs(std::int64_t(x2) - x1) < 100 && std::abs(std::int64_t(y2) - y1) < 100;
}

int IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT* pt)
{
    const double s = kLineScale;
    // Each line is a * x + b * y = c. The coefficients carry the same factor 1/s, which cancels in
    // the quotients by det, so the result needs no scaling back.
    const double a1 = (double(y2) - y1) / s, b1 = (double(x1) - x2) / s;
    const double c1 = (x1 / s) * y2 - (y1 / s) * x2;
    const double a2 = (double(y4) - y3) / s, b2 = (double(x3) - x4) / s;
    const double c2 = (x3 / s) * y4 - (y3 / s) * x4;
    const double det = b2 * a1 - a2 * b1;
    const double nx = b2 * c1 - b1 * c2;
    if (det != 0)
        return ToPoint(nx / det, (a1 * c2 - a2 * c1) / det, pt) ? 1 : 0;
    return nx == 0 ? -1 : 0;
}

int IntersectSlopeLines(int x1, int y1, double m1, int x2, int y2, double m2, POINT* pt)
{
    const bool vertical1 = m1 == kVerticalSlope, vertical2 = m2 == kVerticalSlope;
    if (vertical1 && vertical2)
        return 0;
    // The vertical line fixes x, and y is read off the other one: x1 = 10 against a line through
    // (4, 1) with slope 2 gives 6 * 2 + 1 = 13.
    if (vertical1)
        return ToPoint(x1, std::trunc((double(x1) - x2) * m2) + y2, pt) ? 1 : 0;
    if (vertical2)
        return ToPoint(x2, std::trunc((double(x2) - x1) * m1) + y1, pt) ? 1 : 0;
    // Each line is m * x - y = c.
    const double c1 = x1 * m1 - y1, c2 = x2 * m2 - y2, d = m2 - m1;
    if (d != 0)
        return ToPoint((c2 - c1) / d, (m1 * c2 - m2 * c1) / d, pt) ? 1 : 0;
    return c2 - c1 == 0 ? -1 : 0;
}

BOOL PerpendicularFoot(int x1, int y1, int x2, int y2, int px, int py, POINT* pt)
{
    // A vertical line has no finite slope, but its foot is simply the point's own height on it.
    if (x1 == x2) {
        *pt = POINT{x1, py};
        return TRUE;
    }
    const double s = kCircleScale;
    const double X1 = x1 / s, Y1 = y1 / s, PX = px / s, PY = py / s;
    const double m = (double(y2) - y1) / (double(x2) - x1);
    const double q = 1 + m * m;
    // The foot is on the endless line and may lie outside the two given points. For the line
    // through (0, 0) and (10, 10) and the point (10, 0), m is 1 and q is 2, giving (5, 5) before
    // truncation.
    return ToPoint((m * (PY - Y1) + m * m * X1 + PX) / q * s, (m * (PX - X1) + m * m * PY + Y1) / q * s, pt);
}

int IntersectLineCircle(int cx, int cy, double r, int x1, int y1, int x2, int y2, POINT* p, POINT* q)
{
    const double s = kCircleScale;
    const double CX = cx / s, CY = cy / s, R = r / s, X1 = x1 / s, Y1 = y1 / s;
    if (x1 == x2) {
        const double D = Square(R) - Square(X1 - CX);
        if (D < 0)
            return 0;
        return StorePair(x1, (CY + std::sqrt(D)) * s, x1, (CY - std::sqrt(D)) * s, p, q);
    }
    const double m = (double(y2) - y1) / (double(x2) - x1);
    // Putting the line into the circle's equation gives A * x * x + 2 * B * x + C = 0. With B
    // already halved, the roots need neither the 4 nor the 2 of the usual formula. p takes the
    // root with the larger x, or the larger y on a vertical line.
    const double A = 1 + m * m;
    const double B = -(m * m * X1 - m * (Y1 - CY) + CX);
    const double C = Square(CX) + m * m * Square(X1) + Square(Y1 - CY) - 2 * m * X1 * (Y1 - CY) - Square(R);
    const double D = B * B - A * C;
    if (D < 0)
        return 0;
    const double xp = (-B + std::sqrt(D)) / A, xq = (-B - std::sqrt(D)) / A;
    return StorePair(xp * s, (Y1 + m * (xp - X1)) * s, xq * s, (Y1 + m * (xq - X1)) * s, p, q);
}

int IntersectCircles(int x1, int y1, double r1, int x2, int y2, double r2, POINT* p, POINT* q)
{
    // Circles with one centre have no common chord; leaving here also guarantees that the divisor
    // used below, X1 - X2 or Y1 - Y2, is not zero.
    if (x1 == x2 && y1 == y2)
        return 0;
    const double s = kCircleScale;
    const double X1 = x1 / s, Y1 = y1 / s, X2 = x2 / s, Y2 = y2 / s, R1 = r1 / s, R2 = r2 / s;
    if (y1 == y2) {
        // The common chord is the vertical line x = x0.
        const double x0 = (Square(X1) - Square(X2) + Square(R2) - Square(R1)) / (2 * (X1 - X2));
        const double D = Square(Y1) - (Square(X1) + Square(Y1) + Square(x0) - Square(R1) - 2 * x0 * X1);
        if (D < 0)
            return 0;
        return StorePair(x0 * s, (Y1 + std::sqrt(D)) * s, x0 * s, (Y1 - std::sqrt(D)) * s, p, q);
    }
    // The common chord is y = c0 - k * x.
    const double k = (X1 - X2) / (Y1 - Y2);
    const double c0 =
        (Square(X1) - Square(X2) + Square(Y1) - Square(Y2) - Square(R1) + Square(R2)) / (2 * (Y1 - Y2));
    const double A = k * k + 1;
    const double B = k * Y1 - k * c0 - X1;
    const double C = Square(X1) + Square(Y1) + Square(c0) - Square(R1) - 2 * c0 * Y1;
    const double D = B * B - A * C;
    if (D < 0)
        return 0;
    const double xp = (-B + std::sqrt(D)) / A, xq = (-B - std::sqrt(D)) / A;
    return StorePair(xp * s, (c0 - xp * k) * s, xq * s, (c0 - xq * k) * s, p, q);
}

// The coefficients are x, y pairs built by BezierPathLength. The result is a third of the curve's
// true speed; the missing factor 3 is applied there.
double BezierSpeed(const int coeffs[6], double t)
{
    const double vx = coeffs[0] - 2 * t * coeffs[2] + t * t * coeffs[4];
    const double vy = coeffs[1] - 2 * t * coeffs[3] + t * t * coeffs[5];
    return std::sqrt(vx * vx + vy * vy);
}

double IntegrateArcLength(const int coeffs[6], double t0, double t1)
{
    double h = t1 - t0;
    double previous[4] = {h * (BezierSpeed(coeffs, t0) + BezierSpeed(coeffs, t1)) / 2};
    double row[4] = {};
    // This is Romberg integration with a fixed number of steps: the three rounds add 1, 2 and 4
    // midpoints to the two ends, nine samples in all, with no error test.
    for (int j = 1, n = 1; j <= 3; ++j, n *= 2) {
        // Trapezoids on twice as many intervals, then Richardson's rule.
        double sum = 0;
        for (int i = 1; i <= n; ++i)
            sum += BezierSpeed(coeffs, t0 + (i - 0.5) * h);
        row[0] = (previous[0] + h * sum) / 2;
        double factor = 1;
        for (int k = 1; k <= j; ++k) {
            factor *= 4;
            row[k] = (factor * row[k - 1] - previous[k - 1]) / (factor - 1);
        }
        // The old row is replaced only now, because the extrapolation above still reads it.
        std::copy(row, row + j + 1, previous);
        h /= 2;
    }
    return previous[3];
}

double BezierPathLength(const POINT* control, int segments)
{
    auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    double total = 0.0;
    for (int k = 0; k < segments; ++k) {
        // Neighbouring segments share an end point, so control must hold 3 * segments + 1 points.
        const POINT* p = control + 3 * k;
        int c[6];
        for (int axis = 0; axis < 2; ++axis) {
            auto at = [p, axis](int i) -> long long { return axis == 0 ? p[i].x : p[i].y; };
            c[axis] = clamp(at(0) - at(1));
            c[2 + axis] = clamp(at(0) - 2 * at(1) + at(2));
            c[4 + axis] = clamp(at(0) - 3 * at(1) + 3 * at(2) - at(3));
        }
        // Evenly spaced points at 0, 100, 200 and 300 have a constant speed of 100, so the segment
        // adds 300.5. The half is added once per segment.
        total += 3.0 * IntegrateArcLength(c, 0.0, 1.0) + 0.5;
    }
    return total;
}

CRect BoundingBox(const POINT* points, size_t count)
{
    if (count == 0)
        return CRect();
    // Starting from the first point keeps the origin out of the box. The right and bottom edges
    // lie on the outermost points, so a single point gives zero width and height.
    CRect box(points[0], points[0]);
    for (size_t i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return box;
}
