// The table commands of the view on real tables: each change is one undo
// step, rows and columns go where the menus say, the same size with Shift
// gives tables the first one's rows and columns, a mirrored table is
// reordered rather than drawn backwards, and text pasted onto a cell fills
// the table from there; splitting needs a line taller than twice the
// spacing, and the row height dialog offers at least the spacing and 1 mm.
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "view/dialogs/tables/CDlgTableLengths.h"
#include "view/dialogs/tables/TableDialogUnits.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/tables/TableFixtures.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "view/input/MouseStates.h"
#include "tests/view/ViewFixture.h"
#include "undo/CCalendeTasks.h"
#include "undo/CTaskStack.h"
#include "undo/TransformRequest.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

using view_test::Command;
using view_test::Put;
using view_test::Update;
using view_test::ViewScene;

namespace {

// The text of a cell is its row number followed by its column number, so cell 2, 1 reads "21" and
// a moved row or column shows up in TcTexts at once. The numbers are told apart only while both
// stay below 10. Cells are laid out from 2000000 by 1000000 units each. The table is released to
// the page, so callers must not delete the pointer they get back.
CTableau* TcPutTable(ViewScene& s, int rows, int columns, int x = 1000000, int y = 1000000)
{
    auto t = table_test::Table(rows, columns, 20000, CRect(0, 0, columns * 2000000, rows * 1000000));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->FindCell(r, c)->SetText(CString(std::to_string(r).c_str()) + CString(std::to_string(c).c_str()));
    return Put(s, t.release(), x, y);
}

// The selection is emptied first, and the first cell is selected with FALSE, the others with TRUE
// so that they add to it. Cells are passed on in the order of the list, and a list may name
// several cells of one row.
void TcSelectCells(ViewScene& s, CTableau* t, std::initializer_list<std::pair<int, int>> cells)
{
    s.Page()->GetSelectionGroup()->EmptyLists();
    bool first = true;
    for (auto [r, c] : cells) {
        s.Page()->SelectObject(t->FindCell(r, c), first ? FALSE : TRUE);
        first = false;
    }
}

// Works as TcSelectCells does, for whole objects. The order of the list matters to commands that
// take the first object as the model, such as the same size command below.
void TcSelectOnly(ViewScene& s, std::initializer_list<CDraw*> objects)
{
    s.Page()->GetSelectionGroup()->EmptyLists();
    bool first = true;
    for (CDraw* p : objects) {
        s.Page()->SelectObject(p, first ? FALSE : TRUE);
        first = false;
    }
}

// Rows are joined with '/' and cells with '|', so a 2 x 2 table gives "00|01/10|11". An empty cell
// adds nothing between its bars: an empty row of three columns reads "||". The bytes are those of
// the CString, not UTF-8.
std::string TcTexts(CTableau* t)
{
    std::string out;
    for (int r = 0; r < t->GetRowCount(); ++r) {
        if (r)
            out += '/';
        for (int c = 0; c < t->GetColumnCount(); ++c) {
            CString text;
            t->FindCell(r, c)->GetText(text, 1);
            out += (c ? "|" : "") + std::string(text.GetString());
        }
    }
    return out;
}

// Shift is pressed for the lifetime of the object and released by the destructor, so the key comes
// up even when the scope is left early. The widget is not owned and must outlive the object.
struct TcShiftKeyHeld {
    explicit TcShiftKeyHeld(QWidget* w) : w(w) { QTest::keyPress(w, Qt::Key_Shift, Qt::ShiftModifier); }
    ~TcShiftKeyHeld() { QTest::keyRelease(w, Qt::Key_Shift, Qt::NoModifier); }
    QWidget* w;
};

} // namespace

