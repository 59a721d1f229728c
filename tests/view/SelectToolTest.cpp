// The selection tool: clicks with Ctrl and Alt, rubber bands, guide lines
// pulled from a ruler or dragged out, zones, lone children.
#include "document/CGuideLine.h"
#include "drawing/CComplexDraw.h"
#include "tests/view/MouseScene.h"
#include "view/input/MouseStates.h"

#include <gtest/gtest.h>

using view_test::kBox;
using view_test::MouseScene;

namespace {

// Adds half of kBox to the box's document offset and converts the sum to device pixels, so the
// point is the middle only of boxes added with size kBox.
CPoint Centre(MouseScene& s, CDraw* box)
{
    return s.Device(s.Offset(box) + CPoint(kBox.cx / 2, kBox.cy / 2));
}

} // namespace

TEST(SelectTool, CtrlAddsAltPicksTheObjectBehindALockedObjectIsNotPicked)
{
    // Each part of the test uses its own scene, so neither objects nor selection carry over from
    // one part to the next.
    MouseScene s;
    CDraw* a = s.AddBox(s.P(8000000, 9000000), kBox);
    CDraw* b = s.AddBox(s.P(14000000, 9000000), kBox);
    s.Click(Centre(s, a));
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{a});
    s.Click(Centre(s, b), MK_CONTROL);
    EXPECT_EQ(s.Selected().size(), 2u);

    // Two boxes on one place: the click takes the front one, Alt the one behind.
    MouseScene t;
    // The box added last is expected to lie in front, so the order of these two calls decides
    // which one the plain click takes.
    CDraw* back = t.AddBox(t.P(8000000, 9000000), kBox);
    CDraw* front = t.AddBox(t.P(8000000, 9000000), kBox);
    const CPoint c = Centre(t, front);
    QTest::mouseClick(t.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x, c.y));
    EXPECT_EQ(t.Selected(), std::vector<CDraw*>{front});
    // The MK_ flags have no bit for Alt, so this modifier goes in through Qt's own mouse event.
    // The result holds the back box alone: Alt replaces the selection instead of adding to it.
    QTest::mouseClick(t.Window(), Qt::LeftButton, Qt::AltModifier, QPoint(c.x, c.y));
    EXPECT_EQ(t.Selected(), std::vector<CDraw*>{back});

    MouseScene u;
    CDraw* locked = u.AddBox(u.P(8000000, 9000000), kBox);
    locked->SetLockLevel(kLockLocked);
    u.Click(Centre(u, locked));
    EXPECT_TRUE(u.Selected().empty());
}

TEST(SelectTool, ARubberBandSelectsUnlockedObjectsWhollyInside)
{
    MouseScene s;
    CDraw* inside = s.AddBox(s.P(8000000, 9000000), kBox);
    CDraw* locked = s.AddBox(s.P(8000000, 11000000), kBox);
    locked->SetLockLevel(kLockLocked);
    // Starts at 11000000 and is 6000000 wide, so it ends at 17000000, past the band's right edge
    // at 13000000.
    CDraw* across = s.AddBox(s.P(11000000, 9000000), CSize(6000000, 1000000));
    CDraw* other = s.AddBox(s.P(16000000, 9000000), kBox);
    const CPoint from = s.Device(s.P(7000000, 8000000));
    const CPoint to = s.Device(s.P(13000000, 13000000));
    s.Drag(from, {from + CPoint(5, 5), to});
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{inside});
    (void)across; // reaches out of the band

    // Shift and Ctrl extend the selection; a band around nothing empties it.
    const CPoint f2 = s.Device(s.P(15000000, 8000000)), t2 = s.Device(s.P(19000000, 11000000));
    // This band runs from 15000000 to 19000000. The wide box begins at 11000000 and again isn't
    // wholly inside, so the two selected are the first box and the one at 16000000.
    s.Drag(f2, {f2 + CPoint(5, 5), t2}, MK_SHIFT);
    EXPECT_EQ(s.Selected().size(), 2u);
    EXPECT_NE(std::find(s.Selected().begin(), s.Selected().end(), other), s.Selected().end());
    const CPoint f3 = s.Device(s.P(1000000, 1000000)), t3 = s.Device(s.P(3000000, 3000000));
    s.Drag(f3, {f3 + CPoint(5, 5), t3});
    EXPECT_TRUE(s.Selected().empty());
    // Selecting is no document change: three bands leave the undo stack empty.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_TRUE(s.Overlay().IsMaskZero());
}

