// Geometric constructions and shape operations: the geometry against points computed by hand, degenerate inputs
// drawing nothing, and the commands on a page (one undo step, Cancel pushing nothing, the join with a hole).
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "drawing/Geometry.h"
#include "figures/CFigure.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "undo/CTaskStack.h"
#include "view/commands/CConstructionCommands.h"
#include "view/commands/Constructions.h"
#include "view/dialogs/CDlgReplication.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace construction;
using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;

namespace {

// Compares each axis by itself with the tolerance included, so the accepted area is a square. The
// default of 0 asks for equal coordinates.
bool SamePoint(POINT a, POINT b, int tolerance = 0)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Distance of c from the line through a segment element.
double DistanceToLine(const Element& e, POINT c)
{
    // The cross product divided by the length gives the distance from the endless line, not from
    // the segment. For (0,0)-(10,0) and the point (3,4) it is 40 / 10 = 4. The two points must
    // differ, or the division is by zero. Converting to double before subtracting keeps large
    // coordinates from overflowing.
    const double dx = double(e.points[1].x) - e.points[0].x, dy = double(e.points[1].y) - e.points[0].y;
    return std::fabs((double(c.x) - e.points[0].x) * dy - (double(c.y) - e.points[0].y) * dx) / std::hypot(dx, dy);
}

// Colour alone does not tell the elements apart: in a triangle, blue is used for both the internal
// bisectors and the outline through the excentres. The order is kept, so an index into the result
// follows the order of construction.
std::vector<Element> OfColour(const std::vector<Element>& all, COLORREF colour, Element::Kind kind)
{
    std::vector<Element> out;
    for (const Element& e : all)
        if (e.colour == colour && e.kind == kind)
            out.push_back(e);
    return out;
}

// Lists the four corners in turn without repeating the first; the closing side comes from the
// outline's closed flag.
std::vector<POINT> Square(int x, int y, int side) { return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}; }

} // namespace

TEST(Constructions, HypotAndPointNearRect)
{
    EXPECT_DOUBLE_EQ(Hypot(3, 4), 5);
    EXPECT_DOUBLE_EQ(Hypot(-5, 0), 5);
    EXPECT_DOUBLE_EQ(Hypot(0, -7), 7);
    struct Case {
        int x, y;
        BOOL near;
    } cases[] = {{500, 500, TRUE}, {-100, 0, TRUE}, {1100, 1100, TRUE}, {-101, 500, FALSE}, {500, 1101, FALSE}};
    // The cases fix a margin of 100 that belongs to the rectangle: -100 and 1100 are near, -101
    // and 1101 are not.
    for (const Case& c : cases) {
        EXPECT_EQ(PointNearRect(0, 0, 1000, 1000, c.x, c.y), c.near) << c.x << "," << c.y;
        EXPECT_EQ(PointNearRect(1000, 1000, 0, 0, c.x, c.y), c.near) << "corners either way";
    }
}

TEST(Constructions, SegmentBisectorAndCircleAgainstHandComputedPoints)
{
    const std::vector<Element> bisector = PerpendicularBisector({0, 0}, {1000, 0});
    ASSERT_EQ(bisector.size(), 1u);
    EXPECT_EQ(bisector[0].kind, Element::kSegment);
    // The bisector is as long as the segment and centred on its middle: length 1000 gives 500 on
    // either side of (500, 0).
    EXPECT_TRUE(SamePoint(bisector[0].points[0], {500, -500}));
    EXPECT_TRUE(SamePoint(bisector[0].points[1], {500, 500}));
    EXPECT_EQ(bisector[0].colour, kRed);
    EXPECT_EQ(bisector[0].dash, 2);

    // Odd lengths: centre and radius truncated towards zero, negative coordinates too.
    struct Case {
        POINT a, b, centre;
        int radius;
    } cases[] = {{{0, 0}, {1001, 0}, {500, 0}, 500}, {{0, 0}, {-1001, -3}, {-500, -1}, 500}, {{0, 0}, {0, 7}, {0, 3}, 3}};
    // Halves go towards zero: 1001 / 2 gives 500, -1001 / 2 gives -500 and not -501, -3 / 2 gives
    // -1. The radius follows the same rule, so a length of 7 gives 3.
    for (const Case& c : cases) {
        const std::vector<Element> circle = SegmentCircle(c.a, c.b);
        ASSERT_EQ(circle.size(), 1u);
        EXPECT_EQ(circle[0].kind, Element::kCircle);
        EXPECT_TRUE(SamePoint(circle[0].centre, c.centre)) << circle[0].centre.x << "," << circle[0].centre.y;
        EXPECT_EQ(circle[0].radius, c.radius);
    }
}

