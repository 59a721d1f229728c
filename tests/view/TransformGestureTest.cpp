// The selection's gestures through the window: moving, scaling by a
// handle, rotating about the centre mark, each one undo step with its XOR
// feedback gone afterwards; Ctrl variants of ApplyTransformator; zoom to
// objects.
#include "platform/win/WinInput.h"
#include "tests/view/MouseScene.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"
#include "view/tools/TransformRequest.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {

constexpr CSize kBox(2000000, 1000000);

CRect CanvasRect(MouseScene& s, CDraw* object)
{
    CRect rc;
    object->GetRect(&rc);
    rc.OffsetRect(s.Offset(object));
    return rc;
}

// Holds Ctrl as the last input event reports it.
struct CtrlHeld {
    explicit CtrlHeld(QWidget* w) : w(w) { QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier); }
    ~CtrlHeld() { QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier); }
    QWidget* w;
};

// A line with a width, as the Ctrl scaling sees it.
class WideLine : public view_test::Box {
public:
    using Box::Box;
    BOOL IsLine() override { return TRUE; }
    BOOL HasLineWidth() override { return TRUE; }
};

// A text frame whose copies record how their fonts were scaled.
class ScaledFrame : public CTextRect {
public:
    struct Block : CNewBlock {
        int GetParagraphCount() override { return 3; }
        void ScaleParagraphFont(int paragraph, double factor) override { scaled.emplace_back(paragraph, factor); }
        std::vector<std::pair<int, double>> scaled;
    };
    explicit ScaledFrame(CRect rc)
    {
        m_rect = rc;
        m_block = std::make_unique<Block>();
    }
    void RecalcBounds(int, int, int) override {}
    CDraw* Clone() override
    {
        lastClone = new ScaledFrame(m_rect);
        return lastClone;
    }
    Block* BlockOf() { return static_cast<Block*>(GetBlock()); }
    static inline ScaledFrame* lastClone = nullptr;
};

} // namespace

TEST(TransformGesture, AShiftMoveStaysOnOneAxisWithoutRepaintingDuringTheDrag)
{
    MouseScene s;
    CDraw* box = s.AddBox(s.P(8000000, 9000000), kBox);
    const CPoint start = s.Offset(box);
    const CPoint c = s.Device(start + CPoint(kBox.cx / 2, kBox.cy / 2));
    s.Click(c);
    const QImage image = s.Screen();
    s.view.OnMouseMove(0, c);
    s.view.OnLButtonDown(MK_LBUTTON, c);
    s.view.OnMouseMove(MK_LBUTTON | MK_SHIFT, c + CPoint(20, 4));
    s.view.OnMouseMove(MK_LBUTTON | MK_SHIFT, c + CPoint(40, 6));
    EXPECT_EQ(s.view.GetMouseState(), MS_SEL_MOVING);
    EXPECT_EQ(s.Overlay().Image(), image); // only the XOR mask changed
    EXPECT_FALSE(s.Overlay().IsMaskZero());
    s.view.OnLButtonUp(MK_SHIFT, c + CPoint(40, 6));
    EXPECT_TRUE(s.Overlay().IsMaskZero());
    const CPoint moved = s.Offset(box);
    EXPECT_EQ(moved.y, start.y);
    EXPECT_NEAR(moved.x - start.x, DeviceToDoc(40, s.view.m_zoom), DeviceToDoc(2, s.view.m_zoom));
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    s.Tasks().Undo();
    EXPECT_EQ(s.Offset(box), start);
}

