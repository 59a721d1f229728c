// Placing prepared objects and clones with the outline under the pointer,
// copy format once and repeating, and colour links.
#include "app/CTavixApp.h"
#include "drawing/CRectangle.h"
#include "drawing/ObjectCommands.h"
#include "undo/CGroupTask.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "tests/view/MouseScene.h"
#include "view/input/MouseStates.h"
#include "view/tools/CPlacementTool.h"

#include <QTest>
#include <gtest/gtest.h>

using view_test::Box;
using view_test::MouseScene;

namespace {

// Builds a 3000000 x 2000000 rectangle and puts it straight on the page, without going through a
// task. The tests below rely on that: their task counts cover only what the mouse and the commands
// did.
CRectangle* FilledRect(MouseScene& s, CPoint at, COLORREF fill)
{
    auto* p = new CRectangle;
    CSettings style;
    style.m_fillColor = fill;
    BuildRectangleObject(p, 0, 0, 3000000, 2000000, 1.0, style, FALSE);
    const POINT o{at.x, at.y};
    s.Page()->AddOffsetsHead(&o);
    s.Page()->InsertObject(at.x, at.y, p, FALSE);
    p->SetParent(s.Page());
    return p;
}

// Reads the colour through GetSettings into a fresh CSettings, so the tests compare what the
// object itself reports after a format was copied or undone.
COLORREF Fill(CDraw* p)
{
    CSettings s;
    p->GetSettings(&s);
    return s.m_fillColor;
}

// The added point is half of FilledRect's 3000000 x 2000000, so the click falls at the rectangle's
// centre, well away from its edges. The two sizes have to change together.
CPoint Inside(MouseScene& s, CDraw* p) { return s.Device(s.Offset(p) + CPoint(1500000, 1000000)); }

// Ctrl held while a command runs, as a click on its button with Ctrl: the
// modifiers of the last input event, from a click beside the view.
struct CtrlClickHeld {
    explicit CtrlClickHeld(QWidget* parent) : widget(parent) { Click(Qt::ControlModifier); }
    // The plain click replaces the Ctrl click as the last input event; without it, commands run
    // after the scope would still count as Ctrl commands.
    ~CtrlClickHeld() { Click(Qt::NoModifier); }
    void Click(Qt::KeyboardModifiers mods)
    {
        const QPoint beside(widget->width() - 5, widget->height() - 5);
        QTest::mouseClick(widget, Qt::LeftButton, mods, beside);
    }
    // Not owned. The widget must outlive this object, because the destructor clicks on it once
    // more.
    QWidget* widget;
};

} // namespace

TEST(Placement, TheOutlineFollowsThePointerAndTheDropNeedsAPress)
{
    MouseScene s;
    auto* box = new Box(CRect(0, 0, 4000000, 2000000));
    s.view.StartPlacingObject(box);
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_OBJECT);
    // The size is settled when the placement starts. The moves below must keep it and change only
    // the corner: pointer at (100, 80), then at (130, 90), gives the same rectangle shifted by
    // (30, 10).
    const CSize size = s.view.m_placeRect.Size();
    EXPECT_GT(size.cx, 0);

    s.view.OnMouseMove(0, CPoint(100, 80));
    EXPECT_EQ(s.view.Tool<CPlacementTool>().m_placeShownRect, CRect(CPoint(100, 80), size));
    s.view.OnMouseMove(0, CPoint(130, 90));
    EXPECT_EQ(s.view.Tool<CPlacementTool>().m_placeShownRect, CRect(CPoint(130, 90), size));

    // The release of the click that started the placement drops nothing.
    s.view.OnLButtonUp(0, CPoint(130, 90));
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_OBJECT);
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    s.Click(CPoint(150, 120));
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_TRUE(s.Page()->IsOrContains(box));
    EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
    // The object's own offset lands on the pressed point, not on the last outline position at
    // (130, 90).
    EXPECT_EQ(s.Offset(box), s.view.CanvasPoint(CPoint(150, 120)));
    s.Tasks().Undo();
    EXPECT_FALSE(s.Page()->IsOrContains(box));
}

TEST(Placement, ASecondObjectReplacesTheOneBeingPlaced)
{
    MouseScene s;
    s.view.StartPlacingObject(new Box(CRect(0, 0, 4000000, 2000000)));
    auto* second = new Box(CRect(0, 0, 2000000, 1000000));
    s.view.StartPlacingObject(second);
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_OBJECT);
    EXPECT_EQ(s.view.GetPlacingObject(), second);
    s.Click(CPoint(150, 120));
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_TRUE(s.Page()->IsOrContains(second));
    // One child only: the first box was dropped from the placement without ever reaching the page.
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
}

