// A first session as a new user has it, through the window's own mouse
// events and the commands of the menus: three shapes drawn, then picked,
// moved, resized, turned and grouped; everything undone and redone, the
// page and selection matching each step's snapshot. With PAVO_E2E_SHOT set
// the window's picture is written there (run under xvfb-run to look at it).
#include "platform/win/CCmdUI.h"
#include "tests/undo/LifecycleFixture.h"
#include "tests/undo/UndoHarness.h"
#include "tests/view/MouseScene.h"
#include "view/input/MouseStates.h"

#include <QMouseEvent>
#include <cstdlib>
#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {

constexpr UINT ID_MODE_SELECTION = 51191, ID_RECTANGLE = 51207, ID_ELLIPSE = 51210, ID_LINE = 51198,
               ID_GROUP = 51301, ID_UNDO = 57643, ID_REDO = 57644;

void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, keys);
    QApplication::sendEvent(w, &event);
}

void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    Send(w, QEvent::MouseMove, from, Qt::NoButton, keys);
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
    for (int i = 1; i <= 8; ++i)
        Send(w, QEvent::MouseMove, from + (to - from) * i / 8, Qt::LeftButton, keys);
    Send(w, QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
}

void Click(QWidget* w, QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    Send(w, QEvent::MouseMove, p, Qt::NoButton, keys);
    Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, keys);
    Send(w, QEvent::MouseButtonRelease, p, Qt::NoButton, keys);
}

QPoint Q(CPoint p) { return QPoint(p.x, p.y); }

// The page as the file would hold it: picking objects, the editing mode
// and the rotation mode a turn leaves are not undo steps.
undo_test::Snapshot Snap(MouseScene& s)
{
    undo_test::Snapshot snap = undo_test::TakeSnapshot(s.doc, s.view);
    snap.mouseState = 0;
    snap.mode = 0;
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
    std::vector<undo_test::Snapshot> steps{Snap(s)};

    s.doc.OnModeDrawing(51194);
    DocCommand(s, ID_RECTANGLE);
    Drag(w, QPoint(60, 60), QPoint(200, 150));
    steps.push_back(Snap(s));
    DocCommand(s, ID_ELLIPSE);
    Drag(w, QPoint(260, 70), QPoint(400, 170));
    steps.push_back(Snap(s));
    DocCommand(s, ID_LINE);
    Drag(w, QPoint(80, 260), QPoint(380, 300));
    steps.push_back(Snap(s));
    ASSERT_EQ(s.Page()->GetChildCount(), 3);

    // Back to the arrow: the rectangle, then the ellipse with Ctrl.
    DocCommand(s, ID_MODE_SELECTION);
    Click(w, QPoint(130, 105));
    Click(w, QPoint(330, 120), Qt::ControlModifier);
    ASSERT_EQ(s.Selected().size(), 2u);

    // Move both 30 pixels down.
    Drag(w, QPoint(130, 105), QPoint(130, 135));
    steps.push_back(Snap(s));

    // Grow them by the bottom-right handle.
    CRect sel = s.Page()->GetSelectionRect();
    const CPoint corner = s.Device(sel.BottomRight()) + CPoint(5, 5);
    Drag(w, Q(corner), Q(corner + CPoint(30, 20)));
    const CRect grown = s.Page()->GetSelectionRect();
    EXPECT_GT(grown.Width(), sel.Width());
    steps.push_back(Snap(s));

    // Turn them a quarter by the rotation handle under the bottom edge.
    const CPoint rot = s.Device(CPoint(grown.left + grown.Width() * 3 / 4, grown.bottom)) + CPoint(0, 5);
    Send(w, QEvent::MouseMove, Q(rot), Qt::NoButton, Qt::NoModifier);
    ASSERT_EQ(s.view.m_hitHandle, 12);
    const CPoint mid = s.Device(grown.CenterPoint());
    Drag(w, Q(rot), Q(mid + CPoint(-(rot.y - mid.y), rot.x - mid.x)));
    EXPECT_NE(s.Page()->GetSelectionRect(), grown);
    steps.push_back(Snap(s));

    // Group them (Ctrl+G).
    ViewCommand(s, ID_GROUP);
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
    steps.push_back(Snap(s));
    ASSERT_EQ(s.Tasks().GetDoneCount(), int(steps.size()) - 1);

    const QImage shot = s.Repainted();
    if (const char* path = std::getenv("PAVO_E2E_SHOT"))
        shot.save(QString::fromLocal8Bit(path));

    // Ctrl+Z down to the empty page, Ctrl+Y back up.
    for (int i = int(steps.size()) - 2; i >= 0; --i) {
        ViewCommand(s, ID_UNDO);
        EXPECT_EQ(Snap(s), steps[size_t(i)])
            << "undo to step " << i << ": " << PageDiff(Snap(s), steps[size_t(i)]);
    }
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    for (size_t i = 1; i < steps.size(); ++i) {
        ViewCommand(s, ID_REDO);
        EXPECT_EQ(Snap(s), steps[i])
            << "redo to step " << i << ": " << PageDiff(Snap(s), steps[i]);
    }
}
