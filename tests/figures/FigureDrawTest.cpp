// A figure painted into an image by mode, and its geometric queries: hit
// tests, Bézier form, length and the text-wrap values of its parts.
#include "figures/CFigure.h"

#include "drawing/CSurface.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace drawing_test;

namespace {

constexpr RECT kClip{0, 0, 200000, 200000};

// A closed figure of the given parts (pixel squares at zoom 1), solid red.
std::unique_ptr<CFigure> FilledSquares(const std::vector<CRect>& squares, int opacity = 255,
                                 int mode = 0)
{
    std::vector<CPoint> points;
    std::vector<int> kinds, counts;
    for (const CRect& px : squares) {
        // Px turns pixels into figure units, 1000 to a pixel: a left edge of 20 becomes 20000.
        const CRect r = Px(px.left, px.top, px.right, px.bottom);
        const CPoint sq[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                             {r.left, r.bottom}, {r.left, r.top}};
        points.insert(points.end(), std::begin(sq), std::end(sq));
        // Kind 1 marks a point on the outline, so the sides are straight; a 0 would mark a curve's
        // control point.
        kinds.insert(kinds.end(), 5, 1);
        counts.push_back(5);
    }
    CSettings s;
    s.m_fillKind = kFillSolid;
    s.m_fillColor = RGB(255, 0, 0);
    s.m_lineColor = RGB(255, 0, 0);
    s.m_fillOpacity = opacity;
    // Blue differs from the red of fill and line, so a pixel tells an extrusion face from the
    // figure itself.
    s.m_shadowColor = RGB(0, 0, 255);
    auto f = std::make_unique<CFigure>();
    f->BuildFromOutline(points.data(), kinds.data(), counts.data(), int(points.size()),
                        int(counts.size()), s, 0, 0, 1, 0, -1, {0, 0}, 1.0, 0, 0, 0);
    // Set after the build, so the caller's mode is the one Draw finds: 0 for a placed figure, 1
    // for one being reshaped.
    f->SetFigureMode(mode);
    return f;
}

void Paint(CFigure& f, Canvas& c, UINT mode = 0, INT_PTR flag = 0, double zoom = 1.0)
{
    f.Draw(0, 0, &c.dc, zoom, 0, 0, kClip, mode, 0, flag);
}

// Builds a single part with default settings. Kinds {1, 1} give a straight line and {1, 0, 0, 1}
// one cubic curve with two control points.
std::unique_ptr<CFigure> Line(std::vector<CPoint> points, std::vector<int> kinds)
{
    const int counts[] = {int(points.size())};
    auto f = std::make_unique<CFigure>();
    f->BuildFromOutline(points.data(), kinds.data(), counts, int(points.size()), 1, CSettings(), 0,
                        0, 1, 0, -1, {0, 0}, 1.0, 0, 0, 0);
    return f;
}

} // namespace

TEST(FigureDraw, FigureModeAndExtrusionDecideWhatIsPainted)
{
    auto f = FilledSquares({{20, 20, 80, 80}}, 255, 1);
    // Being reshaped, the figure draws as it stands in every mode: prints,
    // exports and previews show it.
    {
        Canvas c;
        Paint(*f, c);
        EXPECT_EQ(c.At(50, 50), kRed) << "being reshaped";
        Canvas fill;
        Paint(*f, fill, 2);
        EXPECT_NE(fill.At(50, 50), kWhite) << "being reshaped, the fill alone (in the caller's colour)";
    }
    // The offset of 50000 is 50 pixels, so the face covers 70 to 130. Pixel 120 then lies on the
    // face alone and pixel 50 on the figure alone.
    const CExtrusionParams shadow(50000.0, 50000.0, 1.0, 4, 1);
    f->BuildExtrusion(&shadow);
    ASSERT_EQ(f->ExtrusionFaces().GetCount(), 1);
    {
        Canvas c;
        Paint(*f, c);
        EXPECT_EQ(c.At(120, 120), Rgb(0, 0, 255)) << "faces still drawn";
        // Once there are faces, a figure in mode 1 paints only them, and its own fill stays out.
        EXPECT_EQ(c.At(50, 50), kWhite);
    }
    f->SetFigureMode(0);
    for (UINT mode : {1u, 0x10u}) {
        Canvas c;
        Paint(*f, c, mode);
        EXPECT_EQ(c.At(120, 120), kWhite) << "no face in mode " << mode;
    }
    Canvas outline;
    Paint(*f, outline, 1);
    EXPECT_EQ(outline.At(50, 50), kRed) << "the figure itself";
}

