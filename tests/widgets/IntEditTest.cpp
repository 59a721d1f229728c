/*
 * Checks an integer edit that filters keystrokes against its bounds, and a spin control that adds
 * two repeating buttons to such an edit. Keys and clicks go to the real Qt widgets, and the tests
 * read back the text, the value and the number of change notices the dialog recorded. The edit
 * judges the text a key would produce and keeps the old text when that result is out of bounds.
 * The spin tests call OnTimer themselves, so the repeat sequence is counted in ticks and needs no
 * waiting.
 */
#include "platform/win/CDialogTemplate.h"
#include "tests/widgets/UioTestUtil.h"
#include "widgets/CMIntScroll.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr UINT kEditTemplate = 9802;
// kUpId is the up button's identifier; the down button takes the next one, 3002.
constexpr int kEdit = 2001, kSpin = 2002, kUpId = 3001;

const bool editDialogRegistered = CDialogTemplate::Register(kEditTemplate, [](CDialogTemplate& t) {
    auto* grid = new QGridLayout;
    grid->addWidget(t.Edit(kEdit), 0, 0);
    grid->addWidget(t.Edit(kSpin), 1, 0);
    // An empty second column leaves room for the spin buttons, which are placed outside the edit,
    // from its right edge on.
    grid->setColumnMinimumWidth(1, 40);
    t.SetLayout(grid);
});

class IntEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(editDialogRegistered);
        dlg.Open();
        // The edit attaches to a control of the dialog, so the dialog must be open first.
        ASSERT_TRUE(edit.SubclassDlgItem(kEdit, &dlg));
        edit.Init(&dlg);
        edit.SetBoundings(0, 100);
        widget = qobject_cast<QLineEdit*>(edit.m_hWnd);
        widget->setFocus();
    }
    CString Text() const
    {
        CString s;
        edit.GetWindowText(s);
        return s;
    }
    void Type(const char* keys) { QTest::keyClicks(widget, keys); }

    uio_test::RecordingDialog dlg{kEditTemplate};
    CIntEdit edit;
    QLineEdit* widget = nullptr;
};

TEST_F(IntEditTest, DigitsWithinTheBoundsOnly)
{
    edit.SetVal(10);
    EXPECT_EQ(Text(), "10");
    QTest::keyClick(widget, Qt::Key_End);
    Type("0");
    EXPECT_EQ(Text(), "100");
    // The maximum itself is allowed.
    EXPECT_EQ(edit.GetVal(), 100);
    Type("5"); // 1005: refused
    EXPECT_EQ(Text(), "100");
    EXPECT_EQ(edit.GetVal(), 100);
    // Two keystrokes, a letter and a carriage return; neither changes the text.
    Type("x\r");
    EXPECT_EQ(Text(), "100");
    // A selected text is replaced.
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClick(widget, Qt::Key_End, Qt::ShiftModifier);
    Type("7");
    EXPECT_EQ(Text(), "7");
    EXPECT_EQ(edit.GetVal(), 7);
    // The five are 0, 5, x, the carriage return and 7. SetVal and the keys that only move the
    // caret or select add nothing.
    EXPECT_EQ(dlg.Changes(), 5); // every keystroke, accepted or refused
}

TEST_F(IntEditTest, MinusOnlyAtTheStartAndOnlyBelowZeroAllowed)
{
    edit.SetVal(5);
    QTest::keyClick(widget, Qt::Key_Home);
    Type("-");
    // Even at the start a minus is refused while no negative value is allowed.
    EXPECT_EQ(Text(), "5"); // minimum 0
    edit.SetBoundings(-50, 50);
    edit.SetVal(5);
    QTest::keyClick(widget, Qt::Key_End);
    Type("-"); // not at the start
    EXPECT_EQ(Text(), "5");
    QTest::keyClick(widget, Qt::Key_Home);
    Type("-");
    EXPECT_EQ(Text(), "-5");
    EXPECT_EQ(edit.GetVal(), -5);
    QTest::keyClick(widget, Qt::Key_Home);
    Type("-"); // a second minus
    EXPECT_EQ(Text(), "-5");
    edit.SetVal(9);
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClick(widget, Qt::Key_End, Qt::ShiftModifier);
    Type("-"); // replaces the selection: "-" alone reads as 0, within the bounds
    EXPECT_EQ(Text(), "-");
}

