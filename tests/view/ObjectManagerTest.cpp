// The object manager (F9): its rows, selection, scrolling, reordering,
// locking and folding, driven as a user does.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "resources/CommandIds.h"
#include "platform/win/ZqMenu.h"
#include "tests/drawing/MenuSummary.h"
#include "tests/view/ViewCommands.h"
#include "undo/CGroupTask.h"
#include "undo/CTaskStack.h"
#include "view/commands/CPropertyCommands.h"
#include "app/CTavixApp.h"
#include "view/dialogs/CCtrlZorder.h"
#include "view/dialogs/CDlgProperty.h"
#include "view/dialogs/CDlgZorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <gtest/gtest.h>

namespace manager_test {

using view_test::Command;
using view_test::ViewScene;

// Document units to the centimetre; the positions and sizes handed to AddRect in these tests are
// multiples or fractions of it.
constexpr int kCm = 1000000;

// A page of n shapes, the first one at the back; the manager opened by F9.
CDlgZorder* Open(ViewScene& s, int n)
{
    for (int i = 0; i < n; ++i)
        view_test::AddRect(s, kCm + (i % 5) * 2 * kCm, kCm + (i / 5) * kCm, kCm, kCm / 2);
    // The shapes are in place before the manager opens, so its first list already holds all n.
    // Callers check the returned pointer before using it.
    Command(s, ID_OBJECT_MANAGER);
    return s.view.Commands<CPropertyCommands>().GetObjectManager();
}

// With PAVO_MANAGER_SHOT set to a folder, the manager is saved there.
void Shot(CDlgZorder* m, const char* name)
{
    // With the variable unset no picture is written. The result of the save is not looked at, so a
    // folder that cannot be written to does not fail the test.
    if (const char* folder = std::getenv("PAVO_MANAGER_SHOT"))
        m->m_hWnd->grab().save(QString::fromUtf8(folder) + "/" + name);
}

// The widget lives only as long as its row: a rebuild of the list destroys it. Fetch it again by
// index after anything that may rebuild, rather than keeping the pointer.
QWidget* Row(CDlgZorder* m, int i) { return m->GetRow(i)->m_hWnd; }

// The point is in the row's own coordinates and the event goes straight to the row widget, so no
// child control of the row receives it instead.
void Click(CDlgZorder* m, int i, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTest::mouseClick(Row(m, i), Qt::LeftButton, keys, QPoint(2, 2));
}

// Asks the control itself, so a button that is hidden rather than merely disabled counts as not
// shown.
bool Shown(CDlgZorder* m, int id) { return m->GetDlgItem(id)->IsWindowVisible(); }

// Finds the first scroll bar below the manager's window, null if there is none. It comes back as a
// plain widget, so a caller that wants to drive it casts it again.
QWidget* Bar(CDlgZorder* m) { return m->m_hWnd->findChild<QScrollBar*>(); }

// Row indices in ascending order. Qt's isVisible is about being shown or hidden, not about
// clipping: a row that was only moved out of the window would still be counted, so the manager has
// to hide the rows it scrolls away.
std::vector<int> VisibleRows(CDlgZorder* m)
{
    std::vector<int> rows;
    for (int i = 0; i < m->GetRowCount(); ++i)
        if (Row(m, i)->isVisible())
            rows.push_back(i);
    return rows;
}

TEST(ObjectManager, TenRowsFillTheWindowElevenScrollAndThreeShrinkIt)
{
    // One scene for each manager, so that the three windows exist together and their heights can
    // be compared.
    ViewScene s10, s11, s3;
    CDlgZorder* ten = Open(s10, 10);
    CDlgZorder* eleven = Open(s11, 11);
    CDlgZorder* three = Open(s3, 3);
    ASSERT_TRUE(ten && eleven && three);
    EXPECT_EQ(ten->GetRowCount(), 10);
    // Ten rows is the limit: the bar appears with the eleventh, while the number of rows shown and
    // the window height stay those of ten.
    EXPECT_FALSE(Bar(ten)->isVisible());
    EXPECT_TRUE(Bar(eleven)->isVisible());
    EXPECT_EQ(VisibleRows(eleven).size(), 10u);
    EXPECT_EQ(ten->m_hWnd->height(), eleven->m_hWnd->height());
    // Three rows: the window ends below the buttons, which follow the last row.
    const int rowHeight = Row(three, 0)->height();
    // Seven rows fewer, each taking its height plus a gap of 2 pixels. With rows 40 pixels high
    // the window would be 7 * 42 = 294 pixels shorter.
    EXPECT_EQ(ten->m_hWnd->height() - three->m_hWnd->height(), 7 * (rowHeight + 2));
    const QRect close = three->GetDlgItem(IDOK)->m_hWnd->geometry();
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 before the gap of 2. A
    // row from 100 to 139 puts the button at 142.
    EXPECT_EQ(close.top(), Row(three, 2)->geometry().bottom() + 1 + 2);
    EXPECT_LE(close.bottom(), three->m_hWnd->height());
    Shot(three, "manager3.png");
}

TEST(ObjectManager, ClicksSelectRowsAndTheViewFollows)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 4);
    ASSERT_NE(m, nullptr);
    // Locked directly on the object before the clicks, so that the later click on row 2 meets a
    // locked object.
    m->GetRow(2)->GetObject()->SetLockLevel(kLockLocked);

    Click(m, 0); // the front-most row
    // The front-most object has nowhere further up to go, so its button is hidden; the back-most
    // one is the mirror case.
    EXPECT_FALSE(Shown(m, CDlgZorder::IDC_MOVE_UP));
    EXPECT_TRUE(Shown(m, CDlgZorder::IDC_MOVE_DOWN));
    EXPECT_EQ(s.view.GetSingleSelection(), m->GetRow(0)->GetObject());
    Click(m, 3); // the back-most one
    EXPECT_TRUE(Shown(m, CDlgZorder::IDC_MOVE_UP));
    EXPECT_FALSE(Shown(m, CDlgZorder::IDC_MOVE_DOWN));

    Click(m, 1, Qt::ControlModifier);
    Click(m, 2, Qt::ControlModifier); // locked: listed, not selected in the view
    // The list is in the order of the clicks, not sorted: the plain click on row 3 started it,
    // then the two Ctrl clicks added 1 and 2.
    EXPECT_EQ(m->GetSelectedRows(), (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(Shown(m, CDlgZorder::IDC_MOVE_UP));
    EXPECT_FALSE(Shown(m, CDlgZorder::IDC_MOVE_DOWN));
    CTmpGroup* selection = s.view.CurrentSelection();
    // The manager's selection and the view's differ here: three rows are listed, but only the two
    // unlocked objects are in the view's group.
    EXPECT_EQ(selection->GetChildCount(), 2);
    EXPECT_TRUE(selection->Contains(m->GetRow(1)->GetObject()));
    EXPECT_TRUE(selection->Contains(m->GetRow(3)->GetObject()));
    // A selected row is never added twice.
    m->OnSelectRow(MK_CONTROL, m->GetRow(1));
    // Ctrl on a row already selected neither adds it again nor takes it out.
    EXPECT_EQ(m->GetSelectedRows().size(), 3u);
    EXPECT_TRUE(m->GetRow(1)->IsSelected());
    EXPECT_FALSE(m->GetRow(0)->IsSelected());
}

TEST(ObjectManager, DraggingARowReordersInOneStepAndLeavesNoLine)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 4);
    ASSERT_NE(m, nullptr);
    // The object is remembered instead of the row number, because the number is what the drag
    // changes.
    CDraw* second = m->GetRow(1)->GetObject();
    const int steps = s.Tasks().GetCount();
    // Both points are in the coordinates of the dragged row, which gets all three events, so a
    // target above that row has a negative y. The insertion line is sampled between move and
    // release because the release takes it away.
    auto drag = [&](int row, QPoint to) {
        QWidget* w = Row(m, row);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(w, to);
        const bool lineShown = m->m_hWnd->findChild<QFrame*>("pavo.insertLine")->isVisible();
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        return lineShown;
    };
    // Onto the row just below: no move.
    const int below = Row(m, 2)->y() - Row(m, 1)->y();
    // The target is the top edge of row 2, the gap that row 1 already borders. Dropping there
    // leaves the order as it is, so no task may be recorded.
    drag(1, QPoint(5, below));
    EXPECT_EQ(s.Tasks().GetCount(), steps);
    // Above the first row: to the front, one step.
    const int above = Row(m, 0)->y() - Row(m, 1)->y() - Row(m, 0)->height() / 2 + 2;
    // With rows 40 pixels high and 2 apart, above is -42 - 20 + 2 = -60, which is 18 pixels over
    // the top of row 0.
    EXPECT_TRUE(drag(1, QPoint(5, above)));
    EXPECT_EQ(s.Tasks().GetCount(), steps + 1);
    EXPECT_EQ(m->GetRow(0)->GetObject(), second);
    EXPECT_FALSE(m->m_hWnd->findChild<QFrame*>("pavo.insertLine")->isVisible());
    // The stored rectangle must be emptied as well as the line widget hidden.
    EXPECT_TRUE(m->GetInsertionLine().IsRectEmpty());
}

