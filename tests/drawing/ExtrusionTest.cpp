/*
 * Builds extrusions on shapes, lines, curves and groups and checks the points, colours, types and
 * painted pixels that come out. A test passes a CExtrusionParams to BuildExtrusion and reads the
 * result through GetExtrusionObject: a CSurface of faces or shadow polygons, a CLine when the
 * shadow is a copy of the line, or null. The extrusion type is kept apart from that object, so the
 * tests look at both. Later tests carry the result through cloning, transforms, a write and read,
 * changed settings and the page's selection.
 */
#include "drawing/CArrow.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "drawing/CTmpGroup.h"
#include "drawing/Extrusion.h"
#include "tests/common/TestOutput.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace drawing_test;

namespace {

using Points = std::vector<CPoint>;

constexpr COLORREF kShadow = RGB(10, 20, 30);

// Gives null both when there is no extrusion object and when there is one of another class, such
// as the line copy made for an open line's shadow. Tests that need the surface check the pointer
// before they go through it.
CSurface* SurfaceOf(CDraw& object)
{
    return dynamic_cast<CSurface*>(object.GetExtrusionObject());
}

// Polygons lie one after another with four points each, so polygon 1 is points 4 to 7. The index
// must be below the polygon count.
Points Face(const CSurface& s, int i)
{
    const Points& all = s.GivenPoints();
    return Points(all.begin() + 4 * i, all.begin() + 4 * i + 4);
}

std::unique_ptr<Shape> NewBox()
{
    auto pShape = std::make_unique<Shape>(CRect(0, 0, 4000, 3000));
    pShape->Settings().m_shadowColor = kShadow;
    return pShape;
}

std::unique_ptr<CLine> NewShadowedLine(Points pts, BOOL closed, CSettings style = CSettings())
{
    // The count is taken before the array grows, so Create is told the number of corners only: a
    // closed square passes 4 while the array holds 6 points, the first two repeated at the end. A
    // closed line therefore needs at least two points.
    const int n = int(pts.size());
    if (closed) {
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
    }
    style.m_shadowColor = kShadow;
    auto pLine = std::make_unique<CLine>();
    pLine->Create(pts.data(), n, 1.0, style, closed, TRUE, FALSE);
    pLine->ApplySettings(style, 15, TRUE);
    return pLine;
}

} // namespace

TEST(Extrusion, FacesJoinTheOutlineToItsMovedCopy)
{
    POINT front[3] = {{0, 0}, {10, 0}, {10, 10}};
    // The back outline is the front moved by (1, 1). Three points, closed, give three faces of
    // four points, which is why the output array holds 12.
    POINT back[3] = {{1, 1}, {11, 1}, {11, 11}};
    POINT faces[12];
    BuildExtrusionFaces(front, back, faces, 3, TRUE);
    // Face i runs front i, front i+1, back i+1, back i. For face 2 the next index wraps to 0, so
    // its points are front 2, front 0, back 0, back 2.
    const Points last(faces + 8, faces + 12);
    EXPECT_EQ(last, (Points{{10, 10}, {0, 0}, {1, 1}, {11, 11}})); // closed: back to the first
    BuildExtrusionFaces(front, back, faces, 3, FALSE);
    EXPECT_EQ(Points(faces, faces + 4), (Points{{0, 0}, {10, 0}, {11, 1}, {1, 1}}));
}

TEST(Extrusion, RectangleRuleByType)
{
    // The params are horizontal move, vertical move, scale, fixed point and type; for type 2 the
    // first is an angle. In the second case, half of 4000 by 3000 held at the corner (4000, 3000)
    // spans 2000 to 4000 and 1500 to 3000, and the move by (1000, 2000) takes it to 3000 to 5000
    // and 3500 to 5000. In the fourth, half size about the centre (2000, 1500) spans 1000 to 3000
    // and 750 to 2250.
    struct Case {
        const char* name;
        CExtrusionParams params;
        int polygons;
        Points first; // the first polygon
    } cases[] = {
        {"side faces to the corners moved", {1000, 2000, 1.0, 4, 0}, 4,
         {{0, 3000}, {4000, 3000}, {5000, 5000}, {1000, 5000}}},
        {"shadow shrunk to the bottom right, then moved", {1000, 2000, 0.5, 8, 1}, 1,
         {{3000, 5000}, {5000, 5000}, {5000, 3500}, {3000, 3500}}},
        {"oblique at angle 0: heights halved above the bottom", {0.0, 0.0, 0.5, 4, 2}, 1,
         {{0, 3000}, {4000, 3000}, {4000, 1500}, {0, 1500}}},
        {"blur amount as fixed point shrinks about the centre", {0, 0, 0.5, 12, 6}, 1,
         {{1000, 2250}, {3000, 2250}, {3000, 750}, {1000, 750}}},
    };
    for (const Case& c : cases) {
        // A new box for each case, so that nothing built by the case before can pass for this
        // one's result.
        auto pBox = NewBox();
        pBox->BuildExtrusion(&c.params);
        CSurface* pSurface = SurfaceOf(*pBox);
        ASSERT_NE(pSurface, nullptr) << c.name;
        EXPECT_EQ(pSurface->GetPolygonCount(), c.polygons) << c.name;
        EXPECT_EQ(Face(*pSurface, 0), c.first) << c.name;
        EXPECT_EQ(pSurface->GetFillColor(), kShadow) << c.name;
        EXPECT_EQ(pBox->GetExtrusionType(), c.params.type) << c.name;
    }
}

