// The operations command on table cells: the direction asked for a cell
// inside the table, the operation chosen in its dialog, and the computed
// field put into the cell as one undoable step.
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tables/dialogs/CDlgCalcul.h"
#include "tables/dialogs/CDlgTableau.h"
#include "tests/app/AppDialogUtil.h"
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
    WhenModal([title, step] {
        if (QApplication::activeModalWidget()->windowTitle() == title)
            step();
        else
            WhenDialogTitled(title, step);
    });
}

std::string Shown(CCell* cell)
{
    CString text;
    cell->GetText(text, 0);
    text.Remove('\xB6');
    return std::string(text);
}

TEST(CellOperations, AProductOfEarlierCellsOfTheRow)
{
    MouseScene s;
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
    table->FindCell(2, 0)->SetText("3");
    table->FindCell(2, 1)->SetText("4");
    table->FindCell(2, 2)->SetText("old");
    EXPECT_FALSE(Update(s, ID_CELL_OPERATIONS).m_bEnabled) << "the table itself, not its cells";

    // The table picked, then its bottom-right cell.
    s.Click(CPoint(350, 350));
    s.Click(CPoint(350, 350));
    ASSERT_EQ(s.Selected().size(), 1u);
    ASSERT_EQ(s.Selected()[0], table->FindCell(2, 2));
    EXPECT_TRUE(Update(s, ID_CELL_OPERATIONS).m_bEnabled);

    int tabs = 0;
    WhenDialogTitled(QString::fromUtf8("Opération mathématique"), [&] {
        ClickModal(CAskOperation::IDC_SAME_ROW);
        ClickModal(IDOK);
        WhenDialogTitled(QString::fromUtf8("Opérations mathématiques"), [&] {
            auto* bar = qobject_cast<QTabBar*>(ModalControl(CDlgCalcul::IDC_TAB));
            tabs = bar->count();
            bar->setCurrentIndex(1); // "*"
            ClickModal(IDOK);
        });
    });
    Command(s, ID_CELL_OPERATIONS);
    EXPECT_EQ(tabs, 7) << "two earlier cells: the two-operand tabs too";
    EXPECT_EQ(Shown(table->FindCell(2, 2)), "12") << "3 x 4, the old text gone";

    s.doc.m_taskStack.Undo();
    EXPECT_EQ(Shown(table->FindCell(2, 2)), "old") << "one step";
}

} // namespace
