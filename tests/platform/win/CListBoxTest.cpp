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

constexpr UINT kListTemplate = 9011;
constexpr int kList = 101;

const bool listRegistered = CDialogTemplate::Register(kListTemplate, [](CDialogTemplate& t) {
    t.SetCaption("Liste");
    auto* column = new QVBoxLayout;
    column->addWidget(t.ListBox(kList));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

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
    ASSERT_TRUE(list.SubclassDlgItem(kList, &dlg));

    EXPECT_EQ(list.AddString("b"), 0);
    EXPECT_EQ(list.InsertString(0, "a"), 0);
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
    EXPECT_EQ(list.DeleteString(3), 3);
    EXPECT_EQ(list.DeleteString(7), LB_ERR);
    list.SetCurSel(2);
    EXPECT_EQ(dlg.changes, 0);

    // The user's click notifies once.
    auto* widget = qobject_cast<QListWidget*>(list.m_hWnd);
    const QRect row = widget->visualItemRect(widget->item(0));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(dlg.changes, 1);

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(dlg.changes, 1);
    list.UnsubclassWindow();
    dlg.DestroyWindow();
}
