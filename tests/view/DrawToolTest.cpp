// The drawing mode's gestures: one creation task per shape, clicks that
// select instead of drawing, gestures too small to draw, the multi-click
// curves with their closing rules, the point buffer's limit and snapping.
#include "document/CGuideLine.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CEtoile.h"
#include "drawing/CLine.h"
#include "platform/win/WinInput.h"
#include "tests/view/MouseScene.h"
#include "view/input/MouseStates.h"
#include "view/tools/DrawTools.h"

#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {

// Puts the view in drawing mode with one tool and sends it raw mouse and key messages. Tests then
// judge a gesture by what it leaves: the page's objects, the count of done tasks, the view's mouse
// state, the mode and the feedback overlay.
class DrawScene : public MouseScene {
public:
    explicit DrawScene(int tool)
    {
        app.m_mode = EditMode::Drawing;
        doc.m_nTool = tool;
    }
    // Objects of the page, front first.
    std::vector<CDraw*> Objects() const
    {
        // GetNextChild moves pos on, and the loop ends when it becomes null. A newly drawn object
        // comes first, so tests read front() for the latest one.
        std::vector<CDraw*> out;
        for (POSITION pos = Page()->GetFirstChildPosition(nullptr); pos;)
            out.push_back(Page()->GetNextChild(&pos));
        return out;
    }
    int Done() { return Tasks().GetDoneCount(); }
    void DragAlong(CPoint from, const std::vector<CPoint>& path)
    {
        view.OnLButtonDown(MK_LBUTTON, from);
        for (CPoint p : path)
            view.OnMouseMove(MK_LBUTTON, p);
        // The release falls on the last point of the path, or on the press itself when the path is
        // empty.
        view.OnLButtonUp(0, path.empty() ? from : path.back());
    }
    // The tests call Paint before this, so the mask is read after the view has had its chance to
    // redraw.
    bool MaskClear() { return Overlay().IsMaskZero(); }
    // A click of a multi-click tool: press and release at one place.
    void Tap(CPoint p, UINT keys = 0)
    {
        // The move comes first because a waiting curve follows the pointer with no button down, as
        // it would with a real mouse.
        view.OnMouseMove(keys, p);
        view.OnLButtonDown(MK_LBUTTON | keys, p);
        view.OnLButtonUp(keys, p);
    }
    void DoubleTap(CPoint p)
    {
        // Windows sends a double click as press, release, double click, release. The place
        // therefore gets an ordinary click first, and the tool must still count it once: two taps
        // and a DoubleTap give a line of three points, not four.
        Tap(p);
        view.OnLButtonDblClk(MK_LBUTTON, p);
        view.OnLButtonUp(0, p);
    }
    CLine* OnlyLine()
    {
        const auto objects = Objects();
        // Null when the page holds no object, more than one, or one that is not a line, so callers
        // assert the result before using it.
        return objects.size() == 1 && objects[0]->IsLine() ? static_cast<CLine*>(objects[0]) : nullptr;
    }
    // The canvas point of a device point.
    CPoint Canvas(CPoint device) const { return view.CanvasPoint(device); }
};

} // namespace

