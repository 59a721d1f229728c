/*
 * Checks the numeric controls by typing, clicking and dragging, then comparing the text shown with
 * the value read back. The fixture opens one dialog and attaches a float edit, an integer edit, a
 * spin control and a combo box to its items; SetBuddy ties the spin control to the float edit,
 * where its value appears. A refused key also affects the keys after it until events are
 * processed, so processEvents separates one key sequence from the next. The unit table is tested
 * by itself, without a dialog.
 */
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CNumComboBox.h"
#include "widgets/CSpinCtrlFloat.h"
#include "widgets/CUnitTable.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CWinApp.h"
#include "platform/win/UiNumbers.h"
#include "platform/win/WinInput.h"
#include "tests/app/controls/ControlTestUtil.h"

#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using pavo_test::RecordingDialog;
using pavo_test::ScopedLocale;

constexpr UINT kNumericTemplate = 9501;
constexpr int kFloat = 1001, kSpin = 1002, kInt = 1003, kCombo = 1004;

const bool numericDialogRegistered = CDialogTemplate::Register(kNumericTemplate, [](CDialogTemplate& t) {
    auto* grid = new QGridLayout;
    grid->addWidget(t.Edit(kFloat), 0, 0);
    auto* spin = t.UpDown(kSpin);
    // The spin tests use y = 5, 20 and 35 for the up arrow, the middle and the down arrow, so they
    // depend on this height.
    spin->setFixedSize(16, 40);
    grid->addWidget(spin, 0, 1);
    grid->addWidget(t.Edit(kInt), 1, 0);
    auto* combo = t.ComboBox(kCombo, CBS_DROPDOWN | WS_TABSTOP);
    combo->addItems({"8", "10", "12"});
    grid->addWidget(combo, 2, 0);
    grid->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP), 3, 0);
    t.SetLayout(grid);
});

class NumericControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(numericDialogRegistered);
        dlg.Open();
        ASSERT_TRUE(edit.SubclassDlgItem(kFloat, &dlg));
        ASSERT_TRUE(whole.SubclassDlgItem(kInt, &dlg));
        ASSERT_TRUE(spin.SubclassDlgItem(kSpin, &dlg));
        ASSERT_TRUE(combo.SubclassDlgItem(kCombo, &dlg));
    }
    // Lets queued events reach the controls while they still exist; the members are destroyed
    // after this returns.
    void TearDown() override { QApplication::processEvents(); }

    QString text(CWnd& w)
    {
        CString s;
        w.GetWindowText(s);
        return s.ToQString();
    }
    void type(CWnd& w, const char* keys) { QTest::keyClicks(w.m_hWnd, keys); }
    // The -1 start values keep a GetSel that writes nothing from passing. An empty text counts as
    // fully selected, since 0 to 0 spans it.
    static bool allSelected(CEdit& e)
    {
        int start = -1, end = -1;
        e.GetSel(start, end);
        return start == 0 && end == e.GetWindowTextLength();
    }

    RecordingDialog dlg{kNumericTemplate};
    CEditFloat edit;
    CEditInt whole;
    CSpinCtrlFloat spin;
    CNumComboBox combo;
};

TEST_F(NumericControls, TypingKeepsOnlyAcceptableTexts)
{
    ScopedLocale french(QLocale::French);
    struct Case {
        double min;
        const char* keys;
        const char* text;
        double value;
    };
    // With "2.5" the point is refused, which leaves "2" selected and drops the 5. If the 5 got
    // through, it would replace the selection and the text would be "5".
    const Case cases[] = {
        {0, "-", "", 0},           // no sign when the minimum is not negative
        {-10, "-", "-", 0},        // a lone sign waits for the number
        {5, "-", "", 5},           // an empty text reads as a positive minimum
        {0, "2,5", "2,5", 2.5},    // the user's separator
        {0, "2.5", "2", 2},        // the other one is refused
        {0, "1 2", "12", 12},      // spaces are dropped
        {-10, "-3,25", "-3,25", -3.25},
    };
    for (const Case& c : cases) {
        edit.SetWindowText("");
        QApplication::processEvents(); // the end of the previous key sequence
        edit.SetRange(c.min, 100);
        type(edit, c.keys);
        EXPECT_EQ(text(edit), QString::fromUtf8(c.text)) << c.keys;
        EXPECT_DOUBLE_EQ(edit.GetValue(), c.value) << c.keys;
    }
}