TEST(SelectTool, TheOnlyChildOfAGroupStartsNoDrag)
{
    MouseScene s;
    auto* group = new CComplexDraw;
    auto* child = new view_test::Box(CRect(0, 0, kBox.cx, kBox.cy));
    const POINT zero{0, 0};
    // The child's offset inside the group is zero, so its place on the page is the group's own
    // offset.
    group->AddOffsetsHead(&zero);
    group->AddChildHead(0, 0, child);
    child->SetParent(group);
    group->RecalcBounds(0, 0, 0);
    const CPoint at = s.P(8000000, 9000000);
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, group, FALSE);
    group->SetParent(s.Page());
    // The child is put in the selection rather than its group; that is the case under test.
    s.Page()->AddToSelection(child, 0);
    ASSERT_EQ(s.Selected(), std::vector<CDraw*>{child});
    const CPoint c = s.Device(CPoint(at.x + kBox.cx / 2, at.y + kBox.cy / 2));
    // The events are sent one at a time so that the mouse state can be read between the move and
    // the release.
    s.view.OnMouseMove(0, c);
    s.view.OnLButtonDown(MK_LBUTTON, c);
    s.view.OnMouseMove(MK_LBUTTON, c + CPoint(40, 0));
    // The pointer has gone 40 pixels with the button held, and the state is still idle.
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    s.view.OnLButtonUp(0, c + CPoint(40, 0));
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(SelectTool, GuidesReleasedOutsideTheWindowLeaveNoGuideOrAreDeletedWithATask)
{
    MouseScene s;
    s.view.m_alignTargets = 4;
    // Pulled out of the horizontal ruler, dropped above the window.
    s.view.m_mouseStates.InsertAt(0, MS_RULER_HGUIDE);
    // The state inserted above takes the place of a press in the ruler. The first move with the
    // button held must create the guide on the page and switch to moving it.
    s.view.OnMouseMove(MK_LBUTTON, CPoint(200, 100));
    EXPECT_EQ(s.view.GetMouseState(), MS_HGUIDE_MOVING);
    EXPECT_NE(s.Page()->GetFirstHorzGuidePosition(), nullptr);
    s.view.OnMouseMove(MK_LBUTTON, CPoint(200, -30));
    s.view.OnLButtonUp(0, CPoint(200, -30));
    EXPECT_EQ(s.Page()->GetFirstHorzGuidePosition(), nullptr);
    // The guide came into being during this very drag, so dropping it outside leaves nothing to
    // undo.
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    // An existing guide grabbed in the left strip: dropped inside it moves,
    // dropped outside it is deleted; each is one undo step.
    auto* guide = new CGuideLine(0, s.P(0, 4000000).y);
    s.Page()->AddGuideLine(guide);
    // The x of 10 lies in the left strip where a guide can be grabbed; the y is worked out from
    // the guide's document position.
    const CPoint onGuide(10, s.Device(CPoint(0, guide->m_nPosition)).y);
    s.Drag(onGuide, {onGuide + CPoint(0, 30)});
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_GT(guide->m_nPosition, s.P(0, 4000000).y);
    // The guide has moved since the first drag, so the grab point has to be computed again.
    const CPoint moved(10, s.Device(CPoint(0, guide->m_nPosition)).y);
    s.Drag(moved, {CPoint(10, 500)});
    EXPECT_EQ(s.Page()->GetFirstHorzGuidePosition(), nullptr);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    // Takes back the deletion alone, the second of the two tasks, so the page has a guide again.
    s.Tasks().Undo();
    EXPECT_NE(s.Page()->GetFirstHorzGuidePosition(), nullptr);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
}

TEST(SelectTool, AShiftDragWithZonesTargetedMakesAZoneWithoutATask)
{
    MouseScene s;
    CDraw* box = s.AddBox(s.P(8000000, 9000000), kBox);
    s.view.m_alignTargets = 2;
    // The drag begins on the box on purpose: with zones targeted, it must draw a zone and neither
    // select nor move the box.
    const CPoint from = Centre(s, box);
    s.Drag(from, {from + CPoint(30, 20), from + CPoint(60, 40)}, MK_SHIFT);
    POSITION pos = s.Page()->GetFirstEditZonePosition();
    ASSERT_NE(pos, nullptr);
    CPrefEdZone* zone = s.Page()->GetNextEditZone(pos);
    EXPECT_EQ(s.view.m_pCurrentZone, zone);
    // The zone's size comes from the last point of the drag, 60 by 40 pixels from the start. The
    // tolerance of 2 document units allows for rounding in the conversion.
    EXPECT_NEAR(zone->m_size.cx, DeviceToDoc(60, s.view.m_zoom), 2);
    EXPECT_NEAR(zone->m_size.cy, DeviceToDoc(40, s.view.m_zoom), 2);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_TRUE(s.Selected().empty());
}
