// The poster's page size, orientation, scale and offsets.
#include "data/export/PosterLayout.h"

#include <gtest/gtest.h>

// The expected scale is the smaller of the two ratios that fit the page in the poster, and the
// rest is halved as offset. In the first row, 28/29.7 leaves 20000000 - 19797980 = 202020 across,
// so offsetX is 101010. Counts outside the range are bounded: 0 becomes 1, and 99 becomes 50.
TEST(PosterLayout, A4OnSheetsOf200By280)
{
    const struct {
        int across, down;
        long long width, height;
        bool turned;
        double scale;
        long long offX, offY;
    } cases[] = {
        {1, 1, 20000000, 28000000, false, 28.0 / 29.7, 101010, 0},
        {2, 1, 40000000, 28000000, true, 4.0 / 3.0, 0, 200000},
        {0, 99, 20000000, 1400000000, false, 20.0 / 21.0, 0, 685857143},
    };
    for (const auto& c : cases) {
        const PosterLayout l = ComputePosterLayout(21000000, 29700000, 20000, 28000, c.across, c.down);
        EXPECT_EQ(l.width, c.width) << c.across;
        EXPECT_EQ(l.height, c.height) << c.across;
        EXPECT_EQ(l.across, c.turned) << c.across;
        EXPECT_NEAR(l.scale, c.scale, 1e-9) << c.across;
        EXPECT_EQ(l.offsetX, c.offX) << c.across;
        EXPECT_EQ(l.offsetY, c.offY) << c.across;
    }
}
