// A figure changed as a whole: transformations and their replay, styling by
// attribute group, extrusion faces and shadows, and copies.
#include "figures/CFigure.h"

#include "drawing/CSurface.h"
#include "drawing/CTransfItem.h"
#include "platform/imaging/LeadBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The tests' common way to make a figure. A closed figure is given without its first point
// repeated: the closed flag supplies the last side, which is why the four corners in Square yield
// four relief faces.
std::unique_ptr<CFigure> PolylineFigure(std::vector<CPoint> points, BOOL closed, CSettings s = {})
{
    auto f = std::make_unique<CFigure>();
    f->BuildFromPolyline(points.data(), int(points.size()), std::move(s), 0, 0, 1, 0, -1, {0, 0},
                         closed, 1.0, 0, 0, 0);
    f->SetFigureMode(0);
    return f;
}

// Tests rely on this corner order: index 0 is the origin and index 1 is (100000, 0).
std::unique_ptr<CFigure> Square(CSettings s = {})
{
    return PolylineFigure({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}}, TRUE, std::move(s));
}

// Needs at least one point, since the box starts as an empty rectangle on points[0]. Right and
// bottom are the largest coordinates themselves, not one past them, so the unit square of these
// tests gives (0, 0, 100000, 100000).
CRect Box(const std::vector<CPoint>& points)
{
    CRect r(points[0], points[0]);
    for (const CPoint& p : points)
        r.SetRect(std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
                  std::max(r.bottom, p.y));
    return r;
}

// Null means either no extrusion or a head that is not a figure, such as the CSurface of a relief,
// so callers assert on the result first. The figure keeps ownership of what is returned.
CFigure* ShadowOf(CFigure& f)
{
    return f.ExtrusionFaces().IsEmpty() ? nullptr
                                         : dynamic_cast<CFigure*>(f.ExtrusionFaces().GetHead());
}

} // namespace

TEST(FigureTransform, TwoRotationsReplayFromTheBaseGeometry)
{
    auto f = Square();
    const double angle = std::numbers::pi / 7;
    // The two centres differ, so the rotations do not commute: a replay in the wrong order would
    // land on other points.
    f->Transform(COperation(kTransformRotate, angle, 30000, 20000), FALSE, TRUE, TRUE);
    f->Transform(COperation(kTransformRotate, angle, -10000, 50000), FALSE, TRUE, TRUE);
    // Copied by value, because the replay below rewrites the current points.
    const std::vector<CPoint> direct = f->CurrentPoints();
    EXPECT_EQ(f->BasePoints()[1], CPoint(100000, 0)) << "the base stays";
    // Mode 1 makes TransformGeometry work the points out anew from the base and the recorded
    // operations; afterwards the mode must be back at 0.
    f->SetFigureMode(1);
    f->TransformGeometry(FALSE, FALSE);
    ASSERT_EQ(f->CurrentPoints().size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i) {
        // Coordinates are integers, so the direct and the replayed route may round differently by
        // one unit.
        EXPECT_LE(std::abs(f->CurrentPoints()[i].x - direct[i].x), 1) << i;
        EXPECT_LE(std::abs(f->CurrentPoints()[i].y - direct[i].y), 1) << i;
    }
    EXPECT_EQ(f->GetFigureMode(), 0);
}

TEST(FigureTransform, WithoutRebuildThePartsWaitForTheNextZoom)
{
    auto f = Square();
    // A copy, not a reference, or the later comparison would set the outline against itself. The
    // part's address serves the same end: an unchanged pointer shows that no part was made again.
    const std::vector<CPoint> outline = f->OutlinePoints();
    const CDraw* pPart = f->GetPart(0);
    // The last argument, FALSE, holds back the rebuild. The second and fifth operation arguments
    // are the x and y shifts, so the current point (0, 0) moves to (5000, 7000) while the outline
    // stays.
    f->Transform(COperation(kTransformTranslate, 5000, 0, 0, 7000), FALSE, FALSE, FALSE);
    EXPECT_EQ(f->CurrentPoints()[0], CPoint(5000, 7000));
    EXPECT_EQ(f->OutlinePoints(), outline);
    EXPECT_EQ(f->GetPart(0), pPart);

    // With the rebuild asked for, the outline catches up with both moves: 5000 + 1000 = 6000 in x,
    // and 7000 in y from the first one.
    f->Transform(COperation(kTransformTranslate, 1000, 0, 0, 0), FALSE, FALSE, TRUE);
    EXPECT_EQ(f->OutlinePoints()[0], CPoint(6000, 7000));
}

