// Drawing on bitmaps: raster operations, shapes, fills, clipping, brushes,
// pens and blits, checked pixel by pixel.
#include "platform/afx/CString.h"
#include "platform/gdi/CDC.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <functional>

#include "tests/platform/gdi/GdiTestUtil.h"

using gdi_test::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

} // namespace

// Runs the sixteen two-operand raster operations, one for each Boolean function of pen and screen
// bits, and compares an outline pixel, an inside pixel and an untouched one with the result worked
// out on plain integers.
TEST(CDCRaster, EverySetRop2CodeCombinesPenAndScreen)
{
    // Pen 0x0F0F0F... pattern against destination 0x335577.
    const COLORREF pen = RGB(0x0F, 0xF0, 0x55), dst = RGB(0x33, 0x55, 0x77);
    // The same colours as integers, so that the table can use the C operators. For example,
    // R2_XORPEN expects 0x55F00F ^ 0x775533 = 0x22A53C.
    const quint32 p = 0x55F00F, d = 0x775533; // as 0x00BBGGRR
    struct Case {
        int rop;
        quint32 expected;
    } cases[] = {
        {R2_BLACK, 0},           {R2_NOTMERGEPEN, ~(p | d)}, {R2_MASKNOTPEN, d & ~p}, {R2_NOTCOPYPEN, ~p},
        {R2_MASKPENNOT, p & ~d}, {R2_NOT, ~d},               {R2_XORPEN, p ^ d},      {R2_NOTMASKPEN, ~(p & d)},
        {R2_MASKPEN, p & d},     {R2_NOTXORPEN, ~(p ^ d)},   {R2_NOP, d},             {R2_MERGENOTPEN, d | ~p},
        {R2_COPYPEN, p},         {R2_MERGEPENNOT, p | ~d},   {R2_MERGEPEN, p | d},    {R2_WHITE, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, since most operations read the destination and would
        // otherwise start from the previous result.
        Canvas canvas(20, 20, dst);
        CPen solid(PS_SOLID, 0, pen);
        CBrush brush(pen);
        canvas.dc.SelectObject(&solid);
        canvas.dc.SelectObject(&brush);
        canvas.dc.SetROP2(c.rop);
        canvas.dc.Rectangle(2, 2, 18, 18);
        // The complement sets the unused top byte as well: ~0x775533 is 0xFF88AACC, and the mask
        // leaves the colour 0x88AACC. Pen and brush share one colour, so outline and inside expect
        // the same value. Under R2_XORPEN a corner combined with both the fill and the outline
        // would return to the destination colour and fail here.
        EXPECT_EQ(canvas.At(2, 2), c.expected & 0xFFFFFF) << "outline, rop " << c.rop;
        EXPECT_EQ(canvas.At(10, 10), c.expected & 0xFFFFFF) << "inside, rop " << c.rop;
        EXPECT_EQ(canvas.At(0, 0), dst) << "outside, rop " << c.rop;
    }
}

// Rubber-band drawing depends on this: a figure drawn a second time must hit exactly the same
// pixels as the first time, dots of the pen included, or traces remain.
TEST(CDCRaster, FiguresDrawnTwiceInXorLeaveTheImageUnchanged)
{
    // Each of these operations undoes itself: (d ^ p) ^ p is d, the two complements of
    // R2_NOTXORPEN cancel out, and R2_NOT inverts twice without looking at the pen colour.
    for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        Canvas canvas(80, 60);
        // Gives the figures a coloured area to cross as well as the plain background, so restoring
        // is checked on more than one destination colour.
        canvas.dc.FillSolidRect(10, 10, 30, 20, RGB(200, 30, 90));
        const QImage before = canvas.Image();
        CPen pen(PS_DOT, 0, RGB(20, 120, 250));
        canvas.dc.SelectObject(&pen);
        canvas.dc.SelectStockObject(NULL_BRUSH);
        canvas.dc.SetROP2(rop);
        const POINT star[] = {{5, 50}, {40, 2}, {75, 50}, {2, 20}, {78, 20}, {5, 50}};
        for (int pass = 0; pass < 2; ++pass) {
            canvas.dc.Polyline(star, 6);
            canvas.dc.Ellipse(12, 8, 70, 55);
            // Each pass must set the position again, because LineTo leaves it at (79, 59) and the
            // second diagonal would otherwise start there.
            canvas.dc.MoveTo(0, 0);
            canvas.dc.LineTo(79, 59);
            canvas.dc.Rectangle(20, 15, 60, 45);
            RECT focus{3, 3, 50, 40};
            // Drawn by exclusive or whatever operation is selected, so it too vanishes on the
            // second pass.
            canvas.dc.DrawFocusRect(&focus);
        }
        EXPECT_EQ(canvas.Image(), before) << "rop " << rop;
    }
}

// The outline winds twice around the centre. Two is even, so ALTERNATE leaves the centre blank,
// while WINDING fills wherever the count is not zero. The tips are enclosed once and are filled
// under both modes.
TEST(CDCRaster, AlternateAndWindingFillsOfASelfCrossingPolygon)
{
    // A pentagram: its centre is inside for the winding rule only.
    const POINT star[] = {{50, 5}, {79, 95}, {3, 38}, {97, 38}, {21, 95}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(100, 100);
        CBrush brush(kBlack);
        canvas.dc.SelectObject(&brush);
        // Without an outline, each pixel looked at shows the fill rule alone.
        canvas.dc.SelectStockObject(NULL_PEN);
        canvas.dc.SetPolyFillMode(mode);
        canvas.dc.Polygon(star, 5);
        EXPECT_EQ(canvas.At(50, 55), mode == WINDING ? kBlack : kWhite) << mode;
        EXPECT_EQ(canvas.At(50, 20), kBlack) << "a point of the star";
        EXPECT_EQ(canvas.At(5, 5), kWhite);
    }
}

