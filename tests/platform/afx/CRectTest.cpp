/*
 * Checks the rectangle arithmetic: emptiness, point tests, union, intersection, normalizing,
 * inflating and moving. Left and top edges belong to a rectangle, right and bottom edges do not.
 */
#include "platform/afx/CRect.h"

#include <gtest/gtest.h>

TEST(CRect, EmptinessIsWidthOrHeightNotPositive)
{
    EXPECT_TRUE(CRect(0, 0, 0, 10).IsRectEmpty());
    EXPECT_TRUE(CRect(0, 0, 10, -1).IsRectEmpty());
    EXPECT_TRUE(CRect(10, 10, 0, 20).IsRectEmpty()); // inverted is empty
    EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectEmpty());
}

TEST(CRect, PtInRectIsHalfOpen)
{
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(CRect, UnionIgnoresEmptyRectangles)
{
    CRect u;
    // The first rectangle has zero width, so its position and height must not stretch the result.
    EXPECT_TRUE(u.UnionRect(CRect(100, 100, 100, 200), CRect(0, 0, 10, 10)));
    EXPECT_EQ(u, CRect(0, 0, 10, 10));
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 10, 10), CRect(5, -5, 20, 5)));
    // The union takes the smaller left and top and the larger right and bottom: 0, -5, 20 and 10.
    EXPECT_EQ(u, CRect(0, -5, 20, 10));
    EXPECT_FALSE(u.UnionRect(CRect(3, 3, 3, 3), CRect(5, 5, 1, 1)));
    // With two empty inputs the previous result is overwritten with zeros.
    EXPECT_TRUE(u.IsRectNull());
}

TEST(CRect, IntersectNormalizeInflateOffset)
{
    CRect r;
    EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10))); // touching
    EXPECT_TRUE(r.IsRectNull());

    // Both pairs are reversed, so normalizing swaps 10 with 0 and 20 with 5.
    CRect n(10, 20, 0, 5);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(0, 5, 10, 20));
    n.InflateRect(2, 3);
    EXPECT_EQ(n, CRect(-2, 2, 12, 23));
    n.OffsetRect(2, -2);
    EXPECT_EQ(n, CRect(0, 0, 14, 21));
    // The vertical centre is 21 / 2, which integer division cuts to 10.
    EXPECT_EQ(n.CenterPoint(), CPoint(7, 10));
}
