/*
 * Checks what a CLine makes of points and a style: its own points, outline, anchor, fill surface,
 * arrow heads and stroke pieces, then how it answers clicks, transforms, restyling and conversion
 * to a CFigure. The tests build a style, create a line through one helper and, for strokes, take
 * its children apart into pieces whose corners are relative to the piece's offset. Lengths are in
 * document units, 100000 to the millimetre, while line widths are in 1/100 mm, so width 100 is a
 * stroke 100000 units wide. A line keeps its points relative to the first one given, so expected
 * points begin at the origin until a transform moves them.
 */
#include "drawing/CLine.h"
#include "drawing/CArrow.h"
#include "drawing/CSurface.h"
#include "drawing/CTransformator.h"
#include "figures/CFigure.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<CPoint>;

// Width 0 gives a hairline without stroke pieces. The default join 1 is round and adds no piece of
// its own to a dashed stroke, so piece counts are then counts of dashes. The middle grey of 128
// leaves room to see relief both lighten and darken it.
CSettings Style(int width, int dash = 0, int join = 1)
{
    CSettings s;
    s.m_lineWidth = width;
    s.m_dashStyle = dash;
    s.m_lineJoin = join;
    s.m_lineColor = RGB(128, 128, 128);
    return s;
}

// For a closed line, pts must hold n + 2 entries: the n corners and then the first two again, as
// every closed case here passes them. The final FALSE says that the points are document units
// already, so they are not converted from pixels.
std::unique_ptr<CLine> NewLine(const Points& pts, int n, BOOL closed, CSettings style)
{
    auto pLine = std::make_unique<CLine>();
    pLine->Create(pts.data(), n, 1.0, std::move(style), closed, TRUE, FALSE);
    return pLine;
}

// The stroke pieces in the order they were built, with their offsets.
struct Piece {
    // Borrowed from the line: it may be used only while the line lives and has not rebuilt its
    // stroke, as a change of width does.
    CSurface* pSurface;
    CPoint offset;
};

// New pieces go in front of the older children, so walking from the last child back to the first
// gives building order. GetPrevChild moves pos on and leaves it null at the end; a line without
// children gives an empty vector. The cast gives null for a child that is no CSurface, and callers
// use pSurface unchecked, so this suits only lines whose children are surfaces.
std::vector<Piece> Pieces(CLine& line)
{
    std::vector<Piece> out;
    POSITION pos = line.GetLastChildPosition(nullptr);
    while (pos) {
        CDraw* pChild = line.GetPrevChild(&pos);
        CPoint offset;
        line.GetDirectChildOffset(&offset, pChild);
        out.push_back({dynamic_cast<CSurface*>(pChild), offset});
    }
    return out;
}

// A piece's corners as given, without the copy that closes the polygon.
Points Corners(const Piece& piece)
{
    Points pts = piece.pSurface->GivenPoints();
    // The size test keeps back() and front() off an empty vector and stops a single point from
    // being taken for its own closing copy.
    if (pts.size() > 1 && pts.back() == pts.front())
        pts.pop_back();
    return pts;
}

} // namespace

// -- Construction --