TEST(Constructions, AngleBisectorsOfTwoSegmentsOfDifferentLengths)
{
    // u = (2000, 0), v = (0, 1000), crossing at the origin: half-length |u| |û + v̂| / 2 = 1000 √2.
    const std::vector<Element> b = AngleBisectors({0, 0}, {2000, 0}, {0, -300}, {0, 700});
    // A half-length of 1000 √2 at 45 degrees reaches 1000 along each axis, hence the corners at
    // ±1000. The two bisectors are perpendicular, and their size follows the first segment, not
    // the shorter second one.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_TRUE(SamePoint(b[0].points[0], {-1000, -1000}));
    EXPECT_TRUE(SamePoint(b[0].points[1], {1000, 1000}));
    EXPECT_TRUE(SamePoint(b[1].points[0], {-1000, 1000}));
    EXPECT_TRUE(SamePoint(b[1].points[1], {1000, -1000}));
    EXPECT_EQ(b[0].dash, 3);
    EXPECT_TRUE(AngleBisectors({0, 0}, {2000, 0}, {0, 10}, {500, 10}).empty()) << "parallel";
}

TEST(Constructions, TriangleWithAHorizontalSide)
{
    // Right angle at B; side 0 (B to C) horizontal, so its perpendicular bisector takes the vertical slope.
    const POINT t[3] = {{0, 3000}, {0, 0}, {4000, 0}};
    const std::vector<Element> all = TriangleElements(t);
    const auto circumscribed = OfColour(all, kRed, Element::kCircle);
    ASSERT_EQ(circumscribed.size(), 1u);
    // The sides are 3000, 4000 and 5000. With a right angle the circumcentre is the middle of the
    // longest side, and the radius is half of it.
    EXPECT_TRUE(SamePoint(circumscribed[0].centre, {2000, 1500}));
    EXPECT_EQ(circumscribed[0].radius, 2500);

    const auto inscribed = OfColour(all, kMagenta, Element::kCircle);
    ASSERT_EQ(inscribed.size(), 1u);
    // The inscribed radius of a right triangle is (3000 + 4000 - 5000) / 2 = 1000, and the circle
    // touches both axes. The tolerance of 2 leaves room for rounding to whole coordinates.
    EXPECT_TRUE(SamePoint(inscribed[0].centre, {1000, 1000}, 2));
    EXPECT_NEAR(inscribed[0].radius, 1000, 2);

    // Excircles: r = area / (s - a) with area 6000000, s 6000.
    const auto ex = OfColour(all, kGreen, Element::kCircle);
    ASSERT_EQ(ex.size(), 3u);
    struct Expected {
        POINT centre;
        // By side: 6000000 / (6000 - 5000) = 6000, 6000000 / (6000 - 4000) = 3000 and 6000000 /
        // (6000 - 3000) = 2000.
        int radius;
    } expected[] = {{{6000, 6000}, 6000}, {{3000, -3000}, 3000}, {{-2000, 2000}, 2000}};
    for (const Expected& e : expected) {
        // Each expected circle is looked for among all three, so the test does not depend on the
        // order in which they are built.
        bool found = false;
        for (const Element& c : ex)
            found = found || (SamePoint(c.centre, e.centre, 3) && std::abs(c.radius - e.radius) <= 3);
        EXPECT_TRUE(found) << "excircle about " << e.centre.x << "," << e.centre.y;
    }
    const auto excentres = OfColour(all, kBlue, Element::kClosedLine);
    ASSERT_EQ(excentres.size(), 1u);
    EXPECT_EQ(excentres[0].points.size(), 3u);
    EXPECT_EQ(excentres[0].dash, 1);
    // The internal bisectors run from each vertex to the opposite side.
    const auto internal = OfColour(all, kBlue, Element::kSegment);
    ASSERT_EQ(internal.size(), 3u);
    for (const Element& e : internal) {
        const bool fromVertex = SamePoint(e.points[0], t[0]) || SamePoint(e.points[0], t[1]) || SamePoint(e.points[0], t[2]);
        EXPECT_TRUE(fromVertex);
        EXPECT_NEAR(DistanceToLine(e, inscribed[0].centre), 0, 3) << "through the incentre";
    }
}

