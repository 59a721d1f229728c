// Font sizes of a whole story: scaling by a factor, stepping until the text
// fits its frame, shrinking the lines that are too wide.
#include "tests/text/StoryEdits.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using text_test::TypedFrame;

namespace {

std::vector<LONG> RunSizes(const CNewBlock& story)
{
    std::vector<LONG> sizes;
    for (unsigned p = 0; p < story.m_paragraphCount; ++p)
        for (unsigned k = 0; k < story.m_paragraphs[p]->m_runCount; ++k)
            sizes.push_back(story.m_paragraphs[p]->m_runs[k].m_logFont.lfHeight);
    return sizes;
}

LONG FirstSize(const CNewBlock& story, unsigned p) { return story.m_paragraphs[p]->m_runs[0].m_logFont.lfHeight; }

} // namespace

TEST(StorySizes, ScalingTakesTheNearestPointHalvesDown)
{
    struct Case {
        LONG size;
        double factor;
        LONG expected;
    } cases[] = {{12, 2.0, 24}, {12, 0.5, 6}, {12, 1.0, 12}, {5, 0.5, 2}, {7, 0.5, 3}, {12, 0.01, 1},
                 {3000, 2.0, CCharAttr::kMaxPoints}, {12, 1.5, 18}, {17, 1.5, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(CNewBlock::ScaledFontSize(c.size, c.factor), c.expected) << c.size << " x " << c.factor;

    // A paragraph scaled and scaled back, ten times, keeps every size.
    auto frame = TypedFrame("un\rdeux", CRect(0, 0, 4000000, 2000000));
    CNewBlock& story = *frame->GetBlock();
    for (int i = 0; i < 10; ++i) {
        story.ScaleParagraphFont(1, 2.0);
        EXPECT_EQ(FirstSize(story, 1), 24);
        story.ScaleParagraphFont(1, 0.5);
    }
    EXPECT_EQ(RunSizes(story), (std::vector<LONG>{12, 12}));

    // Useless factors change nothing.
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        story.ScaleParagraphFont(0, bad);
        EXPECT_EQ(FirstSize(story, 0), 12) << bad;
    }
}

TEST(StorySizes, FitTextSizeStepsUntilTheTextJustFits)
{
    // A roomy frame grows until one more point would overflow.
    auto roomy = TypedFrame("Un texte court", CRect(0, 0, 6000000, 3000000));
    CNewBlock& story = *roomy->GetBlock();
    const int grown = story.FitTextSize(0);
    EXPECT_GT(grown, 0);
    EXPECT_FALSE(roomy->HasOverflow());
    story.AddToFontSizes(1);
    EXPECT_TRUE(roomy->HasOverflow()) << "one point more overflows";
    story.AddToFontSizes(-1 - grown);
    EXPECT_EQ(RunSizes(story), (std::vector<LONG>{12}));

    // An overflowing frame shrinks until the text fits.
    auto tight = TypedFrame("Un texte\rbien trop long\rpour ce cadre", CRect(0, 0, 4000000, 500000));
    CNewBlock& text = *tight->GetBlock();
    ASSERT_TRUE(tight->HasOverflow());
    const int shrunk = text.FitTextSize(0);
    EXPECT_LT(shrunk, 0);
    EXPECT_TRUE(!tight->HasOverflow() || FirstSize(text, 0) < 4);
    text.AddToFontSizes(-shrunk);
    EXPECT_EQ(RunSizes(text), (std::vector<LONG>{12, 12, 12}));
}

TEST(StorySizes, ShrinkToFitPerParagraphOrWholeStory)
{
    // Paragraph 0 fits, 1 is much too wide, 2 a little; lines never wrap
    // in a frame whose name is not asked here, so a long word stays whole.
    const char* text = "ab\rAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\rAAAAAAAAAAAAAAAAAAAAAAAAAA";
    auto perParagraph = TypedFrame(text, CRect(0, 0, 6000000, 6000000));
    CNewBlock& a = *perParagraph->GetBlock();
    EXPECT_TRUE(a.ShrinkToFit(0, 4));
    EXPECT_EQ(FirstSize(a, 0), 12) << "a paragraph that fits stays";
    EXPECT_LT(FirstSize(a, 1), FirstSize(a, 2)) << "each paragraph by its own factor";
    EXPECT_LT(FirstSize(a, 2), 12);

    auto whole = TypedFrame(text, CRect(0, 0, 6000000, 6000000));
    CNewBlock& b = *whole->GetBlock();
    EXPECT_TRUE(b.ShrinkToFit(1, 4));
    EXPECT_EQ(FirstSize(b, 0), FirstSize(b, 1)) << "one factor for all";
    EXPECT_EQ(FirstSize(b, 1), FirstSize(b, 2));
    EXPECT_LT(FirstSize(b, 0), 12);

    // Sizes at the minimum stay; a story that fits is left alone.
    auto small = TypedFrame(text, CRect(0, 0, 6000000, 6000000));
    EXPECT_FALSE(small->GetBlock()->ShrinkToFit(0, 12));
    EXPECT_EQ(RunSizes(*small->GetBlock()), (std::vector<LONG>{12, 12, 12}));
    auto fits = TypedFrame("ab\rcd", CRect(0, 0, 6000000, 6000000));
    EXPECT_FALSE(fits->GetBlock()->ShrinkToFit(1, 4));
}
