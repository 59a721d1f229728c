// Reshape mode: converting the selection into a figure, picking, toggling,
// moving and rubber-selecting nodes, adding and deleting points, the cancel
// command and the update rules of the reshape menu.
#include "document/CGuideLine.h"
#include "drawing/CClone.h"
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "drawing/ObjectCommands.h"
#include "figures/CFigure.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/MouseScene.h"
#include "text/CTextDraw.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {


// A page holding one open line of three points, already selected, so that ID_RESHAPE has something
// to convert. The helpers send commands and turn node indexes into device points. The destructor
// puts the edit mode back to Selection, since the tests leave it in Reshape.
class ReshapeScene : public MouseScene {
public:
    ReshapeScene()
    {
        line = new CLine;
        // At 100000 units to the millimetre this is a V: node 0 at its left end, node 1 at the
        // bottom, 50 mm right and 40 mm down, node 2 level with node 0 and 100 mm from it. No
        // corner is repeated, as it would be in a closed line.
        const POINT pts[3] = {{0, 0}, {5000000, 4000000}, {10000000, 0}};
        line->Create(pts, 3, 1.0, CSettings(), FALSE, TRUE, FALSE);
        const CPoint at = P(4000000, 6000000);
        const POINT o{at.x, at.y};
        Page()->AddOffsetsHead(&o);
        Page()->InsertObject(at.x, at.y, line, FALSE);
        line->SetParent(Page());
        Page()->AddToSelection(line, 0);
    }
    ~ReshapeScene() { app.m_mode = EditMode::Selection; }

    // Goes straight to the command's handler without asking for its update state first, so a test
    // can also send a command that the menu shows as disabled.
    void Command(UINT id) { view.OnCmdMsg(id, CN_COMMAND, 0); }
    // The handler gets the CCmdUI by address and writes its answer there; the caller receives a
    // copy to read m_bEnabled from.
    CCmdUI Update(UINT id)
    {
        CCmdUI ui(id);
        view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
        return ui;
    }
    // Read from the tool at every call, so it follows conversion, cancel and validation. It is
    // null while nothing is reshaped; Node and SelectedNodes use it unchecked, so a test asserts
    // it first.
    CFigure* Figure() const { return dynamic_cast<CFigure*>(view.Tool<CReshapeTool>().m_pReshapedFigure); }
    // The device point of a node of the figure.
    CPoint Node(int i) const { return Device(PagePosition(Figure()) + Figure()->CurrentPoints()[size_t(i)]); }
    // Indexes come out in ascending order whatever the order of the clicks, so a test can compare
    // the whole list.
    std::vector<int> SelectedNodes() const
    {
        std::vector<int> out;
        for (int i = 0; i < int(Figure()->CurrentPoints().size()); ++i)
            if (Figure()->PointSelected()[size_t(i)])
                out.push_back(i);
        return out;
    }

    // Stays usable after the conversion has taken the line off the page: undoing brings this same
    // object back.
    CLine* line = nullptr;
};

} // namespace

TEST(Reshape, TheCommandConvertsTheSelectionInOneStepAndEditsItsNodes)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    EXPECT_EQ(s.app.m_mode, EditMode::Reshape);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.view.GetMouseState(), MS_RESHAPE_IDLE);
    // Replacing the line and selecting the figure count as a single step for undo.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Remodelage");
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{s.Figure()});
    EXPECT_EQ(int(s.Figure()->CurrentPoints().size()), 3);
    EXPECT_EQ(s.Figure()->GetFigureMode(), 1);

    // Validating keeps the figure and goes back to selection.
    CFigure* figure = s.Figure();
    // The pointer was taken beforehand because Figure() answers null once the tool has let go.
    s.Command(ID_RESHAPE_VALIDATE);
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
    EXPECT_EQ(figure->GetFigureMode(), 0);
    EXPECT_TRUE(s.Page()->IsOrContains(figure));
}

