// Tables: adding, inserting, splitting, deleting, restoring, resizing,
// moving, reversing and sorting rows and columns; filling cells with texts
// and a month. Every case checks the band sizes, the cells' places against
// the bands and the stored row and column of every cell.
#include "platform/afx/CException.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/tables/TableFixtures.h"
#include "text/CNewBlock.h"

#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using namespace table_test;

namespace {

// rows x columns cells of 100 x 100 with spacing 10: outer bands 105, inner 110.
std::unique_ptr<CTableau> Grid(int rows, int columns)
{
    // A table of n cells has n - 1 gaps between them, so its side is 100n + 10(n - 1). Three rows
    // give 320, which splits into bands of 105, 110 and 105, because a band carries half a gap on
    // each side that has a neighbour.
    return Table(rows, columns, 10, CRect(0, 0, columns * 110 - 10, rows * 110 - 10));
}

CString Text(CTableau& t, int r, int c)
{
    CString text;
    t.FindCell(r, c)->GetText(text, 0);
    return text;
}

// Reads the column top to bottom at the table's current row count, so a call made after a sort or
// a move shows the new order.
std::vector<CString> Column(CTableau& t, int c)
{
    std::vector<CString> v;
    for (int r = 0; r < t.GetRowCount(); ++r)
        v.push_back(Text(t, r, c));
    return v;
}

void SetColumn(CTableau& t, int c, const std::vector<const char*>& texts)
{
    for (int r = 0; r < int(texts.size()); ++r)
        t.FindCell(r, c)->SetText(texts[size_t(r)]);
}

// Where the cells of band b start and how long they are, from the band sizes.
void BandCells(const std::vector<int>& bands, int spacing, int b, int& start, int& length)
{
    // Half the gap belongs to each of the two bands that meet there; with spacing 10 that is 5.
    const int half = spacing / 2, n = int(bands.size());
    // The first cell touches the table's edge and starts at 0; a later one starts half a gap into
    // its band. With bands 105, 110, 105, cell 1 starts at 5 + 105 = 110 and cell 2 at 5 + 215 =
    // 220.
    start = b > 0 ? half : 0;
    for (int k = 0; k < b; ++k)
        start += bands[size_t(k)];
    // An outer band holds half a gap and an inner one a whole gap: 105 - 5 and 110 - 10 both leave
    // 100. A single band is first and last at once but loses the half only once.
    length = bands[size_t(b)] - (b == 0 || b == n - 1 ? half : spacing);
}

// Every cell sits at its grid place, knows it, and every free cell fills its bands.
void ExpectLaidOut(CTableau& t)
{
    // The expected places are worked out from the band sizes the table reports, so this checks
    // that cells and bands agree with each other. Tests that care about particular sizes compare
    // those separately.
    const std::vector<int> heights = Heights(t), widths = Widths(t);
    // Counting the children finds a cell left behind in the list or lost from it, which looking
    // cells up by row and column could miss.
    int children = 0;
    for (POSITION pos = t.GetFirstChildPosition(nullptr); pos; t.GetNextChild(&pos))
        ++children;
    EXPECT_EQ(children, t.GetRowCount() * t.GetColumnCount());
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColumnCount(); ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << r << ", " << c);
            CCell* pCell = t.FindCell(r, c);
            // A fatal failure leaves only this helper; the calling test goes on.
            ASSERT_NE(pCell, nullptr);
            EXPECT_EQ(pCell->GetRow(), r);
            EXPECT_EQ(pCell->GetColumn(), c);
            EXPECT_EQ(pCell->GetParent(), &t);
            int top = 0, height = 0, left = 0, width = 0;
            BandCells(heights, t.GetCellSpacing(), r, top, height);
            BandCells(widths, t.GetCellSpacing(), c, left, width);
            const CRect rc = CellRect(t, r, c);
            // The top left corner is checked for covered cells and masters too: a merge must leave
            // each cell's corner at its own grid place.
            EXPECT_EQ(rc.TopLeft(), CPoint(left, top));
            // A master spans several bands and a covered cell is not shown, so the size of one
            // band is expected only of cells outside a block.
            if (!pCell->IsMergedAway() && pCell->MergedCells().empty()) {
                EXPECT_EQ(rc.Size(), CSize(width, height));
            }
        }
}

// Appends to out without clearing it, in the order given. The callers name the block's top left
// cell first, and that is the cell they later expect to be the master.
void Select(CTableau& t, std::initializer_list<std::pair<int, int>> cells, std::vector<CCell*>& out)
{
    for (auto [r, c] : cells)
        out.push_back(t.FindCell(r, c));
}

} // namespace

