/*
 * Runs the bitmap effects on tiny pictures whose results can be worked out by hand. FromImage
 * turns a QImage into a bitmap, the effect changes that bitmap in place, and L_BitmapToImage turns
 * it back for comparison. Error codes for mismatched sizes and for an empty bitmap are checked as
 * well.
 */
#include "platform/imaging/effects/LeadEffects.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct_LEAD_Bitmap FromImage(const QImage& image)
{
    struct_LEAD_Bitmap b;
    L_BitmapFromImage(&b, image);
    return b;
}

QImage Two(QRgb left, QRgb right)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, left);
    image.setPixel(1, 0, right);
    return image;
}

} // namespace

TEST(LeadEffects, CombineKeepsTheDarkerOrTheLighter)
{
    struct {
        // The two colours are mixed so that neither is darker in all channels. The result (10, 50,
        // 30) takes red from one and green and blue from the other, which proves the choice is
        // made per channel.
        unsigned flags;
        QRgb expected;
    } cases[] = {{CB_DARKER, qRgb(10, 50, 30)}, {CB_LIGHTER, qRgb(200, 90, 60)}};
    for (const auto& c : cases) {
        // Rebuilt for each case because the combination overwrites its destination.
        struct_LEAD_Bitmap dest = FromImage(Two(qRgb(10, 90, 60), 0));
        const struct_LEAD_Bitmap src = FromImage(Two(qRgb(200, 50, 30), 0));
        ASSERT_EQ(L_CombineBitmap(&dest, &src, c.flags), SUCCESS);
        EXPECT_EQ(L_BitmapToImage(&dest).pixel(0, 0), c.expected);
    }
    struct_LEAD_Bitmap one = FromImage(QImage(1, 1, QImage::Format_RGB32));
    const struct_LEAD_Bitmap two = FromImage(Two(0, 0));
    EXPECT_EQ(L_CombineBitmap(&one, &two, CB_DARKER), ERROR_INV_PARAMETER);
}

TEST(LeadEffects, AnyDepthGoesInAndAlphaIsKept)
{
    // 8-bit grey comes back at 24 bits; a bitmap with alpha keeps it.
    QImage grey(4, 3, QImage::Format_Grayscale8);
    grey.fill(100);
    struct_LEAD_Bitmap b = FromImage(grey);
    ASSERT_EQ(b.BitsPerPixel, 8);
    ASSERT_EQ(L_SolarizeBitmap(&b, 50), SUCCESS);
    EXPECT_EQ(b.BitsPerPixel, 24);
    // 100 is above the threshold of 50, so it is inverted: 255 - 100 = 155.
    EXPECT_EQ(L_BitmapToImage(&b).pixel(1, 1), qRgb(155, 155, 155));

    QImage alpha(4, 3, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 77));
    struct_LEAD_Bitmap a = FromImage(alpha);
    ASSERT_EQ(L_PosterizeBitmap(&a, 2), SUCCESS);
    EXPECT_EQ(a.BitsPerPixel, 32);
    EXPECT_EQ(qAlpha(L_BitmapToImage(&a).pixel(2, 2)), 77);

    struct_LEAD_Bitmap none;
    EXPECT_EQ(L_AverageBitmap(&none, 3), ERROR_NO_BITMAP);
}

TEST(LeadEffects, MaskedPixelsTakeTheColour)
{
    struct_LEAD_Bitmap b = FromImage(Two(qRgb(1, 2, 3), qRgb(4, 5, 6)));
    QImage set(2, 1, QImage::Format_Mono);
    set.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // In a mono image setPixel takes a palette index, not a colour. Index 1 is white and marks the
    // pixel to be filled.
    set.setPixel(0, 0, 0);
    set.setPixel(1, 0, 1);
    const struct_LEAD_Bitmap mask = FromImage(set);
    ASSERT_EQ(L_FillBitmapMask(&b, &mask, RGB(255, 255, 255)), SUCCESS);
    EXPECT_EQ(L_BitmapToImage(&b).pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(L_BitmapToImage(&b).pixel(1, 0), qRgb(255, 255, 255));
}
