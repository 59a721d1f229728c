// Round trips of the plain-text tasks on a text frame being edited: the
// page, selection, mode and mouse state come back exactly, and the frame's
// text with them.
#include "tests/undo/UndoHarness.h"
#include "text/CTextRect.h"
#include "undo/CPasteInStaticTextTask.h"
#include "undo/CStaticTextTaskVide.h"

#include <gtest/gtest.h>

namespace undo_test {

// Not in the anonymous namespace: the test classes that derive from it are not.
class TextTask : public UndoHarness {};

namespace {

CTextRect* EditedFrame(UndoHarness& h)
{
    auto* frame = new CTextRect;
    frame->SetText("Bon");
    document_test::Place(*h.Page(1), frame, 1000, 1000);
    h.Select({frame});
    h.SetMode(EditMode::TextBlock);
    h.m_view.SetMouseState(CTavixView::kMouseEditingText);
    return frame;
}

} // namespace

TEST_F(TextTask, PlainTextTasksGiveTheFrameItsTextBack)
{
    CTextRect* frame = EditedFrame(*this);
    ExpectRoundTrip([&] { return new CPasteInStaticTextTask(&m_doc, frame, "jour"); });
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bonjour");
    m_stack.Undo();
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bon");

    ExpectRoundTrip([&] { return new CStaticTextTaskVide(&m_doc, frame); });
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "");
    m_stack.Undo();
    EXPECT_STREQ(frame->GetBlock()->GetText().GetString(), "Bon");
}

} // namespace undo_test