// Every block that changes the first table undoes its steps before the next one starts, so each
// can compare with the same original texts. A new block must do the same.
TEST(TableCommands, RowsAndColumnsInsertedDeletedAndSortedAsOneStepEach)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 4, 3);
    const std::string original = TcTexts(t);

    // Cells in rows 2, 1 and 2: rows 2 then 1 go, in one step.
    TcSelectCells(s, t, {{2, 0}, {1, 1}, {2, 2}});
    EXPECT_TRUE(Update(s, ID_DELETE_ROW).m_bEnabled);
    Command(s, ID_DELETE_ROW);
    // Row 2 is named by two of the selected cells but must go once only: deleting twice at that
    // index would also take the row "30|31|32", which has moved up by then.
    EXPECT_EQ(TcTexts(t), "00|01|02/30|31|32");
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(TcTexts(t), original);

    // "Insérer une ligne après" on a cell of the last row; on the table
    // itself it appends too.
    TcSelectCells(s, t, {{3, 1}});
    Command(s, ID_INSERT_ROW_AFTER);
    EXPECT_EQ(t->GetRowCount(), 5);
    // With the table itself selected no cell tells which row to insert after, so the end of the
    // table is the place expected.
    TcSelectOnly(s, {t});
    Command(s, ID_INSERT_ROW_AFTER);
    EXPECT_EQ(t->GetRowCount(), 6);
    // Each new row is empty and has three columns, hence "||" after its '/'. A row inserted
    // anywhere but at the end would break up the original text.
    EXPECT_EQ(TcTexts(t), original + "/||/||") << "both new rows at the end";
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Ajouter une ligne");
    // Two insertions made two steps, so two undos are needed to get back to four rows.
    Command(s, ID_EDIT_UNDO);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(TcTexts(t), original);

    // A column inserted before the cell's column.
    TcSelectCells(s, t, {{0, 1}});
    Command(s, ID_INSERT_COLUMN_BEFORE);
    EXPECT_EQ(t->GetColumnCount(), 4);
    // Column 0 must stay first: a column inserted before it would make the text start with "|00".
    EXPECT_EQ(std::string(TcTexts(t).substr(0, 3)), "00|");
    Command(s, ID_EDIT_UNDO);

    // Sorting Z-A on the cell's column; with the table selected nothing happens.
    TcSelectCells(s, t, {{1, 2}});
    Command(s, ID_SORT_ZA);
    // The key is column 2, whose texts are 02, 12, 22 and 32 from the top. In descending order row
    // 3 comes first, and whole rows move together, so the other columns follow their key.
    EXPECT_EQ(TcTexts(t), "30|31|32/20|21|22/10|11|12/00|01|02");
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Tri");
    // Counted after the Z-A sort, so that the A-Z command on the whole table can be seen to add
    // nothing. The undo below therefore takes back the Z-A sort.
    const int done = s.Tasks().GetDoneCount();
    TcSelectOnly(s, {t});
    Command(s, ID_SORT_AZ);
    EXPECT_EQ(s.Tasks().GetDoneCount(), done);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(TcTexts(t), original);

    // A one-row table keeps its row.
    CTableau* one = TcPutTable(s, 1, 2, 1000000, 9000000);
    TcSelectCells(s, one, {{0, 0}});
    // Deleting the single row would leave a table without rows, so the item is off; of the two
    // columns one can still go.
    EXPECT_FALSE(Update(s, ID_DELETE_ROW).m_bEnabled);
    EXPECT_TRUE(Update(s, ID_DELETE_COLUMN).m_bEnabled);
}

TEST(TableCommands, MergeAndRestoreDivisionsAndSelectingARow)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 3, 3);
    TcSelectCells(s, t, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    Command(s, ID_MERGE_CELLS);
    // The top left cell lists the cells it has absorbed, not itself: a merged 2 x 2 block gives 4
    // - 1 = 3.
    EXPECT_EQ(t->FindCell(0, 0)->MergedCells().size(), 3u);
    EXPECT_TRUE(Update(s, ID_RESTORE_DIVISIONS).m_bEnabled) << "the merged cell is selected";
    Command(s, ID_RESTORE_DIVISIONS);
    EXPECT_TRUE(t->FindCell(0, 0)->MergedCells().empty());
    // The first undo takes back the restored divisions, so the merge is there again with its three
    // cells; the second takes back the merge itself.
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(t->FindCell(0, 0)->MergedCells().size(), 3u);
    Command(s, ID_EDIT_UNDO);
    EXPECT_TRUE(t->FindCell(0, 0)->MergedCells().empty());

    // "Sélectionner la ligne" from a cell: every cell of its row.
    TcSelectCells(s, t, {{2, 1}});
    Command(s, ID_SELECT_TABLE_ROW);
    EXPECT_EQ(s.Page()->GetSelectionGroup()->GetChildCount(), 3);
    Command(s, ID_SELECT_ALL_CELLS);
    // Selecting all the cells ends with the table as the single member of the selection, not with
    // nine cells in it.
    EXPECT_EQ(s.Page()->GetSelectionGroup()->GetSingleMember(), t);
}