TEST_F(NumericControls, ARefusedKeyRestoresTheTextAllSelectedAndDropsTheRest)
{
    edit.SetRange(0, 100);
    // The a is refused and the 3 after it is dropped; otherwise the 3 would replace the selected
    // "12".
    type(edit, "12a3");
    EXPECT_EQ(text(edit), "12");
    EXPECT_TRUE(allSelected(edit));
    // The loose rule accepts what starts with a number.
    EXPECT_EQ(edit.IsValidText("12a"), 0);
    EXPECT_EQ(edit.IsValidText("a12"), 2);
    EXPECT_EQ(edit.IsValidText("-"), 2);
    QApplication::processEvents();
    type(edit, "4");
    EXPECT_EQ(text(edit), "4"); // typed over the selection

    whole.SetRange(0, 100);
    type(whole, "12a");
    EXPECT_EQ(text(whole), "12");
    EXPECT_TRUE(allSelected(whole));
    QApplication::processEvents();
    // 21474836470 does not fit an int, so the 0 is refused. The text set from code is above the
    // range's 100, yet GetValue returns it unclamped.
    whole.SetWindowText("2147483647");
    type(whole, "0"); // beyond an int: refused rather than wrapped
    EXPECT_EQ(text(whole), "2147483647");
    EXPECT_EQ(whole.GetValue(), 2147483647);
}

TEST_F(NumericControls, StepStopsAtTheBoundsOrWraps)
{
    struct Case {
        const char* start;
        int count;
        BOOL wrap;
        const char* shown;
    };
    // 9.95 + 0.1 passes 10, so the step stops at 10.00 or wraps to -1.00; -0.95 - 0.1 passes -1
    // and does the same downward.
    const Case cases[] = {
        {"9.95", 1, FALSE, "10.00"}, {"9.95", 1, TRUE, "-1.00"}, {"-0.95", -1, FALSE, "-1.00"},
        {"-0.95", -1, TRUE, "10.00"}, {"0.1", -1, FALSE, "0.00"}, {"2", 3, FALSE, "2.30"},
    };
    ScopedLocale english(QLocale::English);
    edit.SetRange(-1, 10);
    // 0.1f widened to double is slightly more than 0.1, so 0.1 less one step is about -1.5e-9.
    // That has to show as 0.00, without a minus sign, and read back as exactly 0.
    edit.SetStep(double(0.1f));
    for (const Case& c : cases) {
        edit.SetWindowText(c.start);
        edit.Step(c.count, c.wrap);
        EXPECT_EQ(text(edit), c.shown) << c.start << " " << c.count;
    }
    edit.SetWindowText("0.1");
    edit.Step(-1, FALSE);
    EXPECT_EQ(edit.GetValue(), 0.0); // exactly, not a rounding residue
    ScopedLocale french(QLocale::French);
    edit.SetWindowText("0,1");
    edit.Step(-1, FALSE);
    EXPECT_EQ(text(edit), "0,00");
    edit.m_nDecimals = 0;
    edit.SetValue(2.5);
    // 2.5 lies exactly between 2 and 3 and goes to the even digit.
    EXPECT_EQ(text(edit), "2");
}

TEST_F(NumericControls, SpinWithoutBuddyAnswersZero)
{
    EXPECT_EQ(spin.GetValue(), 0.0);
    EXPECT_EQ(spin.GetStep(), 0.0);
    spin.SetValue(3); // nothing to do, nothing breaks
}

TEST_F(NumericControls, HoldingAnArrowNeverReachesItsLimit)
{
    ScopedLocale english(QLocale::English);
    // The buddy comes first: without one, SetValue has nothing to act on.
    spin.SetBuddy(&edit);
    spin.SetRange(-1000, 1000);
    spin.SetValue(1.0);
    spin.SetStep(1.0);
    auto* arrows = static_cast<CUpDownWidget*>(spin.m_hWnd);
    // Two plain steps from here would bring the arrow position to 1000, so the control has to move
    // it back for five clicks to keep working. The text counts on regardless, from 1.00 to 6.00.
    arrows->pos = 998;
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(8, 5)); // the up arrow
        EXPECT_GT(spin.GetPos(), 0);
        EXPECT_LT(spin.GetPos(), 1000);
    }
    EXPECT_EQ(text(edit), "6.00");
    arrows->pos = 2;
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(8, 35)); // the down arrow
    EXPECT_GT(spin.GetPos(), 0);
    EXPECT_EQ(text(edit), "1.00");
    EXPECT_EQ(QApplication::focusWidget(), spin.m_hWnd);
}

