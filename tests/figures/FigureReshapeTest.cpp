// Reshaping a figure point by point: the states its selection gives, the
// commands on its point arrays, the mouse operations, the end of reshaping,
// the refusals that keep the part table whole, and the XOR feedback.
#include "figures/CFigure.h"

#include "drawing/CTransfItem.h"
#include "tests/drawing/PaintFixtures.h"
#include "tests/figures/FigureFixtures.h"
#include "platform/win/WinInput.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using figure_test::Part;

namespace {

// Reaches the reshaping state the view leaves behind.
struct Probe : CFigure {
    using CFigure::m_insertionParam;
    using CFigure::m_nActivePoint;
    using CFigure::m_nReshapeState;
};

std::unique_ptr<Probe> Make(const std::vector<Part>& parts)
{
    auto f = figure_test::Outline<Probe>(parts);
    f->SetFigureMode(1);
    return f;
}

void Select(CFigure& f, std::initializer_list<int> points)
{
    for (int i : points)
        f.SelectPoint(i, 0, 0, nullptr, 1.0, 0, 0, nullptr);
}

std::vector<CPoint> Points(const CFigure& f) { return f.CurrentPoints(); }

std::vector<int> Counts(const CFigure& f)
{
    std::vector<int> out;
    for (int p = 0; p < f.GetPartCount(); ++p)
        out.push_back(f.PartPointCount(p));
    return out;
}

Part Open(std::vector<CPoint> pts) { return Part{pts, std::vector<int>(pts.size(), 1)}; }

// Three curves round a triangle, closed on a copy of (0, 0).
Part ClosedCurves()
{
    return Part{{{0, 0}, {10000, -5000}, {20000, -5000}, {30000, 0}, {35000, 10000}, {35000, 20000},
                 {30000, 30000}, {20000, 35000}, {5000, 20000}, {0, 0}},
                {1, 0, 0, 1, 0, 0, 1, 0, 0, 1}};
}

// A line, then a curve, then the closing line.
Part LineCurveLine()
{
    return Part{{{0, 0}, {30000, 0}, {35000, 10000}, {35000, 20000}, {30000, 30000}, {0, 0}},
                {1, 1, 0, 0, 1, 1}};
}

} // namespace

TEST(FigureReshape, TheSelectionGivesTheState)
{
    const Part threeLine = Open({{0, 0}, {100000, 0}, {200000, 0}});
    const Part other = Open({{0, 50000}, {100000, 50000}});
    const Part single = Open({{0, 0}, {100000, 0}});
    const struct {
        std::vector<Part> parts;
        std::initializer_list<int> selected;
        int state;
    } rows[] = {
        {{threeLine}, {}, 0},
        {{threeLine}, {0, 2}, 5},          // both ends of one open part
        {{threeLine, other}, {2, 3}, 5},   // ends of two open parts
        {{threeLine, other}, {1, 4}, 7},   // an inner point and another part's end
        {{single}, {0, 1}, 6},             // the figure is a single line
        {{single}, {1}, 3},
        {{ClosedCurves()}, {3}, 2},        // between two curves
        {{ClosedCurves()}, {0}, 2},        // a closed part's first point, curves round it
        {{LineCurveLine()}, {1}, 1},       // between a line and a curve
        {{threeLine}, {2}, 10},            // an open end
        {{threeLine}, {0, 1}, 4},          // one segment's ends
        {{threeLine}, {0, 1, 2}, 7},
    };
    for (const auto& r : rows) {
        auto f = Make(r.parts);
        Select(*f, r.selected);
        EXPECT_EQ(f->GetReshapeState(), r.state) << r.selected.size();
    }
}

