// The text modes' mouse through the view's window: frames made by a click
// or a drag, editing, caret and selection gestures, drag and drop of frame
// text, the end of editing, and the view following the caret.
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/text/FrameChain.h"
#include "tests/text/StoryFixture.h"
#include "tests/view/ViewFixture.h"
#include "tests/view/WindowMouse.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/input/MouseStates.h"
#include "view/tools/CTextTool.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using view_test::ClickOn;
using view_test::DragOn;
using view_test::Q;
using view_test::SendMouse;
using view_test::TypeKeys;
using view_test::ViewScene;

// TypedFrame drags from here to (460, 260). Tests that need a second frame start it at y = 300, so
// that the press does not land in this one.
constexpr QPoint kNewFrameCorner(60, 60);

// Goes by the selection, not by the edit state, so callers that need an edited frame check that
// separately. The result may be null and is tested before use.
CTextRect* EditedTextFrame(ViewScene& s) { return AsTextFrame(s.view.GetSingleSelection()); }

// Paragraphs come back joined by \r with none after the last, as in "Un\rDeux".
CString FrameText(CTextRect* frame)
{
    CString text;
    frame->GetText(text, 1);
    return text;
}

// The device point in the middle of the cell at (paragraph's line, column)
// of the frame; column may be the line's end.
QPoint CellPoint(ViewScene& s, CTextRect* frame, unsigned line, unsigned column, bool bRightHalf = false)
{
    // The chain number picks this frame's part of the shared story, so line counts from the top of
    // the frame and not from the start of the text.
    const CTextLine& l = *frame->GetBlock()->m_frames[unsigned(frame->GetChainNumber())]->m_lines[line];
    POINT at{};
    s.Page()->GetChildOffset(&at, frame);
    CRect rc;
    frame->GetFrameRect(rc);
    const int left = l.m_cells[column].m_x;
    // The last cell has no neighbour to give its right edge, so a width of 100,000 units, 1 mm, is
    // assumed.
    const int right = column + 1 < l.m_cellCount ? l.m_cells[column + 1].m_x : left + 100000;
    // Aims a quarter of the width in from either side, because the half that is hit decides
    // whether the caret goes before or after the character. A cell from 0 to 400,000 gives
    // 100,000, or 300,000 with bRightHalf.
    const int x = at.x + rc.left + (bRightHalf ? right - (right - left) / 4 : left + (right - left) / 4);
    const int y = at.y + rc.top + l.m_bottom - l.m_height / 2;
    const double zoom = s.view.m_zoom;
    // The scroll origin is in document units, so it is subtracted before the zoom turns the result
    // into pixels.
    return QPoint(DocToDevice(x - s.view.m_scrollOrigin.x, zoom), DocToDevice(y - s.view.m_scrollOrigin.y, zoom));
}

// A frame made the way a user makes one: text-frame mode, a drag, the text typed.
CTextRect* TypedFrame(ViewScene& s, const QString& text)
{
    // Sets the mode itself, so it works from any mode. It returns with the frame still in editing,
    // or null if the drag made none, in which case nothing is typed; callers assert on the result.
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    DragOn(s.Window(), kNewFrameCorner, kNewFrameCorner + QPoint(400, 200));
    CTextRect* frame = EditedTextFrame(s);
    if (frame)
        TypeKeys(s, text);
    return frame;
}

// The smaller of the two ends, so the answer does not depend on the direction of the drag. Offsets
// count from the start of the story.
unsigned SelStart(CTextRect* frame)
{
    const CNewBlock& b = *frame->GetBlock();
    return std::min(b.m_selectionAnchor.GetAbsoluteOffset(), b.m_selectionEnd.GetAbsoluteOffset());
}

// The offset just behind the last selected character: 0 to 7 in "Un deux trois" is "Un deux".
unsigned SelEnd(CTextRect* frame)
{
    const CNewBlock& b = *frame->GetBlock();
    return std::max(b.m_selectionAnchor.GetAbsoluteOffset(), b.m_selectionEnd.GetAbsoluteOffset());
}

// A modal dialog that opens is answered "Non" and counted; one that does not
// open leaves the count alone (the caller lets the check run before it ends).
std::shared_ptr<int> CountAndRefuseDialog()
{
    // The count is shared with the timer's callback, so it stays alive even if the callback runs
    // after the caller has let go of it.
    auto count = std::make_shared<int>(0);
    // Must be called before the action that may open a dialog. A zero timer also fires inside the
    // dialog's own event loop, which is what lets it close a dialog the caller is blocked on.
    QTimer::singleShot(0, [count] {
        if (QApplication::activeModalWidget()) {
            ++*count;
            pavo_test::ClickModal(IDCANCEL);
        }
    });
    return count;
}

} // namespace

