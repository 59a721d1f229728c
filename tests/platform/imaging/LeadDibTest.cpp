/*
 * Checks the packed DIB conversion in both directions: L_ConvertFromDIB on blocks built by hand
 * and L_ConvertToDIB on generated patterns. The reading tests send the output of dib() through
 * load(), which checks the result code and hands back the bitmap for a look at depth, row order
 * and colours. The last test writes a pattern, checks its byte count and reads it back, so it
 * leans on the reader that the earlier tests pin down.
 */
#include "platform/imaging/LeadDib.h"

#include "tests/platform/imaging/ImagingTestUtil.h"

#include <gtest/gtest.h>
#include <initializer_list>

using imaging_test::makePattern;
using imaging_test::samePixels;

namespace {

// A packed DIB written byte by byte: 40-byte header, then the given bytes.
QByteArray dib(int width, int height, int bpp, int compression, int coloursUsed,
               std::initializer_list<int> rest)
{
    QByteArray out;
    // Low byte first, as DIB fields are little-endian. A height of -2 passes the cast as FE FF FF
    // FF, which marks a top-down picture.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(char(v >> (8 * i)));
    };
    put32(40);
    put32(std::uint32_t(width));
    put32(std::uint32_t(height));
    out.append(char(1)).append(char(0));
    out.append(char(bpp)).append(char(0));
    put32(std::uint32_t(compression));
    put32(0);
    put32(2835); // 72 dpi
    put32(2835);
    put32(std::uint32_t(coloursUsed));
    put32(0);
    for (int b : rest)
        out.append(char(b));
    return out;
}

// Hands back the bitmap whatever the outcome. EXPECT is needed because gtest's ASSERT macros work
// only in functions returning void.
struct_LEAD_Bitmap load(const QByteArray& bytes, int expected = SUCCESS)
{
    struct_LEAD_Bitmap b;
    EXPECT_EQ(expected, L_ConvertFromDIB(&b, bytes.constData(), bytes.size()));
    return b;
}

} // namespace

TEST(LeadDib, TwentyFourBitBottomUp)
{
    const struct_LEAD_Bitmap b = load(dib(2, 2, 24, 0, 0,
                                          {0, 0, 255, 0, 255, 0, 0, 0,         // bottom: red, green
                                           255, 0, 0, 255, 255, 255, 0, 0})); // top: blue, white
    EXPECT_EQ(BOTTOM_LEFT, b.ViewPerspective);
    EXPECT_EQ(24, b.BitsPerPixel);
    EXPECT_EQ(72, b.XResolution);
    // L_GetPixelColor takes the row before the column. Row 0 is the top as seen, here the second
    // stored row.
    EXPECT_EQ(RGB(0, 0, 255), L_GetPixelColor(&b, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), L_GetPixelColor(&b, 0, 1));
    EXPECT_EQ(RGB(255, 0, 0), L_GetPixelColor(&b, 1, 0));
    EXPECT_EQ(RGB(0, 255, 0), L_GetPixelColor(&b, 1, 1));
}

