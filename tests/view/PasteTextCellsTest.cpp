// Ctrl+V into the text being edited and into selected table cells, and
// Suppr on selected cells: each is one undo step, and copied cells that
// fall outside the table are left out.
#include "document/CAppClipboard.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/Clipboard.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using view_test::Command;
using view_test::Put;
using view_test::ViewScene;

namespace {

// A rows x columns table of 2 x 1 cm cells whose texts name their place.
CTableau* Table(ViewScene& s, int rows, int columns)
{
    auto* table = new CTableau;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* cell = new CCell(r, c, CSize(2000000, 1000000));
            cell->SetText(CString(std::to_string(r).c_str()) + CString(std::to_string(c).c_str()));
            const POINT at{c * 2000000, r * 1000000};
            table->AddOffsetsTail(&at);
            table->AddChildTail(at.x, at.y, cell);
            cell->SetParent(table);
        }
    table->RecalcBounds(0, 0, 0);
    return Put(s, table, 1000000, 1000000);
}

void SelectCells(ViewScene& s, CTableau* table, std::initializer_list<std::pair<int, int>> cells)
{
    s.Page()->GetSelectionGroup()->EmptyLists();
    bool first = true;
    for (auto [r, c] : cells) {
        s.Page()->SelectObject(table->FindCell(r, c), first ? FALSE : TRUE);
        first = false;
    }
}

// The texts of the table row by row, cells separated by '|', rows by '/'.
std::string Texts(CTableau* table)
{
    std::string out;
    for (int r = 0; r < table->CountCellsInColumn(-1); ++r) {
        if (r)
            out += '/';
        for (int c = 0; c < table->CountCellsInRow(-1); ++c) {
            CString text;
            table->FindCell(r, c)->GetText(text, 1);
            out += (c ? "|" : "") + std::string(text);
        }
    }
    return out;
}

} // namespace

TEST(PasteTextCells, CtrlVInsertsIntoTheEditedFrameAsOneStep)
{
    ViewScene s;
    auto* frame = Put(s, new CTextRect, 2000000, 2000000);
    frame->SetText("Bon!");
    CNewBlock& story = *frame->GetBlock();
    story.m_caret = story.MakeTextPos(3); // the text goes in at the caret, not at the end
    s.Page()->SelectObject(frame, FALSE);
    s.app.m_mode = EditMode::TextBlock;
    s.view.SetMouseState(CTavixView::kMouseEditingText);

    QGuiApplication::clipboard()->setText("jour\nle monde");
    Command(s, ID_EDIT_PASTE);
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bonjour\rle monde!\r");
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Coller");
    EXPECT_EQ(s.view.GetMouseState(), CTavixView::kMouseEditingText); // still editing
    EXPECT_EQ(s.Page()->GetChildCount(), 1);

    Command(s, ID_EDIT_UNDO);
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bon!\r");
    Command(s, ID_EDIT_REDO);
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bonjour\rle monde!\r");

    // Cut takes the selected characters to the clipboard in one step.
    story.SetSelection(story.MakeTextPos(3), story.MakeTextPos(7));
    Command(s, ID_EDIT_CUT);
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bon\rle monde!\r");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("jour"));
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Couper");
    Command(s, ID_EDIT_UNDO);
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bonjour\rle monde!\r");
    EXPECT_TRUE(frame->HasSelection()) << "the cut characters come back selected";
    story.ClearSelection();

    // Outside editing the same text is placed as a new object instead.
    s.view.SetMouseState(CTavixView::kMouseIdle);
    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_PASTE);
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bonjour\rle monde!\r");
    s.app.m_mode = EditMode::Selection;
}

