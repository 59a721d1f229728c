// The selection's move with its XOR feedback gone afterwards; Ctrl
// variants of ApplyTransformator; zoom to objects.
#include "drawing/CLine.h"
#include "drawing/CSettings.h"
#include "platform/win/WinInput.h"
#include "tests/view/MouseScene.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"
#include "undo/TransformRequest.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cstring>

using view_test::kBox;
using view_test::MouseScene;

namespace {

// Drives the view with mouse messages, command ids and ApplyTransformator requests, then checks
// offsets, sizes, fonts, line widths and the undo stack. The scaling tests build a line, a text
// frame or a table on the page, hold Ctrl for the length of a block while the request is applied,
// and compare the state after undo and redo. Text frames are looked up again at the front of the
// page after such steps instead of being kept by pointer, so they have to stay the front child.
CRect CanvasRect(MouseScene& s, CDraw* object)
{
    CRect rc;
    object->GetRect(&rc);
    rc.OffsetRect(s.Offset(object));
    return rc;
}

// Holds Ctrl as the last input event reports it.
struct CtrlKeyHeld {
    // The key goes down on construction and up on destruction, so the scope of the variable
    // decides which calls see Ctrl held.
    explicit CtrlKeyHeld(QWidget* w) : w(w) { QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier); }
    ~CtrlKeyHeld() { QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier); }
    QWidget* w;
};


// A 30 x 10 mm frame of 12-point text on the scene's page, selected alone.
CTextRect* PlaceFrame(MouseScene& s, const char* text)
{
    auto* frame = new CTextRect;
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    frame->Create(nullptr, 0, 0, 3000000, 1000000, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
    // A carriage return starts a new paragraph. The BYTE cast keeps characters above 127 from
    // turning negative.
    for (const char* p = text; *p; ++p) {
        if (*p == '\r')
            frame->GetBlock()->SplitParagraph(TRUE);
        else
            frame->GetBlock()->InsertChar(BYTE(*p), TRUE);
    }
    const CPoint at = s.P(8000000, 9000000);
    // The offset goes in at the head to match the frame inserted at the front, where FrontFrame
    // looks for it. Some callers apply a request without selecting first, so the insertion has to
    // leave the frame selected.
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, frame, TRUE);
    frame->SetParent(s.Page());
    return frame;
}

CTextRect* FrontFrame(MouseScene& s)
{
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return AsTextFrame(s.Page()->GetNextChild(&pos));
}

// The size of the first character of each paragraph.
std::vector<LONG> ParagraphSizes(CTextRect& frame)
{
    CNewBlock& b = *frame.GetBlock();
    std::vector<LONG> sizes;
    // Adds up the paragraph lengths, so at each turn it stands on the first character of paragraph
    // p.
    unsigned at = 0;
    for (unsigned p = 0; p < b.m_paragraphCount; ++p) {
        sizes.push_back(b.GetCharAttrAt(b.MakeTextPos(at)).m_logFont.lfHeight);
        at += b.m_paragraphs[p]->m_length;
    }
    return sizes;
}

} // namespace

TEST(TransformGesture, AShiftMoveStaysOnOneAxisWithoutRepaintingDuringTheDrag)
{
    MouseScene s;
    CDraw* box = s.AddBox(s.P(8000000, 9000000), kBox);
    const CPoint start = s.Offset(box);
    const CPoint c = s.Device(start + CPoint(kBox.cx / 2, kBox.cy / 2));
    // Selects the box first; the later press on the same point then starts a move of the
    // selection.
    s.Click(c);
    s.Paint();
    // Taken after a paint, so any repaint of the page during the drag would show as a difference.
    const QImage image = s.Overlay().Image();
    s.view.OnMouseMove(0, c);
    s.view.OnLButtonDown(MK_LBUTTON, c);
    // The horizontal part is the larger one, so Shift drops the 4 and then the 6 pixels of
    // vertical travel.
    s.view.OnMouseMove(MK_LBUTTON | MK_SHIFT, c + CPoint(20, 4));
    s.view.OnMouseMove(MK_LBUTTON | MK_SHIFT, c + CPoint(40, 6));
    EXPECT_EQ(s.view.GetMouseState(), MS_SEL_MOVING);
    EXPECT_EQ(s.Overlay().Image(), image); // only the XOR mask changed
    EXPECT_FALSE(s.Overlay().IsMaskZero());
    // Shift is still reported on release, so the final point is held to the axis as well.
    s.view.OnLButtonUp(MK_SHIFT, c + CPoint(40, 6));
    s.Paint();
    EXPECT_TRUE(s.Overlay().IsMaskZero()); // no handle left behind
    const CPoint moved = s.Offset(box);
    EXPECT_EQ(moved.y, start.y);
    // Compared in document units at the current zoom, with two pixels of play.
    EXPECT_NEAR(moved.x - start.x, DeviceToDoc(40, s.view.m_zoom), DeviceToDoc(2, s.view.m_zoom));
    // Two mouse moves within one drag make a single step.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    s.Tasks().Undo();
    EXPECT_EQ(s.Offset(box), start);
}

