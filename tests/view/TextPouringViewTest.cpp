// "Placer le texte à l'interieur" through the view: one undo step that
// links a new frame for each further shape; nothing without a text frame.
#include "app/CTavixApp.h"
#include "platform/afx/CRect.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

namespace {

using view_test::ViewScene;

TEST(TextPouringView, PlaceTextInsideIsOneStep)
{
    ViewScene s;
    s.app.m_fontList.Add("DejaVu Serif", 0);
    s.view.m_curTextAttrs.font = s.app.m_fontList.GetSize() - 1; // the new frame's look
    s.view.m_curTextAttrs.size = 20;
    auto* frame = view_test::Put(s, new CTextRect, 1000000, 1000000);
    frame->SetText("Du texte");
    CLine* first = view_test::Shape(s, 1000000, 5000000);
    CLine* second = view_test::Shape(s, 5000000, 5000000);
    for (CDraw* o : {static_cast<CDraw*>(second), static_cast<CDraw*>(first), static_cast<CDraw*>(frame)})
        s.Page()->SelectObject(o, TRUE);
    view_test::Command(s, ID_TEXT_INSIDE);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Habillage...");
    const CNewBlock& story = *frame->GetBlock();
    ASSERT_EQ(story.m_frameCount, 2u);
    CTextRect* added = story.GetFrameOwner(1);
    CRect rc;
    added->GetFrameRect(rc);
    EXPECT_EQ(rc.Size(), CSize(2000000, 1000000)) << "the size of its shape";
    s.Tasks().Undo();
    EXPECT_EQ(frame->GetBlock()->m_frameCount, 1u);

    // A shape alone: nothing to pour, nothing done.
    s.Page()->SelectObject(first, FALSE);
    view_test::Command(s, ID_TEXT_INSIDE);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
}

} // namespace