TEST(LineConstruction, PointsOutlineAnchorAndOwnedPartsFromTheToolsPoints)
{
    // Both heads are requested at width 0. The open line gets them, while the closed triangle,
    // given the same style, must get none.
    CSettings arrows = Style(0);
    arrows.m_startArrow = 3;
    arrows.m_endArrow = 8;
    struct Case {
        const char* name;
        Points given;
        int n;
        BOOL closed;
        double zoom; // 0: document units
        CSettings style;
        Points points;
        // An open line has two entries per side for its ends and three more per side for each
        // inner corner: 4 for two points, 10 for three.
        int outline;
        // The lower left corner of the points' box, y running down: the triangle spans 0 to 100 by
        // 0 to 80, which gives (0, 80).
        CPoint anchor;
        int children;
        bool fill, heads;
    } cases[] = {
        {"closed triangle", {{10, 10}, {110, 10}, {60, 90}, {10, 10}, {110, 10}}, 3, TRUE, 0,
         arrows, {{0, 0}, {100, 0}, {50, 80}, {0, 0}, {100, 0}}, 19, {0, 80}, 0, true, false},
        {"open, two points, width", {{5, 5}, {5, 1005}}, 2, FALSE, 0, Style(100),
         {{0, 0}, {0, 1000}}, 4, {0, 1000}, 1, false, false},
        {"open with heads", {{0, 0}, {100000, 0}}, 2, FALSE, 0, arrows, {{0, 0}, {100000, 0}}, 4,
         {0, 1}, 0, false, true}, // a flat box is one unit high
        {"device pixels at zoom 2", {{10, 10}, {30, 10}, {30, 15}}, 3, FALSE, 2.0, Style(0),
         {{0, 0}, {10000, 0}, {10000, 2500}}, 10, {0, 2500}, 0, false, false},
        {"one open point stays empty", {{10, 10}}, 1, FALSE, 0, Style(100), {}, 0, {0, 0}, 0,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLine line;
        // The last argument turns on conversion from device pixels, at 1000 units a pixel divided
        // by the zoom: at zoom 2, 20 pixels across become 20 * 1000 / 2 = 10000 units and 5 down
        // become 2500.
        line.Create(c.given.data(), c.n, c.zoom, c.style, c.closed, TRUE, c.zoom != 0);
        EXPECT_EQ(line.DrawingPoints(), c.points);
        EXPECT_EQ(line.UntransformedPoints(), c.points);
        EXPECT_EQ(line.GetOutlinePointCount(), c.outline);
        EXPECT_EQ(line.GetAnchor(), c.anchor);
        EXPECT_EQ(line.GetUntransformedAnchor(), c.anchor);
        EXPECT_EQ(line.GetChildCount(), c.children);
        EXPECT_EQ(line.GetFillSurface() != nullptr, c.fill);
        EXPECT_EQ(line.GetStartArrow() != nullptr, c.heads);
        EXPECT_EQ(line.GetEndArrow() != nullptr, c.heads);
        if (c.fill) {
            EXPECT_EQ(line.GetFillSurface()->GetParent(), &line);
            EXPECT_EQ(line.GetFillSurface()->GetTotalPoints(), c.n + 1) << "closed on itself";
        }
    }
}

// Restyling an existing line must both build the stroke and change the complex type, so the same
// object is checked before and after its width goes from 0 to 1 mm.
TEST(LineConstruction, WidthDecidesBetweenHairlineAndDecoratedShape)
{
    auto pLine = NewLine({{0, 0}, {100000, 0}, {100000, 100000}}, 3, FALSE, Style(0));
    EXPECT_EQ(pLine->GetComplexType(), kComplexGroup);
    EXPECT_EQ(pLine->GetChildCount(), 0);

    pLine->ApplySettings(Style(100), 6, FALSE);
    EXPECT_EQ(pLine->GetComplexType(), kComplexDecoratedShape);
    ASSERT_EQ(pLine->GetChildCount(), 1) << "one outline piece";
    for (const Piece& p : Pieces(*pLine))
        EXPECT_EQ(p.pSurface->GetParent(), pLine.get());
    CRect rc;
    pLine->GetRect(&rc);
    // The stroke reaches half its width, 50000, above the first segment, and the bounds lie 2
    // units further out.
    EXPECT_EQ(rc.top, -50002) << "bounds of the pieces";
}

// -- Strokes --

TEST(LineStrokes, SolidOutlineRunsForwardOnTheLeftAndBackOnTheRight)
{
    auto pLine = NewLine({{0, 0}, {100000, 0}, {100000, 100000}}, 3, FALSE, Style(100));
    const std::vector<Piece> pieces = Pieces(*pLine);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].offset, CPoint(0, 0));
    // Each side has three entries at the corner: the end of one segment's edge, the join point and
    // the start of the next edge. Without a mitre the join point falls on the second segment's
    // edge, which is why (150000, 0) and, on the way back, (50000, 0) appear twice.
    EXPECT_EQ(Corners(pieces[0]), (Points{{0, -50000},
                                          {100000, -50000},
                                          {150000, 0},
                                          {150000, 0},
                                          {150000, 100000},
                                          {50000, 100000},
                                          {50000, 0},
                                          {50000, 0},
                                          {100000, 50000},
                                          {0, 50000}}));
}

