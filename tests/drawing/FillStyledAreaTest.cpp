// Fills of an object's outline: the painted rectangle, rays, wedges and
// rings, textures, translucent fills, and the caller's clip.
#include "drawing/FillStyledArea.h"

#include "platform/imaging/LeadBitmap.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

using namespace drawing_test;

namespace {

const QRgb kBlue = Rgb(0, 0, 255), kGreen = Rgb(0, 160, 0);
const RECT kNoClip{-100000000, -100000000, 100000000, 100000000};

// Rays, wedges or rings (by style) round the point, over a second colour.
CSettings Rays(int style, CPoint point, COLORREF color, COLORREF second, int secondOpacity)
{
    CSettings s;
    s.m_fillKind = kFillRays;
    s.m_fillStyle = style;
    s.m_fillColor = color;
    s.m_secondColor = second;
    s.m_secondOpacity = secondOpacity;
    s.m_gradientPoint = point;
    return s;
}

void Fill(OutlineShape& object, Canvas& canvas, const CSettings& style, double zoom = 1.0)
{
    FillStyledArea(&object, 0, 0, &canvas.dc, zoom, 0, 0, kNoClip, &style);
}

// A texture whose left half is red and right half blue.
struct_LEAD_Bitmap* HalfAndHalf(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    auto* pBitmap = new struct_LEAD_Bitmap;
    L_BitmapFromImage(pBitmap, image);
    return pBitmap;
}

} // namespace

// Fill kind 8 with a style of no pattern paints only its background, which
// shows the painted rectangle: the gradient point becomes its centre.
TEST(FillStyledArea, GradientPointCentresThePaintedRectangle)
{
    struct Case {
        CPoint point;
        CRect painted; // pixels
    };
    const Case cases[] = {
        {{80000, 80000}, {60, 60, 100, 100}},  // the centre
        {{60000, 60000}, {20, 20, 100, 100}},  // the top-left corner: twice as wide and high
        {{100000, 80000}, {60, 60, 140, 100}}, // the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        OutlineShape object("o", Px(60, 60, 100, 100));
        object.m_outline = Px(0, 0, 200, 200);
        Canvas canvas;
        Fill(object, canvas, Rays(99, c.point, RGB(0, 0, 0), RGB(0, 160, 0), 255));
        EXPECT_EQ(canvas.At(c.painted.left, c.painted.top), kGreen);
        EXPECT_EQ(canvas.At(c.painted.right - 1, c.painted.bottom - 1), kGreen);
        EXPECT_EQ(canvas.At(c.painted.left - 1, c.painted.top), kWhite);
        EXPECT_EQ(canvas.At(c.painted.right, c.painted.bottom - 1), kWhite);
    }
}

TEST(FillStyledArea, TwentyFiveRingsTenPixelsApart)
{
    OutlineShape object("o", Px(50, 50, 300, 200));
    object.m_outline = Px(0, 0, 600, 600);
    Canvas canvas(600, 600);
    Fill(object, canvas, Rays(2, CPoint(175000, 125000), RGB(255, 0, 0), 0, 0));
    const int cx = 175, cy = 125;
    for (int k = 1; k <= 25; ++k) {
        const int x = cx + 10 * k;
        EXPECT_TRUE(canvas.At(x, cy) == kRed || canvas.At(x - 1, cy) == kRed) << "ring " << k;
        EXPECT_EQ(canvas.At(x - 5, cy), kWhite) << "between rings " << k - 1 << " and " << k;
    }
    EXPECT_EQ(canvas.At(cx + 256, cy), kWhite) << "no 26th ring";
}

TEST(FillStyledArea, TexturesTileByResolutionOrStretchOnce)
{
    struct Case {
        const char* name;
        int style;
        bool allocated;
        std::vector<std::pair<QPoint, QRgb>> probes;
    };
    // At zoom 0.05 one inch is 127 pixels; the object is 300 pixels square.
    const Case cases[] = {
        {"300 dots per inch: one-inch tiles", 300, true,
         {{{10, 10}, kRed}, {{100, 10}, kBlue}, {{137, 10}, kRed}, {{227, 10}, kBlue}, {{10, 137}, kRed},
          {{264, 264}, kRed}}},
        {"style 0: stretched once", 0, true, {{{10, 10}, kRed}, {{140, 10}, kRed}, {{160, 10}, kBlue}}},
        {"a negative style paints as 0", -300, true, {{{140, 10}, kRed}, {{160, 10}, kBlue}}},
        {"a texture that failed to load is none", 300, false, {{{10, 10}, kWhite}, {{160, 10}, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineShape object("o", Px(0, 0, 300, 300, 20000));
        CSettings s;
        s.m_fillKind = kFillTexture;
        s.m_fillStyle = c.style;
        s.m_pTexture = HalfAndHalf(300, 300);
        if (!c.allocated) {
            L_FreeBitmap(s.m_pTexture);
            s.m_pTexture->Width = s.m_pTexture->Height = 300;
        }
        Canvas canvas(320, 320);
        Fill(object, canvas, s, 0.05);
        for (const auto& [p, colour] : c.probes)
            EXPECT_EQ(canvas.At(p.x(), p.y()), colour) << p.x() << "," << p.y();
        EXPECT_EQ(canvas.At(310, 10), kWhite) << "outside the outline";
    }
}

TEST(FillStyledArea, TranslucentFillsStayInTheOutlineAndTheCallersClipComesBack)
{
    OutlineShape object("o", Px(0, 0, 100, 100));
    object.m_outline = Px(20, 20, 60, 60);
    CSettings s;
    s.m_fillKind = kFillSolid;
    s.m_fillColor = RGB(0, 0, 0);
    s.m_fillOpacity = 128;
    Canvas canvas;
    canvas.dc.IntersectClipRect(0, 0, 50, 150);
    Fill(object, canvas, s);
    EXPECT_NEAR(qRed(canvas.At(30, 30)), 127, 2);
    EXPECT_EQ(canvas.At(10, 10), kWhite) << "outside the outline";
    EXPECT_EQ(canvas.At(55, 30), kWhite) << "outside the caller's clip";
    CRect box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 50, 150));
}

// Fill kind 7 through the kit's gradient: laid out on the painted rectangle,
// which the gradient point centres, and shown only inside the outline.
TEST(FillStyledArea, GradientLaidOutOnThePaintedRectangle)
{
    struct Case {
        CPoint point;
        int left; // of the painted rectangle, pixels; it ends at 100
    };
    for (const Case& c : {Case{{80000, 80000}, 60}, Case{{60000, 60000}, 20}}) {
        SCOPED_TRACE(c.left);
        OutlineShape object("o", Px(60, 60, 100, 100));
        object.m_outline = Px(0, 0, 200, 200);
        CSettings s;
        s.m_fillKind = kFillGradient;
        s.m_fillStyle = 1000; // left to right
        s.m_fillColor = RGB(0, 0, 0);
        s.m_secondColor = RGB(255, 255, 255);
        s.m_fillParam = 0;
        s.m_gradientPoint = c.point;
        Canvas canvas(200, 200, Rgb(255, 0, 0));
        Fill(object, canvas, s);
        const int middle = (c.left + 100) / 2;
        EXPECT_LT(qGreen(canvas.At(c.left + 1, 80)), 30);
        EXPECT_GT(qGreen(canvas.At(98, 80)), 225);
        EXPECT_NEAR(qGreen(canvas.At(middle, 80)), 128, 20);
        EXPECT_EQ(canvas.At(c.left - 2, 80), Rgb(255, 0, 0)) << "left of the painted rectangle";
    }
}
