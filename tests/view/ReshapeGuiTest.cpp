// Reshaping through the window's own mouse and key events: a polyline
// drawn by mouse, node editing started by the reshape command (F7), a node
// moved, Ctrl adding to the node selection, points deleted, then Ctrl+Z
// giving the polyline back. A zoom step centres the selected nodes, and
// their marks are painted with the view. With PAVO_RESHAPE_SHOT set, the window's picture while editing
// is written there (run under xvfb-run to look at it).
#include "drawing/CLine.h"
#include "drawing/ObjectCommands.h"
#include "figures/CFigure.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/ZqMenu.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "tests/common/TestUtil.h"
#include "resources/CommandIds.h"
#include "tests/view/MouseScene.h"
#include "tests/view/WindowMouse.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using view_test::ClickOn;
using view_test::DoubleClickOn;
using view_test::DragOn;
using view_test::MouseScene;

namespace {

CDraw* FrontObject(MouseScene& s)
{
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return pos ? s.Page()->GetNextChild(&pos) : nullptr;
}

class ReshapeGuiScene : public MouseScene {
public:
    CFigure* Figure() const { return dynamic_cast<CFigure*>(view.Tool<CReshapeTool>().m_pReshapedFigure); }
    QPoint Node(int i) const
    {
        const CPoint d = Device(PagePosition(Figure()) + Figure()->CurrentPoints()[size_t(i)]);
        return QPoint(d.x, d.y);
    }
    std::vector<int> SelectedNodes() const
    {
        std::vector<int> out;
        for (int i = 0; i < int(Figure()->CurrentPoints().size()); ++i)
            if (Figure()->PointSelected()[size_t(i)])
                out.push_back(i);
        return out;
    }
    // Whether the screen shows a point handle around the device point: its
    // 8-pixel edge dark nearly all round (the outline crosses it in a few
    // pixels).
    bool MarkAt(QPoint p)
    {
        const QImage screen = Screen();
        int dark = 0;
        for (int i = -4; i <= 3; ++i)
            for (const QPoint q : {QPoint(i, -4), QPoint(i, 3), QPoint(-4, i), QPoint(3, i)})
                dark += qGray(screen.pixel(p + q)) < 100 ? 1 : 0;
        return dark >= 25;
    }
};

} // namespace

