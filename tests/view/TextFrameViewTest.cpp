// Text frames in the document view: the text caret's painting, blinking,
// focus and zoom, and Ctrl+Tab between frames.
#include "drawing/DocUnits.h"
#include "platform/win/WinCaret.h"
#include "platform/win/WinInput.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using view_test::ViewScene;

namespace {

// Frames 6 x 3 cm of one chain of drawable text (lines 1 cm high), placed
// on the page.
std::vector<CTextRect*> PlaceChain(ViewScene& s, int count, const std::string& text = "HHHH\rHH\r")
{
    // The chain shares one story, so scaling and reflowing through frames[0] covers the other
    // frames too. ReflowAll comes after the scaling because the line breaks depend on the new
    // sizes.
    std::vector<CTextRect*> frames = MakeChain(text, count, CRect(0, 0, 6000000, 3000000));
    text_test::ScaleForDrawing(*frames[0]->GetBlock(), RGB(0, 0, 0));
    frames[0]->GetBlock()->ReflowAll();
    for (int i = 0; i < count; ++i) {
        const CPoint page = s.Page()->m_ptPosition;
        // Positions are in document units, 1,000,000 to the centimetre, and include the page's own
        // place. The step of 7,000,000 leaves a gap of 1 cm between frames 6 cm wide.
        const POINT at{page.x + 3000000 + i * 7000000, page.y + 4000000};
        s.Page()->AddOffsetsHead(&at);
        s.Page()->InsertObject(at.x, at.y, frames[size_t(i)], TRUE);
        frames[size_t(i)]->SetParent(s.Page());
    }
    return frames;
}

// Puts the frame into editing without a mouse event: selection, mouse state, edit state, then the
// caret, which is placed for a frame already being edited. A test that calls this removes the
// caret from the frame edited last before it ends.
void StartEditing(ViewScene& s, CTextRect* frame)
{
    s.Page()->SelectObject(frame, FALSE);
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    frame->SetEditState(1);
    frame->UpdateCaret();
}

// RECT's right and bottom lie outside the rectangle, while QRect takes a width and a height; the
// differences keep a caret 2 pixels wide at exactly 2 columns.
QImage Area(const QImage& image, const RECT& rc)
{
    return image.copy(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
}

// The key data has the layout of WM_KEYDOWN: the low word is the repeat count, bits 16 to 23 the
// scan code, bit 29 is set with Alt, and bit 30 when the key was already down. 0x000F0001 is thus
// one fresh press of Tab, scan code 0x0F. Ctrl is not part of the message, so the test has to
// press it on the window first.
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
    // The picture with the caret on. The checks below compare just the caret's rectangle with this
    // one and with the picture taken after the first timer message.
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
    // Equality with the first picture shows that the second toggle brings back the same pixels,
    // not merely some caret.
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
    // The caret must have moved; otherwise the comparisons with the frame's own rectangle would
    // also pass if neither had followed the zoom.
    EXPECT_NE(zoomed.left, caret.left);
    EXPECT_EQ(zoomed.left, expected.left);
    EXPECT_EQ(zoomed.bottom, expected.bottom);
    EXPECT_EQ(zoomed.top, expected.top);
    frames[0]->RemoveCaret();
}

TEST(TextFrameView, AFrameRepaintsWhatItsLayoutChanged)
{
    ViewScene s;
    std::vector<CTextRect*> frames = PlaceChain(s, 1);
    s.Repainted();
    // Drops what the first layout left in the frame's dirty rectangle, so that only the square
    // centimetre added next is handed to the view.
    frames[0]->TakeDirtyRect();
    frames[0]->AddDirtyRect(CRect(0, 0, 1000000, 1000000));
    s.view.RedrawObject(frames[0], FALSE, FALSE);
    EXPECT_TRUE(frames[0]->GetDirtyRect().IsRectEmpty()) << "taken";
    const CPoint page = s.Page()->m_ptPosition, scroll = s.view.m_scrollOrigin;
    // The frame's corner as PlaceChain set it for index 0, less the scroll origin, still in
    // document units.
    const CPoint at(page.x + 3000000 - scroll.x, page.y + 4000000 - scroll.y);
    const QRect dirty = s.Overlay().TakeDirty().boundingRect();
    const double zoom = s.view.m_zoom;
    // Half a centimetre in from the corner lies inside the dirty square. The point at 5 and 2.5 cm
    // is inside the 6 x 3 cm frame but outside that square, so it fails if the whole frame was
    // invalidated.
    EXPECT_TRUE(dirty.contains(QPoint(DocToDevice(at.x + 500000, zoom), DocToDevice(at.y + 500000, zoom))));
    EXPECT_FALSE(dirty.contains(QPoint(DocToDevice(at.x + 5000000, zoom), DocToDevice(at.y + 2500000, zoom))))
        << "not the whole frame";
}

TEST(TextFrameView, CtrlTabMovesEditingToTheNeighbouringFrame)
{
    ViewScene s;
    std::vector<CTextRect*> frames = PlaceChain(s, 3);
    // The order is read from the page rather than taken from PlaceChain, since Ctrl+Tab walks the
    // page's children and insertion need not append. Editing starts at the middle child, which has
    // a neighbour on both sides.
    std::vector<CDraw*> order;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        order.push_back(s.Page()->GetNextChild(&pos));
    ASSERT_EQ(order.size(), 3u);
    auto edited = [&]() { return s.view.GetSingleSelection(); };
    StartEditing(s, static_cast<CTextRect*>(order[1]));

    // Held down until the end of the test: the hand-made messages rely on the window having seen
    // Ctrl go down.
    QTest::keyPress(s.Window(), Qt::Key_Control, Qt::ControlModifier);
    // Bit 30 set: Tab was already down before this message.
    MSG repeated = CtrlTab(0x400F0001);
    EXPECT_FALSE(s.view.PreTranslateMessage(&repeated)) << "an auto-repeated Tab is left to the text";
    // Bit 29 set: Alt is held.
    MSG withAlt = CtrlTab(0x200F0001);
    EXPECT_FALSE(s.view.PreTranslateMessage(&withAlt)) << "Alt+Ctrl+Tab is not a frame switch";
    EXPECT_EQ(edited(), order[1]);

    // A key from an input method or a synthetic event has no scan code.
    MSG bare = CtrlTab(0x00000001);
    EXPECT_TRUE(s.view.PreTranslateMessage(&bare));
    EXPECT_EQ(edited(), order[0]) << "Ctrl+Tab walks the children back";

    MSG tab = CtrlTab();
    EXPECT_EQ(static_cast<CTextRect*>(order[0])->GetEditState(), 1);
    EXPECT_EQ(static_cast<CTextRect*>(order[1])->GetEditState(), 0);
    // order[0] has no child before it, so the message is still reported as handled while selection
    // and edit state stay where they are.
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab)) << "no further frame: swallowed";
    EXPECT_EQ(edited(), order[0]);
    EXPECT_EQ(static_cast<CTextRect*>(order[0])->GetEditState(), 1);

    QTest::keyPress(s.Window(), Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab));
    EXPECT_EQ(edited(), order[1]) << "Shift+Ctrl+Tab walks forwards";
    EXPECT_TRUE(s.view.PreTranslateMessage(&tab));
    EXPECT_EQ(edited(), order[2]);
    // Both modifiers go up again, so that no held key is left behind for what runs next.
    QTest::keyRelease(s.Window(), Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(s.Window(), Qt::Key_Control, Qt::NoModifier);
    static_cast<CTextRect*>(order[2])->RemoveCaret();
}