TEST(ObjectManager, DescendreMovesOneRowWithoutRebuildTwoRebuild)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 5);
    ASSERT_NE(m, nullptr);
    Click(m, 1);
    // Both pointers are kept across the move, so that the comparison below can tell a moved row
    // from a newly built one at the same index.
    CCtrlZorder* row = m->GetRow(1);
    CCtrlZorder* other = m->GetRow(2);
    qobject_cast<QAbstractButton*>(m->GetDlgItem(CDlgZorder::IDC_MOVE_DOWN)->m_hWnd)->click();
    EXPECT_EQ(m->GetRow(2), row); // the same row, moved
    EXPECT_EQ(m->GetRow(1), other);
    // The selection follows the object to its new index and does not stay on row 1.
    EXPECT_EQ(m->GetSelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(s.Page()->GetChildCount(), 5);

    // Row 2 is still selected from the move, so this makes two neighbouring rows, and the command
    // now moves both.
    Click(m, 3, Qt::ControlModifier);
    // QPointer turns null when its widget is destroyed. Row 0 is not in the selection, so its loss
    // shows that the rebuild reaches beyond the moved rows.
    QPointer<QWidget> before = Row(m, 0);
    Command(s, ID_BACKWARD_ONE);
    EXPECT_TRUE(before.isNull()); // rebuilt
    EXPECT_EQ(m->GetSelectedCount(), 2);
}

