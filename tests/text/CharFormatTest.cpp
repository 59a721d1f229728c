// Character attribute changes over the selection: run splitting and
// merging, the end mark's run, bullet and number colours, languages and
// the switch of the text to another character set.
#include "tests/text/StoryEdits.h"
#include "tests/text/TestAppState.h"
#include "text/labels/CNumberIndent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace text_test;

// Members are built in declaration order and destroyed in reverse, so owners must stay above
// story: the constructor passes it to MakeFramedStory, and the frames then outlive the story laid
// out in them.
struct Story {
    FrameSet owners = MakeFrames({CRect(0, 0, 100000, 100000)});
    std::unique_ptr<CNewBlock> story;
    explicit Story(const std::string& text) : story(MakeFramedStory(text, owners)) { story->ReflowAll(); }
    CParagraph& Par(unsigned p) { return *story->m_paragraphs[p]; }
    // Writes the selection straight into the story, without caret moves. The end is exclusive:
    // Select(0, 2, 0, 5) covers offsets 2, 3 and 4. The caret goes to the end of the range, as
    // after a forward selection.
    void Select(unsigned p0, unsigned o0, unsigned p1, unsigned o1)
    {
        story->m_selectionAnchor = PosAt(*story, p0, o0);
        story->m_selectionEnd = PosAt(*story, p1, o1);
        story->m_caret = story->m_selectionEnd;
        story->m_bSelectionActive = TRUE;
    }
    // Drops the selection before placing the caret, so that a format call that follows finds a
    // bare caret and takes its path for no selection.
    void CaretAt(unsigned p, unsigned o)
    {
        story->ClearSelection();
        story->m_bSelectionActive = FALSE;
        story->m_caret = PosAt(*story, p, o);
    }
    // Each run of paragraph p as (start, weight).
    std::vector<std::pair<unsigned, int>> Weights(unsigned p)
    {
        // A run reaches from its start to the next one's, so (0, 400), (2, 700), (5, 400) means
        // that characters 2 to 4 are bold.
        std::vector<std::pair<unsigned, int>> runs;
        for (unsigned k = 0; k < Par(p).m_runCount; ++k)
            runs.emplace_back(Par(p).m_runStarts[k], int(Par(p).m_runs[k].m_logFont.lfWeight));
        return runs;
    }
};

using Runs = std::vector<std::pair<unsigned, int>>;

} // namespace

TEST(CharFormat, BoldSplitsAndMergesRuns)
{
    Story s("abcdefgh\r");
    const int normal = 400;
    // The weight is set by hand because SetBold(FALSE) writes 400. Only with the same weight on
    // both sides can the middle run merge back into its neighbours at the end of the test.
    s.Par(0).m_runs[0].m_logFont.lfWeight = normal;
    s.Select(0, 2, 0, 5);
    s.story->SetBold(TRUE);
    EXPECT_EQ(s.Weights(0), (Runs{{0, normal}, {2, 700}, {5, normal}}));
    // Bold on text that is already bold must neither toggle it nor split the runs further.
    s.story->SetBold(TRUE);
    EXPECT_EQ(s.Weights(0), (Runs{{0, normal}, {2, 700}, {5, normal}}));
    s.story->SetBold(FALSE);
    EXPECT_EQ(s.Weights(0), (Runs{{0, 400}}));
}

TEST(CharFormat, WithoutSelectionOnlyTheEndMarkChanges)
{
    struct Case {
        const char* text;
        // The offset counts within the paragraph and the end mark has one of its own: in "abc\r"
        // offset 3 is the mark, and the second case expects a split exactly there.
        unsigned paragraph, offset;
        Runs expected;
    } cases[] = {
        {"abc\r", 0, 1, {{0, 400}}},                         // mid-text: nothing
        {"abc\r", 0, 3, {{0, 400}, {3, 700}}},               // the end mark's run alone
        {"ab\rcd\r", 0, 2, {{0, 400}}},                      // a paragraph end that is not the story's
    };
    for (const Case& c : cases) {
        Story s(c.text);
        for (unsigned p = 0; p < s.story->m_paragraphCount; ++p)
            s.Par(p).m_runs[0].m_logFont.lfWeight = 400;
        s.CaretAt(c.paragraph, c.offset);
        s.story->SetBold(TRUE);
        EXPECT_EQ(s.Weights(c.paragraph), c.expected) << c.text << " at " << c.offset;
    }
    // An empty story: the typing attributes take the change too.
    Story empty("\r");
    empty.Par(0).m_runs[0].m_logFont.lfWeight = 400;
    empty.CaretAt(0, 0);
    empty.story->SetBold(TRUE);
    // The end mark is the paragraph's only character, so its run starts at 0 and changes weight
    // without a split.
    EXPECT_EQ(empty.Weights(0), (Runs{{0, 700}}));
    EXPECT_EQ(empty.story->m_typingCharAttr.m_logFont.lfWeight, 700);
}

