// An edited graphic-text block in the view: the caret keys, typing in the
// block's code page, deleting, and the caret's blinking and repainting in
// the window's XOR mask.
#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "platform/win/WinInput.h"
#include "tests/common/TestOutput.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/graphictext/EditScripts.h"
#include "tests/text/TestAppState.h"
#include "tests/view/ViewCommands.h"
#include "text/CGlyphPool.h"

#include <QTest>
#include <gtest/gtest.h>


namespace view_test {
namespace {

using namespace graphictext_scripts;

// A block of text on the page, selected and edited, the caret at `caret`.
CTTBlock* EditedBlock(ViewScene& s, const CString& text, int caret = 0, BYTE charset = 0)
{
    CTTBlock* block = graphictext_test::MakeBlock(text, 1, 36.0, charset).release();
    Put(s, block, 3000000, 3000000);
    s.Page()->SelectObject(block, FALSE);
    s.app.m_mode = EditMode::GraphicText;
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    block->SetEditState(1);
    block->GetPositionAt(caret, TRUE);
    block->m_nCaretLine = block->CountLineBreaksBefore(block->m_posCaret);
    block->m_ptCaret = block->GetOffsetAt(block->m_posCaret);
    // Drawn once, as the page was before editing began.
    s.view.Invalidate(TRUE);
    s.Paint();
    return block;
}

Qt::Key QtKey(Key k)
{
    switch (k) {
    case kHome: return Qt::Key_Home;
    case kEnd: return Qt::Key_End;
    case kLeft: return Qt::Key_Left;
    case kRight: return Qt::Key_Right;
    case kUp: return Qt::Key_Up;
    case kDown: return Qt::Key_Down;
    }
    return Qt::Key_unknown;
}

class GraphicTextEditView : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

TEST_F(GraphicTextEditView, ScriptedMovesThroughTheKeys)
{
    for (const Script& script : MoveScripts()) {
        SCOPED_TRACE(script.name);
        ViewScene s;
        CTTBlock* b = EditedBlock(s, script.text, script.start);
        for (const Press& p : script.keys) {
            Qt::KeyboardModifiers mods = Qt::NoModifier;
            if (p.shift)
                mods |= Qt::ShiftModifier;
            if (p.ctrl)
                mods |= Qt::ControlModifier;
            for (UINT i = 0; i < p.repeat; ++i)
                QTest::keyClick(s.Window(), QtKey(p.key), mods);
        }
        EXPECT_EQ(b->GetIndexOf(b->m_posCaret), script.caret);
        EXPECT_EQ(b->m_nCaretLine, script.line);
        EXPECT_EQ(b->m_nSelCount, script.selection);
        s.app.m_mode = EditMode::Selection;
    }
}

TEST_F(GraphicTextEditView, TypingAndDeletingThroughTheKeys)
{
    {
        ViewScene s;
        CTTBlock* b = EditedBlock(s, "", 0, 238);
        const int beeps = MessageBeepCount();
        TypeText(s.Window(), QString::fromUtf8("é"));
        ASSERT_EQ(b->GetChildCount(), 2);
        EXPECT_EQ(CTTChar::AsTTChar(b->GetChildAtPos(b->FirstTextPos()))->GetCode(), 0xE9);
        EXPECT_EQ(MessageBeepCount(), beeps);
        s.app.m_mode = EditMode::Selection;
    }
    ViewScene s;
    CTTBlock* b = EditedBlock(s, "");
    const int beeps = MessageBeepCount();
    TypeText(s.Window(), QString::fromUtf8("Ω"));
    EXPECT_EQ(b->GetChildCount(), 1);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);