TEST(Constructions, CommonTangentsTouchBothCircles)
{
    // Equal circles: external tangents parallel to the line of centres.
    const std::vector<Element> equal = CommonTangents({0, 0}, 1000, {10000, 0}, 1000);
    const auto grey = OfColour(equal, kGrey, Element::kSegment);
    ASSERT_FALSE(grey.empty());
    // The line of centres runs on by one radius at either end: 0 - 1000 and 10000 + 1000.
    EXPECT_TRUE(SamePoint(grey[0].points[0], {-1000, 0}));
    EXPECT_TRUE(SamePoint(grey[0].points[1], {11000, 0}));
    const auto tangents = OfColour(equal, kRed, Element::kSegment);
    ASSERT_EQ(tangents.size(), 4u) << "two external, two internal";
    // The external tangents come first in the list. With equal radii both are horizontal, one at y
    // = 1000 and the other at y = -1000; which is which is left open.
    EXPECT_EQ(tangents[0].points[0].y, tangents[0].points[1].y);
    EXPECT_EQ(std::abs(tangents[0].points[0].y), 1000);
    EXPECT_EQ(tangents[1].points[0].y, tangents[1].points[1].y);
    EXPECT_EQ(tangents[0].points[0].y, -tangents[1].points[0].y);

    struct Case {
        POINT c1;
        double r1;
        POINT c2;
        double r2;
        size_t count;
    } cases[] = {
        {{0, 0}, 2000, {10000, 3000}, 1000, 4}, // apart, different sizes
        {{0, 0}, 1000, {8000, -6000}, 3000, 4}, // the second larger
        {{0, 0}, 3000, {4000, 0}, 2000, 2},     // crossing: no internal tangent
        {{0, 0}, 1000, {2000, 0}, 1000, 3},     // touching: the tangent at the contact
    };
    // The count depends on the distance d between centres against the radii: d = 10000 exceeds
    // 1000 + 3000 and gives four, d = 4000 lies between 3000 - 2000 and 3000 + 2000 and gives two,
    // d = 2000 equals 1000 + 1000 and gives three.
    for (const Case& c : cases) {
        const auto red = OfColour(CommonTangents(c.c1, c.r1, c.c2, c.r2), kRed, Element::kSegment);
        EXPECT_EQ(red.size(), c.count);
        for (const Element& e : red) {
            // A line is tangent when its distance from the centre equals the radius. The 5 units
            // allow for end points rounded to whole coordinates.
            EXPECT_NEAR(DistanceToLine(e, c.c1), c.r1, 5);
            EXPECT_NEAR(DistanceToLine(e, c.c2), c.r2, 5);
        }
    }
}

