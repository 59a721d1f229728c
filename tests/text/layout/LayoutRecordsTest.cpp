// Frames, lines and cells: the empty frame, line breaks, cell removal and
// the frame's measures.
#include "tests/text/StoryFixture.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace text_test;

namespace {

// Joins the characters of the cells in use, end marks included, and so shows the content without
// positions or sizes.
std::string CharsOf(const CTextLine& line)
{
    std::string out;
    for (unsigned i = 0; i < line.m_cellCount; ++i)
        out += char(line.GetCell(i).m_ch);
    return out;
}

// Per frame, each line as "paragraph:characters".
std::vector<std::vector<std::string>> Lines(const CNewBlock& story)
{
    // A frame without lines still gets an entry, an empty list, so the outer index remains the
    // frame number.
    std::vector<std::vector<std::string>> out;
    for (unsigned f = 0; f < story.m_frameCount; ++f) {
        out.emplace_back();
        const CBlock* frame = story.m_frames[f];
        for (unsigned l = 0; l < frame->m_lineCount; ++l)
            out.back().push_back(std::to_string(frame->GetLine(l)->m_paragraph) + ":" +
                                 CharsOf(*frame->GetLine(l)));
    }
    return out;
}

using Layout = std::vector<std::vector<std::string>>;

} // namespace

TEST(LayoutRecords, ANewFramesStoryHoldsOneMeasuredEndMark)
{
    CTextRect frame;
    frame.SetRect(CRect(0, 0, 5000000, 3000000));
    // Constructing the story already gives it a frame with the owner's size, but no line or
    // paragraph; those come with InitEmptyText.
    CNewBlock story(&frame);
    ASSERT_EQ(story.m_frameCount, 1u);
    EXPECT_EQ(story.m_frames[0]->m_width, 5000000);
    EXPECT_EQ(story.m_frames[0]->m_height, 3000000);
    EXPECT_EQ(story.m_frames[0]->m_lineCount, 0u);
    EXPECT_EQ(story.m_paragraphCount, 0u);

    // The typing attributes must be set before InitEmptyText, which measures the end mark in them.
    story.m_typingCharAttr.m_logFont.lfHeight = 12;
    std::strcpy(story.m_typingCharAttr.m_logFont.lfFaceName, "Arial");
    story.InitEmptyText();
    const CBlock& f0 = *story.m_frames[0];
    ASSERT_EQ(f0.m_lineCount, 1u);
    const CTextLine& line = *f0.GetLine(0);
    ASSERT_EQ(line.m_cellCount, 1u);
    const CCharNewText& mark = line.GetCell(0);
    EXPECT_EQ(mark.m_ch, 13);
    EXPECT_EQ(mark.m_x, 0);
    EXPECT_GT(mark.m_height, 0);
    EXPECT_EQ(line.m_bottom, mark.m_height);
    EXPECT_EQ(line.m_height, mark.m_height);
    EXPECT_EQ(line.m_descent, mark.m_descent);
    // The line has a height, yet the text height is 0: a story holding just its end mark counts as
    // empty.
    EXPECT_EQ(f0.GetTextHeight(), 0);
    EXPECT_TRUE(story.IsEmpty());
    EXPECT_TRUE(story.HasSingleFilledFrame(0));
    ASSERT_EQ(story.m_paragraphCount, 1u);
    EXPECT_EQ(story.m_paragraphs[0]->m_length, 1u);
    EXPECT_EQ(story.m_paragraphs[0]->m_runCount, 1u);
    EXPECT_EQ(story.m_paragraphs[0]->GetRunStart(0), 0u);
}

TEST(LayoutRecords, BreakLineRaisesTheParagraphOfEveryLaterLine)
{
    // BreakLine does not lay out again, so the pieces stay on short lines. In "mid-line", offset 1
    // of "ab cd" leaves "a" with a new end mark, "b " becomes a line of paragraph 1, and "cd"
    // follows it. Each later line goes up by one paragraph, including those in the following
    // frames.
    struct Case {
        const char* name;
        unsigned paragraph, offset;
        Layout after;
    } cases[] = {
        {"column 0", 0, 0, {{"0:\r", "1:ab ", "1:cd\r"}, {"2:e\r", "3:fg"}, {"3:\r"}}},
        {"mid-line", 0, 1, {{"0:a\r", "1:b ", "1:cd\r"}, {"2:e\r", "3:fg"}, {"3:\r"}}},
        {"second line", 0, 4, {{"0:ab ", "0:c\r", "1:d\r"}, {"2:e\r", "3:fg"}, {"3:\r"}}},
        {"later frame", 2, 1, {{"0:ab ", "0:cd\r"}, {"1:e\r", "2:f\r", "3:g"}, {"3:\r"}}},
    };
    for (const Case& c : cases) {
        // Paragraph 2, "fg\r", runs on into the third frame.
        auto story = MakeStory({{"ab ", "cd\r"}, {"e\r", "fg"}, {"\r"}});
        const CTextPos pos = PosAt(*story, c.paragraph, c.offset);
        story->m_frames[pos.m_frame]->BreakLine(pos, CCharAttr());
        EXPECT_EQ(Lines(*story), c.after) << c.name;
        const CTextLine* broken = story->m_frames[pos.m_frame]->GetLine(pos.m_line);
        // The new end mark takes the column of the break, behind the cells that stay, so the line
        // holds column + 1 cells and the mark stands where the moved cell stood.
        EXPECT_EQ(broken->m_cellCount, pos.m_column + 1) << c.name;
        EXPECT_EQ(broken->GetCell(pos.m_column).m_x, int(pos.m_column) * kCellWidth) << c.name;
    }
}