TEST(FigureReshape, InsertionSplitsLinesAndCurvesAtTheParameter)
{
    auto line = Make({Open({{0, 0}, {20001, 0}})});
    line->m_nReshapeState = 9;
    line->m_nActivePoint = 0;
    line->m_insertionParam = 0.5;
    line->ReshapeCommand(0, nullptr);
    EXPECT_EQ(Points(*line), (std::vector<CPoint>{{0, 0}, {10000, 0}, {20001, 0}}));
    EXPECT_EQ(line->GetReshapeState(), 0);
    EXPECT_EQ(line->BasePoints(), line->CurrentPoints());

    auto curve = Make({Part{{{0, 0}, {0, 3000}, {3000, 3000}, {3000, 0}}, {1, 0, 0, 1}}});
    curve->m_nReshapeState = 9;
    curve->m_nActivePoint = 0;
    curve->m_insertionParam = 0.5;
    curve->ReshapeCommand(0, nullptr);
    EXPECT_EQ(Points(*curve), (std::vector<CPoint>{{0, 0}, {0, 1500}, {750, 2250}, {1500, 2250},
                                                   {2250, 2250}, {3000, 1500}, {3000, 0}}));
    EXPECT_EQ(curve->PointKinds(), (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));

    // Picking: a pointer within 10 pixels finds the segment, farther none.
    auto far = Make({Open({{0, 0}, {100000, 0}})});
    EXPECT_TRUE(far->PickInsertionPoint(50000, 5000, 0, 0, 1.0, 0, 0, nullptr));
    EXPECT_EQ(far->GetReshapeState(), 9);
    EXPECT_NEAR(far->GetInsertionParam(), 0.5, 1e-9);
    EXPECT_FALSE(far->PickInsertionPoint(50000, 11000, 0, 0, 1.0, 0, 0, nullptr));
    EXPECT_EQ(far->GetReshapeState(), 0);
    EXPECT_EQ(far->GetActivePoint(), -1);
}

TEST(FigureReshape, DeletionKeepsTheRestOfThePath)
{
    // A two-line path's inner point.
    auto path = Make({Open({{0, 0}, {20000, 10000}, {40000, 0}})});
    Select(*path, {1});
    path->ReshapeCommand(1, nullptr);
    EXPECT_EQ(Points(*path), (std::vector<CPoint>{{0, 0}, {40000, 0}}));

    // A single-line part goes with its end point; alone it stays.
    auto two = Make({Open({{0, 0}, {20000, 0}}), Open({{0, 50000}, {20000, 50000}})});
    Select(*two, {3});
    two->ReshapeCommand(1, nullptr);
    EXPECT_EQ(Counts(*two), std::vector<int>{2});
    EXPECT_EQ(Points(*two), (std::vector<CPoint>{{0, 0}, {20000, 0}}));
    Select(*two, {1});
    EXPECT_EQ(two->GetReshapeState(), 3);
    two->ReshapeCommand(1, nullptr);
    EXPECT_EQ(Counts(*two), std::vector<int>{2});

    // A closed triangle's vertex leaves an open line.
    auto triangle = Make({Open({{0, 0}, {40000, 0}, {20000, 30000}, {0, 0}})});
    ASSERT_TRUE(triangle->IsPartClosed(0));
    Select(*triangle, {1});
    triangle->ReshapeCommand(1, nullptr);
    EXPECT_EQ(Points(*triangle), (std::vector<CPoint>{{0, 0}, {20000, 30000}}));
    EXPECT_FALSE(triangle->IsPartClosed(0));

    // A closed part of four curves keeps closed without its first point.
    auto four = Make({Part{{{0, 0}, {10000, -5000}, {20000, -5000}, {30000, 0}, {35000, 10000},
                            {35000, 20000}, {30000, 30000}, {20000, 35000}, {10000, 35000},
                            {0, 30000}, {-5000, 20000}, {-5000, 10000}, {0, 0}},
                           {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}}});
    Select(*four, {0});
    four->ReshapeCommand(1, nullptr);
    const std::vector<CPoint> left = Points(*four);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_TRUE(four->IsPartClosed(0));
    EXPECT_EQ(left.front(), CPoint(30000, 0));
    EXPECT_EQ(left.back(), CPoint(30000, 0));
    // The closing curve keeps its first control and takes the outgoing second.
    EXPECT_EQ(left[7], CPoint(-5000, 20000));
    EXPECT_EQ(left[8], CPoint(20000, -5000));
}