// Measured along the whole line, the pattern draws 0 to 5 mm, skips to 10, draws to 15 and skips
// to 20. The corner at 12 mm splits the second dash into 2 mm and 3 mm; the last dash starts 20 -
// 12 = 8 mm down the second segment and is cut at its end after 2 mm.
TEST(LineStrokes, DashesRunOnFromOneSegmentIntoTheNext)
{
    // 12 mm then 10 mm; dashes of 5 mm drawn, 5 mm gap.
    auto pLine = NewLine({{0, 0}, {1200000, 0}, {1200000, 1000000}}, 3, FALSE, Style(10, 1));
    const std::vector<Piece> pieces = Pieces(*pLine);
    // This has to stop the test on a mismatch, because the loop below uses the piece index to look
    // into the four expected stretches.
    ASSERT_EQ(pieces.size(), 4u);
    // Offsets at the stretch starts, lengths from the first two corners.
    struct Stretch {
        CPoint start;
        // From corner 0 to corner 1, which is one long edge of the piece. The difference cancels
        // the half width by which both corners lie beside the segment, leaving the stretch's
        // direction and length.
        CPoint along;
    } expected[] = {
        {{0, 0}, {500000, 0}},          // 5 mm drawn
        {{1000000, 0}, {200000, 0}},    // after the gap, 2 mm to the corner
        {{1200000, 0}, {0, 300000}},    // the 3 mm left of that dash
        {{1200000, 800000}, {0, 200000}}, // after a 5 mm gap
    };
    for (size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pieces[k].offset, expected[k].start);
        const Points c = Corners(pieces[k]);
        ASSERT_EQ(c.size(), 4u);
        EXPECT_EQ(CPoint(c[1].x - c[0].x, c[1].y - c[0].y), expected[k].along);
    }
}

// The grey moves from 128 towards white or black in proportion to t, which is largest for a
// segment running up and to the right, and the result is cut to a whole number. For t = 0.707,
// lightening gives 128 + 127 * 0.707 = 217.8, so 217, and darkening gives 128 * (1 - 0.707) =
// 37.5, so 37.
TEST(LineStrokes, ReliefLightensSegmentsRunningUpAndRightAndDarkensTheOthers)
{
    struct Case {
        CPoint to;
        BYTE grey;
    } cases[] = {
        {{100000, -100000}, 254}, // t = 0.99985
        {{-100000, 100000}, 0},
        {{100000, 0}, 217}, // t = 0.707
        {{0, 100000}, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x);
        auto pLine = NewLine({{0, 0}, c.to}, 2, FALSE, Style(50, 6));
        const std::vector<Piece> pieces = Pieces(*pLine);
        // Without this, a line that built no pieces would pass, as the loop would compare nothing.
        ASSERT_FALSE(pieces.empty());
        for (const Piece& p : pieces)
            EXPECT_EQ(p.pSurface->GetFillColor(), RGB(c.grey, c.grey, c.grey));
    }
}