TEST(DrawTools, EachOneGestureShapeIsOneUndoStepAndLeavesNoFeedback)
{
    struct Case {
        int tool;
        const CRuntimeClass* cls;
    } cases[] = {
        {kToolLine, RUNTIME_CLASS(CLine)},       {kToolRectangle, RUNTIME_CLASS(CLine)},
        {kToolSquare, RUNTIME_CLASS(CLine)},     {kToolRoundRect, RUNTIME_CLASS(CBezier)},
        {kToolCircle, RUNTIME_CLASS(CEllipse)},  {kToolEllipse, RUNTIME_CLASS(CEllipse)},
        {kToolPolygon, RUNTIME_CLASS(CEtoile)},  {kToolStar, RUNTIME_CLASS(CEtoile)},
    };
    // One scene serves all the cases, so objects and done tasks pile up: the first gesture expects
    // a count of 1, the eighth a count of 8.
    DrawScene s(kToolLine);
    int done = 0;
    for (const Case& c : cases) {
        s.doc.m_nTool = c.tool;
        s.Drag(CPoint(100, 100), {CPoint(120, 110), CPoint(200, 160)});
        EXPECT_EQ(s.Done(), ++done) << c.tool;
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE) << c.tool;
        EXPECT_EQ(s.app.m_mode, EditMode::Drawing) << c.tool; // the tool stays
        EXPECT_TRUE(s.ShowsAsRepainted()) << c.tool; // no feedback left behind
        ASSERT_FALSE(s.Objects().empty());
        CDraw* made = s.Objects().front();
        // Runtime classes are compared for identity, so an object of a derived class would fail
        // here.
        EXPECT_EQ(made->GetRuntimeClass(), c.cls) << c.tool;
        CRect r;
        made->GetRect(&r);
        // The drag spans 100 by 60 pixels. Taken as it is, width and height would differ by 40 %
        // of the width, far beyond the tolerance of 2 % plus 2 units; both legs must shrink to 60.
        if (c.tool == kToolSquare || c.tool == kToolCircle) {
            EXPECT_NEAR(r.Width(), r.Height(), r.Width() / 50 + 2) << c.tool; // the shorter leg
        }
    }
    EXPECT_EQ(s.Objects().size(), std::size(cases));
    // One undo takes away one shape, from 8 to 7, which shows that the gestures were not merged
    // into one step.
    s.Tasks().Undo();
    EXPECT_EQ(s.Objects().size(), std::size(cases) - 1);
}

TEST(DrawTools, AClickSelectsAnUnlockedObjectOnlyAndTheToolStaysElsewhere)
{
    DrawScene s(kToolRectangle);
    CDraw* box = s.AddBox(s.P(4000000, 4000000), CSize(6000000, 6000000));
    // The centre of the box: 4000000 plus half of 6000000 on both axes.
    const CPoint inside = s.Device(s.P(7000000, 7000000));

    box->SetLockLevel(kLockLocked);
    s.Click(inside);
    EXPECT_EQ(s.app.m_mode, EditMode::Drawing);
    EXPECT_TRUE(s.Selected().empty());

    s.Click(s.Device(s.P(15000000, 20000000))); // paper
    EXPECT_EQ(s.app.m_mode, EditMode::Drawing);
    EXPECT_TRUE(s.Selected().empty());

    box->SetLockLevel(kLockFree);
    s.Drag(inside, {inside + CPoint(3, 3)}); // within the dead zone: a click
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    ASSERT_EQ(s.Selected().size(), 1u);
    EXPECT_EQ(s.Selected()[0], box);
    // Selecting by click changes the selection and the mode but must not add an undo step.
    EXPECT_EQ(s.Done(), 0);
}

TEST(DrawTools, ADragBackWithinTwoPixelsBuildsNothing)
{
    for (int tool : {kToolLine, kToolEllipse, kToolStar, kToolFreehand}) {
        DrawScene s(tool);
        // The path goes as far as 90 pixels away, but the release is 2 pixels from the press on
        // each axis. The release point decides, not the distance travelled.
        s.Drag(CPoint(100, 100), {CPoint(180, 150), CPoint(140, 190), CPoint(102, 98)});
        EXPECT_EQ(s.Done(), 0) << tool;
        EXPECT_TRUE(s.Objects().empty()) << tool;
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE) << tool;
        s.Paint();
        EXPECT_TRUE(s.MaskClear()) << tool;
    }
}

TEST(DrawTools, FreehandReleasedNearItsStartIsClosedOnIt)
{
    DrawScene s(kToolFreehand);
    std::vector<CPoint> path;
    // Runs out from (200, 100) to (300, 160) at i = 20, then back over the same points to (200,
    // 100) at i = 40.
    for (int i = 0; i <= 40; ++i)
        path.push_back(CPoint(200 + (i <= 20 ? i * 5 : (40 - i) * 5), 100 + (i <= 20 ? i * 3 : 60 + (20 - i) * 3)));
    path.push_back(CPoint(202, 102));
    // Pressed at (198, 98) and released at (202, 102), the ends are 4 pixels apart on each axis:
    // near enough to close, but not the same point.
    s.DragAlong(CPoint(198, 98), path);
    ASSERT_EQ(s.Done(), 1);
    auto* curve = dynamic_cast<CBezier*>(s.Objects().front());
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->IsClosed());
    const auto& control = curve->ControlPoints();
    // A chain of n cubic segments has 3n + 1 control points, so 7 means at least two segments.
    ASSERT_GE(control.size(), 7u);
    // Closing must make the ends exactly equal, not just close to each other.
    EXPECT_EQ(control.front(), control.back());
    s.Paint();
    EXPECT_TRUE(s.MaskClear());
}