TEST(Placement, EscapeCancelsWithoutPlacing)
{
    MouseScene s;
    s.view.StartPlacingObject(new Box(CRect(0, 0, 4000000, 2000000)));
    s.view.OnMouseMove(0, CPoint(100, 80));
    // The key goes through the window as a real event, while the pointer move above calls the
    // view's handler directly.
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
}

TEST(Placement, ACloneLandsAtThePress)
{
    MouseScene s;
    CDraw* box = s.AddBox(s.P(2000000, 2000000), CSize(2000000, 1000000));
    s.Page()->AddToSelection(box, 0);
    // BeginPlacement is called directly here, without StartPlacingObject, so the test supplies the
    // outline's rectangle itself, with the size of the selected box.
    s.view.m_placeRect = CRect(0, 0, 2000000, 1000000);
    s.view.BeginPlacement(MS_PLACE_CLONE);
    s.Click(CPoint(300, 200));
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    // The box already there and its clone; AddBox records no task, so the single task counted
    // above is the clone's.
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
}

TEST(Placement, AMetafileThatCannotBeConvertedSays213)
{
    for (int state : {MS_PLACE_WMF_CONVERTED, MS_PLACE_EMF_CONVERTED}) {
        SCOPED_TRACE(state);
        // A fresh scene for each state, so that the task count and mouse state of the first pass
        // cannot hide a failure in the second.
        MouseScene s;
        s.view.Tool<CPlacementTool>().m_placeFilePath = "plan.wmf";
        s.view.m_placeRect = CRect(0, 0, 2000000, 1000000);
        s.view.BeginPlacement(state);
        // Installed before the release, so that a message shown too early, by the release instead
        // of the press, would be counted.
        CMessageBoxScript boxes({IDOK});
        s.view.OnLButtonUp(0, CPoint(200, 150)); // the click that started it
        EXPECT_EQ(boxes.Count(), 0);
        s.Click(CPoint(200, 150));
        // Fatal on purpose: the next line indexes the first box, which must exist.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Impossible de créer l'objet."));
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        EXPECT_EQ(s.Tasks().GetCount(), 0);
    }
}

TEST(Placement, PictureFilesThatStartNoPlacementClickNothing)
{
    MouseScene s;
    // The box is 20000000 on each side and the click is at 1000000, 1000000 inside it. If the
    // press were also handled as an ordinary click, the box would become selected.
    CDraw* box = s.AddBox(s.P(0, 0), CSize(20000000, 20000000));
    s.app.m_chosenPictureFiles.Add("a.png");
    s.app.m_chosenPictureFiles.Add("b.jpg");
    s.view.m_placeRect = CRect(0, 0, 2000000, 1000000);
    s.view.BeginPlacement(MS_PLACE_PICTURE_FILES);
    // One answer for each of the two files, since each failure shows its own message.
    CMessageBoxScript boxes({IDOK, IDOK});
    s.Click(s.Device(s.P(1000000, 1000000)));
    EXPECT_EQ(boxes.Count(), 2) << "each unread file says so";
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_TRUE(s.Selected().empty()) << "a picture that was not read clicked the box";
    EXPECT_TRUE(s.Page()->IsOrContains(box));
}

TEST(Placement, CopyFormatOnceThenRepeatingWithCtrl)
{
    MouseScene s;
    CRectangle* a = FilledRect(s, s.P(1000000, 1000000), RGB(255, 0, 0));
    CRectangle* b = FilledRect(s, s.P(6000000, 1000000), RGB(0, 255, 0));
    CRectangle* c = FilledRect(s, s.P(11000000, 1000000), RGB(0, 0, 255));
    s.Page()->AddToSelection(a, 0);
    s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0);
    EXPECT_EQ(s.view.GetMouseState(), MS_COPY_FORMAT_ONCE);
    s.Click(Inside(s, b));
    EXPECT_EQ(Fill(b), RGB(255, 0, 0));
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    s.Click(Inside(s, c)); // single use: over
    EXPECT_EQ(Fill(c), RGB(0, 0, 255));

    {
        CtrlClickHeld ctrl(&s.parent); // with Ctrl and nothing running: nothing
        s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0);
    }
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    // The source is taken from the selection, so it is selected again after the idle click on the
    // third rectangle.
    s.Page()->AddToSelection(a, 0);
    s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0);
    {
        CtrlClickHeld ctrl(&s.parent);
        // The plain command just before entered the single-use state; the same command with Ctrl,
        // while that state is running, turns it into the repeating one.
        s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0);
    }
    EXPECT_EQ(s.view.GetMouseState(), MS_COPY_FORMAT_REPEAT);
    s.Click(Inside(s, c));
    s.Click(Inside(s, a)); // the source itself takes nothing
    EXPECT_EQ(Fill(c), RGB(255, 0, 0));
    EXPECT_EQ(s.view.GetMouseState(), MS_COPY_FORMAT_REPEAT);
    // One task from the single use and one from the repeating click on the third rectangle; the
    // click on the source adds none.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0); // the command toggles
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    s.Tasks().Undo();
    // The last task was the third rectangle's, so one undo gives it back its blue.
    EXPECT_EQ(Fill(c), RGB(0, 0, 255));
}

