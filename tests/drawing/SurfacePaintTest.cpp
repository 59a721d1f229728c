// Painting of surfaces: the fill kinds, the layouts, the side faces of an
// extrusion and their shading.
#include "drawing/CSurface.h"

#include "platform/gdi/HatchStyles.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

using namespace drawing_test;

namespace {

// Pixel coordinates become document units at zoom 1.
std::vector<POINT> Doc(std::initializer_list<POINT> pixels)
{
    std::vector<POINT> out;
    for (POINT p : pixels)
        out.push_back({p.x * 1000, p.y * 1000});
    return out;
}

std::vector<POINT> Square(int l, int t, int r, int b) { return Doc({{l, t}, {r, t}, {r, b}, {l, b}}); }

void BuildStyled(CSurface& s, std::vector<std::vector<POINT>> polygons, int layout,
                 const CSettings& style, int orientation = -1)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const auto& p : polygons) {
        points.insert(points.end(), p.begin(), p.end());
        counts.push_back(int(p.size()));
    }
    s.BuildPolygons(points.data(), counts.data(), int(counts.size()), &style, layout, orientation);
}

void PaintSurface(CSurface& s, Canvas& canvas, UINT mode = 1, COLORREF color = 0)
{
    s.Draw(0, 0, &canvas.dc, 1.0, 0, 0, RECT{0, 0, 200000, 200000}, mode, color, 0);
}

CSettings FillStyle(int kind, COLORREF color, int opacity = 255)
{
    CSettings s;
    s.m_fillKind = kind;
    s.m_fillColor = color;
    s.m_fillOpacity = opacity;
    return s;
}

} // namespace

TEST(SurfacePaint, FillKindZeroPaintsOnlyInTheOneColourPass)
{
    for (int layout : {0, 1, 2}) {
        SCOPED_TRACE(layout);
        CSurface s;
        // Layout 2: the five-point frame is the last polygon.
        auto frame = Doc({{60, 60}, {90, 60}, {90, 90}, {60, 90}, {60, 60}});
        BuildStyled(s, {Square(10, 10, 40, 40), Square(10, 60, 40, 90), frame}, layout, FillStyle(0, RGB(0, 0, 255)));
        Canvas normal, oneColour;
        PaintSurface(s, normal, 1);
        PaintSurface(s, oneColour, 2, RGB(255, 0, 0));
        EXPECT_EQ(normal.At(25, 25), kWhite);
        EXPECT_EQ(oneColour.At(25, 25), Rgb(255, 0, 0));
        EXPECT_EQ(oneColour.At(25, 75), Rgb(255, 0, 0));
        EXPECT_EQ(oneColour.At(75, 75), Rgb(255, 0, 0));
        EXPECT_EQ(oneColour.At(50, 50), kWhite);
    }
}

TEST(SurfacePaint, TranslucentOverlapIsDarkerAndOpaqueOverlapIsEmpty)
{
    const auto a = Square(10, 10, 60, 60), b = Square(40, 40, 90, 90);
    CSurface translucent, opaque;
    BuildStyled(translucent, {a, b}, CSurface::kLayoutPolygons,
                FillStyle(kFillSolid, RGB(0, 0, 0), 128));
    BuildStyled(opaque, {a, b}, CSurface::kLayoutPolygons, FillStyle(kFillSolid, RGB(0, 0, 0)));
    Canvas c1, c2;
    PaintSurface(translucent, c1);
    PaintSurface(opaque, c2);
    const int single = qRed(c1.At(20, 20)), twice = qRed(c1.At(50, 50));
    EXPECT_GT(single, 100);
    EXPECT_LT(single, 155);
    EXPECT_LT(twice, single - 40) << "the overlap is more opaque";
    EXPECT_EQ(qRed(c1.At(80, 80)), single);
    EXPECT_EQ(c2.At(20, 20), Rgb(0, 0, 0));
    EXPECT_EQ(c2.At(50, 50), kWhite) << "alternate rule";
    EXPECT_EQ(c2.At(80, 80), Rgb(0, 0, 0));
}

