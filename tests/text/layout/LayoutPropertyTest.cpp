// Seeded random edits of a three-frame story, each laid out from where the
// editing code starts its re-layout; after each, the layout must equal a
// full layout of a copy, cell by cell and line by line.
#include "tests/text/StoryEdits.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"

#include <gtest/gtest.h>

#include <random>

using namespace text_test;

namespace {

// Small enough that the text spreads over the frames and edits push lines across their borders: a
// height of 4500 holds five lines of 800 but only three of 1400.
const CRect kFrame(0, 0, 1200, 4500);

// Holds one story and the random source that edits it. The same seed repeats the same edits with a
// given standard library, but the standard leaves the distribution's mapping open, so a failing
// seed and step may not carry over to another one.
struct Editor {
    // With real, the story's own typing, Backspace and Enter make the edits.
    Editor(unsigned seed, bool real) : random(seed), real(real)
    {
        // Six paragraphs, numbered 0 to 5 in the lines below: 3 holds a word of 16 letters with no
        // place to break, 4 is an end mark alone, and 5 has two tabs.
        story = MakeFramedStory("aaaa bbbb cccc dddd\rab cd\tef gh ij kl mn\rxx\rlong word abcdefghijklmnop end\r"
                                "\r12,5\t3\tend\r",
                                owners);
        // Odd values a checked document may still hold.
        CParAttr& tabs = story->m_paragraphs[1]->m_parAttr;
        // The first stop lies far beyond the frame's width of 1200 and the stops are not in
        // ascending order, so the layout must cope with both.
        tabs.m_tabs[0] = CTab{1000000000, 1};
        tabs.m_tabs[1] = CTab{700, 3};
        tabs.m_tabCount = 2;
        // Wider than the whole frame, as is the bullet of 3000 below, so no room is left for text
        // beside them, and the layout must still come to an end.
        story->m_paragraphs[2]->m_parAttr.m_leftIndent = 5000;
        CBulletIndent wide;
        wide.m_glyph.m_width = 3000;
        wide.m_charAttr.m_logFont.lfHeight = story->m_paragraphs[3]->m_runs[0].m_logFont.lfHeight;
        story->m_paragraphs[3]->m_parAttr.SetIndent(wide);
        story->m_paragraphs[3]->m_parAttr.m_alignment = CParAttr::kJustified;
        // With a default tab of 0, stepping from stop to stop makes no progress, and this
        // paragraph does contain tabs.
        story->m_paragraphs[5]->m_parAttr.m_defaultTab = 0;
        story->m_paragraphs[5]->m_parAttr.m_alignment = CParAttr::kCentred;
        story->m_paragraphs[0]->m_parAttr.m_lineSpacing = -400;
        // The edits lay out only from their own line on, so they need a complete layout to start
        // from.
        story->ReflowAll();
    }

    // Answers 0 to n - 1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Counts the end marks too, since they are part of a paragraph's length.
    unsigned TextLength() const
    {
        unsigned n = 0;
        for (unsigned p = 0; p < story->m_paragraphCount; ++p)
            n += story->m_paragraphs[p]->m_length;
        return n;
    }

    // The offset is at most the text length minus one, which puts the caret before the final end
    // mark at the latest and never behind it.
    void MoveCaret()
    {
        story->m_caret.m_block = story.get();
        story->m_caret.SetAbsoluteOffset(unsigned(Pick(int(TextLength()))));
    }