TEST(LineStrokes, MitreOnlyBeforeASegmentLongerThanOneMillimetre)
{
    // A right turn after 2 mm; the next segment 1 mm or just over.
    struct Case {
        int join, dash, next;
        // Entry 2 is the join point on the outer side. The turn is at x = 200000 and half the
        // width is 50000, so a plain corner has it at (250000, 0), and a mitre moves it out to
        // (250000, -50000).
        CPoint outerCorner; // solid: outline entry 2
        int joinPoints;     // patterned: points of the join piece, 0 none
    } cases[] = {
        {0, 0, 100000, {250000, 0}, 0},       // cut straight like a bevel
        {0, 0, 100001, {250000, -50000}, 0},  // mitre point
        {2, 0, 100001, {250000, 0}, 0},
        {0, 1, 100000, {}, 0},
        {0, 1, 100001, {}, 4},
        {2, 1, 100000, {}, 3},
        {1, 1, 100001, {}, 0}, // round joins are painted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.join << " " << c.dash << " " << c.next);
        auto pLine = NewLine({{0, 0}, {200000, 0}, {200000, c.next}}, 3, FALSE,
                             Style(100, c.dash, c.join));
        const std::vector<Piece> pieces = Pieces(*pLine);
        if (c.dash == 0) {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(Corners(pieces[0])[2], c.outerCorner);
            continue;
        }
        int joinPoints = 0;
        for (const Piece& p : pieces) {
            // A join piece starts at the line's own point, so its first corner is (0, 0) relative
            // to its offset. A dash starts on its edge, half a width to the side, and cannot
            // match.
            if (Corners(p)[0] == CPoint(0, 0)) {
                EXPECT_EQ(p.offset, CPoint(200000, 0));
                joinPoints = int(Corners(p).size());
            }
        }
        // Still 0 if no join piece was found, as for a dashed mitre whose next segment is exactly
        // 1 mm. A bevel has no such length limit and gets its 3 points there.
        EXPECT_EQ(joinPoints, c.joinPoints);
    }
}

// Style 9 has no pattern, so the line must neither vanish nor break into dashes: it has one piece
// with the same corners as style 0.
TEST(LineStrokes, UndefinedDashStylesStrokeSolid)
{
    auto pSolid = NewLine({{0, 0}, {100000, 0}, {100000, 100000}}, 3, FALSE, Style(100, 0));
    auto pOdd = NewLine({{0, 0}, {100000, 0}, {100000, 100000}}, 3, FALSE, Style(100, 9));
    ASSERT_EQ(pOdd->GetChildCount(), 1);
    EXPECT_EQ(Corners(Pieces(*pOdd)[0]), Corners(Pieces(*pSolid)[0]));
}

// -- Hits and geometry --

TEST(LineGeometry, ClickPicksWithinSevenPixelsOfASegment)
{
    // At zoom 1 a pixel is 1000 units, so the reach is 7000: 6000 beside the line hits and 8000
    // misses. The same distance counts past the end point, where 106000 is 6000 beyond and 108000
    // is 8000. A locked line is not found even by a click right on it.
    auto pLine = NewLine({{0, 0}, {100000, 0}}, 2, FALSE, Style(0));
    struct Case {
        CPoint click;
        int lock;
        int answer;
    } cases[] = {
        {{50000, 6000}, 0, 1},
        {{50000, 8000}, 0, 0},
        {{106000, 0}, 0, 1}, // beyond the end
        {{108000, 0}, 0, 0},
        {{50000, 0}, 1, 0}, // locked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click.x + c.click.y);
        pLine->SetLockLevel(c.lock);
        CDraw* pFound = nullptr;
        POINT origin{0, 0}, childOffset{0, 0};
        EXPECT_EQ(pLine->HitTestSelect(c.click.x, c.click.y, &pFound, &origin, TRUE, &childOffset,
                                       nullptr, 1.0, 0, 0),
                  c.answer);
        EXPECT_EQ(pFound, c.answer ? pLine.get() : nullptr);
    }
}