// Fill kind 3 patterns and the hatch styles 0-5, pixel for pixel against
// their 8x8 rows (bit 7 leftmost) in a 32-pixel square.
TEST(SurfacePaint, PatternsAndHatchesBitForBit)
{
    constexpr BYTE kRows[6][8] = {
        {0x66, 0x66, 0x00, 0x00, 0x66, 0x66, 0x00, 0x00}, {0xC0, 0xC0, 0x0C, 0x0C, 0xC0, 0xC0, 0x0C, 0x0C},
        {0x00, 0x10, 0x38, 0x10, 0x00, 0x00, 0x00, 0x00}, {0xF7, 0xE3, 0xC1, 0xE3, 0xF7, 0xFF, 0xFF, 0xFF},
        {0x99, 0x99, 0xFF, 0xFF, 0x99, 0x99, 0xFF, 0xFF}, {0xBB, 0x33, 0x66, 0xCC, 0xCC, 0x66, 0x33, 0xBB},
    };
    const QRgb fill = Rgb(200, 0, 0), second = Rgb(0, 0, 200);
    for (int kind : {3, int(kFillHatch)}) {
        for (int style = 0; style < 6; ++style) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " style " << style);
            CSettings s = FillStyle(kind, RGB(200, 0, 0));
            s.m_fillStyle = style;
            s.m_secondColor = RGB(0, 0, 200);
            CSurface surface;
            BuildStyled(surface, {Square(8, 8, 40, 40)}, CSurface::kLayoutPolygons, s);
            Canvas canvas;
            PaintSurface(surface, canvas);
            const auto hatch = GetHatchPattern(style);
            int wrong = 0;
            for (int y = 10; y < 38; ++y) {
                for (int x = 10; x < 38; ++x) {
                    // Patterns: a 0 bit is the fill colour; hatches: a set bit is.
                    const bool bit = kind == 3 ? (kRows[style][y % 8] & (0x80 >> (x % 8))) != 0
                                               : ((*hatch)[size_t(y % 8)] & (0x80 >> (x % 8))) == 0;
                    wrong += canvas.At(x, y) != (bit ? second : fill);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Side faces: seen from the gradient point (1000, 0), a face whose first
// edge runs down (0, 20) turns toward it; it is shown only when its
// orientation flag says so. Shading: c = 1 white, -1 black, 0 the fill.
TEST(SurfacePaint, FacesCulledByOrientationAndShaded)
{
    const POINT A{10, 10}, B{30, 10}, C{30, 30}, D{10, 30};
    struct Case {
        const char* name;
        std::vector<POINT> face; // pixels
        int orientation;
        POINT probe;
        QRgb expected;
    };
    const QRgb fill = Rgb(0, 128, 64), background = Rgb(255, 0, 255);
    const Case cases[] = {
        {"turned away, flag 0: hidden", {B, C, D, A}, 0, {20, 20}, background},
        {"turned toward, flag 1: lit", {B, C, D, A}, 1, {20, 20}, Rgb(255, 255, 255)},
        {"edge across the light: fill colour", {A, B, C, D}, 0, {20, 20}, fill},
        {"lit from behind: white", {D, A, B, C}, 0, {20, 20}, Rgb(255, 255, 255)},
        {"crossed face, flag 1: black", {A, D, B, C}, 1, {13, 20}, Rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSettings s = FillStyle(kFillSolid, RGB(0, 128, 64));
        s.m_dashStyle = 6;
        s.m_gradientPoint = CPoint(1000, 0);
        CSurface surface;
        std::vector<POINT> face;
        for (POINT p : c.face)
            face.push_back({p.x * 1000, p.y * 1000});
        BuildStyled(surface, {face}, CSurface::kLayoutFaces, s, c.orientation);
        // A second face far away makes it a set of faces.
        const auto other = Square(150, 150, 160, 160);
        const int four = 4;
        surface.AppendPolygons(other.data(), &four, 1, 0);
        Canvas canvas(200, 200, background);
        PaintSurface(surface, canvas);
        EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.expected);
    }
}

// Five faces whose fronts and backs form a cycle: each raises the next
// without end unless lifting is bounded. All of them are painted.
TEST(SurfacePaint, CyclicFacesStillPaint)
{
    const POINT e{0, 30};
    const std::pair<POINT, POINT> edges[] = {
        {{90, 60}, {10, 50}}, {{10, 100}, {70, 0}}, {{20, 80}, {110, 20}},
        {{110, 10}, {60, 100}}, {{110, 40}, {90, 40}},
    };
    std::vector<std::vector<POINT>> faces;
    for (const auto& [a, b] : edges)
        faces.push_back(Doc({a, b, {b.x + e.x, b.y + e.y}, {a.x + e.x, a.y + e.y}}));
    CSettings s = FillStyle(kFillSolid, RGB(0, 0, 255));
    s.m_dashStyle = 1;
    s.m_lineColor = RGB(0, 0, 255);
    s.m_gradientPoint = CPoint(0, 0); // every face turns toward it with flag 0
    CSurface surface;
    BuildStyled(surface, faces, CSurface::kLayoutFaces, s, 0);
    EXPECT_EQ(surface.FaceOrder().size(), 5u);
    Canvas canvas;
    PaintSurface(surface, canvas);
    for (const auto& [a, b] : edges)
        EXPECT_EQ(canvas.At((a.x + b.x) / 2, (a.y + b.y) / 2 + 15), Rgb(0, 0, 255));
}

// Outline-free shapes of a line get antialiased edges: pixels beside a
// slanted edge mix the edge colour with the background. A line without
// outline (dash style 5) gets none.
TEST(SurfacePaint, AntialiasedEdgesOnlyForOutlineFreeShapes)
{
    for (int ownerDash : {0, 5}) {
        SCOPED_TRACE(ownerDash);
        OutlineShape owner("line", CRect());
        owner.Settings().m_dashStyle = ownerDash;
        CSurface surface;
        BuildStyled(surface, {Doc({{10, 10}, {90, 10}, {10, 60}})}, CSurface::kLayoutPolygons,
                    FillStyle(kFillSolid, RGB(255, 0, 0)));
        surface.SetParent(&owner);
        CSettings style;
        style.m_lineWidth = 0;
        style.m_lineColor = RGB(255, 0, 0);
        Canvas canvas;
        surface.DrawWithStyle(0, 0, &canvas.dc, 1.0, 0, 0, RECT{0, 0, 200000, 200000}, 1, 0, 0,
                              &style, 1);
        int mixed = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                mixed += canvas.At(x, y) != kWhite && canvas.At(x, y) != Rgb(255, 0, 0);
        if (ownerDash == 5)
            EXPECT_EQ(mixed, 0);
        else
            EXPECT_GT(mixed, 20);
    }
}

// The edges are set straight into the image under a rectangular clip, and
// pixel by pixel under a clip of several rectangles: the same pixels either
// way, none outside the clip.
TEST(SurfacePaint, AntialiasedEdgesAlikeUnderEveryClip)
{
    OutlineShape owner("line", CRect());
    CSurface surface;
    BuildStyled(surface, {Doc({{10, 10}, {120, 30}, {70, 110}, {15, 70}})}, CSurface::kLayoutPolygons,
                FillStyle(kFillSolid, RGB(0, 0, 200)));
    surface.SetParent(&owner);
    CSettings style;
    style.m_lineWidth = 0;
    style.m_lineColor = RGB(200, 0, 0);
    auto paint = [&](Canvas& canvas, bool twoRects) {
        CRgn clip, far, both;
        clip.CreateRectRgn(0, 0, 90, 200);
        far.CreateRectRgn(180, 180, 190, 190); // nothing is drawn there
        both.CreateRectRgn(0, 0, 0, 0);
        both.CombineRgn(&clip, &far, RGN_OR);
        canvas.dc.SelectClipRgn(twoRects ? &both : &clip);
        surface.DrawWithStyle(0, 0, &canvas.dc, 1.0, 0, 0, RECT{0, 0, 200000, 200000}, 1, 0, 0, &style, 1);
        canvas.dc.GetImage();
    };
    Canvas direct, perPixel;
    paint(direct, false);
    paint(perPixel, true);
    int mixed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(direct.At(x, y), perPixel.At(x, y)) << x << ", " << y;
            if (x >= 90) {
                ASSERT_EQ(direct.At(x, y), kWhite) << x << ", " << y;
            }
            const QRgb c = direct.At(x, y);
            mixed += c != kWhite && c != Rgb(200, 0, 0) && c != Rgb(0, 0, 200);
        }
    EXPECT_GT(mixed, 20);
}

// A hatch over several polygons runs through the owner's outline, within
// the drawing's clip, and leaves the caller's clip as it was.
TEST(SurfacePaint, HatchOfSeveralPolygonsFillsTheOwnersOutline)
{
    OutlineShape owner("line", Px(10, 10, 50, 50));
    CSettings s = FillStyle(kFillHatch, RGB(0, 0, 255));
    s.m_fillStyle = 4;
    s.m_secondColor = RGB(0, 255, 0);
    CSurface surface;
    BuildStyled(surface, {Square(0, 0, 5, 5), Square(100, 100, 105, 105)},
                CSurface::kLayoutPolygons, s);
    surface.SetParent(&owner);
    Canvas canvas;
    canvas.dc.IntersectClipRect(0, 0, 150, 40);
    surface.Draw(0, 0, &canvas.dc, 1.0, 0, 0, RECT{0, 0, 200000, 30000}, 1, 0, 0);
    EXPECT_EQ(canvas.At(12, 12), Rgb(0, 255, 0)) << "background of the cross hatch";
    EXPECT_EQ(canvas.At(16, 16), Rgb(0, 0, 255)) << "its lines";
    EXPECT_EQ(canvas.At(12, 35), kWhite) << "outside the drawing's clip";
    EXPECT_EQ(canvas.At(60, 20), kWhite) << "outside the owner's outline";
    EXPECT_EQ(canvas.At(2, 2), kWhite);
    CRect box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 150, 40));
}