// Compares the box around all changed pixels with the one expected. Right and bottom are
// exclusive: a rectangle to (50, 40) inks columns up to 49 and rows up to 39. LineTo leaves out
// its end point, so the line from 5 to 25 stops at column 24. The pie's circle is centred on (30,
// 30) with radius 20, so its top-right quarter spans columns 30 to 50 and rows 10 to 30.
TEST(CDCRaster, ShapesStayInsideTheirBoundingRectangle)
{
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
        CRect expected;
    } cases[] = {
        {"rectangle", [](CDC& dc) { dc.Rectangle(10, 12, 50, 40); }, CRect(10, 12, 50, 40)},
        {"ellipse", [](CDC& dc) { dc.Ellipse(10, 12, 50, 40); }, CRect(10, 12, 50, 40)},
        {"round rect", [](CDC& dc) { dc.RoundRect(10, 12, 50, 40, 12, 8); }, CRect(10, 12, 50, 40)},
        // The pie from 0 to 90 degrees: the top-right quarter and the centre.
        {"pie", [](CDC& dc) { dc.Pie(10, 10, 51, 51, 60, 30, 30, 0); }, CRect(30, 10, 51, 31)},
        {"line", [](CDC& dc) { dc.MoveTo(5, 5), dc.LineTo(25, 5); }, CRect(5, 5, 25, 6)},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 64);
        canvas.dc.SelectStockObject(BLACK_PEN);
        canvas.dc.SelectStockObject(GRAY_BRUSH);
        c.draw(canvas.dc);
        EXPECT_EQ(canvas.InkBox(), c.expected) << c.name;
    }
    // A pie or chord shrunk to a point (a round join at a low zoom) stays
    // at that point: its outline must not start from the device's corner.
    const struct {
        const char* name;
        std::function<void(CDC&)> draw;
    } points[] = {
        {"pie", [](CDC& dc) { dc.Pie(40, 30, 40, 30, 50, 30, 40, 20); }},
        {"chord", [](CDC& dc) { dc.Chord(40, 30, 40, 30, 50, 30, 40, 20); }},
        {"arc", [](CDC& dc) { dc.Arc(40, 30, 40, 30, 50, 30, 40, 20); }},
    };
    for (const auto& c : points) {
        Canvas canvas(64, 64);
        canvas.dc.SelectStockObject(BLACK_PEN);
        canvas.dc.SelectStockObject(BLACK_BRUSH);
        c.draw(canvas.dc);
        const CRect ink = canvas.InkBox();
        // Drawing nothing is accepted. Otherwise the ink must begin within two pixels of (40, 30)
        // and be at most three pixels wide and high, which a stray line from (0, 0) would exceed
        // at once.
        EXPECT_TRUE(ink.IsRectEmpty() || (CRect(38, 28, 42, 32).PtInRect(ink.TopLeft()) &&
                                              ink.Width() <= 3 && ink.Height() <= 3))
            << c.name << " ink " << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
    }
    // With no pen the interior loses its right and bottom edge.
    Canvas canvas(64, 64);
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.SelectStockObject(BLACK_BRUSH);
    canvas.dc.Rectangle(10, 12, 50, 40);
    EXPECT_EQ(canvas.InkBox(), CRect(10, 12, 49, 39));
}

// Builds the same shape twice, once by combining clips on the context and once by combining
// regions, then requires each pixel to be painted exactly where the region contains it. The four
// single points after the loop tie the shape to known places, in case both ways were wrong alike.
TEST(CDCRaster, ClipCombinationsConfineDrawing)
{
    Canvas canvas(100, 100);
    CRgn rect, ellipse, band;
    rect.CreateRectRgn(10, 10, 60, 60);
    ellipse.CreateEllipticRgn(40, 40, 90, 90);
    band.CreateRectRgn(0, 30, 100, 70);
    canvas.dc.SelectClipRgn(&rect);
    // The rectangle and the ellipse overlap, so the exclusive or leaves two pieces with a hole
    // between them, which no single rectangle can describe: hence COMPLEXREGION.
    EXPECT_EQ(canvas.dc.SelectClipRgn(&ellipse, RGN_XOR), COMPLEXREGION);
    canvas.dc.SelectClipRgn(&band, RGN_AND);
    canvas.dc.FillSolidRect(0, 0, 100, 100, kBlack);

    CRgn expected;
    // CombineRgn stores into a region that must already exist, so an empty one is created first.
    // It may also be one of its own operands, as in the second call.
    expected.CreateRectRgn(0, 0, 0, 0);
    expected.CombineRgn(&rect, &ellipse, RGN_XOR);
    expected.CombineRgn(&expected, &band, RGN_AND);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(canvas.At(x, y) == kBlack, bool(expected.PtInRegion(x, y))) << x << "," << y;
    EXPECT_EQ(canvas.At(20, 40), kBlack);   // rectangle only
    EXPECT_EQ(canvas.At(50, 50), kWhite);   // both: removed by XOR
    EXPECT_EQ(canvas.At(70, 65), kBlack);   // ellipse only
    EXPECT_EQ(canvas.At(20, 20), kWhite);   // outside the band

    RECT box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), COMPLEXREGION);
    // The left edge comes from the rectangle and the right edge from the ellipse, which is widest
    // at row 65, inside the band. Top and bottom are the band's own limits.
    EXPECT_EQ(CRect(box), CRect(10, 30, 90, 70));
    // A null region removes the clip altogether, so the box becomes the whole bitmap again. An
    // empty region would instead shut out all drawing.
    canvas.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 100, 100));
}