TEST_F(NumericControls, RightDragStepsOncePerPixelAndPutsThePointerBack)
{
    ScopedLocale english(QLocale::English);
    spin.SetBuddy(&edit);
    spin.SetRange(-100, 100);
    spin.SetValue(0);
    spin.SetStep(1.0);
    QWidget* w = spin.m_hWnd;
    const QPoint origin = w->mapToGlobal(QPoint(8, 20));
    QCursor::setPos(origin);
    QTest::mousePress(w, Qt::RightButton, {}, QPoint(8, 20));
    // Sideways: no drag starts.
    QTest::mouseMove(w, QPoint(14, 20));
    QTest::mouseMove(w, QPoint(2, 20));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Up: the first pixel only starts the drag, each later pixel steps once.
    QTest::mouseMove(w, QPoint(8, 19));
    EXPECT_EQ(CWnd::GetCapture(), &spin);
    EXPECT_EQ(text(edit), "0.00");
    // Steps count from y = 19, where the drag started: one pixel up gives 1, three more give 4.00,
    // and two back down give 2.00.
    QTest::mouseMove(w, QPoint(8, 18));
    QTest::mouseMove(w, QPoint(8, 15));
    EXPECT_EQ(text(edit), "4.00");
    QTest::mouseMove(w, QPoint(8, 17));
    EXPECT_EQ(text(edit), "2.00");
    // The pointer keeps the origin's x while dragging.
    QCursor::setPos(origin + QPoint(30, 5));
    QTest::mouseMove(w, QPoint(8, 16));
    EXPECT_EQ(QCursor::pos().x(), origin.x());
    QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(8, 16));
    EXPECT_EQ(QCursor::pos(), origin);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(dlg.Count(WM_CONTEXTMENU), 0);
}

TEST_F(NumericControls, NumberComboTakesDigitsAndTellsTheMainWindowOnReturn)
{
    CWinApp app;
    RecordingDialog main(kNumericTemplate);
    // In this message lParam holds the combo's address, so the recorder is told not to expect a
    // double.
    main.valueIsDouble = false;
    main.Open();
    app.m_pMainWnd = &main;
    QApplication::setActiveWindow(dlg.m_hWnd);
    combo.SetWindowText("1");
    const int beeps = MessageBeepCount();
    type(combo, "2a");
    EXPECT_EQ(text(combo), "12");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    QTest::keyClick(combo.m_hWnd, Qt::Key_Return);
    EXPECT_FALSE(combo.GetDroppedState());
    ASSERT_EQ(main.Count(WM_VALUECHANGED), 1);
    EXPECT_EQ(main.sent[0].wParam, WPARAM(&combo));
    EXPECT_EQ(main.sent[0].lParam, LPARAM(&combo));
    // The message goes to the application's main window and not to the dialog that contains the
    // combo.
    EXPECT_EQ(dlg.Count(WM_VALUECHANGED), 0);
}

TEST(CUnitTable, ShowsLengthsInTheCurrentUnit)
{
    ScopedLocale english(QLocale::English);
    CUnitTable units;
    EXPECT_EQ(units.GetCurrentUnitName(), "cm");
    struct Case {
        int unit;
        double length;
        const char* name;
        const char* shown;
    };
    // Lengths count 1/100000 mm: 2100000 is 21 mm, hence 210, 21.0, 2.10 and 0.0210, and 2540000
    // is one inch. The point rows work out at 2.8 points per mm. Leading blanks belong to the
    // expected text, because the formats pad to a width.
    const Case cases[] = {
        {2, 2100000, "1/10 mm", "    210"}, {5, 1000000, "pt", "  28.0"},  {5, 100000, "pt", "   2.8"},
        {0, 2100000, "mm", "  21.0"},      {1, 2100000, "cm", " 2.10"},    {3, 2100000, "m", "0.0210"},
        {4, 2540000, "po", " 1.00"},
    };
    for (const Case& c : cases) {
        units.m_nCurrentUnit = c.unit;
        EXPECT_EQ(units.GetCurrentUnitName(), c.name);
        EXPECT_EQ(FormatUiNumber(units.GetCurrentValueFormat(), units.ToCurrentUnit(c.length)), c.shown) << c.name;
    }
    units.m_nCurrentUnit = 2;
    EXPECT_EQ(units.GetCurrentPairFormat(), "(%.0f 1/10 mm, %.0f 1/10 mm)");
    EXPECT_EQ(units.FromCurrentUnit(210.9), 2109000); // truncated toward zero
    units.m_nCurrentUnit = 1;
    // This is -2100999.9 in stored units; cutting toward zero gives -2100999, where rounding down
    // would give -2101000.
    EXPECT_EQ(units.FromCurrentUnit(-2.1009999), -2100999);
    // The product, 1e18, is far beyond 32 bits, so the result is held at the largest value.
    EXPECT_EQ(units.FromCurrentUnit(1e12), INT32_MAX);
    // Valid units run from 0 to 5, so -1 and 6 are the nearest ones outside.
    for (int bad : {-1, 6, 9}) {
        units.m_nCurrentUnit = bad;
        EXPECT_THROW(units.GetCurrentUnitName(), CInvalidArgException);
        EXPECT_THROW(units.GetCurrentValueFormat(), CInvalidArgException);
        EXPECT_THROW(units.GetCurrentFactor(), CInvalidArgException);
    }
}

} // namespace