TEST(Reshape, ClicksPickNodesAndCtrlTogglesThem)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    // A plain click replaces the selection and Ctrl flips one node: {1}, then {1, 2}, then {2} as
    // node 1 is clicked again, then {0}.
    s.Click(s.Node(1));
    EXPECT_EQ(s.SelectedNodes(), std::vector<int>{1});
    s.Click(s.Node(2), MK_CONTROL);
    EXPECT_EQ(s.SelectedNodes(), (std::vector<int>{1, 2}));
    s.Click(s.Node(1), MK_CONTROL);
    EXPECT_EQ(s.SelectedNodes(), std::vector<int>{2});
    s.Click(s.Node(0));
    EXPECT_EQ(s.SelectedNodes(), std::vector<int>{0});
    EXPECT_EQ(s.view.GetMouseState(), MS_RESHAPE_IDLE);

    // A drag on empty paper that stays within 4 pixels only deselects.
    const CPoint paper = s.Device(s.P(1000000, 25000000));
    s.Drag(paper, {paper + CPoint(3, 2)});
    EXPECT_TRUE(s.SelectedNodes().empty());
}

TEST(Reshape, DraggingMovesTheSelectedNodesAndShiftKeepsOneAxis)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    const CPoint before = s.Figure()->CurrentPoints()[size_t(1)];
    const CPoint from = s.Node(1);
    // The pointer travels 40 pixels across but 12 down, so Shift keeps the horizontal axis and y
    // must stay exactly equal, not merely close.
    s.Drag(from, {from + CPoint(5, 2), from + CPoint(40, 12)}, MK_SHIFT);
    const CPoint after = s.Figure()->CurrentPoints()[size_t(1)];
    EXPECT_GT(after.x, before.x);
    EXPECT_EQ(after.y, before.y);

    // Without Shift both axes follow, the first move only taking the
    // reference point; node 0 stays where it was.
    const CPoint node0 = s.Figure()->CurrentPoints()[size_t(0)];
    // The node has moved, so its device point is worked out afresh; the old one would no longer
    // hit it.
    const CPoint from2 = s.Node(1);
    s.Drag(from2, {from2 + CPoint(1, 1), from2 + CPoint(11, 21)});
    const CSize moved = s.Figure()->CurrentPoints()[size_t(1)] - after;
    // Document units times m_zoom over 1000 give pixels. From the reference at (1, 1) to (11, 21)
    // the node travels 10 by 20, give or take a pixel of rounding.
    EXPECT_NEAR(moved.cx * s.view.m_zoom / 1000, 10, 1);
    EXPECT_NEAR(moved.cy * s.view.m_zoom / 1000, 20, 1);
    EXPECT_EQ(s.Figure()->CurrentPoints()[size_t(0)], node0);
    EXPECT_EQ(s.Tasks().GetCount(), 1); // node moves are the figure's own business
}

TEST(Reshape, ARubberRectangleSelectsTheNodesInside)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    // The drag starts 10 pixels up and left of node 0, so the press lands on paper and not on the
    // node. It ends 10 pixels beyond node 1, which leaves node 2, another 50 mm to the right,
    // outside.
    const CPoint a = s.Node(0) + CPoint(-10, -10);
    const CPoint b = s.Node(1) + CPoint(10, 10);
    // The first move of 6 pixels passes the 4 within which a drag on paper merely deselects.
    s.Drag(a, {a + CPoint(6, 6), b});
    EXPECT_EQ(s.SelectedNodes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(s.view.GetMouseState(), MS_RESHAPE_IDLE);
}

