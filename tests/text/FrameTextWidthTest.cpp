// The text width of one frame of a story, and a text frame's default state.
#include "drawing/CSettings.h"
#include "tests/text/StoryFixture.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

using namespace text_test;

TEST(FrameTextWidth, LettersEndingALineCountAndSpacesDoNot)
{
    // Frame 0: one line ending with a space; frame 1: a line ending with a
    // letter (broken inside the word), then the paragraph's end.
    auto story = MakeStory({{"ab "}, {"abc", "de\r"}});
    struct Case {
        BOOL sum;
        int frame;
        int width;
    };
    for (const Case& c : {Case{FALSE, 0, 2 * kCellWidth}, Case{FALSE, 1, 3 * kCellWidth},
                          Case{TRUE, 1, 5 * kCellWidth}, Case{FALSE, 2, 0}, Case{FALSE, -1, 0}}) {
        EXPECT_EQ(story->GetFrameTextWidth(c.sum, c.frame), c.width) << c.sum << " " << c.frame;
    }
    EXPECT_EQ(story->GetTextWidth(FALSE), story->GetFrameTextWidth(FALSE, 0));
}

TEST(FrameTextWidth, DefaultTextFrameState)
{
    CTextRect frame;
    CSettings s;
    frame.GetSettings(&s);
    EXPECT_EQ(s.m_fillKind, 0);
    EXPECT_EQ(s.m_fillColor, COLORREF(0x2FFFFFF));
    EXPECT_EQ(s.m_lineColor, COLORREF(0x2000000));
    EXPECT_EQ(frame.GetHandleMask(), 1);
    EXPECT_EQ(frame.GetVerticalJustification(), 0);
    EXPECT_EQ(frame.GetMargin(), 0);
    EXPECT_EQ(frame.GetExtrusionObject(), nullptr);
}