TEST(TextFrameView, BorderedFilledAndChainedFramesOnThePage)
{
    ViewScene s;
    // Lines are 1 cm high and a frame 3 cm, so three of the five lines fill the first frame and
    // the fourth starts the second.
    std::vector<CTextRect*> chain = PlaceChain(s, 2, "HHHH\rHH\rHHH\rHHHH\rH\r");
    ASSERT_FALSE(chain[0]->GetBlock()->IsFrameEmpty(1)) << "the text runs on into the second frame";
    const CPoint page = s.Page()->m_ptPosition;
    // Takes a point relative to the page. The copy in at is shifted to document coordinates before
    // the insertion, so callers write the same numbers as in the pixel checks below.
    auto place = [&](CTextRect* frame, POINT at) {
        at.x += page.x;
        at.y += page.y;
        frame->SetRect(CRect(0, 0, 6000000, 3000000));
        s.Page()->AddOffsetsHead(&at);
        s.Page()->InsertObject(at.x, at.y, frame, TRUE);
        frame->SetParent(s.Page());
        return frame;
    };
    CSettings red;
    red.m_lineWidth = 10;
    red.m_lineColor = RGB(255, 0, 0);
    CTextRect* bordered = place(new CTextRect, POINT{3000000, 9000000});
    bordered->ApplyBorder(&red);
    CSettings fill;
    fill.m_fillKind = kFillSolid;
    fill.m_fillColor = RGB(0, 160, 255);
    CTextRect* filled = place(new CTextRect, POINT{10000000, 9000000});
    filled->ApplySettings(fill, 14, 0);
    StartEditing(s, chain[1]);
    // Half a centimetre right of and below the second frame's corner, so the shared story's caret
    // falls in the first line shown there.
    chain[1]->SetCaretFromPoint(500000, 500000);
    chain[1]->UpdateCaret();
    const QImage shot = s.Repainted();
    if (const char* path = std::getenv("PAVO_TEXT_FRAMES_SHOT"))
        shot.save(QString::fromLocal8Bit(path));

    const CPoint scroll = s.view.m_scrollOrigin;
    const double zoom = s.view.m_zoom;
    // From page-relative units to a window pixel: add the page's place, subtract the scroll
    // origin, and only then apply the zoom.
    auto device = [&](int x, int y) {
        return QPoint(DocToDevice(page.x + x - scroll.x, zoom), DocToDevice(page.y + y - scroll.y, zoom));
    };
    // 178,550 units left of the frame's left edge and halfway down its 3 cm height, from 9,000,000
    // to 12,000,000, so no corner is involved.
    const QPoint borderAt = device(3000000 - 71420 * 5 / 2, 10500000);
    EXPECT_EQ(shot.pixel(borderAt) & 0xFFFFFF, 0xFF0000u) << "the border, outside the frame";
    // The centre of the filled frame. RGB() keeps red in the low byte and QImage keeps blue there,
    // hence 0x00A0FF for RGB(0, 160, 255); the mask drops alpha.
    EXPECT_EQ(shot.pixel(device(13000000, 10500000)) & 0xFFFFFF, 0x00A0FFu) << "the fill";
    RECT caret;
    EXPECT_TRUE(GetCaretPaintRect(s.Window(), &caret)) << "the edited frame's caret";
    // The badge "2/2" sits above the edited frame, right of its middle.
    const QPoint badge = device(10000000 + int(0.7 * 6000000), 4000000);
    int dark = 0;
    // Scans 20 columns by 13 rows just above the frame's top edge. Counting dark pixels instead of
    // comparing a picture keeps the check independent of the font.
    for (int y = badge.y() - 16; y < badge.y() - 3; ++y)
        for (int x = badge.x() + 4; x < badge.x() + 24; ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 5);
    chain[1]->RemoveCaret();
}

