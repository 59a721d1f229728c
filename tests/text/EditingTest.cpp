// The story's editing operations on laid-out test stories: word and
// sentence selection, caret moves, Backspace, Delete and Enter.
#include "platform/win/WinInput.h"
#include "tests/text/StoryEdits.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"

#include <gtest/gtest.h>

namespace {

using namespace text_test;

// The constructor lays the text out at once, since the caret moves and deletions tested below work
// on lines and cells as well as on paragraphs.
struct EditedStory {
    FrameSet owners = MakeFrames({CRect(0, 0, 100000, 100000)});
    std::unique_ptr<CNewBlock> story;
    explicit EditedStory(const std::string& text) : story(MakeFramedStory(text, owners))
    {
        story->ReflowAll();
    }
    // Frame, line and column are passed as zeros, which fit only the start of the story.
    // SyncLayout therefore has to come between Set and UpdateCaret, to bring them in line with the
    // paragraph and offset.
    void CaretAt(unsigned paragraph, unsigned offset)
    {
        story->m_caret.Set(story.get(), 0, 0, 0, paragraph, offset);
        story->m_caret.SyncLayout();
        story->UpdateCaret();
    }
    // Returns the text between anchor and end in either direction. It relies on absolute offsets
    // counting each '\r' as one character, just as GetText does.
    std::string Selected() const
    {
        const CString text = story->GetText();
        const unsigned a = story->m_selectionAnchor.GetAbsoluteOffset();
        const unsigned b = story->m_selectionEnd.GetAbsoluteOffset();
        // The offsets are unsigned, so the smaller is taken from the larger to avoid wrapping:
        // anchor 4 and end 1 give three characters from 1.
        return std::string(static_cast<const char*>(text)).substr(std::min(a, b), a > b ? a - b : b - a);
    }
};

TEST(EditingTest, UnitSelections)
{
    // A word stops before the comma, and a caret among spaces takes the whole gap. In the sentence
    // case the caret is in "today", behind the point of 3.14, which must not count as a sentence's
    // end; the space after the real full stop belongs to the selection. A paragraph is selected
    // without its end mark.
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
        // Only the paragraph case starts with 'o'; its caret goes into the second paragraph, to
        // show that the first is left out.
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
    // Three steps from offset 1 bring the end to 4 while the anchor stays, which selects offsets 1
    // to 3.
    for (int i = 0; i < 3; ++i)
        s.story->MoveCaret(CNewBlock::kRight, 1, TRUE);
    EXPECT_TRUE(s.story->m_bSelectionActive);
    EXPECT_EQ(s.Selected(), "bcd");
    for (int i = 0; i < 3; ++i)
        s.story->MoveCaret(CNewBlock::kLeft, 1, TRUE);
    // When the end meets the anchor again the selection must be switched off, not kept as an
    // active but empty range.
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
    // The move up has left the caret in the first paragraph, so it is put back before the opposite
    // move.
    s.CaretAt(1, 0);
    s.story->MoveCaret(CNewBlock::kParagraphDown, 1, FALSE);
    EXPECT_EQ(s.story->m_caret.m_paragraph, 1u);
    EXPECT_EQ(s.story->m_caret.m_offset, 2u); // the end mark, not beyond
}

TEST(EditingTest, BackspaceAtParagraphStartJoins)
{
    EditedStory s("ab\rcde\r");
    s.CaretAt(1, 0);
    // At offset 0 the character before the caret is the previous paragraph's end mark, so deleting
    // it joins the two paragraphs.
    s.story->DeleteChars(1);
    ASSERT_EQ(s.story->m_paragraphCount, 1u);
    // "ab" without its mark and "cde\r" make 2 + 4 = 6 characters, and the caret stays at the
    // seam, offset 2.
    EXPECT_EQ(s.story->m_paragraphs[0]->m_length, 6u);
    EXPECT_EQ(std::string(s.story->GetText()), "abcde\r");
    EXPECT_EQ(s.story->m_caret.m_offset, 2u);
}

TEST(EditingTest, DeleteOnTheLastEndMarkBeeps)
{
    EditedStory s("ab\r");
    s.CaretAt(0, 2);
    // The beep counter runs on from test to test, so only the difference from this reading means
    // anything.
    const int beeps = MessageBeepCount();
    s.story->DeleteKey(0);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(std::string(s.story->GetText()), "ab\r");
}

TEST(EditingTest, EnterSplitsTheParagraph)
{
    EditedStory s("abcd\r");
    s.CaretAt(0, 2);
    s.story->SplitParagraph(TRUE);
    ASSERT_EQ(s.story->m_paragraphCount, 2u);
    // The first half gets an end mark of its own, while the second keeps the old one and takes the
    // caret at its start.
    EXPECT_EQ(std::string(s.story->GetText()), "ab\rcd\r");
    EXPECT_EQ(s.story->m_caret.m_paragraph, 1u);
    EXPECT_EQ(s.story->m_caret.m_offset, 0u);
}

} // namespace

