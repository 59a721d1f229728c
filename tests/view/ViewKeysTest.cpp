// Keys in the document view: nudging and restacking the selection, the
// text-block question, characters typed into a text, zoom keys.
#include "drawing/CComplexDraw.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "tests/view/MouseScene.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"
#include "undo/CTaskStack.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using view_test::Box;
using view_test::ViewScene;
using view_test::TypeText;

namespace {

// A text being edited that records what is typed into it.
class TypedText : public CTextDraw {
public:
    explicit TypedText(CRect rc) { m_rect = rc; }
    void RecalcBounds(int, int, int) override {}
    void TypeCharacter(BYTE ch, UINT nRepCnt) override { typed.insert(typed.end(), nRepCnt, ch); }
    std::vector<BYTE> typed;
};

CDraw* Place(ViewScene& s, CDraw* object, CPoint at)
{
    const POINT pt{at.x, at.y};
    s.Page()->AddOffsetsHead(&pt);
    s.Page()->InsertObject(at.x, at.y, object, TRUE);
    object->SetParent(s.Page());
    return object;
}

CPoint OffsetOf(CPage* page, CDraw* object)
{
    POINT p{};
    page->GetChildOffset(&p, object);
    return CPoint(p);
}

} // namespace

TEST(ViewKeys, ArrowsNudgeTheSelectionOneUndoStepEach)
{
    ViewScene s;
    CDraw* box = Place(s, new Box(CRect(0, 0, 2000000, 1000000)), CPoint(8000000, 9000000));
    const CPoint start = OffsetOf(s.Page(), box);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int repeat;
        CPoint move;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, {100000, 0}},
        {Qt::Key_Up, Qt::ShiftModifier, 1, {0, -1000000}},
        {Qt::Key_Left, Qt::NoModifier, 3, {-300000, 0}},
        {Qt::Key_Down, Qt::ShiftModifier, 2, {0, 2000000}},
    };
    CPoint expected = start;
    int steps = 0;
    for (const auto& c : cases) {
        if (c.repeat == 1) {
            QTest::keyClick(s.Window(), c.key, c.mods);
        } else {
            // One key message carrying a repeat count, with the modifiers of
            // the last input event: a key held down with them.
            QTest::keyPress(s.Window(), Qt::Key_F12, c.mods);
            const UINT vk = c.key == Qt::Key_Left ? VK_LEFT : VK_DOWN;
            s.view.SendMessage(WM_KEYDOWN, vk, MAKELPARAM(c.repeat, 0));
            QTest::keyRelease(s.Window(), Qt::Key_F12, c.mods);
        }
        expected += c.move;
        EXPECT_EQ(OffsetOf(s.Page(), box), expected) << c.key;
        EXPECT_EQ(s.Tasks().GetDoneCount(), ++steps);
    }
    while (s.Tasks().GetDoneCount() > 0)
        s.Tasks().Undo();
    EXPECT_EQ(OffsetOf(s.Page(), box), start);
}

// Each key moves the selected object within A B C D (front to back), one
// undo step each; the Alt cases reach past a single step. The tool-bar
// command goes the same way.
TEST(ViewKeys, ControlUpAndDownRestackTheSelection)
{
    ViewScene s;
    std::vector<CDraw*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.insert(boxes.begin(), Place(s, new Box(CRect(0, 0, 1000000, 1000000)), CPoint(8000000 + i * 500000, 9000000)));
    const auto order = [&] {
        std::string out;
        for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;) {
            CDraw* child = s.Page()->GetNextChild(&pos);
            out += char('A' + (std::find(boxes.begin(), boxes.end(), child) - boxes.begin()));
        }
        return out;
    };
    ASSERT_EQ(order(), "ABCD");
    s.Page()->SelectObject(boxes[1], FALSE);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* order;
    } cases[] = {
        {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, "ACDB"},
        {Qt::Key_Up, Qt::ControlModifier, "ACBD"},
        {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, "BACD"},
        {Qt::Key_Down, Qt::ControlModifier, "ABCD"},
    };
    int steps = 0;
    for (const auto& c : cases) {
        QTest::keyClick(s.Window(), c.key, c.mods);
        EXPECT_EQ(order(), c.order) << c.order;
        EXPECT_EQ(s.Tasks().GetDoneCount(), ++steps);
    }
    s.view.SendMessage(WM_COMMAND, 32803); // "Vers l'arrière"
    EXPECT_EQ(order(), "ACBD");
    while (s.Tasks().GetDoneCount() > 0)
        s.Tasks().Undo();
    EXPECT_EQ(order(), "ABCD");
    // Nothing selected: no step.
    s.Page()->GetSelectionGroup()->EmptyLists();
    QTest::keyClick(s.Window(), Qt::Key_Up, Qt::ControlModifier);
    s.view.SendMessage(WM_COMMAND, 51299);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
}

