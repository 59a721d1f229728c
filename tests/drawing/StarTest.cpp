// Parametric stars and regular polygons: generated points, new parameters
// under the transformation list, copies and the archive record.
#include "drawing/CEtoile.h"
#include "drawing/CSurface.h"
#include "drawing/CTransformator.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace pavo_test;
using drawing_test::AppScope;
using drawing_test::LineStyle;

namespace {

using Points = std::vector<CPoint>;

// R = 1000000.
std::unique_ptr<CEtoile> NewStar(int n, int flag, double ratio = 0.0, int width = 0)
{
    // The square is centred on the origin, so the tests can compute points directly from sines and
    // cosines. A ratio of 0 leaves the inner radius to the star.
    return std::make_unique<CEtoile>(n, flag, RECT{-1000000, -1000000, 1000000, 1000000},
                                     LineStyle(width), ratio);
}

CPoint Rotated(CPoint p, double angle)
{
    // The point is a copy, turned about the origin with the same operation the star is given, so
    // the expected value goes through the same arithmetic.
    const CTransformator t(COperation(kTransformRotate, angle, 0, 0));
    t.TransformPoints(&p, 1, FALSE);
    return p;
}

} // namespace

TEST(Star, GeneratesStarsAndPolygons)
{
    auto star = NewStar(5, 1);
    // With ratio 0 the five-pointed star gets the pentagram's inner radius, R * cos 72° / cos 36°
    // = 381966.
    EXPECT_EQ(381966, star->GetInnerRadius());
    ASSERT_EQ(10, star->GetPointCount());
    const Points& u = star->UntransformedPoints();
    // Five outer and five inner points make 10, and the first two are repeated at the end.
    ASSERT_EQ(12u, u.size());
    EXPECT_EQ(CPoint(0, -1000000), u[0]);
    // The second point is an inner one, 36 degrees on towards negative x: 381966 * sin 36° =
    // 224513.98. Fractions are cut off, not rounded, here and in 951056.5 below.
    EXPECT_EQ(CPoint(-224513, -309016), u[1]);
    EXPECT_EQ(CPoint(-951056, -309016), u[2]);
    EXPECT_EQ(u[0], u[10]);
    EXPECT_EQ(u[1], u[11]);
    EXPECT_EQ(u, star->DrawingPoints());
    ASSERT_TRUE(star->GetFillSurface());

    auto hexagon = NewStar(6, 0);
    EXPECT_EQ(6, hexagon->GetPointCount());
    EXPECT_EQ(8u, hexagon->DrawingPoints().size());
    int counts[2];
    hexagon->GetPolyCounts(counts, FALSE);
    // This count closes the polygon by repeating the first point once, 6 + 1, while the drawing
    // points repeat two.
    EXPECT_EQ(7, counts[0]);
    EXPECT_EQ(1, counts[1]);
    EXPECT_EQ(CPoint(0, 1000000), hexagon->GetUntransformedAnchor());

    int flag, n;
    double ratio;
    NewStar(8, 1, 0.25)->GetCharacteristics(&flag, &n, &ratio);
    EXPECT_EQ(1, flag);
    EXPECT_EQ(8, n);
    EXPECT_DOUBLE_EQ(0.25, ratio);
}

