// The selection's small handle drags: a speech bubble's tail and the
// gradient point of a fill move only past the 3-pixel dead zone, each in
// one undo step.
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "tests/view/MouseScene.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"
#include "view/tools/CSelectTool.h"

#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {

// A bubble whose tail handle lies everywhere outside its body.
class TailBubble : public CPhylactere {
public:
    explicit TailBubble(const CRect& body) : CPhylactere(0, 0, 1.0, 0, 0, body, kComics) {}
    int HitTestHandle(int x, int y, double, BOOL) override { return m_rect.PtInRect(CPoint(x, y)) ? 19 : 17; }
};

template <class T>
T* PlaceSelected(MouseScene& s, T* object, CPoint at)
{
    const POINT pt{at.x, at.y};
    s.Page()->AddOffsetsHead(&pt);
    s.Page()->InsertObject(at.x, at.y, object, FALSE);
    object->SetParent(s.Page());
    s.Page()->SelectObject(object, FALSE);
    return object;
}

} // namespace

TEST(HandleDrag, ABubbleTailMovesPastTheDeadZoneInOneUndoStep)
{
    MouseScene s;
    auto* bubble = PlaceSelected(s, new TailBubble(CRect(-1000000, -500000, 1000000, 500000)), s.P(8000000, 9000000));
    const CPoint tail = bubble->GetTailPoint();
    const CPoint at = s.Device(s.Offset(bubble) + CPoint(1000000, 1500000)); // below the body
    s.Drag(at, {at + CPoint(2, 3)});
    EXPECT_EQ(s.Tasks().GetCount(), 0); // within the dead zone: a click
    EXPECT_EQ(bubble->GetTailPoint(), tail);

    s.Page()->SelectObject(bubble, FALSE);
    s.view.OnMouseMove(0, at);
    s.view.OnLButtonDown(MK_LBUTTON, at);
    EXPECT_EQ(s.view.GetMouseState(), MS_BUBBLE_TAIL_PRESSED);
    s.view.OnMouseMove(MK_LBUTTON, at + CPoint(4, 0));
    EXPECT_EQ(s.view.GetMouseState(), MS_BUBBLE_TAIL_DRAGGING);
    s.view.OnLButtonUp(0, at + CPoint(30, 20));
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(bubble->GetTailPoint(), s.view.FramePoint(at + CPoint(30, 20)));
    s.Tasks().Undo();
    EXPECT_EQ(bubble->GetTailPoint(), tail);
}

// The roll handle on the inner edge of the left roll: released further in,
// the rolls take the new length in one step.
TEST(HandleDrag, AScrollRollFollowsItsHandleInOneUndoStep)
{
    MouseScene s;
    auto* scroll = PlaceSelected(s, new CParchemin(0, 0, 1.0, 0, 0, CRect(-2000000, -1500000, 2000000, 1500000), 0),
                                 s.P(8000000, 9000000));
    const CPoint at = s.Device(s.Offset(scroll) + CPoint(-1300000, 0));
    s.view.OnMouseMove(0, at);
    s.view.OnLButtonDown(MK_LBUTTON, at);
    EXPECT_EQ(s.view.GetMouseState(), MS_SCROLL_HANDLE_PRESSED);
    s.view.OnMouseMove(MK_LBUTTON, at + CPoint(5, 0));
    EXPECT_EQ(s.view.GetMouseState(), MS_SCROLL_HANDLE_DRAGGING);
    const CPoint release = at + CPoint(6, 0);
    s.view.OnLButtonUp(0, release);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    const int v = s.view.FramePoint(release).x - scroll->Rect().left;
    const int expected = std::min(int(v * 100.0 / 4000000 + 0.5) * 8 / 7, CParchemin::kMaxRollPercent);
    EXPECT_EQ(scroll->GetRollPercent(), expected);
    EXPECT_GT(expected, 20);
    s.Tasks().Undo();
    EXPECT_EQ(scroll->GetRollPercent(), 20);
}

TEST(HandleDrag, AGradientPointFollowsTheDragInOneUndoStep)
{
    MouseScene s;
    auto* r = new CRectangle;
    CSettings style;
    style.m_fillKind = kFillGradient;
    style.m_gradientPoint = CPoint(500000, 500000);
    BuildRectangleObject(r, 0, 0, 2000000, 1000000, 1.0, style, FALSE);
    PlaceSelected(s, r, s.P(8000000, 9000000));
    auto gradientPoint = [&] {
        CSettings now;
        r->GetSettings(&now);
        return now.m_gradientPoint;
    };
    const CPoint was = gradientPoint();
    const CPoint on = s.Device(s.Page()->m_ptSelectionOffset + was);
    ASSERT_TRUE(s.view.Tool<CSelectTool>().HitTestGradientPoint(s.view.FramePoint(on)));
    // A press on the point without a drag is a click: nothing changes.
    s.Click(on);
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    s.Page()->SelectObject(r, FALSE);
    const CPoint to = on + CPoint(40, 10);
    s.Drag(on, {on + CPoint(5, 0), to});
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(gradientPoint(), s.view.FramePoint(to));
    s.Tasks().Undo();
    EXPECT_EQ(gradientPoint(), was);
}