TEST_F(IntEditTest, DeletingDigits)
{
    edit.SetVal(7);
    QTest::keyClick(widget, Qt::Key_End);
    QTest::keyClick(widget, Qt::Key_Backspace);
    EXPECT_EQ(Text(), ""); // 0 is within 0 to 100
    EXPECT_EQ(edit.GetVal(), 0);
    QTest::keyClick(widget, Qt::Key_Backspace); // nothing before the caret
    EXPECT_EQ(Text(), "");

    edit.SetBoundings(5, 100);
    edit.SetVal(7);
    QTest::keyClick(widget, Qt::Key_End);
    QTest::keyClick(widget, Qt::Key_Backspace);
    EXPECT_EQ(Text(), "7"); // empty would be 0, below the minimum
    edit.SetVal(57);
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClick(widget, Qt::Key_Delete);
    // Without the 5 the text reads 7, which is still at least 5. Deleting the 7 as well would
    // leave an empty text that counts as 0, so the next key is refused.
    EXPECT_EQ(Text(), "7");
    QTest::keyClick(widget, Qt::Key_Delete);
    EXPECT_EQ(Text(), "7");
}

TEST_F(IntEditTest, ClickThenDigitInsertsWhereClicked)
{
    // The wider range is needed because the expected 105 would be refused under the fixture's
    // maximum of 100.
    edit.SetBoundings(0, 1000);
    edit.SetVal(15);
    int x = 0;
    // Walks right from the left edge until the caret would fall after the first digit. This finds
    // the place to click whatever the font and margins are.
    while (x < widget->width() && widget->cursorPositionAt(QPoint(x, widget->height() / 2)) < 1)
        ++x;
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, widget->height() / 2));
    ASSERT_EQ(widget->cursorPosition(), 1);
    Type("0");
    EXPECT_EQ(Text(), "105");
    EXPECT_EQ(edit.GetVal(), 105);
    // A candidate at the edit's real caret: 1005 would be refused, 150 is not.
    Type("9");
    // The caret now stands after the 0, so the 9 would make 1095, which is past 1000.
    EXPECT_EQ(Text(), "105");
}

TEST_F(IntEditTest, TextsKeepAt254Characters)
{
    edit.SetBoundings(0, 100);
    // A text of zeros has the value 0 whatever its length, so the bounds cannot be what shortens
    // it or what refuses the extra 0 below; only the length limit can.
    edit.SetWindowText(CString('0', 300));
    EXPECT_EQ(Text().GetLength(), CIntEdit::kMaxText);
    QTest::keyClick(widget, Qt::Key_End);
    Type("0");
    EXPECT_EQ(Text().GetLength(), CIntEdit::kMaxText);
}

class SpinTest : public IntEditTest {
protected:
    void SetUp() override
    {
        // The base opens the dialog that the spin attaches to, so it has to run first.
        IntEditTest::SetUp();
        ASSERT_TRUE(spin.SubclassDlgItem(kSpin, &dlg));
        // Bounds 0 to 100, starting value 50, step 2.
        ASSERT_TRUE(spin.Create(0, 100, 50, 2, kUpId, &dlg));
        // Forgets what the set-up sent, so that Changes() counts only what the test itself causes.
        dlg.sent.clear();
    }
    void TearDown() override { spin.Destroy(); }
    QWidget* Up() const { return spin.GetUpButton()->m_hWnd; }
    QWidget* Down() const { return spin.GetDownButton()->m_hWnd; }

    CMIntScroll spin;
};

