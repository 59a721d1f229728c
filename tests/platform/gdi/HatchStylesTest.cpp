// The hatch table: its first six styles as the drawing interface draws them,
// all 53 distinct, tiled every 8 pixels by the alpha fills' hatch brush.
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/HatchStyles.h"

#include "tests/common/TestOutput.h"
#include "tests/platform/gdi/GdiTestUtil.h"

#include <QPainter>
#include <bitset>

using gdi_test::Canvas;

namespace {

// Reads one pixel of an 8 by 8 pattern: a byte per row, the high bit leftmost. Both coordinates
// wrap through & 7, so callers may pass positions beyond the first tile. Bit(p, 9, 8) looks at row
// 0 with mask 0x40, the same pixel as (1, 0).
bool Bit(const HatchPattern& p, int x, int y) { return p[size_t(y & 7)] & (0x80 >> (x & 7)); }

int SetBits(const HatchPattern& p)
{
    int n = 0;
    for (BYTE row : p)
        n += int(std::bitset<8>(row).count());
    return n;
}

} // namespace

TEST(HatchStyles, TheSixDrawingHatchesBitForBit)
{
    // Rows run top to bottom, so 0x80, 0x40, 0x20 steps one pixel right per row and gives the
    // falling diagonal.
    const HatchPattern expected[6] = {
        {0xFF, 0, 0, 0, 0, 0, 0, 0},
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    };
    for (int style = 0; style < 6; ++style) {
        // Asserted rather than expected, because the next line dereferences the result.
        ASSERT_TRUE(GetHatchPattern(style)) << style;
        EXPECT_EQ(*GetHatchPattern(style), expected[style]) << style;
        CBrush brush;
        EXPECT_TRUE(brush.CreateHatchBrush(style, RGB(0, 0, 0))) << style;
    }
    // The drawing interface's own brushes stop at the sixth.
    CBrush beyond;
    EXPECT_FALSE(beyond.CreateHatchBrush(6, RGB(0, 0, 0)));
    // Valid styles run from 0 to kHatchStyleCount - 1; both neighbours of that range must give no
    // pattern.
    EXPECT_FALSE(GetHatchPattern(-1));
    EXPECT_FALSE(GetHatchPattern(kHatchStyleCount));
}

TEST(HatchStyles, EveryStyleIsItsOwnPatternNotAShiftOfAnother)
{
    for (int a = 0; a < kHatchStyleCount; ++a) {
        const HatchPattern pa = *GetHatchPattern(a);
        // An empty or full pattern would paint a single flat colour, so 0 and 64 bits are both
        // ruled out.
        EXPECT_GT(SetBits(pa), 0) << a;
        EXPECT_LT(SetBits(pa), 64) << a;
        // Starting at a + 1 takes each pair once, which is enough because all 64 shifts are tried.
        for (int b = a + 1; b < kHatchStyleCount; ++b) {
            const HatchPattern pb = *GetHatchPattern(b);
            // One number holds both offsets: shift 10 is 2 columns and 1 row. Shift 0 compares the
            // patterns as they stand.
            for (int shift = 0; shift < 64; ++shift) {
                bool same = true;
                for (int y = 0; y < 8 && same; ++y)
                    for (int x = 0; x < 8 && same; ++x)
                        same = Bit(pa, x, y) == Bit(pb, x + shift % 8, y + shift / 8);
                EXPECT_FALSE(same) << "style " << b << " is style " << a << " shifted by " << shift;
            }
        }
    }
}

TEST(HatchStyles, PercentStylesCoverTheirShare)
{
    const int percent[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    int previous = 0;
    for (int i = 0; i < 12; ++i) {
        const int bits = SetBits(*GetHatchPattern(6 + i));
        // One bit is 1.5625 percent, so exact shares are often impossible. For 50 percent the
        // tolerance admits 28 to 36 bits.
        EXPECT_NEAR(bits * 100.0 / 64, percent[i], 7.5) << "style " << 6 + i;
        // Neighbouring tolerances overlap, as at 70 and 75 percent, so the rising order is checked
        // separately.
        EXPECT_GT(bits, previous) << "style " << 6 + i;
        previous = bits;
    }
}

TEST(HatchStyles, AlphaHatchBrushTilesEveryStyleEveryEightPixels)
{
    const COLORREF fore = RGB(10, 20, 200), back = RGB(250, 240, 0);
    QImage gallery(9 * 56, 6 * 64, QImage::Format_RGB32);
    gallery.fill(Qt::white);
    QPainter label(&gallery);
    for (int style = 0; style < kHatchStyleCount; ++style) {
        // 24 pixels hold three tiles each way, so a pattern that fails to repeat shows up.
        Canvas canvas(24, 24);
        Gdiplus::Graphics g(canvas.dc.GetSafeHdc());
        Gdiplus::HatchBrush brush(style, Gdiplus::Color(10, 20, 200), Gdiplus::Color(250, 240, 0));
        ASSERT_EQ(brush.GetLastStatus(), Gdiplus::Ok) << style;
        ASSERT_EQ(g.FillRectangle(&brush, 0, 0, 24, 24), Gdiplus::Ok);
        const HatchPattern bits = *GetHatchPattern(style);
        // Bit wraps at 8, so this also fixes the phase: tiles start at the canvas origin.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(canvas.At(x, y), Bit(bits, x, y) ? fore : back) << style << " at " << x << "," << y;
        // Shown twice as large, with its number, for inspection.
        const QPoint at(style % 9 * 56 + 4, style / 9 * 64 + 4);
        // Cells are 56 by 64, nine to a row; style 52 lands at (396, 324).
        label.drawImage(QRect(at, QSize(48, 48)), canvas.Image());
        label.drawText(QRect(at + QPoint(0, 48), QSize(48, 12)), Qt::AlignCenter, QString::number(style));
    }
    label.end();
    EXPECT_TRUE(gallery.save(pavo_test::OutputFile("hatch-styles.png")));
}