// Type and object are separate states. The text type drops the faces built before it and leaves no
// object, yet HasExtrusion stays true until RemoveExtrusion. Code that asks whether an object is
// extruded must therefore not go by the object pointer.
TEST(Extrusion, TextTypeAndRemovalLeaveNoObject)
{
    auto pBox = NewBox();
    const CExtrusionParams faces(1000, 2000, 1.0, 4, 0), text(0, 0, 1.0, 4, 5);
    pBox->BuildExtrusion(&faces);
    ASSERT_NE(pBox->GetExtrusionObject(), nullptr);
    pBox->BuildExtrusion(&text);
    EXPECT_EQ(pBox->GetExtrusionObject(), nullptr);
    EXPECT_TRUE(pBox->HasExtrusion());
    pBox->RemoveExtrusion();
    EXPECT_FALSE(pBox->HasExtrusion());
}

TEST(Extrusion, LinesFaceEachSegment)
{
    const Points pts{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    const CExtrusionParams params(500, 700, 1.0, 4, 0);
    // Four points have three segments when open; closing adds the one from the last point to the
    // first. Polygon 0 is the same both ways: the segment from (0, 2000) to (2000, 2000), then the
    // same two ends moved by (500, 700) in reverse order.
    for (BOOL closed : {FALSE, TRUE}) {
        auto pLine = NewShadowedLine(pts, closed);
        pLine->BuildExtrusion(&params);
        CSurface* pSurface = SurfaceOf(*pLine);
        ASSERT_NE(pSurface, nullptr);
        EXPECT_EQ(pSurface->GetPolygonCount(), closed ? 4 : 3);
        // The outline is taken from the last point back.
        EXPECT_EQ(Face(*pSurface, 0), (Points{{0, 2000}, {2000, 2000}, {2500, 2700}, {500, 2700}}));
        // The line's rectangle takes the extrusion in.
        EXPECT_EQ(pLine->Rect().BottomRight(), CPoint(12000, 12000)); // hairline minimum
        pLine->RemoveExtrusion();
        EXPECT_EQ(pLine->GetExtrusionObject(), nullptr);
    }
}

TEST(Extrusion, LineExtrusionFollowsCopiesAndTransforms)
{
    auto pLine = NewShadowedLine({{0, 0}, {20000, 0}, {20000, 20000}}, TRUE);
    const CExtrusionParams params(5000, 5000, 1.0, 4, 0);
    pLine->BuildExtrusion(&params);
    EXPECT_GE(pLine->Rect().right, 25000); // the faces' reach
    EXPECT_GE(pLine->Rect().bottom, 25000);
    std::unique_ptr<CDraw> pCopy(pLine->Clone());
    ASSERT_NE(pCopy->GetExtrusionObject(), nullptr);
    EXPECT_EQ(SurfaceOf(*pCopy)->GivenPoints(), SurfaceOf(*pLine)->GivenPoints());
    // The faces move with their line. Polygon 0 starts at the last corner given, (20000, 20000),
    // so a shift of 1000 takes it to (21000, 20000). The copy is compared before this step, while
    // both lines are still in the same place.
    pLine->Transform(COperation(kTransformTranslate, 1000, 0, 0, 0), FALSE, FALSE, FALSE);
    EXPECT_EQ(Face(*SurfaceOf(*pLine), 0)[0], CPoint(21000, 20000));
}

TEST(Extrusion, OpenLineShadowIsARecolouredCopy)
{
    CSettings style;
    style.m_lineColor = RGB(200, 0, 0);
    style.m_startArrow = 2;
    style.m_lineWidth = 50;
    auto pLine = NewShadowedLine({{0, 0}, {3000, 0}, {3000, 3000}}, FALSE, style);
    // On an open line type 1 gives another CLine instead of a polygon. It keeps the start arrow
    // and takes the shadow colour for line and fill, and its points are the original's plus the
    // move.
    const CExtrusionParams params(400, 600, 1.0, 4, 1);
    pLine->BuildExtrusion(&params);
    auto* pCopy = dynamic_cast<CLine*>(pLine->GetExtrusionObject());
    ASSERT_NE(pCopy, nullptr);
    // The copy must not carry the extrusion on, or the shadow would have a shadow of its own.
    EXPECT_FALSE(pCopy->HasExtrusion());
    CSettings s;
    pCopy->GetSettings(&s);
    EXPECT_EQ(s.m_lineColor, kShadow);
    EXPECT_EQ(s.m_fillColor, kShadow);
    EXPECT_NE(pCopy->GetStartArrow(), nullptr);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pCopy->DrawingPoints()[i], pLine->DrawingPoints()[i] + CPoint(400, 600));
    EXPECT_EQ(pLine->GetExtrusionType(), 1);
}