TEST(TableCommands, SameSizeWithShiftGivesTheFirstTablesRowsAndColumnsInOneStep)
{
    ViewScene s;
    CTableau* first = TcPutTable(s, 2, 3);
    // The second argument of ResizeRow and ResizeColumn is a change, not a size: row 0 becomes
    // 400000 taller. This makes the first table's rows unequal, so copying one height everywhere
    // would not pass.
    first->ResizeRow(0, 400000);
    first->ResizeColumn(2, 700000);
    CTableau* second = TcPutTable(s, 3, 2, 1000000, 6000000);
    // Taken before the command, both for the row that must not change and for the comparison after
    // the undo. The tables share rows 0 and 1 and columns 0 and 1; the first one's widened column
    // 2 has no counterpart here.
    const std::vector<int> heights = table_test::Heights(*second), widths = table_test::Widths(*second);
    TcSelectOnly(s, {first, second});
    {
        // The braces end the key press before the checks and the undo, so only the command runs
        // with Shift down.
        TcShiftKeyHeld shift(s.Window());
        Command(s, ID_SAME_SIZE);
    }
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(second->GetRowHeight(0), first->GetRowHeight(0));
    EXPECT_EQ(second->GetRowHeight(1), first->GetRowHeight(1));
    EXPECT_EQ(second->GetRowHeight(2), heights[2]) << "a row the first table lacks keeps its height";
    EXPECT_EQ(second->GetColumnWidth(0), first->GetColumnWidth(0));
    EXPECT_EQ(second->GetColumnWidth(1), first->GetColumnWidth(1));
    s.Tasks().Undo();
    EXPECT_EQ(table_test::Heights(*second), heights);
    EXPECT_EQ(table_test::Widths(*second), widths);
}

TEST(TableCommands, AMirroredTableIsReorderedNotDrawnBackwards)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 2, 3);
    TcSelectOnly(s, {t});
    CRect before;
    t->GetRect(&before);
    const CRect place = s.Page()->GetSelectionRect();
    TransformRequest r;
    r.kind = 6;
    // A factor of -1 across and 1 down mirrors left to right: the columns change order while the
    // rows keep theirs.
    r.value1 = -1.0;
    r.value2 = 1.0;
    // The centre is the middle of the selection, less the page's selection offset. Mirroring about
    // its own middle leaves the table in place, which the comparison of the left edges and widths
    // relies on; the 2 units allowed there absorb rounding.
    r.centreX = (place.left + place.right) / 2 - s.Page()->m_ptSelectionOffset.x;
    r.centreY = (place.top + place.bottom) / 2 - s.Page()->m_ptSelectionOffset.y;
    s.view.ApplyTransformator(r);
    EXPECT_EQ(TcTexts(t), "02|01|00/12|11|10");
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    const CRect mirrored = s.Page()->GetSelectionRect();
    EXPECT_NEAR(mirrored.left, place.left, 2);
    EXPECT_NEAR(mirrored.Width(), place.Width(), 2);
    CRect after;
    t->GetRect(&after);
    // The size is compared exactly: the factors -1 and 1 have the size 1, so nothing may be
    // rounded and no negative width may be left behind.
    EXPECT_EQ(after.Size(), before.Size()) << "scaled by the factors' sizes, not flipped";
    s.Tasks().Undo();
    EXPECT_EQ(TcTexts(t), "00|01|02/10|11|12");
}

TEST(TableCommands, TextPastedOntoASelectedCellFillsTheTableFromThere)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 3, 2);
    TcSelectCells(s, t, {{1, 0}});
    // Lines become rows and semicolons separate the cells. From row 1 of three rows there is room
    // for two lines, so "Dupont;Brest" is dropped rather than adding a row.
    QGuiApplication::clipboard()->setText("Martin;Lyon\nAubert;Nantes\nDupont;Brest\n");
    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(TcTexts(t), "00|01/Martin|Lyon/Aubert|Nantes") << "the paste stops at the table's end";
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(s.Page()->GetChildCount(), 1) << "no new object";
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(TcTexts(t), "00|01/10|11/20|21");
}