namespace {

TEST(EditingTest, MeasuringArial12)
{
    // Measuring needs only the attributes passed in, so a story without text or frames will do.
    CNewBlock story;
    const CCharAttr arial = RunLook("Arial", 12, FALSE, FALSE);
    const int space = story.MeasureChar(' ', arial);
    EXPECT_EQ(story.MeasureChar(160, arial), 88392) << "three quarters of a space";
    // The line above pins the exact width of the no-break space; this one ties it to the plain
    // space, with one unit allowed for integer rounding.
    EXPECT_NEAR(story.MeasureChar(160, arial), space * 3 / 4, 1);
    // The width is 1, not 0, so that the field's cell still takes up some room on the line.
    EXPECT_EQ(story.MeasureChar(29, arial), 1) << "an empty field";

    struct Case {
        int flags;
        BYTE ch;
        BYTE like; // measured as this character in the run font
        double factor;
    } cases[] = {
        {0x1, 'a', 'A', 1.0},   // all capitals
        {0x2, 'A', 'A', 1.0},   // small capitals: a capital in the run font
        {0x2, '7', '7', 1.0},   // and a digit
        {0x8, 'a', 'a', 0.666}, // superscript
        {0x4, 'a', 'a', 0.666}, // subscript
    };
    for (const Case& c : cases) {
        CCharAttr attr = arial;
        attr.m_flags = c.flags;
        // The scaled width is cut to an integer, not rounded, so the expected value has to be cut
        // the same way.
        EXPECT_EQ(story.MeasureChar(c.ch, attr), int(story.MeasureChar(c.like, arial) * c.factor)) << c.flags;
    }
    CCharAttr small = arial;
    small.m_flags = 0x2;
    EXPECT_LT(story.MeasureChar('a', small), story.MeasureChar('A', arial)) << "a lower-case letter in the 0.8 font";

    CCharAttr super = arial;
    super.m_flags = 0x8;
    // The number that the counter, character 30, displays.
    super.m_extra = 12;
    // A merge field without a source shows "<?>", the counter "12".
    const int merge = story.MeasureChar('<', super) + story.MeasureChar('?', super) + story.MeasureChar('>', super);
    // The three characters were measured as superscript and so are already reduced; the field must
    // equal their plain sum.
    EXPECT_EQ(story.MeasureChar(15, super), merge) << "a merge field is not reduced again";
    const int counter = story.MeasureChar('1', super) + story.MeasureChar('2', super);
    // The digits are reduced one by one and their sum once more. With digits 100 wide, each gives
    // 66, the sum is 132 and the counter 87.
    EXPECT_EQ(story.MeasureChar(30, super), int(counter * 0.666)) << "a counter is";
}

TEST(EditingTest, TypingRunsAndControlCharacters)
{
    EditedStory s("\r");
    s.CaretAt(0, 0);
    // The pending attributes apply to the next character typed, so they are set just before it.
    s.story->SetPendingCharAttr(RunLook("Arial", 20, TRUE, FALSE));
    s.story->InsertChar('a', TRUE);
    const CParagraph& par = *s.story->m_paragraphs[0];
    EXPECT_EQ(par.m_length, 2u);
    EXPECT_EQ(par.GetAttrAt(1).m_logFont.lfHeight, 20) << "the end mark takes the new attributes";
    // Cell 0 is the new letter and cell 1 the end mark. A mark still at the fixture's cell height
    // would show that its attributes had changed without a new measurement.
    const CCharNewText& mark = s.story->m_frames[0]->m_lines[0]->m_cells[1];
    EXPECT_NE(mark.m_height, kCellHeight) << "and is measured again";

    s.story->SetPendingCharAttr(RunLook("Arial", 10, FALSE, FALSE));
    s.story->InsertChar('b', TRUE);
    // Counted after the "b", which opened a run for the 10-point font; the "c" has the same
    // attributes and must not add another.
    const unsigned runs = par.m_runCount;
    s.story->InsertChar('c', TRUE);
    EXPECT_EQ(par.m_runCount, runs) << "the next letter extends the run";
    EXPECT_EQ(par.GetAttrAt(2).m_logFont.lfHeight, 10);
    EXPECT_EQ(std::string(s.story->GetText()), "abc\r");

    s.story->InsertControlChar(12);
    s.story->InsertControlChar(27);
    EXPECT_EQ(std::string(s.story->GetText()), "abc\r") << "12 and 27 are no control characters";
    // Unlike the two codes above, 13 is accepted and splits the paragraph as Enter does.
    s.story->InsertControlChar(13);
    EXPECT_EQ(s.story->m_paragraphCount, 2u);
}

TEST(EditingTest, TypingAfterDeletingABoldWordGoesOnBold)
{
    EditedStory s("ab\r");
    CParagraph& par = *s.story->m_paragraphs[0];
    // Splitting at 1 leaves "a" in the first run and puts "b" with the end mark in the second,
    // which becomes bold.
    par.SplitRunAt(1);
    par.m_runs[1].m_logFont.lfWeight = 700;
    s.CaretAt(0, 2);
    s.story->DeleteChars(1);
    // The deleted character's attributes are kept for typing, so a word typed in its place looks
    // like the one removed.
    EXPECT_TRUE(s.story->m_typingChanged);
    EXPECT_EQ(s.story->m_typingCharAttr.m_logFont.lfWeight, 700);
}

} // namespace