// The two hit tests differ on purpose: HitTestSelect finds the unfilled square by a click in its
// middle, while HitTestAt in mode 0 answers only near an edge. With the zero arguments used here
// its reach is in plain units: 6 below the bottom edge at 100000 hits, 8 misses.
TEST(LineGeometry, UnfilledClosedLineIsPickedInsideButContainsOnlyItsEdges)
{
    CSettings s = Style(0);
    s.m_fillKind = 0;
    auto pLine = NewLine({{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}, {0, 0}, {0, 100000}},
                         4, TRUE, s);
    EXPECT_EQ(pLine->HitTestAt(50000, 50000, 0, 0, 0), nullptr);
    EXPECT_EQ(pLine->HitTestAt(50000, 100006, 0, 0, 0), pLine.get());
    EXPECT_EQ(pLine->HitTestAt(50000, 100008, 0, 0, 0), nullptr);
    EXPECT_EQ(pLine->HitTestAt(50000, 50000, 0, 0, 2), pLine.get()) << "mode 2 asks the area";
    CDraw* pFound = nullptr;
    POINT origin{0, 0}, childOffset{0, 0};
    EXPECT_EQ(pLine->HitTestSelect(50000, 50000, &pFound, &origin, FALSE, &childOffset, nullptr,
                                   1.0, 0, 0),
              1);
    int counts[2];
    pLine->GetPolyCounts(counts, FALSE);
    // Four corners and the closing copy of the first make five points, in one polygon.
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 1);
}

// GetRect widens an extent of nothing to 10000 units, 0.1 mm, both ways, whereas GetBoundRect
// keeps the true width and raises only the zero height to 1.
TEST(LineGeometry, HairlineBoundsHaveAMinimumAndBoundRectsOneUnit)
{
    auto pDot = NewLine({{5, 5}, {5, 5}}, 2, FALSE, Style(0));
    CRect rc;
    pDot->GetRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 10000, 10000));
    auto pFlat = NewLine({{0, 0}, {50000, 0}}, 2, FALSE, Style(0));
    pFlat->GetBoundRect(&rc, FALSE);
    EXPECT_EQ(rc, CRect(0, 0, 50000, 1));
}