TEST(ReshapeGui, APolylineDrawnByMouseIsReshapedAndTheConversionUndone)
{
    ReshapeGuiScene s;
    QWidget* w = s.Window();
    s.doc.OnModeDrawing(51194);
    s.doc.OnCmdMsg(51200, CN_COMMAND, 0); // polyline
    ClickOn(w, QPoint(120, 300));
    ClickOn(w, QPoint(220, 140));
    ClickOn(w, QPoint(340, 260));
    DoubleClickOn(w, QPoint(460, 120));
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    CDraw* polyline = FrontObject(s);
    ASSERT_TRUE(polyline->IsKindOf(RUNTIME_CLASS(CLine)));
    const int drawn = s.Tasks().GetDoneCount();

    // F7's command on the selected polyline: one conversion task, nodes shown.
    s.doc.OnModeSelection(51191);
    s.Page()->SelectObject(polyline, FALSE);
    s.view.OnCmdMsg(ID_RESHAPE, CN_COMMAND, 0);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.Tasks().GetDoneCount(), drawn + 1);
    EXPECT_EQ(s.view.GetMouseState(), MS_RESHAPE_IDLE);
    ASSERT_EQ(int(s.Figure()->CurrentPoints().size()), 4);
    EXPECT_TRUE(s.MarkAt(s.Node(0)));

    // Move node 1 by dragging it; the first move of the drag only takes the
    // reference point (5, 10 pixels on), and the other nodes stay.
    const CPoint node0 = s.Figure()->CurrentPoints()[size_t(0)];
    const QPoint from = s.Node(1);
    DragOn(w, from, from + QPoint(30, 60), Qt::NoModifier, 6);
    EXPECT_EQ(s.SelectedNodes(), std::vector<int>{1});
    EXPECT_LE((s.Node(1) - (from + QPoint(25, 50))).manhattanLength(), 2);
    EXPECT_EQ(s.Figure()->CurrentPoints()[size_t(0)], node0);
    EXPECT_TRUE(s.MarkAt(s.Node(1)));

    // Ctrl adds node 3 to the selection, and takes node 1 off again.
    ClickOn(w, s.Node(3), Qt::ControlModifier);
    EXPECT_EQ(s.SelectedNodes(), (std::vector<int>{1, 3}));
    ClickOn(w, s.Node(1), Qt::ControlModifier);
    EXPECT_EQ(s.SelectedNodes(), std::vector<int>{3});
    ClickOn(w, s.Node(2), Qt::ControlModifier);

    // A zoom step while editing centres the selected nodes, and the marks
    // come back with the repainted view.
    const double zoom = s.view.m_zoom;
    const QPoint between = (s.Node(2) + s.Node(3)) / 2;
    s.view.ZoomByStep(TRUE);
    EXPECT_GT(s.view.m_zoom, zoom);
    const QPoint centre(s.kWidth / 2, s.kHeight / 2);
    EXPECT_LT(((s.Node(2) + s.Node(3)) / 2 - centre).manhattanLength(), (between - centre).manhattanLength() / 4);
    EXPECT_TRUE(s.MarkAt(s.Node(2)));
    EXPECT_TRUE(s.MarkAt(s.Node(3)));
    s.view.ZoomFullPage();
    s.Repainted();

    if (const char* path = std::getenv("PAVO_RESHAPE_SHOT"))
        s.Screen().save(QString::fromLocal8Bit(path));

    // Delete the two selected points: two nodes left, no new task.
    s.view.OnCmdMsg(ID_EDIT_DELETE, CN_COMMAND, 0); // Suppr
    EXPECT_EQ(int(s.Figure()->CurrentPoints().size()), 2);
    EXPECT_EQ(s.Tasks().GetDoneCount(), drawn + 1);

    // Ctrl+Z undoes the conversion: the polyline is back and the view edits
    // nothing any more.
    s.view.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, 0);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    EXPECT_EQ(FrontObject(s), polyline);
    ClickOn(w, QPoint(300, 300)); // a click on the paper touches no figure
    EXPECT_EQ(s.Tasks().GetDoneCount(), drawn);
}

namespace {

void RightClickOn(QWidget* w, QPoint p)
{
    view_test::SendMouse(w, QEvent::MouseMove, p, Qt::NoButton);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A right click that picks the context menu's item of that text, and the
// texts of the menu shown. The scene has no main frame: the item's command
// goes to the view, as the frame routes it.
std::vector<std::string> ChooseFromMenu(ReshapeGuiScene& s, QPoint p, const std::string& text)
{
    std::vector<std::string> shown;
    UINT picked = 0;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        UINT chosen = 0;
        for (const ZqMenu::Item& item : menu.Items()) {
            shown.push_back(item.text);
            if (item.text == text)
                chosen = item.nID;
        }
        picked = chosen;
        return UINT(0);
    });
    RightClickOn(s.Window(), p);
    ZqMenu::SetTrackHook({});
    if (picked != 0)
        s.view.OnCmdMsg(picked, CN_COMMAND, 0);
    return shown;
}

int ControlPoints(const CFigure& f)
{
    int n = 0;
    for (int kind : f.PointKinds())
        n += kind == 0 ? 1 : 0;
    return n;
}

} // namespace