TEST(TextModeMouse, FramesComeFromADragOrAClickAsTheSettingSays)
{
    ViewScene s;
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_IDLE);
    // A move without a button is enough to choose the prompt; here the pointer is over empty
    // paper.
    SendMouse(s.Window(), QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
    EXPECT_EQ(s.view.Tool<CTextTool>().m_nPrompt, 207u);

    // 18 pixels each way frame that rectangle, edited at once; one undo step.
    DragOn(s.Window(), QPoint(50, 50), QPoint(68, 68));
    CTextRect* frame = EditedTextFrame(s);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    // The size is computed from whole pixels, so the expected value goes through the same
    // conversion instead of naming document units.
    EXPECT_EQ(frame->Rect().Width(), DeviceToDoc(18, s.view.m_zoom));
    EXPECT_EQ(frame->Rect().Height(), DeviceToDoc(18, s.view.m_zoom));
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    EXPECT_EQ(s.Page()->GetChildCount(), 1) << "an empty frame stays";

    // 17 pixels in one axis is a click: asked with dialog 760; "Non" with the
    // box ticked is remembered as "never".
    s.app.m_defaults.m_oneClicBloc = 2;
    // Queued ahead of the drag: the dialog runs its own event loop inside the mouse release, and
    // DragOn cannot return until something answers it.
    pavo_test::WhenModal([] {
        qobject_cast<QAbstractButton*>(pavo_test::ModalControl(408))->setChecked(true);
        pavo_test::ClickModal(IDCANCEL);
    });
    // 60 pixels across but only 17 down. One short axis makes it a click, however long the other
    // is.
    DragOn(s.Window(), QPoint(300, 250), QPoint(360, 267));
    EXPECT_EQ(s.app.m_defaults.m_oneClicBloc, 0);
    // A refusal also leaves text-frame mode, which is why the mode is set again before the next
    // click.
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_TRUE(s.ShowsAsRepainted()) << "the dragged rectangle is gone";

    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    // Set up before the click, so that an unwanted dialog would be counted and closed rather than
    // block the test.
    const std::shared_ptr<int> asked = CountAndRefuseDialog();
    ClickOn(s.Window(), QPoint(300, 250));
    QCoreApplication::processEvents(); // the check runs now, not in a later test
    EXPECT_EQ(*asked, 0) << "not asked again";
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);

    // Setting 1: a click gives 100 x 50 mm on an unturned page.
    s.app.m_defaults.m_oneClicBloc = 1;
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    ClickOn(s.Window(), QPoint(300, 250));
    frame = EditedTextFrame(s);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    // The new frame's size is rounded to whole pixels, so 10,000,000 units, 100 mm, are converted
    // to pixels and back to get the same rounding.
    EXPECT_EQ(frame->Rect().Width(), DeviceToDoc(DocToDevice(10000000, s.view.m_zoom), s.view.m_zoom));
    EXPECT_EQ(frame->Rect().Height(), DeviceToDoc(DocToDevice(5000000, s.view.m_zoom), s.view.m_zoom));

    // A turned page: half of it each way.
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    PageSetup setup = s.Page()->GetPageSetup();
    // Escape ended the editing but not the mode, so once the page is turned a plain click makes
    // the next frame.
    setup.halfTurn = 1;
    s.Page()->SetPageFormat(setup, 0, 0);
    // Read after SetPageFormat, because the expected halves are those of the turned page.
    const CSize page = s.Page()->GetPageSize();
    // Above and to the left of the first frame, which starts at (50, 50), so the click lands on
    // paper and does not edit an existing frame.
    ClickOn(s.Window(), QPoint(20, 20));
    frame = EditedTextFrame(s);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Rect().Width(), DeviceToDoc(DocToDevice(page.cx / 2, s.view.m_zoom), s.view.m_zoom));
    EXPECT_EQ(frame->Rect().Height(), DeviceToDoc(DocToDevice(page.cy / 2, s.view.m_zoom), s.view.m_zoom));
    frame->RemoveCaret();
}

