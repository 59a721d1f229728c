// The label-sheet overlay drawn over a paper picture, read back by pixels:
// one pixel per millimetre on an A4 sheet.
#include "data/CGridLayout.h"
#include "platform/gdi/CDC.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr int kMm = 100000;

struct Overlay {
    QImage image{210, 297, QImage::Format_RGB32};

    explicit Overlay(CGridLayout& layout)
    {
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        layout.Draw(&dc, CRect(0, 0, 210, 297));
        dc.DeleteDC();
    }
    bool Red(int x, int y) const { return image.pixel(x, y) == qRgb(255, 0, 0); }
    int RedInColumn(int x, int y1, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            n += Red(x, y);
        return n;
    }
    int RedInRow(int y, int x1, int x2) const
    {
        int n = 0;
        for (int x = x1; x < x2; ++x)
            n += Red(x, y);
        return n;
    }
    int RedTotal() const { return RedInRowBlock(0, 297); }
    int RedInRowBlock(int y1, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            n += RedInRow(y, 0, 210);
        return n;
    }
};

// A layout of one element per sheet or of touching elements.
CGridLayout Layout(int sizeX, int sizeY, int stepX, int stepY, int originX, int originY, int countX, int countY,
                   int shape = 0, int fold = 0)
{
    CGridLayout g;
    g.Set(210 * kMm, 297 * kMm, originX, originY, stepX, stepY, sizeX, sizeY, shape, fold, countX, countY);
    return g;
}

TEST(GridLayout, ALandscapeSheetIsTurnedUpright)
{
    CGridLayout g;
    g.Set(297 * kMm, 210 * kMm, 1 * kMm, 2 * kMm, 99 * kMm, 105 * kMm, 90 * kMm, 100 * kMm, 0, 1, 3, 2);
    EXPECT_EQ((std::vector<int>{g.m_nPageX, g.m_nPageY, g.m_nOriginX, g.m_nOriginY, g.m_nStepX, g.m_nStepY,
                                g.m_nSizeX, g.m_nSizeY, g.m_nCountX, g.m_nCountY, g.m_nFold}),
              (std::vector<int>{210 * kMm, 297 * kMm, 2 * kMm, 1 * kMm, 105 * kMm, 99 * kMm, 100 * kMm, 90 * kMm, 2,
                                3, -1}));
    // Already upright: unchanged.
    g.Normalise();
    EXPECT_EQ(g.m_nFold, -1);
}

TEST(GridLayout, TouchingLabelsMakeContinuousLinesWithoutTheBorder)
{
    CGridLayout g = Layout(70 * kMm, 99 * kMm, 70 * kMm, 99 * kMm, 0, 0, 3, 3);
    Overlay o(g);
    // Inner lines run the whole sheet: nothing is broken between labels.
    EXPECT_GE(o.RedInColumn(70, 0, 297), 295);
    EXPECT_GE(o.RedInColumn(140, 0, 297), 295);
    EXPECT_GE(o.RedInRow(99, 0, 210), 208);
    EXPECT_GE(o.RedInRow(198, 0, 210), 208);
    // The sheet's own edges are the picture's border.
    EXPECT_EQ(o.RedInColumn(0, 0, 297), 1 + 1); // crossed by the two rows only
    EXPECT_EQ(o.RedInRow(0, 0, 210), 2);
    EXPECT_EQ(o.RedInColumn(209, 0, 297), 2);
    EXPECT_EQ(o.RedInRow(296, 0, 210), 2);

    // Labels apart: each has its own four edges.
    CGridLayout apart = Layout(60 * kMm, 90 * kMm, 70 * kMm, 99 * kMm, 5 * kMm, 5 * kMm, 3, 3);
    Overlay a(apart);
    EXPECT_TRUE(a.Red(5, 50));
    EXPECT_TRUE(a.Red(65, 50));
    EXPECT_TRUE(a.Red(30, 95));
    EXPECT_FALSE(a.Red(70, 50)); // the gap between two labels
}

TEST(GridLayout, FoldLinesAreDottedAtEqualDivisions)
{
    const struct {
        int fold;
        std::vector<int> columns; // where dotted lines are
        std::vector<int> rows;
    } cases[] = {
        {9, {70}, {}},      // one fold, one further part: a third
        {2, {70, 140}, {}}, // two folds: thirds
        {-1, {}, {149}},    // horizontal, at the middle (148.5 rounded up)
        {0, {}, {}},
    };
    for (const auto& c : cases) {
        CGridLayout g = Layout(210 * kMm, 297 * kMm, 210 * kMm, 297 * kMm, 0, 0, 1, 1, 0, c.fold);
        Overlay o(g);
        int lines = 0;
        for (int x = 1; x < 209; ++x) {
            const int n = o.RedInColumn(x, 0, 297);
            if (n > 20) { // a line, not the dots of a row crossing it
                ++lines;
                EXPECT_TRUE(std::find(c.columns.begin(), c.columns.end(), x) != c.columns.end()) << c.fold << " " << x;
                EXPECT_LT(n, 250) << "dotted"; // dots, not a solid line
                EXPECT_GT(n, 50);
            }
        }
        for (int y = 1; y < 296; ++y)
            if (o.RedInRow(y, 0, 210) > 20) {
                ++lines;
                EXPECT_TRUE(std::find(c.rows.begin(), c.rows.end(), y) != c.rows.end()) << c.fold << " " << y;
            }
        EXPECT_EQ(lines, int(c.columns.size() + c.rows.size())) << c.fold;
    }
}