TEST(ObjectManager, ScrollingStaysWithinTheRows)
{
    ViewScene s25, s3;
    CDlgZorder* m = Open(s25, 25);
    ASSERT_NE(m, nullptr);
    // The scroll position is the index of the first row shown. With 25 rows and ten in the window
    // the last valid one is 25 - 10 = 15.
    m->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(m->GetScrollPos(), 15);
    std::vector<int> last;
    for (int i = 15; i < 25; ++i)
        last.push_back(i);
    EXPECT_EQ(VisibleRows(m), last);
    m->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(VisibleRows(m).front(), 14);
    // A page is ten rows: from 14 the position goes to 4.
    m->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    EXPECT_EQ(m->GetScrollPos(), 4);

    CDlgZorder* few = Open(s3, 3);
    ASSERT_NE(few, nullptr);
    // Three rows leave 0 as the only valid position, so neither a step of the bar nor the wheel
    // may change it.
    qobject_cast<QScrollBar*>(Bar(few))->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // An angle delta of -120 is one notch of the wheel towards the user, which scrolls down.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(few->m_hWnd, &wheel);
    EXPECT_EQ(few->GetScrollPos(), 0);
    EXPECT_EQ(VisibleRows(few), (std::vector<int>{0, 1, 2}));
}

TEST(ObjectManager, UpAndDownWalkTheRowsDeleteDeletes)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 12);
    ASSERT_NE(m, nullptr);
    Click(m, 8);
    // Each key goes to the row selected at that moment, first 8, then 9. Position 0 shows rows 0
    // to 9, so reaching row 10 needs exactly one line of scrolling.
    QTest::keyClick(Row(m, 8), Qt::Key_Down);
    QTest::keyClick(Row(m, 9), Qt::Key_Down); // below the window: one line down
    EXPECT_EQ(m->GetSelectedRows(), std::vector<int>{10});
    EXPECT_EQ(m->GetScrollPos(), 1);
    EXPECT_EQ(s.view.GetSingleSelection(), m->GetRow(10)->GetObject());
    QTest::keyClick(Row(m, 10), Qt::Key_Up);
    EXPECT_EQ(m->GetSelectedRows(), std::vector<int>{9});
    const int steps = s.Tasks().GetCount();
    // In a value field the key deletes characters, not the object.
    QLineEdit* x = qobject_cast<QLineEdit*>(m->GetRow(9)->GetDlgItem(CCtrlZorder::IDC_X)->m_hWnd);
    // Qt gives a widget the application's focus only in the active window. The assertion that
    // follows stops the test if the focus did not arrive, since the check of the Delete key would
    // then mean nothing.
    QApplication::setActiveWindow(m->m_hWnd);
    x->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), x);
    QTest::keyClick(x, Qt::Key_Delete);
    EXPECT_EQ(s.Tasks().GetCount(), steps);
    EXPECT_EQ(s.Page()->GetChildCount(), 12);
    // The same key with the focus on the row deletes the object: one task, one object fewer on the
    // page and one row fewer in the list.
    Row(m, 9)->setFocus();
    QTest::keyClick(Row(m, 9), Qt::Key_Delete);
    EXPECT_EQ(s.Tasks().GetCount(), steps + 1);
    EXPECT_EQ(s.Page()->GetChildCount(), 11);
    EXPECT_EQ(m->GetRowCount(), 11);
}