// Turns two rectangles into one clip through paths, then checks that RestoreDC brings back the
// unclipped state saved at the start.
TEST(CDCRaster, ClipPathModesAndSaveRestore)
{
    Canvas canvas(60, 60);
    const int saved = canvas.dc.SaveDC();
    canvas.dc.BeginPath();
    canvas.dc.Rectangle(0, 0, 31, 31);
    canvas.dc.EndPath();
    POINT pts[8];
    BYTE types[8];
    // A rectangle is recorded as four points: one move and three lines. The closing side has no
    // point of its own and is marked by the flag on the last one.
    ASSERT_EQ(canvas.dc.GetPath(pts, types, 8), 4);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[3], PT_LINETO | PT_CLOSEFIGURE);
    canvas.dc.SelectClipPath(RGN_COPY);
    canvas.dc.BeginPath();
    canvas.dc.Rectangle(40, 40, 51, 51);
    canvas.dc.EndPath();
    // The second path is added to the clip left by the first. As a path, Rectangle(40, 40, 51, 51)
    // has its far corner at (50, 50), so the filled box ends there rather than at 51, and the gap
    // between the two squares stays white.
    canvas.dc.SelectClipPath(RGN_OR);
    canvas.dc.FillSolidRect(0, 0, 60, 60, kBlack);
    EXPECT_EQ(canvas.InkBox(), CRect(0, 0, 50, 50));
    EXPECT_EQ(canvas.At(35, 35), kWhite);
    EXPECT_EQ(canvas.At(45, 45), kBlack);

    canvas.dc.RestoreDC(saved);
    RECT box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    canvas.dc.FillSolidRect(0, 0, 60, 60, kWhite);
    // All 3600 pixels can turn white only if the clip is really gone, because the second fill has
    // to cover the black squares and the gap alike.
    EXPECT_EQ(canvas.Count(kWhite), 60 * 60);
}

// Checks which bit takes which colour, the order of the bits in a byte and the tiling. 0xAA is
// 10101010 with the leftmost pixel in the highest bit, so (0, 0) is a set bit and (1, 0) a clear
// one; the next row, 0x55, is the reverse.
TEST(CDCRaster, PatternBrushTakesTextAndBackgroundColours)
{
    // Checkerboard rows, padded to 16 bits: 0 bits take the text colour.
    const BYTE bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, bits));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&pattern));
    Canvas canvas(16, 16);
    canvas.dc.SetTextColor(RGB(255, 0, 0));
    canvas.dc.SetBkColor(RGB(0, 0, 255));
    RECT r{0, 0, 16, 16};
    canvas.dc.FillRect(&r, &brush);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255)); // bit set
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(9, 8), RGB(255, 0, 0)); // tiles every 8 pixels
    // Half of the 16 by 16 pixels, as a checkerboard has equal numbers of both.
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 128);
}

// The hatch lines are painted in both modes. Only the gaps differ: OPAQUE fills them with the
// background colour, while TRANSPARENT leaves the green that was there.
TEST(CDCRaster, HatchBrushHonoursTheBackgroundMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(16, 16, RGB(0, 255, 0));
        CBrush hatch(HS_CROSS, kBlack);
        canvas.dc.SetBkMode(mode);
        canvas.dc.SetBkColor(kWhite);
        RECT r{0, 0, 16, 16};
        canvas.dc.FillRect(&r, &hatch);
        EXPECT_EQ(canvas.At(0, 0), kBlack);
        // A point between the lines of the cross, whose pattern has one on row 0 and column 0.
        EXPECT_EQ(canvas.At(3, 3), mode == OPAQUE ? kWhite : RGB(0, 255, 0));
    }
}

TEST(CDCRaster, DottedPenIsVisibleAtWidthZero)
{
    Canvas canvas(40, 5);
    CPen dot(PS_DOT, 0, kBlack);
    canvas.dc.SelectObject(&dot);
    canvas.dc.MoveTo(0, 2);
    canvas.dc.LineTo(40, 2);
    const int black = canvas.Count(kBlack);
    EXPECT_GT(black, 10);
    // With three pixels on and three off, the 40 pixels hold 21 black ones: six full periods give
    // 18 and the remainder starts with three more. The wide limits only ask for both ink and gaps.
    EXPECT_LT(black, 30); // gaps
    CPen none(PS_NULL, 0, kBlack);
    canvas.dc.SelectObject(&none);
    // A null pen still draws from the current position, but must leave no ink, so the count stays
    // the same.
    canvas.dc.LineTo(0, 4);
    EXPECT_EQ(canvas.Count(kBlack), black);
}

// An inside-frame pen keeps its whole width within the figure. Centred on the edge, six pixels
// would spill about three outside the rectangle and enlarge the ink box.
TEST(CDCRaster, WidePensInsideFrameAndPaletteColours)
{
    Canvas canvas(40, 40);
    // PALETTERGB sets a flag in the top byte of the colour, which must not reach the painted
    // pixels: they have to equal plain black.
    CPen frame(PS_INSIDEFRAME, 6, PALETTERGB(0, 0, 0));
    canvas.dc.SelectObject(&frame);
    canvas.dc.SelectStockObject(NULL_BRUSH);
    canvas.dc.Rectangle(5, 5, 35, 35);
    EXPECT_EQ(canvas.InkBox(), CRect(5, 5, 35, 35));
    // The band covers columns 5 to 10 on the left side, so column 9 is still pen, while the middle
    // stays untouched under the null brush.
    EXPECT_EQ(canvas.At(9, 20), kBlack);
    EXPECT_EQ(canvas.At(20, 20), kWhite);
}

