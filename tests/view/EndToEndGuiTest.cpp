// A first session as a new user has it, through the window's own mouse
// events and the commands of the menus: three shapes drawn, then picked,
// moved, resized, turned and grouped; everything undone and redone, the
// whole state (pages, selection and its origins, mode, mouse state) matching
// each task's before and after. With PAVO_E2E_SHOT set the window's picture
// is written there (run under xvfb-run to look at it).
#include "drawing/ObjectCommands.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/undo/LifecycleFixture.h"
#include "tests/undo/UndoHarness.h"
#include "tests/view/MouseScene.h"
#include "tests/view/WindowMouse.h"
#include "view/input/MouseStates.h"
#include "view/tools/CSelectTool.h"

#include <cstdlib>
#include <gtest/gtest.h>

using view_test::ClickOn;
using view_test::DragOn;
using view_test::MouseScene;
using view_test::Q;
using view_test::SendMouse;

namespace {


// What a task leaves as the page or view had it, where its undo or redo
// records nothing: the selection points, when it selects its objects
// again by rebuilding the selection; the view's mouse state.
enum Leaves { kNothing = 0, kPointsOnUndo = 1, kPointsOnRedo = 2, kMouseState = 4 };

// The whole state around one gesture's task: undo must give back `before`
// (the selection the user had made), redo `after`, but for what the task
// leaves.
struct Step {
    undo_test::Snapshot before, after;
    int leaves = kNothing;
};

undo_test::Snapshot Expected(undo_test::Snapshot expected, const undo_test::Snapshot& now, int leaves, bool undo)
{
    if (leaves & (undo ? kPointsOnUndo : kPointsOnRedo)) {
        expected.selectionOrigin = now.selectionOrigin;
        expected.previousOrigin = now.previousOrigin;
    }
    if (leaves & kMouseState)
        expected.mouseState = now.mouseState;
    return expected;
}

// Where the page records of two snapshots part.
std::string PageDiff(const undo_test::Snapshot& a, const undo_test::Snapshot& b)
{
    if (a.pages.size() != b.pages.size() || a.pages.empty())
        return "page counts differ";
    return lifecycle_test::LifecycleFixture::Diff(a.pages[0], b.pages[0]);
}

void ViewCommand(MouseScene& s, UINT id) { s.view.OnCmdMsg(id, CN_COMMAND, 0); }
void DocCommand(MouseScene& s, UINT id) { s.doc.OnCmdMsg(id, CN_COMMAND, 0); }

} // namespace

TEST(EndToEndGui, DrawSelectMoveResizeRotateGroupThenUndoAndRedoEverything)
{
    MouseScene s;
    QWidget* w = s.Window();
    std::vector<Step> steps;
    const auto gesture = [&](int leaves, auto&& act) {
        Step step{undo_test::TakeSnapshot(s.doc, s.view), {}, leaves};
        act();
        step.after = undo_test::TakeSnapshot(s.doc, s.view);
        steps.push_back(step);
    };

    // Undoing a creation selects again what was selected by rebuilding the
    // selection: the selection points stay where the new object put them.
    s.doc.OnModeDrawing(51194);
    DocCommand(s, ID_TOOL_RECTANGLE);
    gesture(kPointsOnUndo, [&] { DragOn(w, QPoint(60, 60), QPoint(200, 150)); });
    DocCommand(s, ID_TOOL_ELLIPSE);
    gesture(kPointsOnUndo, [&] { DragOn(w, QPoint(260, 70), QPoint(400, 170)); });
    DocCommand(s, ID_TOOL_LINE);
    gesture(kPointsOnUndo, [&] { DragOn(w, QPoint(80, 260), QPoint(380, 300)); });
    ASSERT_EQ(s.Page()->GetChildCount(), 3);

    // Back to the arrow: the rectangle, then the ellipse with Ctrl.
    DocCommand(s, ID_MODE_SELECTION);
    ClickOn(w, QPoint(130, 105));
    ClickOn(w, QPoint(330, 120), Qt::ControlModifier);
    ASSERT_EQ(s.Selected().size(), 2u);

    // Move both 30 pixels down; the move's redo rebuilds the selection.
    gesture(kPointsOnRedo, [&] { DragOn(w, QPoint(130, 105), QPoint(130, 135)); });

    // Grow them by the bottom-right handle.
    CRect sel = s.Page()->GetSelectionRect();
    const CPoint corner = s.Device(sel.BottomRight()) + CPoint(5, 5);
    gesture(kNothing, [&] { DragOn(w, Q(corner), Q(corner + CPoint(30, 20))); });
    const CRect grown = s.Page()->GetSelectionRect();
    EXPECT_GT(grown.Width(), sel.Width());

    // Turn them a quarter by the rotation handle under the bottom edge. The
    // rotation state the turn leaves the view in is the view's: no task
    // records it, and grouping ends it.
    const CPoint rot = s.Device(CPoint(grown.left + grown.Width() * 3 / 4, grown.bottom)) + CPoint(0, 5);
    SendMouse(w, QEvent::MouseMove, Q(rot), Qt::NoButton, Qt::NoModifier);
    ASSERT_EQ(s.view.Tool<CSelectTool>().m_hitHandle, 12);
    const CPoint mid = s.Device(grown.CenterPoint());
    gesture(kMouseState, [&] { DragOn(w, Q(rot), Q(mid + CPoint(-(rot.y - mid.y), rot.x - mid.x))); });
    EXPECT_NE(s.Page()->GetSelectionRect(), grown);

    // Group them (Ctrl+G).
    gesture(kMouseState, [&] { ViewCommand(s, ID_GROUP); });
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
    ASSERT_EQ(s.Tasks().GetDoneCount(), int(steps.size()));

    const QImage shot = s.Repainted();
    if (const char* path = std::getenv("PAVO_E2E_SHOT"))
        shot.save(QString::fromLocal8Bit(path));

    // Ctrl+Z down to the empty page, Ctrl+Y back up.
    for (size_t i = steps.size(); i-- > 0;) {
        ViewCommand(s, ID_EDIT_UNDO);
        const undo_test::Snapshot now = undo_test::TakeSnapshot(s.doc, s.view);
        const undo_test::Snapshot expected = Expected(steps[i].before, now, steps[i].leaves, true);
        EXPECT_EQ(now, expected) << "undo of step " << i << ": " << PageDiff(now, expected);
    }
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        ViewCommand(s, ID_EDIT_REDO);
        const undo_test::Snapshot now = undo_test::TakeSnapshot(s.doc, s.view);
        const undo_test::Snapshot expected = Expected(steps[i].after, now, steps[i].leaves, false);
        EXPECT_EQ(now, expected) << "redo of step " << i << ": " << PageDiff(now, expected);
    }
}