TEST(TransformGesture, SelectMoveResizeAndRotateTwoRectanglesWithUndoAndRedo)
{
    MouseScene s;
    CDraw* a = s.AddBox(s.P(6000000, 8000000), kBox);
    CDraw* b = s.AddBox(s.P(10000000, 11000000), kBox);
    auto centre = [&](CDraw* o) { return s.Device(s.Offset(o) + CPoint(kBox.cx / 2, kBox.cy / 2)); };
    auto click = [&](CPoint p, Qt::KeyboardModifiers m) {
        QTest::mouseClick(s.Window(), Qt::LeftButton, m, QPoint(p.x, p.y));
    };
    click(centre(a), Qt::NoModifier);
    click(centre(b), Qt::ControlModifier);
    ASSERT_EQ(s.Selected().size(), 2u);
    const CRect ra = CanvasRect(s, a), rb = CanvasRect(s, b);

    // Move both by 30 pixels to the right.
    const CPoint from = centre(a);
    s.Drag(from, {from + CPoint(10, 0), from + CPoint(30, 0)});
    EXPECT_GT(CanvasRect(s, a).left, ra.left);
    EXPECT_EQ(CanvasRect(s, b).left - rb.left, CanvasRect(s, a).left - ra.left);
    const CRect movedA = CanvasRect(s, a);

    // Drag the bottom-right corner handle of the selection outwards.
    CRect sel = s.Page()->GetSelectionRect();
    const CPoint corner = s.Device(sel.BottomRight()) + CPoint(5, 5);
    s.Drag(corner, {corner + CPoint(10, 10), corner + CPoint(40, 20)});
    const CRect scaledA = CanvasRect(s, a);
    EXPECT_GT(scaledA.Width(), movedA.Width());
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_TRUE(s.Overlay().IsMaskZero());

    // The rotation handle under the bottom edge, a quarter turn about the middle.
    sel = s.Page()->GetSelectionRect();
    const CPoint rot = s.Device(CPoint(sel.left + sel.Width() * 3 / 4, sel.bottom)) + CPoint(0, 5);
    s.view.OnMouseMove(0, rot);
    ASSERT_EQ(s.view.m_hitHandle, 12);
    s.Drag(rot, {rot + CPoint(-10, 10), rot + CPoint(-60, 40)});
    EXPECT_EQ(s.view.GetMouseState(), MS_ROTATE_IDLE); // the mark stays
    EXPECT_EQ(s.Tasks().GetCount(), 3);

    for (int round = 0; round < 2; ++round) {
        s.Tasks().Undo();
        EXPECT_EQ(CanvasRect(s, a), scaledA);
        s.Tasks().Undo();
        EXPECT_EQ(CanvasRect(s, a), movedA);
        s.Tasks().Undo();
        EXPECT_EQ(CanvasRect(s, a), ra);
        EXPECT_EQ(CanvasRect(s, b), rb);
        s.Tasks().Redo();
        s.Tasks().Redo();
        EXPECT_EQ(CanvasRect(s, a), scaledA);
        s.Tasks().Redo();
    }
}

TEST(TransformGesture, ControlScalingTakesLineWidthsAndTextFontsAlong)
{
    MouseScene s;
    auto* line = new WideLine(CRect(0, 0, 2000000, 1000000));
    const CPoint at = s.P(8000000, 9000000);
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, line, TRUE);
    line->SetParent(s.Page());
    CSettings settings;
    line->GetSettings(&settings);
    settings.m_lineWidth = 50;
    line->ApplySettings(settings, 6, FALSE);
    TransformRequest r;
    r.kind = 6;
    r.value1 = 0.25;
    r.value2 = 0.25;
    {
        CtrlHeld ctrl(s.Window());
        s.view.ApplyTransformator(r);
    }
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    line->GetSettings(&settings);
    EXPECT_EQ(settings.m_lineWidth, 36); // 12.5, held at the least width
    s.Tasks().Undo();
    line->GetSettings(&settings);
    EXPECT_EQ(settings.m_lineWidth, 50);

    // A text frame: one undo step, every paragraph from the last scaled by
    // the square root of the area factor.
    MouseScene t;
    auto* frame = new ScaledFrame(CRect(0, 0, 3000000, 1000000));
    const CPoint at2 = t.P(8000000, 9000000);
    t.Page()->AddOffsetsHead(&at2);
    t.Page()->InsertObject(at2.x, at2.y, frame, TRUE);
    frame->SetParent(t.Page());
    r.value1 = 2.0;
    r.value2 = 8.0;
    {
        CtrlHeld ctrl(t.Window());
        t.view.ApplyTransformator(r);
    }
    EXPECT_EQ(t.Tasks().GetCount(), 1);
    ASSERT_NE(ScaledFrame::lastClone, nullptr);
    EXPECT_EQ(ScaledFrame::lastClone->BlockOf()->scaled,
              (std::vector<std::pair<int, double>>{{2, 4.0}, {1, 4.0}, {0, 4.0}}));
}

TEST(TransformGesture, ZoomToObjects)
{
    MouseScene s;
    const double fitted = s.view.m_zoom;
    s.view.SendMessage(WM_COMMAND, 106, 0); // nothing selected: nothing happens
    EXPECT_EQ(s.view.m_zoom, fitted);
    CDraw* a = s.AddBox(s.P(2000000, 2000000), kBox);
    CDraw* b = s.AddBox(s.P(6000000, 5000000), kBox);
    s.view.SendMessage(WM_COMMAND, 109, 0);
    EXPECT_GT(s.view.m_zoom, fitted);
    EXPECT_EQ(s.view.m_zoomMode, 2);
    CRect client;
    s.view.GetClientRect(&client);
    for (CDraw* o : {a, b}) {
        const CRect rc = CanvasRect(s, o);
        EXPECT_TRUE(client.PtInRect(s.Device(rc.TopLeft())));
        EXPECT_TRUE(client.PtInRect(s.Device(rc.BottomRight())));
    }
    EXPECT_EQ(s.view.m_mouseStates.GetSize(), 2);
}