TEST(Constructions, DegenerateInputsDrawNothing)
{
    const POINT p{1234, -567};
    EXPECT_TRUE(PerpendicularBisector(p, p).empty());
    EXPECT_TRUE(SegmentCircle(p, p).empty());
    EXPECT_TRUE(SegmentCircle({0, 0}, {1, 0}).empty()) << "radius 0";
    EXPECT_TRUE(AngleBisectors(p, p, {0, 0}, {100, 100}).empty());
    EXPECT_TRUE(CommonTangents(p, 100, p, 200).empty()) << "coincident centres";
    EXPECT_TRUE(CommonTangents({0, 0}, 0, {5000, 0}, 200).empty());
    // NaN compares false with everything, so a test such as r <= 0 would let it through; it has to
    // be refused as the zero radius is.
    EXPECT_TRUE(CommonTangents({0, 0}, std::nan(""), {5000, 0}, 200).empty());
    // A flat triangle has no circumscribed or inscribed circle; one with a repeated corner none either.
    const POINT flat[3] = {{0, 0}, {1000, 0}, {2000, 0}};
    // Magenta is the inscribed circle's colour. Other elements may still be drawn for three points
    // in line.
    for (const Element& e : TriangleElements(flat))
        EXPECT_NE(e.colour, kMagenta);
    const POINT repeated[3] = {{0, 0}, {0, 0}, {2000, 1000}};
    EXPECT_TRUE(OfColour(TriangleElements(repeated), kRed, Element::kCircle).empty());
    // Coordinates at the ends of the range give no point outside it.
    const POINT far[3] = {{INT_MIN + 1, INT_MIN + 1}, {INT_MAX, INT_MIN + 1}, {INT_MAX, INT_MAX - 1}};
    // No result is compared here; the calls have to get through differences up to INT_MAX -
    // (INT_MIN + 1) = 4294967294, which do not fit an int, and radii far beyond any coordinate.
    TriangleElements(far);
    PerpendicularBisector({INT_MIN + 1, INT_MIN + 1}, {INT_MAX, INT_MAX});
    CommonTangents({INT_MIN + 1, 0}, 1e300, {INT_MAX, 0}, 1e300);
}

TEST(Constructions, OverlappingSquaresIntersectionUnionDifferenceAndCutOut)
{
    const Outline a{Square(0, 0, 100000), true};
    Outline b{Square(50000, 50000, 100000), true};
    for (int turn = 0; turn < 2; ++turn) {
        // Gives the number of outlines and their summed area, since the order of the pieces and
        // their starting corners are not part of what is checked.
        const auto area = [&](int op) {
            const OperationResult r = ShapeOperation(a, b, op);
            double sum = 0;
            for (const auto& o : r.outlines)
                sum += OutlineArea(o);
            return std::make_pair(int(r.outlines.size()), sum);
        };
        // The squares share 50000 x 50000 = 2.5e9. The union is 2 x 1e10 - 2.5e9 = 1.75e10 and the
        // difference 1e10 - 2.5e9 = 7.5e9. The cut-out splits the union into three pieces, so its
        // total is the union's area.
        EXPECT_EQ(area(kIntersection), std::make_pair(1, 2.5e9)) << "turn " << turn;
        EXPECT_EQ(area(kUnion), std::make_pair(1, 1.75e10));
        EXPECT_EQ(area(kDifference), std::make_pair(1, 7.5e9));
        EXPECT_EQ(area(kCutOut), std::make_pair(3, 1.75e10));
        // The second outline drawn the other way round gives the same results.
        std::reverse(b.points.begin(), b.points.end());
    }
    // A square inside another: no crossing; the difference asks for the join, the others do nothing.
    const Outline inner{Square(20000, 20000, 10000), true};
    // With no crossing there is no new outline to trace, and the join flag alone tells the caller
    // that a shape with a hole is wanted.
    EXPECT_TRUE(ShapeOperation(a, inner, kDifference).join);
    EXPECT_TRUE(ShapeOperation(a, inner, kIntersection).outlines.empty());
    EXPECT_FALSE(ShapeOperation(a, inner, kIntersection).join);
    // An open line across a square cuts it in two.
    const Outline cut{{{-10000, 30000}, {110000, 70000}}, false};
    // The cutting line goes first and the square second. It meets the sides x = 0 and x = 100000
    // near y = 33333 and 66667. Both pieces share those points, so rounding them moves area from
    // one piece to the other and leaves the sum at 1e10.
    const OperationResult pieces = ShapeOperation(cut, a, kCutOut);
    ASSERT_EQ(pieces.outlines.size(), 2u);
    EXPECT_DOUBLE_EQ(OutlineArea(pieces.outlines[0]) + OutlineArea(pieces.outlines[1]), 1e10);
}

// --- On a page ----------------------------------------------------------------------------------------------

