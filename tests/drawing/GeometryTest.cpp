/*
 * Checks the plane geometry helpers against tables of worked cases. Each row holds the arguments,
 * the expected return value and, where a function has out points, what they must hold afterwards.
 * A loop resets the out points to kUnset, makes the call and compares both, so a call that reports
 * no result but still writes a point fails. Several rows use coordinates near the ends of the int
 * range, where 32-bit differences or products would wrap.
 */
#include "drawing/Geometry.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {

bool Same(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

// Untouched out points keep this value.
constexpr POINT kUnset{-7, -7};

// The sign follows the cross product of p0p1 and p0p2: for (10, 0) and (0, 10) it is 10 * 10 - 0 *
// 0 = 100, hence 1. When it is zero, the position of p2 along the line decides between 1, 0 and
// -1, as the first three rows show.
TEST(Geometry, OrientationSegmentsAndNearness)
{
    struct Ccw { POINT p0, p1, p2; int expected; };
    const Ccw orientations[] = {
        {{0, 0}, {10, 0}, {20, 0}, 1},   // collinear, beyond p1
        {{0, 0}, {20, 0}, {10, 0}, 0},   // on the segment
        {{10, 0}, {0, 0}, {20, 0}, -1},  // p0 between p1 and p2
        {{0, 0}, {10, 0}, {0, 10}, 1},
        {{0, 0}, {10, 0}, {0, -10}, -1},
        {{INT_MIN, 0}, {INT_MAX, 0}, {INT_MAX, 1}, 1}, // differences beyond int
    };
    for (const Ccw& c : orientations)
        EXPECT_EQ(CounterClockwise(c.p0, c.p1, c.p2), c.expected)
            << c.p0.x << "," << c.p0.y << " " << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y;

    struct Seg { POINT a1, a2, b1, b2; BOOL expected; const char* what; };
    // In the last row the second segment starts at y = 1. Its line would cross the first segment
    // at (5, 0), but the segment itself does not reach it.
    const Seg segments[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, TRUE, "crossing"},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, TRUE, "touching at an end"},
        {{0, 0}, {10, 0}, {5, 0}, {20, 0}, TRUE, "collinear overlapping"},
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}, FALSE, "collinear disjoint"},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, FALSE, "parallel"},
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, FALSE, "stopping short"},
    };
    for (const Seg& s : segments) {
        EXPECT_EQ(SegmentsIntersect(s.a1, s.a2, s.b1, s.b2), s.expected) << s.what;
        // Exchanging the two segments and reversing their ends must not change the answer.
        EXPECT_EQ(SegmentsIntersect(s.b2, s.b1, s.a2, s.a1), s.expected) << s.what << ", swapped";
    }

    // The limit of 100 is exclusive and applies to x and y separately: (99, -99) is about 140 away
    // in a straight line and still counts as near.
    EXPECT_TRUE(PointsNear(0, 0, 99, -99));
    EXPECT_FALSE(PointsNear(0, 0, 100, 0));
    EXPECT_FALSE(PointsNear(0, 0, 0, -100));
    // The x difference is 4294967295, which would wrap to -1 in 32 bits and pass as near.
    EXPECT_FALSE(PointsNear(INT_MIN, 0, INT_MAX, 0));
}

