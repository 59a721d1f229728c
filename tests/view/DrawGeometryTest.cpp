// The drawing tools' point arithmetic: constraints, curve tangents and the
// regular shapes' vertices.
#include "view/tools/DrawGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

double AngleDegrees(POINT p, POINT ref)
{
    return std::atan2(double(ref.y - p.y), double(p.x - ref.x)) * 180 / std::numbers::pi;
}

} // namespace

TEST(DrawGeometry, ConstrainToSquareKeepsTheShorterLeg)
{
    struct Case {
        POINT p, expected;
    } cases[] = {
        {{130, 120}, {120, 120}}, // wider: x shortened
        {{70, 120}, {80, 120}},   // wider to the left
        {{110, 160}, {110, 110}}, // taller: y shortened
        {{90, 40}, {90, 90}},     // taller upward
    };
    const POINT ref{100, 100};
    for (const Case& c : cases) {
        POINT p = c.p;
        ConstrainToSquare(p, ref);
        EXPECT_TRUE(Same(p, c.expected)) << c.p.x << "," << c.p.y << " -> " << p.x << "," << p.y;
    }
}

TEST(DrawGeometry, ConstrainToEvenSquareCentresTheCircleOnAWholePixel)
{
    const POINT ref{101, 100};
    POINT p{160, 131}; // odd width 59 + 1, odd height 31 + 1
    ConstrainToEvenSquare(p, ref);
    EXPECT_EQ(p.x - ref.x, 32);
    EXPECT_EQ(p.y - ref.y, 32);
    EXPECT_EQ((ref.x + p.x) % 2, 0);
    EXPECT_EQ((ref.y + p.y) % 2, 0);
}

TEST(DrawGeometry, ConstrainAngleSnapsToFifteenDegreeStepsAndExactDiagonals)
{
    const POINT ref{200, 200};
    const double r = 100;
    struct Case {
        double degrees;
        double expected;
    } cases[] = {{50, 45}, {20, 15}, {5, 0}, {-50, -45}, {85, 90}, {130, 135}, {100, 105}};
    for (const Case& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180;
        POINT p{LONG(ref.x + std::lround(std::cos(a) * r)), LONG(ref.y - std::lround(std::sin(a) * r))};
        ConstrainAngle(p, ref);
        EXPECT_NEAR(AngleDegrees(p, ref), c.expected, 0.5) << c.degrees;
        if (std::fmod(std::abs(c.expected), 45.0) == 0 && c.expected != 0 && std::abs(c.expected) != 90) {
            EXPECT_EQ(std::abs(p.x - ref.x), std::abs(p.y - ref.y)) << c.degrees; // equal legs
        }
    }
    POINT flat{300, 200}; // on an axis nothing moves
    ConstrainAngle(flat, ref);
    EXPECT_TRUE(Same(flat, POINT{300, 200}));
}

TEST(DrawGeometry, SplineTangentsAgainstHandComputedPoints)
{
    // A (0, 0), B (30, 40), C (60, 0): chords 50 and 50, T = C - A = (60, 0).
    POINT pts[7] = {};
    pts[0] = {0, 0};
    pts[3] = {30, 40};
    pts[6] = {60, 0};
    ComputeSplineTangents(pts, 6);
    EXPECT_TRUE(Same(pts[2], POINT{20, 40}));  // B - T * 50 / 300
    EXPECT_TRUE(Same(pts[4], POINT{40, 40}));  // B + T * 50 / 300
    EXPECT_TRUE(Same(pts[5], POINT{50, 27}));  // C - (2 (C - B) - T / 2) / 3, -80/3 rounded away
    EXPECT_TRUE(Same(pts[1], POINT{10, 27}));  // A + (2 (B - A) - T / 2) / 3

    // Coincident anchors leave the handles on them rather than dividing by 0.
    POINT same[7] = {{5, 5}, {}, {}, {5, 5}, {}, {}, {5, 5}};
    ComputeSplineTangents(same, 6);
    for (int i : {1, 2, 4, 5})
        EXPECT_TRUE(Same(same[i], POINT{5, 5})) << i;
}

TEST(DrawGeometry, DivideRoundRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(DivideRound(5, 2), 3);
    EXPECT_EQ(DivideRound(-5, 2), -3);
    EXPECT_EQ(DivideRound(4, 3), 1);
    EXPECT_EQ(DivideRound(-80, 3), -27);
    EXPECT_EQ(DivideRound(7, -2), -4);
    EXPECT_EQ(DivideRound(7, 0), 0);
}

TEST(DrawGeometry, PolygonIndexZeroIsATriangleClosedOnItsTopVertex)
{
    const POINT box[2] = {{0, 0}, {200, 200}};
    POINT pts[4] = {};
    BuildPolygonPoints(pts, 3, box);
    EXPECT_TRUE(Same(pts[0], POINT{100, 0}));
    EXPECT_TRUE(Same(pts[3], pts[0]));
    // The other two vertices at 30 degrees below the centre, mirrored.
    EXPECT_EQ(pts[1].y, 100 + int(std::sin(std::numbers::pi / 6) * 100));
    EXPECT_EQ(pts[1].y, pts[2].y);
    EXPECT_EQ(pts[1].x - 100, 100 - pts[2].x);
    EXPECT_EQ(pts[1].x, 100 + int(std::cos(std::numbers::pi / 6) * 100));
}

TEST(DrawGeometry, StarRatiosRegularAndByPercent)
{
    const double regular = std::cos(72 * std::numbers::pi / 180) / std::cos(36 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(StarInnerRatio(5, 0), regular);
    EXPECT_DOUBLE_EQ(StarInnerRatio(5, 3), 0.3);
    EXPECT_DOUBLE_EQ(StarInnerRatio(8, 9), 0.9);

    const POINT box[2] = {{0, 0}, {200, 200}};
    POINT pts[11] = {};
    BuildStarPoints(pts, 10, box, 0.3);
    EXPECT_TRUE(Same(pts[0], POINT{100, 0}));
    EXPECT_TRUE(Same(pts[10], pts[0]));
    // Inner vertices at 30 % of the outer radius, outer ones on it.
    for (int i = 1; i < 10; ++i) {
        const double d = std::hypot(pts[i].x - 100.0, pts[i].y - 100.0);
        EXPECT_NEAR(d, i % 2 ? 30.0 : 100.0, 1.5) << i;
    }
}

TEST(DrawGeometry, SquareAroundIncludesLeftAndTopEdgesOnly)
{
    const POINT c{50, 50};
    EXPECT_TRUE(InSquareAround(POINT{45, 45}, c, 5));
    EXPECT_TRUE(InSquareAround(POINT{54, 54}, c, 5));
    EXPECT_FALSE(InSquareAround(POINT{55, 50}, c, 5));
    EXPECT_FALSE(InSquareAround(POINT{50, 55}, c, 5));
    EXPECT_FALSE(InSquareAround(POINT{44, 50}, c, 5));
}