TEST(TableCommands, SpacingOfATableThatFitsItselfIsOneStepWithItsRefits)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 2, 3);
    // The text and the fit mode are set directly on the table, which adds no step and does not
    // refit it. The widths read next are therefore still those from before the fit, and the single
    // step counted later belongs to the command.
    t->FindCell(0, 1)->SetText("une cellule bien plus large");
    t->m_nAutoFit = 2;
    const std::vector<int> widths = table_test::Widths(*t);
    TcSelectOnly(s, {t});
    // The handler must be set before the command, since the command does not return until its
    // dialog is closed. The lengths are typed with a decimal comma; "0,1" becomes 100000 units, as
    // checked below.
    pavo_test::WhenModal([] {
        pavo_test::TypeAndLeave(CDlgCellSpacing::IDC_SPACING, "0,1");
        pavo_test::TypeAndLeave(CDlgCellSpacing::IDC_MARGIN, "0,2");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_CELL_SPACING);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(t->GetCellSpacing(), 100000);
    EXPECT_GT(t->FindCell(1, 2)->GetMargin(), 0);
    // Fit mode 2: every column as wide as the widest.
    EXPECT_EQ(t->FindCell(0, 0)->Rect().Width(), t->FindCell(0, 1)->Rect().Width());
    EXPECT_EQ(t->FindCell(0, 2)->Rect().Width(), t->FindCell(0, 1)->Rect().Width());
    EXPECT_GT(t->FindCell(0, 0)->Rect().Width(), widths[0]) << "widened to the long text";
    // One undo has to bring back the widths, the margins and the spacing together; a refit
    // recorded as a step of its own would leave some of them changed.
    s.Tasks().Undo();
    EXPECT_EQ(table_test::Widths(*t), widths);
    EXPECT_EQ(t->FindCell(1, 2)->GetMargin(), 0);
    EXPECT_EQ(t->GetCellSpacing(), 20000);
}

TEST(TableCommands, RowHeightWithTheTableSelectedAppliesToEveryRow)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 3, 2);
    const std::vector<int> heights = table_test::Heights(*t);
    TcSelectOnly(s, {t});
    pavo_test::WhenModal([] {
        // Selecting the whole table must preset the choice for all rows. The test types a size
        // without touching that choice, so the result depends on the preset.
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgWidthRowsCols::IDC_ALL))->isChecked());
        pavo_test::TypeAndLeave(CDlgWidthRowsCols::IDC_SIZE, "2");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_ROW_HEIGHT);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Hauteur de la ligne");
    EXPECT_EQ(t->FindCell(0, 0)->Rect().Height(), t->FindCell(1, 0)->Rect().Height());
    // Equal heights alone would not show that anything happened, so the heights are also compared
    // with those from before the command.
    EXPECT_NE(table_test::Heights(*t), heights);
    s.Tasks().Undo();
    EXPECT_EQ(table_test::Heights(*t), heights);
}

TEST(TableCommands, SplittingNeedsALineTallerThanTwiceTheSpacing)
{
    // The test tables' spacing is 20000.
    const struct {
        bool column;
        int size;
        bool splits;
    } cases[] = {{false, 40000, false}, {false, 40001, true}, {true, 40000, false}, {true, 40001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column ? "column " : "row ") + std::to_string(c.size));
        // A new scene for each case keeps the count of steps at 1 and the sizes independent of the
        // previous split.
        ViewScene s;
        CTableau* t = TcPutTable(s, 3, 3);
        if (c.column)
            t->ResizeColumn(1, c.size - t->GetColumnWidth(1));
        else
            t->ResizeRow(1, c.size - t->GetRowHeight(1));
        const UINT id = c.column ? ID_SPLIT_COLUMN : ID_SPLIT_ROW;
        TcSelectCells(s, t, {{1, 1}});
        EXPECT_EQ(bool(Update(s, id).m_bEnabled), c.splits);
        if (!c.splits)
            continue;
        const std::vector<int> before = c.column ? table_test::Widths(*t) : table_test::Heights(*t);
        Command(s, id);
        const std::vector<int> after = c.column ? table_test::Widths(*t) : table_test::Heights(*t);
        // Checked with ASSERT because the next line reads the two parts at indexes 1 and 2, and
        // the comparison means nothing unless one line was added.
        ASSERT_EQ(after.size(), before.size() + 1);
        // An odd size such as 40001 has no equal whole halves: two parts of 20000 add up to 40000,
        // one short, and that is accepted.
        EXPECT_NEAR(after[1] + after[2], before[1], 1) << "the two parts share the line (an odd size's halves)";
        EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
        Command(s, ID_EDIT_UNDO);
        EXPECT_EQ(c.column ? table_test::Widths(*t) : table_test::Heights(*t), before);
    }
}