namespace {

TEST(EditingTest, OutsideTextEndsParagraphsAndDropsControlCodes)
{
    // "\r\n", "\r" and "\n" each end one paragraph, but "\n\r" ends two. Codes such as 15 and 30
    // stand for fields inside a story, so they must not come in from outside; a tab may. The
    // literals are split after the hex escapes because a following "b" would be read as another
    // hex digit.
    struct Case {
        const char* input;
        const char* text; // paragraphs ended by '\r'
    } cases[] = {
        {"a\r\nb", "a\rb"},      {"a\rb", "a\rb"},     {"a\nb", "a\rb"},   {"a\n\rb", "a\r\rb"},
        {"a\x0F" "b", "ab"},     {"a\x14" "b", "ab"},  {"a\x1E" "b", "ab"}, {"a\tb", "a\tb"},
        {"\x01\x1F\x0B\x0C", ""}, {"\r\r", "\r\r"},
    };
    for (const Case& c : cases) {
        EditedStory s("\r");
        s.CaretAt(0, 0);
        s.story->InsertOutsideText(CString(c.input), TRUE);
        // The added '\r' is the end mark the empty story already had; the inserted text goes in
        // front of it.
        EXPECT_EQ(std::string(s.story->GetText()), std::string(c.text) + "\r") << c.input;
        // Every end-mark cell is its paragraph's last character.
        unsigned marks = 0;
        // Counts the marks in the laid-out cells rather than in the text, so that a break inserted
        // as a mere character, without a new paragraph, is found.
        for (unsigned f = 0; f < s.story->m_frameCount; ++f)
            for (unsigned l = 0; l < s.story->m_frames[f]->m_lineCount; ++l) {
                const CTextLine& line = *s.story->m_frames[f]->m_lines[l];
                for (unsigned k = 0; k < line.m_cellCount; ++k)
                    marks += line.m_cells[k].m_ch == 13;
            }
        EXPECT_EQ(marks, s.story->m_paragraphCount) << c.input;
    }
}

} // namespace

