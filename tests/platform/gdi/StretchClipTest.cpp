// Stretching onto a clipped destination scales only the part that shows,
// with the pixels the whole stretch gives there.
#include "tests/platform/gdi/GdiTestUtil.h"

#include <QElapsedTimer>

using gdi_test::Canvas;

namespace {

// A 10 x 10 source of distinct colours (or a monochrome checker).
struct Source {
    CDC dc;
    CBitmap bitmap;
    explicit Source(bool mono)
    {
        dc.CreateCompatibleDC(nullptr);
        if (mono) {
            // Rows of a monochrome bitmap are padded to 16 bits, so ten pixels take two bytes.
            // 0x55, 0x40 sets the odd columns of even rows and 0xAA, 0x80 the even columns of odd
            // rows.
            BYTE bits[10 * 2] = {};
            for (int y = 0; y < 10; ++y)
                bits[y * 2] = BYTE(y % 2 ? 0xAA : 0x55), bits[y * 2 + 1] = BYTE(y % 2 ? 0x80 : 0x40);
            bitmap.CreateBitmap(10, 10, 1, 1, bits);
            dc.SelectObject(&bitmap);
            return;
        }
        bitmap.CreateBitmap(10, 10, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                dc.SetPixel(x, y, RGB(x * 25, y * 25, (x * y) % 256));
    }
};

struct Case {
    const char* name;
    bool mono;
    bool mirrored;
    DWORD rop;
};

} // namespace

TEST(StretchClip, ClippedStretchKeepsTheWholeStretchPixels)
{
    const Case cases[] = {
        {"plain", false, false, SRCCOPY},
        {"mirrored", false, true, SRCCOPY},
        {"monochrome", true, false, SRCCOPY},
        {"and", false, false, SRCAND},
    };
    for (const Case& c : cases) {
        Source src(c.mono);
        // A negative width drawn from the right edge covers the same canvas as the plain case,
        // with the columns reversed.
        const int x = c.mirrored ? 1000 : 0, w = c.mirrored ? -1000 : 1000;
        Canvas whole(1000, 1000, RGB(200, 180, 160));
        // GDI colours a monochrome source with the destination's text and background colours, so
        // both canvases need the same pair.
        whole.dc.SetTextColor(RGB(255, 0, 0));
        whole.dc.SetBkColor(RGB(0, 0, 255));
        ASSERT_TRUE(whole.dc.StretchBlt(x, 0, w, 1000, &src.dc, 0, 0, 10, 10, c.rop)) << c.name;
        Canvas clipped(1000, 1000, RGB(200, 180, 160));
        clipped.dc.SetTextColor(RGB(255, 0, 0));
        clipped.dc.SetBkColor(RGB(0, 0, 255));
        // Each source pixel becomes 100 x 100. The clip starts 37 pixels into column 4 and 21 into
        // row 3, so a stretch restarted at the clip's corner would shift the colour edges.
        clipped.dc.IntersectClipRect(437, 321, 637, 521);
        ASSERT_TRUE(clipped.dc.StretchBlt(x, 0, w, 1000, &src.dc, 0, 0, 10, 10, c.rop)) << c.name;
        int differing = 0;
        // The scan reaches past the clip on all four sides, so drawing outside it counts as a
        // difference too.
        for (int py = 300; py < 540; ++py)
            for (int px = 420; px < 660; ++px) {
                const bool inside = px >= 437 && px < 637 && py >= 321 && py < 521;
                const COLORREF expected = inside ? whole.At(px, py) : RGB(200, 180, 160);
                differing += clipped.At(px, py) != expected;
            }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST(StretchClip, HugeDestinationsStretchOnlyWhatShows)
{
    Source src(false);
    Canvas canvas(300, 200);
    QElapsedTimer timer;
    timer.start();
    // Each source pixel covers 10000 x 10000 here. Canvas point (10, 10) lies 50010 into the
    // destination, which falls in source column and row 5. Scaling the whole destination would
    // mean 10^10 pixels.
    EXPECT_TRUE(canvas.dc.StretchBlt(-50000, -50000, 100000, 100000, &src.dc, 0, 0, 10, 10, SRCCOPY));
    EXPECT_LT(timer.elapsed(), 1000);
    // The middle of the source lands on the canvas: pixel (5, 5).
    EXPECT_EQ(canvas.At(10, 10), RGB(125, 125, 25));
}
