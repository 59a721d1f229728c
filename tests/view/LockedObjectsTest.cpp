// The locked-objects dialog: its eight rows and their bar, the preview,
// clones and hidden objects, and the advanced mode's third state.
#include "drawing/CClone.h"
#include "drawing/CDraw.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "undo/CGroupTask.h"
#include "view/dialogs/CDlgVerrouille.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <cstdlib>
#include <gtest/gtest.h>

namespace locked_test {

using view_test::Command;
using view_test::ViewScene;
using D = CDlgVerrouille;

constexpr int kCm = 1000000;

// Null when no modal window is up or the one on top is another dialog, so it is called from inside
// a WhenModal callback, while the dialog is open.
D* Dialog() { return dynamic_cast<D*>(CWnd::FromHandlePermanent(QApplication::activeModalWidget())); }

// A row's name button and its check box carry the same control id, so the type W decides which of
// the two is found. Null when no control matches; the callers use the result unchecked and ask
// only for rows they expect to exist.
template <class W>
W* RowControl(int row)
{
    for (W* w : QApplication::activeModalWidget()->findChildren<W*>())
        if (WndProps::Id(w) == D::IDC_FIRST_ROW + row)
            return w;
    return nullptr;
}

// Finds the bar even while it is hidden, which lets OpenWith ask isVisible() for a list too short
// to scroll.
QScrollBar* Bar() { return QApplication::activeModalWidget()->findChild<QScrollBar*>(); }

// Tops are kCm / 10 apart and heights kCm / 2, so neighbours overlap; the tests use only their
// number.
void AddRects(ViewScene& s, int n)
{
    for (int i = 0; i < n; ++i)
        view_test::AddRect(s, kCm, kCm + i * kCm / 10, kCm, kCm / 2);
}

// Plain values copied out while the dialog is open, since its controls cannot be counted on once
// it has closed.
struct RowsSeen {
    bool barShown = false;
    int nameWidth = 0;
    int visibleNames = 0;
};

// Opens the dialog over n rectangles and reads its rows, then cancels.
RowsSeen OpenWith(int n)
{
    ViewScene s;
    AddRects(s, n);
    RowsSeen seen;
    // Set up before the command is sent: Command does not return until the dialog closes, and the
    // cancel in this callback is what closes it.
    pavo_test::WhenModal([&] {
        seen.barShown = Bar()->isVisible();
        seen.nameWidth = RowControl<QPushButton>(0)->width();
        // Asks every row, also those outside the window: with nine rectangles the ninth button
        // exists but is hidden, giving 8.
        for (int i = 0; i < n; ++i)
            seen.visibleNames += RowControl<QPushButton>(i)->isVisible() ? 1 : 0;
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32997);
    return seen;
}

TEST(LockedObjects, EightRowsFitNineScrollWithNarrowerNames)
{
    const RowsSeen eight = OpenWith(8), nine = OpenWith(9), three = OpenWith(3);
    EXPECT_FALSE(eight.barShown);
    EXPECT_EQ(eight.visibleNames, 8);
    EXPECT_TRUE(nine.barShown);
    EXPECT_EQ(nine.visibleNames, 8);
    // The bar's room is taken from the name buttons, to the pixel.
    EXPECT_EQ(eight.nameWidth - nine.nameWidth, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_FALSE(three.barShown);
    EXPECT_EQ(three.visibleNames, 3);
    EXPECT_EQ(three.nameWidth, eight.nameWidth);
}

TEST(LockedObjects, ScrollingMovesTheHighlightToTheFirstVisibleRow)
{
    ViewScene s;
    AddRects(s, 20);
    std::vector<int> positions, highlights;
    auto note = [&] {
        positions.push_back(Dialog()->GetScrollPos());
        highlights.push_back(Dialog()->HighlightedRow());
    };
    pavo_test::WhenModal([&] {
        note();
        Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); // row 0 leaves the window
        note();
        // The window now holds rows 1 to 8, so row 5 can be clicked. The page step then moves the
        // position by eight, from 1 to 9, which leaves row 5 above the window.
        RowControl<QPushButton>(5)->click();
        Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        note();
        // Twenty rows less the eight shown make 12 the last position; one more single step must
        // leave it there.
        Dialog()->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        note();
        Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); // at the end already
        note();
        // Row 12 now lies below the window of rows 0 to 7, and the highlight still goes to the
        // window's first row, not its nearest.
        Dialog()->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        note();
        // Only the window's rows are shown.
        EXPECT_TRUE(RowControl<QCheckBox>(7)->isVisible());
        EXPECT_FALSE(RowControl<QCheckBox>(8)->isVisible());
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32997);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 9, 12, 12, 0}));
    EXPECT_EQ(highlights, (std::vector<int>{0, 1, 9, 12, 12, 0}));
}

