/*
 * Checks what a story does as a whole across its frames and paragraphs. Removing or restoring a
 * frame must renumber the chain, reflow the text through the frames that remain and keep every
 * character. The other tests ask whether the text has one format, and which fonts the text and
 * bullets use, first from the story and then through the page that holds its frame.
 */
#include "document/CPage.h"
#include "drawing/CListUsedFonts.h"
#include "tests/text/StoryEdits.h"
#include "text/labels/CBulletIndent.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace text_test;

namespace {

const CRect kSmall(0, 0, 1000, 2500); // two lines of cells

} // namespace

TEST(StoryFrames, RemovingAndRestoringFramesRenumbersThemAndKeepsTheText)
{
    // Six lines, so the three frames are filled with two lines each.
    const std::string text = "aaaa\vbbbb\vcccc\vdddd\veeee\vffff\r";
    const CString plain(text.c_str());
    FrameSet owners = MakeFrames({kSmall, kSmall, kSmall});
    auto story = MakeFramedStory(text, owners);
    story->ReflowAll();
    ASSERT_EQ(story->m_frames[2]->m_lineCount, 2u);

    // The first of three: its lines go in front of the second's.
    EXPECT_EQ(story->RemoveFrame(0), 0);
    ASSERT_EQ(story->m_frameCount, 2u);
    EXPECT_EQ(owners[1].GetChainNumber(), 0);
    EXPECT_EQ(owners[2].GetChainNumber(), 1);
    EXPECT_EQ(story->m_frames[0]->m_owner, &owners[1]);
    EXPECT_EQ(story->m_frames[1]->m_frameIndex, 1u);
    EXPECT_EQ(story->GetText(), plain);
    EXPECT_TRUE(owners[2].HasOverflow()); // six lines in two frames

    // Back in its place, the text flows through all three again.
    owners[0].SetChainNumber(0);
    story->RestoreFrame(&owners[0]);
    ASSERT_EQ(story->m_frameCount, 3u);
    EXPECT_EQ(story->m_frames[0]->m_owner, &owners[0]);
    EXPECT_EQ(owners[1].GetChainNumber(), 1);
    EXPECT_EQ(owners[2].GetChainNumber(), 2);
    for (unsigned f = 0; f < 3; ++f)
        EXPECT_EQ(story->m_frames[f]->m_lineCount, 2u) << f;
    EXPECT_FALSE(owners[2].HasOverflow());

    // The middle one, removed then restored: index 1 again.
    story->RemoveFrame(1);
    EXPECT_EQ(owners[2].GetChainNumber(), 1);
    story->RestoreFrame(&owners[1]);
    EXPECT_EQ(story->m_frames[1]->m_owner, &owners[1]);
    EXPECT_EQ(owners[1].GetChainNumber(), 1);
    EXPECT_EQ(owners[2].GetChainNumber(), 2);
    EXPECT_EQ(story->m_frames[1]->m_lineCount, 2u);
    EXPECT_EQ(story->GetText(), plain);

    // A single frame stays.
    FrameSet single = MakeFrames({kSmall});
    auto alone = MakeFramedStory(text, single);
    alone->ReflowAll();
    // Returns 1 and changes nothing, since the text would have no frame left to be shown in.
    EXPECT_EQ(alone->RemoveFrame(0), 1);
    EXPECT_EQ(alone->m_frameCount, 1u);
    EXPECT_EQ(alone->GetText(), plain);
}

TEST(StoryFrames, UniformFormatIgnoresTheEndMarks)
{
    FrameSet owners = MakeFrames({CRect(0, 0, 5000, 5000)});
    auto story = MakeFramedStory("one two\rthree\r", owners);
    CCharAttr plain = story->m_paragraphs[0]->m_runs[0];
    CCharAttr bold = plain;
    bold.m_logFont.lfWeight = 700;
    // A different end mark keeps the format uniform.
    CParagraph& first = *story->m_paragraphs[0];
    // "one two" has 7 characters, so the split at 7 leaves the second run with the end mark alone.
    first.SplitRunAt(7);
    first.m_runs[1] = bold;
    EXPECT_TRUE(story->HasUniformFormat(FALSE));
    // A bold word does not.
    CParagraph& second = *story->m_paragraphs[1];
    // Here the bold run starts at the third letter of "three", so real text differs in format.
    second.SplitRunAt(2);
    second.m_runs[1] = bold;
    EXPECT_FALSE(story->HasUniformFormat(FALSE));
    story->m_caret = PosAt(*story, 0, 0);
    // TRUE limits the question to the caret's paragraph. Its second run holds only the end mark
    // and is ignored, so the bold text in the other paragraph does not count.
    EXPECT_TRUE(story->HasUniformFormat(TRUE)); // the caret's paragraph has two runs
}

TEST(StoryFrames, FontsOfTextAndBulletsAreListedOnce)
{
    // Allocated with new because it is handed to the page as a child further down; story is a
    // reference to the block inside it, so the frame must outlive its use.
    TestFrame* frame = new TestFrame(CRect(0, 0, 5000, 5000));
    CNewBlock& story = *frame->GetBlock();
    story.SetPlainText("sans\rserif");
    std::strcpy(story.m_paragraphs[0]->m_runs[0].m_logFont.lfFaceName, "Liberation Sans");
    std::strcpy(story.m_paragraphs[1]->m_runs[0].m_logFont.lfFaceName, "Liberation Serif");
    CBulletIndent bullet;
    std::strcpy(bullet.m_charAttr.m_logFont.lfFaceName, "Liberation Sans");
    story.m_paragraphs[1]->m_parAttr.SetIndent(bullet);

    CListUsedFonts list;
    story.CollectUsedFonts(list);
    // Three uses but two faces: the bullet shares its face with the first paragraph.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0).m_face, CString("Liberation Sans"));
    // The flags of all uses of a face are combined: 1 comes from text and 4 from a bullet. The
    // serif face is used by text only and has just 1.
    EXPECT_EQ(list.GetAt(0).m_flags, 1 | 4);
    EXPECT_EQ(list.GetAt(1).m_face, CString("Liberation Serif"));
    EXPECT_EQ(list.GetAt(1).m_flags, 1);

    // The same list from the page that holds the frame.
    CPage page;
    POINT at{0, 0};
    page.AddOffsetsTail(&at);
    page.AddChildTail(0, 0, frame);
    // The page's child list and the frame's link to its parent are set by separate calls.
    frame->SetParent(&page);
    CListUsedFonts fromPage;
    page.CollectFonts(&fromPage);
    ASSERT_EQ(fromPage.GetCount(), 2);
    EXPECT_EQ(fromPage.GetAt(0).m_flags, 5);
    EXPECT_EQ(fromPage.GetAt(1).m_face, CString("Liberation Serif"));
}
