// Text moved or copied from a story's selection to a caret, in another
// story or in the same one.
#include "tests/text/StoryEdits.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

using text_test::TypedFrame;

namespace {

const CRect kWide(0, 0, 8000000, 4000000);

struct Selected {
    unsigned start, end;
};

// The anchor may lie behind the end when a selection runs backwards, so the two offsets are put in
// order before they are compared with expected values.
Selected SelectionOf(const CNewBlock& story)
{
    const unsigned a = story.m_selectionAnchor.GetAbsoluteOffset(), e = story.m_selectionEnd.GetAbsoluteOffset();
    return {std::min(a, e), std::max(a, e)};
}

void Select(CNewBlock& story, unsigned from, unsigned to)
{
    story.SetSelection(story.MakeTextPos(from), story.MakeTextPos(to));
}

} // namespace

TEST(MovedText, AWordGoesToAnotherStoryWithItsLook)
{
    for (BOOL copy : {FALSE, TRUE}) {
        auto source = TypedFrame("un mot\rici", kWide);
        auto target = TypedFrame("xy", kWide);
        CNewBlock& s = *source->GetBlock();
        CNewBlock& t = *target->GetBlock();
        // "mot" in bold.
        Select(s, 3, 6);
        s.ApplyCharFormat(CCharAttr::kBold, nullptr, 1, 0, 0, 0, 0, 0, FALSE, 0, 0, 0, "");
        // The drop point is the target story's own caret, here between "x" and "y", so the three
        // letters come to lie from 1 to 4.
        t.m_caret = t.MakeTextPos(1);
        // The first argument is a position in the source that the caller wants to keep, and the
        // result is that position after the edit. Offset 8 is the "c" of "ici"; with "mot" gone it
        // becomes 8 - 3 = 5, while a copy leaves it at 8.
        const CTextPos kept = s.MoveText(s.MakeTextPos(8), target.get(), copy);
        EXPECT_EQ(t.GetText(), CString("xmoty\r")) << copy;
        EXPECT_TRUE(t.IsSelectionActive());
        EXPECT_EQ(SelectionOf(t).start, 1u);
        EXPECT_EQ(SelectionOf(t).end, 4u);
        EXPECT_EQ(t.GetCharAttrAt(t.MakeTextPos(2)).m_logFont.lfWeight, 700) << "the word keeps its look";
        EXPECT_EQ(s.GetText(), CString(copy ? "un mot\rici\r" : "un \rici\r"));
        EXPECT_FALSE(s.IsSelectionActive());
        EXPECT_EQ(kept.GetAbsoluteOffset(), copy ? 8u : 5u) << "a position after the text follows it";
    }
}

TEST(MovedText, WithinOneStoryTheSelectionCoversTheMovedCopy)
{
    // In the first row "abc" leaves from before the drop point, so 9 becomes 9 - 3 = 6 and the
    // text reads "def\rgh", "abc", "i". In the second the source lies behind the drop point, so
    // "gh" lands at 1 unshifted.
    const struct {
        unsigned from, to, drop;
        BOOL copy;
        const char* text;
        unsigned start; // of the selected copy
    } rows[] = {
        {0, 3, 9, FALSE, "def\rghabci", 6}, // later: the source goes first
        {7, 9, 1, FALSE, "aghbcdef\ri", 1}, // earlier
        {0, 3, 9, TRUE, "abcdef\rghabci", 9},
        {0, 4, 2, FALSE, "abcdef\rghi", 0}, // into itself: nothing moves
    };
    for (const auto& row : rows) {
        auto frame = TypedFrame("abcdef\rghi", kWide);
        CNewBlock& s = *frame->GetBlock();
        // The paragraph end counts one: "abcdef" 0-5, end 6, "ghi" 7-9.
        Select(s, row.from, row.to);
        // The caret is placed after the selection is made: the selection says what moves and the
        // caret says where to.
        s.m_caret = s.MakeTextPos(row.drop);
        s.MoveText(s.m_caret, frame.get(), row.copy);
        EXPECT_EQ(s.GetText(), CString(row.text) + "\r") << row.from << "-" << row.to << " to " << row.drop;
        // A drop strictly inside the selection changes nothing, so there is no moved copy whose
        // selection could be checked.
        if (row.drop > row.from && row.drop < row.to)
            continue;
        EXPECT_EQ(SelectionOf(s).start, row.start);
        EXPECT_EQ(SelectionOf(s).end, row.start + (row.to - row.from));
    }
}