TEST(TextFrameView, TheSelectionShowsInvertedAndTwiceRestoresTheImage)
{
    ViewScene s(2);
    std::vector<CTextRect*> frames = PlaceChain(s, 1);
    CNewBlock& story = *frames[0]->GetBlock();
    const QImage plain = s.Repainted();
    // "HH" of the first line, then the second line's first "H".
    story.m_selectionAnchor.Set(&story, 0, 0, 2, 0, 2);
    story.m_selectionEnd.Set(&story, 0, 1, 1, 1, 1);
    story.m_bSelectionActive = TRUE;
    // Without a device context the call only marks the band for repainting; with one, as in
    // drawnTwice, it inverts the band on that context.
    story.InvalidateSelection(nullptr);
    EXPECT_FALSE(s.Overlay().TakeDirty().isEmpty()) << "the band is repainted";
    const QImage selected = s.Repainted();
    EXPECT_NE(selected, plain) << "the view draws the selection with the frame";

    // Drawn on an image of the page, as the view's paint does.
    const auto drawnTwice = [&](QImage& once) {
        QImage image = plain;
        CDC dc;
        dc.AttachImage(&image);
        story.InvalidateSelection(&dc);
        // copy() gives once its own pixels, so the second drawing cannot reach them.
        once = image.copy();
        story.InvalidateSelection(&dc);
        dc.DeleteDC();
        return image;
    };
    QImage once;
    EXPECT_EQ(drawnTwice(once), plain) << "drawn twice, the band is gone";
    EXPECT_NE(once, plain);

    // Cells 600,000 wide, lines 1,000,000 high.
    EXPECT_TRUE(story.IsPointInSelection(1500000, 500000, 0)) << "on the third H of the first line";
    // 300,000 falls in cell 0, ahead of the anchor at column 2, whereas 1,500,000 falls in cell 2,
    // which runs from 1,200,000 to 1,800,000. On the second line only cell 0, up to 600,000, is
    // selected.
    EXPECT_FALSE(story.IsPointInSelection(300000, 500000, 0));
    EXPECT_TRUE(story.IsPointInSelection(200000, 1500000, 0));
    EXPECT_FALSE(story.IsPointInSelection(700000, 1500000, 0)) << "after the selection's end";
    EXPECT_FALSE(story.IsPointInSelection(200000, 5000000, 0)) << "below the text";

    // The selection stays active on the first page. drawnTwice still begins with that page's
    // picture, so an unchanged result means that nothing was inverted.
    s.view.GoToPage(2);
    drawnTwice(once);
    EXPECT_EQ(once, plain) << "another page's selection draws nothing";
}