TEST(TextModeMouse, PressDragDoubleAndTripleClickShiftAndCtrl)
{
    ViewScene s;
    // With setting 1 a press taken for a click makes a frame at once; another setting could open a
    // dialog that nothing here answers.
    s.app.m_defaults.m_oneClicBloc = 1;
    // Offsets used below: "deux" starts at 3, "trois" at 8, "Quatre" at 15, and the first
    // paragraph ends at 27, before its \r.
    CTextRect* frame = TypedFrame(s, QString::fromUtf8("Un deux trois. Quatre cinq.\rSix"));
    const int typed = s.Tasks().GetCount(); // the frame, then each key's typing
    ASSERT_NE(frame, nullptr);
    ASSERT_STREQ(FrameText(frame), "Un deux trois. Quatre cinq.\rSix");
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);

    // A press in the frame edits it with the caret at the point, and the
    // release starts the caret's timer.
    s.view.KillTimer(kTimerCaret);
    // The timer was stopped just before, so a period other than zero afterwards can only come from
    // this click.
    ClickOn(s.Window(), CellPoint(s, frame, 0, 4));
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    EXPECT_EQ(EditedTextFrame(s), frame);
    // CellPoint aims at the left part of cell 4, so the caret goes in front of that character.
    EXPECT_EQ(frame->GetBlock()->m_caret.GetAbsoluteOffset(), 4u);
    EXPECT_NE(s.view.GetTimerPeriod(kTimerCaret), 0u);
    SendMouse(s.Window(), QEvent::MouseMove, CellPoint(s, frame, 0, 4), Qt::NoButton);
    EXPECT_EQ(s.view.Tool<CTextTool>().m_nPrompt, 150u);

    // Dragging selects.
    DragOn(s.Window(), CellPoint(s, frame, 0, 0), CellPoint(s, frame, 0, 7));
    EXPECT_EQ(SelStart(frame), 0u);
    EXPECT_EQ(SelEnd(frame), 7u);
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);

    // A double click takes the word, a third press the paragraph; its
    // release changes nothing.
    ClickOn(s.Window(), CellPoint(s, frame, 0, 20));
    // The word is taken with the space behind it: "deux" is 3 to 7, and the space makes the end 8.
    view_test::DoubleClickOn(s.Window(), CellPoint(s, frame, 0, 4));
    EXPECT_EQ(SelStart(frame), 3u);
    EXPECT_EQ(SelEnd(frame), 8u) << "\"deux \"";
    EXPECT_TRUE(s.view.m_dblClickPending);
    // A press while m_dblClickPending is set counts as the third click, so no timer message may be
    // sent before it.
    SendMouse(s.Window(), QEvent::MouseButtonPress, CellPoint(s, frame, 0, 4), Qt::LeftButton);
    EXPECT_EQ(SelStart(frame), 0u);
    EXPECT_EQ(SelEnd(frame), 27u) << "the paragraph";
    // Released over another cell on purpose: column 10 must neither cut nor extend the paragraph's
    // selection.
    SendMouse(s.Window(), QEvent::MouseButtonRelease, CellPoint(s, frame, 0, 10), Qt::NoButton);
    EXPECT_EQ(SelEnd(frame), 27u);
    // The timer's message is sent by hand, so the test does not wait for the double-click time to
    // run out.
    s.view.SendMessage(WM_TIMER, kTimerDoubleClick);
    EXPECT_FALSE(s.view.m_dblClickPending);

    // Shift+click extends from the caret; Ctrl+click takes the sentence.
    ClickOn(s.Window(), CellPoint(s, frame, 0, 3));
    // The click before it left the caret at 3, which becomes the fixed end; 3 to 13 is "deux
    // trois".
    ClickOn(s.Window(), CellPoint(s, frame, 0, 13), Qt::ShiftModifier);
    EXPECT_EQ(SelStart(frame), 3u);
    EXPECT_EQ(SelEnd(frame), 13u);
    // Column 18 is the "t" of "Quatre". The sentence starts at 15, behind the space that follows
    // the first full stop.
    ClickOn(s.Window(), CellPoint(s, frame, 0, 18), Qt::ControlModifier);
    EXPECT_EQ(SelStart(frame), 15u);
    EXPECT_GE(SelEnd(frame), 27u) << "\"Quatre cinq.\"";
    // Compared with the count after typing, because the frame and the typing have added tasks of
    // their own.
    EXPECT_EQ(s.Tasks().GetCount(), typed) << "gestures add no task";
    frame->RemoveCaret();
}