TEST(Star, NewParametersKeepTheTransformations)
{
    auto star = NewStar(5, 1, 0.0, 20);
    const double angle = std::numbers::pi / 6;
    // The stroke width of 20 and the rotation are both set before the change, so the new points
    // must pick up the turn and the stroke must be rebuilt.
    star->Transform(COperation(kTransformRotate, angle, 0, 0), FALSE, TRUE, TRUE);
    ASSERT_TRUE(star->ChangeCharacteristics(1, 7, 0.0));
    EXPECT_EQ(14, star->GetPointCount());
    const Points& u = star->UntransformedPoints();
    const Points& d = star->DrawingPoints();
    ASSERT_EQ(16u, d.size());
    // Checks outer point 0 and inner points 1 and 5. The tolerance of 2 units allows for rounding
    // on either side.
    for (int i : {0, 1, 5}) {
        const CPoint expected = Rotated(u[i], angle);
        EXPECT_NEAR(expected.x, d[i].x, 2) << i;
        EXPECT_NEAR(expected.y, d[i].y, 2) << i;
    }
    EXPECT_GT(star->GetChildCount(), 0); // its stroke, rebuilt

    // Parameters that make no star change nothing.
    for (auto [f, n] : {std::pair{1, 2}, std::pair{0, 0}, std::pair{2, 5}, std::pair{-1, 5}})
        EXPECT_FALSE(star->ChangeCharacteristics(f, n, 0.0)) << f << " " << n;
    EXPECT_EQ(14, star->GetPointCount());

    // A copy replays the same list.
    std::unique_ptr<CDraw> pCopy(star->Clone());
    auto* pStar = static_cast<CEtoile*>(pCopy.get());
    EXPECT_TRUE(pStar->IsEtoile());
    EXPECT_EQ(d, pStar->DrawingPoints());
    // The clone first has identical points; this call computes them again from the untransformed
    // ones and the copied list, which is why a small tolerance applies afterwards.
    pStar->TransformGeometry(FALSE, FALSE);
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_NEAR(d[i].x, pStar->DrawingPoints()[i].x, 2) << i;
        EXPECT_NEAR(d[i].y, pStar->DrawingPoints()[i].y, 2) << i;
    }
}

TEST(Star, ArchiveKeepsClassParametersAndPoints)
{
    AppScope scope;
    auto star = NewStar(5, 1, 0.5, 10);
    star->Transform(COperation(kTransformRotate, 0.4, 0, 0), FALSE, TRUE, TRUE);
    std::unique_ptr<CEtoile> pLoaded(RoundTrip<CEtoile>(star.get()));
    ASSERT_TRUE(pLoaded);
    EXPECT_STREQ("CEtoile", pLoaded->GetRuntimeClass()->m_lpszClassName);
    int flag, n;
    double ratio;
    pLoaded->GetCharacteristics(&flag, &n, &ratio);
    EXPECT_EQ(1, flag);
    EXPECT_EQ(5, n);
    EXPECT_EQ(star->GetOuterRadius(), pLoaded->GetOuterRadius());
    EXPECT_EQ(star->GetInnerRadius(), pLoaded->GetInnerRadius());
    // Exact equality, unlike the tolerance used for recomputed points: both point lists must come
    // back from the archive unchanged.
    EXPECT_EQ(star->DrawingPoints(), pLoaded->DrawingPoints());
    EXPECT_EQ(star->UntransformedPoints(), pLoaded->UntransformedPoints());
    EXPECT_EQ(star->GetChildCount(), pLoaded->GetChildCount());

    // N below 3, a flag above 1 or a count that is not the line's throw.
    const Bytes good = Store([&](CArchive& ar) { ar << static_cast<CObject*>(star.get()); });
    // The star's own values in the record: 5 points, radius 1000000, inner radius 0.5 * 1000000
    // and flag 1. They are found in the good bytes and replaced, so the rest of the record stays
    // valid.
    const Bytes tail = Rec().dw(5).dw(1000000).dw(500000).dw(1).bytes;
    struct Case {
        DWORD n, flag;
    };
    // The stored line has 10 points. The pair (6, 1) would need 12 and (4, 0) would need 4, so
    // both fail although each value alone is in range.
    for (const Case c : {Case{2, 1}, Case{5, 2}, Case{6, 1}, Case{4, 0}}) {
        const Bytes bad = Patched(good, tail, Rec().dw(c.n).dw(1000000).dw(500000).dw(c.flag).bytes);
        // Cleared so that nothing remembered from one load affects the next.
        scope.doc.m_versionCache.clear();
        EXPECT_THROW(
            {
                CObject* p = nullptr;
                Load(bad, [&](CArchive& ar) { ar >> p; });
                delete p;
            },
            CArchiveException)
            << c.n << " " << c.flag;
    }
}
