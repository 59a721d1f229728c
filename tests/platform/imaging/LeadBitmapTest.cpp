/*
 * Checks the bitmap calls by building small pictures, changing them in place or into a second
 * bitmap, and reading the result back. The pictures come from makePattern or from L_CreateBitmap,
 * and the expected values from patternColour, samePixels or arithmetic done by hand.
 * L_PutPixelColor and L_GetPixelColor take the row before the column, while patternColour and
 * QImage::pixel take x before y, so the same pixel appears with its numbers swapped. Colours read
 * by L_GetPixelColor carry no alpha, so alpha is checked through L_BitmapToImage.
 */
#include "platform/imaging/LeadBitmap.h"

#include "tests/platform/imaging/ImagingTestUtil.h"

#include <gtest/gtest.h>

using imaging_test::makePattern;
using imaging_test::patternColour;
using imaging_test::samePixels;

TEST(LeadBitmap, CreateSetsFieldsAndPixelsAtEveryDepth)
{
    for (int bpp : {1, 8, 16, 24, 32}) {
        struct_LEAD_Bitmap b;
        ASSERT_EQ(SUCCESS, L_CreateBitmap(&b, 7, 5, bpp)) << bpp;
        EXPECT_TRUE(b.Flags.Allocated);
        EXPECT_EQ(7, b.Width);
        EXPECT_EQ(5, b.Height);
        EXPECT_EQ(bpp, b.BitsPerPixel);
        // Up to 8 bits the palette is full size, 2 entries for 1 bit and 256 for 8; deeper bitmaps
        // have none and report 0.
        EXPECT_EQ(bpp <= 8 ? 1 << bpp : 0, b.nColors);
        // Row 4, column 6 is the last pixel of the 7 x 5 bitmap, and a new bitmap reads as black
        // there.
        EXPECT_EQ(0u, L_GetPixelColor(&b, 4, 6));
        EXPECT_EQ(SUCCESS, L_PutPixelColor(&b, 4, 6, RGB(255, 255, 255)));
        EXPECT_EQ(RGB(255, 255, 255), L_GetPixelColor(&b, 4, 6));
        // Row 5 is one past the end. Writing reports the error, but reading outside returns 0,
        // which a caller can't tell from black.
        EXPECT_EQ(ERROR_INV_RANGE, L_PutPixelColor(&b, 5, 0, 0));
        EXPECT_EQ(0u, L_GetPixelColor(&b, -1, 0));
        L_FreeBitmap(&b);
        EXPECT_FALSE(b.Flags.Allocated);
        EXPECT_EQ(ERROR_NO_BITMAP, L_PutPixelColor(&b, 0, 0, 0));
    }
}

TEST(LeadBitmap, RefusesSizesBeyondTheLimitsBeforeAllocating)
{
    struct_LEAD_Bitmap b;
    EXPECT_EQ(ERROR_INV_PARAMETER, L_CreateBitmap(&b, 0, 10, 24));
    EXPECT_EQ(ERROR_INV_PARAMETER, L_CreateBitmap(&b, 10, 10, 12));
    // 100000 x 100000 is 10^10 pixels, more than a 32-bit count holds, so the size has to be
    // refused before any memory is asked for.
    EXPECT_EQ(ERROR_IMAGE_TOO_LARGE, L_CreateBitmap(&b, 100000, 100000, 24));
    // The limits are set for no particular bitmap, so they must be put back for the tests that
    // follow. The checks in between use EXPECT because a failing ASSERT would return before the
    // restore.
    const LeadLimits saved = L_GetLimits();
    L_SetLimits({saved.maxPixels, 1000});
    // 100 x 100 at 8 bits needs 10000 bytes against a limit of 1000. The 10 x 10 picture below
    // needs about 300 and still fits, until it is resized to 200 x 200.
    EXPECT_EQ(ERROR_NO_MEMORY, L_CreateBitmap(&b, 100, 100, 8));
    struct_LEAD_Bitmap small = makePattern(10, 10, 24);
    EXPECT_EQ(ERROR_NO_MEMORY, L_SizeBitmap(&small, 200, 200));
    EXPECT_EQ(10, small.Width) << "a refused resize leaves the bitmap alone";
    L_SetLimits(saved);
    EXPECT_FALSE(b.Flags.Allocated);
}

