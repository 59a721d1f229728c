/*
 * Builds rectangles with BuildRectangleObject, once from document units and once from device
 * pixels, and checks the stored points, their count and the closed and kept states.
 */
#include "drawing/CRectangle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = std::vector<CPoint>;

TEST(Rectangle, BuiltDownTheLeftEdgeFirstAsAClosedFourPointLine)
{
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        double zoom;
        BOOL inDevice;
        Points points; // relative to the first corner, document units
    } cases[] = {
        {"document units", 0, 0, 1000, 500, 1.0, FALSE,
         {{0, 0}, {0, 500}, {1000, 500}, {1000, 0}, {0, 0}, {0, 500}}},
        {"device pixels at zoom 2", 10, 20, 110, 70, 2.0, TRUE,
         {{0, 0}, {0, 25000}, {50000, 25000}, {50000, 0}, {0, 0}, {0, 25000}}},
    };
    for (const Case& c : cases) {
        CRectangle rect;
        BuildRectangleObject(&rect, c.x1, c.y1, c.x2, c.y2, c.zoom, CSettings(), c.inDevice);
        // Four corners give six stored points because the first two are repeated at the end. At
        // zoom 2 a pixel is 500 units, so a span of 100 by 50 pixels becomes 50000 by 25000.
        EXPECT_EQ(rect.DrawingPoints(), c.points) << c.what;
        EXPECT_EQ(rect.GetPointCount(), 4) << c.what;
        EXPECT_TRUE(rect.IsClosed()) << c.what;
        EXPECT_TRUE(rect.IsKept()) << c.what;
    }
}

} // namespace
