// A rectangle with text wrap moved across a text frame: the lines it
// crosses give way, and come back once it has gone.
#include "tests/undo/LifecycleFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CMoveObjectTask.h"

using namespace lifecycle_test;

class WrapMove : public LifecycleFixture {
public:
    // The right edge of the first line's text (spaces may hang past the
    // line's end).
    static int FirstLineEnd(CTextRect& frame)
    {
        const CTextLine& line = *frame.GetBlock()->m_frames[0]->m_lines[0];
        unsigned n = line.m_cellCount;
        while (n > 1 && line.m_cells[n - 1].m_ch == ' ')
            --n;
        return line.m_cells[n - 1].m_x + line.m_cells[n - 1].m_width;
    }
    void Move(int dx, int dy)
    {
        m_stack.AddTask(new CMoveObjectTask(&doc, page->GetSelectionGroup(), dx, dy));
    }
};

TEST_F(WrapMove, ARectangleMovedAcrossAFrameShortensTheLinesItCrosses)
{
    auto* frame = new CTextRect;
    frame->SetRect(CRect(0, 0, 2000000, 3000000));
    frame->SetText("cartes de visite et \xE9tiquettes, pochettes de disques, calendriers et cartes de voeux");
    Put(frame, 0, 0);
    CNewBlock& story = *frame->GetBlock();
    story.ReflowAll();
    const int whole = FirstLineEnd(*frame);
    ASSERT_GT(whole, 1000000);

    // The text keeps to the rectangle's left (wrap mode 1); right of the
    // frame first.
    CRectangle* rect = Rect(3000000, 0, 500000, 500000);
    TextWrap old;
    rect->ExchangeTextWrap(&old, TextWrap{1, 0, 0});
    Select({rect});

    story.m_layoutCounts = {};
    Move(-2000000, 0); // now over the frame's right half, across its first lines
    EXPECT_EQ(story.m_layoutCounts.frames, 1);
    EXPECT_LE(FirstLineEnd(*frame), 1000000);

    story.m_layoutCounts = {};
    Move(2000000, 0); // away again
    EXPECT_EQ(story.m_layoutCounts.frames, 1);
    EXPECT_EQ(FirstLineEnd(*frame), whole);
}