    // One edit; answers what it was.
    std::string Edit()
    {
        MoveCaret();
        // Of 20 values, 9 type, 5 delete, 2 split, 2 renumber and 2 remove or restore a frame.
        // Typing outweighs deleting, so the text tends to grow.
        const int kind = Pick(20);
        if (kind < 9) {
            static const char kChars[] = "abcdefg    \t\t-";
            // Taking one off sizeof leaves out the terminating zero. Spaces and tabs are repeated
            // in the list to make line breaks and tab stops frequent.
            BYTE ch = BYTE(kChars[Pick(int(sizeof kChars) - 1)]);
            // Now and then the letter gives way to code 11, a line end inside the paragraph, or to
            // code 10, which has a character class of its own.
            if (Pick(25) == 0)
                ch = 11;
            if (Pick(60) == 0)
                ch = 10;
            const int widths[] = {60, 100, 170};
            const int heights[] = {800, 1000, 1400};
            // The sizes are drawn in both modes although only TypeCell uses them, so typing takes
            // the same number of random draws either way.
            const int size = Pick(3);
            const int width = widths[Pick(3)];
            if (real)
                story->InsertChar(ch, TRUE);
            else
                TypeCell(*story, ch, width, heights[size], heights[size] / 5);
            return "type " + std::to_string(ch);
        }
        if (kind < 14) {
            if (real)
                story->DeleteChars(1);
            else
                DeleteBefore(*story);
            return "delete";
        }
        if (kind < 16) {
            if (real)
                story->SplitParagraph(TRUE);
            else
                SplitParagraph(*story);
            return "split";
        }
        if (kind < 18) {
            // A list renumbered from a paragraph on: its labels wait to be
            // measured again.
            const unsigned first = story->m_caret.m_paragraph;
            // Renumbers one to three paragraphs, stopping at the story's last one.
            const unsigned last = std::min(story->m_paragraphCount - 1, first + unsigned(Pick(3)));
            for (unsigned p = first; p <= last; ++p) {
                CNumberIndent number;
                number.m_number = int(p) * 7 + Pick(20);
                number.m_labelIndent = Pick(2) * 150;
                number.m_charAttr = story->m_paragraphs[p]->m_runs[0];
                number.FormatLabel();
                story->m_paragraphs[p]->m_parAttr.SetIndent(number);
            }
            // The caret may stand anywhere in its paragraph, but a label belongs to the
            // paragraph's start. The layout therefore begins from offset 0 of the first renumbered
            // paragraph, not from the caret.
            CTextPos start;
            start.Set(story.get(), 0, 0, 0, first, 0);
            start.SyncLayout();
            story->Reflow(LineStartBefore(start));
            return "labels";
        }
        // At most one frame is missing at a time: with three frames one is taken out, otherwise
        // that one is put back. Its owner is noted before the removal, because afterwards the
        // index no longer leads to it.
        if (story->m_frameCount == 3) {
            removed = unsigned(Pick(3));
            removedOwner = story->m_frames[removed]->m_owner;
            story->RemoveFrame(removed);
            return "remove frame " + std::to_string(removed);
        }
        story->RestoreFrame(removedOwner);
        return "restore frame " + std::to_string(removed);
    }

    std::mt19937 random;
    bool real;
    // Declared before the story, so the owners are destroyed after it and the frames' owner
    // pointers stay valid for the story's whole life.
    FrameSet owners = MakeFrames({kFrame, kFrame, kFrame});
    std::unique_ptr<CNewBlock> story;
    unsigned removed = 0;
    CTextRect* removedOwner = nullptr;
};

void CheckEditsAgainstFullLayouts(bool real)
{
    FrameSet copyOwners = MakeFrames({kFrame, kFrame, kFrame});
    long laidOut = 0, whole = 0; // lines made by the edits' layouts, and by full layouts
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Editor editor(seed, real);
        for (int step = 0; step < 400; ++step) {
            const std::string before = DumpLayout(*editor.story);
            // Cleared just before the edit, so that the counts hold the lines of this edit's
            // layout alone.
            editor.story->m_layoutCounts = {};
            const std::string edit = editor.Edit();
            auto copy = CopyStory(*editor.story, copyOwners);
            copy->ReflowAll();
            laidOut += editor.story->m_layoutCounts.lines;
            whole += copy->m_layoutCounts.lines;
            const std::string difference = LayoutDifference(*editor.story, *copy);
            // The first difference ends the whole run, because later edits would start from a
            // layout already wrong. The dump from before the edit is taken each time, as the edit
            // overwrites it.
            ASSERT_EQ(difference, "") << "seed " << seed << ", step " << step << ": " << edit << "\nbefore:\n"
                                      << before << "after:\n"
                                      << DumpLayout(*editor.story) << "laid out whole:\n"
                                      << DumpLayout(*copy);
            // The edited story's owner is reached through its frame, not by index: with frame 1
            // removed, its second frame belongs to the third owner, while the copy's uses
            // copyOwners[1].
            for (unsigned f = 0; f < copy->m_frameCount; ++f)
                ASSERT_EQ(editor.story->m_frames[f]->m_owner->HasOverflow(), copyOwners[f].HasOverflow())
                    << "seed " << seed << ", step " << step << ": " << edit << ", frame " << f;
        }
    }
    // Equal layouts alone would also come from edits that lay out everything again. Here they must
    // take fewer than half the lines of the full layouts, summed over all seeds and steps.
    EXPECT_LT(laidOut * 2, whole); // the edits stopped early
}

} // namespace

// Uses the fixture's own editing helpers, which type cells of made-up widths and heights, so lines
// of mixed height occur often.
TEST(LayoutProperty, EditsLaidOutFromTheirLineEqualAFullLayout)
{
    CheckEditsAgainstFullLayouts(false);
}

TEST(LayoutProperty, TypingDeletingAndEnterLaidOutFromTheirLineEqualAFullLayout)
{
    CheckEditsAgainstFullLayouts(true);
}