TEST(LeadBitmap, CopiesShareNothingVisible)
{
    // Neither writing to the copy nor freeing it may reach the source. Once freed, the copy is no
    // longer a valid source itself.
    struct_LEAD_Bitmap a = makePattern(4, 4, 24), b;
    ASSERT_EQ(SUCCESS, L_CopyBitmap(&b, &a));
    L_PutPixelColor(&b, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(patternColour(0, 0), L_GetPixelColor(&a, 0, 0));
    L_FreeBitmap(&b);
    EXPECT_TRUE(a.Flags.Allocated);
    EXPECT_EQ(ERROR_NO_BITMAP, L_CopyBitmap(&a, &b));
}

TEST(LeadBitmap, RectangleCopyAndTrimClipToTheBitmap)
{
    struct_LEAD_Bitmap a = makePattern(10, 8, 24), part;
    // The rectangle is given as column, row, width and height. From column 6 of 10 and row 5 of 8
    // only 4 x 3 pixels remain, so the copy shrinks instead of failing.
    ASSERT_EQ(SUCCESS, L_CopyBitmapRect(&part, &a, 6, 5, 10, 10));
    EXPECT_EQ(4, part.Width);
    EXPECT_EQ(3, part.Height);
    EXPECT_EQ(patternColour(6, 5), L_GetPixelColor(&part, 0, 0));
    // Column 10 is just past the right edge, so nothing is left to copy and the call reports a
    // range error.
    EXPECT_EQ(ERROR_INV_RANGE, L_CopyBitmapRect(&part, &a, 10, 0, 5, 5));
    ASSERT_EQ(SUCCESS, L_TrimBitmap(&a, 2, 1, 3, 2));
    EXPECT_EQ(3, a.Width);
    // The trim began at column 2, row 1, so the new row 1, column 2 is the old pixel (4, 2).
    EXPECT_EQ(patternColour(4, 2), L_GetPixelColor(&a, 1, 2));
}

TEST(LeadBitmap, BottomUpRowsAreAddressedAsShownAndFlipKeepsThePicture)
{
    struct_LEAD_Bitmap b = makePattern(5, 4, 24, BOTTOM_LEFT);
    EXPECT_EQ(patternColour(1, 0), L_GetPixelColor(&b, 0, 1));
    // The first stored row is the bottom one.
    const uchar* firstRow = b.image.constScanLine(0);
    // The pattern is stored in blue, green, red order, so red is the third byte. Stored row 0 is
    // shown row 3 of 4.
    EXPECT_EQ(patternColour(0, 3), RGB(firstRow[2], firstRow[1], firstRow[0]));
    // Flipping the rows and marking the bitmap top-down shows the same picture.
    const struct_LEAD_Bitmap before = b;
    ASSERT_EQ(SUCCESS, L_FlipBitmap(&b));
    // The flip reverses the stored rows and the new perspective reverses how they are read, so the
    // two cancel out. With only one of them the picture would show upside down.
    b.ViewPerspective = TOP_LEFT;
    EXPECT_TRUE(samePixels(before, b));
    // Trimming counts rows as shown too.
    ASSERT_EQ(SUCCESS, L_TrimBitmap(&b, 0, 1, 5, 1));
    EXPECT_EQ(patternColour(2, 1), L_GetPixelColor(&b, 0, 2));
}

TEST(LeadBitmap, FillUsesTheNearestPaletteEntryAndTransparentAlpha)
{
    struct_LEAD_Bitmap grey, rgba;
    ASSERT_EQ(SUCCESS, L_CreateBitmap(&grey, 3, 3, 8));
    ASSERT_EQ(SUCCESS, L_FillBitmap(&grey, RGB(100, 102, 104)));
    // The default 8-bit palette is a grey ramp. Grey 102 is the nearest, with a squared distance
    // of 4 + 0 + 4 = 8, against 11 for 101 or 103.
    EXPECT_EQ(RGB(102, 102, 102), L_GetPixelColor(&grey, 1, 1));
    ASSERT_EQ(SUCCESS, L_CreateBitmap(&rgba, 3, 3, 32));
    ASSERT_EQ(SUCCESS, L_FillBitmap(&rgba, RGB(255, 255, 255)));
    // Filling a 32-bit bitmap leaves it fully transparent although the colour is stored, so a
    // caller who wants it visible has to set the alpha afterwards.
    EXPECT_EQ(0, qAlpha(L_BitmapToImage(&rgba).pixel(1, 1)));
    EXPECT_EQ(RGB(255, 255, 255), L_GetPixelColor(&rgba, 1, 1));
}

TEST(LeadBitmap, CountsColours)
{
    unsigned count = 0;
    // In a 16 x 16 picture (x + y) % 16 reaches all 16 palette entries, and their colours differ.
    struct_LEAD_Bitmap b = makePattern(16, 16, 8);
    ASSERT_EQ(SUCCESS, L_GetBitmapColorCount(&b, &count));
    EXPECT_EQ(16u, count);
    ASSERT_EQ(SUCCESS, L_CreateBitmap(&b, 9, 9, 24));
    ASSERT_EQ(SUCCESS, L_GetBitmapColorCount(&b, &count));
    // A new bitmap is all black, which counts as one colour; the single pixel put next makes two.
    EXPECT_EQ(1u, count);
    L_PutPixelColor(&b, 3, 3, RGB(9, 9, 9));
    ASSERT_EQ(SUCCESS, L_GetBitmapColorCount(&b, &count));
    EXPECT_EQ(2u, count);
}

TEST(LeadBitmap, ColourResolutionConversions)
{
    // Few colours: an optimised 8-bit palette is exact.
    const struct_LEAD_Bitmap eight = makePattern(20, 20, 8);
    struct_LEAD_Bitmap wide, back;
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&eight, &wide, 24));
    EXPECT_EQ(24, wide.BitsPerPixel);
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&wide, &back, 8, CRF_OPTIMIZEDPALETTE));
    EXPECT_EQ(8, back.BitsPerPixel);
    // The optimised palette holds just the colours in use, 16 here, instead of being padded to
    // 256.
    EXPECT_EQ(16, back.nColors);
    EXPECT_TRUE(samePixels(eight, back));
    // Many colours: 256 entries, each pixel near its colour.
    struct_LEAD_Bitmap rich = makePattern(64, 64, 24), reduced;
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&rich, &reduced, 8, CRF_OPTIMIZEDPALETTE));
    EXPECT_EQ(256, reduced.nColors);
    // The tolerance of 48 applies to each channel separately, since 256 entries can't hold all the
    // colours of this picture.
    EXPECT_TRUE(samePixels(rich, reduced, 48));
    // 32 bits from 24: alpha 0; 24 from 32 keeps the colours under any alpha.
    struct_LEAD_Bitmap with, without;
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&rich, &with, 32));
    EXPECT_EQ(0, qAlpha(L_BitmapToImage(&with).pixel(5, 5)));
    const struct_LEAD_Bitmap alpha = makePattern(8, 8, 32);
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&alpha, &without, 24, CRF_BYTEORDERRGB));
    EXPECT_EQ(ORDER_RGB, without.Order);
    // Alpha is left out of the comparison because the 24-bit result has none to match the varying
    // alpha of the source.
    EXPECT_TRUE(samePixels(alpha, without, 0, false));
    // In place, and to 1 bit by luminance.
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&rich, &rich, 1));
    EXPECT_EQ(1, rich.BitsPerPixel);
    unsigned count = 0;
    L_GetBitmapColorCount(&rich, &count);
    // Source and destination were the same bitmap here. Counting two colours shows that the
    // threshold left both black and white pixels.
    EXPECT_EQ(2u, count);
}