TEST(TableRows, AddingRowsAndColumns)
{
    auto t = Grid(3, 2);
    ASSERT_EQ(Heights(*t), (std::vector<int>{105, 110, 105}));
    // The margin goes on one cell of the last row and the fill on the other, so the checks below
    // show that each new cell takes after the one directly above it, not after one model for the
    // whole row.
    t->FindCell(2, 1)->SetMargin(7);
    CSettings fill;
    fill.m_fillKind = 1;
    fill.m_fillColor = RGB(1, 2, 3);
    t->FindCell(2, 0)->ApplySettings(fill, 14, FALSE);
    t->AddRow(1);
    CSettings made;
    t->FindCell(3, 0)->GetSettings(&made);
    EXPECT_EQ(made.m_fillColor, RGB(1, 2, 3));
    EXPECT_STREQ(t->FindCell(3, 1)->GetBlock()->m_typingCharAttr.m_logFont.lfFaceName, "Liberation Sans");
    EXPECT_EQ(Heights(*t), (std::vector<int>{105, 110, 110, 105}));
    // The old last row turns from an outer band of 105 into an inner one of 110, so the new row
    // starts at 5 + 105 + 110 + 110 = 330.
    EXPECT_EQ(CellRect(*t, 3, 0), CRect(0, 330, 100, 430));
    EXPECT_EQ(t->FindCell(3, 1)->GetMargin(), 7); // made like the cell above
    ExpectLaidOut(*t);

    // The argument is a number of columns to append, not a position: two columns become four.
    t->AddColumn(2);
    EXPECT_EQ(Widths(*t), (std::vector<int>{105, 110, 110, 105}));
    EXPECT_EQ(CellRect(*t, 1, 3), CRect(330, 110, 430, 210));
    ExpectLaidOut(*t);
}