TEST(DrawTools, APolylineDoubleClickedNearItsStartClosesWithoutThatPoint)
{
    DrawScene s(kToolPolyline);
    s.Tap(CPoint(100, 100));
    s.view.OnMouseMove(0, CPoint(150, 100)); // the first segment follows without the button
    EXPECT_EQ(s.view.GetMouseState(), MS_POLYLINE_FIRST_SEGMENT);
    s.Tap(CPoint(200, 100));
    s.Tap(CPoint(200, 200));
    // Two pixels right of the start and one below it. This fourth place only asks for closing, so
    // the line keeps the three points clicked before.
    s.DoubleTap(CPoint(102, 101));
    CLine* line = s.OnlyLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_EQ(line->GetPointCount(), 3);
    EXPECT_EQ(s.Done(), 1);
    // -1 is what the page must hold once no curve is under construction; a curve given up early
    // must leave it too.
    EXPECT_EQ(s.Page()->m_nConstructionKind, -1);
    EXPECT_EQ(s.app.m_mode, EditMode::Drawing);
    s.Paint();
    EXPECT_TRUE(s.MaskClear());

    // Far from the start the double click's point stays and the line is open.
    s.Tasks().Undo();
    // The undo has emptied the page, so OnlyLine can find the second line alone.
    s.Tap(CPoint(100, 100));
    s.Tap(CPoint(200, 100));
    s.DoubleTap(CPoint(250, 250));
    line = s.OnlyLine();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsClosed());
    EXPECT_EQ(line->GetPointCount(), 3);
}

// Unlike a double click near the start, the key adds no place of its own and drops none: three
// clicks stay three points. Lower case keeps the drawing mode, upper case goes to selection.
TEST(DrawTools, CloseKeysKeepEveryPointAndChooseTheMode)
{
    struct Case {
        int tool;
        UINT key;
        EditMode mode;
        size_t objects;
    } cases[] = {
        {kToolPolyline, 'c', EditMode::Drawing, 1},
        {kToolBezier, 'C', EditMode::Selection, 1},
        {kToolSpline, 'c', EditMode::Drawing, 1},
    };
    for (const Case& c : cases) {
        DrawScene s(c.tool);
        const CPoint clicks[] = {{100, 100}, {200, 100}, {200, 200}};
        for (CPoint p : clicks) {
            // A Bezier point is given by a press and a drag that pulls out its tangent. A plain
            // tap would be a tangent too short to count.
            if (c.tool == kToolBezier)
                s.Drag(p, {p + CPoint(20, 20)});
            else
                s.Tap(p);
        }
        s.view.OnChar(c.key, 1, 0);
        EXPECT_EQ(s.Objects().size(), c.objects) << c.tool;
        EXPECT_EQ(s.app.m_mode, c.mode) << c.tool;
        EXPECT_EQ(s.Done(), 1) << c.tool;
        // The curves must pass this cast as well, since IsClosed is asked through CLine for the
        // three tools.
        auto* line = dynamic_cast<CLine*>(s.Objects().front());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsClosed()) << c.tool;
        if (c.tool == kToolPolyline) {
            EXPECT_EQ(line->GetPointCount(), 3);
        }
        s.Paint();
        EXPECT_TRUE(s.MaskClear()) << c.tool;
    }
}

