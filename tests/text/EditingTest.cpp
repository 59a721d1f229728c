// The story's editing operations on laid-out test stories: word and
// sentence selection, caret moves, Backspace, Delete and Enter.
#include "platform/win/WinInput.h"
#include "tests/text/StoryEdits.h"

#include <gtest/gtest.h>

namespace {

using namespace text_test;

struct EditedStory {
    FrameSet owners = MakeFrames({CRect(0, 0, 100000, 100000)});
    std::unique_ptr<CNewBlock> story;
    explicit EditedStory(const std::string& text) : story(MakeFramedStory(text, owners))
    {
        story->ReflowAll();
    }
    void CaretAt(unsigned paragraph, unsigned offset)
    {
        story->m_caret.Set(story.get(), 0, 0, 0, paragraph, offset);
        story->m_caret.SyncLayout();
        story->UpdateCaret();
    }
    std::string Selected() const
    {
        const CString text = story->GetText();
        const unsigned a = story->m_selectionAnchor.GetAbsoluteOffset();
        const unsigned b = story->m_selectionEnd.GetAbsoluteOffset();
        return std::string(static_cast<const char*>(text)).substr(std::min(a, b), a > b ? a - b : b - a);
    }
};

TEST(EditingTest, UnitSelections)
{
    struct Case {
        const char* text;
        unsigned offset;
        int unit; // 0 word, 1 sentence, 2 paragraph
        const char* selected;
    } cases[] = {
        {"a word, b\r", 3, 0, "word"},
        {"a   b\r", 2, 0, "   "},
        {"Pi is 3.14 today. Next\r", 12, 1, "Pi is 3.14 today. "},
        {"one\rtwo three\r", 5, 2, "two three"},
    };
    for (const Case& c : cases) {
        EditedStory s(c.text);
        s.CaretAt(c.text[0] == 'o' ? 1 : 0, c.offset);
        if (c.unit == 0)
            s.story->SelectWord();
        else if (c.unit == 1)
            s.story->SelectSentence();
        else
            s.story->SelectParagraph();
        EXPECT_EQ(s.Selected(), c.selected) << c.text;
    }
}

TEST(EditingTest, ExtendingMovesThereAndBackLeaveNoSelection)
{
    EditedStory s("abcdef\r");
    s.CaretAt(0, 1);
    for (int i = 0; i < 3; ++i)
        s.story->MoveCaret(CNewBlock::kRight, 1, TRUE);
    EXPECT_TRUE(s.story->m_bSelectionActive);
    EXPECT_EQ(s.Selected(), "bcd");
    for (int i = 0; i < 3; ++i)
        s.story->MoveCaret(CNewBlock::kLeft, 1, TRUE);
    EXPECT_FALSE(s.story->m_bSelectionActive);
    EXPECT_EQ(s.story->m_caret.m_offset, 1u);
}

TEST(EditingTest, ParagraphMoves)
{
    EditedStory s("ab\rcd\r");
    s.CaretAt(1, 0);
    s.story->MoveCaret(CNewBlock::kParagraphUp, 1, FALSE);
    EXPECT_EQ(s.story->m_caret.m_paragraph, 0u);
    EXPECT_EQ(s.story->m_caret.m_offset, 0u);
    s.CaretAt(1, 0);
    s.story->MoveCaret(CNewBlock::kParagraphDown, 1, FALSE);
    EXPECT_EQ(s.story->m_caret.m_paragraph, 1u);
    EXPECT_EQ(s.story->m_caret.m_offset, 2u); // the end mark, not beyond
}

TEST(EditingTest, BackspaceAtParagraphStartJoins)
{
    EditedStory s("ab\rcde\r");
    s.CaretAt(1, 0);
    s.story->DeleteChars(1);
    ASSERT_EQ(s.story->m_paragraphCount, 1u);
    EXPECT_EQ(s.story->m_paragraphs[0]->m_length, 6u);
    EXPECT_EQ(std::string(s.story->GetText()), "abcde");
    EXPECT_EQ(s.story->m_caret.m_offset, 2u);
}

TEST(EditingTest, DeleteOnTheLastEndMarkBeeps)
{
    EditedStory s("ab\r");
    s.CaretAt(0, 2);
    const int beeps = MessageBeepCount();
    s.story->DeleteKey(0);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(std::string(s.story->GetText()), "ab");
}

TEST(EditingTest, EnterSplitsTheParagraph)
{
    EditedStory s("abcd\r");
    s.CaretAt(0, 2);
    s.story->SplitParagraph(TRUE);
    ASSERT_EQ(s.story->m_paragraphCount, 2u);
    EXPECT_EQ(std::string(s.story->GetText()), "ab\rcd");
    EXPECT_EQ(s.story->m_caret.m_paragraph, 1u);
    EXPECT_EQ(s.story->m_caret.m_offset, 0u);
}

} // namespace