TEST(ViewKeys, ALetterWithNothingSelectedAsksAndNoCreatesNothing)
{
    ViewScene s;
    CMessageBoxScript boxes({IDNO});
    QTest::keyClick(s.Window(), Qt::Key_A);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Voulez-vous créer un bloc de texte ?"));
    EXPECT_EQ(boxes.Boxes()[0].type & 0xF, MB_YESNO);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(ViewKeys, TypedCharactersReachTheTextInItsCodePage)
{
    ViewScene s;
    auto* text = static_cast<TypedText*>(Place(s, new TypedText(CRect(0, 0, 3000000, 1000000)), CPoint(8000000, 9000000)));
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    const int beeps = MessageBeepCount();
    TypeText(s.Window(), QString::fromUtf8("a€œ’"));
    EXPECT_EQ(text->typed, (std::vector<BYTE>{'a', 0x80, 0x9C, 0x92}));
    EXPECT_EQ(MessageBeepCount(), beeps);
    // A character the code page cannot hold is refused with a beep.
    TypeText(s.Window(), QString::fromUtf8("Ω"));
    EXPECT_EQ(text->typed.size(), 4u);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // An auto-repeated Ctrl+Tab is left to the text.
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    msg.lParam = 0x400F0001;
    EXPECT_FALSE(s.view.PreTranslateMessage(&msg));
}

TEST(ViewKeys, ControlWithTheKeypadSignsZooms)
{
    ViewScene s;
    const double fitted = s.view.m_zoom;
    QTest::keyClick(s.Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_NEAR(s.view.m_zoom / fitted, 1.5, 0.01);
    QTest::keyClick(s.Window(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_NEAR(s.view.m_zoom / fitted, 1.0, 0.01);
}

TEST(ViewKeys, CaretKeysAtACellsEdgeTakeEditingToTheNeighbouringCell)
{
    ViewScene s;
    auto* table = new CTableau(2, 2, 0);
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    table->InitGrid(CRect(0, 0, 4000000, 2000000), 0, 0x0200FFFF, font, 0, 0, 0);
    Place(s, table, CPoint(2000000, 2000000));
    CCell* first = table->FindCell(0, 0);
    first->SetText("ab");
    s.Page()->SelectObject(first, FALSE);
    first->SetEditState(1);
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    CNewBlock* story = first->GetBlock();
    story->CaretToFrameStart(0);
    story->UpdateCaret();
    // Inside the text the caret moves; at its end the next cell is edited.
    QTest::keyClick(s.Window(), Qt::Key_Right);
    EXPECT_EQ(s.view.GetEditedText(), first);
    QTest::keyClick(s.Window(), Qt::Key_Right);
    QTest::keyClick(s.Window(), Qt::Key_Right);
    EXPECT_EQ(s.view.GetEditedText(), table->FindCell(0, 1));
    EXPECT_EQ(first->GetEditState(), 0);
    QTest::keyClick(s.Window(), Qt::Key_Down);
    EXPECT_EQ(s.view.GetEditedText(), table->FindCell(1, 1));
    QTest::keyClick(s.Window(), Qt::Key_Home); // an empty cell: at its start, the table's first cell
    EXPECT_EQ(s.view.GetEditedText(), first);
    EXPECT_TRUE(story->m_caret.IsAtStart());
}

namespace {

std::string CellText(CTableau& table, int row, int column)
{
    CString text;
    table.FindCell(row, column)->GetText(text, 0);
    return text.GetString();
}

CTableau* EditedTable(ViewScene& s, int rows, int columns)
{
    auto* table = new CTableau(rows, columns, 0);
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    table->InitGrid(CRect(0, 0, columns * 2000000, rows * 1000000), 0, 0x0200FFFF, font, 0, 0, 0);
    Place(s, table, CPoint(2000000, 2000000));
    return table;
}

void EditCell(ViewScene& s, CCell* cell, bool atEnd)
{
    if (auto* before = dynamic_cast<CCell*>(s.view.GetEditedText()); before && before != cell) {
        before->RemoveCaret();
        RECT marks{};
        before->SetEditMode(&marks, 0);
    }
    s.Page()->SelectObject(cell, FALSE);
    cell->ClearSelection();
    cell->SetEditState(1);
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    CNewBlock* story = cell->GetBlock();
    if (atEnd)
        story->GetEndPos(story->m_caret);
    else
        story->CaretToFrameStart(0);
    story->UpdateCaret();
}

} // namespace

// End first takes the caret to the end of the cell's text, where typing
// stays; a second End goes to the table's last cell, typing at its end.
// Tab goes to the next cell with its text selected, Shift+Tab back; Tab in
// the last cell adds a row and goes to its first cell; Ctrl+T types a tab.
TEST(ViewKeys, EndTabAndControlTInATableCell)
{
    ViewScene s;
    CTableau* table = EditedTable(s, 3, 3);
    table->FindCell(0, 0)->SetText("ab");
    table->FindCell(0, 1)->SetText("suite");
    table->FindCell(2, 2)->SetText("fin");
    CCell* first = table->FindCell(0, 0);
    EditCell(s, first, false);
    QTest::keyClick(s.Window(), Qt::Key_End);
    EXPECT_EQ(s.view.GetEditedText(), first);
    TypeText(s.Window(), "c");
    EXPECT_EQ(CellText(*table, 0, 0), "abc");
    QTest::keyClick(s.Window(), Qt::Key_End);
    EXPECT_EQ(s.view.GetEditedText(), table->FindCell(2, 2));
    TypeText(s.Window(), "e");
    EXPECT_EQ(CellText(*table, 2, 2), "fine");
    EXPECT_EQ(CellText(*table, 0, 0), "abc");

    EditCell(s, first, true);
    QTest::keyClick(s.Window(), Qt::Key_Tab);
    CCell* second = table->FindCell(0, 1);
    ASSERT_EQ(s.view.GetEditedText(), second);
    EXPECT_EQ(first->GetEditState(), 0);
    EXPECT_TRUE(second->HasSelection()) << "the next cell's text is selected";
    EXPECT_EQ(CellText(*table, 0, 0), "abc") << "no tab typed";
    TypeText(s.Window(), "x");
    EXPECT_EQ(CellText(*table, 0, 1), "x") << "typing replaces the selected text";
    QTest::keyClick(s.Window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(s.view.GetEditedText(), first);

    EditCell(s, first, true);
    QTest::keyPress(s.Window(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(s.Window(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyRelease(s.Window(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(s.view.GetEditedText(), first);
    // The plain text leaves tabs out: the story's own characters hold it.
    EXPECT_EQ(std::string(first->GetBlock()->GetText().GetString()).substr(0, 4), "abc\t");

    const int done = s.Tasks().GetDoneCount();
    CRect before;
    table->GetRect(&before);
    EditCell(s, table->FindCell(2, 2), true);
    QTest::keyClick(s.Window(), Qt::Key_Tab);
    ASSERT_EQ(table->GetRowCount(), 4) << "Tab in the last cell adds a row";
    EXPECT_EQ(s.Tasks().GetDoneCount(), done + 1);
    EXPECT_EQ(s.view.GetEditedText(), table->FindCell(3, 0));
    EXPECT_EQ(CellText(*table, 2, 2), "fine");
    // The new row adjoins the last one, though the cell the key left was
    // edited (its editing decorations lie around it), and the table keeps
    // its edges while its new first cell is edited.
    CRect last, added, after;
    table->FindCell(2, 2)->GetFrameRect(last);
    table->FindCell(3, 2)->GetFrameRect(added);
    table->GetRect(&after);
    EXPECT_EQ(added.top, last.bottom);
    EXPECT_EQ(added.Height(), last.Height());
    EXPECT_EQ(CRect(after.left, after.top, after.right, before.bottom), before);
    EXPECT_EQ(after.bottom, added.bottom);
}

// A letter typed on a selected cell, in the selection mode, goes into the
// cell in the text-block mode, and so do the letters after it.
TEST(ViewKeys, LettersTypedOnASelectedCellGoIntoIt)
{
    ViewScene s;
    s.app.m_mode = EditMode::Selection;
    CTableau* table = EditedTable(s, 2, 2);
    CCell* cell = table->FindCell(1, 1);
    s.Page()->SelectObject(cell, FALSE);
    TypeText(s.Window(), "Été");
    EXPECT_EQ(s.app.m_mode, EditMode::TextBlock);
    EXPECT_EQ(s.view.GetEditedText(), cell);
    EXPECT_EQ(CellText(*table, 1, 1), "\xC9t\xE9") << "in the text's code page";
    EXPECT_EQ(CellText(*table, 0, 0), "");
}
