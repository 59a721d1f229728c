// The label layout: its record by page format version and its drawing of
// outlines, shapes, insert pieces and cutting marks.
#include "document/CPageGrid.h"

#include "app/CTavixApp.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CDC.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QImage>
#include <gtest/gtest.h>

using document_test::kMm;
using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

struct Layout : CPageGrid {
    Layout(CPoint step, CSize size, CPoint origin, int a = 0, int b = 0, int columns = 0,
           int rows = 0)
    {
        SetValues(step, size, origin, a, b, columns, rows);
    }
};

// A white image, zoom `pxPerMm` pixels per millimetre, page at (0, 0).
struct GridCanvas {
    explicit GridCanvas(int widthMm, int heightMm, int pxPerMm = 1)
        : scale(pxPerMm), image(widthMm * pxPerMm + 12, heightMm * pxPerMm + 12,
                                QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    // Drawn in NOT-XOR, as the view does: a line drawn twice vanishes.
    void Draw(const CPageGrid& g, CSize page, int mode, BOOL marks)
    {
        dc.SetROP2(R2_NOTXORPEN);
        g.Draw(&dc, scale / 100.0, CPoint(), CPoint(), page, mode, marks);
        dc.GetImage();
    }
    bool Ink(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               image.pixel(x, y) != qRgb(255, 255, 255);
    }
    // Inked pixels of a row or column between two device coordinates.
    int RowInk(int y, int x0, int x1) const
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += Ink(x, y);
        return n;
    }
    int ColumnInk(int x, int y0, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += Ink(x, y);
        return n;
    }
    int AnyInk() const { return RowsInk(0, image.height() - 1); }
    int RowsInk(int y0, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += RowInk(y, 0, image.width() - 1);
        return n;
    }
    int scale;
    QImage image;
    CDC dc;
};

} // namespace

TEST(PageGridTest, RecordByVersion)
{
    const Bytes v10 = Rec()
                          .l(100).l(200).l(10).l(20).l(90).l(180)
                          .dw(DWORD(-2)).dw(DWORD(-64)).dw(3).dw(4)
                          .bytes;
    struct Case {
        int version;
        size_t length; // bytes the version reads
        CSize size;
        int a, b, columns, rows;
    };
    const Case cases[] = {
        {4, 16, CSize(100, 200), 0, 0, 0, 0},
        {8, 24, CSize(90, 180), 0, 0, 0, 0},
        {10, 40, CSize(90, 180), -2, -64, 3, 4},
    };
    for (const Case& c : cases) {
        Layout g(CPoint(1, 1), CSize(1, 1), CPoint(1, 1), 7, 7, 7, 7);
        const Bytes bytes(v10.begin(), v10.begin() + long(c.length));
        EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { g.SerializeVersioned(ar, c.version); }),
                  0u)
            << c.version;
        EXPECT_EQ(g.m_step, CPoint(100, 200));
        EXPECT_EQ(g.m_origin, CPoint(10, 20));
        EXPECT_EQ(g.m_size, c.size) << c.version;
        EXPECT_EQ(g.m_nOptionA, c.a);
        EXPECT_EQ(g.m_nOptionB, c.b);
        EXPECT_EQ(g.m_nColumns, c.columns);
        EXPECT_EQ(g.m_nRows, c.rows);
    }
    Layout copy(CPoint(100, 200), CSize(90, 180), CPoint(10, 20), -2, -64, 3, 4);
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { copy.SerializeVersioned(ar, 10); }), v10);

    // The 3.x save keeps the first three items only.
    CTavixApp app;
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    const Bytes old = pavo_test::Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        copy.SerializeVersioned(ar, 10);
    });
    EXPECT_EQ(old, Bytes(v10.begin(), v10.begin() + 24));
}

TEST(PageGridTest, DefaultOneLabelDrawsNothing)
{
    const CSize a4(210 * kMm, 297 * kMm);
    const Layout g(CPoint(a4), a4, CPoint(), 0, 0, 1, 1);
    for (BOOL marks : {FALSE, TRUE}) {
        GridCanvas canvas(210, 297);
        canvas.Draw(g, a4, 1, marks);
        EXPECT_EQ(canvas.AnyInk(), 0) << marks;
    }
}

