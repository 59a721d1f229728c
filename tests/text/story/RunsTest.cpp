// Character-attribute runs of a paragraph, the attribute records and the
// story's vector.
#include "app/CTavixApp.h"
#include "tests/text/StoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every record made here has the same height and face, so two of them differ only by the weight
// and link passed in.
CCharAttr RunAttr(int weight, const char* link = "")
{
    CCharAttr a;
    a.m_logFont.lfHeight = 12;
    a.m_logFont.lfWeight = weight;
    std::strcpy(a.m_logFont.lfFaceName, "Arial");
    a.SetLink(link);
    return a;
}

const CCharAttr kPlain = RunAttr(400);
const CCharAttr kBold = RunAttr(700);

// A paragraph of `chars` characters and its end mark, all plain.
CParagraph PlainParagraph(unsigned chars)
{
    // A new paragraph already holds its end mark, so its length is 1 before the loop and `chars` +
    // 1 after it. FindRun must come first, as it selects the run that GrowAtCurrentRun lengthens.
    CParagraph p(CParAttr(), kPlain);
    p.FindRun(0);
    for (unsigned i = 0; i < chars; ++i)
        p.GrowAtCurrentRun();
    return p;
}

// Types one character of attr at offset as the typing code does: grows the
// run it falls in when the attributes match, else inserts a run.
void TypeAt(CParagraph& p, unsigned offset, const CCharAttr& attr)
{
    // FindRun does two jobs: it returns the attributes in force at the offset and makes that run
    // the current one, which the calls below then work on. Neither branch merges, so a test sees
    // the raw runs until it calls MergeRuns.
    if (p.FindRun(offset) == attr)
        p.GrowAtCurrentRun();
    else
        p.InsertRun(offset, attr);
}

// The start offsets show the whole run structure, including empty runs, which appear as the same
// offset twice in a row.
std::vector<unsigned> Starts(const CParagraph& p)
{
    std::vector<unsigned> out;
    for (unsigned k = 0; k < p.m_runCount; ++k)
        out.push_back(p.GetRunStart(k));
    return out;
}

} // namespace

TEST(Runs, ACharacterOfNewAttributesMidRunSplitsItInThree)
{
    CParagraph p = PlainParagraph(6); // "abcdef\r"
    // The single run 0 to 6 is cut at 3: plain 0 to 2, bold 3, and plain 4 to 7 with the end mark
    // moved on by one.
    TypeAt(p, 3, kBold);
    EXPECT_EQ(Starts(p), (std::vector<unsigned>{0, 3, 4}));
    EXPECT_EQ(p.m_length, 8u);
    EXPECT_TRUE(p.m_runs[0] == kPlain && p.m_runs[1] == kBold && p.m_runs[2] == kPlain);
    // No two neighbours are equal, so merging must change nothing.
    p.MergeRuns();
    EXPECT_EQ(Starts(p), (std::vector<unsigned>{0, 3, 4}));

    // The old attributes typed again after the bold character join the
    // plain run that follows it.
    TypeAt(p, 4, kPlain);
    p.MergeRuns();
    EXPECT_EQ(Starts(p), (std::vector<unsigned>{0, 3, 4}));
    EXPECT_EQ(p.m_length, 9u);
    CCharAttr got;
    // GetRunAt counts from the given offset to the end of the run, not the whole run: the plain
    // run covers 4 to 8, five characters, but from 5 only four are left.
    EXPECT_EQ(p.GetRunAt(5, got), 4u); // offsets 5 to 8, the end mark included
    EXPECT_TRUE(got == kPlain);
    EXPECT_EQ(p.GetRunAt(3, got), 1u);
    EXPECT_TRUE(got == kBold);
}

TEST(Runs, InsertingAtARunStartLeavesAnEmptyRunThatMergingRemoves)
{
    CParagraph p = PlainParagraph(6);
    TypeAt(p, 3, kBold);
    TypeAt(p, 4, kPlain); // plain 0-2, bold 3, plain 4-
    const CCharAttr italic = [] {
        CCharAttr a = kPlain;
        a.m_logFont.lfItalic = 1;
        return a;
    }();
    // The insertion splits the bold run in three even though nothing lies before the offset: an
    // empty bold run at 3, the italic one at 3, and the old bold character pushed to 4.
    TypeAt(p, 3, italic); // at the start of the bold run
    EXPECT_EQ(Starts(p), (std::vector<unsigned>{0, 3, 3, 4, 5}));
    EXPECT_TRUE(p.m_runs[p.m_currentRun] == italic);
    p.MergeRuns();
    // The empty run is dropped and the current index falls from 2 to 1, so it still names the
    // italic run. Left at 2, it would point at the bold one and the next typed character would
    // take the wrong look.
    EXPECT_EQ(Starts(p), (std::vector<unsigned>{0, 3, 4, 5}));
    EXPECT_TRUE(p.m_runs[p.m_currentRun] == italic);
    EXPECT_EQ(p.m_currentRun, 1u);
}

