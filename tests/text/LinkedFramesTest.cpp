// Linked frames: chains appended behind a story and cut after a frame.
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace text_test;

namespace {

// At this size a frame shows two lines, so a text with more lines than that overflows or runs on
// into the next frame of the chain.
const CRect kTwoLines(0, 0, 1000, 2500); // two lines of test cells
// The \v characters break lines inside a single paragraph and only the \r ends it. Of the six
// lines two fit in one frame, which leaves four to overflow.
const char* const kSixLines = "aaaa\vbbbb\vcccc\vdddd\veeee\vffff\r";

// OwnedFrames owned by the test, whatever story they end up showing.
struct OwnedFrames {
    // The tests pass raw pointers around while this vector holds the ownership, so the frames are
    // deleted with the OwnedFrames object, whichever stories were joined or cut in between.
    std::vector<std::unique_ptr<CTextRect>> owned;
    std::vector<CTextRect*> Add(const char* text, int count)
    {
        std::vector<CTextRect*> chain = MakeChain(text, count, kTwoLines);
        for (CTextRect* f : chain)
            owned.emplace_back(f);
        return chain;
    }
};

// Checks the links in both directions: each frame must name the shared story and its own place in
// the chain, and the story's record at that place must point back to the frame. The list must not
// be empty, because the story is taken from its first frame.
void ExpectChain(const std::vector<CTextRect*>& frames)
{
    CNewBlock* story = frames[0]->GetBlock();
    // The counts must agree before the loop uses the list's size to index m_frames. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(story->m_frameCount, frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->GetBlock(), story) << i;
        EXPECT_EQ(frames[i]->GetChainNumber(), int(i));
        EXPECT_EQ(story->m_frames[unsigned(i)]->m_frameIndex, unsigned(i));
        EXPECT_EQ(story->m_frames[unsigned(i)]->m_owner, frames[i]);
        EXPECT_EQ(story->m_frames[unsigned(i)]->m_story, story);
    }
}

} // namespace

TEST(LinkedFrames, AnEmptyFrameTakesTheOverflow)
{
    OwnedFrames f;
    CTextRect* first = f.Add(kSixLines, 1)[0];
    CTextRect* empty = f.Add("\r", 1)[0];
    CNewBlock* story = first->GetBlock();
    // Without overflow before the link, the four lines expected in the second frame would show
    // nothing about overflow being taken over.
    ASSERT_TRUE(first->HasOverflow());
    // Taken before the link, so that the later comparison shows the empty frame's lone "\r" adding
    // no paragraph.
    const int paragraphs = story->GetParagraphCount();
    story->ConnectFrame(empty);
    ExpectChain({first, empty});
    EXPECT_EQ(story->GetParagraphCount(), paragraphs) << "the empty frame's end mark went";
    EXPECT_EQ(story->m_frames[0]->m_lineCount, 2u);
    EXPECT_EQ(story->m_frames[1]->m_lineCount, 4u) << "the rest, overflow included";
    EXPECT_EQ(story->GetText(), CString("aaaa\vbbbb\vcccc\vdddd\veeee\vffff\r"));
    // The appended frame keeps its former story as the saved one, stripped of frames and
    // paragraphs, since both now belong to the joined story.
    EXPECT_EQ(empty->GetSavedStory()->m_frameCount, 0u);
    EXPECT_EQ(empty->GetSavedStory()->m_paragraphCount, 0u);
}

TEST(LinkedFrames, AChainOfThreeBehindTwo)
{
    OwnedFrames f;
    std::vector<CTextRect*> front = f.Add("ab\r", 2);
    std::vector<CTextRect*> back = f.Add("cd\vef\vgh\r", 3);
    CNewBlock* story = front[0]->GetBlock();
    story->ConnectFrame(back[0]);
    ExpectChain({front[0], front[1], back[0], back[1], back[2]});
    // Unlike an empty frame's end mark, a text with content keeps its own paragraph: "ab" is the
    // first and "cd\vef\vgh" the second.
    EXPECT_EQ(story->GetParagraphCount(), 2);
    EXPECT_EQ(story->GetText(), CString("ab\rcd\vef\vgh\r"));
    // The joined text flows on from the old last frame.
    EXPECT_EQ(story->m_frames[0]->m_lineCount, 2u);
    // The front text has just one line, "ab". The second line of frame 0 is therefore "cd", from
    // paragraph 1, pulled forward out of the appended chain.
    EXPECT_EQ(story->m_frames[0]->m_lines[1]->m_paragraph, 1u);
}

TEST(LinkedFrames, UnlinkingKeepsTheTextAndReusesTheSavedStory)
{
    OwnedFrames f;
    CTextRect* first = f.Add("aaaa\r", 1)[0];
    CTextRect* second = f.Add("bbbb\vcccc\vdddd\r", 1)[0];
    CNewBlock* story = first->GetBlock();
    // Distinct typing attributes are set on the first story so that the checks after the cut can
    // show them being handed to the story of the frame cut off.
    story->m_typingCharAttr.m_logFont.lfHeight = 17;
    std::strcpy(story->m_typingCharAttr.m_logFont.lfFaceName, "DejaVu Serif");
    story->m_typingParAttr.m_alignment = 2;
    story->ConnectFrame(second);
    // Noted before the cut, because GetSavedStory returns null once the frame shows that story
    // again.
    const CNewBlock* saved = second->GetSavedStory();
    ASSERT_NE(saved, nullptr);

    // The argument is the index of the last frame that stays, so 0 keeps the first frame and cuts
    // off the second.
    story->DisconnectFrame(0);
    EXPECT_EQ(story->m_frameCount, 1u);
    EXPECT_EQ(story->GetText(), CString("aaaa\rbbbb\vcccc\vdddd\r")) << "all text stays with the first frame";
    EXPECT_TRUE(first->HasOverflow());
    CNewBlock* rest = second->GetBlock();
    EXPECT_EQ(rest, saved) << "the frame's old story comes back";
    EXPECT_EQ(second->GetSavedStory(), nullptr);
    EXPECT_TRUE(rest->IsEmpty());
    EXPECT_EQ(second->GetChainNumber(), 0);
    EXPECT_EQ(rest->m_typingCharAttr.m_logFont.lfHeight, 17);
    EXPECT_STREQ(rest->m_typingCharAttr.m_logFont.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(rest->m_typingParAttr.m_alignment, 2);

    // Link and unlink again: still that one story object.
    story->ConnectFrame(second);
    ExpectChain({first, second});
    story->DisconnectFrame(0);
    EXPECT_EQ(second->GetBlock(), saved);
}

TEST(LinkedFrames, CaretToAnEmptyFrameStopsAtTheTextEnd)
{
    OwnedFrames f;
    std::vector<CTextRect*> chain = f.Add("aaaa\vbbbb\r", 3);
    CNewBlock& story = *chain[0]->GetBlock();
    // Both lines fit in the first frame, so the third has none and no position of its own for the
    // caret.
    ASSERT_EQ(story.m_frames[2]->m_lineCount, 0u);
    EXPECT_FALSE(story.CaretToFrameStart(2));
    EXPECT_EQ(story.m_caret.m_frame, 0u);
    // "aaaa" takes offsets 0 to 3, the \v 4, "bbbb" 5 to 8, and the end mark 9. The caret falls
    // back to that mark, which lies in frame 0.
    EXPECT_EQ(story.m_caret.GetAbsoluteOffset(), 9u) << "on the end mark";
    EXPECT_TRUE(story.CaretToFrameStart(0));
    EXPECT_EQ(story.m_caret.GetAbsoluteOffset(), 0u);
}