TEST(ObjectManager, LockAllAndCollapse)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 4);
    ASSERT_NE(m, nullptr);
    CDraw* hidden = m->GetRow(3)->GetObject();
    // Hidden before the buttons are used: locking all and unlocking all must both pass over this
    // object, so that neither makes it visible again.
    hidden->SetLockLevel(kLockHidden);
    Click(m, 1);
    const int steps = s.Tasks().GetCount();
    qobject_cast<QAbstractButton*>(m->GetDlgItem(CDlgZorder::IDC_LOCK_ALL)->m_hWnd)->click();
    // Three objects are locked in a single task, so one undo step covers them all.
    EXPECT_EQ(s.Tasks().GetCount(), steps + 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->GetRow(i)->GetObject()->GetLockLevel(), kLockLocked) << i;
        EXPECT_TRUE(m->GetRow(i)->IsLockPressed()) << i;
    }
    EXPECT_EQ(hidden->GetListedLockLevel(), kLockHidden);
    qobject_cast<QAbstractButton*>(m->GetDlgItem(CDlgZorder::IDC_UNLOCK_ALL)->m_hWnd)->click();
    EXPECT_EQ(s.Tasks().GetCount(), steps + 2);
    EXPECT_EQ(m->GetRow(0)->GetObject()->GetLockLevel(), kLockFree);
    EXPECT_EQ(hidden->GetListedLockLevel(), kLockHidden);

    // A selection is made first to check that it survives folding and unfolding.
    Click(m, 2);
    const int wide = m->m_hWnd->width();
    QWidget* toggle = m->GetDlgItem(CDlgZorder::IDC_COLLAPSE)->m_hWnd;
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(m->IsCompact());
    EXPECT_LT(m->m_hWnd->width(), wide);
    EXPECT_EQ(m->GetSelectedRows(), std::vector<int>{2});
    EXPECT_FALSE(Shown(m, CDlgZorder::IDC_LOCK_ALL));
    Shot(m, "manager-compact.png");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(2, 2));
    // Unfolding restores exactly the former width, so repeated folding does not make the window
    // creep.
    EXPECT_EQ(m->m_hWnd->width(), wide);
    EXPECT_EQ(m->GetSelectedRows(), std::vector<int>{2});
}