TEST(TransformGesture, ControlScalingTakesLineWidthsAndTextFontsAlong)
{
    MouseScene s;
    auto* line = new CLine;
    const POINT ends[2] = {{0, 0}, {2000000, 1000000}};
    CSettings settings;
    settings.m_lineWidth = 50;
    settings.m_lineWidthPt = 1;
    line->Create(ends, 2, 1.0, settings, FALSE, TRUE, FALSE);
    const CPoint at = s.P(8000000, 9000000);
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, line, TRUE);
    line->SetParent(s.Page());
    TransformRequest r;
    r.kind = 6;
    r.value1 = 0.25;
    r.value2 = 0.25;
    {
        // The inner block releases Ctrl before the undo and the checks run.
        CtrlKeyHeld ctrl(s.Window());
        s.view.ApplyTransformator(r);
    }
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    line->GetSettings(&settings);
    EXPECT_EQ(settings.m_lineWidth, 36); // 12.5, held at the least width
    s.Tasks().Undo();
    line->GetSettings(&settings);
    // The undo has to bring back the stored width: 36 divided by 0.25 would give 144, not 50.
    EXPECT_EQ(settings.m_lineWidth, 50);

    // A text frame: one undo step; doubled on each axis, every paragraph
    // twice as large, given back by the undo.
    MouseScene t;
    PlaceFrame(t, "un\rdeux\rtrois");
    r.value1 = 2.0;
    r.value2 = 2.0;
    {
        CtrlKeyHeld ctrl(t.Window());
        t.view.ApplyTransformator(r);
    }
    EXPECT_EQ(t.Tasks().GetCount(), 1);
    // One entry per paragraph shows that the scaling reached all three, not just the first.
    EXPECT_EQ(ParagraphSizes(*FrontFrame(t)), (std::vector<LONG>{24, 24, 24}));
    EXPECT_EQ(FrontFrame(t)->Rect().Size(), CSize(6000000, 2000000));
    t.Tasks().Undo();
    EXPECT_EQ(ParagraphSizes(*FrontFrame(t)), (std::vector<LONG>{12, 12, 12}));
    EXPECT_EQ(FrontFrame(t)->Rect().Size(), CSize(3000000, 1000000));
}

TEST(TransformGesture, ControlScalingARealFrameScalesEachSizeAndUndoGivesThemBack)
{
    // Runs of 12 and 17 points scaled by 1.5 on each axis: the nearest
    // whole points, halves down, 18 and 25; ten scalings undone give 12 and
    // 17 exactly.
    MouseScene s;
    CTextRect* frame = PlaceFrame(s, "a");
    CNewBlock& story = *frame->GetBlock();
    CCharAttr big = story.m_typingCharAttr;
    big.m_logFont.lfHeight = 17;
    // A pending attribute applies to the next character typed, so b gets 17 points while a keeps
    // 12.
    story.SetPendingCharAttr(big);
    story.InsertChar('b', TRUE);
    // Looked up anew at each call, since the frame is not followed by pointer through the scalings
    // and undos.
    auto front = [&] { return FrontFrame(s); };
    auto sizes = [&] {
        CNewBlock& b = *front()->GetBlock();
        return std::vector<LONG>{b.GetCharAttrAt(b.MakeTextPos(0)).m_logFont.lfHeight,
                                 b.GetCharAttrAt(b.MakeTextPos(1)).m_logFont.lfHeight};
    };
    TransformRequest r;
    r.kind = 6;
    r.value1 = 1.5;
    r.value2 = 1.5;
    for (int i = 0; i < 10; ++i) {
        // Selected again each round because the request works on the selection.
        s.Page()->SelectObject(front(), FALSE);
        CtrlKeyHeld ctrl(s.Window());
        s.view.ApplyTransformator(r);
        if (i == 0) {
            EXPECT_EQ(sizes(), (std::vector<LONG>{18, 25}));
        }
    }
    for (int i = 0; i < 10; ++i)
        s.Tasks().Undo();
    // Each scaling rounds to whole points, so dividing back ten times could drift. Exact sizes
    // show that the undo restores saved values.
    EXPECT_EQ(sizes(), (std::vector<LONG>{12, 17}));
    s.Tasks().Redo();
    EXPECT_EQ(sizes(), (std::vector<LONG>{18, 25}));
}

