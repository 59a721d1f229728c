/*
 * Exercises the attributes that newly typed text will take: read from the text around the caret,
 * changed ahead of typing, or set on whole paragraphs. The stories are built with runs and
 * alignments written straight into their paragraphs, then laid out with ReflowAll. Caret and
 * selection are plain fields of the story, so writing them changes no typing attribute until
 * UpdateCaret, GetParAttrAtSelection or one of the setters runs. The last two tests look at the
 * same state through a frame, which reports the format and the caret's place and height.
 */
#include "tests/text/StoryEdits.h"
#include "text/CFontCaract.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace text_test;

namespace {

CCharAttr Look(BOOL bold, BOOL italic = FALSE) { return RunLook("Liberation Sans", 12, bold, italic); }

// Gives paragraph p the runs (start, look), the first at 0.
void SetRuns(CNewBlock& story, unsigned p, std::vector<std::pair<unsigned, CCharAttr>> runs)
{
    // The arrays get two slots more than there are runs; m_runCount, set last, tells how many are
    // in use. Nothing is laid out here, so callers run ReflowAll afterwards.
    CParagraph& par = *story.m_paragraphs[p];
    par.m_runs.SetSize(unsigned(runs.size()) + 2);
    par.m_runStarts.SetSize(unsigned(runs.size()) + 2);
    for (unsigned k = 0; k < runs.size(); ++k) {
        par.m_runStarts[k] = runs[k].first;
        par.m_runs[k] = runs[k].second;
    }
    par.m_runCount = unsigned(runs.size());
}

// "bold normal", "italic", "third": the first word bold, the second
// paragraph italic and right-aligned.
struct TypingStory {
    TypingStory()
    {
        story = MakeFramedStory("bold normal\ritalic\rthird\r", owners);
        // "bold" covers offsets 0 to 3, so the normal run starts at 4, with the space.
        SetRuns(*story, 0, {{0, Look(TRUE)}, {4, Look(FALSE)}});
        SetRuns(*story, 1, {{0, Look(FALSE, TRUE)}});
        SetRuns(*story, 2, {{0, Look(FALSE)}});
        story->m_paragraphs[1]->m_parAttr.m_alignment = CParAttr::kRight;
        story->ReflowAll();
    }
    void Select(CTextPos anchor, CTextPos end)
    {
        // The caret goes with the moving end, never the anchor, and the selection is switched on
        // once its ends are in place.
        story->m_selectionAnchor = anchor;
        story->m_selectionEnd = end;
        story->m_caret = end;
        story->SetSelectionActive(TRUE);
    }
    // Declared before story, so the frames exist before the constructor lays text out in them and
    // are destroyed after the story.
    FrameSet owners = MakeFrames({CRect(0, 0, 5000, 10000)});
    std::unique_ptr<CNewBlock> story;
};

} // namespace

TEST(TypingAttributes, PickedUpFromTheCharacterBeforeTheCaretOrTheFirstSelected)
{
    struct Case {
        const char* name;
        unsigned paragraph, offset; // the caret
        bool select;                // from (0, 2) to the caret
        BOOL bold, italic;
        int alignment;
    } cases[] = {
        {"offset 0: the paragraph's first character, not the end mark before", 1, 0, false, FALSE, TRUE,
         CParAttr::kRight},
        {"after the last bold character: typing goes on bold", 0, 4, false, TRUE, FALSE, CParAttr::kLeft},
        {"inside the normal word", 0, 7, false, FALSE, FALSE, CParAttr::kLeft},
        {"a selection from inside the bold word: bold", 0, 11, true, TRUE, FALSE, CParAttr::kLeft},
    };
    for (const Case& c : cases) {
        // A new story for each case, so no typing attribute is carried over from the one before.
        TypingStory t;
        if (c.select)
            t.Select(PosAt(*t.story, 0, 2), PosAt(*t.story, c.paragraph, c.offset));
        else
            t.story->m_caret = PosAt(*t.story, c.paragraph, c.offset);
        // Raised by hand so that the last check of the loop proves UpdateCaret clears it.
        t.story->m_typingChanged = TRUE;
        t.story->UpdateCaret();
        EXPECT_EQ(t.story->m_typingCharAttr.m_logFont.lfWeight == 700, c.bold != FALSE) << c.name;
        EXPECT_EQ(t.story->m_typingCharAttr.m_logFont.lfItalic, BYTE(c.italic)) << c.name;
        EXPECT_EQ(t.story->m_typingParAttr.m_alignment, c.alignment) << c.name;
        EXPECT_FALSE(t.story->m_typingChanged) << c.name;
    }

    // Over two paragraphs the paragraph values come from the first selected
    // character when the caret is placed, from the caret's paragraph when
    // only the attributes are taken.
    TypingStory t;
    // The selection runs from the left-aligned first paragraph into the right-aligned second one,
    // so the two ways of choosing a paragraph give different answers.
    t.Select(PosAt(*t.story, 0, 2), PosAt(*t.story, 1, 3));
    t.story->UpdateCaret();
    EXPECT_EQ(t.story->m_typingParAttr.m_alignment, CParAttr::kLeft);
    t.story->GetParAttrAtSelection();
    EXPECT_EQ(t.story->m_typingParAttr.m_alignment, CParAttr::kRight);
    // The character values still come from the first selected character, offset 2 of "bold", even
    // though the paragraph values now follow the caret.
    EXPECT_EQ(t.story->m_typingCharAttr.m_logFont.lfWeight, 700);
}

