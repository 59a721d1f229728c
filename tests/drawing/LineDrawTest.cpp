// What a line paints with the device context itself in each drawing mode:
// round joins, caps, hairlines, the clip path and the polyline feedback.
#include "drawing/CLine.h"
#include "platform/gdi/CDC.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The area to paint, in document units.
constexpr RECT kEverywhere{-1000000000, -1000000000, 1000000000, 1000000000};

CSettings StrokeStyle(int width, int join, int cap, int dash = 0)
{
    CSettings s;
    s.m_lineWidth = width;
    s.m_lineJoin = join;
    s.m_lineCap = cap;
    s.m_dashStyle = dash;
    s.m_lineColor = RGB(0, 0, 200);
    s.m_fillKind = 0;
    return s;
}

// The device calls of one Draw at (20000, 20000) and zoom 0.5 (100000 units
// are 50 pixels).
struct RecordingCanvas {
    RecordingCanvas() : image(200, 200, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    Calls Draw(CLine& line, UINT mode, COLORREF color = 0, INT_PTR flag = 0)
    {
        dc.ClearRecord();
        dc.SetRecording(true);
        line.Draw(20000, 20000, &dc, 0.5, 0, 0, kEverywhere, mode, color, flag);
        dc.SetRecording(false);
        return dc.GetRecord();
    }
    QImage image;
    CDC dc;
};

// Without its stroke pieces, so that only what the line paints itself is
// recorded.
std::unique_ptr<CLine> NewBareLine(std::vector<POINT> pts, int n, BOOL closed, CSettings s)
{
    auto p = std::make_unique<CLine>();
    p->Create(pts.data(), n, 1.0, std::move(s), closed, TRUE, FALSE);
    p->DeleteAllChildren();
    return p;
}

} // namespace

TEST(LineDraw, ModesChooseJoinsCapsAndHairline)
{
    // Right 100000 then down 100000, half a width of 50000 units, from the
    // pixel (10, 10).
    const std::vector<POINT> pts{{0, 0}, {100000, 0}, {100000, 100000}};
    auto pThick = NewBareLine(pts, 3, FALSE, StrokeStyle(100, 1, 2));
    const std::string join = "Pie 35 -15 85 35 85 10 35 10"; // r = T(100 * 0.5 * 0.5)
    const std::string startCap = "Pie -15 -15 35 35 10 -15 10 35";
    const std::string endCap = "Pie 35 35 85 85 35 60 85 60";
    const std::string bands = "PolyPolygon 2"; // each segment's band
    struct Case {
        UINT mode;
        Calls calls;
    } cases[] = {
        {1, {bands, join, startCap, endCap}},
        {0x101, {bands, join, startCap, endCap}}, // the export flag changes nothing
        {0x10, {join, startCap, endCap}},
        {4, {"Polyline 3 10 10 60 60"}},
        {8, {startCap, endCap, "Polyline 3 10 10 60 60"}},
        {2, {}},
    };
    RecordingCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(canvas.Draw(*pThick, c.mode, RGB(255, 0, 0)), c.calls);
    }
}

TEST(LineDraw, HairlinesSquareCapsAndTheClipPath)
{
    const std::vector<POINT> square{{0, 0},      {0, 100000}, {100000, 100000},
                                    {100000, 0}, {0, 0},      {0, 100000}};
    RecordingCanvas canvas;
    auto pDotted = NewBareLine(square, 4, TRUE, StrokeStyle(0, 1, 0, 2));
    EXPECT_EQ(canvas.Draw(*pDotted, 1), Calls{"Polyline 5 10 10 10 10"}) << "closed";
    EXPECT_EQ(canvas.Draw(*pDotted, 0x10), Calls{});
    auto pNoOutline = NewBareLine(square, 4, TRUE, StrokeStyle(0, 1, 0, 5));
    EXPECT_EQ(canvas.Draw(*pNoOutline, 1), Calls{});

    auto pSquare = NewBareLine({{0, 0}, {100000, 0}}, 2, FALSE, StrokeStyle(100, 0, 1));
    EXPECT_EQ(canvas.Draw(*pSquare, 8),
              (Calls{"Polygon 4 10 -15 -15 -15", "Polygon 4 60 35 85 35", "Polyline 2 10 10 60 10"}))
        << "half a width beyond each end, then the hairline without a path";

    // With a parent the hairline becomes a clip path: added to the clip, or
    // with the clip flag intersected with it.
    drawing_test::Group parent;
    CLine* pChild = pDotted.release();
    drawing_test::AddHead(&parent, pChild);
    EXPECT_EQ(canvas.Draw(*pChild, 8, 0, FALSE),
              (Calls{"Polyline 5 10 10 10 10", "SelectClipPath 2"}));
    EXPECT_EQ(canvas.Draw(*pChild, 8, 0, TRUE),
              (Calls{"Polyline 5 10 10 10 10", "SelectClipPath 1"}));
}

