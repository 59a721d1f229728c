// Field characters in a story: counters stepped, the plain text.
#include "tests/text/FrameChain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Covers the characters that stand for fields in a story, 0x1E for a counter and 0x0F for a merge
// field, and the replacing of text. A counter's value is not in the text but in the attributes of
// its run, so the tests build a story of one frame, cut it with SplitRunAt and set attributes on
// the run whose index that returns. Both halves of a split keep what the run had, which makes the
// order of splits and assignments matter. Counters and Looks then go through the story by absolute
// offset and read the attributes found there.
std::vector<std::string> Counters(CNewBlock& story)
{
    std::vector<std::string> texts;
    const CString chars = story.GetText();
    for (int i = 0; i < chars.GetLength(); ++i)
        if (BYTE(chars[i]) == 30) {
            const CTextPos pos = story.MakeTextPos(unsigned(i));
            CString text;
            // The character is the same for every counter. What it shows depends on the m_extra of
            // its run, so the attributes at this position go along.
            story.GetFieldText(30, story.m_paragraphs[pos.m_paragraph]->GetAttrAt(pos.m_offset), text);
            texts.emplace_back(text);
        }
    return texts;
}

TEST(Counters, StepCountsNumbersUpAndLettersOn)
{
    const std::unique_ptr<CTextRect> frame(MakeChain("n\x1E\x1E x\x1E\r\x1E\r", 1, CRect(0, 0, 100000, 100000))[0]);
    CNewBlock& story = *frame->GetBlock();
    CParagraph& first = *story.m_paragraphs[0];
    // Two counters of one value share a run; each steps once.
    first.m_runs[first.SplitRunAt(1)].m_extra = 5;
    // The splits go from left to right: each value set also covers the rest of the paragraph until
    // the next line overrides it. Offsets 1 and 2 end up with 5, offsets 3 and 4 with 0, and
    // offset 5 with -65.
    first.m_runs[first.SplitRunAt(3)].m_extra = 0;
    first.m_runs[first.SplitRunAt(5)].m_extra = -65; // A
    first.SplitRunAt(6);
    // A positive value shows as a number, a negative one as the letter with that character code,
    // so -90 shows as Z.
    story.m_paragraphs[1]->m_runs[0].m_extra = -90; // Z
    ASSERT_EQ(Counters(story), (std::vector<std::string>{"5", "5", "A", "Z"}));

    // The two counters in one run share a single stored value, so it must go from 5 to 6 once; a
    // step for each character would make it 7. After Z comes AA.
    EXPECT_TRUE(story.StepCounters(1));
    EXPECT_EQ(Counters(story), (std::vector<std::string>{"6", "6", "B", "AA"}));
    EXPECT_EQ(std::string(story.GetText()), "n\x1E\x1E x\x1E\r\x1E\r") << "the text stays";
    EXPECT_FALSE(story.m_bSelectionActive);

    const std::unique_ptr<CTextRect> plain(MakeChain("abc\r", 1, CRect(0, 0, 100000, 100000))[0]);
    EXPECT_FALSE(plain->GetBlock()->StepCounters(1));
}