// Checks the common ternary codes on one pair of colours, then a stretched copy from a monochrome
// bitmap. The expected values are worked out per channel: for red, F0 and 3C give 30 with SRCAND,
// FC with SRCPAINT and CC with SRCINVERT.
TEST(CDCRaster, BlitsWithRasterOperations)
{
    Canvas src(4, 4, RGB(0xF0, 0x0F, 0x33));
    Canvas dst(8, 8, RGB(0x3C, 0xC3, 0x55));
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, RGB(0xF0, 0x0F, 0x33)},
        {SRCAND, RGB(0x30, 0x03, 0x11)},
        {SRCINVERT, RGB(0xCC, 0xCC, 0x66)},
        {SRCPAINT, RGB(0xFC, 0xCF, 0x77)},
        {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
        {DSTINVERT, RGB(0xC3, 0x3C, 0xAA)},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    for (const Case& c : cases) {
        // The destination is an operand of several codes, so it must be reset before each one.
        dst.dc.FillSolidRect(0, 0, 8, 8, RGB(0x3C, 0xC3, 0x55));
        EXPECT_TRUE(dst.dc.BitBlt(2, 2, 4, 4, &src.dc, 0, 0, c.rop));
        EXPECT_EQ(dst.At(3, 3), c.expected) << std::hex << c.rop;
        // The copied block starts at (2, 2), so its neighbour keeps the old colour.
        EXPECT_EQ(dst.At(1, 1), RGB(0x3C, 0xC3, 0x55));
    }
    // Stretching doubles each source pixel; a monochrome source maps 0 to the
    // text colour and 1 to the background colour.
    CDC mono;
    mono.CreateCompatibleDC(nullptr);
    // Two rows of two bytes each, as monochrome rows are padded to 16 bits. The set bits form a
    // diagonal: the first pixel of the first row and the second pixel of the second.
    const BYTE bits[2 * 2] = {0x80, 0, 0x40, 0};
    CBitmap bmp;
    bmp.CreateBitmap(2, 2, 1, 1, bits);
    mono.SelectObject(&bmp);
    // The two colours are taken from the destination context, not from the monochrome source.
    dst.dc.SetTextColor(RGB(255, 0, 0));
    dst.dc.SetBkColor(RGB(0, 0, 255));
    dst.dc.StretchBlt(0, 0, 4, 4, &mono, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(1, 1), RGB(0, 0, 255));
    // Destination (2, 0) comes from source (1, 0), a clear bit, hence the text colour. Points (0,
    // 0) and (1, 1) both come from source (0, 0), which shows the doubling.
    EXPECT_EQ(dst.At(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(3, 3), RGB(0, 0, 255));
}

TEST(CDCRaster, PixelsAndDeviceCaps)
{
    Canvas canvas(30, 20);
    EXPECT_EQ(canvas.dc.SetPixel(3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(3, 4), RGB(1, 2, 3));
    // Columns run from 0 to 29, so 30 is just outside the bitmap.
    EXPECT_EQ(canvas.dc.GetPixel(30, 0), CLR_INVALID);
    canvas.dc.IntersectClipRect(0, 0, 2, 2);
    // This pixel exists and was read back above through the image. It is refused now because the
    // new clip, columns and rows 0 and 1, leaves it out.
    EXPECT_EQ(canvas.dc.GetPixel(3, 4), CLR_INVALID);
    EXPECT_EQ(canvas.dc.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_GT(canvas.dc.GetDeviceCaps(LOGPIXELSX), 0);
    EXPECT_FALSE(canvas.dc.IsPrinting());
}

// Only calls made while recording is on are listed, each as its name and arguments separated by
// spaces. The ellipse comes after the switch is off, and the record can still be read then.
TEST(CDCRaster, RecordingListsTheDrawingCalls)
{
    Canvas canvas(20, 20);
    canvas.dc.SetRecording(true);
    canvas.dc.Rectangle(1, 2, 3, 4);
    canvas.dc.MoveTo(5, 6);
    canvas.dc.LineTo(7, 8);
    canvas.dc.SetRecording(false);
    canvas.dc.Ellipse(0, 0, 5, 5);
    EXPECT_EQ(canvas.dc.GetRecord(), (std::vector<std::string>{"Rectangle 1 2 3 4", "MoveTo 5 6", "LineTo 7 8"}));
}

// Interleaves fills through two contexts and reads each one's work through the other. A context
// that kept its own copy of the pixels, or held its drawing back, would miss or overwrite what the
// other did.
TEST(CDCRaster, TwoContextsDrawOnOneBitmapInTurn)
{
    QImage shared(10, 10, QImage::Format_RGB32);
    shared.fill(0xFFFFFFFF);
    CDC a, b;
    a.AttachImage(&shared);
    b.AttachImage(&shared);
    a.FillSolidRect(0, 0, 5, 5, RGB(255, 0, 0));
    b.FillSolidRect(5, 5, 5, 5, RGB(0, 0, 255));
    a.FillSolidRect(0, 5, 5, 5, RGB(0, 255, 0));
    EXPECT_EQ(a.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(a.GetPixel(6, 6), RGB(0, 0, 255));
    EXPECT_EQ(b.GetPixel(1, 6), RGB(0, 255, 0));
}

// The arc starts on the circle's left point (30, 50), exactly where the line ended, so no joining
// line is needed and the third path point already belongs to a curve. Unlike Arc, ArcTo also
// leaves the current position at the arc's end.
TEST(CDCRaster, ArcToContinuesTheFigureAndMovesTheCurrentPosition)
{
    Canvas canvas(100, 100);
    canvas.dc.BeginPath();
    canvas.dc.MoveTo(10, 50);
    canvas.dc.LineTo(30, 50);
    // Quarter of the circle in (30, 30)-(71, 71) from its left point up to its top.
    canvas.dc.ArcTo(30, 30, 71, 71, 0, 50, 50, 0);
    canvas.dc.CloseFigure();
    canvas.dc.EndPath();
    // With a count of zero GetPath only returns the number of points, which gives the size of the
    // two buffers. The path itself stays in place for the calls that follow.
    const int n = canvas.dc.GetPath(nullptr, nullptr, 0);
    ASSERT_GE(n, 6);
    std::vector<POINT> pts(static_cast<size_t>(n));
    std::vector<BYTE> types(static_cast<size_t>(n));
    ASSERT_EQ(canvas.dc.GetPath(pts.data(), types.data(), n), n);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[1], PT_LINETO);
    EXPECT_EQ(types[2], PT_BEZIERTO);
    // CloseFigure adds no point but sets its flag on the last one, so the final curve point
    // carries both values.
    EXPECT_EQ(types[size_t(n) - 1], PT_BEZIERTO | PT_CLOSEFIGURE);
    EXPECT_EQ(CPoint(pts[size_t(n) - 1]), CPoint(50, 30));
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(50, 30));
    EXPECT_EQ(canvas.dc.GetPath(pts.data(), types.data(), n - 1), -1); // too small a buffer
}

// One call draws both squares, with the counts cutting the point array into figures of four.
// Because they turn the same way, the overlap is enclosed twice: nonzero for WINDING, even for
// ALTERNATE. With opposite directions the turns would cancel and WINDING would leave a hole as
// well.
TEST(CDCRaster, PolyPolygonOverlapFollowsTheFillMode)
{
    // Two squares of the same orientation overlapping in (20, 20)-(30, 30).
    const POINT pts[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {20, 20}, {50, 20}, {50, 50}, {20, 50}};
    const int counts[] = {4, 4};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(60, 60);
        canvas.dc.SelectStockObject(NULL_PEN);
        canvas.dc.SelectStockObject(BLACK_BRUSH);
        canvas.dc.SetPolyFillMode(mode);
        EXPECT_TRUE(canvas.dc.PolyPolygon(pts, counts, 2));
        EXPECT_EQ(canvas.At(25, 25), mode == WINDING ? kBlack : kWhite) << mode;
        EXPECT_EQ(canvas.At(5, 5), kBlack);
        EXPECT_EQ(canvas.At(45, 45), kBlack);
        EXPECT_EQ(canvas.At(45, 5), kWhite);
    }
}

TEST(CDCRaster, ClipPathCombinesWithTheClipAndXorCutsTheShapeOut)
{
    // Clip (0, 0)-(40, 60), then the path of the rectangle (20, 0)-(61, 60).
    struct Case {
        int mode;
        CRect ink;
        COLORREF at10, at30, at50;
    } cases[] = {
        {RGN_COPY, CRect(20, 0, 60, 60), kWhite, kBlack, kBlack},
        {RGN_AND, CRect(20, 0, 40, 60), kWhite, kBlack, kWhite},
        {RGN_OR, CRect(0, 0, 60, 60), kBlack, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        Canvas canvas(80, 60);
        canvas.dc.IntersectClipRect(0, 0, 40, 60);
        canvas.dc.BeginPath();
        canvas.dc.Rectangle(20, 0, 61, 61);
        canvas.dc.EndPath();
        EXPECT_TRUE(canvas.dc.SelectClipPath(c.mode));
        canvas.dc.FillSolidRect(0, 0, 80, 60, kBlack);
        EXPECT_EQ(canvas.InkBox(), c.ink) << c.mode;
        EXPECT_EQ(canvas.At(10, 30), c.at10) << c.mode;
        EXPECT_EQ(canvas.At(30, 30), c.at30) << c.mode;
        EXPECT_EQ(canvas.At(50, 30), c.at50) << c.mode;
    }
    // A path clip XOR a rectangle region: the rectangle around the shape.
    Canvas canvas(60, 60);
    canvas.dc.BeginPath();
    canvas.dc.Ellipse(10, 10, 51, 51);
    canvas.dc.EndPath();
    canvas.dc.SelectClipPath(RGN_COPY);
    CRgn frame;
    frame.CreateRectRgn(0, 0, 60, 60);
    EXPECT_EQ(canvas.dc.SelectClipRgn(&frame, RGN_XOR), COMPLEXREGION);
    canvas.dc.FillSolidRect(0, 0, 60, 60, kBlack);
    EXPECT_EQ(canvas.At(30, 30), kWhite);
    // This point is inside the ellipse's bounding box but about 25 pixels from its centre, beyond
    // the radius of 20, so it belongs to the frame that remains.
    EXPECT_EQ(canvas.At(12, 12), kBlack);
    EXPECT_EQ(canvas.At(59, 59), kBlack);
    // An empty clip: an empty box, and nothing painted.
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    canvas.dc.SelectClipRgn(&empty);
    // Filled with ones beforehand, so that the null rectangle checked below must have been written
    // by GetClipBox.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(canvas.dc.GetClipBox(&box), NULLREGION);
    EXPECT_TRUE(CRect(box).IsRectNull());
}

// Predicts each pixel of a polyline from the pen's on and off lengths and compares it with the
// bitmap. The pattern advances one step per pixel and is not restarted at corners.
TEST(CDCRaster, CosmeticPenStylesRepeatTheirPatternAlongPolylines)
{
    struct Case {
        int style;
        std::vector<int> pattern; // on, off, on, off... in pixels
    } cases[] = {
        {PS_SOLID, {1}},
        {PS_DASH, {18, 6}},
        {PS_DOT, {3, 3}},
        {PS_DASHDOT, {9, 6, 3, 6}},
        {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        int period = 0;
        for (int len : c.pattern)
            period += len;
        // Tells whether a step falls on a dash. For PS_DASH the period is 24: step 20 passes the
        // 18 inked pixels and lands in entry 1, a gap, while step 50 is 2 within its period and is
        // inked. Even entries are ink. The loop ends because the position is always below the sum
        // of the entries.
        auto expectedInk = [&](int step) {
            int pos = step % period, i = 0;
            while (pos >= c.pattern[size_t(i)])
                pos -= c.pattern[size_t(i++)];
            return i % 2 == 0;
        };
        // A polyline of three segments, drawn both ways: the pattern runs on
        // across corners and every line leaves out its last point only.
        std::vector<POINT> pts = {{0, 5}, {50, 5}, {50, 40}, {110, 40}};
        for (int pass = 0; pass < 2; ++pass) {
            Canvas canvas(120, 60);
            CPen pen(c.style, 0, kBlack);
            canvas.dc.SelectObject(&pen);
            canvas.dc.Polyline(pts.data(), 4);
            int step = 0;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const CPoint a(pts[i]), b(pts[i + 1]);
                // The signs of the differences give a step of one pixel. The segments must be
                // horizontal or vertical, or the walk would miss their end point and never stop.
                const CPoint dir((b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y));
                // A corner is left out as the end of one segment and visited as the start of the
                // next, so it uses up one step only.
                for (CPoint q = a; q != b; q += dir, ++step)
                    ASSERT_EQ(canvas.At(q.x, q.y) == kBlack, expectedInk(step))
                        << c.style << " pass " << pass << " at " << q.x << "," << q.y;
            }
            EXPECT_EQ(canvas.At(pts.back().x, pts.back().y), kWhite) << "the last point is left out";
            // The second pass starts from the other end, with the pattern beginning there and the
            // opposite end point left blank.
            std::reverse(pts.begin(), pts.end());
        }
    }
}

// Only the direction of the radial points from the centre counts, so they may lie outside the
// disc. From the top counter-clockwise to the bottom passes through the left half; swapping the
// two points gives the right half.
TEST(CDCRaster, PieRunsCounterClockwiseFromTheFirstRadialPoint)
{
    // A disc of radius 20 about (20, 20); radial points above and below it.
    struct Case {
        POINT from, to;
        COLORREF topLeft, topRight, bottomRight;
    } cases[] = {
        {{20, -5}, {20, 45}, kBlack, kWhite, kWhite}, // left half
        {{20, 45}, {20, -5}, kWhite, kBlack, kBlack}, // right half
        {{45, 20}, {20, -5}, kWhite, kBlack, kWhite}, // top-right quarter
    };
    for (const Case& c : cases) {
        Canvas canvas(41, 41);
        canvas.dc.SelectStockObject(NULL_PEN);
        canvas.dc.SelectStockObject(BLACK_BRUSH);
        canvas.dc.Pie(0, 0, 41, 41, c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(canvas.At(10, 10), c.topLeft) << c.from.x << "," << c.from.y;
        EXPECT_EQ(canvas.At(30, 10), c.topRight) << c.from.x << "," << c.from.y;
        EXPECT_EQ(canvas.At(30, 30), c.bottomRight) << c.from.x << "," << c.from.y;
    }
}

// Shape clips taken in turn, with unclipped drawing between them (a figure's
// outline, then its gradient through its shape), on an image as the picture
// export draws: a picture copied through the second shape stays inside it.
TEST(CDCRaster, EachShapeClipHoldsAfterDrawingWithoutClip)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    dc.SelectStockObject(BLACK_BRUSH);
    for (int k = 0; k < 2; ++k) {
        const POINT corner[3] = {{100 * k + 95, 95}, {100 * k + 99, 95}, {100 * k + 99, 99}};
        // A small triangle in the corner of each 100-pixel cell, away from the points checked at
        // the end. It puts an unclipped drawing between the first shape clip and the second.
        dc.Polygon(corner, 3); // no clip
        const int saved = dc.SaveDC();
        dc.BeginPath();
        const POINT triangle[4] = {{10 + 100 * k, 10}, {90 + 100 * k, 10}, {10 + 100 * k, 90}, {10 + 100 * k, 10}};
        dc.Polyline(triangle, 4);
        dc.EndPath();
        // With no clip selected, RGN_AND yields the triangle itself. Had the first cell's clip
        // stayed in force, the second intersection would be empty and its red picture would not
        // appear.
        ASSERT_TRUE(dc.SelectClipPath(RGN_AND));
        dc.DrawImage(100 * k, 0, 100, 100, red, red.rect(), SRCCOPY);
        dc.RestoreDC(saved);
    }
    dc.AttachImage(nullptr);
    for (int k = 0; k < 2; ++k) {
        // The slanted side runs where the offsets from the cell add up to 100. The point (20, 20)
        // lies inside it and (80, 80) beyond it, though the copied picture covers both.
        EXPECT_EQ(image.pixel(100 * k + 20, 20), qRgb(255, 0, 0)) << k;
        EXPECT_EQ(image.pixel(100 * k + 80, 80), qRgb(255, 255, 255)) << k;
    }
}

// Smoothed figures: a slanted polygon copied onto the bitmap gets partly
// covered pixels along its edges; drawn with a raster operation, or with
// smoothing off again (the state SaveDC keeps), only whole pixels.
TEST(CDCRaster, SmoothedFiguresHaveShadedEdgesOnlyWhenCopied)
{
    const POINT slanted[] = {{5, 5}, {60, 15}, {40, 55}};
    // Counts pixels that are neither nearly black nor nearly white. A black figure on white has
    // such pixels only where an edge covers them in part.
    auto shaded = [](Canvas& canvas) {
        int n = 0;
        const QImage img = canvas.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int g = qGray(img.pixel(x, y));
                n += g > 10 && g < 245;
            }
        return n;
    };
    struct Case {
        bool smooth;
        int rop;
        bool restored;
        bool expectShaded;
    } cases[] = {{false, R2_COPYPEN, false, false},
                 {true, R2_COPYPEN, false, true},
                 {true, R2_XORPEN, false, false},
                 {true, R2_COPYPEN, true, false}};
    for (const Case& c : cases) {
        Canvas canvas(64, 64);
        canvas.dc.SelectStockObject(NULL_PEN);
        canvas.dc.SelectStockObject(BLACK_BRUSH);
        canvas.dc.SetROP2(c.rop);
        const int saved = canvas.dc.SaveDC();
        // The call returns the previous setting, which is off on a new context. It comes after
        // SaveDC, so that the restored case goes back to it.
        EXPECT_FALSE(canvas.dc.SetSmoothFigures(c.smooth));
        if (c.restored)
            canvas.dc.RestoreDC(saved);
        canvas.dc.Polygon(slanted, 3);
        if (c.expectShaded)
            EXPECT_GT(shaded(canvas), 40) << "rop " << c.rop;
        else
            EXPECT_EQ(shaded(canvas), 0) << "rop " << c.rop << (c.restored ? ", restored" : "");
    }
}

// A drawing transformation maps figures and text onto the device with the
// fractions of pixels kept: a square drawn at four times the scale and
// mapped back with a quarter-pixel shift covers a quarter of its edge
// pixels; text moves with it; SaveDC keeps it and clearing it draws as before.
TEST(CDCRaster, DrawingTransformKeepsFractionsOfPixels)
{
    const POINT square[] = {{40, 40}, {120, 40}, {120, 120}, {40, 120}};
    QTransform fine;
    // Qt applies the operation added last to the points first, so x becomes x / 4 + 0.25 and the
    // edges at 40 and 120 land on 10.25 and 30.25. In the other order the shift would be scaled
    // too and shrink to a sixteenth of a pixel.
    fine.translate(0.25, 0);
    fine.scale(0.25, 0.25);
    Canvas canvas(64, 64);
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.SelectStockObject(BLACK_BRUSH);
    canvas.dc.SetSmoothFigures(true);
    const int saved = canvas.dc.SaveDC();
    EXPECT_FALSE(canvas.dc.SetDrawingTransform(fine).has_value());
    EXPECT_TRUE(canvas.dc.IsDrawingTransformed());
    canvas.dc.Polygon(square, 4);
    const QImage img = canvas.Image();
    // From x 10.25 to 30.25: the left edge pixel three quarters covered, the
    // right edge pixel a quarter.
    EXPECT_NEAR(qGray(img.pixel(10, 20)), 64, 12);
    // A black quarter of a white pixel leaves 255 * 0.75 = 191, and three quarters on the left
    // edge leave 64. The tolerance allows for the rasteriser's rounding of coverage.
    EXPECT_NEAR(qGray(img.pixel(30, 20)), 191, 12);
    EXPECT_EQ(qGray(img.pixel(20, 20)), 0);
    EXPECT_EQ(qGray(img.pixel(20, 9)), 255);
    canvas.dc.RestoreDC(saved);
    EXPECT_FALSE(canvas.dc.IsDrawingTransformed());

    // Text drawn at four times the size and mapped back: as high as at once.
    auto inkRows = [](const QImage& image) {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        // The distance between the first and last dark rows, one less than their number. A blank
        // image gives 0, which is why the caller also requires more than 20: two blank images
        // would otherwise agree.
        return last - first;
    };
    auto text = [&](int height, bool mapped) {
        Canvas c(64, 64);
        LOGFONT lf{};
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        lf.lfHeight = -height;
        CFont font;
        font.CreateFontIndirect(&lf);
        c.dc.SelectObject(&font);
        c.dc.SetBkMode(TRANSPARENT);
        if (mapped) {
            QTransform t;
            t.scale(0.25, 0.25);
            c.dc.SetDrawingTransform(t);
        }
        // Height and position are both four times larger in the mapped case, so 160 and 20 come
        // out as 40 and 5 on the device.
        c.dc.TextOut(mapped ? 20 : 5, mapped ? 20 : 5, "H", 1);
        return c.Image();
    };
    const int once = inkRows(text(40, false)), mapped = inkRows(text(160, true));
    EXPECT_GT(once, 20);
    EXPECT_NEAR(mapped, once, 1);
}

// A polygon filled without selecting a brush and a pen takes the pixels the
// selected solid brush and null pen give, under each fill mode, raster
// operation, clip and path; the selected objects stay as they were.
TEST(CDCRaster, FillPolygonDrawsAsThePolygonOfASolidBrushWithoutOutline)
{
    const POINT star[] = {{20, 80}, {100, 10}, {180, 80}, {30, 30}, {170, 30}};
    // The flag in the top byte marks a palette colour, and FillPolygon has to treat it as a brush
    // of that colour does.
    const COLORREF colour = RGB(200, 40, 90), palette = 0x02000000 | RGB(10, 120, 200);
    struct Case {
        const char* name;
        std::function<void(CDC&)> setUp;
        COLORREF colour;
        int fillMode;
    } cases[] = {
        {"winding", [](CDC&) {}, colour, WINDING},
        {"alternate", [](CDC&) {}, colour, ALTERNATE},
        {"palette colour", [](CDC&) {}, palette, WINDING},
        {"exclusive or", [](CDC& dc) { dc.SetROP2(R2_XORPEN); }, colour, WINDING},
        {"clip", [](CDC& dc) { dc.IntersectClipRect(50, 0, 120, 60); }, colour, WINDING},
        {"recording", [](CDC& dc) { dc.SetRecording(true); }, colour, ALTERNATE},
    };
    for (const Case& c : cases) {
        // Both canvases start alike and get the same set-up, so any difference in the images comes
        // from the way the polygon is filled.
        Canvas filled(200, 100, RGB(20, 200, 20)), selected(200, 100, RGB(20, 200, 20));
        c.setUp(filled.dc);
        c.setUp(selected.dc);
        CPen* pPen = filled.dc.GetCurrentPen();
        CBrush* pBrush = filled.dc.GetCurrentBrush();
        // The fill mode is passed as an argument and must not remain on the context, so the one in
        // force is kept for the comparison afterwards.
        const int mode = filled.dc.GetPolyFillMode();
        EXPECT_TRUE(filled.dc.FillPolygon(star, 5, c.colour, c.fillMode));
        EXPECT_EQ(filled.dc.GetCurrentPen()->GetSafeHandle(), pPen->GetSafeHandle()) << c.name;
        EXPECT_EQ(filled.dc.GetCurrentBrush()->GetSafeHandle(), pBrush->GetSafeHandle()) << c.name;
        EXPECT_EQ(filled.dc.GetPolyFillMode(), mode) << c.name;

        CBrush brush(c.colour);
        selected.dc.SelectStockObject(NULL_PEN);
        selected.dc.SelectObject(&brush);
        selected.dc.SetPolyFillMode(c.fillMode);
        selected.dc.Polygon(star, 5);
        EXPECT_TRUE(filled.Image() == selected.Image()) << c.name;
        // Guards against two untouched canvases passing as equal.
        EXPECT_NE(filled.Count(RGB(20, 200, 20)), 200 * 100) << c.name;
        if (std::strcmp(c.name, "recording") == 0) {
            ASSERT_FALSE(filled.dc.GetRecord().empty());
            // The fill must be recorded as the ordinary polygon call would be, so a reader of the
            // record sees no difference.
            EXPECT_EQ(filled.dc.GetRecord().back(), selected.dc.GetRecord().back());
        }
    }
    // Inside a path: the outline joins the path, nothing is painted.
    Canvas path(200, 100);
    path.dc.BeginPath();
    path.dc.FillPolygon(star, 5, colour, WINDING);
    path.dc.EndPath();
    EXPECT_EQ(path.Count(kWhite), 200 * 100);
    CBrush black(kBlack);
    path.dc.SelectObject(&black);
    // The path keeps only the outline. The colour and mode given to FillPolygon have no part in
    // it, so the selected brush and the context's mode decide what FillPath paints.
    path.dc.SetPolyFillMode(WINDING);
    path.dc.FillPath();
    EXPECT_GT(path.Count(kBlack), 3000);
}

// The clip a fill left on the painter is kept for the next fill only while
// nothing else changed it: text clipped to its rectangle, or a clip set on
// the painter handed out, is followed by a fill as clipped as before them.
TEST(CDCRaster, AFillAfterAnotherClipOnThePainterTakesItsOwnClip)
{
    const POINT whole[] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    struct Case {
        const char* name;
        std::function<void(CDC&)> between;
    } cases[] = {
        {"text clipped to its rectangle",
         [](CDC& dc) {
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
         }},
        {"a clip on the painter handed out",
         [](CDC& dc) {
             // Changes the clip behind the context's back, with no call on the context to tell it
             // so. If the next fill relied on its earlier clip, at most 50 by 50 pixels would turn
             // black.
             if (QPainter* p = dc.GetPainter())
                 p->setClipRect(QRect(0, 0, 50, 50));
         }},
        {"a clip selected and removed", [](CDC& dc) {
             dc.IntersectClipRect(0, 0, 50, 50);
             dc.SelectClipRgn(nullptr);
         }},
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 100);
        // The first fill leaves its clip on the painter, which is the state that the step in
        // between then disturbs.
        canvas.dc.FillPolygon(whole, 4, RGB(0, 0, 200), WINDING);
        c.between(canvas.dc);
        canvas.dc.FillPolygon(whole, 4, kBlack, WINDING);
        EXPECT_GE(canvas.Count(kBlack), 200 * 100 - 200) << c.name; // the text may stay above
    }
    // Under a clip of its own, each fill keeps to it.
    Canvas clipped(200, 100);
    clipped.dc.IntersectClipRect(0, 0, 100, 100);
    clipped.dc.FillPolygon(whole, 4, kBlack, WINDING);
    // IntersectClipRect can only narrow a clip. Without this reset, columns 0 to 99 and 150 to 199
    // would have nothing in common and the second fill would paint nothing.
    clipped.dc.SelectClipRgn(nullptr);
    clipped.dc.IntersectClipRect(150, 0, 200, 100);
    clipped.dc.FillPolygon(whole, 4, RGB(0, 0, 200), WINDING);
    // Exact counts: the first fill must not cross column 100, and the second must neither keep the
    // old clip nor overwrite the black part.
    EXPECT_EQ(clipped.Count(kBlack), 100 * 100);
    EXPECT_EQ(clipped.Count(RGB(0, 0, 200)), 50 * 100);
}