TEST(LeadBitmap, GreyScaleAndInversion)
{
    struct_LEAD_Bitmap b;
    ASSERT_EQ(SUCCESS, L_CreateBitmap(&b, 2, 1, 24));
    L_PutPixelColor(&b, 0, 0, RGB(255, 0, 0));
    L_PutPixelColor(&b, 0, 1, RGB(10, 200, 30));
    ASSERT_EQ(SUCCESS, L_GrayScaleBitmap(&b));
    EXPECT_EQ(8, b.BitsPerPixel);
    EXPECT_EQ(RGB(76, 76, 76), L_GetPixelColor(&b, 0, 0));    // 0.299 x 255
    EXPECT_EQ(RGB(124, 124, 124), L_GetPixelColor(&b, 0, 1)); // 3 + 117.4 + 3.4
    ASSERT_EQ(SUCCESS, L_InvertBitmap(&b));
    // Inversion takes each level from 255: 255 - 76 = 179.
    EXPECT_EQ(RGB(179, 179, 179), L_GetPixelColor(&b, 0, 0));
    struct_LEAD_Bitmap rgba = makePattern(3, 3, 32);
    // Pixel (2, 1) has alpha 2 * 40 + 1 = 81 and red 2 * 37 + 11 = 85. Inversion must keep the 81
    // and turn the red into 170.
    const QRgb before = L_BitmapToImage(&rgba).pixel(2, 1);
    ASSERT_EQ(SUCCESS, L_InvertBitmap(&rgba));
    const QRgb after = L_BitmapToImage(&rgba).pixel(2, 1);
    EXPECT_EQ(qAlpha(before), qAlpha(after));
    EXPECT_EQ(255 - qRed(before), qRed(after));
}

