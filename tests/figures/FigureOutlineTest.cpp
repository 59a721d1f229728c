// Flattening a figure's outline: straight segments, the S-curve rule,
// repeated points, the tolerance at several zooms, and the zoom refresh.
#include "figures/CFigure.h"

#include "tests/figures/FigureFixtures.h"

#include "drawing/CSurface.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace figure_test;

namespace {

struct PointF {
    double x, y;
};

std::vector<CPoint> OutlineOf(const CFigure& f)
{
    return {f.OutlinePoints().begin(), f.OutlinePoints().begin() + f.GetOutlinePointCount()};
}

CPoint Bezier(const std::vector<CPoint>& c, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return CPoint(int(std::lround(a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x)),
                  int(std::lround(a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y)));
}

// The distance from q to the curve: a coarse scan, then a fine one about
// the nearest sample.
double DistanceToCurve(const std::vector<CPoint>& c, PointF q)
{
    auto at = [&](double t) {
        const CPoint p = Bezier(c, t);
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    int nearest = 0;
    for (int i = 0; i <= 1000; ++i)
        if (at(i / 1000.0) < at(nearest / 1000.0))
            nearest = i;
    double best = 1e300;
    for (int i = -500; i <= 500; ++i)
        best = std::min(best, at(std::clamp((nearest + i / 250.0) / 1000.0, 0.0, 1.0)));
    return best;
}

} // namespace

TEST(FigureOutline, StraightSegmentsGiveOnlyTheirEnd)
{
    const std::vector<int> cubic{1, 0, 0, 1};
    struct Case {
        const char* name;
        std::vector<CPoint> points;
    } cases[] = {
        {"controls on the chord", {{0, 0}, {1000, 1002}, {2000, 2000}, {3000, 3000}}},
        {"flatter than 100 in y", {{0, 0}, {100000, 99}, {200000, -99}, {300000, 50}}},
        {"flatter than 100 in x", {{0, 0}, {60, 100000}, {-60, 200000}, {0, 300000}}},
    };
    for (const Case& c : cases) {
        auto f = Outline({{c.points, cubic}});
        EXPECT_EQ(OutlineOf(*f), (std::vector<CPoint>{c.points[0], c.points[3]})) << c.name;
    }
    // An S-curve whose midpoint lies on its chord is still subdivided.
    auto s = Outline({{{{0, 0}, {0, 10000}, {20000, -10000}, {20000, 0}}, cubic}});
    EXPECT_GT(s->GetOutlinePointCount(), 4);
}

TEST(FigureOutline, RepeatedPointsAreDroppedOnlyWhereThePartKeepsTwo)
{
    auto three = Outline({{{{0, 0}, {0, 0}, {500, 0}}, {1, 1, 1}}});
    EXPECT_EQ(OutlineOf(*three), (std::vector<CPoint>{{0, 0}, {500, 0}}));
    EXPECT_EQ(three->PartOutlineCount(0), 2);

    auto two = Outline({{{{7, 7}, {7, 7}}, {1, 1}}});
    EXPECT_EQ(two->GetOutlinePointCount(), 2);

    // The first point of a part stays, even on the last one of the part before.
    auto parts = Outline({{{{0, 0}, {100, 0}}, {1, 1}},
                          {{{100, 0}, {200, 0}}, {1, 1}},
                          {{{200, 0}, {300, 0}}, {1, 1}}});
    EXPECT_EQ(parts->GetOutlinePointCount(), 6);
    EXPECT_EQ(parts->PartOutlineCount(2), 2);
}

TEST(FigureOutline, AQuarterCircleStaysWithinTheToleranceAtEveryZoom)
{
    const std::vector<CPoint> arc{{100000, 0}, {100000, 55228}, {55228, 100000}, {0, 100000}};
    int previous = 0;
    for (double zoom : {0.5, 1.0, 4.0}) {
        auto f = Outline({{arc, {1, 0, 0, 1}}}, zoom);
        const std::vector<CPoint> out = OutlineOf(*f);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out.front(), arc.front());
        EXPECT_EQ(out.back(), arc.back());
        EXPECT_GT(int(out.size()), previous) << "finer at a larger zoom";
        previous = int(out.size());
        const double tolerance = 2 * 312.5 / zoom;
        for (size_t i = 0; i + 1 < out.size(); ++i) {
            const PointF mid{(out[i].x + out[i + 1].x) / 2.0, (out[i].y + out[i + 1].y) / 2.0};
            EXPECT_LE(DistanceToCurve(arc, mid), tolerance) << zoom << " segment " << i;
            // On the curve, within the halving's rounding and the sampling.
            EXPECT_LE(DistanceToCurve(arc, PointF{double(out[i].x), double(out[i].y)}), 10.0);
        }
    }
    // Without a zoom only the S-curve rule subdivides: it ends.
    auto none = Outline({{arc, {1, 0, 0, 1}}}, 0.0);
    EXPECT_GE(none->GetOutlinePointCount(), 2);
}

TEST(FigureOutline, ANewZoomFlattensOnceAndTheSameZoomRebuildsNothing)
{
    const std::vector<CPoint> arc{{100000, 0}, {100000, 55228}, {55228, 100000}, {0, 100000}};
    auto f = Outline({{arc, {1, 0, 0, 1}}}, 1.0);
    f->SetFigureMode(0); // placed as an object of its own
    drawing_test::Canvas canvas;
    CDC& dc = canvas.dc;
    const int before = f->GetOutlinePointCount();
    CDraw* pPart = f->GetPart(0);
    f->Draw(0, 0, &dc, 1.0, 0, 0, RECT{0, 0, 200, 200}, 0, 0, 0);
    EXPECT_EQ(f->GetPart(0), pPart) << "same zoom: nothing rebuilt";
    f->Draw(0, 0, &dc, 4.0, 0, 0, RECT{0, 0, 200, 200}, 0, 0, 0);
    EXPECT_EQ(f->GetFlatnessZoom(), 4.0);
    EXPECT_GT(f->GetOutlinePointCount(), before);
    EXPECT_NE(f->GetPart(0), nullptr);
}