TEST(TextModeMouse, SelectedTextMovesOrCopiesByDragAndDrop)
{
    ViewScene s;
    s.app.m_defaults.m_oneClicBloc = 1;
    CTextRect* frame = TypedFrame(s, "Un deux trois");
    ASSERT_NE(frame, nullptr);
    const int before = s.Tasks().GetCount();

    view_test::DoubleClickOn(s.Window(), CellPoint(s, frame, 0, 0));
    // Ends the wait for a third click. Without it the press that starts the drag would select the
    // paragraph instead of picking up the word. The same line follows the other double clicks here
    // for that reason.
    s.view.SendMessage(WM_TIMER, kTimerDoubleClick);
    ASSERT_EQ(SelEnd(frame), 3u) << "\"Un \"";
    // Inside its own selection nothing drops, even with Ctrl.
    DragOn(s.Window(), CellPoint(s, frame, 0, 0), CellPoint(s, frame, 0, 1), Qt::ControlModifier);
    // The drop point, column 1, lies within the selected 0 to 3, so neither the text nor the task
    // count may change.
    EXPECT_EQ(s.Tasks().GetCount(), before);
    EXPECT_STREQ(FrameText(frame), "Un deux trois");

    // Moved further on: one task, and it reads right; undo and redo.
    view_test::DoubleClickOn(s.Window(), CellPoint(s, frame, 0, 0));
    s.view.SendMessage(WM_TIMER, kTimerDoubleClick);
    // The press must hit the selection, 0 to 3, or it would begin a new one. The drop is at 8, in
    // front of "trois"; with "Un " gone from the front that place becomes 5, which gives "deux Un
    // trois".
    DragOn(s.Window(), CellPoint(s, frame, 0, 1), CellPoint(s, frame, 0, 8));
    EXPECT_EQ(s.Tasks().GetCount(), before + 1);
    EXPECT_STREQ(FrameText(frame), "deux Un trois");
    s.doc.m_taskStack.Undo();
    EXPECT_STREQ(FrameText(frame), "Un deux trois");
    s.doc.m_taskStack.Redo();
    EXPECT_STREQ(FrameText(frame), "deux Un trois");

    // Ctrl copies.
    view_test::DoubleClickOn(s.Window(), CellPoint(s, frame, 0, 0));
    // The redone text is "deux Un trois", so the double click now takes "deux ", 0 to 5. Ctrl
    // leaves it in place and puts a second one at 8.
    s.view.SendMessage(WM_TIMER, kTimerDoubleClick);
    DragOn(s.Window(), CellPoint(s, frame, 0, 1), CellPoint(s, frame, 0, 8), Qt::ControlModifier);
    EXPECT_STREQ(FrameText(frame), "deux Un deux trois");
    EXPECT_TRUE(s.ShowsAsRepainted()) << "no drop mark left";

    // Into another frame's text: moved there, one task.
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    // Escape left the mode as it was, so this drag makes another frame, below the first, which
    // ends at y = 260.
    DragOn(s.Window(), QPoint(60, 300), QPoint(400, 380));
    CTextRect* other = EditedTextFrame(s);
    ASSERT_NE(other, nullptr);
    TypeKeys(s, "Cinq");
    const int tasks = s.Tasks().GetCount();
    // Brings editing back to the first frame; the double click after it then selects "deux "
    // there.
    ClickOn(s.Window(), CellPoint(s, frame, 0, 0));
    view_test::DoubleClickOn(s.Window(), CellPoint(s, frame, 0, 0));
    s.view.SendMessage(WM_TIMER, kTimerDoubleClick);
    // The right part of cell 3, the "q", puts the drop behind the last letter. The left part would
    // give "Cindeux q".
    DragOn(s.Window(), CellPoint(s, frame, 0, 1), CellPoint(s, other, 0, 3, true));
    // Removing from one story and inserting into the other are a single task, so the one Undo
    // below must restore both frames.
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 1);
    EXPECT_STREQ(FrameText(other), "Cinqdeux ");
    EXPECT_STREQ(FrameText(frame), "Un deux trois");
    s.doc.m_taskStack.Undo();
    EXPECT_STREQ(FrameText(other), "Cinq");
    EXPECT_STREQ(FrameText(frame), "deux Un deux trois");
    s.view.EndTextEditing();
}

TEST(TextModeMouse, AnEmptyFrameRefusesADrop)
{
    ViewScene s;
    s.app.m_defaults.m_oneClicBloc = 1;
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    // The frame that stays empty. It covers (60, 300) to (300, 380), so the point (100, 340) used
    // for the drop lies inside it.
    DragOn(s.Window(), QPoint(60, 300), QPoint(300, 380));
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    CTextRect* frame = TypedFrame(s, "Un deux");
    ASSERT_NE(frame, nullptr);
    const int before = s.Tasks().GetCount();
    view_test::DoubleClickOn(s.Window(), CellPoint(s, frame, 0, 0));
    s.view.SendMessage(WM_TIMER, kTimerDoubleClick);
    // The drag is sent event by event, since the cursor has to be read while the button is still
    // down.
    SendMouse(s.Window(), QEvent::MouseButtonPress, CellPoint(s, frame, 0, 1), Qt::LeftButton);
    SendMouse(s.Window(), QEvent::MouseMove, QPoint(100, 340), Qt::LeftButton);
    EXPECT_EQ(s.Window()->cursor().shape(), Qt::ForbiddenCursor);
    SendMouse(s.Window(), QEvent::MouseButtonRelease, QPoint(100, 340), Qt::NoButton);
    // The refused drop must not take "Un " out of its source either, so both the task count and
    // the text are compared.
    EXPECT_EQ(s.Tasks().GetCount(), before);
    EXPECT_STREQ(FrameText(frame), "Un deux");
    frame->RemoveCaret();
}