TEST(Reshape, AClickOnTheOutlineAddsAPoint)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_FALSE(s.Update(ID_RESHAPE_ADD_NODE).m_bEnabled);
    // Halfway along the first segment, far from both nodes, so the click hits the outline itself.
    const CPoint middle((s.Node(0).x + s.Node(1).x) / 2, (s.Node(0).y + s.Node(1).y) / 2);
    s.Click(middle);
    // State 9 means a place on the outline is marked for a new node. The command is enabled by it,
    // and adding the node returns the state to 0.
    EXPECT_EQ(s.Figure()->GetReshapeState(), 9);
    EXPECT_TRUE(s.Update(ID_RESHAPE_ADD_NODE).m_bEnabled);
    s.Command(ID_RESHAPE_ADD_NODE);
    // The new node goes between its neighbours: it becomes node 1, and the bottom of the V moves
    // on to index 2.
    EXPECT_EQ(int(s.Figure()->CurrentPoints().size()), 4);
    EXPECT_TRUE(s.SelectedNodes().empty());
    EXPECT_EQ(s.Figure()->GetReshapeState(), 0);
    EXPECT_LE((s.Node(1) - middle).cx, 1);
    EXPECT_LE((s.Node(1) - middle).cy, 1);
}

// Deleting never takes the figure's last line: with both its ends
// selected the command is disabled and, sent all the same, changes nothing.
TEST(Reshape, DeletingStopsAtTheLastLine)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    CFigure* figure = s.Figure();
    ASSERT_NE(figure, nullptr);
    // Removing node 0 of three leaves one segment, and the former nodes 1 and 2 become 0 and 1.
    // The task count stays at 1 because deleting nodes adds no undo step.
    s.Click(s.Node(0));
    s.Command(ID_RESHAPE_DELETE_NODES);
    EXPECT_EQ(int(figure->CurrentPoints().size()), 2);
    EXPECT_EQ(s.Tasks().GetCount(), 1);

    s.Click(s.Node(0));
    s.Click(s.Node(1), MK_CONTROL);
    // State 6 is both ends of the one segment left; the reshape menu for this state has no delete
    // item either.
    EXPECT_EQ(figure->GetReshapeState(), 6);
    EXPECT_FALSE(s.Update(ID_RESHAPE_DELETE_NODES).m_bEnabled);
    // Sent past the disabled menu item, so the handler itself has to refuse.
    s.Command(ID_RESHAPE_DELETE_NODES);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, figure);
    EXPECT_EQ(int(figure->CurrentPoints().size()), 2);
    EXPECT_TRUE(s.Page()->IsOrContains(figure));
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

TEST(Reshape, CancelUndoesTheLastTaskAndLetsGoOfAFigureThatLeftThePage)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    // The last task is the conversion, so undoing it brings the line back and takes the figure off
    // the page; the tool must then drop its pointer.
    s.Command(ID_RESHAPE_CANCEL);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
    EXPECT_TRUE(s.Page()->IsOrContains(s.line));
    EXPECT_EQ(s.app.m_mode, EditMode::Reshape); // the mode stays

    // Without a figure under editing the commands do nothing.
    s.Command(ID_RESHAPE_CANCEL);
    // GetCount includes undone tasks: the conversion is still there to be redone, though
    // GetDoneCount is 0.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