TEST(Runs, EqualNeighboursJoinButALinkKeepsRunsApart)
{
    struct Case {
        const char* name;
        CCharAttr second;
        unsigned runsAfterMerge;
    } cases[] = {
        {"same attributes", kPlain, 1},
        {"another link", RunAttr(400, "https://exemple.fr"), 2},
        {"another weight", kBold, 2},
    };
    for (const Case& c : cases) {
        CParagraph p = PlainParagraph(4);
        // The split itself leaves two runs with equal attributes; the next line then gives the
        // second one the look under test.
        const unsigned k = p.SplitRunAt(2);
        p.m_runs[k] = c.second;
        // The current run is set to the one that disappears when both are equal, so merging has to
        // bring the index back inside the remaining runs.
        p.m_currentRun = k;
        p.MergeRuns();
        EXPECT_EQ(p.m_runCount, c.runsAfterMerge) << c.name;
        EXPECT_LT(p.m_currentRun, p.m_runCount) << c.name;
    }
}

TEST(Runs, VectorsGrowByHalfBeforeTheyFill)
{
    // n runs of alternating weights, one character each, then the end mark.
    auto withRuns = [](unsigned n) {
        // The runs are written straight into the slots, past the code that makes the vectors grow,
        // so n may not exceed the first capacity of 10. The alternating weights keep neighbours
        // different, and the last run also covers the end mark.
        CParagraph p(CParAttr(), kPlain);
        for (unsigned k = 0; k < n; ++k) {
            p.m_runs[k] = k % 2 ? kBold : kPlain;
            p.m_runStarts[k] = k;
        }
        p.m_runCount = n;
        p.m_length = n + 1;
        return p;
    };
    struct Case {
        const char* name;
        unsigned runs;
        bool split;
        unsigned runsAfter;
    } cases[] = {
        {"9 runs, inserting", 9, false, 11},
        {"8 runs, inserting (no slot would be left)", 8, false, 10},
        {"8 runs, splitting", 8, true, 9},
        {"7 runs, inserting", 7, false, 9},
    };
    for (const Case& c : cases) {
        CParagraph p = withRuns(c.runs);
        ASSERT_EQ(p.m_runCount, c.runs) << c.name;
        ASSERT_EQ(p.m_runs.GetSize(), 10u) << c.name;
        if (c.split) {
            // A split at the very start of a run still adds one, so 8 runs become 9.
            p.SplitRunAt(0);
        } else {
            p.FindRun(0);
            // Weight 500 occurs in no existing run. An insertion always adds two runs here: the
            // new one and the rest of the run it cuts.
            p.InsertRun(0, RunAttr(500));
        }
        EXPECT_EQ(p.m_runCount, c.runsAfter) << c.name;
        // Growth is decided as if two runs were coming and one slot had to stay free, for a split
        // as well as for an insertion. With 7 runs, 7 + 2 = 9 still fits in 10; with 8, 8 + 2 = 10
        // would fill it, so the capacity goes to 10 + 5 = 15.
        const unsigned expected = c.runs == 7 ? 10u : 15u;
        EXPECT_EQ(p.m_runs.GetSize(), expected) << c.name;
        EXPECT_EQ(p.m_runStarts.GetSize(), expected) << c.name;
        EXPECT_GE(p.m_runs.GetSize(), p.m_runCount + 1) << c.name;
    }
}

TEST(Runs, CloneKeepsASpareSlotAndTheCopyOwnsItsLabel)
{
    CParagraph p = PlainParagraph(3);
    // Both vectors are cut to the one run in use, leaving no free slot, so the copy has to make
    // its own spare: capacity 2 for 1 run.
    p.m_runs.SetSize(1);
    p.m_runStarts.SetSize(1);
    std::unique_ptr<CParagraph> copy(p.Clone());
    EXPECT_EQ(copy->m_runs.GetSize(), 2u);
    EXPECT_EQ(copy->m_length, 4u);
    EXPECT_NE(&copy->m_parAttr.GetIndent(), &p.m_parAttr.GetIndent());
}

TEST(Vector, AnIndexBeyondTheCapacityIsRefused)
{
    Vector<unsigned> v(3, 7u);
    EXPECT_EQ(v[2], 7u);
    // The first index past the end, equal to the size, already throws.
    EXPECT_THROW(v[3], CInvalidArgException);
    // Growing keeps the old elements and sets the new ones to zero, not to the 7 given at
    // construction. At size 0 even index 0 is refused.
    v.SetSize(5);
    EXPECT_EQ(v[2], 7u);
    EXPECT_EQ(v[4], 0u);
    v.SetSize(0);
    EXPECT_EQ(v.GetSize(), 0u);
    EXPECT_THROW(v[0], CInvalidArgException);
}

TEST(ParAttr, ADeletedCopyLeavesTheOriginalsLabel)
{
    CParAttr original;
    const CIndent* label = &original.GetIndent();
    {
        // Both ways of copying must give a label of their own. These two records are destroyed at
        // the end of the block, and with a shared label the original would then be left pointing
        // at a deleted object, which the checks after the block would read.
        CParAttr copy(original);
        CParAttr assigned;
        assigned = original;
        EXPECT_NE(&copy.GetIndent(), label);
        EXPECT_NE(&assigned.GetIndent(), label);
    }
    EXPECT_EQ(&original.GetIndent(), label);
    EXPECT_EQ(original.GetIndent().GetKind(), 0);
    EXPECT_EQ(original.m_defaultTab, 1000000); // "TabSize" without settings
    EXPECT_EQ(original.m_alignment, CParAttr::kLeft);
}