TEST(Extrusion, CurveWithoutMoveHasNone)
{
    CBezier curve;
    const POINT control[4] = {{0, 0}, {100, 300}, {300, 300}, {400, 0}};
    curve.Create(control, 4, 1.0, CSettings(), FALSE, TRUE);
    const CExtrusionParams still(0.0, 0.0, 1.0, 4, 0), moved(300, 300, 1.0, 4, 0);
    // The first build gives the curve an object, so that the second can show it being dropped. A
    // move of (0, 0) at scale 1.0 would lay the back outline exactly on the front one, and the
    // type becomes -1, the value for none, instead of the 0 asked for.
    curve.BuildExtrusion(&moved);
    EXPECT_NE(curve.GetExtrusionObject(), nullptr);
    curve.BuildExtrusion(&still);
    EXPECT_EQ(curve.GetExtrusionType(), -1);
    EXPECT_EQ(curve.GetExtrusionObject(), nullptr);
}

TEST(Extrusion, CompositesExtrudeTheirChildren)
{
    const CExtrusionParams params(100, 100, 1.0, 4, 0);
    Group masked;
    masked.SetComplexType(kComplexMaskedPicture);
    auto* pMask = static_cast<Shape*>(AddTail(&masked, new Shape(CRect(0, 0, 100, 100))));
    auto* pPicture = static_cast<Shape*>(AddTail(&masked, new Shape(CRect(0, 0, 100, 100))));
    pPicture->m_bPicture = TRUE;
    // The group hands the params to its children, and in a masked picture the child flagged as a
    // picture is passed over.
    masked.BuildExtrusion(&params);
    EXPECT_NE(pMask->GetExtrusionObject(), nullptr);
    EXPECT_EQ(pPicture->GetExtrusionObject(), nullptr);
    EXPECT_EQ(masked.GetExtrusionObject(), nullptr); // never one of its own
    CObList collected;
    masked.CollectExtrusionParams(&collected);
    // Two entries, although just one child has an extrusion object. The list holds pointers to
    // params that the caller has to delete, as the loop below does.
    ASSERT_EQ(collected.GetCount(), 2);
    auto* pFirst = static_cast<CExtrusionParams*>(collected.GetHead());
    EXPECT_EQ(pFirst->type, 0);
    for (POSITION pos = collected.GetHeadPosition(); pos;)
        delete static_cast<CExtrusionParams*>(collected.GetNext(pos));

    // A group whose own type is none leaves its children's extrusions.
    Group group;
    auto* pChild = AddTail(&group, new Shape(CRect(0, 0, 100, 100)));
    pChild->BuildExtrusion(&params);
    // BuildExtrusion has not been called on the group yet, so this removal stops at the group.
    // After the group has been built, the same call clears the child too.
    group.RemoveExtrusion();
    EXPECT_TRUE(pChild->HasExtrusion());
    group.BuildExtrusion(&params);
    group.RemoveExtrusion();
    EXPECT_FALSE(pChild->HasExtrusion());
    EXPECT_FALSE(group.HasExtrusion());
}