TEST(ObjectManagerRow, LockAndHideButtonsActAtOnceOutsideUndo)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 2);
    ASSERT_NE(m, nullptr);
    CCtrlZorder* row = m->GetRow(0);
    CDraw* object = row->GetObject();
    // Cleared after the shapes were added, so that the flag found set at the end comes from the
    // button presses alone.
    s.doc.SetModifiedFlag(FALSE);
    auto press = [&](int id) { qobject_cast<QAbstractButton*>(row->GetDlgItem(id)->m_hWnd)->click(); };
    press(CCtrlZorder::IDC_LOCK);
    EXPECT_EQ(object->GetLockLevel(), kLockLocked);
    press(CCtrlZorder::IDC_HIDE);
    EXPECT_EQ(object->GetListedLockLevel(), kLockHidden);
    // Hiding shows the lock button pressed too. Here the object was also locked beforehand, and
    // that lock is remembered underneath and comes back when it is shown again.
    EXPECT_TRUE(row->IsLockPressed());
    press(CCtrlZorder::IDC_HIDE);
    EXPECT_EQ(object->GetListedLockLevel(), kLockLocked); // the lock stays
    press(CCtrlZorder::IDC_LOCK);
    EXPECT_EQ(object->GetLockLevel(), kLockFree);
    EXPECT_EQ(s.view.GetSingleSelection(), object); // freed, selected
    // The total is zero, not merely unchanged: the presses alter the document and mark it
    // modified, but leave nothing to undo.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_TRUE(s.doc.IsModified());
}

TEST(ObjectManagerRow, HiddenGroupsShowHiddenAndThumbnailsKeepProportions)
{
    ViewScene s;
    CDraw* a = view_test::AddRect(s, kCm, kCm, 4 * kCm, kCm);
    CDraw* b = view_test::AddRect(s, 6 * kCm, kCm, 4 * kCm, kCm);
    view_test::AddRect(s, 6 * kCm, 6 * kCm, 4 * kCm, kCm); // 4:1
    s.Page()->AddToSelection(a, 0);
    s.Page()->AddToSelection(b, 1);
    // The task groups the two selected rectangles, after which the parent of a is the new group.
    // The third rectangle stays on its own, which leaves two rows.
    s.Tasks().AddTask(new CGroupTask(&s.doc, TRUE));
    a->GetParent()->SetLockLevel(kLockHidden);
    s.app.m_content.m_advancedMode = 1;
    POSITION head = s.Page()->GetFirstChildPosition(nullptr);
    // The first child in the page's list is the front-most object, the one that row 0 shows.
    s.Page()->GetNextChild(&head)->SetInternalName("Logo");
    Command(s, ID_OBJECT_MANAGER);
    CDlgZorder* m = s.view.Commands<CPropertyCommands>().GetObjectManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CCtrlZorder* row = m->GetRow(i);
        // Works out which row is the group instead of assuming an order. Hidden means both buttons
        // pressed; the free rectangle has neither.
        const bool group = row->GetObject() == a->GetParent();
        EXPECT_EQ(row->IsHidePressed(), group) << i;
        EXPECT_EQ(row->IsLockPressed(), group) << i;
    }
    CCtrlZorder* front = m->GetRow(0);
    CString kind;
    front->GetObject()->GetTypeName(kind);
    EXPECT_EQ(front->GetLabel(), kind + " / Logo");
    CRect control;
    front->GetDlgItem(CCtrlZorder::IDC_THUMBNAIL)->GetClientRect(&control);
    // The 4:1 rectangle takes the control's full width and a quarter of it as height: a control 80
    // pixels wide gives 80 by 20.
    EXPECT_EQ(front->GetThumbnailSize(), CSize(control.Width(), control.Width() / 4));
}