TEST(Placement, ColourLinksTakeTheFirstFreeMarkAndALoneMarkIsCleared)
{
    MouseScene s;
    CRectangle* a = FilledRect(s, s.P(1000000, 1000000), RGB(255, 0, 0));
    CRectangle* b = FilledRect(s, s.P(6000000, 1000000), RGB(0, 255, 0));
    CRectangle* c = FilledRect(s, s.P(11000000, 1000000), RGB(0, 0, 255));
    // Mark 1 is taken beforehand, so the first free mark for the new link is 2.
    c->SetColorMark(1);
    auto link = [&](CDraw* source, CPoint at) {
        s.Page()->AddToSelection(source, 0);
        // The idle state is pushed before linking begins, and the test expects the view to be idle
        // again once the click is done.
        s.view.PushMouseState();
        s.view.SetMouseState(MS_COLOR_LINKING);
        s.Click(at);
    };
    link(a, Inside(s, b));
    EXPECT_EQ(a->GetColorMark(), 2);
    EXPECT_EQ(b->GetColorMark(), 2);
    EXPECT_EQ(Fill(a), RGB(0, 255, 0)); // the source takes the target's format
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);

    // Unlinking one of two leaves a mark on a single object: cleared too.
    link(a, s.Device(s.P(15000000, 20000000)));
    // The click at 15000000, 20000000 hits nothing: the rightmost rectangle ends at 14000000
    // across, and all three end at 3000000 down.
    EXPECT_EQ(a->GetColorMark(), 0);
    EXPECT_EQ(b->GetColorMark(), 0);
    // This mark also sits on a single object, yet it stays: unlinking clears only the mark of the
    // link it breaks.
    EXPECT_EQ(c->GetColorMark(), 1);
}

TEST(Placement, CopyFormatFromAGroupReachesTheWholeGroupUnderTheClick)
{
    MouseScene s;
    CRectangle* a1 = FilledRect(s, s.P(1000000, 1000000), RGB(255, 0, 0));
    CRectangle* a2 = FilledRect(s, s.P(5000000, 1000000), RGB(255, 0, 0));
    CRectangle* b1 = FilledRect(s, s.P(1000000, 6000000), RGB(0, 255, 0));
    CRectangle* b2 = FilledRect(s, s.P(5000000, 6000000), RGB(0, 0, 255));
    // Groups the two objects through the selection, as a task. Both grouping tasks stay in the
    // list, which is why the counts further down are compared with a starting value.
    auto group = [&](CDraw* x, CDraw* y) {
        s.Page()->AddToSelection(x, 0);
        s.Page()->AddToSelection(y, 1);
        s.Tasks().AddTask(new CGroupTask(&s.doc, TRUE));
    };
    group(a1, a2);
    group(b1, b2);
    ASSERT_EQ(s.Page()->GetChildCount(), 2);
    // Confirms that the rectangle now hangs under a group; otherwise the last click would test a
    // plain rectangle on the page.
    ASSERT_NE(b1->GetParent(), s.Page());
    s.Page()->AddToSelection(a1->GetParent(), 0);
    s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0);
    {
        CtrlClickHeld ctrl(&s.parent);
        s.view.OnCmdMsg(ID_COPY_FORMAT, CN_COMMAND, 0);
    }
    ASSERT_EQ(s.view.GetMouseState(), MS_COPY_FORMAT_REPEAT);
    const int before = s.Tasks().GetCount();
    // A rectangle of the source's own group is the source itself: nothing.
    s.Click(s.Device(s.Offset(a2) + CPoint(1500000, 1000000)));
    EXPECT_EQ(s.Tasks().GetCount(), before);
    // One of another group: that group takes the format.
    s.Click(s.Device(s.Offset(b1) + CPoint(1500000, 1000000)));
    // One task for the click, not one for each rectangle in the group.
    EXPECT_EQ(s.Tasks().GetCount(), before + 1);
}
