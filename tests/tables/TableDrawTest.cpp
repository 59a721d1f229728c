// Tables: the tracker and its dotted grid, handles and boundaries under the
// mouse, the selection outline, hit tests, menu 592 and style spread over
// the cells.
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/tables/TableFixtures.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace table_test;

namespace {

// A 10 x 5 cm table drawn at 400 x 200 pixels, 20 pixels in from the image's corner.
constexpr double kZoom = 0.04;
constexpr int kInset = 500000;

QImage Tracker(CTableau& t, int mode = 1, QImage image = QImage())
{
    if (image.isNull()) {
        image = QImage(QSize(440, 240), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    CDC dc;
    dc.AttachImage(&image);
    t.DrawTracker(kInset, kInset, &dc, kZoom, 0, 0, mode == 3, mode == 3 ? 1 : mode);
    dc.DeleteDC();
    return image;
}

// The pixels that are not white along a device segment (inclusive).
int Marked(const QImage& image, QPoint from, QPoint to)
{
    int count = 0;
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / std::max(steps, 1);
        count += (image.pixel(p) & 0xFFFFFF) != 0xFFFFFF;
    }
    return count;
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(TableDraw, TheTrackerAndItsDottedGrid)
{
    // 2 x 2 with spacing: the boundaries lie at device 20 + 200 across and 20 + 100 down.
    auto t = Table(2, 2, 100000, CRect(0, 0, 10000000, 5000000));
    QImage grid = Tracker(*t);
    EXPECT_GT(Marked(grid, {30, 120}, {410, 120}), 20);  // row boundary
    EXPECT_LT(Marked(grid, {30, 120}, {410, 120}), 370); // dotted, not solid
    EXPECT_GT(Marked(grid, {220, 30}, {220, 210}), 20);  // column boundary
    EXPECT_EQ(Rgb(grid, 19, 19), 0x000000u);             // the outline
    EXPECT_EQ(Rgb(grid, 15, 15), 0x000000u);             // a handle

    // One cell: the outline and the handles only.
    auto one = Table(1, 1, 100000, CRect(0, 0, 10000000, 5000000));
    QImage single = Tracker(*one);
    EXPECT_EQ(Marked(single, {30, 30}, {410, 30}) + Marked(single, {30, 120}, {410, 120}) +
                  Marked(single, {220, 30}, {220, 210}),
              0);
    EXPECT_EQ(Rgb(single, 15, 15), 0x000000u);

    // No spacing and the frames' limits shown: the cells' outlines are the grid.
    auto touching = Table(2, 2, 0, CRect(0, 0, 10000000, 5000000));
    EXPECT_EQ(Marked(Tracker(*touching), {30, 120}, {410, 120}), 0);

    // Locked: a red outline, no handles, the grid still black dots.
    t->SetLockLevel(1);
    QImage locked = Tracker(*t);
    EXPECT_EQ(Rgb(locked, 19, 19), 0xFF0000u);
    EXPECT_EQ(Rgb(locked, 15, 15), 0xFFFFFFu);
    int black = 0;
    for (int x = 30; x <= 410; ++x)
        black += Rgb(locked, x, 120) == 0x000000u;
    EXPECT_GT(black, 20);
}

TEST(TableDraw, EachMergeDropsItsOneSegment)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> block;
        int droppedRow, droppedColumn; // the segment gone: row boundary 1 in a column, or column boundary 1 in a row
    } cases[] = {
        {"horizontal (1, 0) (1, 1)", {{1, 0}, {1, 1}}, -1, 1},
        {"vertical (0, 1) (1, 1)", {{0, 1}, {1, 1}}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Table(2, 2, 100000, CRect(0, 0, 10000000, 5000000));
        std::vector<CCell*> cells;
        for (auto [r, col] : c.block)
            cells.push_back(t->FindCell(r, col));
        t->MergeCells(cells);
        const QImage image = Tracker(*t);
        // Column boundary 1 in rows 0 and 1; row boundary 1 in columns 0 and 1.
        const int column0 = Marked(image, {220, 30}, {220, 110}), column1 = Marked(image, {220, 130}, {220, 210});
        const int row0 = Marked(image, {30, 120}, {210, 120}), row1 = Marked(image, {230, 120}, {410, 120});
        EXPECT_EQ(column0 == 0, false);
        EXPECT_EQ(column1 == 0, c.droppedColumn == 1);
        EXPECT_EQ(row0 == 0, false);
        EXPECT_EQ(row1 == 0, c.droppedRow == 1);
    }
}

namespace {

// A child that notes the pass codes it is drawn with.
class PassRecorder : public CDraw {
public:
    PassRecorder() { m_rect = CRect(0, 0, 1000, 1000); }
    void Draw(int, int, CDC*, double, int, int, RECT, UINT mode, COLORREF, INT_PTR) override { passes.push_back(mode); }
    std::vector<UINT> passes;
};

} // namespace

TEST(TableDraw, CellsThenTheirBordersOverEveryNeighbour)
{
    auto t = Table(1, 2, 0, CRect(0, 0, 100000, 100000));
    auto* recorder = new PassRecorder;
    recorder->SetParent(t.get());
    t->AddChildTail(0, 0, recorder);
    QImage image(QSize(40, 40), QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    const RECT clip{0, 0, 1000000, 1000000};
    t->Draw(0, 0, &dc, kZoom, 0, 0, clip, 1, 0, 0);
    EXPECT_EQ(recorder->passes, (std::vector<UINT>{1, 0x10}));
    recorder->passes.clear();
    t->Draw(0, 0, &dc, kZoom, 0, 0, clip, 4, 0, 0); // another pass once
    EXPECT_EQ(recorder->passes, std::vector<UINT>{4});
    dc.DeleteDC();
}

// Printed or exported, a cell's text keeps its own colour: the borders' pass
// draws the borders alone, not the text again in grey over it.
TEST(TableDraw, CellTextKeepsItsColourUnderTheBordersPass)
{
    auto t = Table(1, 2, 0, CRect(0, 0, 10000000, 5000000));
    t->FindCell(0, 0)->SetText("Nom");
    t->FindCell(0, 1)->SetText("Ville");
    CSettings border;
    border.m_lineWidth = 5;
    border.m_lineColor = RGB(0, 0, 0);
    t->FindCell(0, 1)->ApplyBorder(&border);
    QImage image(QSize(440, 240), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    t->Draw(kInset, kInset, &dc, kZoom, 0, 0, RECT{-100000000, -100000000, 100000000, 100000000}, 1, 0, 0);
    dc.DeleteDC();
    // "Nom", at the first cell's top right.
    int black = 0, grey = 0;
    for (int y = 18; y < 36; ++y)
        for (int x = 180; x < 222; ++x) {
            const QRgb c = image.pixel(x, y);
            black += qGray(c) < 60;
            grey += qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 150 && qRed(c) < 240;
        }
    EXPECT_GT(black, 10) << "the text in black";
    EXPECT_LT(grey, black / 2) << "the text is not grey";
    // The second cell's border, drawn in the second pass: along its bottom edge.
    EXPECT_GT(Marked(image, {240, 218}, {400, 218}) + Marked(image, {240, 219}, {400, 219}) +
                  Marked(image, {240, 220}, {400, 220}),
              100);
}

TEST(TableDraw, ATrackerDrawnTwiceInXorLeavesNothing)
{
    auto t = Table(3, 2, 100000, CRect(0, 0, 10000000, 5000000));
    QImage blank(QSize(440, 240), QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QImage once = Tracker(*t, 3, blank);
    EXPECT_NE(once, blank);
    EXPECT_EQ(Tracker(*t, 3, once), blank);
}

TEST(TableDraw, HandlesAndBoundariesUnderTheMouse)
{
    // At zoom 1: h1 1000, h10 10000, h5 5000.
    auto t = Table(3, 4, 0, CRect(0, 0, 400000, 300000));
    struct Case {
        const char* name;
        CPoint at;
        int mode, code, selRow, selColumn;
    } cases[] = {
        {"off the corner, mode 1", {-5500, -5500}, 1, 3, -1, -1},
        {"off the corner, mode 0", {-5500, -5500}, 0, 3, -1, -1},
        {"off the corner, mode -1", {-5500, -5500}, -1, 19, -1, -1},
        {"the corner itself", {0, 0}, 1, 19, -1, -1},
        {"the top edge", {150000, 0}, 1, 13, 0, -1},
        {"the top edge, mode 0", {150000, 0}, 0, 19, -1, -1},
        {"row boundary 2", {150000, 199000}, 2, 13, 2, -1},
        {"column boundary 1", {100000, 150000}, 1, 14, -1, 1},
        {"a row and a column boundary", {100000, 100000}, 1, 13, 1, -1},
        {"the bottom-right handle", {405000, 305000}, 1, 4, -1, -1},
        {"inside a cell", {50000, 50000}, 1, 19, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->m_nSelRow = t->m_nSelCol = -1;
        EXPECT_EQ(t->HitTestHandle(c.at.x, c.at.y, 1.0, c.mode), c.code);
        EXPECT_EQ(t->m_nSelRow, c.selRow);
        EXPECT_EQ(t->m_nSelCol, c.selColumn);
    }
    int counts[2] = {};
    t->GetPolyCounts(counts, FALSE);
    EXPECT_EQ(counts[0], 18);
    EXPECT_EQ(counts[1], 9);
    std::vector<POINT> points(18);
    std::vector<int> polylines(9);
    int cursors[2] = {0, 0};
    const POINT offset{0, 0};
    t->GetPolyPoints(points.data(), polylines.data(), cursors, &offset, 0);
    EXPECT_EQ(cursors[0], 18);
    EXPECT_EQ(cursors[1], 9);
}

TEST(TableDraw, AClickPicksTheTableThenACell)
{
    auto t = Table(2, 2, 100000, CRect(0, 0, 1000000, 1000000));
    EXPECT_EQ(t->HitTestAt(200000, 200000, 0, 0, 0), t.get());
    EXPECT_EQ(t->HitTestAt(2000000, 200000, 0, 0, 0), nullptr);
    t->SetSelected(1);
    EXPECT_EQ(t->HitTestAt(200000, 200000, 0, 0, 0), t->FindCell(0, 0));
    EXPECT_EQ(t->HitTestAt(1200000, 700000, 1000000, 0, 0), t->FindCell(1, 0)); // offset table
    EXPECT_EQ(t->HitTestAt(500000, 200000, 0, 0, 0), nullptr);                  // the gap between columns
}

TEST(TableDraw, StyleGoesToEveryCellAndFillsAndOutlinesToTheTable)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    CSettings fill;
    t->GetSettings(&fill);
    fill.m_fillKind = 1;
    fill.m_fillColor = RGB(10, 20, 30);
    t->ApplySettings(fill, 14, FALSE);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            CSettings s;
            t->FindCell(r, c)->GetSettings(&s);
            EXPECT_EQ(s.m_fillColor, RGB(10, 20, 30));
        }
    CSettings own;
    t->CComplexDraw::GetSettings(&own);
    EXPECT_EQ(own.m_fillColor, RGB(10, 20, 30));

    // The text colour (group 11) goes to the cells only.
    CSettings shadow = fill;
    shadow.m_shadowColor = RGB(1, 2, 3);
    shadow.m_fillColor = RGB(200, 0, 0);
    t->ApplySettings(shadow, 11, FALSE);
    t->CComplexDraw::GetSettings(&own);
    EXPECT_EQ(own.m_fillColor, RGB(10, 20, 30));

    // The record shown is the first selected cell's.
    t->FindCell(1, 2)->ApplySettings(CSettings{}, 14, FALSE);
    t->FindCell(1, 2)->SetSelected(1);
    CSettings shown;
    t->GetSettings(&shown);
    EXPECT_EQ(shown.m_fillColor, CSettings{}.m_fillColor);
}

TEST(TableDraw, Menu592)
{
    auto t = Table(1, 1, 0, CRect(0, 0, 100000, 100000));
    ZqMenu menu;
    t->BuildContextMenu(menu);
    std::string ids;
    for (const ZqMenu::Item& item : menu.Items())
        if (item.nID)
            ids += std::to_string(item.nID) + " ";
    EXPECT_EQ(ids, "57634 57635 32775 33314 33313 51284 51299 32802 32803 32916 33215 33213 33214 33234 "
                   "33216 33217 33242 33245 33246 33237 33238 33113 33291 33293 33338 33219 33329 33330 "
                   "33347 51216 51219 51217 51218 33256 33257 33258 33259 32785 140 165 51296 32805 33264 ");
}
