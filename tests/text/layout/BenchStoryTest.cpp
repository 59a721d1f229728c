/*
 * Checks that typing one letter lays out few lines beyond its paragraph, and that the result
 * equals a full reflow of a copy.
 */
#include "tests/text/BenchStory.h"

#include <gtest/gtest.h>

using namespace text_test;

TEST(BenchStory, ALetterTypedInParagraph40LaysOutThatParagraphAndTwoLines)
{
    BenchStory bench = MakeBenchStory();
    CNewBlock& story = *bench.story;
    // The text reaches the last of the twenty pages.
    ASSERT_GT(story.m_frames[kBenchFrames - 1]->m_lineCount, 0u);
    const unsigned lines = LinesOfParagraph(story, 40);
    // Cleared after the story is built, so that only the typing is counted.
    story.m_layoutCounts = {};
    TypeLetterInParagraph(story, 40, 'e');
    EXPECT_LE(story.m_layoutCounts.lines, int(lines) + 2);

    FrameSet owners = MakeFrames(std::vector<CRect>(kBenchFrames, kA4));
    auto copy = CopyStory(story, owners);
    copy->ReflowAll();
    EXPECT_EQ(LayoutDifference(story, *copy), "");
}