TEST(LeadBitmap, IntensityChangesEveryChannelClampedAndKeepsAlpha)
{
    struct_LEAD_Bitmap b;
    ASSERT_EQ(SUCCESS, L_CreateBitmap(&b, 2, 1, 24));
    L_PutPixelColor(&b, 0, 0, RGB(250, 100, 5));
    L_PutPixelColor(&b, 0, 1, RGB(0, 0, 0));
    ASSERT_EQ(SUCCESS, L_ChangeBitmapIntensity(&b, 75)); // 75 tenths of a percent: 19 levels
    // Adding 19 takes 250 to 269, which is clamped to 255, while 100 becomes 119 and 5 becomes 24.
    // The 14 levels cut off are lost, so the step back down gives 236 and not 250.
    EXPECT_EQ(RGB(255, 119, 24), L_GetPixelColor(&b, 0, 0));
    ASSERT_EQ(SUCCESS, L_ChangeBitmapIntensity(&b, -75));
    EXPECT_EQ(RGB(236, 100, 5), L_GetPixelColor(&b, 0, 0)); // the clamped channel stays lower
    EXPECT_EQ(RGB(0, 0, 0), L_GetPixelColor(&b, 0, 1));
    struct_LEAD_Bitmap rgba = makePattern(3, 3, 32);
    const QRgb before = L_BitmapToImage(&rgba).pixel(2, 1);
    // The range ends at 1000 tenths of a percent either way. The full negative step takes 255
    // levels off, so every colour becomes black whatever it was; 1001 is refused.
    ASSERT_EQ(SUCCESS, L_ChangeBitmapIntensity(&rgba, -1000));
    const QRgb after = L_BitmapToImage(&rgba).pixel(2, 1);
    EXPECT_EQ(qAlpha(before), qAlpha(after));
    EXPECT_EQ(0, qRed(after));
    EXPECT_EQ(ERROR_INV_PARAMETER, L_ChangeBitmapIntensity(&rgba, 1001));
    struct_LEAD_Bitmap none;
    EXPECT_EQ(ERROR_NO_BITMAP, L_ChangeBitmapIntensity(&none, 75));
}

TEST(LeadBitmap, AlphaExtractThenSetReproducesThePicture)
{
    const struct_LEAD_Bitmap original = makePattern(12, 9, 32);
    struct_LEAD_Bitmap alpha, rebuilt;
    ASSERT_EQ(SUCCESS, L_GetBitmapAlpha(&original, &alpha));
    EXPECT_EQ(8, alpha.BitsPerPixel);
    // Row 2, column 3 holds the alpha that makePattern gave pixel (3, 2), 3 * 40 + 2 = 122, shown
    // as a grey level.
    EXPECT_EQ(RGB(40 * 3 + 2, 40 * 3 + 2, 40 * 3 + 2), L_GetPixelColor(&alpha, 2, 3));
    // Going to 24 bits drops the alpha but keeps the colours. Setting the extracted alpha then has
    // to widen the bitmap to 32 bits again, and nothing may be lost on the way.
    ASSERT_EQ(SUCCESS, L_ColorResBitmap(&original, &rebuilt, 24));
    ASSERT_EQ(SUCCESS, L_SetBitmapAlpha(&rebuilt, &alpha));
    EXPECT_EQ(32, rebuilt.BitsPerPixel);
    EXPECT_TRUE(samePixels(original, rebuilt));

    // A picture without alpha channel reads as opaque; inverting the mask
    // and setting it back (on the bitmap itself) makes it transparent.
    struct_LEAD_Bitmap opaque = makePattern(4, 4, 24), mask;
    ASSERT_EQ(SUCCESS, L_GetBitmapAlpha(&opaque, &mask));
    EXPECT_EQ(RGB(255, 255, 255), L_GetPixelColor(&mask, 3, 3));
    ASSERT_EQ(SUCCESS, L_InvertBitmap(&mask));
    ASSERT_EQ(SUCCESS, L_SetBitmapAlpha(&opaque, &mask));
    EXPECT_EQ(0, qAlpha(L_BitmapToImage(&opaque).pixel(1, 1)));
    // The alpha must match the picture's size.
    struct_LEAD_Bitmap other = makePattern(5, 4, 8);
    EXPECT_EQ(ERROR_INV_PARAMETER, L_SetBitmapAlpha(&opaque, &other));
}