TEST(TextModeMouse, ModesFollowTheTextPressedAndGraphicTextLeftEmptyGoes)
{
    ViewScene s;
    auto* graphic = new drawing_test::Text(CRect(0, 0, 3000000, 1000000));
    // Placed 2 cm into the page on both axes. The click goes to the middle of the 3 x 1 cm object.
    POINT at{s.Page()->m_ptPosition.x + 2000000, s.Page()->m_ptPosition.y + 2000000};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, graphic, TRUE);
    graphic->SetParent(s.Page());
    const double zoom = s.view.m_zoom;
    const QPoint inside(DocToDevice(at.x + 1500000 - s.view.m_scrollOrigin.x, zoom),
                        DocToDevice(at.y + 500000 - s.view.m_scrollOrigin.y, zoom));

    // The mode set here is deliberately the wrong one for the object: the press has to switch it.
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    ClickOn(s.Window(), inside);
    EXPECT_EQ(s.app.m_mode, EditMode::GraphicText) << "graphic text takes its own mode";
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    EXPECT_EQ(graphic->GetEditState(), 1);
    s.view.RestartCaretBlink();
    // While text is edited RestartCaretBlink starts the timer. The same call is made again further
    // down in the idle state, where it must not.
    EXPECT_NE(s.view.GetTimerPeriod(kTimerCaret), 0u);

    // Escape ends editing; graphic text without characters is deleted by
    // an undoable task.
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    // The deletion is the first task on the stack, as the object was inserted directly into the
    // page without one; a single Undo therefore brings it back.
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    s.doc.m_taskStack.Undo();
    EXPECT_EQ(s.Page()->GetChildCount(), 1);

    // Idle, the caret does not blink again.
    s.view.KillTimer(kTimerCaret);
    // Sets the idle state directly, after the timer is stopped, so that only RestartCaretBlink
    // could start it again.
    s.view.SetMouseState(MS_IDLE);
    s.view.RestartCaretBlink();
    EXPECT_EQ(s.view.GetTimerPeriod(kTimerCaret), 0u);

    // A frame pressed in graphic-text mode switches back.
    s.app.m_defaults.m_oneClicBloc = 1;
    CTextRect* frame = TypedFrame(s, "Un");
    ASSERT_NE(frame, nullptr);
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    // Graphic-text mode is now the wrong one for a frame, the reverse of the first half of this
    // test.
    s.doc.OnModeGraphicText(ID_MODE_GRAPHIC_TEXT);
    ClickOn(s.Window(), CellPoint(s, frame, 0, 1));
    EXPECT_EQ(s.app.m_mode, EditMode::TextBlock);
    EXPECT_EQ(EditedTextFrame(s), frame);
    // Paint comes first so that pending drawing is finished before the overlay's mask is
    // inspected.
    s.Paint();
    EXPECT_TRUE(s.Overlay().IsMaskZero()) << "no inverted tracker left";
    frame->RemoveCaret();
}

TEST(TextModeMouse, EndingTextEditingUnderCopyFormatAndADoubleClickInSelectionMode)
{
    ViewScene s;
    s.app.m_defaults.m_oneClicBloc = 1;
    CTextRect* frame = TypedFrame(s, "Un deux");
    ASSERT_NE(frame, nullptr);
    // Saves MS_TEXT_EDITING, so there is a state for EndTextEditing to pop back to.
    s.view.PushMouseState();
    s.view.SetMouseState(MS_COPY_FORMAT_ONCE + 2);
    s.view.EndTextEditing();
    // The popped state stays in force. That editing has ended shows in the frame's edit state and
    // in the stopped timer, not in the mouse state.
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING) << "copy format popped first";
    EXPECT_EQ(frame->GetEditState(), 0);
    EXPECT_EQ(s.view.GetTimerPeriod(kTimerCaret), 0u);

    // In the selection mode a double click on the frame edits it with the
    // caret at the click.
    s.doc.OnModeSelection(ID_MODE_SELECTION);
    ClickOn(s.Window(), CellPoint(s, frame, 0, 3));
    // Together with the click before it this is the order Qt uses for a double click: press,
    // release, double-click event, release. The double-click event takes the place of the second
    // press.
    SendMouse(s.Window(), QEvent::MouseButtonDblClick, CellPoint(s, frame, 0, 3), Qt::LeftButton);
    SendMouse(s.Window(), QEvent::MouseButtonRelease, CellPoint(s, frame, 0, 3), Qt::NoButton);
    EXPECT_EQ(s.app.m_mode, EditMode::TextBlock);
    EXPECT_EQ(frame->GetEditState(), 1);
    // Column 3 is the "d" of "deux", so the caret comes from the click and not from where typing
    // left it, behind the last letter.
    EXPECT_EQ(frame->GetBlock()->m_caret.GetAbsoluteOffset(), 3u);
    // Leaving text mode with the frame still in editing must clear the caret and trackers by
    // itself, so RemoveCaret is not called before the checks.
    s.doc.OnModeSelection(ID_MODE_SELECTION);
    s.Paint();
    EXPECT_TRUE(s.Overlay().IsMaskZero());
    EXPECT_TRUE(s.ShowsAsRepainted());
}

namespace {

// Text whose caret rectangle the test sets.
class CaretAt : public drawing_test::Text {
public:
    using Text::Text;
    // The rectangle is in window pixels and does not move when the view scrolls, so the test
    // subtracts the scrolling itself.
    void GetCaretDeviceRect(RECT* pRect) override { *pRect = m_caret; }
    RECT m_caret{};
};

} // namespace