// As a new user would: a polyline, "Re&modeler" from its menu, a Ctrl drag,
// a point added with "+", a segment turned into a curve with "c" and its
// tangent snapped by a Ctrl drag, "&Valider" from the reshape menu; the
// figure saved and read again keeps its curve, and one Ctrl+Z gives the
// polyline back.
TEST(ReshapeGui, ANewUserCurvesAPolylineAndValidates)
{
    ReshapeGuiScene s;
    QWidget* w = s.Window();
    s.doc.OnModeDrawing(51194);
    s.doc.OnCmdMsg(51200, CN_COMMAND, 0); // polyline
    ClickOn(w, QPoint(120, 300));
    ClickOn(w, QPoint(220, 140));
    ClickOn(w, QPoint(340, 260));
    DoubleClickOn(w, QPoint(460, 120));
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    CDraw* polyline = FrontObject(s);
    const int drawn = s.Tasks().GetDoneCount();

    s.doc.OnModeSelection(51191);
    ClickOn(w, QPoint(170, 220)); // on the first segment
    ASSERT_EQ(s.Page()->GetSelectionGroup()->GetChildCount(), 1);
    ChooseFromMenu(s, QPoint(170, 220), "Re&modeler");
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.Tasks().GetDoneCount(), drawn + 1);

    // A Ctrl drag moves node 1 like any drag (the first of its ten moves
    // only takes the reference point).
    const QPoint from = s.Node(1);
    DragOn(w, from, from + QPoint(20, 10), Qt::ControlModifier, 10);
    EXPECT_LE((s.Node(1) - (from + QPoint(18, 9))).manhattanLength(), 2);

    // A click on the last segment picks an insertion point; "+" adds it.
    const QPoint middle = (s.Node(2) + s.Node(3)) / 2;
    ClickOn(w, middle);
    EXPECT_EQ(s.Figure()->GetReshapeState(), 9);
    QTest::keyClick(w, '+');
    ASSERT_EQ(int(s.Figure()->CurrentPoints().size()), 5);
    EXPECT_LE((s.Node(3) - middle).manhattanLength(), 2);

    // The first segment's two ends, then "c": a curve with two tangents.
    ClickOn(w, s.Node(0));
    ClickOn(w, s.Node(1), Qt::ControlModifier);
    EXPECT_EQ(s.Figure()->GetReshapeState(), 4);
    QTest::keyClick(w, 'c');
    ASSERT_EQ(int(s.Figure()->CurrentPoints().size()), 7);
    EXPECT_EQ(ControlPoints(*s.Figure()), 2);

    // A Ctrl drag on the first tangent snaps it: dragged nearly level it
    // ends level with its point.
    const QPoint handle = s.Node(1);
    DragOn(w, handle, handle + QPoint(40, (s.Node(0).y() - handle.y()) + 3), Qt::ControlModifier, 4);
    EXPECT_EQ(s.Figure()->CurrentPoints()[1].y, s.Figure()->CurrentPoints()[0].y);
    s.Repainted();
    if (const char* path = std::getenv("PAVO_RESHAPE_CURVE_SHOT"))
        s.Screen().save(QString::fromLocal8Bit(path));

    // "&Valider" from the reshape menu ends reshaping on the figure.
    CFigure* figure = s.Figure();
    const std::vector<std::string> items = ChooseFromMenu(s, QPoint(600, 500), "&Valider");
    EXPECT_EQ(items.front(), "&Valider");
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
    EXPECT_EQ(figure->GetFigureMode(), 0);
    EXPECT_EQ(FrontObject(s), figure);
    EXPECT_EQ(s.Tasks().GetDoneCount(), drawn + 1);

    pavo_test::ScratchDir dir;
    const CString file = CString::FromQString(dir.file("courbe.qvs"));
    ASSERT_TRUE(s.doc.OnSaveDocument(file));
    {
        CTavixDoc reread;
        ASSERT_TRUE(reread.OnOpenDocument(file));
        POSITION pos = reread.GetPage(0)->GetFirstChildPosition(nullptr);
        auto* again = dynamic_cast<CFigure*>(pos ? reread.GetPage(0)->GetNextChild(&pos) : nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->CurrentPoints(), figure->CurrentPoints());
        EXPECT_EQ(ControlPoints(*again), 2);
    }

    s.view.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, 0); // Ctrl+Z, the frame's shortcut
    EXPECT_EQ(FrontObject(s), polyline);
    EXPECT_EQ(s.Tasks().GetDoneCount(), drawn);
}