TEST(TableCommands, RowHeightDialogNeverOffersLessThanTheSpacingAndAMillimetre)
{
    ViewScene s;
    CTableau* t = TcPutTable(s, 3, 2);
    // Row 1 is brought to 50000, below the minimum of 20000 + 100000 = 120000. The dialog must
    // then offer 120000 and not the row's real height.
    t->ResizeRow(1, 50000 - t->GetRowHeight(1));
    const int minimum = t->GetCellSpacing() + 100000;
    const int other = t->GetRowHeight(0);
    TcSelectCells(s, t, {{1, 0}, {1, 1}});
    QString offered;
    // Starts as true so that the check after the command fails if the handler never ran.
    bool all = true;
    pavo_test::WhenModal([&] {
        all = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgWidthRowsCols::IDC_ALL))->isChecked();
        offered = pavo_test::ModalControl(CDlgWidthRowsCols::IDC_SIZE)->property("text").toString();
        pavo_test::TypeAndLeave(CDlgWidthRowsCols::IDC_SIZE, "0");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_ROW_HEIGHT);
    EXPECT_FALSE(all) << "cells selected: their rows only";
    EXPECT_EQ(table_dialogs::ShownToDoc(offered.replace(',', '.').toDouble()), minimum) << offered.toStdString();
    EXPECT_EQ(t->GetRowHeight(1), minimum) << "a size typed below is raised";
    EXPECT_EQ(t->GetRowHeight(0), other);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
}

// Every row and column line of a selected 4 x 4 table is taken by a press
// with Ctrl (the whole table's alternative handles) at 50 %, 100 %, 173 % and
// 400 %; Escape during the line's drag leaves the table as it was and adds
// no step.
TEST(TableLines, EveryLineIsTakenAtEveryZoomAndEscapeLeavesTheTable)
{
    for (const double factor : {0.5, 1.0, 1.73, 4.0}) {
        SCOPED_TRACE(factor);
        view_test::MouseScene s;
        ASSERT_TRUE(s.view.SetZoomFactor(factor));
        CTableau* table = table_test::Table(4, 4, 0, CRect(0, 0, 4 * 1000000, 4 * 500000)).release();
        const CPoint at = s.P(2000000, 2000000);
        const POINT pt{at.x, at.y};
        s.Page()->AddOffsetsHead(&pt);
        s.Page()->InsertObject(at.x, at.y, table, FALSE);
        table->SetParent(s.Page());
        s.Page()->SelectObject(table, FALSE);
        // Scrolls so that the table's corner is 500000 units in from the view's origin on both
        // axes, whatever the zoom.
        s.view.m_scrollOrigin = CPoint(at.x - 500000, at.y - 500000);
        const std::vector<int> heights = table_test::Heights(*table), widths = table_test::Widths(*table);
        const int done = s.Tasks().GetDoneCount();
        for (const bool rows : {true, false})
            for (int line = 1; line < 4; ++line) {
                SCOPED_TRACE(std::string(rows ? "row " : "column ") + std::to_string(line));
                // The line's middle, in canvas units.
                const CPoint mid = rows ? CPoint(2250000, line * 500000) : CPoint(line * 1000000, 1250000);
                // The fixed coordinates, 2250000 for rows and 1250000 for columns, fall between
                // the crossing lines, so a press cannot take a line of the other direction.
                const CPoint press = s.Device(at + mid);
                s.view.OnMouseMove(MK_CONTROL, press);
                s.view.OnLButtonDown(MK_LBUTTON | MK_CONTROL, press);
                EXPECT_EQ(s.view.GetMouseState(), rows ? MS_TABLE_ROWLINE_PRESSED : MS_TABLE_COLLINE_PRESSED);
                EXPECT_EQ(table->GetSelectedLine(), line);
                // The 12 is in device units, so the mouse moves as far on screen at each zoom,
                // across the line and far enough to turn the press into a drag.
                const CPoint moved = press + (rows ? CPoint(0, 12) : CPoint(12, 0));
                s.view.OnMouseMove(MK_LBUTTON | MK_CONTROL, moved);
                EXPECT_EQ(s.view.GetMouseState(), rows ? MS_TABLE_ROWLINE_DRAGGING : MS_TABLE_COLLINE_DRAGGING);
                // Escape comes while the button is still down, so its release arrives afterwards
                // with the view idle. That release must not act as a click or finish the move. The
                // same table then serves for the next line, which needs it still selected and
                // unchanged.
                s.view.OnKeyDown(VK_ESCAPE, 1, 0);
                EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
                s.view.OnLButtonUp(MK_CONTROL, moved);
                EXPECT_EQ(table_test::Heights(*table), heights);
                EXPECT_EQ(table_test::Widths(*table), widths);
                EXPECT_EQ(s.Tasks().GetDoneCount(), done);
                EXPECT_EQ(s.Selected(), std::vector<CDraw*>{table}) << "the release after Escape selects nothing else";
            }
    }
}