TEST(TableRows, InsertingAndSplittingFollowTheOuterBandRules)
{
    // A split shares out what is left once the new gap is taken. An inner band of 120 gives 60 and
    // 60, each with a content of 50. The last band of 105 has a content of 100; less a gap of 10
    // that is 90, so two contents of 45, in an inner band of 55 and an outer one of 50.
    struct Case {
        const char* name;
        int index;
        BOOL split;
        int grow; // the row at the index grown first
        std::vector<int> heights;
        int content; // the new cells' height
    } cases[] = {
        {"before the first", 0, FALSE, 0, {105, 110, 110, 105}, 100},
        {"before an inner", 1, FALSE, 0, {105, 110, 110, 105}, 100},
        {"before the last", 2, FALSE, 0, {105, 110, 110, 105}, 100},
        {"split inner 120", 1, TRUE, 10, {105, 60, 60, 105}, 50},
        {"split the last", 2, TRUE, 0, {105, 110, 55, 50}, 45},
        {"split the first", 0, TRUE, 0, {50, 55, 110, 105}, 45},
        // An odd band keeps its odd unit in the old band.
        {"split odd inner 121", 1, TRUE, 11, {105, 60, 61, 105}, 50},
        {"split the odd last", 2, TRUE, 1, {105, 110, 55, 51}, 45},
        {"split the odd first", 0, TRUE, 1, {50, 56, 110, 105}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Grid(3, 2);
        // Must come before the split, as it makes the band that is to be shared out: 110 + 11 =
        // 121 gives 60 to the new row and 61 to the old.
        if (c.grow)
            t->ResizeRow(c.index, c.grow);
        CCell* old = t->FindCell(c.index, 0);
        t->InsertRow(c.index, c.split);
        EXPECT_EQ(Heights(*t), c.heights);
        EXPECT_EQ(CellRect(*t, c.index, 1).Height(), c.content);
        // The new row takes the index and the old one moves down by one, its cells staying the
        // same objects.
        EXPECT_EQ(t->FindCell(c.index + 1, 0), old);
        ExpectLaidOut(*t);
    }
    // The column twin.
    auto t = Grid(2, 3);
    t->InsertColumn(2, TRUE);
    EXPECT_EQ(Widths(*t), (std::vector<int>{105, 110, 55, 50}));
    ExpectLaidOut(*t);
}

TEST(TableRows, BlocksCrossingAnInsertedOrDeletedBand)
{
    // A vertical block over rows 1 and 2 takes an inserted row 2 and grows one band.
    auto t = Grid(4, 2);
    std::vector<CCell*> block;
    Select(*t, {{1, 0}, {2, 0}}, block);
    t->MergeCells(block);
    CCell* master = t->FindCell(1, 0);
    t->InsertRow(2, FALSE);
    EXPECT_EQ(t->FindCell(2, 0)->GetMaster(), master);
    // The block was 100 + 10 + 100 = 210 high; the inserted band adds 110.
    EXPECT_EQ(CellRect(*t, 1, 0).Height(), 320);
    EXPECT_EQ(CellRect(*t, 1, 0).bottom, CellRect(*t, 3, 1).bottom);
    ExpectLaidOut(*t);

    // A block lying along the band: the new row gets a block as wide.
    auto u = Grid(3, 3);
    std::vector<CCell*> wide;
    Select(*u, {{1, 0}, {1, 1}}, wide);
    u->MergeCells(wide);
    u->InsertRow(1, FALSE);
    // The copied block is the one now at row 1; the original has moved down to row 2.
    EXPECT_EQ(u->FindCell(1, 1)->GetMaster(), u->FindCell(1, 0));
    EXPECT_EQ(CellRect(*u, 1, 0).Width(), 210);
    ExpectLaidOut(*u);

    // Deleting a row crossed by a two-column block shrinks its master once.
    auto d = Grid(4, 3);
    std::vector<CCell*> square;
    Select(*d, {{1, 0}, {1, 1}, {2, 0}, {2, 1}}, square);
    d->MergeCells(square);
    // Both pointers are to cells of row 1, which outlives the deletion of row 2 and can still be
    // looked at afterwards.
    CCell* top = d->FindCell(1, 0);
    CCell* right = d->FindCell(1, 1);
    d->DeleteRow(2, TRUE);
    EXPECT_EQ(Heights(*d), (std::vector<int>{105, 110, 105}));
    EXPECT_EQ(top->MergedCells(), std::vector<CCell*>{right});
    // The master goes from 210 to 210 - 110 = 100 high. Taking the band off for each of the two
    // covered cells in the deleted row would leave -10.
    EXPECT_EQ(CellRect(*d, 1, 0), CRect(0, 110, 210, 210));
    ExpectLaidOut(*d);

    // Deleting the master's row shows the cells it covered.
    auto e = Grid(3, 2);
    std::vector<CCell*> tall;
    Select(*e, {{0, 0}, {1, 0}}, tall);
    e->MergeCells(tall);
    // Found before the deletion, since this cell moves from row 1 to row 0 when its master's row
    // goes.
    CCell* freed = e->FindCell(1, 0);
    e->DeleteRow(0, TRUE);
    EXPECT_FALSE(freed->IsMergedAway());
    ExpectLaidOut(*e);
}

TEST(TableRows, DeletedBandsComeBackTheSame)
{
    // Indices 0, 1 and 2 take in the first, an inner and the last band, which differ in how much
    // of the gap they hold and in which neighbour changes its size.
    for (bool rows : {true, false})
        for (int index : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << (rows ? "row " : "column ") << index);
            auto t = Grid(3, 3);
            t->FindCell(1, 1)->SetText("milieu");
            const std::vector<int> heights = Heights(*t), widths = Widths(*t);
            std::vector<CCell*> kept, before;
            // The cells must be collected before the deletion, because FindCell no longer reaches
            // them afterwards. They are listed along the band, the order in which the restore gets
            // them back.
            for (int i = 0; i < 3; ++i)
                kept.push_back(rows ? t->FindCell(index, i) : t->FindCell(i, index));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    before.push_back(t->FindCell(r, c));
            // FALSE keeps the removed cells alive, still with the table as parent, so that the
            // same objects can be handed to the restore.
            rows ? t->DeleteRow(index, FALSE) : t->DeleteColumn(index, FALSE);
            EXPECT_EQ(rows ? t->GetRowCount() : t->GetColumnCount(), 2);
            ExpectLaidOut(*t);
            for (CCell* pCell : kept)
                EXPECT_EQ(pCell->GetParent(), t.get());
            rows ? t->RestoreRow(index, kept) : t->RestoreColumn(index, kept);
            EXPECT_EQ(Heights(*t), heights);
            EXPECT_EQ(Widths(*t), widths);
            // The comparison is of pointers: the restore has to put the very same cells back, not
            // equal copies. The list was filled row by row, hence r * 3 + c.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(t->FindCell(r, c), before[size_t(r * 3 + c)]);
            ExpectLaidOut(*t);
            // For index 1 this cell was in the deleted band, so its text has to survive outside
            // the grid.
            EXPECT_EQ(Text(*t, 1, 1), "milieu");
        }
    // Down to one row and back: the single band takes half the spacing once.
    auto t = Grid(2, 1);
    std::vector<CCell*> kept{t->FindCell(1, 0)};
    t->DeleteRow(1, FALSE);
    EXPECT_EQ(Heights(*t), std::vector<int>{105});
    t->RestoreRow(1, kept);
    EXPECT_EQ(Heights(*t), (std::vector<int>{105, 105}));
    ExpectLaidOut(*t);
}