TEST(ObjectManagerRow, ColourSquaresFollowTheMarkBits)
{
    // The low bits add up as colours: 1 is red, 2 green, 3 yellow and 7 white. Adding 8 to mark 1
    // halves its red to 127; 16 and 32 alone give a dim red and a dim green of 64, and 17 gives
    // 63.
    const struct {
        BYTE mark;
        COLORREF color;
    } cases[] = {{1, RGB(255, 0, 0)},     {2, RGB(0, 255, 0)}, {3, RGB(255, 255, 0)}, {7, RGB(255, 255, 255)},
                 {9, RGB(127, 0, 0)},     {16, RGB(64, 0, 0)}, {17, RGB(63, 0, 0)},   {32, RGB(0, 64, 0)}};
    // The mark is turned into an int for the message because a BYTE would be printed as a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(CIndicateurDeClasse::MarkColor(c.mark), c.color) << int(c.mark);
}


TEST(ObjectManagerRow, SizeFieldsKeepProportionsAndUnchangedValuesRecordNothing)
{
    ViewScene s;
    const double f = GetTavixApp()->m_unitTable.GetCurrentFactor();
    // Sized through the current unit's factor, so the fields read exactly 10 and 5 whatever unit
    // is set.
    CDraw* object = view_test::AddRect(s, kCm, kCm, ToDocument(10, f), ToDocument(5, f));
    Command(s, ID_OBJECT_MANAGER);
    CDlgZorder* m = s.view.Commands<CPropertyCommands>().GetObjectManager();
    ASSERT_NE(m, nullptr);
    Click(m, 0);
    CCtrlZorder* row = m->GetRow(0);
    auto field = [&](int id) { return qobject_cast<QLineEdit*>(row->GetDlgItem(id)->m_hWnd); };
    // The fields hold text in the locale's format, perhaps with a decimal comma, so it is read and
    // written through QLocale.
    auto value = [&](int id) { return QLocale().toDouble(field(id)->text()); };
    // Typed text (the field has the focus: nothing happens yet), then the
    // field is left.
    auto type = [&](int id, const QString& text) {
        // With signals blocked, setText does not announce the change, so the value is taken up
        // only by the focus message sent below.
        field(id)->blockSignals(true);
        field(id)->setText(text);
        field(id)->blockSignals(false);
        row->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), LPARAM(field(id)));
    };
    EXPECT_DOUBLE_EQ(value(CCtrlZorder::IDC_WIDTH), 10);
    EXPECT_DOUBLE_EQ(value(CCtrlZorder::IDC_HEIGHT), 5);

    const int steps = s.Tasks().GetCount();
    type(CCtrlZorder::IDC_WIDTH, field(CCtrlZorder::IDC_WIDTH)->text()); // unchanged
    type(CCtrlZorder::IDC_X, field(CCtrlZorder::IDC_X)->text());
    EXPECT_EQ(s.Tasks().GetCount(), steps);

    QTest::mouseClick(row->GetDlgItem(CCtrlZorder::IDC_PROPORTIONS)->m_hWnd, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(row->KeepsProportions());
    // Twice the width, so the kept proportions must turn the height of 5 into 10, both in one
    // task.
    type(CCtrlZorder::IDC_WIDTH, QLocale().toString(20.0));
    EXPECT_EQ(s.Tasks().GetCount(), steps + 1);
    EXPECT_DOUBLE_EQ(value(CCtrlZorder::IDC_HEIGHT), 10);
    CRect r;
    object->GetRect(&r);
    EXPECT_NEAR(r.Width(), ToDocument(20, f), 2);
    EXPECT_NEAR(r.Height(), ToDocument(10, f), 2);

    // A move by the x field.
    const double x = value(CCtrlZorder::IDC_X);
    // The text carries two decimals, so rounding can shift the value slightly; the tolerance of
    // 0.011 below allows for it.
    type(CCtrlZorder::IDC_X, QLocale().toString(x + 1, 'f', 2));
    EXPECT_EQ(s.Tasks().GetCount(), steps + 2);
    EXPECT_NEAR(value(CCtrlZorder::IDC_X), x + 1, 0.011);
}