TEST(FigureTransform, ColoursRecolourAndDashesRebuild)
{
    CSettings s;
    // A fill is set from the start so that there is a fill surface to recolour below.
    s.m_fillKind = kFillSolid;
    auto f = Square(s);
    s.m_fillColor = RGB(1, 2, 3);
    s.m_lineColor = RGB(4, 5, 6);
    // The second argument picks the attribute group: 11 must bring over both the fill and the line
    // colour, 5 further down the dash style.
    f->ApplySettings(s, 11, FALSE);
    CSettings fill, line;
    f->GetFillSurface()->GetSettings(&fill);
    f->GetPart(0)->GetSettings(&line);
    EXPECT_EQ(fill.m_fillColor, COLORREF(RGB(1, 2, 3)));
    EXPECT_EQ(line.m_lineColor, COLORREF(RGB(4, 5, 6)));
    EXPECT_EQ(f->GetFlatnessZoom(), 0.0) << "the next drawing flattens again";

    s.m_dashStyle = 2;
    f->ApplySettings(s, 5, FALSE);
    f->GetPart(0)->GetSettings(&line);
    EXPECT_EQ(line.m_dashStyle, 2) << "the parts made again at once";
    EXPECT_EQ(line.m_fillKind, 0) << "the fill object fills";
}

TEST(FigureExtrusion, FacesShadowsAndNone)
{
    auto f = Square();
    // No offset at scale 1 would put the back exactly on the front, so nothing is built and the
    // stored type reads -1, although type 0 was passed.
    const CExtrusionParams none(0.0, 0.0, 1.0, 4, 0);
    f->BuildExtrusion(&none);
    EXPECT_EQ(f->Extrusion().type, -1);
    EXPECT_TRUE(f->ExtrusionFaces().IsEmpty());

    // With an offset, type 0 gives one surface holding a four-cornered polygon for each side of
    // the outline.
    const CExtrusionParams relief(20000.0, -20000.0, 1.0, 4, 0);
    f->BuildExtrusion(&relief);
    ASSERT_EQ(f->ExtrusionFaces().GetCount(), 1);
    auto* pFaces = dynamic_cast<CSurface*>(f->ExtrusionFaces().GetHead());
    ASSERT_NE(pFaces, nullptr);
    EXPECT_EQ(pFaces->GetPolygonCount(), 4);
    EXPECT_EQ(pFaces->Counts(), std::vector<int>(4, 4));

    // Offsets a damaged file may hold stay within the page (UndefinedBehaviorSanitizer).
    const CExtrusionParams far(1e300, -1e300, 1.0, 4, 0);
    // Converting 1e300 straight to an integer coordinate is undefined behaviour in C++, so the
    // offsets have to be limited before the conversion.
    f->BuildExtrusion(&far);
    ASSERT_EQ(f->ExtrusionFaces().GetCount(), 1);
    f->BuildExtrusion(&relief);

    // Three points left open have two sides, hence two faces; a third would mean the part had been
    // closed.
    auto open = PolylineFigure({{0, 0}, {50000, 0}, {50000, 50000}}, FALSE);
    open->BuildExtrusion(&relief);
    auto* pOpenFaces = dynamic_cast<CSurface*>(open->ExtrusionFaces().GetHead());
    ASSERT_NE(pOpenFaces, nullptr);
    EXPECT_EQ(pOpenFaces->GetPolygonCount(), 2);

    // Type 4 marks the faces that start on a corner: here the first point
    // and the curve's end (the open part's last point starts no face).
    CFigure curve;
    // A cubic from (0, 0) to (50000, 0), its two control points marked by kind 0, then a line to
    // (60000, 0).
    const POINT pts[] = {{0, 0}, {0, 50000}, {50000, 50000}, {50000, 0}, {60000, 0}};
    const int kinds[] = {1, 0, 0, 1, 1}, counts[] = {5};
    curve.BuildFromOutline(pts, kinds, counts, 5, 1, CSettings(), 0, 0, 1, 0, -1, {0, 0}, 1.0, 0, 0,
                           0);
    const CExtrusionParams contour(20000.0, 20000.0, 1.0, 4, 4);
    curve.BuildExtrusion(&contour);
    auto* pMarked = dynamic_cast<CSurface*>(curve.ExtrusionFaces().GetHead());
    ASSERT_NE(pMarked, nullptr);
    const std::vector<int>& seams = pMarked->Seams();
    // One face comes from the line and at least two from the flattened curve; those starting
    // inside the curve must not be marked, so the count of ones stays at 2.
    ASSERT_GE(seams.size(), 3u);
    EXPECT_EQ(seams.front(), 1) << "the first point is a corner";
    EXPECT_EQ(std::count(seams.begin(), seams.end(), 1), 2);
}

