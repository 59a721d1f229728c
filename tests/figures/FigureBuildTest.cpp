// The figure builders: outlines with kinds, polylines, curves, appended
// parts and the merge of two objects.
#include "figures/CFigure.h"

#include "drawing/CRectangle.h"
#include "drawing/CSurface.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace drawing_test;

namespace {

// A figure whose style the caller sets before building.
struct StyledFigure : CFigure {
    // BuildFromTwoShapes takes no settings argument, so a test has to put the style into the
    // figure before building.
    CSettings& Settings() { return m_settings; }
};

// n parts of a square each, closed unless `open` names the part.
std::unique_ptr<CFigure> Squares(int n, int open = -1)
{
    std::vector<CPoint> points;
    std::vector<int> kinds, counts;
    for (int p = 0; p < n; ++p) {
        // Squares are 1000 wide and start 2000 apart, so neighbours never touch.
        const int x = p * 2000;
        std::vector<CPoint> sq{{x, 0}, {x + 1000, 0}, {x + 1000, 1000}, {x, 1000}, {x, 0}};
        // A part counts as closed when its last point repeats its first; ending at (x, 500) leaves
        // a gap without changing the number of points.
        if (p == open)
            sq.back() = CPoint(x, 500);
        points.insert(points.end(), sq.begin(), sq.end());
        kinds.insert(kinds.end(), sq.size(), 1);
        counts.push_back(int(sq.size()));
    }
    auto f = std::make_unique<CFigure>();
    f->BuildFromOutline(points.data(), kinds.data(), counts.data(), int(points.size()), n,
                        CSettings(), 0, 0, 1, 0, -1, {0, 0}, 1.0, 0, 0, 0);
    return f;
}

} // namespace

TEST(FigureBuild, AnOutlineKeepsNinetyNinePartsAndFillsWhenAllAreClosed)
{
    auto many = Squares(120);
    // Of the 120 parts the first 99 are kept whole, so the shown and the base geometry both hold
    // 99 * 5 = 495 points.
    EXPECT_EQ(many->GetPartCount(), 99);
    EXPECT_EQ(many->GetBasePartCount(), 99);
    EXPECT_EQ(many->CurrentPoints().size(), 99u * 5);
    EXPECT_EQ(many->GetBasePointCount(), 99 * 5);
    EXPECT_NE(many->GetFillSurface(), nullptr);
    EXPECT_EQ(many->GetFillSurface()->GetPolygonCount(), 99);
    EXPECT_EQ(many->GetFigureMode(), 1) << "every rebuild";

    auto oneOpen = Squares(3, 1);
    EXPECT_FALSE(oneOpen->IsPartClosed(1));
    EXPECT_TRUE(oneOpen->IsPartClosed(2));
    // One open part costs the whole figure its fill, though the other two are closed; each part
    // still gets its own object.
    EXPECT_EQ(oneOpen->GetFillSurface(), nullptr);
    for (int p = 0; p < 3; ++p)
        EXPECT_NE(oneOpen->GetPart(p), nullptr);
}

