// Text frames in the document view: the text caret's painting, blinking,
// focus and zoom, and Ctrl+Tab between frames.
#include "platform/win/WinCaret.h"
#include "platform/win/WinInput.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewFixture.h"
#include "text/CTextRect.h"

#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using view_test::ViewScene;

namespace {

// Frames 6 x 3 cm of one chain of drawable text, placed on the page.
std::vector<CTextRect*> PlaceChain(ViewScene& s, int count)
{
    std::vector<CTextRect*> frames = MakeChain("HHHH\rHH\r", count, CRect(0, 0, 6000000, 3000000));
    text_test::ScaleForDrawing(*frames[0]->GetBlock(), RGB(0, 0, 0));
    for (int i = 0; i < count; ++i) {
        const POINT at{3000000 + i * 7000000, 4000000};
        s.Page()->AddOffsetsHead(&at);
        s.Page()->InsertObject(at.x, at.y, frames[size_t(i)], TRUE);
        frames[size_t(i)]->SetParent(s.Page());
    }
    return frames;
}

void StartEditing(ViewScene& s, CTextRect* frame)
{
    s.Page()->SelectObject(frame, FALSE);
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    frame->SetEditState(1);
    frame->UpdateCaret();
}

QImage Area(const QImage& image, const RECT& rc)
{
    return image.copy(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
}

MSG CtrlTab(LPARAM keyData = 0x000F0001)
{
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    msg.lParam = keyData;
    return msg;
}

} // namespace

TEST(TextFrameView, TheCaretShowsAfterThePageBlinksAndFollowsFocusAndZoom)
{
    ViewScene s;
    std::vector<CTextRect*> frames = PlaceChain(s, 2);
    StartEditing(s, frames[0]);
    const QImage on = s.Repainted();
    RECT caret;
    ASSERT_TRUE(GetCaretPaintRect(s.Window(), &caret)) << "the edited frame's caret";
    EXPECT_EQ(caret.right - caret.left, 2);
    RECT expected;
    frames[0]->GetCaretDeviceRect(&expected);
    EXPECT_EQ(caret.left, expected.left);
    EXPECT_EQ(caret.bottom, expected.bottom);
    EXPECT_TRUE(s.Overlay().TakeDirty().isEmpty()) << "painting the frame leaves nothing to repaint";

    // Timer 35000 turns it off and on again; the page under it stays.
    s.view.SendMessage(WM_TIMER, kTimerCaret);
    const QImage off = s.Screen();
    EXPECT_NE(Area(on, caret), Area(off, caret));
    s.view.SendMessage(WM_TIMER, kTimerCaret);
    EXPECT_EQ(Area(s.Screen(), caret), Area(on, caret));

    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(s.Window(), &focusOut);
    EXPECT_EQ(Area(s.Screen(), caret), Area(off, caret)) << "no caret without the focus";
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(s.Window(), &focusIn);
    EXPECT_EQ(Area(s.Screen(), caret), Area(on, caret)) << "back with the focus";

    // A zoom step: the caret stays at its place in the text.
    QTest::keyClick(s.Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    s.Repainted();
    RECT zoomed;
    ASSERT_TRUE(GetCaretRect(s.Window(), &zoomed));
    frames[0]->GetCaretDeviceRect(&expected);
    EXPECT_NE(zoomed.left, caret.left);
    EXPECT_EQ(zoomed.left, expected.left);
    EXPECT_EQ(zoomed.bottom, expected.bottom);
    EXPECT_EQ(zoomed.top, expected.top);
    frames[0]->RemoveCaret();
}

TEST(TextFrameView, CtrlTabMovesEditingToTheNeighbouringFrame)
{
    ViewScene s;
    std::vector<CTextRect*> frames = PlaceChain(s, 3);
    std::vector<CDraw*> order;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        order.push_back(s.Page()->GetNextChild(&pos));
    ASSERT_EQ(order.size(), 3u);
    auto edited = [&]() { return s.view.GetSingleSelection(); };
    StartEditing(s, static_cast<CTextRect*>(order[1]));

    QTest::keyPress(s.Window(), Qt::Key_Control, Qt::ControlModifier);
    MSG repeated = CtrlTab(0x400F0001);
    EXPECT_FALSE(s.view.PreTranslateMessage(&repeated)) << "an auto-repeated Tab is left to the text";
    EXPECT_EQ(edited(), order[1]);

    MSG tab = CtrlTab();
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab));
    EXPECT_EQ(edited(), order[0]) << "Ctrl+Tab walks the children back";
    EXPECT_EQ(static_cast<CTextRect*>(order[0])->GetEditState(), 1);
    EXPECT_EQ(static_cast<CTextRect*>(order[1])->GetEditState(), 0);
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab)) << "no further frame: swallowed";
    EXPECT_EQ(edited(), order[0]);
    EXPECT_EQ(static_cast<CTextRect*>(order[0])->GetEditState(), 1);

    QTest::keyPress(s.Window(), Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab));
    EXPECT_EQ(edited(), order[1]) << "Shift+Ctrl+Tab walks forwards";
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab));
    EXPECT_EQ(edited(), order[2]);
    QTest::keyRelease(s.Window(), Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(s.Window(), Qt::Key_Control, Qt::NoModifier);
    static_cast<CTextRect*>(order[2])->RemoveCaret();
}