TEST(ParAttr, EachMaskBitChangesExactlyItsField)
{
    Vector<CTab> tabs(5);
    tabs[0] = CTab{500000, 1};
    const CNormalIndent label;
    // The fields as numbers, the label by its address.
    auto fields = [](const CParagraph& p) {
        const CParAttr& a = p.m_parAttr;
        // The order of this list follows the mask bits, so field f belongs to bit f. The tab count
        // and the first tab are folded into one number because a single bit changes both.
        return std::vector<long long>{a.m_firstLineIndent, a.m_leftIndent, a.m_rightIndent, a.m_spaceBefore,
                                      a.m_spaceAfter,      a.m_lineSpacing, a.m_alignment,  a.m_defaultTab,
                                      a.m_tabCount * 10 + (a.m_tabs[0] == CTab{500000, 1}),
                                      (long long)(intptr_t)&a.GetIndent()};
    };
    for (int bit = 0; bit < 10; ++bit) {
        // Each bit starts from a fresh paragraph, so changes cannot pile up. The values passed
        // must all differ from the defaults, or a field that was set would look untouched.
        CParagraph p(CParAttr(), kPlain);
        const std::vector<long long> before = fields(p);
        p.ApplyParAttrChange(11, 12, 13, 14, 15, 16, 3, 1, 17, tabs, &label, 1 << bit);
        const std::vector<long long> after = fields(p);
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ(before[f] != after[f], f == bit) << "mask bit " << bit << ", field " << f;
    }
}

TEST(CharAttr, EachMaskBitChangesExactlyItsField)
{
    LOGFONT entry;
    // The face name and character set are the only parts of the entry filled in, and they count as
    // one field below. The copied name must end within LF_FACESIZE, which the strlen check
    // confirms.
    std::memset(entry.lfFaceName, 'Z', LF_FACESIZE); // no terminator: the copy adds one
    entry.lfCharSet = 238;
    auto fields = [](const CCharAttr& a) {
        // The low four bits of m_flags hold two separate fields, masks 3 and 12, so changing one
        // pair must leave the other alone.
        return std::vector<std::string>{std::to_string(a.m_logFont.lfWeight),
                                        std::string(a.m_logFont.lfFaceName) + "/" +
                                            std::to_string(a.m_logFont.lfCharSet),
                                        std::to_string(a.m_logFont.lfItalic),
                                        std::to_string(a.m_logFont.lfHeight),
                                        std::to_string(a.m_logFont.lfUnderline),
                                        std::to_string(a.m_flags & 3),
                                        std::to_string(a.m_flags & 12),
                                        std::to_string(a.m_color),
                                        std::to_string(a.m_highlightColor),
                                        std::to_string(a.m_highlight),
                                        std::to_string(a.m_flag2),
                                        std::to_string(a.m_extra),
                                        std::string(a.m_link)};
    };
    // These are in the order of the fields above; the gaps at 0x800, 0x2000 and 0x4000 are bits
    // that change nothing.
    const int bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x1000, 0x8000};
    for (int i = 0; i < 13; ++i) {
        CCharAttr a = kPlain;
        a.m_flags = 0x10; // a bit outside case and position stays
        const std::vector<std::string> before = fields(a);
        CCharAttr::ApplyChange(bits[i], a, &entry, 1, 1, 1, 30, 0x020000FF, 0x0200FF00, TRUE, 1, 0xF, 21,
                               "lien");
        const std::vector<std::string> after = fields(a);
        for (int f = 0; f < 13; ++f)
            EXPECT_EQ(before[f] != after[f], f == i) << "mask " << std::hex << bits[i] << ", field " << f;
        EXPECT_EQ(a.m_flags & 0x10, 0x10);
        EXPECT_LT(std::strlen(a.m_logFont.lfFaceName), size_t(LF_FACESIZE));
    }
    // All three unused bits are set together with a full set of new values, and the record must
    // still compare equal.
    CCharAttr untouched = kPlain;
    CCharAttr::ApplyChange(0x0800 | 0x2000 | 0x4000, untouched, &entry, 1, 1, 1, 30, 1, 1, TRUE, 1, 0xF, 21, "x");
    EXPECT_TRUE(untouched == kPlain);
}

TEST(ParAttr, ANewRecordTakesTheTabSizeSetting)
{
    // The app is not passed on: a CParAttr picks up the setting while it is being constructed, so
    // the app must exist and hold its tab size before the record is made.
    CTavixApp app;
    app.m_defaults.m_tabSize = 450000;
    const CParAttr attr;
    EXPECT_EQ(attr.m_defaultTab, 450000);
    CParAttr copy(attr);
    EXPECT_EQ(copy.m_defaultTab, 450000);
}