namespace {

CLine* PutSquare(view_test::ViewScene& s, int x, int y, int side)
{
    auto* p = new CRectangle;
    // The square is built from its own origin and gets its place only through InsertAt, so its
    // points stay relative to the object.
    BuildRectangleObject(p, 0, 0, side, side, 1.0, CSettings(), FALSE);
    return view_test::InsertAt(s, p, x, y);
}

std::vector<CDraw*> PageObjects(view_test::ViewScene& s)
{
    // Objects come in page order. The tests look for what a command has just made at the front of
    // this list.
    std::vector<CDraw*> out;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        out.push_back(s.Page()->GetNextChild(&pos));
    return out;
}

// The page points of a line.
std::vector<POINT> PagePoints(view_test::ViewScene& s, CLine* line)
{
    // A line's points are relative to the object; adding its offset on the page makes them
    // comparable with positions worked out by hand.
    POINT at{0, 0};
    s.Page()->GetChildOffset(&at, line);
    std::vector<POINT> pts;
    for (int i = 0; i < line->GetPointCount(); ++i)
        pts.push_back(POINT{line->DrawingPoints()[size_t(i)].x + at.x, line->DrawingPoints()[size_t(i)].y + at.y});
    return pts;
}

void SelectBoth(view_test::ViewScene& s, CDraw* first, CDraw* second)
{
    // The order matters: the second object starts the selection and the first is added last, which
    // makes it the first outline of the operation.
    s.Page()->SelectObject(second, FALSE);
    s.Page()->AddToSelection(first, 1);
}

} // namespace

TEST(Constructions, BisectorAndCircleCommandsDrawInPageCoordinatesAsOneStep)
{
    view_test::ViewScene s;
    auto* segment = new CLine;
    const POINT pts[2] = {{0, 0}, {1000000, 0}};
    segment->Create(pts, 2, 1.0, CSettings(), FALSE, TRUE, FALSE);
    const POINT origin{s.Page()->m_ptPosition.x + 3000000, s.Page()->m_ptPosition.y + 2000000};
    view_test::InsertAt(s, segment, origin.x, origin.y);
    s.Page()->SelectObject(segment, FALSE);
    Command(s, ID_PERPENDICULAR_BISECTOR);
    ASSERT_EQ(s.doc.m_taskStack.GetDoneCount(), 1);
    auto* made = dynamic_cast<CLine*>(PageObjects(s).front());
    ASSERT_TRUE(made && made != segment);
    const std::vector<POINT> page = PagePoints(s, made);
    ASSERT_EQ(page.size(), 2u);
    // The segment is 1000000 long from origin, so its middle is 500000 to the right and the
    // bisector reaches 500000 up and down, in page coordinates.
    EXPECT_TRUE(SamePoint(page[0], {origin.x + 500000, origin.y - 500000}));
    EXPECT_TRUE(SamePoint(page[1], {origin.x + 500000, origin.y + 500000}));
    EXPECT_EQ(view_test::StyleOf(made).m_lineColor, kRed);
    EXPECT_EQ(view_test::StyleOf(made).m_fillKind, 0);
    s.doc.m_taskStack.Undo();
    EXPECT_EQ(PageObjects(s).size(), 1u);
    // The circle on the segment: about its middle, the segment its diameter.
    s.Page()->SelectObject(segment, FALSE);
    // Undo took the bisector away, and the segment was selected again because the command works on
    // the selection.
    Command(s, ID_ASSOCIATED_CIRCLE);
    auto* circle = dynamic_cast<CEllipse*>(PageObjects(s).front());
    ASSERT_TRUE(circle);
    CRect box;
    circle->GetRect(&box);
    POINT at{0, 0};
    s.Page()->GetChildOffset(&at, circle);
    // The rectangle is relative to the ellipse until the child offset is added; without this its
    // centre could not be compared with origin.
    box.OffsetRect(at.x, at.y);
    EXPECT_NEAR(box.CenterPoint().x, origin.x + 500000, 2000);
    EXPECT_NEAR(box.CenterPoint().y, origin.y, 2000);
    EXPECT_NEAR(box.Width(), 1000000, 4000);
    s.doc.m_taskStack.Undo();
    s.Page()->SelectObject(segment, FALSE);
    // A segment is no triangle.
    Command(s, ID_TRIANGLE_ELEMENTS);
    // The circle's step has been undone, so a count of 0 shows that the triangle command pushed
    // nothing for a line of two points.
    EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 0);
}