TEST(FigureDraw, ANewZoomInModeTwoRebuildsTheFillOnly)
{
    auto f = FilledSquares({{20, 20, 80, 80}});
    Canvas c;
    // The figure was built for zoom 1.0, so drawing at 2.0 makes the stored flattening stale and
    // forces a rebuild.
    Paint(*f, c, 2, 0, 2.0);
    EXPECT_EQ(f->GetFlatnessZoom(), 2.0);
    ASSERT_NE(f->GetFillSurface(), nullptr);
    EXPECT_EQ(f->GetPart(0), nullptr) << "left to the next ordinary drawing";
    // Comparing addresses shows whether a later drawing replaced the surface.
    const CSurface* pFill = f->GetFillSurface();
    Paint(*f, c, 2, 0, 2.0);
    EXPECT_EQ(f->GetFillSurface(), pFill) << "the same zoom rebuilds nothing";
    Paint(*f, c, 0, 0, 2.0);
    EXPECT_NE(f->GetPart(0), nullptr);
    EXPECT_EQ(f->GetFillSurface(), pFill);
}

TEST(FigureDraw, FillsBlendTheirOpacityAndLeaveHolesOpen)
{
    Canvas half, opaque, ring;
    Paint(*FilledSquares({{20, 20, 80, 80}}, 128), half);
    // Red and white both have full red, so only green and blue show the blend: 255 * (1 - 128 /
    // 255) = 127.
    const QRgb blend = half.At(50, 50);
    EXPECT_EQ(qRed(blend), 255);
    EXPECT_NEAR(qGreen(blend), 127, 3) << "half of white";
    EXPECT_NEAR(qBlue(blend), 127, 3);
    Paint(*FilledSquares({{20, 20, 80, 80}}), opaque);
    EXPECT_EQ(opaque.At(50, 50), kRed);

    // An "O": the inner part is a hole of the one fill.
    Paint(*FilledSquares({{20, 20, 180, 180}, {60, 60, 140, 140}}), ring);
    // Pixel 40 lies between the outer edge at 20 and the inner one at 60, pixel 100 inside the
    // inner square. Both squares run the same way round, so the hole does not depend on opposite
    // directions.
    EXPECT_EQ(ring.At(40, 40), kRed);
    EXPECT_EQ(ring.At(100, 100), kWhite);
}

TEST(FigureDraw, ClipPathsUniteOrReplaceOrIntersect)
{
    // The squares share only 60 to 80: pixel 70 is in both, 30 only in the first and 110 only in
    // the second.
    auto a = FilledSquares({{20, 20, 80, 80}});
    auto b = FilledSquares({{60, 60, 120, 120}});
    // Paints the whole area through the current clip, so a green pixel means that the clip lets it
    // through.
    auto fillAll = [](Canvas& c) { const CRect all(0, 0, 200, 200);
        c.dc.FillSolidRect(&all, RGB(0, 128, 0)); };
    const QRgb green = Rgb(0, 128, 0);

    // Trailing value 0: the union of both, from an empty clip.
    Canvas u;
    u.dc.IntersectClipRect(0, 0, 0, 0);
    Paint(*a, u, 8, 0);
    Paint(*b, u, 8, 0);
    fillAll(u);
    EXPECT_EQ(u.At(30, 30), green);
    EXPECT_EQ(u.At(110, 110), green);
    EXPECT_EQ(u.At(150, 30), kWhite);

    // Set: with an empty clip box the path replaces it, else intersects.
    Canvas i;
    // The first path replaces this empty box; the second then meets a clip that is no longer empty
    // and cuts it down to the overlap.
    i.dc.IntersectClipRect(0, 0, 0, 0);
    Paint(*a, i, 8, 1);
    Paint(*b, i, 8, 1);
    fillAll(i);
    EXPECT_EQ(i.At(70, 70), green);
    EXPECT_EQ(i.At(30, 30), kWhite);
    EXPECT_EQ(i.At(110, 110), kWhite);
}

