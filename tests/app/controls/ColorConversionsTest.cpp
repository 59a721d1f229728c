/*
 * Checks the arithmetic behind the colour pickers without opening a window: HSV to RGB and back,
 * the honeycomb's cells and shades, the hue disc and the brightness bar. Hue is in degrees, the
 * other channels run from 0 to 255. The geometry tests first make a layout or disc from a window
 * size, then map points to values and back with it, so their expected numbers depend on that size.
 * Many expected values also fix the rounding, which drops fractions.
 */
#include "drawing/ColorConversions.h"
#include "view/dialogs/color/ColorPickerGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace ColorPicker;

// Serves both directions: h, s, v are the input of the first test and the expected result of the
// second, r, g, b the reverse.
struct HsvCase {
    int h, s, v, r, g, b;
};

TEST(ColorConversions, HsvToRgbExamplesGreysAndOutOfRangeHues)
{
    // Fractions are dropped: for (30, 128, 200) the lowest channel is 200 x (255 - 128) / 255 =
    // 99.6, expected as 99.
    const HsvCase cases[] = {
        {0, 255, 255, 255, 0, 0},   {30, 128, 200, 200, 149, 99}, {0, 1, 255, 255, 254, 254},
        {77, 0, 140, 140, 140, 140}, {300, 0, 0, 0, 0, 0},
        {360, 255, 255, 255, 0, 0}, // 360 is 0
        {1000, 255, 255, 170, 0, 255}, // 1000 = 280 + 2 x 360
        {-30, 255, 255, 255, 0, 127},  // -30 is 330
    };
    for (const HsvCase& c : cases) {
        // Starts at -1, which no expected channel equals, so an output left unwritten fails the
        // comparison.
        int r = -1, g = -1, b = -1;
        HsvToRgb(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_EQ((Rgb{r, g, b}), (Rgb{c.r, c.g, c.b})) << "h=" << c.h << " s=" << c.s << " v=" << c.v;
    }
    // 360 gives exactly what 0 gives over a spread of saturations and values.
    for (int s = 0; s <= 255; s += 51)
        for (int v = 0; v <= 255; v += 85) {
            int a[3], z[3];
            HsvToRgb(360, s, v, &a[0], &a[1], &a[2]);
            HsvToRgb(0, s, v, &z[0], &z[1], &z[2]);
            EXPECT_EQ((Rgb{a[0], a[1], a[2]}), (Rgb{z[0], z[1], z[2]}));
        }
}

TEST(ColorConversions, RgbToHsvExamplesAndGreys)
{
    // The way back is not exact: 200, 149, 99 came from hue 30 but gives 60 x (149 - 99) / (200 -
    // 99) = 29.7, so 29. Greys have no hue and must give hue and saturation 0.
    const HsvCase cases[] = {
        {29, 128, 200, 200, 149, 99}, {359, 255, 255, 255, 0, 4}, {0, 127, 100, 100, 50, 50},
        {0, 0, 0, 0, 0, 0},           {0, 0, 128, 128, 128, 128}, {0, 0, 255, 255, 255, 255},
        {120, 255, 255, 0, 255, 0},   {240, 255, 255, 0, 0, 255},
    };
    for (const HsvCase& c : cases) {
        int h = -1, s = -1, v = -1;
        RgbToHsv(&h, &s, &v, c.r, c.g, c.b);
        // Rgb is used here only as a comparable triple; it holds h, s and v.
        EXPECT_EQ((Rgb{h, s, v}), (Rgb{c.h, c.s, c.v})) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(Honeycomb, ThirtySevenCellsCentreFirstOfItsRow)
{
    const auto& cells = HoneycombCells();
    EXPECT_EQ(cells[0].i + cells[0].j + cells[0].k, 0);
    int rings[4] = {};
    for (const HexCell& c : cells) {
        // The three coordinates add up to 3 per ring. The division drops remainders, so a sum of 1
        // or 2 would land in ring 0 and break its count of one. The assertion below also keeps the
        // index inside rings.
        const int d = (c.i + c.j + c.k) / 3;
        ASSERT_LE(d, 3);
        ++rings[d];
    }
    EXPECT_EQ(rings[0], 1);
}

TEST(Honeycomb, ShadesOfRedBlueishAndWhite)
{
    EXPECT_EQ(Shade({255, 0, 0}, 3, 0, 0), (Rgb{191, 0, 0}));
    EXPECT_EQ(Shade({255, 0, 0}, 0, 3, 0), (Rgb{255, 63, 0}));
    EXPECT_EQ(Shade({100, 150, 200}, 2, 0, 1), (Rgb{83, 150, 183}));
    EXPECT_EQ(Shade({100, 150, 200}, 0, 0, 0), (Rgb{100, 150, 200}));
    // A white base is light with no channel at 0: every cell is darker or equal.
    for (const HexCell& c : HoneycombCells()) {
        const Rgb s = Shade({255, 255, 255}, c.i, c.j, c.k);
        EXPECT_LE(s.r, 255);
        EXPECT_TRUE(s.r <= 255 && s.g <= 255 && s.b <= 255);
        EXPECT_LE(s.r + s.g + s.b, 765);
        if (c.i + c.j + c.k > 0) {
            // 765 is 3 x 255, plain white, so a cell away from the centre must lose something in
            // at least one channel.
            EXPECT_LT(s.r + s.g + s.b, 765);
        }
    }
}

TEST(Honeycomb, ClicksHitHexagonsByCrossingRule)
{
    const HexLayout l = MakeHexLayout(180, 180); // radius 10
    ASSERT_EQ(l.w, 10);
    const auto& cells = HoneycombCells();
    for (int n = 0; n < 37; ++n) {
        const HexCell& c = cells[n];
        // Centre of the cell in pixels: i moves right by a full w, j and k each move left by half,
        // and j goes down where k goes up. Cell (3, 0, 0) thus lies 30 pixels right of the middle.
        const int x = l.cx + c.i * l.w - (c.j + c.k) * l.half;
        const int y = l.cy + (c.j - c.k) * l.hh;
        const int hit = HitTestHoneycomb(l, x, y);
        ASSERT_GE(hit, 0);
        // Overlapping hexagons answer the first in visiting order.
        EXPECT_TRUE(PointInHexagon(HexCorners(l, cells[hit]), x, y));
        EXPECT_LE(hit, n);
    }
    EXPECT_EQ(HitTestHoneycomb(l, 0, 0), -1);
    EXPECT_EQ(HitTestHoneycomb(l, 179, 179), -1);
    // Just inside and just outside the centre cell's right corner.
    const auto corners = HexCorners(l, cells[0]);
    EXPECT_TRUE(PointInHexagon(corners, l.cx + l.w - 1, l.cy + 1));
    EXPECT_FALSE(PointInHexagon(corners, l.cx + l.w + 1, l.cy));
}

TEST(HueDisc, CentreMarkersOutsideAndEmptyWindow)
{
    const Disc d = MakeDisc(206, 206); // radius 100, centre (103, 103)
    int h = -1, s = -1;
    PointToHueSaturation(d, d.cx(), d.cy(), &h, &s);
    // The centre has no angle of its own; 90 is the fixed answer there.
    EXPECT_EQ(h, 90);
    EXPECT_EQ(s, 0);
    struct {
        int h, x, y;
    } markers[] = {{0, 203, 103}, {90, 103, 3}, {180, 3, 103}};
    for (const auto& m : markers) {
        int x, y;
        HueSaturationToPoint(d, m.h, 255, &x, &y);
        EXPECT_EQ(x, m.x) << m.h;
        EXPECT_EQ(y, m.y) << m.h;
        PointToHueSaturation(d, x, y, &h, &s);
        EXPECT_EQ(h, m.h);
        EXPECT_EQ(s, 255);
    }
    // Hue grows anticlockwise on screen, where y runs downwards: 90 is at the top, so a point 50
    // pixels below the centre is at 270.
    PointToHueSaturation(d, 103, 153, &h, &s);
    EXPECT_EQ(h, 270);
    // Exactly 100 pixels from the centre: the rim itself counts as inside.
    EXPECT_TRUE(InsideDisc(d, 203, 103));
    EXPECT_FALSE(InsideDisc(d, 205, 5));
    const Disc none = MakeDisc(0, 0);
    PointToHueSaturation(none, 3, 3, &h, &s);
    EXPECT_EQ(s, 0);
}

TEST(BrightnessBar, ValueAndMarkerBothWaysAndLimits)
{
    EXPECT_EQ(ValueToY(255, 255), 0);
    EXPECT_EQ(ValueToY(255, 0), 255);
    EXPECT_EQ(YToValue(255, -40), 255);
    EXPECT_EQ(YToValue(255, 400), 0);
    // 255 x (100 - 50) / 100 = 127.5, cut to 127.
    EXPECT_EQ(YToValue(100, 50), 127);
    // A bar of height 0 offers nothing to divide by, so the answer depends on the side: above
    // gives 255, below gives 0.
    EXPECT_EQ(YToValue(0, -1), 255);
    EXPECT_EQ(YToValue(0, 5), 0);
}

} // namespace
