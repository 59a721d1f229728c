// Alpha fills of the second drawing interface on a device context.
#include "platform/gdi/Gdiplus.h"

#include "tests/platform/gdi/GdiTestUtil.h"

using gdi_test::Canvas;
using namespace Gdiplus;

TEST(Gdiplus, TranslucentFillsBlendAndOverlapsDarken)
{
    // The polygons cover x from 0 to 40 and from 20 to 60, so x = 5 and x = 50 are painted once
    // and x = 30 twice.
    Canvas canvas(60, 30);
    Graphics g(canvas.dc.GetSafeHdc());
    SolidBrush half(Color(128, 0, 0, 255));
    const Point a[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    const Point b[] = {{20, 0}, {60, 0}, {60, 30}, {20, 30}};
    EXPECT_EQ(g.FillPolygon(&half, a, 4), Ok);
    EXPECT_EQ(g.FillPolygon(&half, b, 4), Ok);
    const COLORREF once = canvas.At(5, 5), twice = canvas.At(30, 5);
    // Alpha 128 over white leaves red at 255 * 127 / 255 = 127, and a second layer takes it to
    // about 63. Blue is 255 in both brush and background, so it does not move.
    EXPECT_NEAR(GetRValue(once), 127, 2);
    EXPECT_EQ(GetBValue(once), 255);
    EXPECT_LT(GetRValue(twice), GetRValue(once));
    EXPECT_EQ(canvas.At(50, 5), once);
}

TEST(Gdiplus, FillsRespectTheClipAndTheFillMode)
{
    Canvas canvas(100, 100);
    canvas.dc.IntersectClipRect(0, 0, 100, 50);
    Graphics g(canvas.dc.GetSafeHdc());
    SolidBrush black(Color(255, 0, 0, 0));
    EXPECT_EQ(g.FillRectangle(&black, 10, 10, 80, 80), Ok);
    canvas.dc.SelectClipRgn(nullptr);
    // The fill spans 10 to 90 both ways and the clip cuts it at y = 50. InkBox reads the stored
    // pixels, so removing the clip first does not change the result.
    EXPECT_EQ(canvas.InkBox(), CRect(10, 10, 90, 50));

    // The outline crosses itself and goes round the centre twice. Alternate mode counts that as
    // outside and leaves it white, while winding mode fills it.
    const Point star[] = {{50, 5}, {79, 95}, {3, 38}, {97, 38}, {21, 95}};
    for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
        Canvas c(100, 100);
        Graphics gs(c.dc.GetSafeHdc());
        gs.FillPolygon(&black, star, 5, mode);
        EXPECT_EQ(c.At(50, 55), mode == FillModeWinding ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
}

TEST(Gdiplus, HatchBrushesWithATransparentBackground)
{
    Canvas canvas(16, 16, RGB(0, 200, 0));
    Graphics g(canvas.dc.GetSafeHdc());
    // The background has alpha 0, so the canvas's green must show between the hatch lines;
    // ignoring the alpha would turn (3, 3) white.
    HatchBrush cross(4, Color(255, 0, 0, 0), Color(0, 255, 255, 255));
    EXPECT_EQ(g.FillRectangle(&cross, 0, 0, 16, 16), Ok);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 200, 0));
    // A bad style is remembered by the brush, and a fill using that brush returns the same status.
    HatchBrush unknown(999, Color(255, 0, 0, 0));
    EXPECT_EQ(unknown.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g.FillRectangle(&unknown, 0, 0, 4, 4), InvalidParameter);
}