TEST(Extrusion, DialogValuesInPointsAndPerCent)
{
    auto pLine = NewShadowedLine({{0, 0}, {1000, 0}}, FALSE);
    // An inch is 2540000 units and 72 points, so 1000000 units are 28.35 points and 2000000 are
    // 56.69. The fractions are dropped, not rounded, which gives 28 and 56. The negative height
    // comes back positive, and the scale of 0.5 as 50 per cent.
    const CExtrusionParams params(1000000, -2000000, 0.5, 8, 0);
    pLine->BuildExtrusion(&params);
    double depth = 0, height = 0;
    // The type starts at -2, neither the -1 for none nor a real type, so an output that is never
    // written shows up.
    int percent = 0, fixedPoint = 0, type = -2;
    COLORREF shadow = 0;
    pLine->GetExtrusionValues(&depth, &height, &percent, &fixedPoint, &shadow, &type);
    EXPECT_DOUBLE_EQ(depth, 28.0);
    EXPECT_DOUBLE_EQ(height, 56.0);
    EXPECT_EQ(percent, 50);
    EXPECT_EQ(fixedPoint, 8);
    EXPECT_EQ(shadow, kShadow);
    EXPECT_EQ(type, 0);
}

// The extrusion pass of a filled square 50 pixels wide, extruded 20 pixels
// down and right, probed inside its right face (or its shadow).
TEST(Extrusion, PaintedFacesShadowsReliefAndOutlines)
{
    const QRgb white = 0xFFFFFF, shadow = Rgb(10, 20, 30), lineColour = Rgb(200, 0, 0);
    struct Case {
        const char* name;
        CExtrusionParams params;
        CPoint probe;
    } cases[] = {
        {"faces", {40000, 40000, 1.0, 4, 0}, {72, 45}},
        {"shadow", {40000, 40000, 1.0, 4, 1}, {72, 45}},
        {"oblique shadow", {0.5, 0.0, 0.5, 4, 2}, {40, 55}},
        {"relief", {40000, 40000, 1.0, 4, 3}, {72, 45}},
        {"outlined faces", {40000, 40000, 1.0, 4, 4}, {72, 45}},
    };
    for (const Case& c : cases) {
        CSettings style;
        style.m_fillColor = RGB(0, 200, 0);
        style.m_lineColor = RGB(200, 0, 0);
        auto pLine =
            NewShadowedLine({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}}, TRUE, style);
        pLine->BuildExtrusion(&c.params);
        Canvas canvas;
        // At zoom 0.5 a pixel is 2000 units, so the offset puts the front square at 10 to 60
        // pixels and the move puts its back at 30 to 80. The probe (72, 45) is thus right of the
        // front. The oblique probe (40, 55) lies within the front square and must still read as
        // shadow, so this call must not paint the green fill.
        pLine->Draw(20000, 20000, &canvas.dc, 0.5, 0, 0, CRect(-1000000, -1000000, 1000000, 1000000),
                    0x20, 0, 0);
        const QRgb at = canvas.At(c.probe.x, c.probe.y);
        EXPECT_NE(at, white) << c.name;
        EXPECT_EQ(canvas.At(5, 190), white) << c.name; // nothing far away
        if (c.params.type <= 2) {
            EXPECT_EQ(at, shadow) << c.name;
        } else if (c.params.type == 3) {
            EXPECT_NE(at, shadow) << c.name; // shaded by the face's direction
        } else {
            // The edge from the front's bottom-right corner to the back's.
            int onEdge = 0;
            // The edge runs from (60, 60) to (80, 80), and 62 to 77 keeps clear of its ends. More
            // than 8 of these 16 pixels must have the line colour, so a few may fall beside the
            // diagonal.
            for (int t = 62; t < 78; ++t)
                onEdge += canvas.At(t, t) == lineColour ? 1 : 0;
            EXPECT_GT(onEdge, 8) << c.name;
        }
        canvas.image.save(pavo_test::OutputFile(QString("extrusion-type-%1.png").arg(c.params.type)));
    }
}

