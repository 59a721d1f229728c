// Stretches of a story saved as characters, runs and paragraph records,
// put back elsewhere, and a story's whole text copied into another.
#include "tests/text/StoryEdits.h"
#include "text/CTextRect.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"

#include <gtest/gtest.h>

using text_test::TypedFrame;

namespace {

const CRect kPage(0, 0, 8000000, 4000000);

// Bold over [from, to) of the story.
void Embolden(CNewBlock& story, unsigned from, unsigned to)
{
    // Character formatting acts on the selection, so one is made for the stretch and dropped again
    // afterwards, leaving the caller with none.
    story.SetSelection(story.MakeTextPos(from), story.MakeTextPos(to));
    story.ApplyCharFormat(CCharAttr::kBold, nullptr, 1, 0, 0, 0, 0, 0, FALSE, 0, 0, 0, "");
    story.ClearSelection();
}

// Gives one weight per character, so two stories can be compared by look even if their runs are
// divided differently.
std::vector<LONG> Weights(CNewBlock& story)
{
    std::vector<LONG> w;
    const CString all = story.GetText();
    // GetText includes the final end mark, which is left out here. Writing i + 1 < length rather
    // than i < length - 1 keeps an unsigned length of 0 from wrapping round.
    for (unsigned i = 0; i + 1 < unsigned(all.GetLength()); ++i)
        w.push_back(story.GetCharAttrAt(story.MakeTextPos(i)).m_logFont.lfWeight);
    return w;
}

} // namespace

TEST(SavedRange, RunsComeBackWholeInAnEmptyStory)
{
    auto source = TypedFrame("un deux trois", kPage);
    CNewBlock& s = *source->GetBlock();
    Embolden(s, 3, 13); // "deux trois" bold: two runs
    CSavedText saved;
    s.SaveRange(s.MakeTextPos(0), s.MakeTextPos(13), saved);
    EXPECT_EQ(saved.chars, CString("un deux trois"));
    // Each run has its starting offset within the saved text, and a closing 0 follows, so there is
    // one more entry here than there are run attributes.
    EXPECT_EQ(saved.runStarts, (std::vector<unsigned>{0, 3, 0}));
    ASSERT_EQ(saved.runAttrs.size(), 2u);
    EXPECT_EQ(saved.runAttrs[1].m_logFont.lfWeight, 700);
    // A following record belongs to a paragraph end inside the range, and this range has none.
    EXPECT_TRUE(saved.following.empty());

    auto empty = TypedFrame("", kPage);
    CNewBlock& d = *empty->GetBlock();
    d.InsertSavedText(saved, FALSE);
    EXPECT_EQ(d.GetText(), CString("un deux trois\r"));
    EXPECT_EQ(Weights(d), Weights(s));
    EXPECT_EQ(d.m_paragraphs[0]->m_runCount, 3u) << "two runs and the end mark's";
}

TEST(SavedRange, AParagraphEndCarriesTheNextParagraphsRecord)
{
    auto source = TypedFrame("ab\rcd", kPage);
    CNewBlock& s = *source->GetBlock();
    s.m_paragraphs[0]->m_parAttr.m_alignment = 1;
    s.m_paragraphs[1]->m_parAttr.m_alignment = 2;
    s.m_paragraphs[1]->m_parAttr.m_leftIndent = 5000;
    CSavedText saved;
    // With a at 0, b at 1, the paragraph end at 2 and c at 3, the range from 1 to 4 crosses one
    // paragraph end.
    s.SaveRange(s.MakeTextPos(1), s.MakeTextPos(4), saved); // "b\rc"
    ASSERT_EQ(saved.following.size(), 1u);
    EXPECT_EQ(saved.following[0].m_leftIndent, 5000);
    // The record of the paragraph in which the range begins is kept apart from the following ones,
    // so that the caller can choose whether to apply it on insertion.
    EXPECT_EQ(saved.first.m_alignment, 1);
    EXPECT_EQ(saved.runStarts, (std::vector<unsigned>{0, 2, 0})) << "the new paragraph opens a run";

    // The flag concerns just the paragraph that receives the text: FALSE leaves its alignment at
    // 0, TRUE gives it the saved 1. The paragraph created by the saved \r takes its stored record
    // in both cases.
    for (BOOL restoreFirst : {FALSE, TRUE}) {
        auto target = TypedFrame("xy", kPage);
        CNewBlock& d = *target->GetBlock();
        d.m_caret = d.MakeTextPos(1);
        d.InsertSavedText(saved, restoreFirst);
        EXPECT_EQ(d.GetText(), CString("xb\rcy\r"));
        ASSERT_EQ(d.GetParagraphCount(), 2) << "split once";
        EXPECT_EQ(d.m_paragraphs[1]->m_parAttr.m_leftIndent, 5000);
        EXPECT_EQ(d.m_paragraphs[0]->m_parAttr.m_alignment, restoreFirst ? 1 : 0);
        // The caret was at 1 and "b\rc" counts three, the paragraph end included.
        EXPECT_EQ(d.m_caret.GetAbsoluteOffset(), 4u) << "after the inserted text";
    }
}

