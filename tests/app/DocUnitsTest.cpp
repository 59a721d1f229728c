/*
 * Checks the conversion of device values to document units and the rounding integer division,
 * through a table of cases and a few direct calls.
 */
#include "app/DocUnits.h"

#include <gtest/gtest.h>

TEST(DocUnits, DeviceToDocRoundsHalvesAwayFromZero)
{
    struct Case {
        // The result is value * 1000 / scale: 7 and 3 give 7000 / 3 = 2333.3, hence 2333.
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
    EXPECT_EQ(DivideRound(0, 0), 0);
    EXPECT_EQ(DivideRound(-1, 3), 0);

    CPoint pt(99, 99);
    // The point is overwritten in place and returned: 3 * 1000 / 2000 = 1.5 gives 2.
    CPoint& out = DeviceToDocPoint(pt, 3, -3, 2000);
    EXPECT_EQ(&out, &pt);
    EXPECT_EQ(pt, CPoint(2, -2));
}