TEST(PageGridTest, TouchingLabelsShareEdgesAndSkipTheBorder)
{
    // 2 x 5 labels of 85 x 54 mm; the far edges land on the border or not.
    struct Case {
        CPoint origin; // mm
        bool rightDrawn, bottomDrawn;
    };
    const Case cases[] = {{CPoint(15, 13), true, true}, {CPoint(40, 27), false, false}};
    const CSize a4(210 * kMm, 297 * kMm);
    for (const Case& c : cases) {
        const Layout g(CPoint(85 * kMm, 54 * kMm), CSize(85 * kMm, 54 * kMm),
                                   CPoint(c.origin.x * kMm, c.origin.y * kMm), 0, 0, 2, 5);
        GridCanvas canvas(210, 297);
        canvas.Draw(g, a4, 1, FALSE);
        const int x0 = c.origin.x, y0 = c.origin.y;
        const int right = x0 + 170, bottom = y0 + 270;
        // Dotted lines: drawn twice in NOT-XOR they would vanish.
        for (int r = 0; r < 5; ++r)
            EXPECT_GT(canvas.RowInk(y0 + r * 54, x0 + 1, right - 1), 50) << r;
        for (int col = 0; col < 2; ++col)
            EXPECT_GT(canvas.ColumnInk(x0 + col * 85, y0 + 1, bottom - 1), 80) << col;
        EXPECT_EQ(canvas.ColumnInk(right, y0 + 1, bottom - 1) > 80, c.rightDrawn);
        EXPECT_EQ(canvas.RowInk(bottom, x0 + 1, right - 1) > 50, c.bottomDrawn);
        // No line inside a label.
        EXPECT_EQ(canvas.RowInk(y0 + 27, x0 + 1, x0 + 84), 0);
    }
}

TEST(PageGridTest, SeparateLabelsDrawClosedRectangles)
{
    const CSize page(220 * kMm, 140 * kMm);
    const Layout g(CPoint(100 * kMm, 60 * kMm), CSize(90 * kMm, 50 * kMm),
                               CPoint(10 * kMm, 10 * kMm), 0, 0, 2, 2);
    GridCanvas canvas(220, 140);
    canvas.Draw(g, page, 1, FALSE);
    for (int col = 0; col < 2; ++col) {
        for (int r = 0; r < 2; ++r) {
            const int l = 10 + col * 100, t = 10 + r * 60;
            EXPECT_GT(canvas.RowInk(t, l + 1, l + 89), 30);
            EXPECT_GT(canvas.RowInk(t + 50, l + 1, l + 89), 30);
            EXPECT_GT(canvas.ColumnInk(l, t + 1, t + 49), 15);
            EXPECT_GT(canvas.ColumnInk(l + 90, t + 1, t + 49), 15);
        }
    }
    EXPECT_EQ(canvas.ColumnInk(105, 0, 139), 0); // the gap between columns
}

TEST(PageGridTest, MarksAloneAreTwoMillimetreTicks)
{
    // 2 x 2 touching labels of 40 mm at (10, 10) on 100 mm, 5 px a mm.
    const CSize page(100 * kMm, 100 * kMm);
    const Layout g(CPoint(40 * kMm, 40 * kMm), CSize(40 * kMm, 40 * kMm),
                               CPoint(10 * kMm, 10 * kMm), 0, 0, 2, 2);
    GridCanvas canvas(100, 100, 5);
    canvas.Draw(g, page, 0, TRUE);
    // Left of the top-left corner: a tick of 10 pixels (the corner itself
    // drawn by two ticks in NOT-XOR), nothing further.
    EXPECT_GE(canvas.RowInk(50, 40, 50), 8);
    EXPECT_EQ(canvas.RowInk(50, 0, 38), 0);
    // Above the corner, and after the last row and column.
    EXPECT_GE(canvas.ColumnInk(50, 40, 50), 8);
    EXPECT_GE(canvas.RowInk(450, 450, 460), 8);
    // No outline: nothing along the top edge or inside.
    EXPECT_EQ(canvas.RowInk(50, 52, 245), 0);
    EXPECT_EQ(canvas.RowInk(250, 52, 448), 0);
}

TEST(PageGridTest, RingsThenTicksOnly)
{
    // 100 mm labels, option A -2: the outer and inner (38 mm in) ellipses.
    const CSize page(220 * kMm, 220 * kMm);
    const Layout g(CPoint(100 * kMm, 100 * kMm), CSize(100 * kMm, 100 * kMm),
                               CPoint(10 * kMm, 10 * kMm), -2, 0, 2, 2);
    GridCanvas canvas(220, 220, 2);
    canvas.Draw(g, page, 1, TRUE);
    // Top of the outer ring of the first label (60, 10) mm, of the inner (60, 48).
    EXPECT_GT(canvas.RowInk(20, 110, 130), 4);
    EXPECT_GT(canvas.RowInk(96, 114, 126), 1);
    // A tick left of the top-left corner, but no straight top edge.
    EXPECT_GT(canvas.RowInk(20, 16, 19), 0);
    EXPECT_EQ(canvas.RowInk(20, 22, 60), 0);
}