TEST(LineDraw, OneColourModePaintsTheHairlineInTheGivenColour)
{
    RecordingCanvas canvas;
    auto pLine = NewBareLine({{0, 0}, {100000, 0}}, 2, FALSE, StrokeStyle(0, 1, 0));
    canvas.Draw(*pLine, 4, RGB(255, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(30, 10), RGB(255, 0, 0));
    canvas.Draw(*pLine, 1);
    EXPECT_EQ(canvas.dc.GetPixel(30, 10), RGB(0, 0, 200));
}

TEST(LineDraw, PolylineFeedbackCrossesEveryPointAndJoinsThem)
{
    RecordingCanvas canvas;
    const POINT pts[3] = {{20, 20}, {80, 20}, {80, 90}};
    canvas.dc.SetRecording(true);
    DrawPolylineFeedback(pts, 2, &canvas.dc);
    const Calls& calls = canvas.dc.GetRecord();
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[0], "Rectangle 15 18 18 22");
    EXPECT_EQ(calls[11], "Rectangle 78 92 82 95");
    EXPECT_EQ(calls[12], "Polyline 3 20 20 80 90");
    EXPECT_EQ(canvas.dc.GetROP2(), R2_NOTXORPEN);
    // Drawn twice, the feedback is gone.
    DrawPolylineFeedback(pts, 2, &canvas.dc);
    QImage white(200, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(*canvas.dc.GetImage(), white);
}

TEST(LineDraw, OneColourModePaintsThePiecesWithoutJoinsOrCaps)
{
    // 1 mm wide, 50 pixels at zoom 0.5, with round caps: mode 4 paints the
    // stroke pieces and the hairline in the given colour and no cap. (The
    // pieces, of fill style 0, keep their own colour.)
    RecordingCanvas canvas;
    CLine line;
    const POINT pts[2] = {{0, 0}, {200000, 0}};
    line.Create(pts, 2, 1.0, StrokeStyle(100, 1, 2), FALSE, TRUE, FALSE);
    canvas.Draw(line, 4, RGB(255, 0, 0));
    EXPECT_NE(canvas.dc.GetPixel(50, 18), RGB(255, 255, 255)) << "the stroke";
    EXPECT_EQ(canvas.dc.GetPixel(50, 10), RGB(255, 0, 0)) << "the hairline";
    EXPECT_EQ(canvas.dc.GetPixel(4, 10), RGB(255, 255, 255)) << "no cap";
    canvas.Draw(line, 1);
    EXPECT_EQ(canvas.dc.GetPixel(50, 18), RGB(0, 0, 200));
    EXPECT_EQ(canvas.dc.GetPixel(4, 10), RGB(0, 0, 200)) << "the round cap";
}

TEST(LineDraw, TranslucentFillGoesThroughTheOutline)
{
    // A closed square on a page (a parent), filled red at half opacity.
    RecordingCanvas canvas;
    CSettings s = StrokeStyle(0, 1, 0);
    s.m_fillKind = kFillSolid;
    s.m_fillColor = RGB(255, 0, 0);
    s.m_fillOpacity = 128;
    drawing_test::Group parent;
    auto* pSquare = new CLine;
    const POINT pts[6] = {{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}, {0, 0}, {0, 100000}};
    pSquare->Create(pts, 4, 1.0, s, TRUE, TRUE, FALSE);
    drawing_test::AddHead(&parent, pSquare);
    canvas.Draw(*pSquare, 1);
    const QColor inside = QColor::fromRgb(canvas.image.pixel(35, 35));
    EXPECT_EQ(inside.red(), 255);
    EXPECT_NEAR(inside.green(), 127, 2) << "half way to white";
    EXPECT_EQ(QColor::fromRgb(canvas.image.pixel(80, 80)), QColor(Qt::white)) << "outside";
}

// A damaged file may put a line's points and its width anywhere in the int
// range (its place on a page stays within the page's bounds): caps, joins
// and arrows are drawn from sums that saturate, so every round piece keeps
// its box the right way round instead of wrapping.
TEST(LineDraw, DamagedCoordinatesAndWidthsDrawWithoutWrapping)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const std::vector<std::vector<POINT>> shapes = {
        {{kMin, kMin}, {kMax, kMax}, {0, kMax}},
        {{kMax, 0}, {kMax - 1, 1}, {kMin, 0}},
        {{0, 0}, {kMax, kMin}, {kMin, kMax}},
    };
    RecordingCanvas canvas;
    for (const auto& pts : shapes)
        for (const int width : {1, 100000, kMax})
            for (const int cap : {1, 2}) {
                CSettings style = StrokeStyle(width, 1, cap);
                style.m_startArrow = style.m_endArrow = 1;
                auto line = NewBareLine(pts, 3, FALSE, style);
                for (const double zoom : {0.5, 40.0})
                    for (const int at : {-500000000, 0, 500000000}) { // places a page can hold
                        canvas.dc.ClearRecord();
                        canvas.dc.SetRecording(true);
                        line->Draw(at, at, &canvas.dc, zoom, -(at / 2), at / 2, kEverywhere, 1, 0, 0);
                        canvas.dc.SetRecording(false);
                        for (const std::string& call : canvas.dc.GetRecord()) {
                            int l = 0, t = 0, r = 0, b = 0;
                            if (std::sscanf(call.c_str(), "Pie %d %d %d %d", &l, &t, &r, &b) == 4) {
                                EXPECT_LE(l, r) << call;
                                EXPECT_LE(t, b) << call;
                            }
                        }
                    }
            }
}