TEST(FigureExtrusion, ShadowsScaleAboutTheirCentres)
{
    // An oblique shadow at scale 0.5 halves its height about the lowest point.
    auto f = Square();
    const CExtrusionParams oblique(0.0, 0.0, 0.5, 4, 2);
    f->BuildExtrusion(&oblique);
    CFigure* pShadow = ShadowOf(*f);
    ASSERT_NE(pShadow, nullptr);
    // Y grows downwards, so the lowest point is at 100000 and stays; the top goes from 0 to 100000
    // - 100000 * 0.5 = 50000.
    const CRect s2 = Box(pShadow->CurrentPoints());
    EXPECT_EQ(s2.bottom, 100000);
    EXPECT_EQ(s2.top, 50000);

    // Type 3 at scale 0.5 shrinks about the box centre.
    const CExtrusionParams relief(10.0, 10.0, 0.5, 9, 3);
    auto g = Square();
    g->BuildExtrusion(&relief);
    auto* pFaces = dynamic_cast<CSurface*>(g->ExtrusionFaces().GetHead());
    ASSERT_NE(pFaces, nullptr);
    const CRect back = Box(pFaces->GivenPoints());
    EXPECT_EQ(back, CRect(0, 0, 100000, 100000)) << "front and back together";
    bool centred = false;
    // The corner (0, 0) lies 50000 from the centre on both axes; halved, that gives 25000, and the
    // offset of 10 makes 25010. The whole list is searched so that the test does not depend on
    // where the back's points stand in it.
    for (const CPoint& p : pFaces->GivenPoints())
        centred = centred || p == CPoint(25010, 25010);
    EXPECT_TRUE(centred) << "the back's corner about the centre, then moved";

    // A drop shadow: moved by the offsets.
    auto h = Square();
    const CExtrusionParams drop(3000.0, 4000.0, 1.0, 4, 1);
    h->BuildExtrusion(&drop);
    ASSERT_NE(ShadowOf(*h), nullptr);
    EXPECT_EQ(ShadowOf(*h)->CurrentPoints()[0], CPoint(3000, 4000));
}

TEST(FigureExtrusion, TransformGeometryRebuildsTheRelief)
{
    auto f = Square();
    const CExtrusionParams relief(20000.0, -20000.0, 1.0, 4, 0);
    f->BuildExtrusion(&relief);
    // The relief exists before the move, so faces left over from the old place would show up as a
    // left edge of 0.
    f->Transform(COperation(kTransformTranslate, 1000, 0, 0, 0), FALSE, TRUE, TRUE);
    f->TransformGeometry(FALSE, FALSE);
    EXPECT_EQ(f->Extrusion().type, 0);
    ASSERT_EQ(f->ExtrusionFaces().GetCount(), 1);
    auto* pFaces = dynamic_cast<CSurface*>(f->ExtrusionFaces().GetHead());
    EXPECT_EQ(pFaces->GetPolygonCount(), 4);
    // The front starts at 1000 and the back 20000 further right, so the front sets the left edge.
    // A move applied twice would give 2000.
    EXPECT_EQ(Box(pFaces->GivenPoints()).left, 1000);
}

// AddressSanitizer: the copy owns what it holds, its texture too.
TEST(FigureCopy, ACloneOutlivesItsSource)
{
    CSettings s;
    s.m_fillKind = kFillTexture;
    s.m_pTexture = new struct_LEAD_Bitmap;
    ASSERT_EQ(L_CreateBitmap(s.m_pTexture, 4, 3, 24), SUCCESS);
    // One colour throughout, so a single pixel read from the copy is enough to recognise the
    // texture.
    ASSERT_EQ(L_FillBitmap(s.m_pTexture, RGB(200, 10, 10)), SUCCESS);
    auto f = Square(s);
    f->Transform(COperation(kTransformRotate, 0.3, 0, 0), FALSE, TRUE, TRUE);
    const CExtrusionParams drop(3000.0, 4000.0, 1.0, 4, 1);
    f->BuildExtrusion(&drop);
    std::unique_ptr<CFigure> copy(static_cast<CFigure*>(f->Clone()));
    // Taken by value while the source still exists; a reference into it would dangle after the
    // reset.
    const std::vector<CPoint> points = f->CurrentPoints();
    // The source goes before the checks on the copy, so anything the two still shared would be
    // read after being freed.
    f.reset();
    EXPECT_EQ(copy->CurrentPoints(), points);
    EXPECT_EQ(copy->GetFigureMode(), 0);
    ASSERT_NE(copy->GetFillSurface(), nullptr);
    // The cloned fill surface must point back to the copy; the old parent no longer exists.
    EXPECT_EQ(copy->GetFillSurface()->GetParent(), copy.get());
    EXPECT_EQ(copy->ExtrusionFaces().GetCount(), 1);
    // Starts as null and is set through the reference, so a non-null value shows that the copied
    // list holds an operation.
    POSITION pos = nullptr;
    copy->GetFirstTransformPosition(pos);
    EXPECT_NE(pos, nullptr) << "the transformation list";
    ASSERT_NE(copy->Style().m_pTexture, nullptr);
    EXPECT_EQ(L_GetPixelColor(copy->Style().m_pTexture, 0, 0), RGB(200, 10, 10));
    // Rebuilding makes the copy work from its own geometry and style once the source is gone.
    copy->RebuildParts();
}