TEST(PageGridTest, DiscShapesWithTheirStripOrSquareCut)
{
    // Outlines are dotted: about every other pixel of a line is inked.
    // Option A -4: two 120 mm discs and the strip at its fixed place of the
    // sheet, across the discs side by side or down the discs one above the
    // other, halved by a line.
    struct Strip {
        CPoint step;
        int columns, rows;
        int line;        // device row (across) or column (down) of the halving line
        bool across;
    };
    const Strip strips[] = {
        {CPoint(125 * kMm, 0), 2, 1, 179, true},
        {CPoint(0, 125 * kMm), 1, 2, 179, false},
    };
    for (const Strip& c : strips) {
        const Layout g(c.step, CSize(120 * kMm, 120 * kMm), CPoint(), -4, 0, c.columns, c.rows);
        GridCanvas canvas(260, 260);
        canvas.Draw(g, CSize(250 * kMm, 250 * kMm), 1, FALSE);
        if (c.across) {
            // Strips from 17 to 131.5 mm of each disc's column, 173.5 to 184.5 mm down.
            EXPECT_GT(canvas.RowInk(c.line, 20, 128), 40);
            EXPECT_GT(canvas.RowInk(c.line, 145, 253), 40);
            EXPECT_EQ(canvas.RowInk(c.line, 133, 140), 0);
        } else {
            EXPECT_GT(canvas.ColumnInk(c.line, 20, 128), 40);
            EXPECT_GT(canvas.ColumnInk(c.line, 145, 253), 40);
        }
    }

    // Option A -5: a 100 x 80 mm box with the 100 mm disc cut square by it,
    // and the 17 mm hole: the box's edges show only inside the disc.
    const Layout g(CPoint(100 * kMm, 80 * kMm), CSize(100 * kMm, 80 * kMm), CPoint(), -5, 0, 1, 1);
    GridCanvas canvas(110, 90);
    canvas.Draw(g, CSize(100 * kMm, 80 * kMm), 1, FALSE);
    EXPECT_GT(canvas.RowInk(0, 40, 60), 5); // the top edge near the middle, dotted
    EXPECT_EQ(canvas.RowInk(0, 0, 5), 0);    // not at the corner, outside the disc
    EXPECT_GT(canvas.ColumnInk(0, 35, 45), 5); // the disc's left side inside the box
    EXPECT_GT(canvas.RowInk(40, 41, 43) + canvas.RowInk(40, 57, 59), 0); // the hole's sides
    EXPECT_EQ(canvas.RowInk(40, 46, 54), 0);                            // and its inside
}

TEST(PageGridTest, InsertSheetDrawsItsTwoPiecesTurnedBySign)
{
    const CSize a4(210 * kMm, 297 * kMm);
    for (int b : {64, -64}) {
        // Counts and shape do not matter for the insert sheet.
        const Layout g(CPoint(10 * kMm, 10 * kMm), CSize(10 * kMm, 10 * kMm),
                                   CPoint(), -2, b, 0, 0);
        GridCanvas canvas(297, 297);
        canvas.Draw(g, a4, 1, FALSE);
        // +64: (44.5, 20)-(165.5, 140) and (30, 159)-(180, 277) mm.
        EXPECT_EQ(canvas.RowInk(20, 50, 160) > 40, b > 0) << b;
        EXPECT_EQ(canvas.RowInk(159, 35, 175) > 40, b > 0) << b;
        // -64: (20, 44.5)-(140, 165.5) and (159, 30)-(277, 180) mm.
        EXPECT_EQ(canvas.ColumnInk(20, 50, 160) > 40, b < 0) << b;
        EXPECT_EQ(canvas.ColumnInk(159, 35, 175) > 40, b < 0) << b;
        EXPECT_EQ(canvas.RowInk(5, 0, 296), 0); // no 10 mm labels
    }
}

TEST(PageGridTest, ComputedCountsFollowTheSheet)
{
    // 60 mm labels every 70 mm on 210 mm: three columns, whichever count is 0.
    const CSize page(210 * kMm, 100 * kMm);
    for (CSize counts : {CSize(0, 0), CSize(3, 0), CSize(0, 1)}) {
        const Layout g(CPoint(70 * kMm, 50 * kMm), CSize(60 * kMm, 40 * kMm),
                                   CPoint(), 0, 0, counts.cx, counts.cy);
        GridCanvas canvas(210, 100);
        canvas.Draw(g, page, 1, FALSE);
        EXPECT_GT(canvas.ColumnInk(200, 1, 39), 10) << counts.cx << counts.cy;
        EXPECT_EQ(canvas.ColumnInk(210, 0, 111), 0);
        EXPECT_GT(canvas.RowInk(90, 141, 199), 20); // the second row
    }
}

TEST(PageGridTest, ZeroStepsDrawOneLabel)
{
    const CSize page(100 * kMm, 100 * kMm);
    const Layout g(CPoint(), CSize(40 * kMm, 40 * kMm), CPoint(10 * kMm, 10 * kMm));
    GridCanvas canvas(100, 100);
    canvas.Draw(g, page, 1, TRUE);
    EXPECT_GT(canvas.RowInk(10, 11, 49), 15);
    EXPECT_GT(canvas.ColumnInk(50, 11, 49), 15);
}