    TypeText(s.Window(), QString::fromUtf8("Été 2024"));
    CString text;
    b->GetText(text, 1);
    EXPECT_EQ(text, CString::FromUtf8("Été 2024"));
    // Shift+Left selects, Backspace deletes the selection.
    QTest::keyClick(s.Window(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(s.Window(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(b->m_nSelCount, -2);
    QTest::keyClick(s.Window(), Qt::Key_Backspace);
    b->GetText(text, 1);
    EXPECT_EQ(text, CString::FromUtf8("Été 20"));
    EXPECT_FALSE(b->HasSelection());
    // Delete at the end and Backspace at the start beep.
    QTest::keyClick(s.Window(), Qt::Key_Delete);
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
    QTest::keyClick(s.Window(), Qt::Key_Home);
    QTest::keyClick(s.Window(), Qt::Key_Backspace);
    EXPECT_EQ(MessageBeepCount(), beeps + 3);
    QTest::keyClick(s.Window(), Qt::Key_Delete);
    b->GetText(text, 1);
    EXPECT_EQ(text, CString::FromUtf8("té 20"));
    // Enter breaks the line.
    QTest::keyClick(s.Window(), Qt::Key_Return);
    EXPECT_EQ(b->m_nLastLine, 1);
    EXPECT_EQ(b->m_nCaretLine, 1);
    // What was typed shows as a full repaint shows it.
    EXPECT_TRUE(s.ShowsAsRepainted());
    s.app.m_mode = EditMode::Selection;
}

TEST_F(GraphicTextEditView, TheCaretBlinksInTheMask)
{
    ViewScene s;
    CTTBlock* b = EditedBlock(s, "abc", 1);
    CWindowOverlay& mask = s.Overlay();
    auto screen = [&mask] { return mask.Compose(QRect(QPoint(0, 0), mask.Size())); };
    ASSERT_TRUE(mask.IsMaskZero());
    const QImage without = screen();
    b->ShowCaret();
    ASSERT_FALSE(mask.IsMaskZero());
    const QImage shown = screen();
    EXPECT_NE(shown, without);
    // Showing it again changes nothing.
    b->ShowCaret();
    EXPECT_EQ(screen(), shown);
    // Ticks of the blink: one erases, two draw again.
    s.view.SendMessage(WM_TIMER, kTimerCaret);
    EXPECT_TRUE(mask.IsMaskZero());
    s.view.SendMessage(WM_TIMER, kTimerCaret);
    EXPECT_EQ(screen(), shown);
    // A repaint of the caret's area leaves it visible, and the next blink
    // still erases it.
    RECT caret{};
    b->GetCaretDeviceRect(&caret);
    CRect area(caret);
    area.InflateRect(4, 4);
    s.view.InvalidateRect(&area, TRUE);
    s.Paint();
    EXPECT_EQ(screen(), shown);
    s.view.SendMessage(WM_TIMER, kTimerCaret);
    EXPECT_EQ(screen(), without);
    s.view.SendMessage(WM_TIMER, kTimerCaret);
    // Hidden, it is gone; a highlight drawn twice leaves the screen as it was.
    b->RemoveCaret();
    EXPECT_EQ(screen(), without);
    const QImage before = screen();
    b->SetSelection(0, 2);
    b->InvalidateSelection(nullptr);
    EXPECT_NE(screen(), before);
    b->InvalidateSelection(nullptr);
    EXPECT_EQ(screen(), before);
    b->m_bSelectionActive = FALSE;

    // In full screen nothing is drawn.
    text_test::TestState state(AppState());
    state.fullScreen = TRUE;
    SetAppState(&state);
    b->ShowCaret();
    EXPECT_EQ(screen(), before);
    EXPECT_FALSE(b->m_caret.m_bDrawn);
    SetAppState(nullptr);
    s.app.m_mode = EditMode::Selection;
}

TEST_F(GraphicTextEditView, DoubleClickTypeSelectAndDelete)
{
    // A user double-clicks a graphic text on the page, types, selects the
    // last two characters with Shift+Left and deletes them.
    ViewScene s;
    CTTBlock* b = EditedBlock(s, "");
    b->SetEditState(0);
    s.view.SetMouseState(CTavixView::kMouseIdle);
    s.app.m_mode = EditMode::Selection;
    b->InsertChar('X');
    s.Page()->SelectObject(b, FALSE);
    POINT at{};
    s.Page()->GetChildOffset(&at, b);
    const CRect box = b->Rect();
    const CPoint middle((box.left + box.right) / 2 + at.x, (box.top + box.bottom) / 2 + at.y);
    const QPoint device(DocToDevice(middle.x - s.view.m_scrollOrigin.x, s.view.m_zoom),
                        DocToDevice(middle.y - s.view.m_scrollOrigin.y, s.view.m_zoom));
    QTest::mouseDClick(s.Window(), Qt::LeftButton, Qt::NoModifier, device);
    ASSERT_EQ(s.app.m_mode, EditMode::GraphicText);
    ASSERT_EQ(s.view.GetMouseState(), CTavixView::kMouseEditingText);
    QTest::keyClick(s.Window(), Qt::Key_Home);
    QTest::keyClick(s.Window(), Qt::Key_Delete);
    TypeText(s.Window(), QString::fromUtf8("Été 2024"));
    s.view.StartCaretTimer();
    b->ShowCaret();
    const QImage typed = s.Screen();
    typed.save(pavo_test::OutputFile("graphic-text-caret.png"));
    QTest::keyClick(s.Window(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(s.Window(), Qt::Key_Left, Qt::ShiftModifier);
    const QImage selected = s.Screen();
    selected.save(pavo_test::OutputFile("graphic-text-highlight.png"));
    EXPECT_NE(selected, typed);
    QTest::keyClick(s.Window(), Qt::Key_Delete);
    CString text;
    b->GetText(text, 1);
    EXPECT_EQ(text, CString::FromUtf8("Été 20"));
    EXPECT_TRUE(s.ShowsAsRepainted() || b->m_caret.m_bDrawn);
    s.app.m_mode = EditMode::Selection;
}

} // namespace
} // namespace view_test