TEST(LayoutRecords, BreakLineOnAFullFrameGrowsItsLinesByHalf)
{
    std::vector<std::string> lines(30, "x\r");
    auto story = MakeStory({lines});
    CBlock& frame = *story->m_frames[0];
    ASSERT_EQ(frame.m_lines.GetSize(), 30u);
    frame.BreakLine(PosAt(*story, 28, 1), CCharAttr());
    EXPECT_EQ(frame.m_lines.GetSize(), 45u);
    EXPECT_EQ(frame.m_lineCount, 31u);
    // The frame's last line, moved down, shows as changed to the next layout.
    EXPECT_EQ(frame.GetLine(30)->m_bottom, 0);
    EXPECT_EQ(frame.GetLine(30)->m_paragraph, 30u);
    // Lines above the break keep their bottoms, as nothing about them has changed.
    EXPECT_EQ(frame.GetLine(27)->m_bottom, 28 * kCellHeight);
}

TEST(LayoutRecords, RemovingTheCellBeforeTheCaret)
{
    // The caret names the cell after the one removed: offset 3 of "abcd" stands on "d", so "c"
    // goes, and its line with it. Removing an end mark lowers the paragraph of each later line by
    // one, in the next frame too.
    struct Case {
        const char* name;
        std::vector<FrameLines> before;
        unsigned caretParagraph, caretOffset;
        Layout after;
    } cases[] = {
        {"a line's only cell removes the line", {{"ab", "c", "d\r"}, {"e\r"}}, 0, 3, {{"0:ab", "0:d\r"}, {"1:e\r"}}},
        {"an end mark joins two paragraphs", {{"ab\r", "cd\r"}, {"e\r"}}, 1, 0, {{"0:ab", "0:cd\r"}, {"1:e\r"}}},
        {"an end mark alone on its line", {{"ab\r", "\r", "c\r"}, {"e\r"}}, 2, 0, {{"0:ab\r", "1:c\r"}, {"2:e\r"}}},
        {"a letter mid-line", {{"abc\r"}, {"e\r"}}, 0, 2, {{"0:ac\r"}, {"1:e\r"}}},
        {"nothing before the first character", {{"ab\r"}}, 0, 0, {{"0:ab\r"}}},
    };
    for (const Case& c : cases) {
        auto story = MakeStory(c.before);
        story->m_caret = PosAt(*story, c.caretParagraph, c.caretOffset);
        // Called on the first frame, which holds the caret in each of the cases.
        story->m_frames[0]->RemoveCellBeforeCaret();
        EXPECT_EQ(Lines(*story), c.after) << c.name;
    }
}

TEST(LayoutRecords, ContentWidthCountsAFinalLetterButNotAFinalMark)
{
    // The last cell of a line adds its width only if it is a letter: "ab" with its end mark gives
    // 200, "abc" 300, and "a." just 100. FALSE asks for the widest line, TRUE for the sum over the
    // lines, so 300 and 200 give 300 or 500.
    struct Case {
        const char* name;
        FrameLines lines;
        int widest, sum;
    } cases[] = {
        {"final end mark", {"ab\r"}, 200, 200},
        {"final letter", {"abc"}, 300, 300},
        {"final punctuation", {"a."}, 100, 100},
        {"two lines", {"abc", "de\r"}, 300, 500},
    };
    for (const Case& c : cases) {
        auto story = MakeStory({c.lines});
        EXPECT_EQ(story->m_frames[0]->GetContentWidth(FALSE), c.widest) << c.name;
        EXPECT_EQ(story->m_frames[0]->GetContentWidth(TRUE), c.sum) << c.name;
    }
    // From the first line's top to the last line's bottom.
    auto story = MakeStory({{"ab", "c", "d\r"}});
    EXPECT_EQ(story->m_frames[0]->GetTextHeight(), 3 * kCellHeight);
}