TEST(TableRows, BoundariesAndBandSizes)
{
    auto t = Grid(3, 2);
    const CRect firstBefore = CellRect(*t, 0, 0), lastBefore = CellRect(*t, 2, 1);
    // Resizing a row changes the table's total height and moves the rows below it, while moving an
    // inner boundary, further down, keeps the total.
    t->ResizeRow(1, 30);
    EXPECT_EQ(Heights(*t), (std::vector<int>{105, 140, 105}));
    ExpectLaidOut(*t);
    t->ResizeRow(1, -30);
    EXPECT_EQ(Heights(*t), (std::vector<int>{105, 110, 105}));
    EXPECT_EQ(CellRect(*t, 2, 1), lastBefore);
    ExpectLaidOut(*t);

    // The boundary between rows 0 and 1 down by 20: row 0 grows, row 1 gives it up.
    t->MoveRowBoundary(1, 20);
    EXPECT_EQ(Heights(*t), (std::vector<int>{125, 90, 105}));
    // The cell's bottom is the band's 125 less half a gap, 120; the next row then starts at 5 +
    // 125 = 130.
    EXPECT_EQ(CellRect(*t, 0, 0), CRect(firstBefore.left, firstBefore.top, firstBefore.right, 120));
    EXPECT_EQ(CellRect(*t, 1, 1), CRect(110, 130, 210, 210));
    ExpectLaidOut(*t);
    // Boundary numbers run up to the column count, so 2 is valid in a table of two columns. There
    // is no neighbour beyond it: only the last band changes, 105 - 30 = 75, with a cell 70 wide.
    t->MoveColumnBoundary(2, -30); // the right edge in
    EXPECT_EQ(Widths(*t), (std::vector<int>{105, 75}));
    EXPECT_EQ(CellRect(*t, 1, 1).Width(), 70);

    // A block across the boundary keeps its size; its band neighbours move.
    auto u = Grid(3, 2);
    std::vector<CCell*> tall;
    Select(*u, {{0, 0}, {1, 0}}, tall);
    u->MergeCells(tall);
    u->MoveRowBoundary(1, 20);
    EXPECT_EQ(CellRect(*u, 0, 0).Height(), 210);
    EXPECT_EQ(CellRect(*u, 0, 1).Height(), 120);
    EXPECT_EQ(CellRect(*u, 1, 1).Height(), 80);
}

TEST(TableRows, MovingAndReversingBands)
{
    auto t = Grid(4, 2);
    SetColumn(*t, 0, {"a", "b", "c", "d"});
    // The different sizes show whether a height travels with its row. The bands become 105, 130,
    // 150 and 165.
    for (int r = 1; r < 4; ++r)
        t->ResizeRow(r, 20 * r); // contents 100, 120, 140, 160
    EXPECT_TRUE(t->Permute(0, 0, 2));
    EXPECT_EQ(Column(*t, 0), (std::vector<CString>{"b", "c", "a", "d"}));
    // Contents move and the half gaps are counted anew: "b" keeps 120 but is now first, so its
    // band is 125, while "a" keeps 100 and becomes an inner band of 110.
    EXPECT_EQ(Heights(*t), (std::vector<int>{125, 150, 110, 165})); // each row keeps its content
    ExpectLaidOut(*t);
    EXPECT_TRUE(t->Permute(0, 2, 0));
    EXPECT_EQ(Column(*t, 0), (std::vector<CString>{"a", "b", "c", "d"}));
    EXPECT_EQ(Heights(*t), (std::vector<int>{105, 130, 150, 165}));

    auto u = Grid(3, 3);
    for (int c = 0; c < 3; ++c)
        u->FindCell(0, c)->SetText(CString(char('a' + c)));
    u->ReverseColumns();
    EXPECT_EQ((std::vector<CString>{Text(*u, 0, 0), Text(*u, 0, 1), Text(*u, 0, 2)}),
              (std::vector<CString>{"c", "b", "a"}));
    SetColumn(*u, 0, {"x", "y", "z"});
    u->ReverseRows();
    EXPECT_EQ(Column(*u, 0), (std::vector<CString>{"z", "y", "x"}));
    ExpectLaidOut(*u);
}

