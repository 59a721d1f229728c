#include "drawing/CSurface.h"

#include "drawing/CComplexDraw.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

using namespace pavo_test;

namespace {

void Build(CSurface& s, std::vector<POINT> pts, std::vector<int> counts, int layout)
{
    s.BuildPolygons(pts.data(), counts.data(), int(counts.size()), nullptr, layout, -1);
}

} // namespace

TEST(Surface, ConstructionClosesPolygonsOutsideFaceLayout)
{
    CSurface faces, polygons;
    Build(faces, {{0, 0}, {100, 0}, {0, 100}}, {3}, 0);
    Build(polygons, {{0, 0}, {100, 0}, {0, 100}}, {3}, 1);
    EXPECT_EQ(faces.GetTotalPoints(), 3);
    EXPECT_EQ(polygons.GetTotalPoints(), 4);
    EXPECT_EQ(polygons.Counts(), std::vector<int>{4});
    EXPECT_EQ(polygons.Points().back(), CPoint(0, 0));

    int counts[2];
    CSurface one, two;
    Build(one, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {4}, 0);
    Build(two, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {30, 0}, {30, 10}, {20, 10}}, {4, 4}, 0);
    one.GetPolyCounts(counts, FALSE);
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 1);
    two.GetPolyCounts(counts, FALSE);
    EXPECT_EQ(counts[0], 8);
    EXPECT_EQ(counts[1], 2);
}

TEST(Surface, BoundsWindingAndInsideTest)
{
    CSurface s;
    Build(s, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {4}, 1);
    EXPECT_EQ(s.Rect(), CRect(-2, -2, 1002, 1002));

    const POINT square[] = {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};
    const POINT reversed[] = {{0, 100000}, {100000, 100000}, {100000, 0}, {0, 0}};
    EXPECT_EQ(CSurface::Winding(square, 4), 0);
    EXPECT_EQ(CSurface::Winding(reversed, 4), 1);

    CSurface empty;
    EXPECT_FALSE(empty.ContainsPoint(5, 5)) << "an empty surface is hit nowhere";

    CSurface twoSquares;
    Build(twoSquares,
          {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {300, 0}, {400, 0}, {400, 100}, {300, 100}},
          {4, 4}, 1);
    EXPECT_TRUE(twoSquares.ContainsPoint(50, 50));
    EXPECT_TRUE(twoSquares.ContainsPoint(350, 60));
    EXPECT_FALSE(twoSquares.ContainsPoint(200, 50)) << "between the squares";
    EXPECT_FALSE(twoSquares.ContainsPoint(200, 1));
    EXPECT_FALSE(twoSquares.ContainsPoint(500, 50));

    // Rays through corners, and a ring that repeats its first point.
    CSurface closed;
    Build(closed, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, {5}, 1);
    CSurface diamond;
    Build(diamond, {{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {4}, 1);
    for (const CSurface* p : {&closed, &diamond}) {
        EXPECT_FALSE(p->ContainsPoint(-50, -50));
        EXPECT_FALSE(p->ContainsPoint(-50, 0));
        EXPECT_FALSE(p->ContainsPoint(-50, 50));
        EXPECT_FALSE(p->ContainsPoint(200, 200));
        EXPECT_TRUE(p->ContainsPoint(50, 50));
        EXPECT_TRUE(p->ContainsPoint(30, 50));
    }
}

TEST(Surface, HitTestsAndLockLevel)
{
    CSurface s;
    Build(s, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {4}, 1);
    s.SetLockLevel(2);
    EXPECT_EQ(s.HitTestAt(60, 60, 10, 10, 0), &s);
    EXPECT_EQ(s.HitTestAt(150, 60, 10, 10, 0), nullptr);
    CDraw* pFound = nullptr;
    EXPECT_EQ(s.HitTestSelect(50, 50, &pFound, nullptr, FALSE, nullptr, nullptr, 1.0, 0, 0), 0);
    s.SetLockLevel(0);
    EXPECT_EQ(s.HitTestSelect(50, 50, &pFound, nullptr, FALSE, nullptr, nullptr, 1.0, 0, 0), 1);
    EXPECT_EQ(pFound, &s);
}

TEST(Surface, AppendCloneTransformAndShadowColour)
{
    CSurface s;
    Build(s, {{0, 0}, {100, 0}, {0, 100}}, {3}, 1);
    const POINT more[] = {{500, 500}, {600, 500}, {600, 600}};
    const int counts[] = {3};
    s.AppendPolygons(more, counts, 1, 7);
    EXPECT_EQ(s.GetPolygonCount(), 2);
    EXPECT_EQ(s.GetTotalPoints(), 7) << "appended polygons are never closed";
    EXPECT_EQ(s.Orientations()[1], 7);
    EXPECT_EQ(s.Rect(), CRect(-2, -2, 602, 602));

    std::unique_ptr<CDraw> pCopy(s.Clone());
    auto* pSurface = static_cast<CSurface*>(pCopy.get());
    EXPECT_EQ(pSurface->Points(), s.Points());
    EXPECT_EQ(pSurface->Counts(), s.Counts());
    EXPECT_EQ(pSurface->Seams(), s.Seams());

    s.TransformOutline(COperation(kTransformTranslate, 0, 0, 0, 0, 0), FALSE, FALSE);
    EXPECT_EQ(s.GivenPoints()[1], CPoint(100, 0)) << "given points stay";

    CSettings style;
    style.m_shadowColor = 0x123456;
    style.m_lineColor = 0x777777;
    s.ApplySettings(style, 3, TRUE);
    CSettings own;
    s.GetSettings(&own);
    EXPECT_NE(own.m_fillColor, 0x123456u);
    s.ApplySettings(style, 15, TRUE);
    s.GetSettings(&own);
    EXPECT_EQ(own.m_fillColor, 0x123456u);
    EXPECT_NE(own.m_lineColor, 0x777777u);
}
