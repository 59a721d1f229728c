// The table tasks: each undoes to the table it found and redoes to the one
// it made (the harness compares the page records), and the behaviours a
// user sees: which rows come and go, the same cells back, every cell's own
// margin back, the order of a sort, and delimited text pasted into cells.
#include "platform/win/CWinApp.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/tables/TableFixtures.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CTableauTaskPaste.h"
#include "undo/CTableauTaskPasteBlock.h"
#include "undo/CTableauTasks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace undo_test;

namespace {

// A rows x columns table of 2 x 1 cm cells at (1 cm, 1 cm) on page 1,
// each cell's text naming its place ("00", "01", ...).
CTableau* TtPutTable(UndoHarness& h, int rows, int columns, int spacing = 200000)
{
    // The rectangle is written in units a thousand times finer than the position handed to Place:
    // a cell is 2000000 wide and 1000000 high, while the 1 cm offset is 1000. A 3 x 2 table
    // therefore spans 4000000 by 3000000. Keep the two scales apart when changing either line.
    auto table = table_test::Table(rows, columns, spacing, CRect(0, 0, columns * 2000000, rows * 1000000));
    // The label is r * 10 + c, with a "0" put in front in row 0 only: cell (0, 1) gives "1" and
    // then "01", cell (1, 0) gives "10". Two digits name a cell uniquely only while there are at
    // most ten rows and ten columns.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table->FindCell(r, c)->SetText(CString(std::to_string(r * 10 + c).insert(0, r ? "" : "0").c_str()));
    return static_cast<CTableau*>(document_test::Place(*h.Page(1), table.release(), 1000, 1000));
}

// The round trip rows are lambdas without captures, so setUp cannot hand its table to make; both
// find it again here as the first child of page 1. The dynamic_cast gives null when that child is
// not a table, so a row must not put another object ahead of it.
CTableau* TtTableOf(UndoHarness& h)
{
    CPage* page = h.Page(1);
    POSITION pos = page->GetFirstChildPosition(nullptr);
    return dynamic_cast<CTableau*>(page->GetNextChild(&pos));
}

// Replaces the selection: the lists are emptied, then the first cell is selected with FALSE and
// each later one with TRUE, so that it joins those before it. For {{0, 0}, {1, 0}} the flags are
// FALSE, TRUE. The cells go to the current page, so the table has to stand on that page.
void TtSelectCells(UndoHarness& h, CTableau* t, std::initializer_list<std::pair<int, int>> cells)
{
    h.m_doc.m_pCurrentPage->GetSelectionGroup()->EmptyLists();
    bool first = true;
    for (auto [r, c] : cells) {
        h.m_doc.m_pCurrentPage->SelectObject(t->FindCell(r, c), first ? FALSE : TRUE);
        first = false;
    }
}

// A line break inside a cell reads back as a lone "\r": the paste case with "deux\r\nlignes"
// between quotes expects "deux\rlignes" from this function.
std::string TtText(CCell* cell)
{
    CString text;
    cell->GetText(text, 1);
    return std::string(text.GetString());
}

// The texts row by row: cells separated by '|', rows by '/'.
std::string TtTexts(CTableau* t)
{
    // A fresh 2 x 2 table gives "00|01/10|11", and a row of two empty cells gives "|". Cells
    // merged into another are listed too, with the text they still hold. Nothing is escaped, so
    // test texts should not contain '|' or '/'.
    std::string out;
    for (int r = 0; r < t->GetRowCount(); ++r) {
        if (r)
            out += '/';
        for (int c = 0; c < t->GetColumnCount(); ++c)
            out += (c ? "|" : "") + TtText(t->FindCell(r, c));
    }
    return out;
}

void TtSetTexts(CTableau* t, const std::vector<const char*>& texts)
{
    // Texts fill the table row by row: in a table of two columns, index 5 goes to row 5 / 2 = 2,
    // column 5 % 2 = 1. A shorter list leaves the remaining cells as they were; a longer one would
    // ask for cells outside the table.
    for (size_t i = 0; i < texts.size(); ++i)
        t->FindCell(int(i) / t->GetColumnCount(), int(i) % t->GetColumnCount())->SetText(texts[i]);
}

void TtSelectCells(UndoHarness& h, std::initializer_list<std::pair<int, int>> cells)
{
    TtSelectCells(h, TtTableOf(h), cells);
}

void TtSelectTable(UndoHarness& h) { h.Select({TtTableOf(h)}); }

// Each row is a name, a setUp that prepares table and selection, and a make that builds the task.
// Whatever setUp does to the table happens outside the undo stack and so belongs to the state that
// Undo must give back; the change under test belongs in make.
const RoundTripRow kTableTaskRows[] = {
    {"RowResizedByDragging",
     [](UndoHarness& h) {
         // The task is given the table and a distance but no row number, so the table's own
         // selection is set here before the table is selected on the page.
         TtPutTable(h, 3, 2)->SetSelection(0, 1);
         TtSelectTable(h);
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskChangeSize(&h.m_doc, TtTableOf(h), 333333, FALSE); }},
    {"ColumnMovedToTheEnd",
     [](UndoHarness& h) {
         // The task receives no table pointer, only the document, a flag and the two positions, so
         // the selection has to name the column: both cells of column 0. With three columns,
         // position 2 is the last.
         TtPutTable(h, 2, 3);
         TtSelectCells(h, {{0, 0}, {1, 0}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskDeplaceSel(&h.m_doc, TRUE, 0, 2); }},
    {"SpacingAndDifferentMargins",
     [](UndoHarness& h) {
         // Two cells get margins that differ from the others and from the new 90000. An undo that
         // wrote one common margin into the whole table would then show up in the per-cell margins
         // of TtTableState.
         CTableau* t = TtPutTable(h, 2, 2);
         t->FindCell(0, 1)->SetMargin(150000);
         t->FindCell(1, 0)->SetMargin(40000);
         TtSelectTable(h);
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskChangeCellSpacing(&h.m_doc, TtTableOf(h), 500000, 90000); }},
    {"TwoRowsAdded",
     [](UndoHarness& h) {
         // The counts are rows, then columns, so this task adds a column together with the two
         // rows: 2 x 2 becomes 4 x 3, and a single undo has to take both directions back.
         TtPutTable(h, 2, 2);
         TtSelectTable(h);
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskAddRowCol(&h.m_doc, 2, 1); }},
    {"ColumnInserted",
     [](UndoHarness& h) {
         TtPutTable(h, 2, 3);
         TtSelectCells(h, {{0, 1}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskInsRowCol(&h.m_doc, TtTableOf(h), 1, TRUE, FALSE); }},
    {"RowAppendedAfterTheLast",
     [](UndoHarness& h) {
         // Position 2 equals the row count, one past the last row index, which is how a row is
         // appended instead of inserted before an existing one. The last two flags tell column
         // from row and splitting from inserting; compare the rows before and after this one.
         TtPutTable(h, 2, 2);
         TtSelectCells(h, {{1, 0}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskInsRowCol(&h.m_doc, TtTableOf(h), 2, FALSE, FALSE); }},
    {"MiddleRowSplit",
     [](UndoHarness& h) {
         TtPutTable(h, 3, 2);
         TtSelectCells(h, {{1, 1}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskInsRowCol(&h.m_doc, TtTableOf(h), 1, FALSE, TRUE); }},
    {"ColumnDeleted",
     [](UndoHarness& h) {
         TtPutTable(h, 2, 3);
         TtSelectCells(h, {{0, 0}}); // the command empties the selection first
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskDelRowCol(&h.m_doc, TtTableOf(h), 1, TRUE); }},
    {"CellsMerged",
     [](UndoHarness& h) {
         TtPutTable(h, 3, 3);
         TtSelectCells(h, {{0, 1}, {0, 2}, {1, 1}, {1, 2}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskMerge(&h.m_doc, TtTableOf(h)); }},
    {"DivisionsRestored",
     [](UndoHarness& h) {
         // The merge is made directly on the table, so the merged block is the starting state:
         // doing the task divides it, and Undo has to merge the same four cells again.
         CTableau* t = TtPutTable(h, 3, 3);
         std::vector<CCell*> block{t->FindCell(1, 0), t->FindCell(1, 1), t->FindCell(2, 0), t->FindCell(2, 1)};
         t->MergeCells(block);
         TtSelectCells(h, {{1, 0}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskDegrade(&h.m_doc, TtTableOf(h)->FindCell(1, 0)); }},
    {"RowHeightByValue",
     [](UndoHarness& h) {
         TtPutTable(h, 3, 2);
         TtSelectCells(h, {{1, 0}});
     },
     [](UndoHarness& h) -> CTask* {
         // The arguments after the table are: TRUE for a row or FALSE for a column, the index, the
         // size, whether the size is a difference, and whether to fit to the content. Here row 1
         // goes from 1000000 to an absolute 2500000.
         return new CTableauTaskChangeWidthRowCol(&h.m_doc, TtTableOf(h), TRUE, 1, 2500000, FALSE, FALSE);
     }},
    {"ColumnWidthRelative",
     [](UndoHarness& h) {
         TtPutTable(h, 2, 3);
         TtSelectCells(h, {{0, 2}});
     },
     [](UndoHarness& h) -> CTask* {
         // With the relative flag set, the size is a signed change: column 2 is to become 700000
         // narrower, not 700000 wide.
         return new CTableauTaskChangeWidthRowCol(&h.m_doc, TtTableOf(h), FALSE, 2, -700000, TRUE, FALSE);
     }},
    {"AllColumnsFitToContent",
     [](UndoHarness& h) {
         // One long text beside single letters makes the two columns need clearly different
         // widths, so fitting changes the table and the undo has something to give back. In the
         // task, -1 as the index stands for all columns, and the fit flag makes a size needless.
         TtSetTexts(TtPutTable(h, 2, 2), {"un texte assez long", "b", "c", "d"});
         TtSelectTable(h);
     },
     [](UndoHarness& h) -> CTask* {
         return new CTableauTaskChangeWidthRowCol(&h.m_doc, TtTableOf(h), FALSE, -1, -1, FALSE, TRUE);
     }},
    {"RowsReversedWithAMergedBlock",
     [](UndoHarness& h) {
         CTableau* t = TtPutTable(h, 3, 2);
         std::vector<CCell*> block{t->FindCell(0, 0), t->FindCell(0, 1)};
         t->MergeCells(block);
         TtSelectTable(h);
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskPermuteRowCols(&h.m_doc, TRUE, FALSE); }},
    {"SortedZToA",
     [](UndoHarness& h) {
         // The second column numbers the rows, so the order of equal texts can be seen. Sorted
         // downwards on column 0 the texts run c, b, B, a and the numbers 4, 1, 3, 2: b stays
         // ahead of B because equal texts keep their order.
         TtSetTexts(TtPutTable(h, 4, 2), {"b", "1", "a", "2", "B", "3", "c", "4"});
         TtSelectCells(h, {{0, 0}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskSort(&h.m_doc, TtTableOf(h), 0, FALSE); }},
    {"DelimitedTextPasted",
     [](UndoHarness& h) {
         TtPutTable(h, 2, 2);
         TtSelectCells(h, {{0, 0}});
     },
     [](UndoHarness& h) -> CTask* { return new CTableauTaskPaste(&h.m_doc, "a;b\r\nc;d\r\n"); }},
    {"TextFramePastedOntoACell",
     [](UndoHarness& h) {
         TtPutTable(h, 2, 2);
         TtSelectCells(h, {{1, 1}});
     },
     [](UndoHarness& h) -> CTask* {
         CTableau* t = TtTableOf(h);
         // A copied cell of another table, in its own face and size.
         auto other = table_test::Table(1, 1, 0, CRect(0, 0, 3000000, 1000000));
         CCell* source = other->FindCell(0, 0);
         source->SetText("copie");
         // `other` owns the source cell and dies when this lambda returns, before AddTask performs
         // the task. The constructor must therefore take all it needs from the cell; a task that
         // kept the pointer for Do or Redo would read a destroyed object.
         CTask* task = new CTableauTaskPasteBlock(&h.m_doc, source, t, 1, 1);
         return task;
     }},
};

// What a table task changes and must give back: the bands, every cell's
// place, size, text, margin and merges, the table's rectangle, and the
// page's selection and mode. (The page record is not compared: a cell keeps
// the scalings that sized it, so a band grown and shrunk again records two.)
std::string TtTableState(UndoHarness& h)
{
    CTableau* t = TtTableOf(h);
    std::ostringstream os;
    CRect rc;
    t->GetRect(&rc);
    os << t->GetRowCount() << "x" << t->GetColumnCount() << " spacing " << t->GetCellSpacing() << " rect "
       << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "\nheights";
    for (int v : table_test::Heights(*t))
        os << " " << v;
    os << "\nwidths";
    for (int v : table_test::Widths(*t))
        os << " " << v;
    for (int r = 0; r < t->GetRowCount(); ++r)
        for (int c = 0; c < t->GetColumnCount(); ++c) {
            // Every position is recorded, including cells merged into a neighbour. Merging leaves
            // texts unchanged, so the merged count and the "away" mark are what reveal a merge
            // that was lost or not divided.
            CCell* cell = t->FindCell(r, c);
            const CRect frame = table_test::CellRect(*t, r, c);
            os << "\ncell " << r << "," << c << " [" << frame.left << "," << frame.top << "," << frame.right << ","
               << frame.bottom << "] \"" << TtText(cell) << "\" margin " << cell->GetMargin() << " merged "
               << cell->MergedCells().size() << (cell->IsMergedAway() ? " away" : "");
        }
    Snapshot snap = h.Snap();
    snap.pages.clear();
    os << "\n" << snap;
    return os.str();
}

// Has its own loop instead of the harness's TaskRoundTrip, because the states it compares are the
// texts built by TtTableState.
class TableRoundTrip : public UndoHarness, public ::testing::WithParamInterface<RoundTripRow> {};

TEST_P(TableRoundTrip, UndoAndRedoGiveBackTheTableTwice)
{
    // setUp is called without a null check, so each row of this table must supply one.
    GetParam().setUp(*this);
    const std::string before = TtTableState(*this);
    // The task is built only after `before` has been taken, so that anything its constructor
    // alters counts as part of the change. AddTask also performs the task, which is why `after`
    // can be read straight away.
    m_stack.AddTask(GetParam().make(*this));
    const std::string after = TtTableState(*this);
    // Without this check a task that did nothing would pass: before and after would be equal, and
    // each undo and redo would match them.
    EXPECT_NE(after, before) << "the task changed nothing";
    // The second round starts from what Redo left, not from the first Do. It catches a task that
    // uses up its saved state in the first undo, or whose redo builds something the next undo
    // cannot take back.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        m_stack.Undo();
        EXPECT_EQ(TtTableState(*this), before) << "after Undo";
        m_stack.Redo();
        EXPECT_EQ(TtTableState(*this), after) << "after Redo";
    }
}

// RowName supplies the suffix of each test's name. Googletest wants these suffixes unique and made
// of letters, digits and underscores, so keep the row names to that form.
INSTANTIATE_TEST_SUITE_P(TableTasks, TableRoundTrip, ::testing::ValuesIn(kTableTaskRows), RowName);

} // namespace

class TableTask : public UndoHarness {};

TEST_F(TableTask, RowsAddedAndRemovedAtTheEndAndLabelsFollowTheCounts)
{
    CTableau* t = TtPutTable(*this, 2, 2);
    TtSelectTable(*this);
    m_stack.AddTask(new CTableauTaskAddRowCol(&m_doc, 2, 0));
    EXPECT_EQ(t->GetRowCount(), 4);
    EXPECT_EQ(TtTexts(t), "00|01/10|11/|/|") << "new rows, empty";
    // Text is written into an added row outside the undo stack, so Undo must remove rows that are
    // no longer empty. After Redo the test looks at the row count alone and leaves open whether
    // "x" returns.
    t->FindCell(3, 0)->SetText("x");
    m_stack.Undo();
    EXPECT_EQ(TtTexts(t), "00|01/10|11");
    m_stack.Redo();
    EXPECT_EQ(t->GetRowCount(), 4);

    // The label depends on both counts: one row or column gives the singular, more give the
    // plural, and rows together with columns give the combined wording, even for 1 and 1.
    const struct {
        int rows, columns;
        const char* label;
    } labels[] = {{1, 0, "Ajouter une ligne"},  {2, 0, "Ajouter des lignes"},       {0, 1, "Ajouter une colonne"},
                  {0, 3, "Ajouter des colonnes"}, {1, 1, "Ajouter lignes et colonnes"}};
    for (const auto& l : labels) {
        // These tasks are built only to be asked their name; they never reach the stack, so the
        // table is not changed.
        CTableauTaskAddRowCol task(&m_doc, l.rows, l.columns);
        EXPECT_STREQ(task.GetName(), l.label) << l.rows << "," << l.columns;
    }
}

TEST_F(TableTask, ADeletedColumnComesBackAsTheSameCells)
{
    CTableau* t = TtPutTable(*this, 3, 3);
    // The pointers are kept to compare identity, not content. Undo has to put the very same cell
    // objects back, so the task must keep removed cells alive; fresh cells with equal texts would
    // fail the loop below.
    std::vector<CCell*> column{t->FindCell(0, 1), t->FindCell(1, 1), t->FindCell(2, 1)};
    TtSelectCells(*this, {{1, 1}});
    m_stack.AddTask(new CTableauTaskDelRowCol(&m_doc, t, 1, TRUE));
    EXPECT_EQ(TtTexts(t), "00|02/10|12/20|22");
    EXPECT_STREQ(m_stack.GetUndoName(), "Supprimer colonne(s)");
    m_stack.Undo();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t->FindCell(r, 1), column[size_t(r)]);
    EXPECT_EQ(TtTexts(t), "00|01|02/10|11|12/20|21|22");
}

TEST_F(TableTask, ASplitRowUndoneGivesItsHeightBack)
{
    CTableau* t = TtPutTable(*this, 3, 2);
    // An odd height cannot be halved evenly: 900001 / 2 is 450000 in integers, and twice that is
    // 900000, one short. Undo must therefore restore the height it saved and not add the two
    // halves together.
    t->ResizeRow(1, 900001);
    const std::vector<int> before = table_test::Heights(*t);
    TtSelectCells(*this, {{1, 0}});
    m_stack.AddTask(new CTableauTaskInsRowCol(&m_doc, t, 1, FALSE, TRUE));
    EXPECT_EQ(t->GetRowCount(), 4);
    EXPECT_STREQ(m_stack.GetUndoName(), "Partager une ligne");
    m_stack.Undo();
    EXPECT_EQ(table_test::Heights(*t), before);
}

TEST_F(TableTask, EveryCellGetsItsOwnMarginBack)
{
    CTableau* t = TtPutTable(*this, 2, 2);
    // Index i stands for cell (i / 2, i % 2), so 150000 belongs to (0, 1) and 40000 to (1, 0). Two
    // cells share a value and two differ, which shows up margins restored to the wrong cell.
    const int margins[] = {30000, 150000, 40000, 30000};
    for (int i = 0; i < 4; ++i)
        t->FindCell(i / 2, i % 2)->SetMargin(margins[i]);
    TtSelectTable(*this);
    m_stack.AddTask(new CTableauTaskChangeCellSpacing(&m_doc, t, -1, 90000));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t->FindCell(i / 2, i % 2)->GetMargin(), 90000);
    for (int round = 0; round < 2; ++round) {
        m_stack.Undo();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t->FindCell(i / 2, i % 2)->GetMargin(), margins[i]) << "cell " << i;
        m_stack.Redo();
        EXPECT_EQ(t->FindCell(0, 1)->GetMargin(), 90000);
    }
}

TEST_F(TableTask, SortOrdersWithoutRegardToCaseAndUndoRestoresTheOrder)
{
    CTableau* t = TtPutTable(*this, 6, 2);
    TtSetTexts(t, {"etc", "1", "été", "2", "Été", "3", "b", "4", "B", "5", "a", "6"});
    const std::string before = TtTexts(t);
    TtSelectCells(*this, {{0, 0}});
    m_stack.AddTask(new CTableauTaskSort(&m_doc, t, 0, TRUE));
    EXPECT_STREQ(m_stack.GetUndoName(), "Tri");
    // Equal texts keep their order; the order of the rest is CompareNoCase's.
    std::vector<std::pair<CString, int>> expected{{"etc", 1}, {"été", 2}, {"Été", 3}, {"b", 4}, {"B", 5}, {"a", 6}};
    // The expected order is worked out with the same CompareNoCase, because the place of "é" among
    // the other letters is that function's decision. The number beside each text is the row it
    // started in, so whole rows are checked, not only the sorted column.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
    std::string want;
    for (size_t i = 0; i < expected.size(); ++i)
        want += (i ? "/" : "") + std::string(expected[i].first.GetString()) + "|" +
                std::to_string(expected[i].second);
    EXPECT_EQ(TtTexts(t), want);
    EXPECT_EQ(TtText(t->FindCell(1, 0)) + TtText(t->FindCell(2, 0)), "bB") << "b and B are equal: kept in order";
    m_stack.Undo();
    EXPECT_EQ(TtTexts(t), before);

    m_stack.AddTask(new CTableauTaskSort(&m_doc, t, 0, FALSE));
    // Equal texts keep their order in either direction.
    EXPECT_EQ(TtText(t->FindCell(5, 0)), "a");
    // Turning the ascending result a, b, B upside down would give "Bb" here. The descending order
    // thus needs a stable sort of its own, not a reversal of the ascending one.
    EXPECT_EQ(TtText(t->FindCell(3, 0)) + TtText(t->FindCell(4, 0)), "bB");
    m_stack.Undo();
    EXPECT_EQ(TtTexts(t), before);
}

TEST_F(TableTask, ReversingRowsDividesMergedCellsAndUndoMergesThemAgain)
{
    CTableau* t = TtPutTable(*this, 3, 2);
    std::vector<CCell*> block{t->FindCell(0, 0), t->FindCell(0, 1)};
    t->MergeCells(block);
    TtSelectTable(*this);
    m_stack.AddTask(new CTableauTaskPermuteRowCols(&m_doc, TRUE, FALSE));
    // Cell (0, 1) is merged away before the task, yet its "01" reappears in the last row: the task
    // divides the block before moving the rows, and the hidden text is kept.
    EXPECT_EQ(TtTexts(t), "20|21/10|11/00|01");
    EXPECT_TRUE(t->FindCell(2, 0)->MergedCells().empty());
    m_stack.Undo();
    EXPECT_EQ(TtTexts(t), "00|01/10|11/20|21");
    // The remaining cell counts only the others it has absorbed, so a merged pair gives 1, not 2.
    EXPECT_EQ(t->FindCell(0, 0)->MergedCells().size(), 1u);
    EXPECT_TRUE(t->FindCell(0, 1)->IsMergedAway());
}

// Delimited text into a 2 x 2 table from its first cell.
TEST_F(TableTask, DelimitedTextPastedIntoCells)
{
    // Fields beyond the last column continue in the next row: "a;b;c" puts c into (1, 0). Lines
    // beyond the last row are dropped: of a, b, c, d only a and b find a row. An empty field
    // clears its cell, while a cell that no field reaches keeps its text.
    const struct {
        const char* name;
        const char* text;
        const char* after;
    } cases[] = {
        {"CR LF", "a;b\r\nc;d\r\n", "a|b/c|d"},
        {"LF only", "a;b\nc;d\n", "a|b/c|d"},
        {"CR only", "a;b\rc;d", "a|b/c|d"},
        {"no final line end", "a;b\r\nc;d", "a|b/c|d"},
        {"quoted separator and doubled quotes", "\"x;y\";\"il dit \"\"oui\"\"\"\n", "x;y|il dit \"oui\"/10|11"},
        {"line break inside quotes", "\"deux\r\nlignes\";b\nc\n", "deux\rlignes|b/c|11"},
        {"more lines than rows", "a\nb\nc\nd\n", "a|01/b|11"},
        {"more fields than columns run on", "a;b;c\n", "a|b/c|11"},
        {"a quote left open ends with its line", "\"a;b\nc;d", "a;b|01/c|d"},
        {"empty fields", ";\n;x", "|/|x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last cell's old text holds the separator and quotes.
        CTableau* t = TtPutTable(*this, 2, 2);
        t->FindCell(1, 1)->SetText("a;\"b\"");
        const std::string before = TtTexts(t);
        // Each case places one more table on the same page, so the table is passed explicitly
        // instead of being looked up as the page's first child.
        TtSelectCells(*this, t, {{0, 0}});
        m_stack.AddTask(new CTableauTaskPaste(&m_doc, c.text));
        std::string want = c.after;
        // A trailing "11" in `after` means that the last cell was not reached. That cell now holds
        // a;"b", so the ending is swapped: "a|b/c|11" becomes a|b/c|a;"b". A new case must not
        // paste a text ending in "11" into the last cell.
        if (want.size() >= 2 && want.substr(want.size() - 2) == "11")
            want = want.substr(0, want.size() - 2) + "a;\"b\"";
        EXPECT_EQ(TtTexts(t), want);
        EXPECT_STREQ(m_stack.GetUndoName(), "Coller");
        m_stack.Undo();
        EXPECT_EQ(TtTexts(t), before);
        m_stack.Redo();
        EXPECT_EQ(TtTexts(t), want);
    }
}

TEST_F(TableTask, PastedTextSplitsAtTheProfilesListSeparator)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    AfxGetApp()->SetRegistryKey("Tavix");
    AfxGetApp()->WriteProfileString("Defaults", "ListSeparator", ",");
    CTableau* t = TtPutTable(*this, 2, 2);
    TtSelectCells(*this, {{0, 0}});
    m_stack.AddTask(new CTableauTaskPaste(&m_doc, "a,b;c\n"));
    // With a comma as the separator, the semicolon is ordinary text and stays inside the second
    // cell.
    EXPECT_EQ(TtTexts(t), "a|b;c/10|11");
    AfxGetApp()->WriteProfileString("Defaults", "ListSeparator", "trop long");
    EXPECT_EQ(CTableauTaskPaste::Separator(), ';');
    // A null value removes the entry. Besides testing the default, this puts the profile back for
    // the other paste tests, which count on ';'.
    AfxGetApp()->WriteProfileString("Defaults", "ListSeparator", nullptr);
    EXPECT_EQ(CTableauTaskPaste::Separator(), ';');
}

TEST_F(TableTask, APastedFrameExchangesItsTextAndFormatsWithTheCell)
{
    CTableau* t = TtPutTable(*this, 2, 2);
    auto other = table_test::Table(1, 1, 0, CRect(0, 0, 3000000, 1000000));
    CCell* source = other->FindCell(0, 0);
    source->SetText("gras");
    CNewBlock& story = *source->GetBlock();
    CTextPos end;
    story.GetEndPos(end);
    story.SetSelection(story.MakeTextPos(0), end);
    story.SetBold(TRUE);
    story.ClearSelection();
    // Checks the premise: if the source were not bold (weight 700), the weight comparisons after
    // the paste and the undo would prove nothing.
    ASSERT_EQ(story.GetCharAttrAt(story.MakeTextPos(1)).m_logFont.lfWeight, 700);
    TtSelectCells(*this, {{1, 1}});
    m_stack.AddTask(new CTableauTaskPasteBlock(&m_doc, source, t, 1, 1));
    // The block is fetched once and read again after Undo, so the test counts on the cell keeping
    // its block while the content changes.
    CNewBlock& cell = *t->FindCell(1, 1)->GetBlock();
    EXPECT_EQ(TtText(t->FindCell(1, 1)), "gras");
    EXPECT_EQ(cell.GetCharAttrAt(cell.MakeTextPos(1)).m_logFont.lfWeight, 700);
    // Altering the source after the paste shows that Redo works from what the task holds: it must
    // bring "gras" back, not the new text.
    source->SetText("changed after the copy");
    m_stack.Undo();
    EXPECT_EQ(TtText(t->FindCell(1, 1)), "11");
    EXPECT_NE(cell.GetCharAttrAt(cell.MakeTextPos(1)).m_logFont.lfWeight, 700);
    m_stack.Redo();
    EXPECT_EQ(TtText(t->FindCell(1, 1)), "gras");
}