TEST(LeadBitmap, RotationByRightAnglesIsExact)
{
    for (int bpp : {1, 8, 24, 32}) {
        const struct_LEAD_Bitmap original = makePattern(7, 4, bpp);
        struct_LEAD_Bitmap b = original;
        // Angles are in hundredths of a degree and positive ones turn clockwise, so 9000 is a
        // quarter turn and 7 x 4 becomes 4 x 7.
        ASSERT_EQ(SUCCESS, L_RotateBitmap(&b, 9000, ROTATE_RESIZE, 0));
        ASSERT_EQ(4, b.Width);
        ASSERT_EQ(7, b.Height);
        EXPECT_EQ(bpp, b.BitsPerPixel);
        const QImage src = L_BitmapToImage(&original), dst = L_BitmapToImage(&b);
        for (int y = 0; y < 7; ++y) // clockwise: column x of the result is row (3 - x) of the source
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(src.pixel(y, 3 - x), dst.pixel(x, y)) << bpp << " at " << x << "," << y;
        // Right angles swap width and height even without ROTATE_RESIZE; otherwise the turn back
        // could not give the 7 x 4 original that samePixels expects.
        ASSERT_EQ(SUCCESS, L_RotateBitmap(&b, -9000, 0, 0));
        EXPECT_TRUE(samePixels(original, b)) << bpp;
    }
    // A bottom-up bitmap turns the same way as shown.
    const struct_LEAD_Bitmap up = makePattern(5, 3, 24, BOTTOM_LEFT);
    struct_LEAD_Bitmap turned = up, reference = makePattern(5, 3, 24);
    // Both pictures look the same but store their rows in opposite order. A turn that worked on
    // the stored rows and ignored the perspective would give different results.
    L_RotateBitmap(&turned, 27000, 0, 0);
    L_RotateBitmap(&reference, 27000, 0, 0);
    EXPECT_TRUE(samePixels(reference, turned));
}

TEST(LeadBitmap, RotationBy45EnlargesTheCanvasWithTheFillColour)
{
    struct_LEAD_Bitmap b;
    ASSERT_EQ(SUCCESS, L_CreateBitmap(&b, 40, 20, 24));
    L_FillBitmap(&b, RGB(0, 0, 255));
    ASSERT_EQ(SUCCESS, L_RotateBitmap(&b, 4500, ROTATE_RESIZE, RGB(0, 255, 0)));
    EXPECT_EQ(43, b.Width); // (40 + 20) x cos 45 = 42.4
    EXPECT_EQ(43, b.Height);
    // The turned rectangle doesn't reach the corners of its enlarged canvas, so these take the
    // fill colour while the centre keeps the blue.
    EXPECT_EQ(RGB(0, 255, 0), L_GetPixelColor(&b, 0, 0));
    EXPECT_EQ(RGB(0, 255, 0), L_GetPixelColor(&b, 42, 42));
    EXPECT_EQ(RGB(0, 0, 255), L_GetPixelColor(&b, 21, 21));
    // Without ROTATE_RESIZE the canvas keeps its size; 8 bits fill with the
    // nearest palette entry.
    struct_LEAD_Bitmap grey;
    L_CreateBitmap(&grey, 30, 30, 8);
    L_FillBitmap(&grey, RGB(200, 200, 200));
    ASSERT_EQ(SUCCESS, L_RotateBitmap(&grey, 4500, 0, RGB(250, 0, 0)));
    EXPECT_EQ(30, grey.Width);
    // The grey nearest to (250, 0, 0) lies at the mean of its channels, 250 / 3 = 83.3, hence
    // entry 83.
    EXPECT_EQ(RGB(83, 83, 83), L_GetPixelColor(&grey, 0, 0));
    EXPECT_EQ(RGB(200, 200, 200), L_GetPixelColor(&grey, 15, 15));
}

