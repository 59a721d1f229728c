// The list box: its items and selection through CListBox, and the
// selection-change notification, which only the user's own changes send.
#include "platform/win/CListBox.h"

#include "platform/win/CDialog.h"
#include "platform/win/CDialogTemplate.h"

#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr UINT kListTemplate = 9011, kExtendedTemplate = 9012;
constexpr int kList = 101;

// The builder is registered under its id during static initialisation, so Create can find it once
// the tests run. The tests assert the result first, because without the template there is no list
// to work on.
const bool listRegistered = CDialogTemplate::Register(kListTemplate, [](CDialogTemplate& t) {
    t.SetCaption("Liste");
    auto* column = new QVBoxLayout;
    column->addWidget(t.ListBox(kList));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

// LBS_EXTENDEDSEL is what lets Shift and Ctrl clicks select several rows; the first template
// leaves the styles at their default and gets a single selection.
const bool extendedRegistered = CDialogTemplate::Register(kExtendedTemplate, [](CDialogTemplate& t) {
    auto* column = new QVBoxLayout;
    column->addWidget(t.ListBox(kList, LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER));
    t.SetLayout(column);
});

// Counts the LBN_SELCHANGE notifications that its message map routes from the list to OnSelChange,
// so a test can tell a silent change from a reported one.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kListTemplate) {}
    int changes = 0;

protected:
    afx_msg void OnSelChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListDialog, CDialog)
    ON_CONTROL(LBN_SELCHANGE, kList, OnSelChange)
END_MESSAGE_MAP()

} // namespace

TEST(CListBoxTest, ItemsAndSelectionChangeQuietlyUnlessTheUserClicks)
{
    ASSERT_TRUE(listRegistered);
    ListDialog dlg;
    ASSERT_TRUE(dlg.Create(kListTemplate));
    CListBox list;
    // The control exists only after Create, so the list object is tied to it here and not earlier.
    ASSERT_TRUE(list.SubclassDlgItem(kList, &dlg));

    EXPECT_EQ(list.AddString("b"), 0);
    EXPECT_EQ(list.InsertString(0, "a"), 0);
    // Index -1 appends: after "a" and "b", "d" lands at 2. Inserting "c" at 2 then pushes "d" to
    // 3. Index 9 lies past the end and adds nothing, which leaves the four items a, b, c, d.
    EXPECT_EQ(list.InsertString(-1, "d"), 2);
    EXPECT_EQ(list.InsertString(2, "c"), 2);
    EXPECT_EQ(list.InsertString(9, "x"), LB_ERR);
    ASSERT_EQ(list.GetCount(), 4);
    CString text;
    list.GetText(2, text);
    EXPECT_EQ(text, CString("c"));

    // The program's own changes: selecting, and deleting the selected item.
    EXPECT_EQ(list.SetCurSel(3), 3);
    EXPECT_EQ(list.GetCurSel(), 3);
    // The answer is the number of items left, 4 - 1 = 3, and not the index that was deleted.
    EXPECT_EQ(list.DeleteString(3), 3);
    EXPECT_EQ(list.DeleteString(7), LB_ERR);
    // Selecting row 2 makes the later click on row 0 a real change of selection.
    list.SetCurSel(2);
    EXPECT_EQ(dlg.changes, 0);

    // The user's click notifies once.
    auto* widget = qobject_cast<QListWidget*>(list.m_hWnd);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget itself.
    const QRect row = widget->visualItemRect(widget->item(0));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(dlg.changes, 1);

    // Row 0 is still selected when the list is emptied. Losing that selection is the program's
    // doing, so the count stays at 1.
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(dlg.changes, 1);
    // The list object lets go of the control before the dialog destroys it.
    list.UnsubclassWindow();
    dlg.DestroyWindow();
}

TEST(CListBoxTest, ExtendedSelectionRangesToggleAndItemData)
{
    ASSERT_TRUE(extendedRegistered);
    CDialog dlg(kExtendedTemplate);
    ASSERT_TRUE(dlg.Create(kExtendedTemplate));
    CListBox list;
    ASSERT_TRUE(list.SubclassDlgItem(kList, &dlg));
    for (const char* item : {"a", "b", "c", "d", "e"})
        list.AddString(item);
    EXPECT_EQ(list.SetItemData(3, 4242), 0);
    EXPECT_EQ(list.GetItemData(3), DWORD_PTR(4242));
    EXPECT_EQ(list.SetItemData(9, 1), LB_ERR);

    // A click, Shift+click for the range, Ctrl+click to take one line out.
    auto* widget = qobject_cast<QListWidget*>(list.m_hWnd);
    auto at = [&](int i) { return widget->visualItemRect(widget->item(i)).center(); };
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at(1));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(4));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier, at(2));
    // The clicks build the selection step by step: row 1 alone, then rows 1 to 4, then 1, 3 and 4
    // once row 2 is toggled out.
    EXPECT_EQ(list.GetSelCount(), 3);
    EXPECT_EQ(list.GetSel(2), 0);
    EXPECT_EQ(list.GetSel(4), 1);

    // Both ends of a range are included: rows 0 to 4 are cleared, then 1 and 2 are selected. The
    // range 3 to 7 runs past the last row, 4, and is refused whole, so rows 3 and 4 stay
    // unselected and the count is 2.
    EXPECT_EQ(list.SelItemRange(FALSE, 0, 4), 0);
    EXPECT_EQ(list.SelItemRange(TRUE, 1, 2), 0);
    EXPECT_EQ(list.SelItemRange(TRUE, 3, 7), LB_ERR);
    EXPECT_EQ(list.GetSelCount(), 2);
    EXPECT_EQ(list.GetSel(1) + list.GetSel(2), 2);
    list.UnsubclassWindow();
    dlg.DestroyWindow();
}
