// The operations command on table cells: the direction asked for a cell
// inside the table, the operation chosen in its dialog, and the computed
// field put into the cell as one undoable step; several cells emptied first
// in that step, and a cell beyond what a field can name refused.
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "view/dialogs/tables/CDlgCalcul.h"
#include "view/dialogs/tables/CDlgTableau.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/tables/TableFixtures.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::TypeAndLeave;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::MouseScene;
using view_test::Update;

namespace {

// Runs the step once the modal dialog on top has that caption.
void WhenDialogTitled(const QString& title, std::function<void()> step)
{
    // Title and step are captured by value because the queued step runs after this call has
    // returned. With another dialog on top the function queues itself again, so a step can be
    // registered while an earlier dialog is still closing.
    WhenModal([title, step] {
        if (QApplication::activeModalWidget()->windowTitle() == title)
            step();
        else
            WhenDialogTitled(title, step);
    });
}

std::string Shown(CCell* cell)
{
    // Takes every \xB6 character out of the cell's text, so that expected values can be written as
    // the plain characters alone.
    CString text;
    cell->GetText(text, 0);
    text.Remove('\xB6');
    return std::string(text);
}

TEST(CellOperations, AProductOfEarlierCellsOfTheRow)
{
    MouseScene s;
    // Queued ahead of both the command and the drag, since whichever of them opens the dialog
    // blocks until it is answered.
    WhenModal([] {
        TypeAndLeave(CDlgTableau::IDC_ROWS, "3");
        TypeAndLeave(CDlgTableau::IDC_COLUMNS, "3");
        ClickModal(IDOK);
    });
    Command(s, ID_INSERT_TABLE);
    s.Drag(CPoint(100, 80), {CPoint(200, 150), CPoint(400, 380)});
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    auto* table = dynamic_cast<CTableau*>(s.Page()->GetNextChild(&pos));
    ASSERT_NE(table, nullptr);
    // The two factors stand in the target's own row, to its left. The target starts with text of
    // its own, to show whether the field replaces it or follows it.
    table->FindCell(2, 0)->SetText("3");
    table->FindCell(2, 1)->SetText("4");
    table->FindCell(2, 2)->SetText("old");
    EXPECT_FALSE(Update(s, ID_CELL_OPERATIONS).m_bEnabled) << "the table itself, not its cells";

    // The table picked, then its bottom-right cell.
    s.Click(CPoint(350, 350));
    // The drag spans 300 by 300 pixels, so with three equal rows and columns the last cell covers
    // 300 to 400 horizontally and 280 to 380 vertically, and (350, 350) falls inside it.
    s.Click(CPoint(350, 350));
    ASSERT_EQ(s.Selected().size(), 1u);
    ASSERT_EQ(s.Selected()[0], table->FindCell(2, 2));
    EXPECT_TRUE(Update(s, ID_CELL_OPERATIONS).m_bEnabled);

    int tabs = 0;
    WhenDialogTitled(QString::fromUtf8("Opération mathématique"), [&] {
        ClickModal(CAskOperation::IDC_SAME_ROW);
        ClickModal(IDOK);
        // The two captions differ only by their plurals and are compared whole, so this step waits
        // for the second dialog even if the first is still on top when it is queued.
        WhenDialogTitled(QString::fromUtf8("Opérations mathématiques"), [&] {
            auto* bar = qobject_cast<QTabBar*>(ModalControl(CDlgCalcul::IDC_TAB));
            // The count is taken before OK closes the dialog, and kept in a variable of the test
            // that outlives both steps.
            tabs = bar->count();
            bar->setCurrentIndex(1); // "*"
            ClickModal(IDOK);
        });
    });
    Command(s, ID_CELL_OPERATIONS);
    EXPECT_EQ(tabs, 7) << "two earlier cells: the two-operand tabs too";
    EXPECT_EQ(Shown(table->FindCell(2, 2)), "old12") << "3 x 4 after the text a single cell keeps";

    s.doc.m_taskStack.Undo();
    EXPECT_EQ(Shown(table->FindCell(2, 2)), "old") << "one step";
}

// A rows x columns table at the page's top-left, cell (r, c) holding the
// text the maker gives.
CTableau* PutOperandsTable(MouseScene& s, int rows, int columns, std::function<std::string(int, int)> text)
{
    // Columns are 2000000 wide and rows 200000 high, so a 3 x 3 table measures 6000000 by 600000.
    // The texts go in before release() gives up the fixture's ownership and the table is put on
    // the page.
    auto t = table_test::Table(rows, columns, 20000, CRect(0, 0, columns * 2000000, rows * 200000));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->FindCell(r, c)->SetText(CString(text(r, c).c_str()));
    return view_test::Put(s, t.release(), 1000000, 1000000);
}

TEST(CellOperations, SeveralCellsAreEmptiedAndComputedInOneStep)
{
    // 1 2 3 / 4 5 6 / 7 8 9; "+" over the two earlier cells.
    const struct {
        const char* name;
        // Cells are given as (row, column), counted from 0. In one column, (1, 2) takes 4 + 5 = 9
        // and (2, 2) takes 7 + 8 = 15; in one row, (2, 1) takes 2 + 5 = 7 and (2, 2) takes 3 + 6 =
        // 9. A cell's own old value is no operand.
        std::pair<int, int> first, second;
        const char *firstSum, *secondSum;
    } cases[] = {
        {"one column: each over its row", {1, 2}, {2, 2}, "9", "15"},
        {"one row: each over its column", {2, 1}, {2, 2}, "7", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene s;
        CTableau* table = PutOperandsTable(s, 3, 3, [](int r, int col) { return std::to_string(r * 3 + col + 1); });
        CCell* first = table->FindCell(c.first.first, c.first.second);
        CCell* second = table->FindCell(c.second.first, c.second.second);
        const std::string before[] = {Shown(first), Shown(second)};
        s.Page()->SelectObject(first, FALSE);
        // TRUE adds to the selection where FALSE starts a new one, so both cells are selected when
        // the command runs.
        s.Page()->SelectObject(second, TRUE);
        // Only the operation dialog is answered. Two cells in a line settle the direction by
        // themselves, and a direction dialog here would stay open with the step waiting for
        // another caption.
        WhenDialogTitled(QString::fromUtf8("Opérations mathématiques"), [] {
            qobject_cast<QTabBar*>(ModalControl(CDlgCalcul::IDC_TAB))->setCurrentIndex(0);
            ClickModal(IDOK);
        });
        Command(s, ID_CELL_OPERATIONS);
        EXPECT_EQ(Shown(first), c.firstSum) << "the old text gone";
        EXPECT_EQ(Shown(second), c.secondSum);
        // Emptying both cells and filling both make a single task, which is why one Undo has to
        // bring back both old texts.
        EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 1);
        s.doc.m_taskStack.Undo();
        EXPECT_EQ(Shown(first), before[0]);
        EXPECT_EQ(Shown(second), before[1]);
    }
}

TEST(CellOperations, ACellBeyondRow255IsRefusedAndKeepsItsText)
{
    // Both directions are tried because the row number, 300, is too large whether the operands are
    // the cells above or the one to the left.
    for (int button : {CAskOperation::IDC_SAME_COLUMN, CAskOperation::IDC_SAME_ROW}) {
        SCOPED_TRACE(button);
        MouseScene s;
        CTableau* table = PutOperandsTable(s, 301, 2, [](int r, int) { return std::to_string(r); });
        CCell* cell = table->FindCell(300, 1);
        cell->SetText("avant");
        s.Page()->SelectObject(cell, FALSE);
        // Set up before the command so that the refusal is recorded by the script and does not
        // wait for a user.
        CMessageBoxScript boxes;
        WhenDialogTitled(QString::fromUtf8("Opération mathématique"), [button] {
            ClickModal(button);
            ClickModal(IDOK);
            WhenDialogTitled(QString::fromUtf8("Opérations mathématiques"), [] { ClickModal(IDOK); });
        });
        Command(s, ID_CELL_OPERATIONS);
        ASSERT_EQ(boxes.Count(), 1);
        CString refused;
        // The expected wording is loaded from the string table by its id, so rewording the message
        // does not break the comparison.
        refused.LoadString(IDS_OPERATION_REFUSED);
        EXPECT_EQ(boxes.Boxes()[0].text, refused);
        EXPECT_EQ(Shown(cell), "avant");
        // A refusal must leave no empty step behind, as Undo would then appear to do nothing.
        EXPECT_EQ(s.doc.m_taskStack.GetDoneCount(), 0);
    }
}

} // namespace