TEST(FigureQuery, HitTestsLocksAndGeometry)
{
    auto f = FilledSquares({{20, 20, 80, 80}});
    CDraw* pFound = nullptr;
    POINT origin{0, 0};
    EXPECT_TRUE(f->HitTestSelect(50000, 50000, &pFound, &origin, FALSE, nullptr, nullptr, 1.0, 0, 0));
    EXPECT_EQ(pFound, f.get());
    f->SetLockLevel(1);
    EXPECT_FALSE(f->HitTestSelect(50000, 50000, &pFound, &origin, FALSE, nullptr, nullptr, 1.0, 0, 0));
    EXPECT_EQ(f->HitTestAt(50000, 50000, 0, 0, 0), f.get()) << "no lock test here";
    EXPECT_EQ(f->HitTestAt(150000, 150000, 0, 0, 0), nullptr);

    // A closed square of five points: three points a side and the last.
    ASSERT_EQ(f->GetBezierCount(), 4);
    // Four segments take three points each, plus the closing one: 4 * 3 + 1 = 13.
    std::vector<POINT> bezier(13);
    f->GetControlPoints(bezier.data());
    // A straight side gets its controls at the thirds: from 20000 to 80000 they fall at 40000 and
    // 60000.
    EXPECT_EQ(CPoint(bezier[1]), CPoint(40000, 20000));
    EXPECT_EQ(CPoint(bezier[2]), CPoint(60000, 20000));
    EXPECT_EQ(CPoint(bezier[12]), CPoint(20000, 20000));
    EXPECT_EQ(f->GetLength(), 4 * 60000.0 + 2) << "each segment rounds up by half a unit";

    EXPECT_EQ(Line({{0, 0}, {300, 0}}, {1, 1})->GetLength(), 300.0);
    const double quarter =
        Line({{100000, 0}, {100000, 55228}, {55228, 100000}, {0, 100000}}, {1, 0, 0, 1})->GetLength();
    // A quarter circle of radius 100000 measures 100000 * pi / 2, about 157080; the tolerance is a
    // thousandth of that.
    EXPECT_NEAR(quarter, 157080.0, 157.08);
}

TEST(FigureQuery, WrapStyleGoesToThePartsOnly)
{
    auto f = FilledSquares({{20, 20, 80, 80}, {100, 20, 160, 80}});
    TextWrap old;
    f->ExchangeTextWrap(&old, TextWrap{2, 0, 500});
    // Returns the style held before the call, here the 0 set one line above, while storing 1.
    EXPECT_EQ(f->ExchangeWrapStyle(1), 0);
    TextWrap own;
    // The qualified call reads the figure's own values through the base class.
    f->CDraw::GetWrap(&own);
    EXPECT_EQ(own.style, 0) << "the figure keeps its own";
    for (int p = 0; p < 2; ++p) {
        TextWrap part;
        f->GetPart(p)->GetWrap(&part);
        EXPECT_EQ(part.style, 1) << p;
        EXPECT_EQ(part.mode, 2) << p;
    }
    EXPECT_EQ(f->GetWrapMode(), 2);
}