TEST(TransformGesture, ControlScalingATableScalesItsCellsAndUndoGivesThemBack)
{
    // Two cells of 12 and 17 points: scaled by 1.5 each way, 18 and 25;
    // ten scalings undone give 12 and 17 back exactly, in one step each.
    MouseScene s;
    auto* table = new CTableau;
    for (int c = 0; c < 2; ++c) {
        auto* cell = new CCell(0, c, CSize(2000000, 1000000));
        cell->SetText("ab");
        CNewBlock& story = *cell->GetBlock();
        CCharAttr attr = story.GetCharAttrAt(story.MakeTextPos(0));
        attr.m_logFont.lfHeight = c == 0 ? 12 : 17;
        // The range 0 to 2 covers both letters. The format is applied to the selection, so it is
        // set before and cleared after.
        story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(2));
        story.ApplyCharFormat(CCharAttr::kHeight, nullptr, 0, 0, 0, attr.m_logFont.lfHeight, 0, 0, FALSE, 0, 0, 0, "");
        story.ClearSelection();
        // The second cell starts where the first ends, at x = 2000000. Offset and cell both go in
        // at the tail, which keeps them in the same order.
        const POINT at{c * 2000000, 0};
        table->AddOffsetsTail(&at);
        table->AddChildTail(at.x, at.y, cell);
        cell->SetParent(table);
    }
    // Run once both cells are in, so the table's bounds take in the full row.
    table->RecalcBounds(0, 0, 0);
    const CPoint at = s.P(8000000, 9000000);
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, table, TRUE);
    table->SetParent(s.Page());
    auto sizes = [&] {
        std::vector<LONG> v;
        for (int c = 0; c < 2; ++c) {
            CNewBlock& b = *table->FindCell(0, c)->GetBlock();
            v.push_back(b.GetCharAttrAt(b.MakeTextPos(1)).m_logFont.lfHeight);
        }
        return v;
    };
    ASSERT_EQ(sizes(), (std::vector<LONG>{12, 17}));
    TransformRequest r;
    r.kind = 6;
    r.value1 = 1.5;
    r.value2 = 1.5;
    for (int i = 0; i < 10; ++i) {
        s.Page()->SelectObject(table, FALSE);
        CtrlKeyHeld ctrl(s.Window());
        s.view.ApplyTransformator(r);
        if (i == 0) {
            EXPECT_EQ(sizes(), (std::vector<LONG>{18, 25}));
        }
    }
    // One step per scaling, although each changes two cells.
    EXPECT_EQ(s.Tasks().GetCount(), 10);
    for (int i = 0; i < 10; ++i)
        s.Tasks().Undo();
    EXPECT_EQ(sizes(), (std::vector<LONG>{12, 17}));
    s.Tasks().Redo();
    EXPECT_EQ(sizes(), (std::vector<LONG>{18, 25}));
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
        // Two opposite corners inside the client area are enough to place the whole rectangle
        // there. PtInRect leaves out the right and bottom edges, so touching them would fail.
        EXPECT_TRUE(client.PtInRect(s.Device(rc.TopLeft())));
        EXPECT_TRUE(client.PtInRect(s.Device(rc.BottomRight())));
    }
    EXPECT_EQ(s.view.m_mouseStates.GetSize(), 2);
}

TEST(TransformGesture, AFrameFittedToItsTextIsOneUndoStep)
{
    MouseScene s;
    CTextRect* frame = PlaceFrame(s, "un\rdeux");
    s.Page()->SelectObject(frame, FALSE);
    CNewBlock& story = *frame->GetBlock();
    const int text = story.m_frames[0]->GetTextHeight();
    // The text has to be shorter than the frame's 1000000 units; otherwise the fitting would have
    // nothing to shrink and the test would prove little.
    ASSERT_GT(text, 0);
    ASSERT_LT(text, 1000000);
    EXPECT_TRUE(frame->FitFrameToText(0, TRUE));
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    // The fitted height is the text's height plus one percent: 500000 would give 505000. The width
    // stays as it was.
    EXPECT_NEAR(FrontFrame(s)->Rect().Height(), text * 1.01, 2.0);
    EXPECT_EQ(FrontFrame(s)->Rect().Width(), 3000000);
    s.Tasks().Undo();
    EXPECT_EQ(FrontFrame(s)->Rect().Size(), CSize(3000000, 1000000));
}
