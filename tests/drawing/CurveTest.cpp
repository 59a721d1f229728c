// Curves, ellipses and rounded rectangles: flattening, re-flattening at a
// new zoom, decorations, length, copies and their replay, the kinds'
// geometry and the archive record.
#include "drawing/CArrow.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CRoundRect.h"
#include "drawing/CSurface.h"
#include "drawing/CTransformator.h"
#include "figures/CFigure.h"
#include "platform/gdi/CDC.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

using namespace pavo_test;
using drawing_test::AppScope;
using drawing_test::LineStyle;

namespace {

using Points = std::vector<CPoint>;

// A curve whose drawing points a test can mark.
class Probe : public CBezier {
public:
    // Hands out the live list, not a copy, so a test can overwrite a point and then see whether
    // the next draw replaced it.
    std::vector<CPoint>& Drawing() { return m_points; }
};

// Draws once on a small image at the zoom.
void DrawAt(CDraw& object, double zoom)
{
    // The pixels are never looked at. Callers want the side effect of Draw: it flattens the curve
    // again when the zoom differs from the one the drawing points were made for.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    // The image is declared before the device context, so it outlives the context that paints into
    // it.
    dc.AttachImage(&image);
    object.Draw(0, 0, &dc, zoom, 0, 0, RECT{0, 0, 64, 64}, 0, 0, 0);
}

// A quarter-circle-like arc in document units, then a straight segment.
const Points kArc{{0, 0}, {0, 55000}, {45000, 100000}, {100000, 100000},
                  {133000, 100000}, {166000, 100000}, {200000, 100000}};

// The runtime class gives the object's real class, whatever the static type of the pointer.
std::string ClassOf(const CObject* p) { return p->GetRuntimeClass()->m_lpszClassName; }

} // namespace