TEST(Constructions, ShapeOperationsOnTwoSquaresAndCancel)
{
    view_test::ViewScene s;
    const int x = s.Page()->m_ptPosition.x + 1000000, y = s.Page()->m_ptPosition.y + 1000000;
    CLine* a = PutSquare(s, x, y, 1000000);
    CLine* b = PutSquare(s, x + 500000, y + 500000, 1000000);
    SelectBoth(s, a, b);
    // Cancel in the dialog pushes nothing.
    WhenModal([] { ClickModal(IDCANCEL); });
    Command(s, ID_SHAPE_OPERATIONS);
    EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 0);

    struct Case {
        int radio;
        // The overlap is 500000 x 500000 = 2.5e11, and a whole square less the overlap is 1e12 -
        // 2.5e11 = 7.5e11.
        double area;
    } cases[] = {{CDlgIntersection::IDC_INTERSECTION, 2.5e11},
                 {CDlgIntersection::IDC_DIFFERENCES, 7.5e11}};
    for (const Case& c : cases) {
        WhenModal([&] {
            qobject_cast<QRadioButton*>(ModalControl(c.radio))->setChecked(true);
            ClickModal(IDOK);
        });
        Command(s, ID_SHAPE_OPERATIONS);
        ASSERT_EQ(s.doc.m_taskStack.GetDoneCount(), 1);
        const std::vector<CDraw*> objects = PageObjects(s);
        // Two squares and one result: the dialog keeps the source objects unless told otherwise.
        ASSERT_EQ(objects.size(), 3u) << "objects kept";
        auto* made = dynamic_cast<CLine*>(objects.front());
        ASSERT_TRUE(made && made != a && made != b && made->IsClosed());
        EXPECT_DOUBLE_EQ(OutlineArea(PagePoints(s, made)), c.area);
        s.doc.m_taskStack.Undo();
        // Both squares are selected again, in the same order, so that each case starts from the
        // same state.
        SelectBoth(s, a, b);
    }
    // The union replacing the objects: one filled figure left.
    WhenModal([&] {
        qobject_cast<QRadioButton*>(ModalControl(CDlgIntersection::IDC_UNION))->setChecked(true);
        // One click switches off the keep option, which the two runs before left at its default.
        pavo_test::ClickModal(CDlgIntersection::IDC_KEEP);
        ClickModal(IDOK);
    });
    Command(s, ID_SHAPE_OPERATIONS);
    ASSERT_EQ(PageObjects(s).size(), 1u);
    auto* figure = dynamic_cast<CFigure*>(PageObjects(s).front());
    ASSERT_TRUE(figure);
    EXPECT_EQ(view_test::StyleOf(figure).m_fillKind, kFillSolid);
    CRect box;
    figure->GetRect(&box);
    // Two squares 1000000 wide and shifted by 500000 span 1500000 together.
    EXPECT_NEAR(box.Width(), 1500000, 20000);
    s.doc.m_taskStack.Undo();
    // Removing the sources and adding the figure belong to one step, so a single Undo brings both
    // squares back.
    EXPECT_EQ(PageObjects(s).size(), 2u);
}