// The file keeps the side faces but not the flags the relief and the
// outlined faces paint by: read back, a line's and a curve's faces get them
// again and paint as built.
TEST(Extrusion, ReadFacesPaintAsBuilt)
{
    CSettings style;
    style.m_fillColor = RGB(0, 200, 0);
    style.m_lineColor = RGB(200, 0, 0);
    style.m_fillKind = kFillSolid;
    style.m_shadowColor = RGB(40, 60, 200);
    const auto square = [&](bool clockwise) -> std::unique_ptr<CDraw> {
        Points pts = {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};
        // Reversing the points flips the winding of the outline, and with it that of the side
        // faces, so flags worked out again after reading must come out right for both directions.
        if (clockwise)
            std::reverse(pts.begin(), pts.end());
        return NewShadowedLine(pts, TRUE, style);
    };
    const auto ellipse = [&]() -> std::unique_ptr<CDraw> {
        auto p = std::make_unique<CEllipse>();
        p->BuildOutline(POINT{50000, 0}, POINT{0, 40000}, 1.0, style, 0.0, 6.2831853, FALSE);
        p->Transform(COperation(kTransformTranslate, 50000, 0, 0, 50000), TRUE, FALSE, FALSE);
        return p;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CDraw>()> make;
    } cases[] = {
        {"square", [&] { return square(false); }},
        {"square turning the other way", [&] { return square(true); }},
        {"ellipse", ellipse},
    };
    for (const Case& c : cases)
        for (int type : {3, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
            std::unique_ptr<CDraw> pBuilt = c.make();
            // The move is 15 pixels to the left and 20 down at zoom 0.5. Drawing at (80000,
            // 60000), which is 40 and 30 pixels in, leaves room for it on the canvas.
            const CExtrusionParams params(-30000, 40000, 1.0, 4, type);
            pBuilt->BuildExtrusion(&params);
            std::unique_ptr<CDraw> pRead(pavo_test::RoundTrip<CDraw>(pBuilt.get()));
            ASSERT_TRUE(pRead);
            CSurface* pBuiltFaces = SurfaceOf(*pBuilt);
            CSurface* pReadFaces = SurfaceOf(*pRead);
            ASSERT_TRUE(pBuiltFaces && pReadFaces);
            // Two empty lists would compare equal as well, so the built faces must have flags
            // before the comparison says anything.
            ASSERT_FALSE(pBuiltFaces->Orientations().empty());
            EXPECT_EQ(pReadFaces->Orientations(), pBuiltFaces->Orientations());
            EXPECT_EQ(pReadFaces->Seams(), pBuiltFaces->Seams());
            Canvas built, read;
            const CRect clip(-1000000, -1000000, 1000000, 1000000);
            pBuilt->Draw(80000, 60000, &built.dc, 0.5, 0, 0, clip, 0x20, 0, 0);
            pRead->Draw(80000, 60000, &read.dc, 0.5, 0, 0, clip, 0x20, 0, 0);
            built.At(0, 0);
            read.At(0, 0);
            EXPECT_TRUE(read.image == built.image);
            // Two blank canvases are equal too, so the pixels that are not white are counted.
            int inked = 0;
            for (int y = 0; y < built.image.height(); ++y)
                for (int x = 0; x < built.image.width(); ++x)
                    inked += built.At(x, y) != kWhite ? 1 : 0;
            EXPECT_GT(inked, 200) << "the faces are drawn";
        }
}

// A closed line's shadow is a polygon while it is filled, and a copy of the
// line once its fill is taken away.
TEST(Extrusion, ShadowFollowsTheFillKind)
{
    auto pLine = NewShadowedLine({{0, 0}, {20000, 0}, {20000, 20000}}, TRUE);
    const CExtrusionParams params(3000, 3000, 1.0, 4, 1);
    pLine->BuildExtrusion(&params);
    EXPECT_NE(SurfaceOf(*pLine), nullptr);
    CSettings unfilled;
    // The settings are read back from the line so that the fill kind is the one value changed. No
    // BuildExtrusion call follows: ApplySettings itself has to replace the polygon with the copy.
    pLine->GetSettings(&unfilled);
    unfilled.m_fillKind = 0;
    pLine->ApplySettings(unfilled, 14, TRUE);
    ASSERT_NE(pLine->GetExtrusionObject(), nullptr);
    EXPECT_TRUE(pLine->GetExtrusionObject()->IsLine());
}

TEST(Extrusion, SelectionOfOneMemberExtrudesThatMember)
{
    PageScene scene;
    auto* a = static_cast<Shape*>(AddTail(scene.page.get(), new Shape(CRect(0, 0, 100, 100))));
    auto* b = static_cast<Shape*>(AddTail(scene.page.get(), new Shape(CRect(0, 0, 100, 100))));
    CTmpGroup& selection = *scene.page->GetSelectionGroup();
    scene.page->SelectObject(a, FALSE);
    const CExtrusionParams params(100, 100, 1.0, 4, 0);
    // With one object selected, the selection passes the call on and keeps no extrusion itself.
    // With two it has one as well as its members, and removing it from the selection clears the
    // members.
    selection.BuildExtrusion(&params);
    EXPECT_EQ(a->GetExtrusionType(), 0);
    EXPECT_FALSE(selection.HasExtrusion()); // the member's, not the selection's
    scene.page->SelectObject(b, TRUE);
    selection.BuildExtrusion(&params);
    EXPECT_TRUE(selection.HasExtrusion());
    EXPECT_TRUE(b->HasExtrusion());
    selection.RemoveExtrusion();
    EXPECT_FALSE(a->HasExtrusion());
}