TEST(PlainText, ModesOfFieldsAndBreaks)
{
    const std::unique_ptr<CTextRect> frame(
        MakeChain("a\x1E" "b\t\n\xA0\x1F\vc\rde\r", 1, CRect(0, 0, 100000, 100000))[0]);
    CNewBlock& story = *frame->GetBlock();
    CParagraph& first = *story.m_paragraphs[0];
    first.SplitRunAt(2);
    // With the split at 2 already made, the run from 1 is one character long and the 7 belongs to
    // the counter alone.
    first.m_runs[first.SplitRunAt(1)].m_extra = 7;
    // The modes differ in what stands for the counter, the \v and the inner \r: \xB6 in mode 0,
    // the character itself in mode 1, a space and the character in mode 2. The counter's value 7
    // comes before that mark. The last paragraph end gives nothing.
    const struct {
        int mode;
        const char* text;
    } cases[] = {
        {0, "a7\xB6" "b\xA7 \xB6" "c\xB6" "de"},
        {1, "a7\x1E" "b\xA7 \v" "c\r" "de"},
        {2, "a7 \x1E" "b\xA7  \v" "c \r" "de"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that the old content is replaced, not added to.
        CString text = "old";
        story.GetPlainText(text, c.mode);
        EXPECT_EQ(std::string(text), c.text) << c.mode;
    }
}

TEST(UpdateFields, MergeFieldsAndTheSizeInTheFramesName)
{
    // The digits 012 after \xB5 give size 12, and x000 gives 1 rather than 0. A single digit,
    // letters alone, a missing \xB5 or an empty name leave the sizes as they are.
    const struct {
        const char* name;
        LONG size; // 0: the sizes stay
    } cases[] = {
        {"\xB5" "012!@", 12}, {"\xB5" "x000!@", 1}, {"\xB5" "1!@", 0},
        {"\xB5" "ab!@", 0},   {"012!@", 0},         {"", 0},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CTextRect> frame(MakeChain("a\x0F" "b\rc\r", 1, CRect(0, 0, 100000, 100000))[0]);
        frame->SetInternalName(c.name);
        CNewBlock& story = *frame->GetBlock();
        CParagraph& first = *story.m_paragraphs[0];
        first.SplitRunAt(2);
        first.m_runs[first.SplitRunAt(1)].m_logFont.lfHeight = 20;
        // True whenever the story has a merge field, even if the name gives no size.
        EXPECT_TRUE(story.UpdateFields()) << c.name;
        std::vector<LONG> sizes;
        for (unsigned p = 0; p < story.m_paragraphCount; ++p)
            for (unsigned k = 0; k < story.m_paragraphs[p]->m_runCount; ++k)
                sizes.push_back(story.m_paragraphs[p]->m_runs[k].m_logFont.lfHeight);
        // The four runs are "a", the field, "b\r" and "c\r". A size from the name reaches all of
        // them, the paragraph without a field included.
        const LONG plain = CCharAttr().m_logFont.lfHeight;
        const std::vector<LONG> expected =
            c.size ? std::vector<LONG>(sizes.size(), c.size) : std::vector<LONG>{plain, 20, plain, plain};
        EXPECT_EQ(sizes, expected) << c.name;
    }
    const std::unique_ptr<CTextRect> plain(MakeChain("ab\r", 1, CRect(0, 0, 100000, 100000))[0]);
    EXPECT_FALSE(plain->GetBlock()->UpdateFields()) << "no merge field";
}

struct Look {
    LONG weight;
    COLORREF color;
    bool operator==(const Look&) const = default;
};

// Goes by character, not by run, so the expected looks hold however the runs are cut or merged.
std::vector<Look> Looks(CNewBlock& story, unsigned from, unsigned count)
{
    std::vector<Look> looks;
    for (unsigned i = from; i < from + count; ++i) {
        const CTextPos pos = story.MakeTextPos(i);
        const CCharAttr& attr = story.m_paragraphs[pos.m_paragraph]->GetAttrAt(pos.m_offset);
        looks.push_back({attr.m_logFont.lfWeight, attr.m_color});
    }
    return looks;
}

TEST(ReplaceText, TheReplacementTakesTheLookOfTheMatch)
{
    const COLORREF red = 0x0000FF;
    const std::unique_ptr<CTextRect> frame(MakeChain("xAByz #.\r", 1, CRect(0, 0, 100000, 100000))[0]);
    CNewBlock& story = *frame->GetBlock();
    CParagraph& par = *story.m_paragraphs[0];
    // Splitting from the back lets each attribute land on one character: B becomes red, A bold,
    // and # bold further down.
    par.SplitRunAt(3);
    par.m_runs[par.SplitRunAt(2)].m_color = red;
    par.m_runs[par.SplitRunAt(1)].m_logFont.lfWeight = 700;
    par.SplitRunAt(7);
    par.m_runs[par.SplitRunAt(6)].m_logFont.lfWeight = 700;

    CTextPos pos = story.MakeTextPos(0);
    ASSERT_TRUE(story.ReplaceText("AB", "uvw", pos));
    EXPECT_EQ(std::string(story.GetText()), "xuvwyz #.\r");
    EXPECT_EQ(pos.GetAbsoluteOffset(), 4u);
    // The second letter's look, then the first one's font in its colour.
    EXPECT_EQ(Looks(story, 1, 3), (std::vector<Look>{{0, red}, {700, red}, {700, red}}));
    EXPECT_EQ(Looks(story, 4, 1), (std::vector<Look>{{0, 0}}));

    ASSERT_TRUE(story.ReplaceText("#", "ab", pos));
    EXPECT_EQ(Looks(story, 7, 2), (std::vector<Look>{{700, 0}, {700, 0}})) << "one placeholder, one look";
    EXPECT_EQ(pos.GetAbsoluteOffset(), 9u);

    // AB was replaced above, so nothing matches and the position has to stay where it was.
    CTextPos unchanged = pos;
    EXPECT_FALSE(story.ReplaceText("AB", "z", unchanged));
    EXPECT_EQ(unchanged.GetAbsoluteOffset(), 9u);

    // CR LF ends one paragraph; other codes of outside text are dropped.
    pos = story.MakeTextPos(0);
    // The search starts over from 0 because "yz" stands at 4, before the position reached. Of the
    // nine characters given, \n, 0x0F and 0x1E are dropped and six stay, so the position ends at 4
    // + 6 = 10.
    ASSERT_TRUE(story.ReplaceText("yz", "1\r\n2\x0F\x1E\t\v3", pos));
    EXPECT_EQ(std::string(story.GetText()), "xuvw1\r2\t\v3 ab.\r");
    EXPECT_EQ(story.m_paragraphCount, 2u);
    EXPECT_EQ(pos.GetAbsoluteOffset(), 10u) << "right after the replacement";
}

} // namespace