TEST(Geometry, LineIntersections)
{
    // c holds x1, y1, x2, y2 of the first line and then of the second. The result is 1 for a
    // crossing, 0 for none and -1 when both describe the same line.
    struct Lines { int c[8]; int expected; POINT at; const char* what; };
    // The lines run on beyond their given points. In the fourth row the first one climbs 1 in
    // 1000000000 and so meets y = 3 at x = 3000000000, more than an int holds, which counts as no
    // crossing.
    const Lines lines[] = {
        {{0, 0, 1000000, 1000000, 0, 1000000, 1000000, 0}, 1, {500000, 500000}, "diagonals"},
        {{0, 0, 10, 0, 0, 5, 10, 5}, 0, kUnset, "two horizontal lines"},
        {{0, 0, 10, 10, 0, 0, 10, 10}, -1, kUnset, "the same line twice"},
        {{0, 0, 1000000000, 1, 0, 3, 1000000000, 3}, 0, kUnset, "crossing beyond the coordinates"},
        {{INT_MIN, 0, INT_MAX, 0, 5, INT_MIN, 5, INT_MAX}, 1, {5, 0}, "extreme end points"},
    };
    for (const Lines& l : lines) {
        POINT pt = kUnset;
        EXPECT_EQ(IntersectLines(l.c[0], l.c[1], l.c[2], l.c[3], l.c[4], l.c[5], l.c[6], l.c[7], &pt), l.expected)
            << l.what;
        // For results 0 and -1 the expected point is kUnset, so this also checks that the out
        // point was left alone.
        EXPECT_TRUE(Same(pt, l.at)) << l.what << ": " << pt.x << "," << pt.y;
    }

    struct Slopes { int x1, y1; double m1; int x2, y2; double m2; int expected; POINT at; const char* what; };
    // Each line is a point and a slope. With the first line vertical, x = 100 goes into the other
    // line: 50 + 0.5 * 100 = 100. The nearly parallel pair solves x = 1000 + 1.0000001 * x, about
    // -10000000000, so it is reported as 0.
    const Slopes slopes[] = {
        {0, 0, 1, 10, 0, -1, 1, {5, 5}, "rising and falling"},
        {100, 7, kVerticalSlope, 0, 50, 0.5, 1, {100, 100}, "first line vertical"},
        {0, 50, 0.5, 100, 7, kVerticalSlope, 1, {100, 100}, "second line vertical"},
        {0, 0, kVerticalSlope, 5, 5, kVerticalSlope, 0, kUnset, "two vertical lines"},
        {0, 0, 2, 0, 10, 2, 0, kUnset, "parallel"},
        {0, 0, 2, 1, 2, 2, -1, kUnset, "the same line"},
        {0, 0, kVerticalSlope, 2000000000, 0, 1e6, 0, kUnset, "vertical, crossing out of range"},
        {0, 0, 1, 0, 1000, 1.0000001, 0, kUnset, "nearly parallel, crossing out of range"},
    };
    for (const Slopes& s : slopes) {
        POINT pt = kUnset;
        EXPECT_EQ(IntersectSlopeLines(s.x1, s.y1, s.m1, s.x2, s.y2, s.m2, &pt), s.expected) << s.what;
        EXPECT_TRUE(Same(pt, s.at)) << s.what << ": " << pt.x << "," << pt.y;
    }

    struct Foot { int c[6]; BOOL expected; POINT at; const char* what; };
    // The first four numbers are two points of the line, the last two the point to project. In the
    // last row the foot lies at (3150000000, -1050000000); its x does not fit an int, so the call
    // returns FALSE.
    const Foot feet[] = {
        {{0, 0, 0, 10, 50, 3}, TRUE, {0, 3}, "vertical line"},
        {{0, 0, 10000000, 0, 3000000, 4000000}, TRUE, {3000000, 0}, "horizontal line"},
        {{0, 0, 2000000, 2000000, 0, 2000000}, TRUE, {1000000, 1000000}, "diagonal"},
        {{2100000000, 0, 2099999999, 1, 2100000000, -2100000000}, FALSE, kUnset, "foot out of range"},
    };
    for (const Foot& f : feet) {
        POINT pt = kUnset;
        EXPECT_EQ(PerpendicularFoot(f.c[0], f.c[1], f.c[2], f.c[3], f.c[4], f.c[5], &pt), f.expected) << f.what;
        EXPECT_TRUE(Same(pt, f.at)) << f.what << ": " << pt.x << "," << pt.y;
    }
}