TEST(TypingAttributes, PendingChangesWaitForTheNextCaretPlacement)
{
    TypingStory t;
    CNewBlock& s = *t.story;
    s.m_caret = PosAt(s, 0, 7);
    s.UpdateCaret();

    // Setting the colour already in force is no change: the flag stays down and there is no
    // pending attribute to fetch.
    s.SetPendingColor(s.m_typingCharAttr.m_color);
    EXPECT_FALSE(s.m_typingChanged);
    EXPECT_EQ(s.GetPendingCharAttr(), nullptr);
    s.SetPendingColor(0x0000FF);
    // The caller owns the returned attribute, hence the unique_ptr here and around the later call.
    std::unique_ptr<CCharAttr> pending(s.GetPendingCharAttr());
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->m_color, COLORREF(0x0000FF));
    // Placing the caret again takes the attributes from the text and drops the pending colour.
    s.UpdateCaret();
    EXPECT_EQ(std::unique_ptr<CCharAttr>(s.GetPendingCharAttr()), nullptr);

    // The same font, flag2 and flags change nothing; each other value does.
    const LOGFONT& lf = s.m_typingCharAttr.m_logFont;
    const CFontCaract face(lf.lfFaceName, lf.lfCharSet);
    const int flags = s.m_typingCharAttr.m_flags;
    s.SetPendingFont(FALSE, FALSE, FALSE, face, int(lf.lfHeight), s.m_typingCharAttr.m_flag2, &flags);
    EXPECT_FALSE(s.m_typingChanged);
    s.SetPendingFont(TRUE, FALSE, FALSE, face, int(lf.lfHeight), 0, nullptr);
    EXPECT_TRUE(s.m_typingChanged);
    // lf refers to the story's own typing attribute, so it already shows the weight that the call
    // above set.
    EXPECT_EQ(lf.lfWeight, 700);

    // A copy, so the edits below leave the story alone. It is taken after the change to bold, so
    // the weight agrees and kBold is absent from the expected mask.
    LOGFONT other = lf;
    other.lfHeight = 20;
    other.lfItalic = TRUE;
    std::strcpy(other.lfFaceName, "Liberation Serif");
    EXPECT_EQ(s.CompareWithTypingAttributes(other, flags | 0x4),
              CCharAttr::kHeight | CCharAttr::kItalic | CCharAttr::kFace | CCharAttr::kPosition);
}

TEST(TypingAttributes, AlignmentOverThreeParagraphsAndTheTypingAlignment)
{
    TypingStory t;
    CNewBlock& s = *t.story;
    t.Select(PosAt(s, 0, 3), PosAt(s, 2, 2));
    EXPECT_EQ(s.SetAlignment(CParAttr::kCentred), CParAttr::kCentred);
    for (unsigned p = 0; p < 3; ++p)
        EXPECT_EQ(s.m_paragraphs[p]->m_parAttr.m_alignment, CParAttr::kCentred) << p;
    EXPECT_EQ(s.m_typingParAttr.m_alignment, CParAttr::kCentred);
    // "third" is five cells of 100, so 500 units centred in a width of 5000 start at 2250.
    EXPECT_EQ(s.m_frames[0]->m_lines[2]->m_cells[0].m_x, (5000 - 500) / 2); // laid out again

    // Without a selection only the caret's paragraph.
    s.SetSelectionActive(FALSE);
    s.m_caret = PosAt(s, 1, 0);
    s.SetParagraphDistances(0, 300, 0, 0, 0, 0);
    EXPECT_EQ(s.m_paragraphs[0]->m_parAttr.m_leftIndent, 0);
    EXPECT_EQ(s.m_paragraphs[1]->m_parAttr.m_leftIndent, 300);
    EXPECT_EQ(s.m_typingParAttr.m_leftIndent, 300);
}