TEST(LockedObjects, ClonesAreNotListedAndAFlatObjectPreviewsOnePixelHigh)
{
    ViewScene s;
    CDraw* flat = view_test::AddRect(s, kCm, kCm, 20 * kCm, kCm / 50); // 1000:1
    auto* clone = new CClone;
    clone->SetSource(flat);
    flat->AddClone(clone);
    view_test::Put(s, clone, 3 * kCm, 3 * kCm);
    // Both objects are on the page, so a list of one means that the clone was left out.
    ASSERT_EQ(s.Page()->GetChildCount(), 2);
    int listed = -1;
    CRect picture;
    pavo_test::WhenModal([&] {
        listed = int(Dialog()->Objects().size());
        auto* preview = dynamic_cast<CBitmapCtrl*>(Dialog()->GetDlgItem(D::IDC_PREVIEW));
        ASSERT_NE(preview, nullptr);
        preview->GetPictureRect(&picture);
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32997);
    EXPECT_EQ(listed, 1);
    EXPECT_GT(picture.Width(), 0);
    // At 1000:1 a preview less than 500 pixels wide would round to a height of 0; one pixel keeps
    // the object visible.
    EXPECT_EQ(picture.Height(), 1);
}

TEST(LockedObjects, AdvancedModeHidesOnOkOutsideUndoAndShowsHiddenGroups)
{
    ViewScene s;
    s.app.m_content.m_advancedMode = 1;
    CDraw* free = view_test::AddRect(s, kCm, kCm);
    CDraw* a = view_test::AddRect(s, 4 * kCm, kCm);
    CDraw* b = view_test::AddRect(s, 7 * kCm, kCm);
    s.Page()->AddToSelection(a, 0);
    s.Page()->AddToSelection(b, 1);
    // Grouping gives a and b a new parent, read back through a just below.
    s.Tasks().AddTask(new CGroupTask(&s.doc, TRUE));
    CDraw* group = a->GetParent();
    ASSERT_NE(group, s.Page());
    group->SetLockLevel(kLockHidden);
    // Counted after the grouping, and the modified flag cleared, so that the later checks see only
    // what the dialog did.
    const int steps = s.Tasks().GetCount();
    s.doc.SetModifiedFlag(FALSE);

    std::vector<Qt::CheckState> shown;
    pavo_test::WhenModal([&] {
        ASSERT_EQ(Dialog()->Objects().size(), 2u); // the hidden group is listed
        for (int row = 0; row < 2; ++row)
            shown.push_back(RowControl<QCheckBox>(row)->checkState());
        // The list's order is not assumed: the free rectangle is looked up before its box is set.
        const int freeRow = Dialog()->Objects()[0] == free ? 0 : 1;
        RowControl<QCheckBox>(freeRow)->setCheckState(Qt::PartiallyChecked);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32997);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Qt::PartiallyChecked), 1); // the group
    EXPECT_EQ(free->GetListedLockLevel(), kLockHidden);
    // OK must also leave the row that was not touched at its level.
    EXPECT_EQ(group->GetListedLockLevel(), kLockHidden);
    EXPECT_EQ(s.Tasks().GetCount(), steps);
    EXPECT_TRUE(s.doc.IsModified());

    // Outside advanced mode hidden objects are not listed.
    s.app.m_content.m_advancedMode = 0;
    // Both objects are hidden by now, so none is left to list; starting from -1, a callback that
    // never ran would fail the check too.
    int listed = -1;
    pavo_test::WhenModal([&] {
        listed = int(Dialog()->Objects().size());
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32997);
    EXPECT_EQ(listed, 0);
}

} // namespace locked_test