TEST(Geometry, CircleIntersections)
{
    // Shared by both tables below. With one intersection p and q hold the same point, with none
    // both keep kUnset.
    struct Case { int expected; POINT p, q; const char* what; };
    struct LineCircle { int cx, cy; double r; int x1, y1, x2, y2; Case want; };
    // The two points fix an endless line: in the first row they lie far below the circle and it is
    // still cut twice. Roots are cut towards zero, as in the chord, where sqrt(25 - 1) million is
    // 4898979.49 and gives 4898979 and -4898979.
    const LineCircle lineCircles[] = {
        {10000000, 30000000, 2000000, 10000000, 0, 10000000, 1,
         {2, {10000000, 32000000}, {10000000, 28000000}, "vertical line through the centre"}},
        {0, 0, 2000000, 2000000, 0, 2000000, 5, {1, {2000000, 0}, {2000000, 0}, "vertical tangent"}},
        {0, 0, 2000000, -5, 2000000, 5, 2000000, {1, {0, 2000000}, {0, 2000000}, "horizontal tangent"}},
        {0, 0, 5000000, 0, -1000000, 1, -1000000,
         {2, {4898979, -1000000}, {-4898979, -1000000}, "horizontal chord"}},
        {0, 0, 1000000, 0, 0, 3000000, 3000000, {2, {707106, 707106}, {-707106, -707106}, "diagonal"}},
        {0, 0, 1000000, 2000000, 0, 2000000, 5, {0, kUnset, kUnset, "vertical line missing"}},
        {0, 0, 1000000, 0, 5000000, 1, 5000000, {0, kUnset, kUnset, "sloped line missing"}},
        {0, 0, 3e9, 0, 0, 0, 1, {0, kUnset, kUnset, "points out of range"}},
        {0, 0, NAN, 0, 0, 1, 1, {0, kUnset, kUnset, "radius not a number"}},
    };
    for (const LineCircle& c : lineCircles) {
        POINT p = kUnset, q = kUnset;
        EXPECT_EQ(IntersectLineCircle(c.cx, c.cy, c.r, c.x1, c.y1, c.x2, c.y2, &p, &q), c.want.expected)
            << c.want.what;
        EXPECT_TRUE(Same(p, c.want.p) && Same(q, c.want.q))
            << c.want.what << ": " << p.x << "," << p.y << " " << q.x << "," << q.y;
    }

    struct Circles { int x1, y1; double r1; int x2, y2; double r2; Case want; };
    // The first pair is a 3-4-5 triangle: half the centre distance is 3000000, the radius 5000000,
    // so the points lie 4000000 to either side. Concentric circles have distance 0, which must not
    // end up as a divisor.
    const Circles circles[] = {
        {0, 0, 5000000, 6000000, 0, 5000000,
         {2, {3000000, 4000000}, {3000000, -4000000}, "equal circles side by side"}},
        {0, 0, 5000000, 0, 6000000, 5000000,
         {2, {4000000, 3000000}, {-4000000, 3000000}, "equal circles one above the other"}},
        {0, 0, 2000000, 4000000, 0, 2000000, {1, {2000000, 0}, {2000000, 0}, "touching"}},
        {0, 0, 1000000, 0, 0, 2000000, {0, kUnset, kUnset, "concentric"}},
        {0, 0, 1000000, 5000000, 5000000, 1000000, {0, kUnset, kUnset, "apart"}},
        {0, 0, 4e9, 0, 1000, 4e9, {0, kUnset, kUnset, "points out of range"}},
    };
    for (const Circles& c : circles) {
        POINT p = kUnset, q = kUnset;
        EXPECT_EQ(IntersectCircles(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, &p, &q), c.want.expected) << c.want.what;
        EXPECT_TRUE(Same(p, c.want.p) && Same(q, c.want.q))
            << c.want.what << ": " << p.x << "," << p.y << " " << q.x << "," << q.y;
    }
}

TEST(Geometry, SpeedAndArcLength)
{
    // A straight cubic segment (0, 0) to (3000000, 0), control points at thirds.
    const int straight[6] = {-1000000, 0, 0, 0, 0, 0};
    // The value is a third of the true derivative, 1000000 for a segment 3000000 long, which is
    // why the arc length below is multiplied by 3.
    EXPECT_DOUBLE_EQ(BezierSpeed(straight, 0.3), 1000000);
    EXPECT_NEAR(3 * IntegrateArcLength(straight, 0, 1), 3000000, 1e-6);

    // Speed 3 - 2t + 3t^2: the rule is exact on polynomials, so the
    // integral over [0.5, 1] is 3 - 1.375.
    const int quadratic[6] = {3, 0, 1, 0, 3, 0};
    // Here x is c[0] - 2 * c[2] * t + c[4] * t^2, so at 0.5 the speed is 3 - 1 + 0.75 = 2.75.
    EXPECT_DOUBLE_EQ(BezierSpeed(quadratic, 0.5), 2.75);
    EXPECT_NEAR(IntegrateArcLength(quadratic, 0, 1), 3, 1e-12);
    EXPECT_NEAR(IntegrateArcLength(quadratic, 0.5, 1), 1.625, 1e-12);

    // Speed sqrt(1 + t^4): nine evaluations come within 2e-6 of 1.08942941.
    const int bent[6] = {1, 0, 0, 0, 0, 1};
    EXPECT_NEAR(IntegrateArcLength(bent, 0, 1), 1.0894294, 2e-6);
}

} // namespace

TEST(Geometry, BoundingBoxIncludesTheFarCorner)
{
    const POINT pts[] = {{5, -3}, {-2, 7}, {4, 1}};
    // Right and bottom are the largest coordinates themselves, not one past them, so a single
    // point gives a box of no width or height.
    EXPECT_EQ(BoundingBox(pts, 3), CRect(-2, -3, 5, 7));
    EXPECT_EQ(BoundingBox(pts, 1), CRect(5, -3, 5, -3));
    EXPECT_EQ(BoundingBox(pts, 0), CRect());
}