TEST(LayoutRecords, CloneCopiesTheLinesOrNone)
{
    auto story = MakeStory({{"ab", "c\r"}});
    // Clone hands over a new frame that the caller must delete. Without the lines it still takes
    // over the frame's size.
    std::unique_ptr<CBlock> bare(story->m_frames[0]->Clone(FALSE));
    EXPECT_EQ(bare->m_lineCount, 0u);
    EXPECT_EQ(bare->m_width, 100000);
    std::unique_ptr<CBlock> full(story->m_frames[0]->Clone(TRUE));
    ASSERT_EQ(full->m_lineCount, 2u);
    EXPECT_NE(full->GetLine(0), story->m_frames[0]->GetLine(0));
    // The copied lines must point to the new frame as their owner, not to the one they were copied
    // from.
    EXPECT_EQ(full->GetLine(1)->m_owner, full.get());
    EXPECT_EQ(CharsOf(*full->GetLine(0)), "ab");
}

TEST(LayoutRecords, CharacterClasses)
{
    // Codes 215 and 247, the multiplication and division signs, lie among the accented letters but
    // are not of the letter class. The non-breaking space, 160, and the tab do not count as spaces
    // either.
    struct Case {
        int ch, cls;
    } cases[] = {{10, 0}, {13, 1}, {32, 2}, {'a', 3}, {'Z', 3}, {'7', 3}, {'\'', 3}, {15, 3}, {0xE9, 3},
                 {215, 4}, {247, 4}, {160, 4}, {'.', 4}, {11, 4}, {9, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(CCharNewText::GetCharClass(BYTE(c.ch)), c.cls) << c.ch;
    EXPECT_TRUE(CCharNewText::IsLineEnd(11));
    EXPECT_FALSE(CCharNewText::IsLineEnd(9));
}

TEST(LayoutRecords, FrameQueriesOfTheStory)
{
    // Declared before the story, so both owners outlive the frames that point to them.
    CTextRect first;
    CTextRect second;
    auto story = MakeStory({{"ab\r"}, {}});
    story->m_frames[0]->m_owner = &first;
    story->m_frames[1]->m_owner = &second;
    EXPECT_EQ(story->GetNextFrameOwner(0), &second);
    EXPECT_EQ(story->GetPreviousFrameOwner(1), &first);
    // Past the story's frames: no owner, no line, whatever the capacity.
    EXPECT_EQ(story->GetNextFrameOwner(1), nullptr);
    EXPECT_EQ(story->GetPreviousFrameOwner(0), nullptr);
    EXPECT_TRUE(story->IsFrameEmpty(2));
    EXPECT_FALSE(story->IsFrameEmpty(0));
    EXPECT_FALSE(story->HasSingleFilledFrame(0)); // two frames
    EXPECT_TRUE(story->m_frames[0]->HasNextFrame());
    EXPECT_FALSE(story->m_frames[1]->HasNextFrame());

    story->SetFrameSize(1, 700, 800);
    story->SetFrameSize(5, 1, 1); // no such frame: nothing changes
    EXPECT_EQ(story->m_frames[1]->m_width, 700);
    EXPECT_EQ(story->m_frames[1]->m_height, 800);
    // A bottom of 0 is the mark by which the next layout sees a line as changed, as for the line
    // moved down by BreakLine.
    story->ResetLineBottom(0, 0);
    EXPECT_EQ(story->m_frames[0]->GetLine(0)->m_bottom, 0);

    // Merging every paragraph's runs.
    CParagraph& p = *story->m_paragraphs[0];
    // Splitting alone leaves two runs with equal attributes, which is what lets the merge join
    // them again.
    p.SplitRunAt(1);
    EXPECT_EQ(p.m_runCount, 2u);
    story->MergeAllRuns();
    EXPECT_EQ(p.m_runCount, 1u);
}

TEST(LayoutRecords, BreakingALongLineGivesTheNewLineRoom)
{
    auto story = MakeStory({{std::string(100, 'x') + "\r"}});
    CBlock& frame = *story->m_frames[0];
    // Of 101 cells, 10 letters stay and get a new end mark, making 11; the other 90 letters and
    // the old mark move, making 91. The new line's capacity is one and a half times that, 136.5,
    // rounded down.
    frame.BreakLine(PosAt(*story, 0, 10), CCharAttr());
    ASSERT_EQ(frame.m_lineCount, 2u);
    EXPECT_EQ(frame.GetLine(1)->m_cellCount, 91u);
    EXPECT_EQ(frame.GetLine(1)->m_cells.GetSize(), 136u); // 91 x 1.5
    EXPECT_EQ(frame.GetLine(0)->m_cellCount, 11u);
    EXPECT_EQ(frame.GetLine(0)->GetCell(10).m_ch, 13);
}