TEST(TextModeMouse, TheViewScrollsTheCaretIntoSight)
{
    ViewScene s;
    // Magnified so that the page is larger than the window and the view has room to scroll.
    s.view.SetZoomFactor(4.0);
    s.Paint();
    auto* text = new CaretAt(CRect(0, 0, 1000000, 1000000));
    POINT at{s.Page()->m_ptPosition.x, s.Page()->m_ptPosition.y};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, text, TRUE);
    text->SetParent(s.Page());
    const int h = ViewScene::kHeight;
    const CPoint start = s.view.m_scrollOrigin;

    text->m_caret = RECT{100, 100, 102, 120};
    // Empties the overlay's dirty region, so that whatever is found after the call was added by
    // FollowTextCaret.
    s.Overlay().TakeDirty();
    s.view.FollowTextCaret(text, FALSE, nullptr);
    EXPECT_EQ(s.view.m_scrollOrigin, start);
    EXPECT_TRUE(s.Overlay().TakeDirty().isEmpty()) << "inside: no repaint";

    // Just below: one page (half a window) down.
    text->m_caret = RECT{100, h + 10, 102, h + 30};
    s.view.FollowTextCaret(text, FALSE, nullptr);
    EXPECT_EQ(s.view.m_scrollOrigin.x, start.x);
    // The caret is only 10 to 30 pixels below the window, so the fixed step of half a window is
    // enough to show it.
    EXPECT_EQ(s.view.m_scrollOrigin.y, start.y + DeviceToDoc(h / 2, s.view.m_zoom));

    // Far below: the caret's bottom comes to nine tenths of the window.
    const CPoint before = s.view.m_scrollOrigin;
    text->m_caret = RECT{100, 2 * h, 102, 2 * h + 20};
    s.view.FollowTextCaret(text, FALSE, nullptr);
    // Back in pixels, the scroll is taken off the fixed caret rectangle. For a bottom of 2h + 20
    // to end at nine tenths of h, the view must move by about 1.1h + 20 pixels; the tolerance of 3
    // covers rounding.
    const int moved = DocToDevice(s.view.m_scrollOrigin.y - before.y, s.view.m_zoom);
    EXPECT_NEAR(2 * h + 20 - moved, h - h / 10, 3);
}