TEST(Reshape, UpdateRulesFollowTheFigureState)
{
    ReshapeScene s;
    EXPECT_FALSE(s.Update(ID_RESHAPE_DELETE_NODES).m_bEnabled); // not reshaping
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    // Whether the command is enabled with no node picked, and with node 1 picked.
    struct Row {
        UINT id;
        bool none, nodes;
    };
    // Node 1 is an inner node of an open line: it can be deleted, cut, aligned and mirrored.
    // Adding needs a place on the outline instead, and a single inner node has nothing to join.
    const Row rows[] = {
        {ID_RESHAPE_ADD_NODE, false, false},   {ID_RESHAPE_DELETE_NODES, false, true}, {ID_RESHAPE_JOIN, false, false},
        {ID_RESHAPE_CUT, false, true},    {ID_RESHAPE_ALIGN_HORZ, false, true},   {ID_RESHAPE_MIRROR_HORZ, false, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(bool(s.Update(r.id).m_bEnabled), r.none) << r.id;
    s.Click(s.Node(1));
    for (const Row& r : rows)
        EXPECT_EQ(bool(s.Update(r.id).m_bEnabled), r.nodes) << r.id;
}

TEST(Reshape, WithNothingSelectedAClickSelectsAndADoubleClickStartsEditing)
{
    ReshapeScene s;
    // Takes back the fixture's selection on both sides, the group's lists and the line's own mark.
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.line->SetSelected(0);
    s.Command(ID_RESHAPE);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
    // The mode is entered without a figure, so the mouse stays in the ordinary idle state and a
    // click still selects objects.
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    // The middle of the first segment, which runs from (0, 0) to (5000000, 4000000).
    const CPoint onLine = s.Device(PagePosition(s.line) + CPoint(2500000, 2000000));
    s.Click(onLine);
    ASSERT_EQ(s.Selected(), std::vector<CDraw*>{s.line});
    s.view.OnLButtonDblClk(0, onLine);
    ASSERT_NE(s.Figure(), nullptr);
    EXPECT_EQ(s.view.GetMouseState(), MS_RESHAPE_IDLE);
    // A double click while editing ends it.
    s.view.OnLButtonDblClk(0, onLine);
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
}

TEST(Reshape, AltSnapsAMovedNodeToAGuideCrossing)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    const CPoint from = s.Node(1);
    // Guides are placed in document units, so the point 30 by 20 pixels from the node is converted
    // first.
    const CPoint crossing = s.view.CanvasPoint(from + CPoint(30, 20));
    s.Page()->AddGuideLine(new CGuideLine(0, crossing.y));
    s.Page()->AddGuideLine(new CGuideLine(1, crossing.x));
    s.view.m_alignTargets |= 4;
    // Alt goes to the window as a key event, before the drag and released after it, since the drag
    // itself is given no modifiers.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(s.Window(), &press);
    // The pointer stops at (34, 17), near the crossing at (30, 20) but not on it, so the node can
    // reach the crossing just by snapping.
    s.Drag(from, {from + CPoint(1, 1), from + CPoint(34, 17)});
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(s.Window(), &release);
    // Within the pixel the device-to-document rounding leaves (unsnapped, it
    // would be 4 and 3 pixels away).
    EXPECT_NEAR(s.Node(1).x, s.Device(crossing).x, 1);
    EXPECT_NEAR(s.Node(1).y, s.Device(crossing).y, 1);
}

// "Remodeler" on an object that has clones asks whether they may go: "Non"
// leaves everything as it was (the mode is entered all the same), "Oui"
// removes them as a step of its own before the conversion.
TEST(Reshape, ClonesAreRemovedOnlyWhenTheUserAgreesAsAStepOfTheirOwn)
{
    for (const int answer : {IDNO, IDYES}) {
        ReshapeScene s;
        auto* clone = new CClone;
        // The link is made from both ends: the clone knows its source, and the line lists the
        // clone, which is what HasClones reports.
        clone->SetSource(s.line);
        s.line->AddClone(clone);
        const POINT at = s.P(1000000, 1000000);
        s.Page()->AddOffsetsHead(&at);
        s.Page()->InsertObject(at.x, at.y, clone, FALSE);
        clone->SetParent(s.Page());

        // Has to exist before the command, which waits for the box to be answered.
        CMessageBoxScript boxes({answer});
        s.Command(ID_RESHAPE);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Boxes()[0].text.Find("clones") >= 0);
        EXPECT_EQ(s.app.m_mode, EditMode::Reshape);
        if (answer == IDNO) {
            EXPECT_EQ(s.Figure(), nullptr);
            EXPECT_TRUE(s.Page()->IsOrContains(s.line));
            EXPECT_TRUE(s.Page()->IsOrContains(clone));
            EXPECT_EQ(s.Tasks().GetCount(), 0);
            continue;
        }
        ASSERT_NE(s.Figure(), nullptr);
        EXPECT_FALSE(s.Page()->IsOrContains(s.line));
        ASSERT_EQ(s.Tasks().GetCount(), 2);
        // Steps are undone in reverse: first the line returns without its clones, then the second
        // undo gives them back.
        s.Tasks().Undo(); // the figure
        EXPECT_TRUE(s.Page()->IsOrContains(s.line));
        EXPECT_EQ(s.line->HasClones(FALSE), FALSE);
        s.Tasks().Undo(); // the clones
        EXPECT_TRUE(s.line->HasClones(FALSE));
    }
}

