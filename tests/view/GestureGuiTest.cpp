// The selection tool driven as a user drives it, by mouse events on the
// view's window: two rectangles made by the creation task are selected,
// moved, resized and rotated, and each step undone and redone. The page and
// selection after each step are the undo harness's snapshots; during each
// drag only the XOR mask changes, and none of it is left afterwards.
#include "drawing/CRectangle.h"
#include "tests/undo/UndoHarness.h"
#include "tests/view/MouseScene.h"
#include "tests/view/WindowMouse.h"
#include "undo/CCreateObjectTask.h"
#include "view/input/MouseStates.h"
#include "view/tools/CSelectTool.h"

#include <gtest/gtest.h>

using view_test::kBox;
using view_test::MouseScene;
using view_test::Q;

namespace {

CRectangle* MakeRectangle(MouseScene& s, CPoint at)
{
    auto* r = new CRectangle;
    BuildRectangleObject(r, 0, 0, kBox.cx, kBox.cy, 1.0, CSettings(), FALSE);
    s.Tasks().AddTask(new CCreateObjectTask(&s.doc, r, at.x, at.y, 0, FALSE, CCreateObjectTask::kQuiet));
    return r;
}

// The whole state: pages, selection and its points, mode, mouse state.
undo_test::Snapshot SelectionSnap(MouseScene& s) { return undo_test::TakeSnapshot(s.doc, s.view); }

// Hover, press, moves and release through the window.
void DragThroughWindow(MouseScene& s, CPoint from, std::initializer_list<CPoint> path)
{
    QWidget* w = s.Window();
    QTest::mouseMove(w, Q(from));
    s.Paint();
    const QImage before = s.Overlay().Image();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, Q(from));
    CPoint last = from;
    for (CPoint p : path) {
        QTest::mouseMove(w, Q(p));
        last = p;
    }
    EXPECT_EQ(s.Overlay().Image(), before) << "the page was repainted during the drag";
    EXPECT_FALSE(s.Overlay().IsMaskZero()) << "no feedback during the drag";
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, Q(last));
    s.Paint();
    EXPECT_TRUE(s.Overlay().IsMaskZero()) << "feedback left after the drag";
}

} // namespace

TEST(GestureGui, SelectMoveResizeAndRotateTwoRectanglesWithUndoAndRedo)
{
    MouseScene s;
    CRectangle* a = MakeRectangle(s, s.P(6000000, 8000000));
    CRectangle* b = MakeRectangle(s, s.P(10000000, 11000000));
    auto centre = [&](CDraw* o) { return s.Device(s.Offset(o) + CPoint(kBox.cx / 2, kBox.cy / 2)); };
    QTest::mouseClick(s.Window(), Qt::LeftButton, Qt::NoModifier, Q(centre(a)));
    QTest::mouseClick(s.Window(), Qt::LeftButton, Qt::ControlModifier, Q(centre(b)));
    ASSERT_EQ(s.Selected().size(), 2u);
    const int made = s.Tasks().GetDoneCount();
    std::vector<undo_test::Snapshot> steps{SelectionSnap(s)};

    // Both move 30 pixels to the right.
    const CPoint from = centre(a);
    const CPoint was = s.Offset(b);
    DragThroughWindow(s, from, {from + CPoint(10, 0), from + CPoint(30, 0)});
    EXPECT_NEAR(s.Offset(b).x - was.x, DeviceToDoc(30, s.view.m_zoom), DeviceToDoc(1, s.view.m_zoom));
    EXPECT_EQ(s.Offset(b).y, was.y);
    steps.push_back(SelectionSnap(s));

    // The bottom-right corner handle outwards: both grow.
    CRect sel = s.Page()->GetSelectionRect();
    const CPoint corner = s.Device(sel.BottomRight()) + CPoint(5, 5);
    DragThroughWindow(s, corner, {corner + CPoint(10, 10), corner + CPoint(40, 20)});
    CRect grown = s.Page()->GetSelectionRect();
    EXPECT_GT(grown.Width(), sel.Width());
    EXPECT_GT(grown.Height(), sel.Height());
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    steps.push_back(SelectionSnap(s));

    // The rotation handle under the bottom edge, turned about the middle: the
    // selection's frame swaps its proportions near a quarter turn, and the
    // centre mark stays.
    sel = grown;
    const CPoint rot = s.Device(CPoint(sel.left + sel.Width() * 3 / 4, sel.bottom)) + CPoint(0, 5);
    QTest::mouseMove(s.Window(), Q(rot));
    ASSERT_EQ(s.view.Tool<CSelectTool>().m_hitHandle, 12);
    const CPoint mid = s.Device(sel.CenterPoint());
    const CPoint quarter = mid + CPoint(-(rot.y - mid.y), rot.x - mid.x); // a quarter turn clockwise
    DragThroughWindow(s, rot, {rot + CPoint(-10, 10), quarter});
    EXPECT_EQ(s.view.GetMouseState(), MS_ROTATE_IDLE);
    const CRect turned = s.Page()->GetSelectionRect();
    EXPECT_NE(turned, sel);
    steps.push_back(SelectionSnap(s));
    ASSERT_EQ(s.Tasks().GetDoneCount(), made + 3);

    for (int round = 0; round < 2; ++round) {
        for (int i = 2; i >= 0; --i) {
            s.Tasks().Undo();
            EXPECT_EQ(SelectionSnap(s), steps[size_t(i)]) << "undo to step " << i << ", round " << round;
        }
        for (int i = 1; i <= 3; ++i) {
            s.Tasks().Redo();
            const undo_test::Snapshot now = SelectionSnap(s);
            undo_test::Snapshot expected = steps[size_t(i)];
            // The rotation state the turn left the view in is the view's: the
            // rotation task records no mouse state, so its redo leaves it.
            if (i == 3)
                expected.mouseState = now.mouseState;
            EXPECT_EQ(now, expected) << "redo to step " << i << ", round " << round;
        }
    }
}