TEST(LeadBitmap, ResizeNormalAndResampled)
{
    for (int bpp : {8, 24, 32}) {
        struct_LEAD_Bitmap b;
        ASSERT_EQ(SUCCESS, L_CreateBitmap(&b, 64, 64, bpp));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                L_PutPixelColor(&b, y, x, (x + y) % 2 ? RGB(255, 255, 255) : 0);
        // SIZE_NORMAL picks existing pixels, so each result is pure black or white. SIZE_RESAMPLE
        // averages: halving this one-pixel checker blends two black and two white pixels into
        // 127.5, within 2 of 128.
        struct_LEAD_Bitmap normal = b;
        ASSERT_EQ(SUCCESS, L_SizeBitmap(&normal, 32, 32, SIZE_NORMAL));
        const COLORREF n = L_GetPixelColor(&normal, 10, 10);
        EXPECT_TRUE(n == 0 || n == RGB(255, 255, 255)) << bpp;
        ASSERT_EQ(SUCCESS, L_SizeBitmap(&b, 32, 32, SIZE_RESAMPLE));
        EXPECT_EQ(bpp, b.BitsPerPixel);
        for (int y = 0; y < 32; y += 7)
            for (int x = 0; x < 32; x += 5)
                EXPECT_NEAR(128, GetRValue(L_GetPixelColor(&b, y, x)), 2) << bpp << " " << x << "," << y;
    }
    // Resampling keeps the colour under transparent pixels.
    struct_LEAD_Bitmap clear;
    L_CreateBitmap(&clear, 8, 8, 32);
    L_FillBitmap(&clear, RGB(200, 100, 50));
    ASSERT_EQ(SUCCESS, L_SizeBitmap(&clear, 4, 4, SIZE_RESAMPLE));
    // Averaging colours weighted by alpha would lose them where alpha is 0, so the colour channels
    // must be resampled without regard to it.
    EXPECT_EQ(RGB(200, 100, 50), L_GetPixelColor(&clear, 1, 1));
    EXPECT_EQ(0, qAlpha(L_BitmapToImage(&clear).pixel(1, 1)));
    // The alpha channel is resampled on its own: opaque left, clear right.
    struct_LEAD_Bitmap half;
    L_CreateBitmap(&half, 8, 8, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            half.image.scanLine(y)[4 * x + 3] = 255;
    ASSERT_EQ(SUCCESS, L_SizeBitmap(&half, 4, 4, SIZE_RESAMPLE));
    const QImage resampled = L_BitmapToImage(&half);
    // Only the outermost columns are checked, because a filter may blend opaque and clear where
    // the halves meet.
    EXPECT_EQ(255, qAlpha(resampled.pixel(0, 2)));
    EXPECT_EQ(0, qAlpha(resampled.pixel(3, 2)));
}

TEST(LeadBitmap, FlipAndReverse)
{
    const struct_LEAD_Bitmap original = makePattern(5, 3, 32);
    struct_LEAD_Bitmap b = original;
    ASSERT_EQ(SUCCESS, L_FlipBitmap(&b));
    // Flipping mirrors the rows, so row 0 of 3 moves to row 2 and columns stay. Reversing mirrors
    // the columns, so column 0 of 5 moves to column 4 and rows stay.
    EXPECT_EQ(L_BitmapToImage(&original).pixel(1, 0), L_BitmapToImage(&b).pixel(1, 2));
    b = original;
    ASSERT_EQ(SUCCESS, L_ReverseBitmap(&b));
    EXPECT_EQ(L_BitmapToImage(&original).pixel(0, 1), L_BitmapToImage(&b).pixel(4, 1));
}

TEST(LeadBitmap, PaletteEntries)
{
    struct_LEAD_Bitmap b = makePattern(4, 4, 8);
    COLORREF colours[2] = {};
    ASSERT_EQ(SUCCESS, L_GetBitmapColors(&b, 1, 2, colours));
    // Reading starts at entry 1, which makePattern sets to RGB(1 * 16, 255 - 1 * 8, 1 * 77).
    EXPECT_EQ(RGB(16, 247, 77), colours[0]);
    const COLORREF red = RGB(255, 0, 0);
    // Pixels hold palette indexes, so replacing an entry recolours every pixel that uses it
    // without touching the pixel data.
    ASSERT_EQ(SUCCESS, L_PutBitmapColors(&b, 1, 1, &red));
    EXPECT_EQ(red, L_GetPixelColor(&b, 0, 1)); // pixel (1, 0) uses entry 1
    // Entries 250 to 259 lie beyond the 16 this bitmap has. A 24-bit bitmap fails with a different
    // code, since it has no palette at all.
    EXPECT_EQ(ERROR_INV_RANGE, L_GetBitmapColors(&b, 250, 10, colours));
    struct_LEAD_Bitmap rgb = makePattern(2, 2, 24);
    EXPECT_EQ(ERROR_IMAGE_TYPE, L_GetBitmapColors(&rgb, 0, 1, colours));
}