TEST(GridLayout, RoundShapes)
{
    // A plain ellipse: hollow, touching its box at the middle of its sides.
    CGridLayout ellipse = Layout(100 * kMm, 100 * kMm, 100 * kMm, 100 * kMm, 50 * kMm, 50 * kMm, 1, 1, -1);
    Overlay e(ellipse);
    EXPECT_TRUE(e.Red(50, 100));
    EXPECT_TRUE(e.Red(100, 50));
    EXPECT_FALSE(e.Red(100, 100)); // not filled
    EXPECT_FALSE(e.Red(51, 51));   // not a rectangle

    // Discs of 117 mm: the inner ellipse is 41 mm wide (-2) or 17 mm (-3).
    for (const auto& [shape, left, right] : {std::tuple{-2, 38, 79}, std::tuple{-3, 50, 67}}) {
        CGridLayout disc = Layout(117 * kMm, 117 * kMm, 117 * kMm, 117 * kMm, 0, 0, 1, 1, shape);
        Overlay d(disc);
        const int middle = (left + right) / 2;
        EXPECT_TRUE(d.Red(left, middle)) << shape;
        EXPECT_TRUE(d.Red(right - 1, middle) || d.Red(right, middle)) << shape;
        EXPECT_EQ(d.RedInRow(middle, left + 2, right - 2), 0) << shape;
    }

    // A disc cut by its box (120 x 100 mm): the box's top edge only where
    // the disc is, the disc only inside the box, a 17 mm hole at the centre.
    CGridLayout cut = Layout(120 * kMm, 100 * kMm, 120 * kMm, 100 * kMm, 10 * kMm, 10 * kMm, 1, 1, -5);
    Overlay c(cut);
    EXPECT_TRUE(c.Red(70, 10));  // the box's top, inside the disc
    EXPECT_FALSE(c.Red(12, 10)); // the box's corner, outside the disc
    EXPECT_TRUE(c.Red(10, 60));  // the disc at the box's side
    EXPECT_EQ(c.RedInRowBlock(0, 9), 0); // nothing of the disc above the box
    EXPECT_TRUE(c.Red(62, 60));  // the hole
    EXPECT_FALSE(c.Red(70, 60));
}

TEST(GridLayout, FixedMarksOfTwoSpecialSheets)
{
    CGridLayout insert = Layout(210 * kMm, 297 * kMm, 210 * kMm, 297 * kMm, 0, 0, 1, 1, 0, 64);
    Overlay i(insert);
    EXPECT_TRUE(i.Red(45, 80));   // the first rectangle's left side
    EXPECT_TRUE(i.Red(100, 20));  // its top
    EXPECT_FALSE(i.Red(100, 80)); // hollow
    EXPECT_TRUE(i.Red(30, 200));  // the second rectangle
    const int dots = i.RedInColumn(37, 160, 277);
    EXPECT_GT(dots, 20);
    EXPECT_LT(dots, 110);

    CGridLayout dvd = Layout(210 * kMm, 297 * kMm, 210 * kMm, 297 * kMm, 0, 0, 1, 1, 0, -128);
    Overlay d(dvd);
    for (int y : {142, 155}) {
        const int n = d.RedInRow(y, 14, 197);
        EXPECT_GT(n, 40) << y;
        EXPECT_LT(n, 170) << y;
    }
    EXPECT_EQ(d.RedInRow(150, 0, 210), 0);
}

TEST(GridLayout, CountsOfZeroAreComputedOnceWithATolerance)
{
    // Labels ending 0.005 mm beyond the sheet still count.
    CGridLayout g = Layout(10500500, 99 * kMm, 10500500, 99 * kMm, 0, 0, 0, 0);
    Overlay o(g);
    EXPECT_EQ(g.m_nCountX, 2);
    EXPECT_EQ(g.m_nCountY, 3);
    EXPECT_GE(o.RedInColumn(105, 0, 297), 295);

    // No step: no count, nothing drawn.
    CGridLayout none = Layout(50 * kMm, 50 * kMm, 0, 0, 0, 0, 0, 0);
    Overlay n(none);
    EXPECT_EQ(none.m_nCountX, 0);
    EXPECT_EQ(n.RedTotal(), 0);
}

} // namespace
