/*
 * Checks the conversions between device and document units and the rounding they share. The way to
 * document units multiplies by 1000 and divides by the scale; the way back multiplies by the zoom
 * and divides by 1000. Both end in whole numbers with halves going away from zero.
 */
#include "drawing/DocUnits.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DocUnits, DeviceToDocRoundsHalvesAwayFromZero)
{
    struct Case {
        double value, scale;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0},          // zero never divides, even by zero
        {0, 3.5, 0},
        {1, 1000, 1},
        {-1, 2000, -1},     // -0.5 goes to -1
        {1, 2000, 1},       // 0.5 goes to 1
        {3, 2000, 2},       // 1.5 goes to 2
        {-3, 2000, -2},
        {2.4, 1000, 2},
        {-2.6, 1000, -3},
        {210, 0.01, 21000000}, // 210 mm
        {297, 0.01, 29700000},
        {7, 3, 2333},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceToDoc(c.value, c.scale), c.expected) << c.value << " / " << c.scale;
}

TEST(DocUnits, DivideRoundAndPoints)
{
    EXPECT_EQ(DivideRound(7, 2), 4);
    EXPECT_EQ(DivideRound(-7, 2), -4);
    EXPECT_EQ(DivideRound(6, 4), 2);
    // A zero dividend gives 0 before any division takes place, so a zero divisor does no harm
    // here.
    EXPECT_EQ(DivideRound(0, 0), 0);
    EXPECT_EQ(DivideRound(-1, 3), 0);

    CPoint pt(99, 99);
    // Overwrites the point passed in and returns a reference to it: 3 * 1000 / 2000 = 1.5 becomes
    // 2.
    CPoint& out = DeviceToDocPoint(pt, 3, -3, 2000);
    EXPECT_EQ(&out, &pt);
    EXPECT_EQ(pt, CPoint(2, -2));
}

TEST(DocUnits, RoundToIntAndDocToDevice)
{
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(0.0), 0);
    EXPECT_EQ(RoundToInt(0.49999), 0);
    EXPECT_EQ(RoundToInt(-0.7071), -1);
    // Values outside the range of int stop at its ends and NaN gives 0; a plain cast would be
    // undefined for them.
    EXPECT_EQ(RoundToInt(1e30), 2147483647);
    EXPECT_EQ(RoundToInt(-1e30), -2147483647 - 1);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);

    struct Case {
        double length, zoom;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1000, 1.0, 1},
        {1500, 1.0, 2},    // 1.5 goes to 2
        {-1500, 1.0, -2},
        {499, 1.0, 0},
        {21000000, 0.5, 10500},
        {3000, 0.25, 1},   // 0.75
        {-1000, 0.5, -1},  // -0.5 goes to -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocToDevice(c.length, c.zoom), c.expected) << c.length << " at " << c.zoom;
}

TEST(DocUnits, PointAndRectangleConversionsRoundEachCoordinate)
{
    CPoint pt;
    EXPECT_EQ(&DocToDevicePoint(pt, 1500, -2500, 1.0), &pt);
    EXPECT_EQ(pt, CPoint(2, -3));

    CRect rc;
    // Each edge is rounded by itself: -0.5 to -1, 10.499 to 10 and 10.5 to 11.
    EXPECT_EQ(&DocToDeviceRect(rc, -500, 0, 10499, 10500, 1.0), &rc);
    EXPECT_EQ(rc, CRect(-1, 0, 10, 11));

    // At zoom 2 a pixel is 500 units.
    EXPECT_EQ(DeviceToDocRect(CRect(-1, 0, 10, 3), 2.0), CRect(-500, 0, 5000, 1500));
    // Back and forth at zoom 1 gives the device rectangle again.
    CRect back;
    const CRect doc = DeviceToDocRect(CRect(3, 4, 50, 60), 1.0);
    EXPECT_EQ(DocToDeviceRect(back, doc.left, doc.top, doc.right, doc.bottom, 1.0), CRect(3, 4, 50, 60));
}