TEST(TypingAttributes, AFrameReportsTheFormatAtTheCaretAndOverTheSelection)
{
    TestFrame frame(CRect(0, 0, 5000, 5000));
    CNewBlock& s = *frame.GetBlock();
    s.SetPlainText("bold bold normal");
    // The first ten characters, both words "bold" with their spaces, are bold; "normal" takes
    // offsets 10 to 15.
    SetRuns(s, 0, {{0, Look(TRUE)}, {10, Look(FALSE)}});
    s.ReflowAll();

    CCharAttr attr;
    s.m_caret = PosAt(s, 0, 3);
    // The result is a mask of the attributes that differ within the range, so 0 means one format
    // throughout.
    EXPECT_EQ(frame.GetSelectionCharAttr(attr), 0);
    EXPECT_EQ(attr.m_logFont.lfWeight, 700);

    s.m_selectionAnchor = PosAt(s, 0, 0);
    s.m_selectionEnd = s.m_caret = PosAt(s, 0, 9);
    s.SetSelectionActive(TRUE);
    EXPECT_EQ(frame.GetSelectionCharAttr(attr), 0); // bold throughout
    EXPECT_EQ(attr.m_logFont.lfWeight, 700);

    // The range now crosses the run border at 10, so the weight is reported as varying.
    s.m_selectionEnd = s.m_caret = PosAt(s, 0, 16);
    EXPECT_EQ(frame.GetSelectionCharAttr(attr) & CCharAttr::kBold, CCharAttr::kBold);
    EXPECT_EQ(attr.m_logFont.lfWeight, 400); // bold only where all is bold
    EXPECT_EQ(frame.GetSelectionParAttr().m_alignment, CParAttr::kLeft);
}

TEST(TypingAttributes, TheCaretMarkStandsOnTheBottomOfTheCharacterBeforeIt)
{
    TestFrame frame(CRect(0, 0, 5000, 5000));
    CNewBlock& empty = *frame.GetBlock();
    const CTextLine& only = *empty.m_frames[0]->m_lines[0];
    EXPECT_EQ(frame.GetCaretHeight(), only.m_height); // an empty text lays out and places its caret
    EXPECT_EQ(frame.GetCaretPosition(), CPoint(0, only.m_bottom));

    // Cells of two heights on one line: the caret after a small one.
    FrameSet owners = MakeFrames({CRect(0, 0, 5000, 5000)});
    auto story = MakeFramedStory("abc\r", owners);
    CCharNewText& tall = story->m_frames[0]->m_lines[0]->m_cells[2];
    tall.m_height = 2000;
    tall.m_descent = 500;
    // The line takes its new height from the changed cell only when it is laid out again.
    story->ReflowAll();
    story->m_caret = PosAt(*story, 0, 2);
    story->UpdateCaret();
    // The tall cell puts the baseline at 2000 - 500 = 1500. The caret follows "b", so it stands at
    // x 200 and at the bottom of that small cell, kCellDescent below the baseline.
    EXPECT_EQ(story->m_caretPoint, CPoint(200, 2000 - 500 + kCellDescent));
    EXPECT_EQ(owners[0].GetCaretPosition(), story->m_caretPoint);
    EXPECT_EQ(owners[0].GetCaretHeight(), kCellHeight);

    // Asked at a point, the caret stays where it is.
    CRect rc;
    story->GetCaretRectAtPoint(rc, 330, 1900, 0);
    // The point 330 lies past the third cell, which ends at 300. The caret there follows the tall
    // cell and takes its full height, from 0 to 2000, with a width of 2.
    EXPECT_EQ(rc, CRect(300, 2000 - 500 + 500 - 2000, 302, 2000));
    EXPECT_EQ(PlaceOf(story->m_caret), PlaceOf(PosAt(*story, 0, 2)));
}
