#include "platform/imaging/LeadShadow.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct_LEAD_Bitmap Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    struct_LEAD_Bitmap b;
    L_BitmapFromImage(&b, image);
    return b;
}

int Red(const struct_LEAD_Bitmap& b, int x, int y) { return GetRValue(L_GetPixelColor(&b, y, x)); }

} // namespace

TEST(LeadShadow, CanvasBlurAndTint)
{
    // The picture lands at its place on the new canvas; what falls outside
    // is cut.
    struct_LEAD_Bitmap b = Filled(4, 3, qRgb(0, 0, 0));
    ASSERT_EQ(L_ResizeBitmapCanvas(&b, 10, 8, 2, 3, RGB(255, 255, 255)), SUCCESS);
    EXPECT_EQ(b.Width, 10);
    EXPECT_EQ(b.Height, 8);
    EXPECT_EQ(Red(b, 1, 3), 255);
    EXPECT_EQ(Red(b, 2, 3), 0);
    EXPECT_EQ(Red(b, 5, 5), 0);
    EXPECT_EQ(Red(b, 6, 5), 255);
    EXPECT_EQ(Red(b, 5, 6), 255);
    struct_LEAD_Bitmap cut = Filled(4, 3, qRgb(0, 0, 0));
    ASSERT_EQ(L_ResizeBitmapCanvas(&cut, 3, 3, -2, 1, RGB(255, 255, 255)), SUCCESS);
    EXPECT_EQ(Red(cut, 0, 0), 255);
    EXPECT_EQ(Red(cut, 1, 1), 0);
    EXPECT_EQ(L_ResizeBitmapCanvas(&cut, 0, 3, 0, 0, 0), ERROR_INV_PARAMETER);

    // A 3-pixel average spreads a black pixel over its 3 x 3 square, a
    // ninth each; the sum of the darkness stays.
    struct_LEAD_Bitmap dot = Filled(7, 7, qRgb(255, 255, 255));
    L_PutPixelColor(&dot, 3, 3, RGB(0, 0, 0));
    ASSERT_EQ(L_AverageBlurBitmap(&dot, 3), SUCCESS);
    int darkness = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            darkness += 255 - Red(dot, x, y);
    EXPECT_NEAR(darkness, 255, 9);
    EXPECT_EQ(Red(dot, 2, 2), 255 - 28);
    EXPECT_EQ(Red(dot, 1, 1), 255);
    // Edges repeat their pixels: a uniform picture stays uniform.
    struct_LEAD_Bitmap grey = Filled(5, 2, qRgb(90, 90, 90));
    ASSERT_EQ(L_AverageBlurBitmap(&grey, 9), SUCCESS);
    EXPECT_EQ(Red(grey, 0, 0), 90);
    EXPECT_EQ(Red(grey, 4, 1), 90);

    // Black takes the colour, white stays, grey mixes.
    QImage ramp(3, 1, QImage::Format_RGB32);
    ramp.setPixel(0, 0, qRgb(0, 0, 0));
    ramp.setPixel(1, 0, qRgb(255, 255, 255));
    ramp.setPixel(2, 0, qRgb(128, 128, 128));
    struct_LEAD_Bitmap tint;
    L_BitmapFromImage(&tint, ramp);
    ASSERT_EQ(L_TintBitmap(&tint, RGB(200, 0, 40)), SUCCESS);
    EXPECT_EQ(L_GetPixelColor(&tint, 0, 0) & 0xFFFFFF, RGB(200, 0, 40));
    EXPECT_EQ(L_GetPixelColor(&tint, 0, 1) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(L_GetPixelColor(&tint, 0, 2) & 0xFFFFFF, RGB(227, 128, 147));
    for (struct_LEAD_Bitmap* p : {&b, &cut, &dot, &grey, &tint})
        L_FreeBitmap(p);
}