TEST(FigureReshape, LinesBecomeCurvesAndBackAndTangentsTurnSymmetric)
{
    auto f = Make({Open({{0, 0}, {30001, 9001}})});
    Select(*f, {0, 1});
    f->ReshapeCommand(2, nullptr);
    EXPECT_EQ(Points(*f), (std::vector<CPoint>{{0, 0},
                                               {int(0.333333 * 30001), int(0.333333 * 9001)},
                                               {int(0.666666 * 30001), int(0.666666 * 9001)},
                                               {30001, 9001}}));
    EXPECT_EQ(f->GetReshapeState(), 0);
    Select(*f, {0, 3});
    f->ReshapeCommand(3, nullptr);
    EXPECT_EQ(Points(*f), (std::vector<CPoint>{{0, 0}, {30001, 9001}}));
    EXPECT_EQ(f->PointKinds(), (std::vector<int>{1, 1}));

    // Symmetric: both controls parallel to the neighbours' chord, at the
    // incoming length (5000).
    auto s = Make({Part{{{0, 0}, {0, 10000}, {10000, 15000}, {15000, 15000}, {20000, 20000},
                        {30000, 20000}, {40000, 0}},
                       {1, 0, 0, 1, 0, 0, 1}}});
    Select(*s, {3});
    ASSERT_EQ(s->GetReshapeState(), 2);
    s->ReshapeCommand(5, nullptr);
    const std::vector<CPoint> p = Points(*s);
    EXPECT_EQ(p[2], CPoint(15000 - 5000, 15000));
    EXPECT_EQ(p[4], CPoint(15000 + 5000, 15000));
    EXPECT_EQ(s->PointKinds()[3], 2);
    EXPECT_TRUE(s->IsTangentPointSelected());

    // A damaged file's points near the int range: the new control clamps
    // instead of wrapping to the far side of the page.
    auto huge = Make({Part{{{-1000000000, 0}, {0, 0}, {0, 0}, {1180000000, 0}, {1180000000, 0},
                           {2000000000, 0}, {2000000000, 0}},
                          {1, 0, 0, 1, 0, 0, 1}}});
    Select(*huge, {3});
    huge->ReshapeCommand(5, nullptr);
    EXPECT_EQ(Points(*huge)[4], CPoint(INT_MAX, 0));
    EXPECT_EQ(Points(*huge)[2], CPoint(0, 0));
}