// A closed outline narrower than its own line's width (the counter of an
// "o" under a thick outline): every point within half the width of the
// outline is painted, the middle too, where the far sides' edges cross.
TEST(LineDraw, AWideRingCoversItsMiddle)
{
    struct Case {
        int radius; // document units, 1000 a pixel at zoom 1
        int corners;
        int width;  // thousands of document units
        int join;   // 0 mitred, 1 round
    } cases[] = {
        {15000, 16, 50, 1}, {15000, 7, 50, 1}, {24000, 24, 50, 1}, {10000, 40, 30, 1},
        {20000, 5, 45, 1},  {15000, 16, 50, 0}, {24000, 24, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.corners) + " " + std::to_string(c.width) +
                     " join " + std::to_string(c.join));
        // The list repeats the first two
        // points, as a closed line takes them.
        std::vector<POINT> pts;
        for (int k = 0; k < c.corners + 2; ++k) {
            const double a = 2 * 3.141592653589793 * (k % c.corners) / c.corners + 0.3;
            pts.push_back({LONG(std::lround(c.radius * std::cos(a))), LONG(std::lround(c.radius * std::sin(a)))});
        }
        CSettings s = StrokeStyle(c.width, c.join, 0);
        CLine ring;
        ring.Create(pts.data(), c.corners, 1.0, s, TRUE, TRUE, FALSE);
        RecordingCanvas canvas;
        ring.Draw(100000, 100000, &canvas.dc, 1.0, 0, 0, kEverywhere, 1, 0, 0);
        const QImage& image = canvas.image;
        // Distance of a pixel's centre to the closed outline, in pixels (the
        // line's points are kept from its first one, drawn at (100, 100));
        // the edge may fall two pixels short, as the discs' radius and
        // centres are whole pixels.
        auto distance = [&](double x, double y) {
            double best = 1e9;
            for (int k = 0; k < c.corners; ++k) {
                const double ax = 100 + (pts[k].x - pts[0].x) / 1000.0, ay = 100 + (pts[k].y - pts[0].y) / 1000.0;
                const double bx = 100 + (pts[k + 1].x - pts[0].x) / 1000.0;
                const double by = 100 + (pts[k + 1].y - pts[0].y) / 1000.0;
                const double dx = bx - ax, dy = by - ay;
                const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
            }
            return best;
        };
        int bare = 0;
        std::string first;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (distance(x + 0.5, y + 0.5) < c.width / 2.0 - 2 && image.pixel(x, y) == qRgb(255, 255, 255)) {
                    if (bare++ == 0)
                        first = std::to_string(x) + ", " + std::to_string(y);
                }
        EXPECT_EQ(bare, 0) << "unpainted pixels within the line's width, the first at " << first;
    }
}

// The corners of a finely flattened curve that fall on one pixel paint one
// round join in a plain copy, where the same pie again changes nothing;
// combining raster operations and smoothed figures, where it would, still
// get a join at every corner.
TEST(LineDraw, CornersOnOnePixelPaintOneJoinWhereAnotherWouldChangeNothing)
{
    // Ten corners 10 units apart (1,000 units a pixel here), then a turn.
    std::vector<POINT> pts;
    for (int i = 0; i <= 10; ++i)
        pts.push_back({i * 10, 0});
    pts.push_back({100000, 100000});
    auto pies = [](const Calls& calls) {
        Calls out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [](const std::string& c) { return c.rfind("Pie ", 0) == 0; });
        return out;
    };
    const auto draw = [&](int rop, bool smooth) {
        CSettings s = StrokeStyle(100, 1, 0);
        s.m_rop = rop;
        auto line = NewBareLine(pts, int(pts.size()), FALSE, s);
        RecordingCanvas canvas;
        canvas.dc.SetSmoothFigures(smooth);
        return pies(canvas.Draw(*line, 1));
    };
    const Calls every = draw(R2_XORPEN, false);
    ASSERT_EQ(every.size(), 10u) << "a join at each of the ten corners";
    Calls distinct = every;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), 2u) << "nine corners on one pixel, then the turn";
    EXPECT_EQ(draw(R2_COPYPEN, false), distinct);
    EXPECT_EQ(draw(R2_NOTXORPEN, false), every);
    EXPECT_EQ(draw(R2_COPYPEN, true), every);
}