namespace {

// The table a header row never leaves: every move touching row 0 is refused.
class HeaderTable : public CTableau {
public:
    using CTableau::CTableau;
    // Kind 0 stands for rows, so columns stay free to move.
    BOOL IsBandFixed(int kind, int index) override { return kind == 0 && index == 0; }
};

// The exchange sort the single sort must match.
void ReferenceSort(CTableau& t, int column, BOOL ascending, std::vector<int>& order)
{
    // Passes over neighbouring pairs until one makes no exchange. This ends only because equal
    // texts are not exchanged.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int r = 0; r + 1 < t.GetRowCount(); ++r)
            swapped = t.SortCompareSwap(r, column, ascending, order) || swapped;
    }
}

// Starting at 100 keeps these entries distinct from row indices: after a sort, 101 in front means
// that the row that began at index 1 is now first.
std::vector<int> Identity(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(100 + i);
    return v;
}

} // namespace

TEST(TableRows, SortingIgnoresCaseAndComparesCharacters)
{
    struct Case {
        std::vector<const char*> texts;
        BOOL ascending;
        std::vector<CString> sorted;
        std::vector<int> order;
    } cases[] = {
        {{"b", "A", "c"}, TRUE, {"A", "b", "c"}, {101, 100, 102}},
        {{"10", "9"}, TRUE, {"10", "9"}, {100, 101}},
        {{"b", "A", "c"}, FALSE, {"c", "b", "A"}, {102, 100, 101}},
        {{"x", "X", "a"}, TRUE, {"a", "x", "X"}, {102, 100, 101}}, // equal texts keep their order
    };
    for (const Case& c : cases) {
        auto t = Grid(int(c.texts.size()), 2);
        SetColumn(*t, 1, c.texts);
        // The sort rearranges this list along with the rows, which is how a caller learns where
        // each row came from.
        std::vector<int> order = Identity(int(c.texts.size()));
        t->SortRows(1, c.ascending, order);
        EXPECT_EQ(Column(*t, 1), c.sorted);
        EXPECT_EQ(order, c.order);
        ExpectLaidOut(*t);
    }
}

TEST(TableRows, TheSingleSortMatchesTheExchangeSortOnRandomTables)
{
    // The fixed seed gives the same tables on each run, so a failing round can be repeated.
    std::mt19937 random(113);
    const char* words[] = {"pomme", "Pomme", "poire", "abricot", "", "10", "9", "Zèbre", "zèbre", "a"};
    for (int round = 0; round < 40; ++round) {
        const int rows = 2 + int(random() % 12);
        const bool header = round % 3 == 0;
        // Builds the table directly instead of through Grid, which cannot make the derived class;
        // the measures are the same as Grid's.
        auto make = [&]() -> std::unique_ptr<CTableau> {
            auto t = header ? std::make_unique<HeaderTable>(rows, 2, 10) : std::make_unique<CTableau>(rows, 2, 10);
            t->InitGrid(CRect(0, 0, 210, rows * 110 - 10), 0, 0x0200FFFF, TestFont(), 0, 0, 0);
            return t;
        };
        auto single = make(), reference = make();
        for (int r = 0; r < rows; ++r) {
            // Drawn once and given to both tables, which must start out identical. The list holds
            // an empty text, pairs that differ only in case and enough repeats to bring up ties.
            const char* word = words[random() % std::size(words)];
            single->FindCell(r, 0)->SetText(word);
            reference->FindCell(r, 0)->SetText(word);
            single->ResizeRow(r, r); // heights tell the rows apart
            reference->ResizeRow(r, r);
        }
        // The direction alternates while the header comes every third round, so both directions
        // are met with and without a fixed first row.
        const BOOL ascending = round % 2 == 0;
        std::vector<int> a = Identity(rows), b = Identity(rows);
        single->SortRows(0, ascending, a);
        ReferenceSort(*reference, 0, ascending, b);
        SCOPED_TRACE(round);
        EXPECT_EQ(Column(*single, 0), Column(*reference, 0));
        EXPECT_EQ(a, b);
        EXPECT_EQ(Heights(*single), Heights(*reference));
        if (header) {
            // The fixed row 0 must still be first, whatever its text.
            EXPECT_EQ(a.front(), 100);
        }
        ExpectLaidOut(*single);
    }
}