TEST(FigureReshape, JoinCutAlignAndMirror)
{
    auto open = Make({Open({{0, 0}, {20000, 20000}, {40000, 0}})});
    Select(*open, {0, 2});
    open->ReshapeCommand(6, nullptr);
    EXPECT_TRUE(open->IsPartClosed(0));
    EXPECT_EQ(Points(*open).size(), 4u);
    EXPECT_EQ(Points(*open).back(), CPoint(0, 0));
    EXPECT_EQ(open->GetReshapeState(), 0);

    // Two paths end to end: the selected ends become neighbours; the third
    // part keeps its place and its flag.
    auto pair = Make({Open({{0, 0}, {10000, 0}}), Open({{30000, 0}, {40000, 0}}),
                      Open({{0, 90000}, {9000, 90000}, {0, 99000}, {0, 90000}})});
    Select(*pair, {0, 2});
    pair->ReshapeCommand(6, nullptr);
    EXPECT_EQ(Counts(*pair), (std::vector<int>{4, 4}));
    const std::vector<CPoint> joined = Points(*pair);
    EXPECT_EQ(std::vector<CPoint>(joined.begin(), joined.begin() + 4),
              (std::vector<CPoint>{{10000, 0}, {0, 0}, {30000, 0}, {40000, 0}}));
    EXPECT_TRUE(pair->IsPartClosed(1));

    // A cut open path: two parts whose touching ends lie 10 units apart.
    auto cut = Make({Open({{0, 0}, {20000, 20000}, {40000, 0}})});
    Select(*cut, {1});
    cut->ReshapeCommand(7, nullptr);
    EXPECT_EQ(Counts(*cut), (std::vector<int>{2, 2}));
    EXPECT_EQ(Points(*cut)[2], Points(*cut)[1] + CPoint(10, 10));

    // A cut closed path starts and ends at the point; inner wrapping stops.
    auto ring = Make({Open({{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}, {0, 0}})});
    ring->ExchangeWrapMode(6);
    Select(*ring, {2});
    ring->ReshapeCommand(7, nullptr);
    EXPECT_FALSE(ring->IsPartClosed(0));
    EXPECT_EQ(Points(*ring), (std::vector<CPoint>{{40000, 40000}, {0, 40000}, {0, 0}, {40000, 0},
                                                  {40000, 40000}}));
    EXPECT_EQ(ring->GetWrapMode(), 0);

    // One point: its tangents turn horizontal.
    auto tangents = Make({ClosedCurves()});
    Select(*tangents, {3});
    tangents->ReshapeCommand(9, nullptr);
    EXPECT_EQ(Points(*tangents)[2].y, 0);
    EXPECT_EQ(Points(*tangents)[4].y, 0);
    // Several: each onto the active point's line with its tangents.
    auto several = Make({ClosedCurves()});
    Select(*several, {6, 3});
    ASSERT_EQ(several->GetActivePoint(), 3);
    several->ReshapeCommand(10, nullptr);
    EXPECT_EQ(Points(*several)[6], CPoint(30000, 30000));
    EXPECT_EQ(Points(*several)[5], CPoint(35000, 20000));
    several->ReshapeCommand(9, nullptr); // state 4: the points move onto y = 0
    EXPECT_EQ(Points(*several)[6], CPoint(30000, 0));
    EXPECT_EQ(Points(*several)[7], CPoint(20000, 5000));

    // A half shape whose ends lie on the line mirrors to a closed one.
    auto half = Make({Open({{0, 0}, {10000, -10000}, {20000, 0}})});
    Select(*half, {0});
    half->ReshapeCommand(11, nullptr);
    EXPECT_EQ(Counts(*half), std::vector<int>{6});
    EXPECT_TRUE(half->IsPartClosed(0));
    EXPECT_EQ(Points(*half)[4], CPoint(10000, 10000));
    EXPECT_EQ(Points(*half).back(), CPoint(0, 0));
    auto closed = Make({LineCurveLine()});
    Select(*closed, {1});
    closed->ReshapeCommand(12, nullptr);
    EXPECT_EQ(Counts(*closed), (std::vector<int>{6, 6}));
    EXPECT_TRUE(closed->IsPartClosed(1));
    EXPECT_EQ(Points(*closed)[6], CPoint(60000, 0));
}