// "Éditer le texte" on a selected cell edits that cell in place, the caret
// where the cell was pressed (after its text here): typing reaches the cell
// alone, and the table keeps its other texts.
TEST(TableCommands, EditTextOnASelectedCellTypesIntoThatCell)
{
    view_test::MouseScene s;
    ASSERT_TRUE(s.view.SetZoomFactor(1.0));
    CTableau* t = TcPutTable(s, 2, 2);
    // Pressed at the right end of cell 1, 0, past its text: the press point
    // the command uses.
    POINT offset{};
    s.Page()->GetChildOffset(&offset, t);
    s.view.m_scrollOrigin = CPoint(offset.x - 500000, offset.y - 500000);
    // Cell 1, 0 starts 1000000 below the table's top and is about 2000000 wide, so this point is
    // 200000 under its top edge and some 40000 short of its right end.
    const CPoint press = s.Device(CPoint(offset) + CPoint(1960000, 1200000));
    s.Click(press);
    ASSERT_EQ(s.Selected(), std::vector<CDraw*>{t});
    s.Click(press);
    ASSERT_EQ(s.Selected(), std::vector<CDraw*>{t->FindCell(1, 0)}) << "a second click takes the cell";
    EXPECT_TRUE(Update(s, ID_EDIT_TEXT).m_bEnabled);
    Command(s, ID_EDIT_TEXT);
    EXPECT_EQ(s.view.GetEditedText(), t->FindCell(1, 0));
    view_test::TypeText(s.Window(), "é");
    // The typed letter is kept as the single byte E9. The '|' after it also ends the hexadecimal
    // escape; a digit there would be read as part of it.
    EXPECT_EQ(TcTexts(t), "00|01/10\xE9|11") << "in the text's code page";
}

// A click on any month of a year's calendars picks the year's group, as a
// click on any member of a group does.
TEST(TableCommands, AClickOnAMonthOfAYearPicksTheYear)
{
    view_test::MouseScene s;
    ASSERT_TRUE(s.view.SetZoomFactor(0.5));
    // The callback sets the grid of a calendar, 700000 by 600000 units.
    s.Tasks().AddTask(new CCalendrierAnnuelTask(&s.doc, 2010, 1, 1, 1, [](CTableau& t) {
        t.InitGrid(CRect(0, 0, 700000, 600000), 0, 0x0200FFFF, table_test::TestFont(), 0, 0, 0);
    }));
    // The whole year must be one child of the page, not one per month. This is asserted first
    // because the next lines take the first child as the year's group.
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    auto* year = dynamic_cast<CComplexDraw*>(s.Page()->GetNextChild(&pos));
    ASSERT_TRUE(year);
    ASSERT_EQ(year->GetComplexType(), kComplexYearCalendar);
    // The middle of a calendar: the group's box holds three across, four down.
    POINT at{};
    s.Page()->GetChildOffset(&at, year);
    CRect box;
    year->GetRect(&box);
    // GetRect gives the group's own coordinates; adding its offset on the page makes the box
    // comparable with points of the canvas.
    box.OffsetRect(at);
    s.view.m_scrollOrigin = CPoint(box.left - 200000, box.top - 200000);
    // With three calendars across, a sixth of the width is the middle of the first column; with
    // four down, an eighth of the height is the middle of the first row. The point is thus inside
    // the top left calendar.
    const CPoint middle(box.left + box.Width() / 6, box.top + box.Height() / 8);
    // The scroll origin is 200000 before the box and this point 100000 before it, so it is still
    // within the view.
    s.Click(s.Device(box.TopLeft() - CSize(100000, 100000))); // beside the year: nothing selected
    EXPECT_TRUE(s.Selected().empty());
    s.Click(s.Device(middle));
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{year});
}