TEST(LineGeometry, RotationUndoneGivesBackPointsAnchorAndGradientPoint)
{
    // A quarter turn about the origin of the line's own coordinates, then
    // about the middle of its box; undone, each gives everything back.
    struct Case {
        BOOL aboutCentre;
        CPoint centre;
        // A quarter turn takes (x, y) from the centre to (-y, x). About the box's middle (50000,
        // 25000), the first point lies at (-50000, -25000), turns to (25000, -50000) and lands on
        // (75000, -25000).
        Points turnedPoints;
        CPoint turnedGradient;
    };
    const Case cases[] = {
        {FALSE, {0, 0}, {{0, 0}, {0, 100000}, {-50000, 100000}}, {-10000, 20000}},
        {TRUE, {50000, 25000}, {{75000, -25000}, {75000, 75000}, {25000, 75000}}, {65000, -5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aboutCentre);
        CSettings s = Style(0);
        s.m_startArrow = 2;
        s.m_endArrow = 7;
        s.m_gradientPoint = CPoint(20000, 10000);
        auto pLine = NewLine({{0, 0}, {100000, 0}, {100000, 50000}}, 3, FALSE, s);
        // Copies, not references, since the line's points and anchor change under the rotation and
        // are compared with these after the undo.
        const Points points = pLine->DrawingPoints();
        const CPoint anchor = pLine->GetAnchor();

        pLine->Transform(COperation(kTransformRotate, std::acos(-1.0) / 2, c.centre.x, c.centre.y),
                         c.aboutCentre, TRUE, FALSE);
        EXPECT_EQ(pLine->DrawingPoints(), c.turnedPoints);
        CSettings turned;
        pLine->GetSettings(&turned);
        EXPECT_EQ(turned.m_gradientPoint, c.turnedGradient);
        // The untransformed points must not follow the rotation; they are what the exact way back
        // rests on.
        EXPECT_EQ(pLine->UntransformedPoints(), points);

        // Both calls are needed, in this order: the rotation is taken off the line's list, then
        // the geometry is worked out from what is left. No turn back by the opposite angle is
        // made, so no rounding creeps into the points.
        pLine->RemoveTransformAt(0);
        pLine->TransformGeometry(TRUE, FALSE);
        EXPECT_EQ(pLine->DrawingPoints(), points);
        EXPECT_EQ(pLine->GetAnchor(), anchor);
        CSettings after;
        pLine->GetSettings(&after);
        EXPECT_EQ(after.m_gradientPoint, s.m_gradientPoint);
        EXPECT_TRUE(pLine->GetStartArrow() && pLine->GetEndArrow()) << "heads built anew";
    }
}

// Piece and fill are compared by address: a new colour must reach the existing objects, while a
// new width needs new corners. At width 300, 3 mm, the first corner lies 150000 to the side of the
// line.
TEST(LineGeometry, ColourChangeKeepsThePiecesAWidthChangeRebuildsThem)
{
    CSettings s = Style(100);
    auto pLine = NewLine({{0, 0}, {100000, 0}, {100000, 100000}, {0, 0}, {100000, 0}}, 3, TRUE, s);
    CDraw* pPiece = Pieces(*pLine)[0].pSurface;
    CSurface* pFill = pLine->GetFillSurface();

    s.m_lineColor = RGB(200, 0, 0);
    pLine->ApplySettings(s, 10, FALSE);
    ASSERT_EQ(pLine->GetChildCount(), 1);
    EXPECT_EQ(Pieces(*pLine)[0].pSurface, pPiece);
    EXPECT_EQ(pPiece->GetFillColor(), RGB(200, 0, 0));
    EXPECT_EQ(pLine->GetFillSurface(), pFill);

    s.m_lineWidth = 300;
    pLine->ApplySettings(s, 6, FALSE);
    ASSERT_EQ(pLine->GetChildCount(), 1);
    EXPECT_EQ(Corners(Pieces(*pLine)[0])[0], CPoint(0, -150000));
    EXPECT_NE(pLine->GetFillSurface(), nullptr);
    CSettings now;
    pLine->GetSettings(&now);
    EXPECT_EQ(now.m_lineWidth, 300);
    EXPECT_EQ(now.m_lineColor, RGB(200, 0, 0));
}

TEST(LineGeometry, ConversionHandsPointsStyleExtrusionAndWrapToTheFigure)
{
    CSettings s = Style(100);
    s.m_startArrow = 1;
    auto pLine = NewLine({{0, 0}, {100000, 0}, {100000, 100000}}, 3, FALSE, s);
    TextWrap old;
    pLine->ExchangeTextWrap(&old, TextWrap{2, 1, 500});
    // The converted figure belongs to the caller, and the line stays usable: its points are
    // compared with the figure's below.
    std::unique_ptr<CDraw> pConverted(pLine->ConvertToFigure());
    auto* pFigure = dynamic_cast<CFigure*>(pConverted.get());
    ASSERT_TRUE(pFigure);
    EXPECT_EQ(pFigure->CurrentPoints(), pLine->DrawingPoints());
    EXPECT_EQ(pFigure->BasePoints(), pLine->DrawingPoints());
    // One kind for each of the three points.
    EXPECT_EQ(pFigure->PointKinds(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(pFigure->Style().m_lineWidth, 100);
    EXPECT_EQ(pFigure->Style().m_startArrow, 1) << "the record goes as it is";
    EXPECT_EQ(pFigure->GetChildCount(), 0) << "no heads";
    EXPECT_EQ(pFigure->Extrusion().type, -1);
    EXPECT_TRUE(pFigure->ExtrusionFaces().IsEmpty());
    EXPECT_FALSE(pFigure->IsPartClosed(0));
    EXPECT_EQ(pFigure->GetFillSurface(), nullptr);
    EXPECT_EQ(pFigure->GetFlatnessZoom(), 1.0);
    EXPECT_EQ(pFigure->GetBottomPoint(), CPoint(100000, 100000));
    TextWrap wrap;
    pFigure->GetWrap(&wrap);
    EXPECT_EQ(wrap.mode, 2);
    EXPECT_EQ(wrap.style, 1);
    EXPECT_EQ(wrap.distance, 500);
}

// The centre is given relative to the line's rectangle and carried over to the points' box. With a
// rectangle of no size there is no ratio to scale by, so the distance from its middle, (0, 10000),
// is added unchanged to the box's middle (50000, 25000), giving (50000, 35000). Scaling by 2 about
// that takes (100000, 50000) to (150000, 65000).
TEST(LineGeometry, TransformOfALineWithoutExtentKeepsTheCentresScale)
{
    auto pLine = NewLine({{0, 0}, {100000, 0}, {100000, 50000}}, 3, FALSE, Style(0));
    pLine->SetRect(CRect(40000, 0, 40000, 0));
    // A named object, because Transform puts the converted centre into it and the test reads it
    // back.
    COperation op(kTransformScale, 2.0, 40000, 10000, 2.0);
    pLine->Transform(op, TRUE, TRUE, FALSE);
    EXPECT_EQ(op.m_center, CPoint(50000, 35000));
    EXPECT_EQ(pLine->DrawingPoints()[2], CPoint(150000, 65000));
}

// The second square spans 90000 to 110000 across and so passes the big one's edge at 100000: some
// of its points are inside, enough to overlap but not to be within. The offsets are negative
// because they place the big square as seen from the small one's first point.
TEST(LineGeometry, ContainmentByThePointsInTheOtherShapesArea)
{
    auto square = [](int x, int y, int size) {
        return NewLine({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}, {x, y + size}},
                       4, TRUE, Style(0));
    };
    auto pBig = square(0, 0, 100000);
    struct Case {
        int x, y, size;
        BOOL within, overlaps;
    } cases[] = {
        {20000, 30000, 10000, TRUE, TRUE},
        {90000, 30000, 20000, FALSE, TRUE},
        {200000, 30000, 10000, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto pSmall = square(c.x, c.y, c.size);
        // The small square's points are relative to its first point.
        EXPECT_EQ(pSmall->IsWithin(pBig.get(), -c.x, -c.y), c.within);
        EXPECT_EQ(pSmall->Overlaps(pBig.get(), -c.x, -c.y), c.overlaps);
    }
}

TEST(LineGeometry, DeviceOutlineInTheActiveView)
{
    // GetPolyPoints is given neither zoom nor scroll position and takes them from the active view
    // and page, so the scene has to exist during the call.
    drawing_test::PageScene scene;
    scene.view.m_zoom = 0.5;
    scene.view.m_scrollOrigin = CPoint(10000, 0);
    scene.page->m_ptPosition = CPoint(0, 20000);
    auto pLine = NewLine({{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}, {0, 0}, {0, 100000}},
                         4, TRUE, Style(0));
    POINT points[8] = {};
    int counts[2] = {};
    // Cursors say where to write next, in points and in counts. Starting at 1 leaves entry 0 of
    // both arrays alone; five points then move the first cursor to 6, and one polygon moves the
    // second to 2.
    int cursors[2] = {1, 1};
    const POINT offset{30000, 0};
    EXPECT_EQ(pLine->GetPolyPoints(points, counts, cursors, &offset, FALSE), 5);
    EXPECT_EQ(cursors[0], 6);
    EXPECT_EQ(cursors[1], 2);
    EXPECT_EQ(counts[1], 5);
    // Offset and page position are added, the scroll origin is taken off, and the rest is scaled:
    // x = (0 + 30000 - 10000) * 0.5 / 1000 = 10 and y = 20000 * 0.5 / 1000 = 10.
    EXPECT_EQ(CPoint(points[1]), CPoint(10, 10));
    EXPECT_EQ(CPoint(points[3]), CPoint(60, 60));
    EXPECT_EQ(CPoint(points[5]), CPoint(points[1])) << "closed";
}