namespace {

TEST(EditingTest, VerticalMovesAcrossLinesAndFrames)
{
    // Frame 0: "abcd" and "ab\r"; frame 1: "xyz\r".
    auto story = MakeStory({{"abcd", "ab\r"}, {"xyz\r"}});
    CNewBlock& s = *story;
    // Compares the caret's place in the layout; its paragraph and offset are checked separately,
    // because a move has to update both.
    auto at = [&](unsigned f, unsigned l, unsigned c) {
        return s.m_caret.m_frame == f && s.m_caret.m_line == l && s.m_caret.m_column == c;
    };
    // Column 3 of "abcd" lies beyond the last column of "ab\r", so Down settles on column 2, the
    // end mark. With the four characters above, that is offset 6.
    s.m_caret.Set(&s, 0, 0, 3, 0, 3);
    s.MoveCaret(CNewBlock::kDown, 1, FALSE);
    EXPECT_TRUE(at(0, 1, 2)) << "the nearest x on the shorter line";
    EXPECT_EQ(s.m_caret.m_offset, 6u);
    s.MoveCaret(CNewBlock::kPageDown, 1, FALSE);
    EXPECT_TRUE(at(1, 0, 2)) << "Page Down on a frame's last line is Down";
    EXPECT_EQ(s.m_caret.m_paragraph, 1u);
    s.MoveCaret(CNewBlock::kUp, 1, FALSE);
    EXPECT_TRUE(at(0, 1, 2)) << "Up from frame 1 reaches frame 0's last line";
    EXPECT_EQ(s.m_caret.m_offset, 6u);

    s.m_caret.Set(&s, 1, 0, 1, 1, 1);
    int beeps = MessageBeepCount();
    s.MoveCaret(CNewBlock::kDown, 1, FALSE);
    EXPECT_EQ(MessageBeepCount(), beeps + 1) << "Down on the last line beeps";
    // The same key that beeped extends the selection instead when Shift is held, up to the end
    // mark in column 3.
    s.MoveCaret(CNewBlock::kDown, 1, TRUE);
    EXPECT_TRUE(at(1, 0, 3)) << "Shift+Down selects to the end";
    EXPECT_TRUE(s.m_bSelectionActive);
    s.ClearSelection();

    beeps = MessageBeepCount();
    s.SetCtrlDown(FALSE);
    s.MoveCaret(CNewBlock::kWordRight, 1, FALSE);
    EXPECT_EQ(MessageBeepCount(), beeps) << "word right at the end is silent without Ctrl";
    s.SetCtrlDown(TRUE);
    s.MoveCaret(CNewBlock::kWordRight, 1, FALSE);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    s.m_caret.Set(&s, 0, 0, 0, 0, 0);
    // Ctrl is still down from the step above, and the expected count includes the beep of the word
    // move to the right.
    s.MoveCaret(CNewBlock::kWordLeft, 1, FALSE);
    EXPECT_EQ(MessageBeepCount(), beeps + 2) << "word left at the start beeps";
}

TEST(EditingTest, ClicksPlaceTheCaretAndHitTheSelection)
{
    // Frame 0: "abcd" and "ab\r" (lines end at 1000 and 2000, cells 100
    // wide); frame 1: "xyz\r"; frame 2 holds no line.
    auto story = MakeStory({{"abcd", "ab\r"}, {"xyz\r"}, {}});
    CNewBlock& s = *story;
    // A click goes to the nearest gap between cells: with cells 100 wide, x = 149 gives column 1
    // and x = 150 column 2. At y = 1000 the first line has ended, so the second one is hit.
    struct Case {
        unsigned frame;
        int x, y;
        unsigned caretFrame, line, column;
        const char* what;
    } cases[] = {
        {0, -50, 500, 0, 0, 0, "left of the line: before its first character"},
        {0, 149, 500, 0, 0, 1, "the right half of a character: after it"},
        {0, 150, 500, 0, 0, 2, ""},
        {0, 120, 1000, 0, 1, 1, "a line's bottom belongs to the line below"},
        {0, 20, 9000, 0, 1, 0, "below the last line: the last line"},
        {2, 50, 50, 1, 0, 3, "a frame the text does not reach: the end of the text"},
    };
    for (const Case& c : cases) {
        // The frame asked is the one clicked, but the caret it moves is the story's and may land
        // elsewhere: in the last case the click is in frame 2 and the caret goes to frame 1.
        s.m_frames[c.frame]->SetCaretFromPoint(c.x, c.y);
        EXPECT_EQ(s.m_caret.m_frame, c.caretFrame) << c.what;
        EXPECT_EQ(s.m_caret.m_line, c.line) << c.what;
        EXPECT_EQ(s.m_caret.m_column, c.column) << c.what;
    }

    // "cd" and "ab" of frame 0, and "x" of frame 1.
    CTextPos start, end;
    start.Set(&s, 0, 0, 2, 0, 2);
    end.Set(&s, 1, 0, 1, 1, 1);
    const CBlock& first = *s.m_frames[0];
    // On the first line the range starts at column 2, so x = 250 in "c" is inside and x = 150 in
    // "b" is not.
    EXPECT_TRUE(first.HitTestSelection(start, end, 250, 500));
    EXPECT_FALSE(first.HitTestSelection(start, end, 150, 500));
    EXPECT_TRUE(first.HitTestSelection(start, end, 250, 1500)) << "the range goes on: to the line's end";
    // "ab\r" fills three cells and ends at x = 300, so nothing to the right of that counts as
    // selected even though the range goes on.
    EXPECT_FALSE(first.HitTestSelection(start, end, 350, 1500));
    EXPECT_TRUE(s.m_frames[1]->HitTestSelection(start, end, 50, 500));
    // The end column is 1 and exclusive: "x" belongs to the range, "y" does not.
    EXPECT_FALSE(s.m_frames[1]->HitTestSelection(start, end, 150, 500));
    EXPECT_FALSE(s.m_frames[2]->HitTestSelection(start, end, 50, 500));
}

} // namespace