TEST(Constructions, CutOutOfASquareInsideAnotherJoinsThemWithAHole)
{
    view_test::ViewScene s;
    const int x = s.Page()->m_ptPosition.x + 1000000, y = s.Page()->m_ptPosition.y + 1000000;
    CLine* outer = PutSquare(s, x, y, 3000000);
    CLine* inner = PutSquare(s, x + 1000000, y + 1000000, 1000000);
    // The inner square is passed first, so it becomes the first outline, and its points are later
    // expected in part 0.
    SelectBoth(s, inner, outer);
    {
        // Each script lives in its own block, so its answer serves one command only. Cancel must
        // leave the stack empty after the question.
        CMessageBoxScript boxes{IDCANCEL};
        Command(s, ID_CUT_INSIDE);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 0);
    }
    {
        CMessageBoxScript boxes{IDNO};
        Command(s, ID_CUT_INSIDE);
    }
    ASSERT_EQ(s.doc.m_taskStack.GetDoneCount(), 1);
    // Answering No removes both squares, and only the joined figure remains.
    ASSERT_EQ(PageObjects(s).size(), 1u);
    auto* figure = dynamic_cast<CFigure*>(PageObjects(s).front());
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->GetPartCount(), 2);
    CRect box;
    figure->GetRect(&box);
    POINT at{0, 0};
    s.Page()->GetChildOffset(&at, figure);
    EXPECT_NEAR(box.left + at.x, x, 20000);
    EXPECT_NEAR(box.Width(), 3000000, 20000);
    // Two closed parts, the inner square where it was: the hole.
    EXPECT_TRUE(figure->IsPartClosed(0) && figure->IsPartClosed(1));
    const auto& pts = figure->CurrentPoints();
    std::vector<POINT> parts[2];
    // The figure stores the points of all parts in one list, and left counts those still due to
    // the current part. With 4 points each, i = 0 to 3 go to part 0; at i = 4 left is 0, so part
    // becomes 1 and left starts again at 4. The test on ++part comes first so that no count is
    // asked for a third part.
    for (int i = 0, part = 0, left = figure->PartPointCount(0); i < int(pts.size()) && part < 2; ++i, --left) {
        if (left == 0 && ++part < 2)
            left = figure->PartPointCount(part);
        if (part < 2)
            parts[part].push_back(POINT{pts[size_t(i)].x + at.x, pts[size_t(i)].y + at.y});
    }
    const CRect hole = BoundingBox(parts[0].data(), parts[0].size()); // the first outline, selected last
    // The hole keeps its place and size to within 2 units, a much tighter bound than the 20000
    // allowed for the figure's whole rectangle.
    EXPECT_NEAR(hole.left, x + 1000000, 2);
    EXPECT_NEAR(hole.top, y + 1000000, 2);
    EXPECT_NEAR(hole.Width(), 1000000, 2);
    s.doc.m_taskStack.Undo();
    EXPECT_EQ(PageObjects(s).size(), 2u);
}

TEST(Constructions, CutOutOfOverlappingOutlinesAsksAndKeepsOrReplaces)
{
    view_test::ViewScene s;
    const int x = s.Page()->m_ptPosition.x + 1000000, y = s.Page()->m_ptPosition.y + 1000000;
    CLine* a = PutSquare(s, x, y, 1000000);
    CLine* b = PutSquare(s, x + 500000, y + 500000, 1000000);
    SelectBoth(s, a, b);
    // Runs the command with one prepared answer and checks that exactly one question was asked,
    // for Cancel as well as for Yes and No.
    const auto cut = [&](int answer) {
        CMessageBoxScript boxes{answer};
        Command(s, ID_CUT_OVERLAPPING);
        EXPECT_EQ(boxes.Count(), 1);
    };
    cut(IDCANCEL);
    EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 0);
    // Yes keeps the objects beside the three pieces: the common part and each one's own.
    cut(IDYES);
    EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 1);
    EXPECT_EQ(PageObjects(s).size(), 5u);
    s.doc.m_taskStack.Undo();
    SelectBoth(s, a, b);
    // No leaves the pieces alone, in one step.
    cut(IDNO);
    ASSERT_EQ(PageObjects(s).size(), 3u);
    double area = 0;
    for (CDraw* piece : PageObjects(s)) {
        auto* line = dynamic_cast<CLine*>(piece);
        // The pieces must be new lines: with the sources replaced, neither square may remain among
        // the three.
        ASSERT_TRUE(line && line != a && line != b);
        area += OutlineArea(PagePoints(s, line));
    }
    // The pieces cover the union once without overlapping: 2 x 1e12 - 2.5e11 = 1.75e12.
    EXPECT_DOUBLE_EQ(area, 1.75e12);
    s.doc.m_taskStack.Undo();
    EXPECT_EQ(PageObjects(s).size(), 2u);
}