TEST(ObjectManagerRow, ContextMenuByRowsAndGroups)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 3);
    ASSERT_NE(m, nullptr);
    std::string shown;
    int menus = 0;
    // The hook stands in for showing the menu. It returns 0, no command chosen, so only the
    // contents are recorded and nothing runs.
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        shown = pavo_test::MenuSummary(menu.Items());
        ++menus;
        return UINT(0);
    });
    auto rightClick = [&](int row) { QTest::mouseClick(Row(m, row), Qt::RightButton, {}, QPoint(2, 2)); };
    rightClick(0);
    EXPECT_EQ(shown, "33327 33378");
    // The right click has already selected row 0, so this makes two rows, and the right click on
    // row 1 keeps both.
    Click(m, 1, Qt::ControlModifier);
    rightClick(1);
    EXPECT_EQ(shown, "33378 51301");
    // Grouped: the group's row offers to ungroup it, and the duplicate is
    // back for the single row.
    s.Tasks().AddTask(new CGroupTask(&s.doc, TRUE));
    ASSERT_EQ(m->GetRowCount(), 2);
    // The group may be either row, so it is recognised as a composite with more than one child; 1
    // - group is then the other row.
    auto* first = dynamic_cast<CComplexDraw*>(m->GetRow(0)->GetObject());
    const int group = first && first->GetChildCount() > 1 ? 0 : 1;
    rightClick(group);
    EXPECT_EQ(shown, "33327 33378 51302");
    // Locked rows have none.
    const int before = menus;
    m->GetRow(1 - group)->GetObject()->SetLockLevel(kLockLocked);
    rightClick(1 - group);
    EXPECT_EQ(menus, before);
    // The hook refers to local variables of this test, so it must be removed before they go.
    ZqMenu::SetTrackHook({});
}


TEST(ObjectManagerRow, PickingANewPartnerUnlinksTheLastFormerOne)
{
    ViewScene s;
    CDlgZorder* m = Open(s, 3);
    ASSERT_NE(m, nullptr);
    CCtrlZorder* row = m->GetRow(0);
    CDraw* a = row->GetObject();
    CDraw* b = m->GetRow(1)->GetObject();
    CDraw* c = m->GetRow(2)->GetObject();
    // Marks link objects that carry the same number, so a and b start as partners.
    a->SetColorMark(1);
    b->SetColorMark(1);
    const int steps = s.Tasks().GetCount();
    qobject_cast<QAbstractButton*>(row->GetDlgItem(CCtrlZorder::IDC_PICK)->m_hWnd)->click();
    EXPECT_TRUE(row->IsPicking());
    // The release is sent to row 0, where the picking began, so the point over row 2 has to be
    // expressed in row 0's coordinates.
    const QPoint onC = Row(m, 0)->mapFromGlobal(Row(m, 2)->mapToGlobal(QPoint(5, 5)));
    QTest::mouseRelease(Row(m, 0), Qt::LeftButton, {}, onC);
    EXPECT_FALSE(row->IsPicking());
    // Mark 1 is still held by a and b when the new one is chosen, hence 2.
    EXPECT_EQ(a->GetColorMark(), 2); // the lowest mark free on the page then
    EXPECT_EQ(c->GetColorMark(), 2);
    EXPECT_EQ(b->GetColorMark(), 0); // alone with mark 1: linked to nothing
    // The marks of all three objects change in one task.
    EXPECT_EQ(s.Tasks().GetCount(), steps + 1);
}

} // namespace manager_test