namespace {

// Gives -1 for a paragraph without a number label. The kind has to be checked first, since
// static_cast would not notice a different label type.
int NumberOf(const CNewBlock& story, unsigned p)
{
    const CIndent& label = story.m_paragraphs[p]->m_parAttr.GetIndent();
    return label.GetKind() == CIndent::kNumber ? static_cast<const CNumberIndent&>(label).m_number : -1;
}

TEST(EditingTest, EnterInListsRenumbersOrEndsTheList)
{
    EditedStory numbered("one\rtwo\rthree\rfour\rfive\r");
    for (unsigned p = 0; p < 5; ++p) {
        CNumberIndent number;
        number.m_number = int(p) + 1;
        number.FormatLabel();
        numbered.story->m_paragraphs[p]->m_parAttr.SetIndent(number);
    }
    // Offset 5 is the end mark of "three", so Enter adds an empty item with number 4, and the old
    // items 4 and 5 must move on to 5 and 6.
    numbered.CaretAt(2, 5);
    numbered.story->SplitParagraph(TRUE);
    ASSERT_EQ(numbered.story->m_paragraphCount, 6u);
    const int expected[] = {1, 2, 3, 4, 5, 6};
    for (unsigned p = 0; p < 6; ++p)
        EXPECT_EQ(NumberOf(*numbered.story, p), expected[p]) << p;

    EditedStory bullets("item\r\r");
    for (unsigned p = 0; p < 2; ++p)
        bullets.story->m_paragraphs[p]->m_parAttr.SetIndent(CBulletIndent());
    bullets.CaretAt(1, 0);
    bullets.story->SplitParagraph(TRUE);
    // Enter still splits the paragraph; both halves lose the bullet, not just the new one.
    ASSERT_EQ(bullets.story->m_paragraphCount, 3u);
    EXPECT_EQ(bullets.story->m_paragraphs[1]->m_parAttr.GetIndent().GetKind(), CIndent::kNormal);
    EXPECT_EQ(bullets.story->m_paragraphs[2]->m_parAttr.GetIndent().GetKind(), CIndent::kNormal)
        << "Enter in an empty item ends the list";
}

TEST(EditingTest, DeletingFromABulletIntoAPlainParagraphLeavesItPlain)
{
    EditedStory s("ab\rcd\r");
    s.story->m_paragraphs[0]->m_parAttr.SetIndent(CBulletIndent());
    s.CaretAt(0, 1);
    // CaretAt serves only to work out the two positions, which are copied into the selection. It
    // does not mark the selection as active, so that is done by hand before the deletion.
    s.story->m_selectionAnchor = s.story->m_caret;
    s.CaretAt(1, 1);
    s.story->m_selectionEnd = s.story->m_caret;
    s.story->m_bSelectionActive = TRUE;
    s.story->DeleteKey(0);
    ASSERT_EQ(s.story->m_paragraphCount, 1u);
    EXPECT_EQ(std::string(s.story->GetText()), "ad\r");
    // The range runs from "b" through the end mark to "c". What remains is joined under the second
    // paragraph's end mark and takes its plain layout, not the bullet of the first.
    EXPECT_EQ(s.story->m_paragraphs[0]->m_parAttr.GetIndent().GetKind(), CIndent::kNormal);
}

} // namespace