TEST(Curve, FlatteningFollowsTheZoom)
{
    // Straight segments yield their end points only.
    Probe straight;
    const std::vector<POINT> line{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
    // Seven points are two cubic segments sharing the middle point (3 * 2 + 1), so three end
    // points remain.
    straight.Create(line.data(), 7, 1.0, LineStyle(), FALSE, TRUE);
    EXPECT_EQ(3, straight.GetPointCount());

    // At zoom 0.0 every segment is its chord.
    Probe arc;
    arc.CreateTransformed(kArc.data(), 7, LineStyle(), 0.0, FALSE, TRUE, 0, 0, 1, 4, -1, {}, {},
                          nullptr, CObList());
    EXPECT_EQ(3, arc.GetPointCount());
    EXPECT_EQ(Points({{0, 0}, {100000, 100000}, {200000, 100000}}), arc.Drawing());

    // The zoom differs from the 0.0 of creation, so this draw flattens again and the bend gets
    // points between its ends.
    DrawAt(arc, 0.5);
    const int atHalf = arc.GetPointCount();
    EXPECT_GT(atHalf, 3);
    // Subdividing keeps the segment ends exact, so the last drawing point is still the last
    // control point.
    EXPECT_EQ(CPoint(200000, 100000), arc.Drawing().back());
    // The same zoom again flattens nothing: a marked point stays.
    arc.Drawing()[1] = CPoint(-7, -7);
    DrawAt(arc, 0.5);
    EXPECT_EQ(CPoint(-7, -7), arc.Drawing()[1]);
    // A new zoom rebuilds the whole list. The finer steps give more points than at 0.5, and the
    // mark is gone.
    DrawAt(arc, 4.0);
    EXPECT_GT(arc.GetPointCount(), atHalf);
    EXPECT_NE(CPoint(-7, -7), arc.Drawing()[1]);
    EXPECT_DOUBLE_EQ(4.0, arc.GetFlatteningZoom());

    // Zooms that cannot flatten count as 0.0 instead of subdividing forever.
    for (double zoom : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        // Only the first pass starts from the fine flattening at 4.0; the later ones start from
        // the three chord ends and must not add to them.
        DrawAt(arc, zoom);
        EXPECT_EQ(3, arc.GetPointCount()) << zoom;
    }
    // A huge zoom stops at the integer halving's limit.
    DrawAt(arc, 1e12);
    // The bound is a loose one: it shows that subdividing ended, not how many points are right.
    EXPECT_LT(arc.GetPointCount(), 100000);
}

TEST(Curve, ClosedCurvesGetAFillAndNoHeads)
{
    // The ends (0, 0) and (20, 20) differ, so it is the closed flag, not the points, that makes
    // the curve closed.
    const std::vector<POINT> pts{{0, 0}, {10, 0}, {20, 10}, {20, 20}};
    struct Case {
        BOOL closed;
        bool fill, heads;
    };
    for (const Case c : {Case{TRUE, true, false}, Case{FALSE, false, true}}) {
        CBezier curve;
        // The style asks for a head at both ends in both cases, so the closed curve must drop them
        // by itself.
        curve.Create(pts.data(), 4, 1.0, LineStyle(0, 3, 8), c.closed, TRUE);
        EXPECT_EQ(c.fill, curve.GetFillSurface() != nullptr) << c.closed;
        EXPECT_EQ(c.heads, curve.GetStartArrow() != nullptr) << c.closed;
        EXPECT_EQ(c.heads, curve.GetEndArrow() != nullptr) << c.closed;
    }
    // A width makes stroke pieces.
    CBezier thick;
    // The curve is open and its style has no heads, so the children counted here come from the
    // width.
    thick.Create(pts.data(), 4, 1.0, LineStyle(50), FALSE, TRUE);
    EXPECT_GT(thick.GetChildCount(), 0);
    // Counts other than 3k + 1 build nothing.
    CBezier bad;
    bad.Create(pts.data(), 3, 1.0, LineStyle(), FALSE, TRUE);
    EXPECT_EQ(0, bad.GetPointCount());
}

TEST(Curve, LengthOfSegments)
{
    CBezier straight;
    const Points line{{0, 0}, {300, 400}, {600, 800}, {900, 1200}};
    // The points are collinear, each (300, 400) from the one before and so 500 long; three such
    // steps make 1500.
    straight.CreateTransformed(line.data(), 4, LineStyle(), 1.0, FALSE, TRUE, 0, 0, 1, 4, -1, {},
                               {}, nullptr, CObList());
    EXPECT_EQ(1500, straight.GetLength());

    // An ellipse's outline of a circle is close to 2 pi r.
    CEllipse circle;
    // With the last argument FALSE the two points are the half axes in document units, here both
    // 100000 long. The angles 0 to 6.2831853 make the full turn.
    circle.BuildOutline(POINT{100000, 0}, POINT{0, 100000}, 1.0, LineStyle(), 0.0, 6.2831853,
                        FALSE);
    // The expected value is about 628319, so the tolerance of 300 allows an error of roughly 0.05
    // percent.
    EXPECT_NEAR(2 * std::numbers::pi * 100000, circle.GetLength(), 300);
}

TEST(Curve, TransformsAndReplays)
{
    CBezier curve;
    curve.CreateTransformed(kArc.data(), 7, LineStyle(), 1.0, FALSE, TRUE, 0, 0, 1, 4, -1, {}, {},
                            nullptr, CObList());
    // A turn by 30 degrees followed by a scaling with 2.0 and 0.5. The two do not commute, so the
    // replay below has to apply them in this order to reach the same points.
    curve.Transform(COperation(kTransformRotate, std::numbers::pi / 6, 100000, 50000), TRUE, TRUE,
                    FALSE);
    curve.Transform(COperation(kTransformScale, 2.0, 0, 0, 0.5), FALSE, TRUE, FALSE);
    Points moved(7);
    // The caller supplies the buffer, so it must already have room for all seven control points.
    curve.GetControlPoints(moved.data());
    // Without this check the comparison below would also pass if neither transformation had done
    // anything.
    EXPECT_NE(kArc, moved);

    // The clone belongs to the caller. Its class name is checked below because the cast itself
    // checks nothing.
    std::unique_ptr<CDraw> pCopy(curve.Clone());
    auto* pCurve = static_cast<CBezier*>(pCopy.get());
    EXPECT_EQ("CBezier", ClassOf(pCurve));
    // Rebuilds the copy's points from its untransformed points and its recorded transformations.
    // Both must have come along with the clone; starting from points already moved would apply the
    // operations twice.
    pCurve->TransformGeometry(FALSE, FALSE);
    Points replayed(7);
    pCurve->GetControlPoints(replayed.data());
    for (int i = 0; i < 7; ++i) {
        // Coordinates are whole numbers, so each may be off by a little rounding.
        EXPECT_NEAR(moved[i].x, replayed[i].x, 2) << i;
        EXPECT_NEAR(moved[i].y, replayed[i].y, 2) << i;
    }
    // The untransformed box of points on a vertical line is one unit wide.
    CBezier vertical;
    const Points up{{0, 0}, {0, 10}, {0, 20}, {0, 30}};
    vertical.CreateTransformed(up.data(), 4, LineStyle(), 1.0, FALSE, TRUE, 0, 0, 1, 4, -1, {},
                               {}, nullptr, CObList());
    CRect box;
    vertical.GetBoundRect(&box, TRUE);
    // All four points have x = 0, so the plain extent would be 0 wide.
    EXPECT_EQ(1, box.Width());
}

TEST(Curve, ConvertsToAFigureOfItsControlPoints)
{
    CBezier curve;
    // Closed by the flag although the first and last points differ. The figure must carry that
    // flag over and still hold exactly these seven points, with no closing point added.
    curve.CreateTransformed(kArc.data(), 7, LineStyle(), 1.0, TRUE, TRUE, 0, 0, 1, 4, -1, {}, {},
                            nullptr, CObList());
    std::unique_ptr<CDraw> pFigure(curve.ConvertToFigure());
    auto* p = static_cast<CFigure*>(pFigure.get());
    // One part of cubic segments: on-curve points every third.
    EXPECT_EQ(p->PointKinds(), (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(p->IsPartClosed(0));
    EXPECT_EQ(kArc, p->CurrentPoints());
}

TEST(Curve, KindsStoreAsCurves)
{
    // Provides the active document whose version cache is cleared below. Declared first, it
    // outlives the curves.
    AppScope scope;
    const std::vector<POINT> device{{5, 5}, {15, 5}, {25, 15}, {25, 25}};
    CFreeHand freehand;
    freehand.Create(device.data(), 4, 1.0, LineStyle(), FALSE, TRUE);
    CSpline spline;
    // Another zoom, a line width and a start arrow, so that this record also carries decorations
    // and a flattening zoom other than 1.
    spline.Create(device.data(), 4, 2.0, LineStyle(10, 1, 0), FALSE, TRUE);
    CRoundRect round;
    round.Create(RECT{0, 0, 300, 100}, 1.0, LineStyle(), 10);
    CEllipse ellipse;
    ellipse.BuildOutline(POINT{200, 50}, POINT{100, 0}, 1.0, LineStyle(), 0.0, 6.2831853, TRUE);
    struct Case {
        CBezier* pCurve;
        const char* loadsAs;
    };
    // The kind is lost on storing for three of the four: they come back as plain curves with the
    // same points. Only the ellipse keeps its class.
    for (const Case c : {Case{&freehand, "CBezier"}, Case{&spline, "CBezier"},
                         Case{&round, "CBezier"}, Case{&ellipse, "CEllipse"}}) {
        // Transformed, so that control and untransformed points differ.
        c.pCurve->Transform(COperation(kTransformRotate, 0.3, 0, 0), FALSE, TRUE, FALSE);
        // The document lives through all passes, so the cache would otherwise carry entries from
        // one archive into the next.
        scope.doc.m_versionCache.clear();
        std::unique_ptr<CBezier> pLoaded(RoundTrip<CBezier>(c.pCurve));
        ASSERT_TRUE(pLoaded);
        EXPECT_EQ(c.loadsAs, ClassOf(pLoaded.get()));
        EXPECT_EQ(c.pCurve->ControlPoints(), pLoaded->ControlPoints());
        EXPECT_EQ(c.pCurve->UntransformedPoints(), pLoaded->UntransformedPoints());
        EXPECT_EQ(c.pCurve->DrawingPoints(), pLoaded->DrawingPoints());
        // The record holds the zoom as a 32-bit float, so both sides are compared at that
        // precision.
        EXPECT_FLOAT_EQ(float(c.pCurve->GetFlatteningZoom()), float(pLoaded->GetFlatteningZoom()));
    }
}

TEST(Curve, DamagedRecords)
{
    AppScope scope;
    CBezier curve;
    curve.CreateTransformed(kArc.data(), 7, LineStyle(), 1.0, FALSE, TRUE, 0, 0, 1, 4, -1, {}, {},
                            nullptr, CObList());
    // Stored through a CObject pointer, the object is written with its class, which lets the load
    // below create it without knowing the type.
    const Bytes good = Store([&](CArchive& ar) { ar << static_cast<CObject*>(&curve); });
    // The bytes to replace: the zoom, a 2 and the point count 7. Replacements have the same
    // length, so the rest of the record stays where it was.
    const Bytes head = Rec().f32(1.0f).dw(2).dw(7).bytes;
    // Loads one record into a fresh object that the caller then owns. An archive exception passes
    // through to the test.
    auto load = [&](const Bytes& bytes) {
        scope.doc.m_versionCache.clear();
        CObject* p = nullptr;
        Load(bytes, [&](CArchive& ar) { ar >> p; });
        return std::unique_ptr<CBezier>(static_cast<CBezier*>(p));
    };
    // The untouched record must load, or the failures below would say nothing about the counts.
    ASSERT_TRUE(load(good));
    // Counts that are not 3k + 1, or more points than the record holds.
    for (DWORD count : {6u, 0u, 1u, 3001u, 0x7FFFFFFFu}) {
        // 6 and 0 do not have the form 3k + 1, and 1 has it with k = 0, a curve without a segment.
        // 3001 (k = 1000) and 0x7FFFFFFF (k = 715827882) have the form too, but the record holds
        // only seven points.
        const Bytes bad = Patched(good, head, Rec().f32(1.0f).dw(2).dw(count).bytes);
        EXPECT_THROW(load(bad), CArchiveException) << count;
    }
    // A zoom that cannot flatten loads as 0.0.
    for (float zoom : {std::numeric_limits<float>::quiet_NaN(), -2.0f,
                       std::numeric_limits<float>::infinity()}) {
        // The count stays 7, so unlike a bad count a bad zoom does not reject the record.
        auto p = load(Patched(good, head, Rec().f32(zoom).dw(2).dw(7).bytes));
        ASSERT_TRUE(p);
        EXPECT_EQ(0.0, p->GetFlatteningZoom());
    }
}

// -- Ellipses --

TEST(Ellipse, ToolDragBuildsThirteenControlPoints)
{
    CEllipse ellipse;
    // The drag (0, 0)-(200, 100) at zoom 1.
    ellipse.BuildOutline(POINT{200, 50}, POINT{100, 0}, 1.0, LineStyle(), 0.0, 6.2831853, TRUE);
    // The two points are the middles of the right and top sides, so the centre is (100, 50). The
    // half axes are the differences from it times 1000: (200 - 100, 0) and (0, 0 - 50).
    EXPECT_EQ(CPoint(100000, 0), ellipse.HorizontalAxis());
    EXPECT_EQ(CPoint(0, -50000), ellipse.VerticalAxis());
    // The first ellipse point is the right end, (200000, 50000); taking off the horizontal half
    // axis leaves the centre.
    const CPoint first(ellipse.EllipsePoints()[0]);
    EXPECT_EQ(CPoint(100000, 50000), first - CSize(ellipse.HorizontalAxis().x, 0));
    // Four segments of three points each plus the start. Control points are relative to the first
    // ellipse point, so the outline starts at (0, 0) and returns there.
    ASSERT_EQ(13u, ellipse.ControlPoints().size());
    EXPECT_EQ(CPoint(0, 0), ellipse.ControlPoints()[0]);
    EXPECT_EQ(CPoint(0, 0), ellipse.ControlPoints()[12]);
    EXPECT_TRUE(ellipse.IsClosed());
    EXPECT_EQ(4, ellipse.GetBezierCount());
    // The segment ends lie on the axes: the box is 200000 by 100000.
    CRect box;
    ellipse.GetBoundRect(&box, FALSE);
    // The box is relative to the right end of the ellipse, hence it reaches 200000 to the left and
    // half the height up and down.
    EXPECT_EQ(CRect(-200000, -50000, 0, 50000), box);
}

TEST(Ellipse, NamesRadiiAndFoci)
{
    struct Case {
        int rx, ry;
        const char* name;
    };
    // At a radius of 50000 a difference of 4999 still counts as a circle, while 5000 does not.
    for (const Case c : {Case{50000, 50000, "Cercle"}, Case{50000, 54999, "Cercle"},
                         Case{50000, 55000, "Ellipse"}, Case{500000, 300000, "Ellipse"}}) {
        CEllipse e;
        e.BuildOutline(POINT{c.rx, 0}, POINT{0, c.ry}, 1.0, LineStyle(), 0.0, 6.2831853, FALSE);
        CString name;
        e.GetTypeName(name);
        EXPECT_STREQ(c.name, name.GetString()) << c.ry;
        std::unique_ptr<CDraw> pCopy(e.Clone());
        pCopy->GetTypeName(name);
        EXPECT_STREQ(c.name, name.GetString()) << c.ry;
    }

    CEllipse circle;
    circle.BuildOutline(POINT{100000, 0}, POINT{0, 100000}, 1.0, LineStyle(), 0.0, 6.2831853,
                        FALSE);
    POINT centre, foci[2], radii;
    circle.GetRectCenter(&centre);
    circle.GetFoci(foci);
    // The focal distance is the root of a * a - b * b, which is 0 for equal radii, so both foci
    // fall on the centre.
    EXPECT_EQ(CPoint(centre), CPoint(foci[0]));
    EXPECT_EQ(CPoint(centre), CPoint(foci[1]));

    CEllipse wide; // 5-4-3: the foci 400000 from the centre
    wide.BuildOutline(POINT{500000, 0}, POINT{0, 300000}, 1.0, LineStyle(), 0.0, 6.2831853, FALSE);
    wide.GetRadii(&radii);
    EXPECT_EQ(CPoint(500000, 300000), CPoint(radii));
    wide.GetRectCenter(&centre);
    wide.GetFoci(foci);
    // The absolute value leaves open which side the first focus is on. It lies at the centre's
    // height because the horizontal axis is the longer one.
    EXPECT_NEAR(400000, std::abs(foci[0].x - centre.x), 1);
    EXPECT_EQ(centre.y, foci[0].y);

    // A flat ellipse (its rectangle without height) has its foci at the
    // ends of its major axis.
    CEllipse flat;
    flat.BuildOutline(POINT{100000, 0}, POINT{0, 0}, 1.0, LineStyle(), 0.0, 6.2831853, FALSE);
    flat.SetRect(CRect(-200000, 0, 0, 0));
    // The centre is (-100000, 0) and the minor radius 0, so the focal distance equals the major
    // radius of 100000.
    flat.GetFoci(foci);
    EXPECT_EQ(CPoint(0, 0), CPoint(foci[0]));
    EXPECT_EQ(CPoint(-200000, 0), CPoint(foci[1]));
}

// -- Rounded rectangles --

TEST(RoundRect, RadiusIsHeldBelowTheShorterSide)
{
    struct Case {
        RECT device; // zoom 1: 1000 units a pixel
        int radius;  // points
        int expected;
    };
    // The shorter side is 1000000 units and the limit 0.45 of it. 10 points are 357143 units and
    // fit; 20 would be 714286 and are cut to 450000. Without height the limit, and so the radius,
    // is 0.
    for (const Case c : {Case{{0, 0, 3000, 1000}, 20, 450000}, Case{{0, 0, 3000, 1000}, 10, 357143},
                         Case{{0, 0, 3000, 0}, 10, 0}}) {
        CRoundRect rr;
        rr.Create(c.device, 1.0, LineStyle(), c.radius);
        EXPECT_EQ(c.expected, rr.GetRadius()) << c.radius;
        const int h = c.device.bottom * 1000;
        CRect box;
        rr.GetBoundRect(&box, TRUE);
        // A rectangle without height still gets a box one unit high, both untransformed and
        // current.
        EXPECT_EQ(CRect(0, 0, 3000000, h == 0 ? 1 : h), box);
        rr.GetBoundRect(&box, FALSE);
        EXPECT_EQ(CRect(0, 0, 3000000, h == 0 ? 1 : h), box);
        // Twelve segments plus the start: each side takes one for its straight edge and two for
        // the corner after it. The outline begins on the top edge, one radius from the left.
        ASSERT_EQ(37u, rr.ControlPoints().size());
        EXPECT_EQ(CPoint(c.expected, 0), rr.ControlPoints()[0]);
    }
    // On a straight edge the handles lie a third of the radius along it.
    CRoundRect rr;
    rr.Create(RECT{0, 0, 3000, 1000}, 1.0, LineStyle(), 10);
    // A third of 357143 rounds to 119048. Index 10 is the first handle of the right edge, whose
    // segment starts at index 9 after the two corner segments.
    EXPECT_EQ(CPoint(357143 + 119048, 0), rr.ControlPoints()[1]);
    EXPECT_EQ(CPoint(3000000 - 357143 - 119048, 0), rr.ControlPoints()[2]);
    EXPECT_EQ(CPoint(3000000, 357143 + 119048), rr.ControlPoints()[10]);
}

// -- Construction marks --

TEST(Curve, ConstructionMarksEraseThemselves)
{
    // The point (70, 30) at index 3 is the joint of the two cubic segments.
    const std::vector<POINT> pts{{10, 10}, {20, 60}, {60, 70}, {70, 30}, {80, 10}, {100, 20}, {110, 60}};
    using Draw = void (*)(const POINT*, int, CDC*);
    for (Draw draw : {Draw(&DrawBezierConstructionMarks), Draw(&DrawCurveFeedback)}) {
        QImage image(128, 128, QImage::Format_RGB32);
        image.fill(Qt::white);
        // A separate copy of the pixels, which the painting below cannot change.
        const QImage blank = image.copy();
        CDC dc;
        dc.AttachImage(&image);
        draw(pts.data(), 6, &dc);
        EXPECT_NE(blank, image);
        // The anchor's mark: a cross of four boxes around (70, 30).
        EXPECT_NE(blank.copy(65, 25, 11, 11), image.copy(65, 25, 11, 11));
        // Drawing the same marks again restores each pixel, so a caller can erase them without a
        // repaint, provided it passes the same points.
        draw(pts.data(), 6, &dc);
        EXPECT_EQ(blank, image);
    }
}
