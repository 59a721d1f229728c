// What the window shows after undo and redo: a rectangle drawn by mouse is
// turned, resized and moved through its handles, then Ctrl+Z three times and
// Ctrl+Y once. After each step the window's pixels must be those of a full
// repaint: the task invalidates the object's old and new places with their
// handles, or pieces of the old drawing stay on the screen.
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/view/MouseScene.h"
#include "tests/view/WindowMouse.h"
#include "view/tools/CSelectTool.h"

#include <gtest/gtest.h>

#include <cstdlib>

using view_test::ClickOn;
using view_test::DragOn;
using view_test::MouseScene;
using view_test::Q;
using view_test::SendMouse;

namespace {

// Pixels where two pictures of the window differ.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// The window as it stands, against the window repainted in full.
void ExpectShownAsRepainted(MouseScene& s, const char* step)
{
    const QImage shown = s.Screen();
    const QImage full = s.Repainted();
    EXPECT_EQ(DifferingPixels(shown, full), 0) << "stale pixels after " << step;
    if (const char* dir = std::getenv("PAVO_UNDO_SHOTS"))
        shown.save(QString::fromLocal8Bit(dir) + "/" + step + ".png");
}

} // namespace

TEST(UndoRepaintGui, TurnResizeMoveThenUndoThreeTimesAndRedoRepaintTheOldAndNewPlaces)
{
    MouseScene s;
    QWidget* w = s.Window();
    s.doc.OnModeDrawing(51194);
    s.doc.OnCmdMsg(ID_TOOL_RECTANGLE, CN_COMMAND, 0);
    DragOn(w, QPoint(150, 100), QPoint(300, 180));
    s.doc.OnCmdMsg(ID_MODE_SELECTION, CN_COMMAND, 0);
    ClickOn(w, QPoint(220, 140));
    ASSERT_EQ(s.Selected().size(), 1u);
    const int made = s.Tasks().GetDoneCount();

    // A quarter turn by the rotation handle under the bottom edge.
    CRect sel = s.Page()->GetSelectionRect();
    const CPoint rot = s.Device(CPoint(sel.left + sel.Width() * 3 / 4, sel.bottom)) + CPoint(0, 5);
    SendMouse(w, QEvent::MouseMove, Q(rot), Qt::NoButton);
    ASSERT_EQ(s.view.Tool<CSelectTool>().m_hitHandle, 12);
    const CPoint mid = s.Device(sel.CenterPoint());
    DragOn(w, Q(rot), Q(mid + CPoint(-(rot.y - mid.y) / 2, (rot.x - mid.x) / 2)));
    ExpectShownAsRepainted(s, "turned");

    // A click on the shape gives the sizing handles back; the bottom-right
    // one pulled outwards.
    ClickOn(w, Q(s.Device(s.Page()->GetSelectionRect().CenterPoint())));
    sel = s.Page()->GetSelectionRect();
    const CPoint corner = s.Device(sel.BottomRight()) + CPoint(5, 5);
    DragOn(w, Q(corner), Q(corner + CPoint(60, 40)));
    ExpectShownAsRepainted(s, "resized");

    // The shape dragged to the right and down.
    const CPoint centre = s.Device(s.Page()->GetSelectionRect().CenterPoint());
    DragOn(w, Q(centre), Q(centre + CPoint(120, 60)));
    // The drag's own feedback of a turned shape is not the task's: the
    // steps below start from a clean window.
    s.Repainted();
    ASSERT_GE(s.Tasks().GetDoneCount(), made + 3);

    for (const char* step : {"undo1", "undo2", "undo3"}) {
        s.view.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, 0);
        ExpectShownAsRepainted(s, step);
    }
    s.view.OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, 0);
    ExpectShownAsRepainted(s, "redo");
}