TEST(TableRows, TextsAndMonths)
{
    auto t = Grid(2, 2);
    // Three texts for four cells: they fill the grid row by row, so the third lands at row 1,
    // column 0, and the last cell stays empty.
    t->SetCellTexts({"un", "deux texte plus long", "trois"});
    EXPECT_EQ(Text(*t, 0, 1), "deux texte plus long");
    EXPECT_EQ(Text(*t, 1, 0), "trois");
    EXPECT_EQ(Text(*t, 1, 1), "");
    EXPECT_GT(t->GetColumnWidth(1), t->GetColumnWidth(0)); // fitted to the longest line
    ExpectLaidOut(*t);

    // January 2007 began on a Monday.
    auto m = Grid(6, 7);
    // Months count from 0 and weeks start on Monday. The 31st is the 31st cell, index 30 = 4 * 7 +
    // 2, hence row 4, column 2.
    m->FillMonth(0, 2007, FALSE, FALSE);
    EXPECT_EQ(Text(*m, 0, 0), "1");
    EXPECT_EQ(Text(*m, 4, 2), "31");
    // March 2007 on a Thursday, under a title and the day names.
    auto n = Grid(7, 7);
    // The title and the day names take a row each, so the weeks start at row 2, and Thursday is
    // column 3.
    n->FillMonth(2, 2007, TRUE, TRUE);
    EXPECT_EQ(Text(*n, 0, 0), "Mars 2007");
    EXPECT_EQ(n->FindCell(0, 6)->GetMaster(), n->FindCell(0, 0));
    EXPECT_EQ(Text(*n, 1, 0), "Lundi");
    EXPECT_EQ(Text(*n, 1, 6), "Dimanche");
    EXPECT_EQ(Text(*n, 2, 3), "1");
    // Every column as wide as the widest (the outer ones less their half gap).
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(n->GetColumnWidth(c), n->GetColumnWidth(1));
    EXPECT_EQ(n->GetColumnWidth(6), n->GetColumnWidth(1) - 5);
}

TEST(TableRows, IndicesOutsideTheTableChangeNothing)
{
    auto t = Grid(3, 2);
    // The empty list and the two cells are deliberately wrong for restoring a row of two cells at
    // index 1 and a column of this table at index 4.
    std::vector<CCell*> none, two{t->FindCell(0, 0), t->FindCell(0, 1)};
    std::vector<int> shortOrder{0};
    const std::vector<int> heights = Heights(*t), widths = Widths(*t);
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"insert row 3", [&] { t->InsertRow(3, FALSE); }},
        {"insert column -1", [&] { t->InsertColumn(-1, TRUE); }},
        {"delete row 5", [&] { t->DeleteRow(5, TRUE); }},
        {"restore row with no cells", [&] { t->RestoreRow(1, none); }},
        {"restore column 4", [&] { t->RestoreColumn(4, two); }},
        {"boundary 4", [&] { t->MoveRowBoundary(4, 10); }},
        {"resize column 2", [&] { t->ResizeColumn(2, 10); }},
        {"permute to 3", [&] { t->Permute(0, 0, 3); }},
        {"permute kind 2", [&] { t->Permute(2, 0, 1); }},
        {"sort column 2", [&] { std::vector<int> order{0, 1, 2}; t->SortRows(2, TRUE, order); }},
        {"sort with a short order", [&] { t->SortRows(0, TRUE, shortOrder); }},
        {"add -1 rows", [&] { t->AddRow(-1); }},
        {"month 12", [&] { t->FillMonth(12, 2007, FALSE, FALSE); }},
        {"merge the last row with the next", [&] { t->MergeRowWithNext(2); }},
        {"merge the last column with the next", [&] { t->MergeColumnWithNext(1); }},
        {"unmerge a record without its final null", [&] { t->Unmerge({t->FindCell(0, 0), nullptr, t->FindCell(0, 1)}, 100, 100); }},
    };
    // The cases share one table, so each refusal must come before anything is altered; a partly
    // done change would show here and in the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), CInvalidArgException);
        EXPECT_EQ(Heights(*t), heights);
        EXPECT_EQ(Widths(*t), widths);
        ExpectLaidOut(*t);
    }
    // A table keeps at least one row, so its only row cannot be deleted.
    auto one = Grid(1, 2);
    EXPECT_THROW(one->DeleteRow(0, TRUE), CInvalidArgException);
    EXPECT_EQ(one->GetRowCount(), 1);
}
