#pragma once
// Pictures with known pixels for the imaging kit's tests.
#include "platform/imaging/LeadBitmap.h"

#include <gtest/gtest.h>

namespace imaging_test {

// A deterministic colour per pixel, distinct across small pictures.
inline COLORREF patternColour(int x, int y)
{
    return RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * 91 + y * 7 + 13) & 0xFF);
}

// A 24- or 32-bit picture filled with patternColour; 32 bits get alpha
// (x * 40 + y) & 0xFF. 8 bits use a 16-colour palette by (x + y) % 16,
// 1 bit a checkerboard.
inline struct_LEAD_Bitmap makePattern(int w, int h, int bpp, int perspective = TOP_LEFT)
{
    struct_LEAD_Bitmap b;
    COLORREF palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = RGB(i * 16, 255 - i * 8, (i * 77) & 0xFF);
    EXPECT_EQ(SUCCESS, L_CreateBitmap(&b, w, h, bpp, ORDER_BGR, bpp == 8 ? palette : nullptr,
                                      bpp == 8 ? 16 : 0, perspective));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = bpp == 1   ? ((x + y) % 2 ? RGB(255, 255, 255) : 0)
                               : bpp == 8 ? palette[(x + y) % 16]
                                          : patternColour(x, y);
            L_PutPixelColor(&b, y, x, c);
        }
    if (bpp == 32) {
        QImage argb = b.image;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb.scanLine(y)[4 * x + 3] = uchar((x * 40 + y) & 0xFF);
        b.image = argb;
    }
    return b;
}

// Pixels as shown, with alpha, compared exactly or within a tolerance.
inline ::testing::AssertionResult samePixels(const struct_LEAD_Bitmap& a, const struct_LEAD_Bitmap& b,
                                             int tolerance = 0, bool withAlpha = true)
{
    const QImage ia = L_BitmapToImage(&a), ib = L_BitmapToImage(&b);
    if (ia.size() != ib.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < ia.height(); ++y)
        for (int x = 0; x < ia.width(); ++x) {
            const QRgb p = ia.pixel(x, y), q = ib.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)),
                                    withAlpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0});
            if (d > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << p << " vs " << q;
        }
    return ::testing::AssertionSuccess();
}

} // namespace imaging_test