TEST_F(SpinTest, ButtonsBesideTheEdit)
{
    CRect edit, up, down;
    spin.GetWindowRect(&edit);
    spin.GetUpButton()->GetWindowRect(&up);
    spin.GetDownButton()->GetWindowRect(&down);
    EXPECT_EQ(up, CRect(edit.right, edit.top, edit.right + 12, edit.top + 10));
    // Each button is 10 pixels high with one row left free between them: 0 to 10, then 11 to 21.
    // As they are stacked, the control's width grows by 12 only once.
    EXPECT_EQ(down, CRect(edit.right, edit.top + 11, edit.right + 12, edit.top + 21));
    EXPECT_EQ(spin.GetUpButton()->GetDlgCtrlID(), kUpId);
    EXPECT_EQ(spin.GetDownButton()->GetDlgCtrlID(), kUpId + 1);
    EXPECT_EQ(spin.GetControlWidth(), edit.Width() + 12);
    EXPECT_FALSE(spin.GetUpButton()->CurrentImage().isNull()); // its own drawing
}

TEST_F(SpinTest, HeldButtonRepeatsFasterAndStopsOnRelease)
{
    QTest::mousePress(Up(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spin.GetVal(), 52); // one step on the press
    EXPECT_EQ(spin.GetRepeat(), REPEAT_UP);
    EXPECT_EQ(spin.GetTimerPeriod(CMIntScroll::kFirstTimer), 400u);
    // The first timer is the delay before repeating. Its tick stops it, starts the 50 ms timer and
    // already makes a step, which counts as tick 1.
    spin.OnTimer(CMIntScroll::kFirstTimer);
    EXPECT_EQ(spin.GetTimerPeriod(CMIntScroll::kFirstTimer), 0u);
    EXPECT_EQ(spin.GetTimerPeriod(CMIntScroll::kRepeatTimer), 50u);
    EXPECT_EQ(spin.GetVal(), 54);
    // Setting the value while the button is held does not restart the tick count, so the next tick
    // is still the second.
    spin.SetVal(0);
    for (int tick = 2; tick <= 10; ++tick)
        spin.OnTimer(CMIntScroll::kRepeatTimer);
    EXPECT_EQ(spin.GetVal(), 18); // nine steps of 2
    spin.OnTimer(CMIntScroll::kRepeatTimer); // tick 11: five steps
    EXPECT_EQ(spin.GetVal(), 28);
    for (int tick = 12; tick <= 20; ++tick)
        spin.OnTimer(CMIntScroll::kRepeatTimer);
    // Ticks 12 to 18 climb by 10 from 28 to 98. Ticks 19 and 20 would give 108 and are dropped
    // whole, not cut down to 100.
    EXPECT_EQ(spin.GetVal(), 118 - 20); // 28 + 9 x 10 = 118 would pass 100: stopped short
    EXPECT_EQ(spin.GetnCount(), 20);
    EXPECT_EQ(dlg.Changes(), 21); // the press and every tick, changed or not
    QTest::mouseRelease(Up(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spin.GetRepeat(), REPEAT_NONE);
    EXPECT_EQ(spin.GetTimerPeriod(CMIntScroll::kRepeatTimer), 0u);
}

TEST_F(SpinTest, StepsStopShortOfTheBoundsAndLeavingTheButtonStops)
{
    // One step from 97 gives 99, and the next would overshoot. The maximum of 100 is therefore
    // never reached from an odd value.
    spin.SetVal(97);
    QTest::mousePress(Up(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spin.GetVal(), 99);
    spin.OnTimer(CMIntScroll::kFirstTimer);
    EXPECT_EQ(spin.GetVal(), 99); // 101 would pass the maximum
    // Leaving the button ends the repeat even though the mouse button is still down.
    QTest::mouseMove(Up(), QPoint(40, 40)); // off the button
    EXPECT_EQ(spin.GetRepeat(), REPEAT_NONE);
    EXPECT_EQ(spin.GetTimerPeriod(CMIntScroll::kRepeatTimer), 0u);
    QTest::mouseRelease(Up(), Qt::LeftButton, {}, QPoint(40, 40));

    spin.SetVal(1);
    QTest::mousePress(Down(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spin.GetVal(), 1); // -1 would pass the minimum
    // The repeat starts although the first step was refused: holding the button and changing the
    // value are separate.
    EXPECT_EQ(spin.GetRepeat(), REPEAT_DOWN);
    QTest::mouseRelease(Down(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spin.GetRepeat(), REPEAT_NONE);
}

} // namespace