TEST(DrawTools, TooFewPointsBuildNothing)
{
    {
        DrawScene s(kToolSpline); // two points: no curve
        // A tap and a double tap make two points, one fewer than the spline closed by key in the
        // test above.
        s.Tap(CPoint(100, 100));
        s.DoubleTap(CPoint(200, 150));
        EXPECT_EQ(s.Done(), 0);
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        EXPECT_EQ(s.Page()->m_nConstructionKind, -1);
    }
    {
        DrawScene s(kToolBezier); // first tangent dragged back to its press
        // The release is 1 and 2 pixels from the press, so no curve is begun and the double click
        // that follows has nothing to finish.
        s.Drag(CPoint(100, 100), {CPoint(140, 140), CPoint(101, 102)});
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        EXPECT_EQ(s.Page()->m_nConstructionKind, -1);
        s.view.OnLButtonDblClk(MK_LBUTTON, CPoint(101, 102));
        EXPECT_EQ(s.Done(), 0);
        s.Paint();
        EXPECT_TRUE(s.MaskClear());
    }
    {
        DrawScene s(kToolRectangle); // a double click with no curve: selection mode
        s.view.OnLButtonDblClk(MK_LBUTTON, CPoint(100, 100));
        EXPECT_EQ(s.app.m_mode, EditMode::Selection);
        EXPECT_EQ(s.Done(), 0);
    }
}

TEST(DrawTools, ZoomingWhileAPolylineWaitsKeepsItsPaperPositions)
{
    DrawScene s(kToolPolyline);
    // Both places are converted before the zoom changes, while c is converted after it, each at
    // the zoom in force when it is clicked. Points kept in device pixels would move on the paper
    // here.
    const CPoint a = s.Canvas(CPoint(100, 100)), b = s.Canvas(CPoint(200, 120));
    const double before = s.view.m_zoom;
    s.Tap(CPoint(100, 100));
    s.Tap(CPoint(200, 120));
    s.view.ZoomAroundPoint(CPoint(150, 110));
    ASSERT_NE(s.view.m_zoom, 0.0);
    const CPoint c = s.Canvas(CPoint(300, 300));
    s.DoubleTap(CPoint(300, 300));
    CLine* line = s.OnlyLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetPointCount(), 3);
    // The line's points are relative to the object, so its offset is added before comparing them
    // with canvas points.
    const CPoint origin = s.Offset(line);
    const auto& points = line->DrawingPoints();
    // The smaller zoom gives the larger slack, as one pixel then covers more of the paper.
    const int slack = DeviceToDoc(2, std::min(before, s.view.m_zoom)); // rounding at the coarser zoom
    int i = 0;
    for (CPoint expected : {a, b, c}) {
        EXPECT_NEAR(origin.x + points[size_t(i)].x, expected.x, slack) << i;
        EXPECT_NEAR(origin.y + points[size_t(i)].y, expected.y, slack) << i;
        ++i;
    }
}

TEST(DrawTools, ThePointBufferRefusesWithABeepAndNeverOverflows)
{
    DrawScene s(kToolSpline);
    const int beeps = MessageBeepCount();
    int clicks = 0;
    // The bound of 400 ends the loop if no beep ever comes; the count below then fails.
    while (MessageBeepCount() == beeps && clicks < 400) {
        // Forty clicks a row, 10 pixels apart: click 40 starts the second row at (100, 110). No
        // place is used twice, so no click can be taken for a repeat.
        s.Tap(CPoint(100 + (clicks % 40) * 10, 100 + (clicks / 40) * 10));
        ++clicks;
    }
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // Room for more than three further points must be left when clicks are refused, as closing the
    // curve may still add some.
    EXPECT_LT(s.view.m_drawPointCount + 3, CTavixView::kDrawPointCapacity);
    s.view.OnChar('c', 1, 0); // closing still fits
    EXPECT_EQ(s.Done(), 1);
}

TEST(DrawTools, AltSnapsToAGuideCrossing)
{
    DrawScene s(kToolLine);
    const CPoint crossing = s.P(10000000, 8000000);
    // A guide of kind 0 is placed by its y and one of kind 1 by its x, so the two cross at this
    // point.
    s.Page()->AddGuideLine(new CGuideLine(0, crossing.y));
    s.Page()->AddGuideLine(new CGuideLine(1, crossing.x));
    // The bit is added to the targets already set, which stay in force.
    s.view.m_alignTargets |= 4;
    POINT p = s.Device(crossing) + CPoint(6, -5);
    // Called directly, without a gesture or a key, and p is changed in place. It starts 6 pixels
    // right of the crossing and 5 above, so both axes have to move.
    s.view.SnapToAlignmentTargets(p);
    EXPECT_EQ(CPoint(p), s.Device(crossing));
}
