/*
 * Paints small bitmaps onto an in-memory device and reads the device back pixel by pixel. Target
 * supplies that device for L_PaintDC and L_PaintDCMask, and the expected colours come from the
 * pattern helpers, so a failure names the place that went wrong. The last test goes the other way:
 * it draws through a context made by L_CreateLeadDC and reads the bitmap once the context is
 * deleted. The display mode is a shared setting, so the test that changes it puts it back.
 */
#include "platform/imaging/LeadDisplay.h"

#include "platform/gdi/CDC.h"
#include "tests/platform/imaging/ImagingTestUtil.h"

#include <gtest/gtest.h>

using imaging_test::makePattern;
using imaging_test::patternColour;
using imaging_test::samePixels;

namespace {

// A raster device context over an image filled with one colour.
struct Target {
    // Must stay declared before dc: members are destroyed in reverse order, so the context goes
    // before the image attached to it.
    QImage image;
    CDC dc;
    explicit Target(int w, int h, COLORREF background = RGB(255, 255, 255))
        : image(w, h, QImage::Format_RGB32)
    {
        image.fill(qRgb(GetRValue(background), GetGValue(background), GetBValue(background)));
        dc.AttachImage(&image);
    }
    // COLORREF keeps red in its low byte and QRgb keeps blue there, so the channels are repacked
    // one by one. Alpha is dropped.
    COLORREF At(int x, int y)
    {
        const QRgb c = dc.GetImage()->pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
};

} // namespace

TEST(LeadDisplay, PaintsOneToOneInsideBothClips)
{
    const struct_LEAD_Bitmap b = makePattern(10, 8, 24);
    Target t(40, 30);
    // Right and bottom edges are exclusive. The source clip starts at column 2, which lands at 5 +
    // 2 = 7, and the destination clip ends at row 12; hence x >= 7 and y < 12 below.
    const RECT src{0, 0, 10, 8}, dst{5, 6, 15, 14};
    const RECT srcClip{2, 0, 10, 8}, dstClip{0, 0, 40, 12};
    ASSERT_EQ(SUCCESS, L_PaintDC(&t.dc, &b, &src, &srcClip, &dst, &dstClip, SRCCOPY));
    for (int y = 6; y < 14; ++y)
        for (int x = 5; x < 15; ++x) {
            const bool inside = x >= 7 && y < 12;
            EXPECT_EQ(inside ? patternColour(x - 5, y - 6) : RGB(255, 255, 255), t.At(x, y)) << x << "," << y;
        }
    // The context's own clip holds too.
    Target clipped(40, 30);
    clipped.dc.IntersectClipRect(0, 0, 8, 30);
    ASSERT_EQ(SUCCESS, L_PaintDC(&clipped.dc, &b, nullptr, nullptr, &dst, nullptr, SRCCOPY));
    // Column 7 is the last inside the context's clip and shows source column 7 - 5 = 2; column 8
    // keeps the background.
    EXPECT_EQ(patternColour(2, 0), clipped.At(7, 6));
    EXPECT_EQ(RGB(255, 255, 255), clipped.At(8, 6));
    // A 32-bit bitmap paints opaque, whatever its alpha.
    const struct_LEAD_Bitmap rgba = makePattern(10, 8, 32);
    Target opaque(10, 8);
    ASSERT_EQ(SUCCESS, L_PaintDC(&opaque.dc, &rgba, nullptr, nullptr, nullptr, nullptr, SRCCOPY));
    EXPECT_EQ(patternColour(0, 3), opaque.At(0, 3)); // alpha 3
}

TEST(LeadDisplay, StretchesByNearestPixelOrSmoothly)
{
    const struct_LEAD_Bitmap b = makePattern(4, 3, 8);
    Target t(8, 6);
    const RECT dst{0, 0, 8, 6};
    // Doubling both sides makes each source pixel a 2 x 2 block, so device pixel (5, 3) shows
    // source column 2, row 1.
    ASSERT_EQ(SUCCESS, L_PaintDC(&t.dc, &b, nullptr, nullptr, &dst, nullptr, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(L_GetPixelColor(&b, y / 2, x / 2), t.At(x, y)) << x << "," << y;

    // Halving a checkerboard: nearest gives black or white, smooth gives grey.
    struct_LEAD_Bitmap checker;
    L_CreateBitmap(&checker, 16, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            L_PutPixelColor(&checker, y, x, (x + y) % 2 ? RGB(255, 255, 255) : 0);
    const RECT half{0, 0, 8, 8};
    Target nearest(8, 8), smooth(8, 8);
    L_PaintDC(&nearest.dc, &checker, nullptr, nullptr, &half, nullptr, SRCCOPY);
    // The first argument selects the bits to change and the result is the old mode. No context is
    // passed, so the mode would outlast this test; the call with ~0u writes all the bits back.
    const unsigned old = L_SetDisplayMode(DISPLAYMODE_RESAMPLE, DISPLAYMODE_RESAMPLE);
    L_PaintDC(&smooth.dc, &checker, nullptr, nullptr, &half, nullptr, SRCCOPY);
    L_SetDisplayMode(~0u, old);
    const int n = GetRValue(nearest.At(3, 3)), s = GetRValue(smooth.At(3, 3));
    EXPECT_TRUE(n == 0 || n == 255);
    // Each smooth pixel covers two black and two white ones, a mean of 127.5. The tolerance leaves
    // room for the filter's rounding.
    EXPECT_NEAR(128, s, 2);
}

TEST(LeadDisplay, TransparentColourLeavesTheDestinationUntouched)
{
    struct_LEAD_Bitmap b = makePattern(6, 6, 24);
    for (int i = 0; i < 6; ++i)
        L_PutPixelColor(&b, i, i, RGB(0, 255, 0)); // the key colour on the diagonal
    b.Flags.Transparency = true;
    b.Transparency = RGB(0, 255, 0);
    Target t(12, 12, RGB(10, 20, 30));
    const RECT dst{0, 0, 12, 12};
    ASSERT_EQ(SUCCESS, L_PaintDC(&t.dc, &b, nullptr, nullptr, &dst, nullptr, SRCCOPY));
    // The key colour on the diagonal doubles into 2 x 2 blocks, where the background must still
    // show.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(x / 2 == y / 2 ? RGB(10, 20, 30) : patternColour(x / 2, y / 2), t.At(x, y)) << x << "," << y;
    // Without the flag the key colour is painted like any other.
    b.Flags.Transparency = false;
    L_PaintDC(&t.dc, &b, nullptr, nullptr, &dst, nullptr, SRCCOPY);
    EXPECT_EQ(RGB(0, 255, 0), t.At(0, 0));
}

TEST(LeadDisplay, MaskBlendsAndRasterOperationsApply)
{
    const struct_LEAD_Bitmap b = makePattern(4, 1, 24);
    struct_LEAD_Bitmap mask;
    L_CreateBitmap(&mask, 4, 1, 8);
    // Dark mask pixels let the picture through and white ones keep the destination. At 128 about
    // half comes through, and over black that is half the pattern's red.
    L_PutPixelColor(&mask, 0, 0, RGB(0, 0, 0));
    L_PutPixelColor(&mask, 0, 1, RGB(255, 255, 255));
    L_PutPixelColor(&mask, 0, 2, RGB(128, 128, 128));
    L_PutPixelColor(&mask, 0, 3, RGB(0, 0, 0));
    Target t(4, 1, RGB(0, 0, 0));
    const RECT dst{0, 0, 4, 1};
    ASSERT_EQ(SUCCESS, L_PaintDCMask(&t.dc, &b, &mask, nullptr, nullptr, &dst, nullptr));
    EXPECT_EQ(patternColour(0, 0), t.At(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), t.At(1, 0));
    EXPECT_NEAR(GetRValue(patternColour(2, 0)) / 2, GetRValue(t.At(2, 0)), 2);
    // SRCINVERT twice restores the destination.
    const QImage before = t.image.copy();
    L_PaintDC(&t.dc, &b, nullptr, nullptr, &dst, nullptr, SRCINVERT);
    // Without this check, a paint that did nothing would pass the comparison after the second one.
    // Exclusive or with the same source twice cancels out.
    EXPECT_NE(before, *t.dc.GetImage());
    L_PaintDC(&t.dc, &b, nullptr, nullptr, &dst, nullptr, SRCINVERT);
    EXPECT_EQ(before, *t.dc.GetImage());
}

TEST(LeadDisplay, BottomUpBitmapsAndHugeStretchesPaintWhatShows)
{
    const struct_LEAD_Bitmap up = makePattern(3, 3, 24, BOTTOM_LEFT);
    Target t(3, 3);
    ASSERT_EQ(SUCCESS, L_PaintDC(&t.dc, &up, nullptr, nullptr, nullptr, nullptr, SRCCOPY));
    EXPECT_EQ(patternColour(2, 0), t.At(2, 0));
    // A destination of a million pixels a side on a small device: only the
    // visible part is ever made.
    const struct_LEAD_Bitmap b = makePattern(4, 4, 24);
    Target small(20, 20);
    // Each source pixel spans 250000 device pixels. Device column 10 lies 500010 from the left
    // edge, and 500010 / 250000 gives source column 2; rows work the same way.
    const RECT huge{-500000, -500000, 500000, 500000};
    ASSERT_EQ(SUCCESS, L_PaintDC(&small.dc, &b, nullptr, nullptr, &huge, nullptr, SRCCOPY));
    EXPECT_EQ(patternColour(2, 2), small.At(10, 10));
}

TEST(LeadDisplay, DeviceContextOnABitmap)
{
    // 24 bits: the drawing reaches the bitmap.
    struct_LEAD_Bitmap b;
    L_CreateBitmap(&b, 10, 10, 24);
    L_FillBitmap(&b, RGB(255, 255, 255));
    CDC* dc = L_CreateLeadDC(&b);
    ASSERT_NE(nullptr, dc);
    // Covers columns 2 to 5 and rows 3 to 4. The checks below take the row first: row 3 is inside,
    // row 5 just beneath.
    dc->FillSolidRect(2, 3, 4, 2, RGB(200, 0, 0));
    ASSERT_EQ(SUCCESS, L_DeleteLeadDC(dc));
    EXPECT_EQ(RGB(200, 0, 0), L_GetPixelColor(&b, 3, 2));
    EXPECT_EQ(RGB(255, 255, 255), L_GetPixelColor(&b, 5, 2));

    // 32 bits: touched pixels get alpha 0, the others keep theirs, so that
    // extracting, inverting and setting the alpha back marks what was drawn.
    struct_LEAD_Bitmap page, alpha;
    L_CreateBitmap(&page, 8, 8, 32);
    L_FillBitmap(&page, RGB(255, 255, 255));
    // The white page serves as its own alpha source, which makes it fully opaque. After the fill,
    // columns 0 to 3 hold alpha 0 and the others 255; inverting swaps the two, so only the blue
    // part ends up visible.
    L_SetBitmapAlpha(&page, &page);
    dc = L_CreateLeadDC(&page);
    dc->FillSolidRect(0, 0, 4, 8, RGB(0, 0, 255));
    L_DeleteLeadDC(dc);
    L_GetBitmapAlpha(&page, &alpha);
    L_InvertBitmap(&alpha);
    L_SetBitmapAlpha(&page, &alpha);
    const QImage shown = L_BitmapToImage(&page);
    EXPECT_EQ(qRgba(0, 0, 255, 255), shown.pixel(1, 1));
    EXPECT_EQ(qRgba(255, 255, 255, 0), shown.pixel(6, 1));

    // 8 bits and bottom-up: drawn colours take the nearest palette entry,
    // and rows land as shown.
    struct_LEAD_Bitmap grey;
    L_CreateBitmap(&grey, 6, 6, 8, ORDER_BGR, nullptr, 0, BOTTOM_LEFT);
    dc = L_CreateLeadDC(&grey);
    dc->FillSolidRect(0, 0, 6, 1, RGB(90, 100, 110));
    L_DeleteLeadDC(dc);
    EXPECT_EQ(8, grey.BitsPerPixel);
    // In the grey palette, entry 100 is at squared distance 100 + 0 + 100 = 200 from the drawn
    // colour, while 99 is at 81 + 1 + 121 = 203.
    EXPECT_EQ(RGB(100, 100, 100), L_GetPixelColor(&grey, 0, 3));
    EXPECT_EQ(RGB(0, 0, 0), L_GetPixelColor(&grey, 5, 3));

    struct_LEAD_Bitmap none;
    EXPECT_EQ(nullptr, L_CreateLeadDC(&none));
}
