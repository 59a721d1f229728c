/*
 * Checks the geometry, hit testing, settings and redrawing of CSurface. Most tests build a surface
 * from flat point and count arrays through Build, then compare its stored points, bounds or
 * answers with worked values. The redraw test works by comparison instead: a surface that has
 * already drawn is changed and drawn again, and its image must equal that of a new surface given
 * the same change. Layout 0 keeps polygons as given, while layout 1 closes them, so expected point
 * counts depend on the layout passed.
 */
#include "drawing/CSurface.h"

#include "drawing/CComplexDraw.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace pavo_test;

namespace {

// The counts must add up to the number of points, since BuildPolygons gets no separate point
// total. No style is passed, and the orientation is -1.
void Build(CSurface& s, std::vector<POINT> pts, std::vector<int> counts, int layout)
{
    s.BuildPolygons(pts.data(), counts.data(), int(counts.size()), nullptr, layout, -1);
}

} // namespace

TEST(Surface, ConstructionClosesPolygonsOutsideFaceLayout)
{
    CSurface faces, polygons;
    // The same triangle goes in twice: layout 0 keeps its 3 points, layout 1 repeats (0, 0) at the
    // end and stores 4.
    Build(faces, {{0, 0}, {100, 0}, {0, 100}}, {3}, 0);
    Build(polygons, {{0, 0}, {100, 0}, {0, 100}}, {3}, 1);
    EXPECT_EQ(faces.GetTotalPoints(), 3);
    EXPECT_EQ(polygons.GetTotalPoints(), 4);
    EXPECT_EQ(polygons.Counts(), std::vector<int>{4});
    EXPECT_EQ(polygons.Points().back(), CPoint(0, 0));

    // counts[0] receives the points and counts[1] the polygons. A lone face of 4 points reports 5,
    // one more than given, while two faces of 4 report a plain 8.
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
    // The bounds reach 2 units beyond the points on each side: 0 to 1000 becomes -2 to 1002.
    EXPECT_EQ(s.Rect(), CRect(-2, -2, 1002, 1002));

    // With y growing downward, right then down gives 0; the same corners in reverse order give 1.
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
    // A horizontal ray to the left from here crosses three edges, one to the right crosses one:
    // odd both ways, so inside. Between the squares, at x = 200, it crosses two.
    EXPECT_TRUE(twoSquares.ContainsPoint(350, 60));
    EXPECT_FALSE(twoSquares.ContainsPoint(200, 50)) << "between the squares";
    EXPECT_FALSE(twoSquares.ContainsPoint(200, 1));
    EXPECT_FALSE(twoSquares.ContainsPoint(500, 50));

    // Rays through corners, and a ring that repeats its first point.
    CSurface closed;
    Build(closed, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, {5}, 1);
    CSurface diamond;
    Build(diamond, {{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {4}, 1);
    // The heights are chosen to meet corners: y = 0 runs along the square's top edge and touches
    // the diamond's tip, y = 50 passes through the diamond's left and right corners. A corner
    // counted once too often would turn an outside point into a hit.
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
    // Lock level 2 stops HitTestSelect only; HitTestAt still finds the surface. At level 0 the
    // same select call returns 1 and hands the surface out through pFound.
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
    // The triangle was closed to 4 points when built, so 3 more make 7. The last argument becomes
    // the orientation of the new polygon.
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
    // With 3 the shadow colour stays out of the fill; with 15 it becomes the fill colour. The line
    // colour is not taken over even then.
    s.ApplySettings(style, 3, TRUE);
    CSettings own;
    s.GetSettings(&own);
    EXPECT_NE(own.m_fillColor, 0x123456u);
    s.ApplySettings(style, 15, TRUE);
    s.GetSettings(&own);
    EXPECT_EQ(own.m_fillColor, 0x123456u);
    EXPECT_NE(own.m_lineColor, 0x777777u);
}

// A surface keeps its device outline from one drawing to the next: drawn
// again after any change, it draws as a surface that never drew before.
TEST(Surface, DrawnAgainAfterAChangeDrawsTheChange)
{
    const auto make = [] {
        auto s = std::make_unique<CSurface>();
        CSettings style;
        style.m_fillKind = kFillSolid;
        style.m_fillColor = RGB(200, 30, 30);
        const POINT pts[] = {{0, 0}, {40000, 0}, {45000, 50000}, {20000, 90000}, {-5000, 50000}};
        const int count = 5;
        s->BuildPolygons(pts, &count, 1, &style, CSurface::kLayoutPolygons, -1);
        return s;
    };
    // Members left out of a case keep these defaults, so {60000, 30000} changes the position alone
    // and keeps zoom 1 and origin 0.
    struct At {
        int x = 20000, y = 20000;
        double zoom = 1.0;
        int xOrigin = 0, yOrigin = 0;
    };
    const auto draw = [](CSurface& s, const At& at) {
        drawing_test::Canvas canvas;
        s.Draw(at.x, at.y, &canvas.dc, at.zoom, at.xOrigin, at.yOrigin,
               CRect(-1000000, -1000000, 1000000, 1000000), 0, 0, 0);
        canvas.At(0, 0);
        return canvas.image;
    };
    const POINT other[] = {{0, 0}, {90000, 10000}, {30000, 60000}};
    const int three = 3;
    // A case changes either the surface, through change, or the way it is drawn, through at. The
    // latter leave the surface untouched, so an outline kept from the first drawing must not be
    // reused for the new position, origin or zoom.
    struct Case {
        const char* name;
        std::function<void(CSurface&)> change;
        At at;
    } cases[] = {
        {"nothing", [](CSurface&) {}, {}},
        {"moved", [](CSurface&) {}, {60000, 30000}},
        {"scrolled", [](CSurface&) {}, {20000, 20000, 1.0, -15000, 4000}},
        {"zoomed", [](CSurface&) {}, {20000, 20000, 1.7}},
        {"resized",
         [](CSurface& s) { s.TransformOutline(COperation(kTransformScale, 1.5, 20000, 45000, 0.8), FALSE, FALSE); },
         {}},
        {"built anew",
         [&](CSurface& s) { s.BuildPolygons(other, &three, 1, nullptr, CSurface::kLayoutPolygons, -1); }, {}},
        {"another polygon", [&](CSurface& s) { s.AppendPolygons(other, &three, 1, -1); }, {}},
        {"recoloured",
         [](CSurface& s) {
             CSettings style;
             s.GetSettings(&style);
             style.m_fillColor = RGB(30, 30, 200);
             s.SetSettings(style);
         },
         {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSurface> drawn = make();
        // This first drawing is what leaves an outline behind in drawn; without it both surfaces
        // would be equally new and the comparison would show nothing.
        const QImage before = draw(*drawn, {});
        c.change(*drawn);
        const QImage after = draw(*drawn, c.at);
        std::unique_ptr<CSurface> fresh = make();
        c.change(*fresh);
        EXPECT_TRUE(after == draw(*fresh, c.at)) << c.name;
        // The image must also differ from the first one. Otherwise a change without visible effect
        // would pass the comparison above even with a stale outline.
        if (std::string(c.name) != "nothing")
            EXPECT_FALSE(after == before) << c.name;
    }
    // Read from a file over one that drew: as the same record read into a
    // surface that never drew.
    std::unique_ptr<CSurface> drawn = make();
    const QImage before = draw(*drawn, {});
    std::unique_ptr<CSurface> other3 = make();
    other3->TransformOutline(COperation(kTransformScale, 0.5, 0, 0, 0.5), FALSE, FALSE);
    const Bytes bytes = Store([&](CArchive& ar) { other3->Serialize(ar); });
    // The load has to come after drawn has painted, so that the record replaces points whose
    // outline is already kept. The stored surface was scaled by 0.5, which makes a leftover
    // outline show up in the image.
    Load(bytes, [&](CArchive& ar) { drawn->Serialize(ar); });
    CSurface loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(draw(*drawn, {}) == draw(loaded, {}));
    EXPECT_FALSE(draw(*drawn, {}) == before);
}