TEST(LeadDib, EightBitWithPaletteTopDown)
{
    // Three colours used means a 12-byte palette, with the rows right behind it. Each row is three
    // indices and a padding byte.
    const struct_LEAD_Bitmap b = load(dib(3, -2, 8, 0, 3,
                                          {0, 0, 0, 0, 30, 20, 10, 0, 0, 100, 200, 0, // B, G, R, 0
                                           0, 1, 2, 0, 2, 2, 1, 0}));
    EXPECT_EQ(TOP_LEFT, b.ViewPerspective);
    EXPECT_EQ(8, b.BitsPerPixel);
    EXPECT_EQ(3, b.nColors);
    const COLORREF expected[2][3] = {{RGB(0, 0, 0), RGB(10, 20, 30), RGB(200, 100, 0)},
                                     {RGB(200, 100, 0), RGB(200, 100, 0), RGB(10, 20, 30)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(expected[y][x], L_GetPixelColor(&b, y, x)) << x << "," << y;
}

TEST(LeadDib, OneBitAndFourBit)
{
    // Zero colours used means the full two entries at 1 bit. The highest bit is the leftmost
    // pixel: AA C0 reads 10101010 11.
    const struct_LEAD_Bitmap one = load(dib(10, 2, 1, 0, 0,
                                            {255, 255, 255, 0, 0, 0, 0, 0, // 0 white, 1 black
                                             0xAA, 0xC0, 0, 0,             // bottom row
                                             0xFF, 0x00, 0, 0}));          // top row
    EXPECT_EQ(1, one.BitsPerPixel);
    const char* rows[2] = {"1111111100", "1010101011"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(rows[y][x] == '1' ? RGB(0, 0, 0) : RGB(255, 255, 255), L_GetPixelColor(&one, y, x))
                << x << "," << y;
    // The high nibble comes first: 01 10 gives indices 0, 1, 1 and a spare 0, so red, blue, blue.
    const struct_LEAD_Bitmap four = load(dib(3, 1, 4, 0, 2, {0, 0, 255, 0, 255, 0, 0, 0, 0x01, 0x10, 0, 0}));
    EXPECT_EQ(8, four.BitsPerPixel);
    EXPECT_EQ(RGB(255, 0, 0), L_GetPixelColor(&four, 0, 0));
    EXPECT_EQ(RGB(0, 0, 255), L_GetPixelColor(&four, 0, 1));
    EXPECT_EQ(RGB(0, 0, 255), L_GetPixelColor(&four, 0, 2));
}

TEST(LeadDib, SixteenBitMasks)
{
    // 5-6-5 bit fields: pure red, pure green.
    const struct_LEAD_Bitmap b = load(dib(2, 1, 16, 3, 0, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,
                                                          0x00, 0xF8, 0xE0, 0x07}));
    // F800 fills the 5 red bits and 07E0 the 6 green ones; full bits must scale to 255, not stop
    // at 248 or 252.
    EXPECT_EQ(RGB(255, 0, 0), L_GetPixelColor(&b, 0, 0));
    EXPECT_EQ(RGB(0, 255, 0), L_GetPixelColor(&b, 0, 1));
    // Plain 16 bits are 5-5-5 and stay 16 bits.
    const struct_LEAD_Bitmap plain = load(dib(1, 1, 16, 0, 0, {0x1F, 0x00, 0, 0}));
    EXPECT_EQ(16, plain.BitsPerPixel);
    EXPECT_EQ(RGB(0, 0, 255), L_GetPixelColor(&plain, 0, 0));
}

TEST(LeadDib, ThirtyTwoBitFieldsWithoutAnAlphaMaskAreOpaque)
{
    // Red, green and blue masks only; the fourth byte holds 0 or noise.
    const struct_LEAD_Bitmap b = load(dib(2, 1, 32, 3, 0, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0,
                                                          0, 0, 0xFF, 0x00, 0xFF, 0, 0, 0x37}));
    const QImage image = L_BitmapToImage(&b);
    // qRgb sets alpha to 255, so these comparisons test opacity as well as colour.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(LeadDib, MalformedBlocksAreRefused)
{
    // The header claims 100 x 100 pixels at 24 bits; the block holds 8 bytes of rows.
    load(dib(100, 100, 24, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}), ERROR_FILE_FORMAT);
    load(dib(1, 1, 8, 0, 300, {0, 0, 0, 0}), ERROR_FILE_FORMAT);           // colour count over 256
    load(dib(1, 1, 1, 0, 3, {0, 0, 0, 0}), ERROR_FILE_FORMAT);             // more colours than 1 bit holds
    load(dib(0, 1, 24, 0, 0, {0, 0, 0, 0}), ERROR_FILE_FORMAT);            // no width
    // Four bytes are a whole row at this size, so the refusal must come from the depth and not
    // from missing data.
    load(dib(1, 1, 7, 0, 0, {0, 0, 0, 0}), ERROR_FILE_FORMAT);             // no such depth
    load(dib(1, 1, 24, 9, 0, {0, 0, 0, 0}), ERROR_FILE_FORMAT);            // unknown compression
    load(dib(2, -2, 8, 1, 1, {0, 0, 0, 0, 2, 0, 0, 1}), ERROR_FILE_FORMAT); // run-length stored top-down
    // These rows would need about 19.6 GB. The block is also too short, so the code returned shows
    // that size is tested before length.
    load(dib(70000, 70000, 32, 0, 0, {0, 0, 0, 0}), ERROR_IMAGE_TOO_LARGE); // limit first
    load(dib(1, 1, 24, 0, 0, {}).left(30), ERROR_FILE_FORMAT);              // cut header
    QByteArray wrongSize = dib(1, 1, 24, 0, 0, {0, 0, 0, 0});
    wrongSize[0] = 39;
    load(wrongSize, ERROR_FILE_FORMAT);
}

TEST(LeadDib, WrittenDibsReadBackAtEveryDepth)
{
    for (int bpp : {1, 8, 16, 24, 32}) {
        for (int perspective : {TOP_LEFT, BOTTOM_LEFT}) {
            const struct_LEAD_Bitmap original = makePattern(13, 5, bpp, perspective);
            QByteArray bytes;
            ASSERT_EQ(SUCCESS, L_ConvertToDIB(&original, &bytes));
            // Rows round up to 32 bits: 13 pixels at 24 bits are 312 bits, so 40 bytes. At 8 bits
            // the total is 40 + 16 * 4 + 16 * 5 = 184, which relies on the pattern having 16
            // palette entries.
            const int stride = ((13 * bpp + 31) / 32) * 4;
            const int colours = bpp == 1 ? 2 : bpp == 8 ? 16 : 0;
            EXPECT_EQ(40 + colours * 4 + stride * 5, bytes.size());
            const struct_LEAD_Bitmap back = load(bytes);
            EXPECT_EQ(BOTTOM_LEFT, back.ViewPerspective);
            EXPECT_EQ(bpp, back.BitsPerPixel);
            EXPECT_TRUE(samePixels(original, back)) << bpp << " " << perspective;
        }
    }
}