TEST(PasteTextCells, CopiedCellsLandOnTheSelectedCornerAndStayInsideTheTable)
{
    ViewScene s;
    CTableau* table = Table(s, 3, 3);
    const std::string original = Texts(table);
    ASSERT_EQ(original, "00|01|02/10|11|12/20|21|22");

    // A 2 x 2 block copied, pasted with the top-left cell selected in the
    // last row: one row fits, one step.
    SelectCells(s, table, {{1, 1}, {0, 0}, {0, 1}, {1, 0}});
    Command(s, ID_EDIT_COPY);
    EXPECT_EQ(AppClipboard().GetCopiedObjectRect(nullptr), 2);
    SelectCells(s, table, {{2, 2}, {2, 1}});
    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(Texts(table), "00|01|02/10|11|12/20|00|01");
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Coller");
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(Texts(table), original);
    Command(s, ID_EDIT_REDO);
    EXPECT_EQ(Texts(table), "00|01|02/10|11|12/20|00|01");

    // One copied cell goes to the corner of the selection.
    SelectCells(s, table, {{0, 2}});
    Command(s, ID_EDIT_COPY);
    SelectCells(s, table, {{1, 1}, {2, 2}});
    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(Texts(table), "00|01|02/10|02|12/20|00|01");
    EXPECT_EQ(s.Tasks().GetDoneCount(), 2);

    // Suppr empties the selected cells' texts, as one step.
    SelectCells(s, table, {{0, 0}, {1, 1}});
    Command(s, ID_EDIT_DELETE);
    EXPECT_EQ(Texts(table), "|01|02/10||12/20|00|01");
    EXPECT_EQ(s.Tasks().GetDoneCount(), 3);
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(Texts(table), "00|01|02/10|02|12/20|00|01");

    // With a shape selected instead of cells nothing is pasted.
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.Page()->SelectObject(table, FALSE);
    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 2);
    EXPECT_EQ(s.view.GetMouseState(), CTavixView::kMouseIdle);

    // Cut cells stay in the table: only their texts leave, for the clipboard.
    SelectCells(s, table, {{0, 1}});
    Command(s, ID_EDIT_CUT);
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
    EXPECT_EQ(Texts(table), "00||02/10|02|12/20|00|01");
    EXPECT_EQ(AppClipboard().GetCopiedObjectRect(nullptr), 2);
}

TEST(PasteTextCells, CellsCopiedInAnotherInstanceLandAsObjectsThatDrawAndGo)
{
    ViewScene s;
    CTableau* table = Table(s, 2, 2);
    SelectCells(s, table, {{0, 0}, {1, 1}});
    Command(s, ID_EDIT_COPY);
    std::vector<CAppClipboard::CopiedCell> cells;
    ASSERT_TRUE(AppClipboard().GetCopiedCells(&cells));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].row * 10 + cells[1].column, 11);
    EXPECT_EQ(cells[1].text, CString("11"));

    // The private bytes as another running copy of the program finds them
    // (which has the cells' face, so it asks for no substitute).
    const CString face = table->FindCell(0, 0)->GetBlock()->m_typingCharAttr.m_logFont.lfFaceName;
    s.app.m_fontSubstitutes[face] = face;
    const QByteArray bytes = GetClipboardBytes(CAppClipboard::PrivateFormat());
    auto* data = new QMimeData;
    data->setData(ClipboardMime(CAppClipboard::PrivateFormat()), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(AppClipboard().GetCopiedCells(&cells));
    s.Page()->GetSelectionGroup()->EmptyLists();
    ASSERT_TRUE(s.Page()->Paste(6, TRUE, 300, 300));
    EXPECT_EQ(s.Page()->GetChildCount(), 3) << "the table and the two cells, apart";
    EXPECT_FALSE(s.Repainted().isNull()); // cells without their table draw
    Command(s, ID_EDIT_SELECT_ALL);
    Command(s, ID_EDIT_DELETE);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 3);
}

TEST(PasteTextCells, DeletingSelectedCellsEmptiesTheirTextsInOneStep)
{
    ViewScene s;
    CTableau* table = Table(s, 2, 2);
    const std::string original = Texts(table);
    SelectCells(s, table, {{0, 1}, {1, 0}});
    Command(s, ID_EDIT_DELETE);
    EXPECT_EQ(Texts(table), "00|/|11") << "the cells stay, their texts go";
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(Texts(table), original);
    Command(s, ID_EDIT_REDO);
    EXPECT_EQ(Texts(table), "00|/|11");
}