TEST(TextModeMouse, TypingPastAFrameFollowsTheChainOntoTheNextPage)
{
    ViewScene s(2);
    std::vector<CTextRect*> frames = MakeChain("A\rB\rC\rD\rE", 2, CRect(0, 0, 6000000, 3000000));
    text_test::ScaleForDrawing(*frames[0]->GetBlock(), RGB(0, 0, 0));
    frames[0]->GetBlock()->ReflowAll();
    for (int i = 0; i < 2; ++i) {
        // Frame i goes on page i, at the same place on each, so following the text means changing
        // the page.
        CPage* page = s.doc.GetPage(i);
        const POINT at{page->m_ptPosition.x + 3000000, page->m_ptPosition.y + 4000000};
        page->AddOffsetsHead(&at);
        page->InsertObject(at.x, at.y, frames[size_t(i)], TRUE);
        frames[size_t(i)]->SetParent(page);
    }
    ASSERT_FALSE(frames[0]->GetBlock()->IsFrameEmpty(1)) << "the text runs on into the second frame";
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    ClickOn(s.Window(), CellPoint(s, frames[0], 0, 0));
    ASSERT_EQ(EditedTextFrame(s), frames[0]);
    // Cleared by hand to give a known state, which must still hold after editing has moved to the
    // other frame.
    frames[0]->GetBlock()->m_bSelectionActive = FALSE;

    // The two keys together carry the caret out of the first frame; the checks look only at where
    // it ends up.
    QTest::keyClick(s.Window(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(s.Window(), Qt::Key_Right);
    // The index counts from 0, so 1 is the second page.
    EXPECT_EQ(s.doc.GetCurrentPageIndex(), 1) << "the tabs show the next frame's page";
    EXPECT_EQ(s.view.GetSingleSelection(), frames[1]);
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    EXPECT_EQ(frames[1]->GetEditState(), 1);
    EXPECT_EQ(frames[0]->GetEditState(), 0);
    EXPECT_FALSE(frames[1]->HasSelection()) << "the selection state kept";
    TypeKeys(s, "x");
    // Read through the first frame's block, since both frames share the story and its one caret.
    // Typing must go on in the second frame.
    EXPECT_EQ(frames[0]->GetBlock()->m_caret.m_frame, 1u);
    frames[1]->RemoveCaret();
}

namespace {

// The device point on a frame's button below its bottom edge (the link
// handle, 70 % across).
QPoint LinkHandlePoint(ViewScene& s, CTextRect* frame)
{
    POINT at{};
    s.Page()->GetChildOffset(&at, frame);
    CRect rc;
    frame->GetFrameRect(rc);
    const double zoom = s.view.m_zoom;
    // Only the place 70 % across depends on the zoom; the offsets after it are plain pixels, the
    // same at any zoom. For a left edge at 1,000,000 and a width of 6,000,000 that place is
    // 5,200,000 before scrolling.
    const int x0 = DocToDevice(rc.left + at.x + 0.7 * rc.Width() - s.view.m_scrollOrigin.x, zoom);
    const int y0 = DocToDevice(rc.top - s.view.m_scrollOrigin.y + rc.Height() + at.y, zoom) + 3;
    // In all 14 pixels left of that place and 8 below the frame's bottom edge.
    return QPoint(x0 - 14, y0 + 5);
}

} // namespace

TEST(TextModeMouse, TheLinkHandleConnectsDisconnectsAndRefuses)
{
    ViewScene s;
    s.app.m_defaults.m_oneClicBloc = 1;
    CTextRect* first = TypedFrame(s, "Un");
    ASSERT_NE(first, nullptr);
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    DragOn(s.Window(), QPoint(60, 300), QPoint(400, 380));
    CTextRect* second = EditedTextFrame(s);
    ASSERT_NE(second, nullptr);
    TypeKeys(s, "Deux");
    QTest::keyClick(s.Window(), Qt::Key_Escape);
    const int before = s.Tasks().GetCount();

    // The handle is used on the frame being edited, so a click in the text comes before each use
    // of it.
    ClickOn(s.Window(), CellPoint(s, first, 0, 0));
    SendMouse(s.Window(), QEvent::MouseMove, LinkHandlePoint(s, first), Qt::NoButton);
    EXPECT_EQ(s.view.Tool<CTextTool>().m_nPrompt, 51449u) << "the last frame of its chain connects";
    ClickOn(s.Window(), LinkHandlePoint(s, first));
    // A frame without a successor needs two clicks: the handle starts the linking, and the frame
    // clicked next is the one connected.
    EXPECT_EQ(s.view.GetMouseState(), MS_FRAME_LINKING);
    ClickOn(s.Window(), CellPoint(s, second, 0, 0));
    ASSERT_EQ(s.Tasks().GetCount(), before + 1) << "one connection";
    EXPECT_TRUE(second->SharesStoryWith(*first));
    // Chain numbers start at 0, so 1 is the second frame.
    EXPECT_EQ(second->GetChainNumber(), 1);
    // The two texts are joined as separate paragraphs and not run together. Undo has to split them
    // at the same place.
    EXPECT_STREQ(FrameText(first), "Un\rDeux");
    s.doc.m_taskStack.Undo();
    EXPECT_FALSE(second->SharesStoryWith(*first));
    EXPECT_STREQ(FrameText(first), "Un");
    EXPECT_STREQ(FrameText(second), "Deux");
    s.doc.m_taskStack.Redo();
    EXPECT_TRUE(second->SharesStoryWith(*first));

    // The same chain refuses, with a beep and message 51442.
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    // A fixed point, because the joined text fits in the first frame and leaves no cell here for
    // CellPoint to aim at.
    ClickOn(s.Window(), QPoint(100, 340));
    ASSERT_EQ(EditedTextFrame(s), second) << "an empty frame of the chain";
    ClickOn(s.Window(), LinkHandlePoint(s, second));
    EXPECT_EQ(s.view.GetMouseState(), MS_FRAME_LINKING);
    const int beeps = MessageBeepCount();
    {
        // Lives only in this block and answers a single message box with OK, so the click below
        // returns.
        CMessageBoxScript boxes{IDOK};
        ClickOn(s.Window(), CellPoint(s, first, 0, 0));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        CString expected;
        // The expected text is loaded from the string table, so the check does not depend on its
        // wording.
        expected.LoadString(51442);
        EXPECT_STREQ(boxes.Boxes()[0].text, expected);
    }
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // A refused link adds no task; the count still holds only the connection redone above.
    EXPECT_EQ(s.Tasks().GetCount(), before + 1);

    // A frame with a successor: its handle cuts the chain after it.
    ClickOn(s.Window(), CellPoint(s, first, 0, 0));
    SendMouse(s.Window(), QEvent::MouseMove, LinkHandlePoint(s, first), Qt::NoButton);
    EXPECT_EQ(s.view.Tool<CTextTool>().m_nPrompt, 51450u);
    // With a successor the handle acts at once: one click cuts, and no second frame is picked.
    ClickOn(s.Window(), LinkHandlePoint(s, first));
    EXPECT_EQ(s.Tasks().GetCount(), before + 2);
    EXPECT_FALSE(second->SharesStoryWith(*first));
    // The cut frame is number 0 of a chain of its own. It gets an empty story, as all the text
    // stays with the first frame.
    EXPECT_EQ(second->GetChainNumber(), 0);
    EXPECT_TRUE(second->IsEmpty());
    s.doc.m_taskStack.Undo();
    EXPECT_TRUE(second->SharesStoryWith(*first));
    EXPECT_STREQ(FrameText(first), "Un\rDeux");
    s.view.EndTextEditing();
}

TEST(TextModeMouse, GraphicTextLetterHeightFollowsTheVerticalDragOnly)
{
    ViewScene s;
    s.doc.OnModeGraphicText(ID_MODE_GRAPHIC_TEXT);
    SendMouse(s.Window(), QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    EXPECT_EQ(s.view.Tool<CTextTool>().m_nPrompt, 149u);
    const double zoom = s.view.m_zoom;
    int tasks = 0;
    // A drag of d pixels gives truncate(d x 1000 / zoom x 0.000028) points
    // and an empty block of that size, edited, in one undo step.
    for (const int d : {60, 150}) {
        // Both widths must give the same letter height, which shows that only the vertical
        // distance counts.
        for (const int dx : {0, 300}) {
            DragOn(s.Window(), QPoint(100, 100), QPoint(100 + dx, 100 + d));
            // With a zoom of 0.05, 60 pixels would give 60 x 1000 / 0.05 x 0.000028 = 33.6, cut to
            // 33.
            const int points = int(d * 1000 / zoom * 0.000028);
            // Guards the rest of the loop: below 4 points no block would be made, and the checks
            // would fail for another reason.
            ASSERT_GE(points, 4);
            EXPECT_EQ(s.view.m_curTextAttrs.size, points) << d << " " << dx;
            EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
            EXPECT_EQ(s.Tasks().GetCount(), ++tasks);
            auto* block = dynamic_cast<CTTBlock*>(s.view.GetSingleSelection());
            ASSERT_NE(block, nullptr);
            EXPECT_NE(block->GetEditState(), 0);
            // The caret of the new block aside, the drag line is gone.
            s.view.EndTextEditing();
            s.Paint();
            EXPECT_TRUE(s.Overlay().IsMaskZero()) << "the drag line is gone";
            // Read again, because ending the editing of an empty graphic text deletes it with a
            // task of its own.
            tasks = s.Tasks().GetCount();
            s.doc.OnModeGraphicText(ID_MODE_GRAPHIC_TEXT);
        }
    }
    // A click makes a block in the default size.
    s.view.m_curTextAttrs.size = 40;
    ClickOn(s.Window(), QPoint(200, 300));
    // The size was set to 40 just before, so that falling back to the default can be told from
    // keeping the last size.
    EXPECT_EQ(s.view.m_curTextAttrs.size, s.view.m_curTextAttrs.defaultSize);
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 1);
    EXPECT_NE(dynamic_cast<CTTBlock*>(s.view.GetSingleSelection()), nullptr);
    s.view.EndTextEditing();
    s.doc.OnModeGraphicText(ID_MODE_GRAPHIC_TEXT);
    tasks = s.Tasks().GetCount();
    // Under 4 points nothing is made.
    s.view.m_curTextAttrs.size = 12;
    // The number of whole pixels that stays under 3.9 points. At a zoom of 0.05 a pixel is 0.56
    // points, so 6 pixels make 3.36.
    const int tiny = int(3.9 / (1000 / zoom * 0.000028));
    // A long way across, to show again that width does not make up for too little height.
    DragOn(s.Window(), QPoint(100, 100), QPoint(400, 100 + tiny));
    EXPECT_EQ(s.view.m_curTextAttrs.size, 12);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
}

TEST(TextModeMouse, TheArrowsBelowAFrameWalkTheChain)
{
    ViewScene s;
    std::vector<CTextRect*> frames = MakeChain("A\rB\rC\rD\rE", 2, CRect(0, 0, 6000000, 3000000));
    text_test::ScaleForDrawing(*frames[0]->GetBlock(), RGB(0, 0, 0));
    frames[0]->GetBlock()->ReflowAll();
    for (int i = 0; i < 2; ++i) {
        // 8 cm apart for frames 6 cm wide, which leaves 2 cm of paper between them.
        const POINT at{s.Page()->m_ptPosition.x + 2000000 + i * 8000000, s.Page()->m_ptPosition.y + 4000000};
        s.Page()->AddOffsetsHead(&at);
        s.Page()->InsertObject(at.x, at.y, frames[size_t(i)], TRUE);
        frames[size_t(i)]->SetParent(s.Page());
    }
    ASSERT_FALSE(frames[0]->GetBlock()->IsFrameEmpty(1));
    s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    ClickOn(s.Window(), CellPoint(s, frames[0], 0, 0));
    ASSERT_EQ(EditedTextFrame(s), frames[0]);
    // The next-frame arrow lies right of the link handle, the previous-frame
    // arrow above a later frame's top edge.
    const QPoint handle = LinkHandlePoint(s, frames[0]);
    // The arrow sits 28 pixels to the right of the link handle, in the same row.
    SendMouse(s.Window(), QEvent::MouseMove, handle + QPoint(28, 0), Qt::NoButton);
    EXPECT_EQ(s.view.Tool<CTextTool>().m_nPrompt, 51447u);
    ClickOn(s.Window(), handle + QPoint(28, 0));
    EXPECT_EQ(EditedTextFrame(s), frames[1]);
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    EXPECT_EQ(frames[0]->GetEditState(), 0);
    // One story serves both frames, so this reference stays good while editing moves between them;
    // m_caret.m_frame tells which frame holds the caret.
    const CNewBlock& story = *frames[0]->GetBlock();
    EXPECT_EQ(story.m_caret.m_frame, 1u);
    EXPECT_EQ(story.m_caret.m_line, 0u) << "at the next frame's start";
    EXPECT_EQ(story.m_caret.m_column, 0u);

    POINT at{};
    s.Page()->GetChildOffset(&at, frames[1]);
    const double zoom = s.view.m_zoom;
    // 30 % across the 6 cm width, then 14 pixels left and 8 above the top edge: the counterpart of
    // the link handle's place below.
    const QPoint previous(DocToDevice(at.x + 0.3 * 6000000 - s.view.m_scrollOrigin.x, zoom) - 14,
                          DocToDevice(at.y - s.view.m_scrollOrigin.y, zoom) - 8);
    ClickOn(s.Window(), previous);
    EXPECT_EQ(EditedTextFrame(s), frames[0]);
    EXPECT_EQ(story.m_caret.m_frame, 0u) << "at the previous frame's end";
    // Going back lands on the last line of the first frame, so the caret enters at the side next
    // to the frame it left.
    EXPECT_EQ(story.m_caret.m_line, story.m_frames[0]->m_lineCount - 1);
    frames[0]->RemoveCaret();
}