TEST(SavedRange, DeletionDataAndRunsThatContinue)
{
    // Backspace five characters three from the start: three are saved.
    auto frame = TypedFrame("abcdef", kPage);
    CNewBlock& s = *frame->GetBlock();
    s.ClearSelection();
    s.m_caret = s.MakeTextPos(3);
    CSavedText saved;
    // TRUE counts back from the caret. Only three characters stand before it, so the request for
    // five is cut to three, and the return value is the number saved.
    EXPECT_EQ(s.SaveRange(saved, 5, TRUE), 3u);
    EXPECT_EQ(saved.chars, CString("abc"));
    EXPECT_EQ(s.SaveRange(saved, 5, FALSE), 1u) << "Delete takes the character at the caret";
    EXPECT_EQ(saved.chars, CString("d"));
    // The selection runs backwards, from 4 to 1. It takes precedence over the caret and the count
    // of 0, and the range is saved in text order, starting at 1.
    s.SetSelection(s.MakeTextPos(4), s.MakeTextPos(1));
    EXPECT_EQ(s.SaveRange(saved, 0, FALSE), 3u);
    EXPECT_EQ(saved.start, 1u);

    // Text in the look of the text before the caret joins its run.
    s.SaveRange(s.MakeTextPos(0), s.MakeTextPos(2), saved);
    s.ClearSelection();
    // Offset 6 is the end of "abcdef", just before the end mark, so the inserted text has a run of
    // the same look directly in front of it.
    s.m_caret = s.MakeTextPos(6);
    s.InsertSavedText(saved, FALSE);
    EXPECT_EQ(s.GetText(), CString("abcdefab\r"));
    EXPECT_EQ(s.m_paragraphs[0]->m_runCount, 1u) << "one run, end mark included";
}

TEST(SavedRange, CopyTextFromTakesEveryRunAndLabel)
{
    auto source = TypedFrame("un\rdeux\rtrois", kPage);
    CNewBlock& s = *source->GetBlock();
    // Offset 3 is where "deux" begins, so only "de" becomes bold and the look changes in the
    // middle of a paragraph.
    Embolden(s, 3, 5);
    CCharAttr look;
    CCharNewText glyph;
    glyph.m_ch = 'o';
    s.m_paragraphs[0]->m_parAttr.SetIndent(CBulletIndent(look, glyph, 300, 12));
    // The middle paragraph gets no bullet, so the comparison covers both kinds of label and a
    // label shifted by one paragraph would show.
    s.m_paragraphs[2]->m_parAttr.SetIndent(CBulletIndent(look, glyph, 600, 12));
    // The target starts with two paragraphs of other text. Three afterwards, with equal text, show
    // that its content is replaced rather than added to.
    auto target = TypedFrame("autre\rchose", kPage);
    CNewBlock& d = *target->GetBlock();
    d.CopyTextFrom(s);
    EXPECT_EQ(d.GetText(), s.GetText());
    EXPECT_EQ(Weights(d), Weights(s));
    ASSERT_EQ(d.GetParagraphCount(), 3);
    for (unsigned p = 0; p < 3; ++p)
        EXPECT_EQ(d.m_paragraphs[p]->m_parAttr.GetIndent().GetKind(), s.m_paragraphs[p]->m_parAttr.GetIndent().GetKind())
            << p;
}

TEST(SavedRange, RenumberingCarriesTheListOnAndTheDeeperLevel)
{
    // An earlier deeper item 7; items 1, 2, 3; then a deeper item that
    // went on as 4.
    auto frame = TypedFrame("z\run\rdeux\rtrois\rsous", kPage);
    CNewBlock& s = *frame->GetBlock();
    // The indent of 900 marks the deeper level. The first item lies before the list being
    // renumbered and must keep its 7.
    const struct {
        int number, indent;
    } items[] = {{7, 900}, {1, 0}, {2, 0}, {3, 0}, {4, 900}};
    for (unsigned p = 0; p < 5; ++p) {
        CNumberIndent label;
        label.m_number = items[p].number;
        s.m_paragraphs[p]->m_parAttr.SetIndent(label);
        s.m_paragraphs[p]->m_parAttr.m_leftIndent = items[p].indent;
    }
    // A copy of the label is needed because RenumberList changes the paragraph that holds it and
    // still needs the label as it was.
    const std::unique_ptr<CIndent> before = s.m_paragraphs[1]->m_parAttr.GetIndent().Clone();
    std::vector<unsigned> changed;
    std::vector<CParAttr> saved;
    s.RenumberList(1, 1, *before, 5, changed, saved);
    std::vector<int> numbers;
    // The cast holds because every paragraph was given a CNumberIndent in the loop above.
    for (unsigned p = 0; p < 5; ++p)
        numbers.push_back(static_cast<const CNumberIndent&>(s.m_paragraphs[p]->m_parAttr.GetIndent()).m_number);
    // Paragraph 1 goes from 1 to 5, so 2 and 3 become 6 and 7. The deeper item had followed 3 as 4
    // and now follows 7 as 8.
    EXPECT_EQ(numbers, (std::vector<int>{7, 5, 6, 7, 8}));
    // Paragraph 1 itself is not listed, only those changed after it. The saved records stand in
    // the same order, so saved[2] belongs to paragraph 4.
    EXPECT_EQ(changed, (std::vector<unsigned>{2, 3, 4}));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(static_cast<const CNumberIndent&>(saved[2].GetIndent()).m_number, 4) << "as it was";
}