TEST(FigureBuild, PolylinesCloseOnTheirFirstPointAndCurvesTakeTheirKinds)
{
    CFigure square;
    const POINT four[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    square.BuildFromPolyline(four, 4, CSettings(), 0, 0, 1, 0, -1, {0, 0}, TRUE, 1.0, 0, 0, 0);
    // Closing appends the first point again, so four points given become five stored, all of kind
    // 1.
    const std::vector<CPoint> closed{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    EXPECT_EQ(square.CurrentPoints(), closed);
    EXPECT_EQ(square.BasePoints(), closed);
    EXPECT_EQ(square.PartPointCount(0), 5);
    EXPECT_EQ(square.BasePartPointCount(0), 5);
    EXPECT_EQ(square.BaseKinds(), std::vector<int>(5, 1));
    // The points (1000, 1000) and (0, 1000) share the largest y; the earlier one wins.
    EXPECT_EQ(square.GetBottomPoint(), CPoint(1000, 1000)) << "the first of the lowest";

    CFigure curve;
    // One start point and three more for each curve: 1 + 2 * 3 = 7 points make two cubics, with
    // kind 0 for the control points between the ends.
    const POINT seven[] = {{0, -10}, {10, -20}, {20, -20}, {30, -10},
                           {40, -5}, {50, -5}, {60, -10}};
    curve.BuildFromBezier(seven, 7, CSettings(), 0, 0, 1, 0, -1, {0, 0}, FALSE, 1.0, 0, 0, 0);
    EXPECT_EQ(curve.PointKinds(), (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(curve.BaseKinds(), curve.PointKinds());
    // The largest y here is -5, at (40, -5), but the result does not go above the starting value
    // (0, 0).
    EXPECT_EQ(curve.GetBottomPoint(), CPoint(0, 0)) << "every point lies above the start";
    EXPECT_EQ(curve.GetTrackedBottomPoint(), CPoint(0, 0));
    EXPECT_EQ(curve.GetFillSurface(), nullptr);
}

TEST(FigureBuild, AppendingRefusesToReachAHundredParts)
{
    auto big = Squares(95);
    auto ten = Squares(10);
    const std::vector<CPoint> before = big->CurrentPoints();
    // 95 + 10 = 105 parts is too many, and the append is refused as a whole; building from an
    // outline cuts the surplus off instead.
    EXPECT_FALSE(big->AppendFigure(*ten, 0, 0));
    EXPECT_EQ(big->GetPartCount(), 95);
    EXPECT_EQ(big->CurrentPoints(), before);

    auto four = Squares(4);
    // 95 + 4 = 99 is the largest total that still fits.
    EXPECT_TRUE(big->AppendFigure(*four, 100, 200));
    EXPECT_EQ(big->GetPartCount(), 99);
    EXPECT_EQ(big->GetBasePartCount(), 99);
    // Index 475 is the first point after the original 95 squares: the appended square's (0, 0)
    // moved by (100, 200).
    EXPECT_EQ(big->CurrentPoints()[95 * 5], CPoint(100, 200));
    EXPECT_EQ(big->BasePoints()[95 * 5], CPoint(100, 200));
    EXPECT_NE(big->GetFillSurface(), nullptr);
}

TEST(FigureBuild, TwoShapesMergeInTheSecondObjectsFrame)
{
    Group group;
    CRectangle* a = NewRectangle(0, 0, 1000, 1000);
    CRectangle* b = NewRectangle(0, 0, 500, 500);
    AddTail(&group, a, 3000, 100);
    AddTail(&group, b, 1000, 50);
    StyledFigure merged;
    merged.Settings().m_lineColor = RGB(1, 2, 3);
    ASSERT_TRUE(merged.BuildFromTwoShapes(a, b));
    ASSERT_EQ(merged.GetPartCount(), 2);
    const int n = merged.PartPointCount(0);
    // The first moved by the positions' difference (2000, 50), the second as it is.
    EXPECT_EQ(merged.CurrentPoints()[0], a->DrawingPoints()[0] + CPoint(2000, 50));
    // The first part has n points, so index n is where the second object's outline begins.
    EXPECT_EQ(merged.CurrentPoints()[size_t(n)], b->DrawingPoints()[0]);
    EXPECT_EQ(merged.BasePoints(), merged.CurrentPoints());
    EXPECT_EQ(merged.GetFlatnessZoom(), 1.0);
    EXPECT_EQ(merged.Style().m_lineColor, COLORREF(RGB(1, 2, 3))) << "the caller's style";
    EXPECT_NE(merged.GetFillSurface(), nullptr);
    EXPECT_EQ(group.GetChildCount(), 2) << "the objects stay";

    // Beyond 99 parts together, the first 99 are kept.
    auto many = Squares(60);
    auto more = Squares(60);
    // The group takes over the released figures. They join at the tail after a and b, which makes
    // them children 2 and 3 in the list collected below.
    AddTail(&group, many.release());
    AddTail(&group, more.release());
    CFigure both;
    POSITION pos = nullptr;
    group.GetFirstChildPosition(&pos);
    std::vector<CDraw*> kids;
    while (pos)
        kids.push_back(group.GetNextChild(&pos));
    ASSERT_TRUE(both.BuildFromTwoShapes(kids[2], kids[3]));
    // 60 + 60 = 120 parts are cut rather than refused: all 60 of the first figure and 39 of the
    // second.
    EXPECT_EQ(both.GetPartCount(), 99);
}