TEST(FigureReshape, MouseOperations)
{
    // The first point of a closed part, not its copy, is hit; the copy
    // follows a drag.
    auto f = Make({ClosedCurves()});
    EXPECT_EQ(f->FindPointAt(1000, 1000, 0, 0, 1.0, 0, 0), 0);
    EXPECT_EQ(f->FindPointAt(0, 9000, 0, 0, 1.0, 0, 0), -1);
    Select(*f, {0});
    POINT delta{500, 700};
    f->MoveSelectedPoints(delta, 1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    EXPECT_EQ(Points(*f).front(), CPoint(500, 700));
    EXPECT_EQ(Points(*f).back(), CPoint(500, 700));

    // Ctrl snaps a dragged tangent by its slope, keeping its length.
    const struct {
        CPoint target;
        CPoint expected;
    } snaps[] = {
        {{10000, 3000}, {10000, 0}},
        {{10000, 3100}, {8660, 5000}},
        {{5000, 10000}, {5000, 8660}},
        {{5000, 10001}, {0, 10000}},
        {{0, -300}, {0, -10000}},
    };
    for (const auto& s : snaps) {
        auto c = Make({Part{{{0, 0}, {10000, 0}, {20000, 10000}, {30000, 0}}, {1, 0, 0, 1}}});
        Select(*c, {1});
        POINT d{s.target.x - 10000, s.target.y};
        c->MoveSelectedPoints(d, 1, 0, 0, nullptr, 1.0, 0, 0, TRUE);
        EXPECT_NEAR(Points(*c)[1].x, s.expected.x, 1) << s.target.x << "," << s.target.y;
        EXPECT_NEAR(Points(*c)[1].y, s.expected.y, 1) << s.target.x << "," << s.target.y;
        EXPECT_EQ(d.x, Points(*c)[1].x - 10000);
    }
    // With its on-curve point selected the control point stays.
    auto held = Make({Part{{{0, 0}, {10000, 0}, {20000, 10000}, {30000, 0}}, {1, 0, 0, 1}}});
    Select(*held, {0});
    POINT d{3000, 9000};
    held->MoveSelectedPoints(d, 1, 0, 0, nullptr, 1.0, 0, 0, TRUE);
    EXPECT_EQ(Points(*held)[1], CPoint(10000, 0));

    // A symmetric partner stays the mirror image through its point.
    auto sym = Make({Part{{{0, 0}, {0, 10000}, {10000, 15000}, {15000, 15000}, {20000, 15000},
                          {30000, 20000}, {40000, 0}},
                         {1, 0, 0, 2, 0, 0, 1}}});
    Select(*sym, {2});
    EXPECT_EQ(sym->PointSelected()[4], 1);
    POINT m{-1200, 3400};
    sym->MoveSelectedPoints(m, 1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    const std::vector<CPoint> p = Points(*sym);
    EXPECT_EQ(p[2], CPoint(8800, 18400));
    EXPECT_EQ(p[4], CPoint(2 * 15000 - 8800, 2 * 15000 - 18400));

    // A band round everything leaves the closing copy out.
    auto band = Make({ClosedCurves()});
    band->SelectPointsInRect(RECT{-100000, -100000, 100000, 100000}, 0, 0, 1.0, 0, 0, nullptr);
    EXPECT_EQ(band->PointSelected().back(), 0);
    EXPECT_EQ(band->PointSelected().front(), 1);
    EXPECT_EQ(band->GetReshapeState(), 7);
}

TEST(FigureReshape, SelectedRectEndAndDragsUnderWrap)
{
    auto f = Make({Open({{0, 0}, {20000, 10000}, {40000, 0}})});
    Select(*f, {1});
    RECT rc;
    f->GetSelectedPointsRect(&rc);
    EXPECT_EQ(CRect(rc), CRect(19999, 9999, 20001, 10000)); // cut to the figure
    Select(*f, {1});
    f->GetSelectedPointsRect(&rc);
    CRect whole;
    f->GetRect(&whole);
    EXPECT_EQ(CRect(rc), whole);

    auto transformed = [&] {
        POSITION pos = nullptr;
        f->GetFirstTransformPosition(pos);
        return pos != nullptr;
    };
    f->Transform(COperation(kTransformTranslate, 1000, 0, 0, 0), FALSE, TRUE, TRUE);
    ASSERT_TRUE(transformed());
    f->SetFigureMode(1);
    Select(*f, {2});
    POINT d{0, 5000};
    f->MoveSelectedPoints(d, 1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    f->EndReshape();
    EXPECT_FALSE(transformed());
    EXPECT_EQ(f->BasePoints(), f->CurrentPoints());
    EXPECT_EQ(f->GetBasePointCount(), 3);
    EXPECT_EQ(f->GetFigureMode(), 0);
    EXPECT_EQ(f->GetBottomPoint(), f->CurrentPoints()[1]); // the first of the lowest

    // The outline follows a drag, so that the figure draws as it stands,
    // with or without text wrapped round it.
    for (const int wrap : {0, 2}) {
        auto w = Make({Open({{0, 0}, {20000, 10000}, {40000, 0}})});
        w->ExchangeWrapMode(wrap);
        const std::vector<CPoint> before = w->OutlinePoints();
        Select(*w, {1});
        POINT step{0, 4000};
        w->MoveSelectedPoints(step, 1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
        EXPECT_NE(w->OutlinePoints(), before) << wrap;
        EXPECT_EQ(w->PointSelected()[1], 1);
    }
}

TEST(FigureReshape, RefusalsChangeNothing)
{
    // "x" and "r" in other states, and a cut without an active point.
    auto f = Make({Open({{0, 0}, {20000, 20000}, {40000, 0}})});
    const std::vector<CPoint> before = Points(*f);
    f->m_nReshapeState = 1;
    f->m_nActivePoint = -1;
    f->ReshapeCommand(7, nullptr);
    f->ReshapeCommand(9, nullptr);
    f->ReshapeCommand(11, nullptr);
    Select(*f, {1});
    f->ReshapeCommand(6, nullptr); // one inner point: no join
    f->ReshapeCommand(13, nullptr);
    EXPECT_EQ(Points(*f), before);
    EXPECT_EQ(Counts(*f), std::vector<int>{3});

    // Mirroring 60 closed parts and cutting at 99 parts would pass 99.
    std::vector<Part> sixty, ninetyNine;
    for (int i = 0; i < 99; ++i) {
        const int y = i * 100000;
        if (i < 60)
            sixty.push_back(Open({{0, y}, {20000, y}, {10000, y + 20000}, {0, y}}));
        ninetyNine.push_back(Open({{0, y}, {20000, y + 20000}, {40000, y}}));
    }
    const int beeps = MessageBeepCount();
    auto many = Make(sixty);
    Select(*many, {1});
    many->ReshapeCommand(11, nullptr);
    EXPECT_EQ(many->GetPartCount(), 60);
    EXPECT_EQ(many->GetPointCount() > 0, true);
    EXPECT_EQ(Points(*many).size(), 240u);
    auto full = Make(ninetyNine);
    Select(*full, {1});
    full->ReshapeCommand(7, nullptr);
    EXPECT_EQ(full->GetPartCount(), 99);
    EXPECT_EQ(Points(*full).size(), 297u);

    // Joining figures past 99 parts.
    auto other = Make(std::vector<Part>(ninetyNine.begin(), ninetyNine.begin() + 40));
    Select(*other, {0});
    Select(*many, {0});
    EXPECT_EQ(many->ApplyReshape(other.get(), 0, 0), nullptr);
    EXPECT_EQ(many->GetPartCount(), 60);
    EXPECT_EQ(MessageBeepCount(), beeps + 3);
}

TEST(FigureReshape, FeedbackDrawnTwiceLeavesTheOverlayUnchanged)
{
    using drawing_test::Canvas;
    auto f = Make({ClosedCurves(), Open({{50000, 50000}, {90000, 80000}, {120000, 50000}})});
    Select(*f, {3, 11});
    f->PickInsertionPoint(70000, 65000, 0, 0, 1.0, 0, 0, nullptr);
    Canvas c(200, 200);
    f->DrawReshapeFeedback(5, 5, &c.dc, 1.0, 0, 0);
    bool drawn = false;
    for (int y = 0; y < 200 && !drawn; ++y)
        for (int x = 0; x < 200 && !drawn; ++x)
            drawn = c.At(x, y) != 0xFFFFFFu;
    EXPECT_TRUE(drawn);
    f->DrawReshapeFeedback(5, 5, &c.dc, 1.0, 0, 0);
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            changed += c.At(x, y) != 0xFFFFFFu ? 1 : 0;
    EXPECT_EQ(changed, 0);
}
