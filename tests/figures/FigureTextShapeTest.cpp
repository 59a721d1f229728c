// The word-art operations on a figure: offset contour, straight lines,
// smooth curves, opened outlines, and glyph outlines of kind 3.
#include "figures/CFigure.h"

#include "tests/figures/FigureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace figure_test;

namespace {

// The figure of the parts drawn w points wide.
std::unique_ptr<CFigure> Stroked(const std::vector<Part>& parts, int widthPt)
{
    CSettings s;
    s.m_lineWidthPt = widthPt;
    s.m_lineWidth = widthPt * 35278;
    return Outline(parts, 1.0, s);
}

const Part kSquare{{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}}, {1, 1, 1, 1, 1}};
// A closed ring of two cubics and a line back.
const Part kRing{{{0, 0}, {0, 50000}, {50000, 50000}, {50000, 0}, {60000, -30000}, {10000, -30000},
                  {10000, 0}, {0, 0}},
                 {1, 0, 0, 1, 0, 0, 1, 1}};

} // namespace

TEST(FigureTextShape, TheOffsetContourShiftsEachSideToItsLeft)
{
    auto f = Stroked({kSquare}, 2);
    f->BuildForTextShape(4);
    ASSERT_EQ(f->GetPartCount(), 1);
    const std::vector<CPoint> expected{{0, -20000},       {100000, -20000}, {120000, 0},
                                       {120000, 100000},  {100000, 120000}, {0, 120000},
                                       {-20000, 100000},  {-20000, 0},      {0, -20000}};
    EXPECT_EQ(f->CurrentPoints(), expected);
    EXPECT_TRUE(f->IsPartClosed(0));
    EXPECT_EQ(f->Style().m_lineWidth, 0);
    EXPECT_EQ(f->Style().m_lineWidthPt, 0);
    EXPECT_EQ(f->GetFigureMode(), 0);
    EXPECT_EQ(f->BasePoints(), f->CurrentPoints());

    // A side shorter than 0.1 mm loses its start; the part still closes.
    auto small = Stroked({{{{0, 0}, {5000, 0}, {5000, 100000}, {0, 100000}, {0, 0}},
                           {1, 1, 1, 1, 1}}},
                         1);
    small->BuildForTextShape(4);
    const std::vector<CPoint>& pts = small->CurrentPoints();
    ASSERT_GE(pts.size(), 3u);
    EXPECT_EQ(pts.front(), pts.back());
    EXPECT_LT(pts.size(), 9u);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        EXPECT_GE(std::hypot(double(pts[i].x) - pts[i + 1].x, double(pts[i].y) - pts[i + 1].y),
                  10000.0)
            << i;
}

// Moved outward, a hole shrinks: its moved sides cross at its corners,
// where the loops they make are cut off (drawn, they were specks of the
// hole inside the letter).
TEST(FigureTextShape, TheOffsetContourShrinksHolesWithoutLoops)
{
    const Part outer{{{0, 0}, {300000, 0}, {300000, 300000}, {0, 300000}, {0, 0}}, {1, 1, 1, 1, 1}};
    // Holes wind the other way.
    auto hole = [](int left, int top, int right, int bottom) {
        return Part{{{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}}, {1, 1, 1, 1, 1}};
    };
    auto wide = Stroked({outer, hole(100000, 100000, 200000, 200000)}, 2);
    wide->BuildForTextShape(4);
    ASSERT_EQ(wide->GetPartCount(), 2);
    const std::vector<CPoint>& pts = wide->CurrentPoints();
    const int outerCount = 9; // four sides, four corner steps, closed
    ASSERT_GT(int(pts.size()), outerCount);
    for (size_t i = size_t(outerCount); i < pts.size(); ++i) {
        EXPECT_GE(pts[i].x, 120000 - 1) << i;
        EXPECT_LE(pts[i].x, 180000 + 1) << i;
        EXPECT_GE(pts[i].y, 120000 - 1) << i;
        EXPECT_LE(pts[i].y, 180000 + 1) << i;
    }
    EXPECT_EQ(pts.back(), pts[size_t(outerCount)]);
}

TEST(FigureTextShape, StraightAndSmoothOperationsSetTheKinds)
{
    auto straight = Outline({kRing});
    straight->BuildForTextShape(1);
    EXPECT_EQ(straight->PointKinds(), std::vector<int>(4, 1));
    EXPECT_EQ(straight->CurrentPoints(),
              (std::vector<CPoint>{{0, 0}, {50000, 0}, {10000, 0}, {0, 0}}));

    // Every line becomes a curve; every point between two curves kind 2.
    auto smooth = Outline({kSquare});
    smooth->BuildForTextShape(0);
    const std::vector<int>& kinds = smooth->PointKinds();
    ASSERT_EQ(kinds.size(), 13u);
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], i % 3 == 0 ? 2 : 0) << i;
    EXPECT_EQ(smooth->BaseKinds(), kinds);
}

TEST(FigureTextShape, OpeningCutsAtTheFirstPointAndDropsOnlyAClosingStep)
{
    auto cut = Outline({kRing});
    cut->BuildForTextShape(7);
    EXPECT_FALSE(cut->IsPartClosed(0));
    EXPECT_EQ(cut->CurrentPoints().size(), kRing.points.size());
    EXPECT_EQ(cut->CurrentPoints().front(), CPoint(0, 0));
    EXPECT_EQ(cut->GetFillSurface(), nullptr);

    // The ring's line back and the square's fourth side are strokes of the
    // shape (of a letter, in word art): they stay. A closing step without
    // length goes.
    Part stepped = kRing;
    stepped.points.push_back(stepped.points.back());
    stepped.kinds.push_back(1);
    auto open = Outline({kRing, kSquare, stepped});
    open->BuildForTextShape(6);
    ASSERT_EQ(open->GetPartCount(), 3);
    EXPECT_EQ(open->PartPointCount(0), 8);
    EXPECT_EQ(open->PartPointCount(1), 5);
    EXPECT_EQ(open->PartPointCount(2), 8) << "the closing step goes";
    for (int p = 0; p < 3; ++p)
        EXPECT_FALSE(open->IsPartClosed(p)) << p;
}

// Kind 3 is on the curve like 1 and 2; no operation reads outside a part
// (AddressSanitizer), even at a stray control point.
TEST(FigureTextShape, GlyphOutlinesGoThroughEveryOperation)
{
    const Part glyph{{{0, 0}, {0, 40000}, {40000, 40000}, {40000, 0}, {0, 0}}, {3, 0, 0, 3, 3}};
    const Part stray{{{70000, 0}, {90000, 0}, {90000, 30000}}, {0, 3, 0}};
    for (int op : {0, 1, 4, 6, 7}) {
        auto f = Stroked({glyph, stray}, 1);
        f->BuildForTextShape(op);
        EXPECT_GE(f->GetPartCount(), 1) << op;
        f->RebuildParts();
    }
}
