// Copies of a story: the whole of it, or the text from one frame of a chain.
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using text_test::TestFrame;

namespace {

// Tests CNewBlock::Clone, which copies the whole story for -1 and otherwise the text from the
// frame of that index on. Chain builds frames that share one story and deletes them at its end, so
// the story must not be used after that. Each frame holds two lines, which fixes where it begins
// in the text and so what a partial copy has to contain. The copy belongs to the caller, and the
// owner passed in, which may be null, becomes the owner of its first frame.
const CRect kTwoLineFrame(0, 0, 1000, 2500); // two lines of test cells

struct Chain {
    explicit Chain(const char* text, int count) : frames(MakeChain(text, count, kTwoLineFrame)) {}
    ~Chain()
    {
        for (CTextRect* f : frames)
            delete f;
    }
    CNewBlock& Story() { return *frames[0]->GetBlock(); }
    std::vector<CTextRect*> frames;
};

} // namespace

TEST(StoryCopy, AFrameStartingInAParagraphCopiesItsPartOfIt)
{
    // Frames: "a", "b" | "c", "dddd" | "eeee", "f": the last starts within
    // paragraph 3, whose second run begins at "ee|ee".
    Chain chain("a\rb\rc\rdddd\veeee\rf\r", 3);
    CNewBlock& story = chain.Story();
    // Paragraph 3 is "dddd\veeee\r", 10 characters long. The last frame starts at offset 5 in it,
    // so the copy keeps 10 - 5 = 5 characters and the run start 7 becomes 2.
    story.m_paragraphs[3]->SplitRunAt(7);
    story.m_paragraphs[3]->m_runs[1].m_logFont.lfWeight = 700;
    // Declared before the copy, which keeps a pointer to it, so that it is destroyed later.
    TestFrame owner(kTwoLineFrame);
    std::unique_ptr<CNewBlock> copy(story.Clone(2, &owner));
    ASSERT_EQ(copy->m_frameCount, 1u);
    EXPECT_EQ(copy->GetFrameOwner(0), &owner);
    ASSERT_EQ(copy->GetParagraphCount(), 2);
    const CParagraph& first = *copy->m_paragraphs[0];
    EXPECT_EQ(first.m_length, 5u) << "\"eeee\" and its end";
    ASSERT_EQ(first.m_runCount, story.m_paragraphs[3]->m_runCount);
    EXPECT_EQ(first.m_runStarts[0], 0u);
    EXPECT_EQ(first.m_runStarts[1], 2u) << "shifted by the five characters left behind";
    EXPECT_EQ(first.m_runs[1].m_logFont.lfWeight, 700);
    // Lines count paragraphs anew as well: the source's paragraph 3 is the copy's 0.
    EXPECT_EQ(copy->m_frames[0]->m_lines[0]->m_paragraph, 0u);
    EXPECT_EQ(copy->GetText(), CString("eeee\rf\r"));
}

TEST(StoryCopy, AFrameTheTextDoesNotReachGivesAnEmptyStory)
{
    Chain chain("ab\r", 3);
    CNewBlock& story = chain.Story();
    // With no text to carry a look, the typing attributes are what the copy has to bring along.
    story.m_typingCharAttr.m_logFont.lfHeight = 17;
    std::strcpy(story.m_typingCharAttr.m_logFont.lfFaceName, "DejaVu Serif");
    story.m_typingParAttr.m_alignment = 2;
    TestFrame owner(kTwoLineFrame);
    std::unique_ptr<CNewBlock> copy(story.Clone(2, &owner));
    EXPECT_TRUE(copy->IsEmpty());
    // Even an empty story has one paragraph.
    EXPECT_EQ(copy->GetParagraphCount(), 1);
    EXPECT_EQ(copy->m_typingCharAttr.m_logFont.lfHeight, 17);
    EXPECT_STREQ(copy->m_typingCharAttr.m_logFont.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(copy->m_typingParAttr.m_alignment, 2);
}

TEST(StoryCopy, TheCopyOutlivesItsSource)
{
    std::unique_ptr<CNewBlock> whole, part;
    const CString text("aaaa\vbbbb\rcccc\vdddd\r");
    {
        Chain chain(text.GetString(), 2);
        chain.Story().m_paragraphs[0]->SplitRunAt(2);
        // Two lines go into each frame, so frame 1 starts exactly at "cccc" and the partial copy
        // is the second paragraph alone.
        whole.reset(chain.Story().Clone(-1, nullptr));
        part.reset(chain.Story().Clone(1, nullptr));
    }
    // Nothing shared: the source's paragraphs, runs and lines are gone.
    EXPECT_EQ(whole->GetText(), text);
    EXPECT_EQ(whole->m_paragraphs[0]->m_runCount, 2u);
    EXPECT_EQ(part->GetText(), CString("cccc\vdddd\r"));
    // Every copied frame has to point back to the copy; a pointer left on the source would dangle
    // by now.
    for (unsigned f = 0; f < whole->m_frameCount; ++f)
        EXPECT_EQ(whole->m_frames[f]->m_story, whole.get());
}