// A figure without children is reshaped as a copy that took its place.
TEST(Reshape, AChildlessFigureIsReplacedByACopyInOneStep)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    CFigure* figure = s.Figure();
    ASSERT_NE(figure, nullptr);
    s.Command(ID_RESHAPE_VALIDATE);
    s.Page()->SelectObject(figure, FALSE);
    // The first conversion is already on the list, so the new step is counted from here.
    const int before = s.Tasks().GetCount();

    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    // A different object is being edited, while the original is kept by the undo step and returns
    // to the page unchanged in identity.
    EXPECT_NE(s.Figure(), figure);
    EXPECT_FALSE(s.Page()->IsOrContains(figure));
    EXPECT_EQ(s.Tasks().GetCount(), before + 1);
    s.Tasks().Undo();
    EXPECT_TRUE(s.Page()->IsOrContains(figure));
}

// Reshaping a text warns that it will stay a figure; once the warning's
// box is cleared it stays silent for the rest of the run.
TEST(Reshape, TheTextWarningClearedStaysSilent)
{
    ReshapeScene s;
    auto* text = new CTextDraw;
    const POINT at = s.P(1000000, 1000000);
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, text, FALSE);
    text->SetParent(s.Page());
    // Each reshaping answers the warning if it comes; a watch that finds no
    // dialog by the command's end stops.
    int warnings = 0;
    bool armed = false;
    // Runs from a zero timer, so it acts inside the dialog's own event loop while the command is
    // still waiting. It queues itself again until a dialog is up. The two arguments are captured
    // by value because they are gone when the timer fires.
    std::function<void(bool, int)> watch = [&](bool keepShowing, int button) {
        QTimer::singleShot(0, [&, keepShowing, button] {
            if (!armed)
                return;
            if (!QApplication::activeModalWidget())
                return watch(keepShowing, button);
            // Disarmed before the clicks, so one command gets one answer.
            armed = false;
            ++warnings;
            auto* box = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(408));
            // Clicked only if its state differs from the wanted one, because a click toggles it.
            if (box && box->isChecked() != keepShowing)
                box->click();
            pavo_test::ClickModal(button);
        });
    };
    const struct {
        bool keepShowing;
        int button;
        // A running total: the third step clears the box, so the fourth shows no dialog and the
        // total stays at 3.
        int warningsAfter;
    } steps[] = {{true, IDCANCEL, 1}, {true, IDOK, 2}, {false, IDOK, 3}, {true, IDCANCEL, 3}};
    for (const auto& step : steps) {
        s.app.m_mode = EditMode::Selection;
        s.Page()->SelectObject(text, FALSE);
        armed = true;
        // Queued before the command, which does not return while the dialog is open.
        watch(step.keepShowing, step.button);
        s.Command(ID_RESHAPE);
        armed = false;
        EXPECT_EQ(warnings, step.warningsAfter);
    }
    // The silent last step leaves a timer pending. It must run now, find armed false and stop,
    // while the locals it refers to still exist.
    QApplication::processEvents();
    EXPECT_EQ(s.app.m_defaults.m_warnTextToFigureDoc, 0);
}

TEST(Reshape, EndingTextEditingEndsTheReshape)
{
    ReshapeScene s;
    s.Command(ID_RESHAPE);
    ASSERT_NE(s.Figure(), nullptr);
    // Cleared after the conversion, so that the flag found below can come only from ending the
    // reshape.
    s.doc.SetModifiedFlag(FALSE);
    s.view.EndTextEditing();
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(s.view.Tool<CReshapeTool>().m_pReshapedFigure, nullptr);
    EXPECT_TRUE(s.doc.IsModified());
}