TEST(CharFormat, ColourFollowsNumbersThatHadTheFirstLetterColour)
{
    const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200), green = RGB(0, 150, 0);
    // Gives paragraph p a number label with a colour of its own, independent of its text runs, so
    // that the label and the first letter can be made to agree or differ.
    auto numbered = [&](Story& s, unsigned p, COLORREF labelColour) {
        CNumberIndent label;
        label.SetColor(labelColour);
        s.Par(p).m_parAttr.SetIndent(label);
    };
    {
        Story s("one\rtwo\rthree\r");
        for (unsigned p = 0; p < 3; ++p)
            s.Par(p).m_runs[0].m_color = red;
        numbered(s, 0, red);   // had its first letter's colour
        numbered(s, 1, green); // its own colour
        s.story->SelectAll(FALSE);
        // The first argument chooses which attribute is applied. Here that is the colour, so blue
        // is the value that counts and the zeros around it leave the other attributes alone.
        s.story->ApplyCharFormat(CCharAttr::kColor, nullptr, 0, 0, 0, 0, blue, 0, FALSE, 0, 0, 0, CString());
        // Going through the runs rather than the first one also covers the end marks: a mark left
        // red would show up as a second run.
        for (unsigned p = 0; p < 3; ++p)
            for (unsigned k = 0; k < s.Par(p).m_runCount; ++k)
                EXPECT_EQ(s.Par(p).m_runs[k].m_color, blue) << p << "," << k;
        EXPECT_EQ(s.Par(0).m_parAttr.GetIndent().GetColor(), blue);
        EXPECT_EQ(s.Par(1).m_parAttr.GetIndent().GetColor(), green);
    }
    {
        Story s("one\rtwo\r");
        s.Par(0).m_runs[0].m_color = red;
        numbered(s, 0, red);
        s.Select(0, 1, 1, 2); // misses the first letter
        s.story->ApplyCharFormat(CCharAttr::kColor, nullptr, 0, 0, 0, 0, blue, 0, FALSE, 0, 0, 0, CString());
        // The run splits at offset 1. The "o" before it stays red and so does the label, although
        // label and letter had the same colour: the label follows only when the first letter
        // itself is recoloured.
        EXPECT_EQ(s.Par(0).m_parAttr.GetIndent().GetColor(), red);
        EXPECT_EQ(s.Par(0).m_runs[0].m_color, red);
        EXPECT_EQ(s.Par(0).m_runs[1].m_color, blue);
    }
}

TEST(CharFormat, HyphenationCoversWholeWordsAndLanguageTheSelectedWords)
{
    Story s("one two three\r");
    s.CaretAt(0, 5); // inside "two"
    s.story->ApplyCharFormat(CCharAttr::kFlag2, nullptr, 0, 0, 0, 0, 0, 0, FALSE, 1, 0, 0, CString());
    ASSERT_EQ(s.Par(0).m_runCount, 3u);
    // "two" takes offsets 4 to 6 and the space after it 7, so a run from 4 to 8 holds the word
    // with its trailing space.
    EXPECT_EQ(s.Par(0).m_runStarts[1], 4u);
    EXPECT_EQ(s.Par(0).m_runStarts[2], 8u);
    EXPECT_EQ(s.Par(0).m_runs[1].m_flag2, 1);

    Story l("one two three\r");
    // Only the "w" is selected, yet the middle run alone may take the language; the text before
    // and after keeps 0.
    l.Select(0, 5, 0, 6);
    l.story->SetLanguage(4);
    EXPECT_EQ(l.story->m_typingCharAttr.m_language, 4);
    ASSERT_EQ(l.Par(0).m_runCount, 3u);
    EXPECT_EQ(l.Par(0).m_runs[1].m_language, 4);
    EXPECT_EQ(l.Par(0).m_runs[0].m_language, 0);
    EXPECT_EQ(l.Par(0).m_runs[2].m_language, 0);
}

namespace {

// "Fonts" maps Times New Roman to Times New Roman Cyr.
class FontsState : public TestState {
public:
    using TestState::TestState;
    // The name must match exactly. Any other face gives back the caller's fallback, which is how a
    // font without an entry ends up replaced.
    CString GetFontSubstitute(LPCTSTR name, LPCTSTR fallback) override
    {
        return CString(name) == "Times New Roman" ? CString("Times New Roman Cyr") : CString(fallback);
    }
};

} // namespace

TEST(CharFormat, LanguageCharsetSwitchesOnlyAnsiRunsToAnotherSet)
{
    FontsState state(AppState());
    SetAppState(&state);
    auto faces = [](Story& s) {
        std::vector<std::pair<std::string, int>> out;
        for (unsigned k = 0; k < s.Par(0).m_runCount; ++k) {
            const LOGFONT& lf = s.Par(0).m_runs[k].m_logFont;
            out.emplace_back(lf.lfFaceName, lf.lfCharSet);
        }
        return out;
    };
    auto make = [](Story& s) {
        CParagraph& par = s.Par(0);
        // Cuts the text into "ab", "cd" and "ef" with the end mark: a face that has a substitute,
        // one that has none, and a symbol font with character set 2.
        par.SplitRunAt(2);
        par.SplitRunAt(4);
        std::strcpy(par.m_runs[0].m_logFont.lfFaceName, "Times New Roman");
        std::strcpy(par.m_runs[1].m_logFont.lfFaceName, "Verdana");
        std::strcpy(par.m_runs[2].m_logFont.lfFaceName, "Symbol");
        par.m_runs[2].m_logFont.lfCharSet = 2;
    };
    using Faces = std::vector<std::pair<std::string, int>>;
    Story cyr("abcdef\r");
    make(cyr);
    cyr.story->ApplyLanguageCharset(0x0419); // Russian
    // 204 is the Windows Cyrillic set. The first face has a mapping, Verdana falls back to Arial,
    // and the symbol run keeps both face and set because it was not in set 0.
    EXPECT_EQ(faces(cyr), (Faces{{"Times New Roman Cyr", 204}, {"Arial", 204}, {"Symbol", 2}}));

    Story ansi("abcdef\r");
    make(ansi);
    ansi.story->ApplyLanguageCharset(0x040C); // French: set 0 already
    EXPECT_EQ(faces(ansi), (Faces{{"Times New Roman", 0}, {"Verdana", 0}, {"Symbol", 2}}));
    // The state is a local object, so the global pointer must be reset before it goes out of
    // scope. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    SetAppState(nullptr);
}
