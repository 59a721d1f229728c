// A first session as a new user has it, through the window's own mouse
// events and the commands of the menus: three shapes drawn, then picked,
// moved, resized, turned and grouped; everything undone and redone, the
// page and selection matching each step's snapshot. With PAVO_E2E_SHOT set
// the window's picture is written there (run under xvfb-run to look at it).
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


// The page as the file would hold it: picking objects, the editing mode
// and the rotation mode a turn leaves are not undo steps.
undo_test::Snapshot FileSnap(MouseScene& s)
{
    undo_test::Snapshot snap = undo_test::TakeSnapshot(s.doc, s.view);
    snap.mouseState = 0;
    snap.mode = EditMode::Selection;
    snap.selection.clear();
    snap.selectionOrigin = snap.previousOrigin = CPoint();
    return snap;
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
    std::vector<undo_test::Snapshot> steps{FileSnap(s)};

    s.doc.OnModeDrawing(51194);
    DocCommand(s, ID_TOOL_RECTANGLE);
    DragOn(w, QPoint(60, 60), QPoint(200, 150));
    steps.push_back(FileSnap(s));
    DocCommand(s, ID_TOOL_ELLIPSE);
    DragOn(w, QPoint(260, 70), QPoint(400, 170));
    steps.push_back(FileSnap(s));
    DocCommand(s, ID_TOOL_LINE);
    DragOn(w, QPoint(80, 260), QPoint(380, 300));
    steps.push_back(FileSnap(s));
    ASSERT_EQ(s.Page()->GetChildCount(), 3);

    // Back to the arrow: the rectangle, then the ellipse with Ctrl.
    DocCommand(s, ID_MODE_SELECTION);
    ClickOn(w, QPoint(130, 105));
    ClickOn(w, QPoint(330, 120), Qt::ControlModifier);
    ASSERT_EQ(s.Selected().size(), 2u);

    // Move both 30 pixels down.
    DragOn(w, QPoint(130, 105), QPoint(130, 135));
    steps.push_back(FileSnap(s));

    // Grow them by the bottom-right handle.
    CRect sel = s.Page()->GetSelectionRect();
    const CPoint corner = s.Device(sel.BottomRight()) + CPoint(5, 5);
    DragOn(w, Q(corner), Q(corner + CPoint(30, 20)));
    const CRect grown = s.Page()->GetSelectionRect();
    EXPECT_GT(grown.Width(), sel.Width());
    steps.push_back(FileSnap(s));

    // Turn them a quarter by the rotation handle under the bottom edge.
    const CPoint rot = s.Device(CPoint(grown.left + grown.Width() * 3 / 4, grown.bottom)) + CPoint(0, 5);
    SendMouse(w, QEvent::MouseMove, Q(rot), Qt::NoButton, Qt::NoModifier);
    ASSERT_EQ(s.view.Tool<CSelectTool>().m_hitHandle, 12);
    const CPoint mid = s.Device(grown.CenterPoint());
    DragOn(w, Q(rot), Q(mid + CPoint(-(rot.y - mid.y), rot.x - mid.x)));
    EXPECT_NE(s.Page()->GetSelectionRect(), grown);
    steps.push_back(FileSnap(s));

    // Group them (Ctrl+G).
    ViewCommand(s, ID_GROUP);
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
    steps.push_back(FileSnap(s));
    ASSERT_EQ(s.Tasks().GetDoneCount(), int(steps.size()) - 1);

    const QImage shot = s.Repainted();
    if (const char* path = std::getenv("PAVO_E2E_SHOT"))
        shot.save(QString::fromLocal8Bit(path));

    // Ctrl+Z down to the empty page, Ctrl+Y back up.
    for (int i = int(steps.size()) - 2; i >= 0; --i) {
        ViewCommand(s, ID_EDIT_UNDO);
        EXPECT_EQ(FileSnap(s), steps[size_t(i)])
            << "undo to step " << i << ": " << PageDiff(FileSnap(s), steps[size_t(i)]);
    }
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    for (size_t i = 1; i < steps.size(); ++i) {
        ViewCommand(s, ID_EDIT_REDO);
        EXPECT_EQ(FileSnap(s), steps[i])
            << "redo to step " << i << ": " << PageDiff(FileSnap(s), steps[i]);
    }
}
