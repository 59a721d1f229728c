/*
 * Checks how a story's text is broken into lines and placed in its frames. A test builds frames
 * and a story, changes paragraph attributes, runs ReflowAll and compares the lines, read back
 * through LinesOf, with a table. Attributes must be set before the reflow, since the expected
 * positions depend on them. Later tests edit a story that is already laid out and look at what the
 * edit touched: the overflow mark, the dirty rectangle and the layout counts. The last one uses a
 * frame that shrinks fonts until a paragraph holds on one line.
 */
#include "tests/text/StoryEdits.h"
#include "text/labels/CBulletIndent.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstring>
#include <functional>

using namespace text_test;

namespace {

// Serves both as a row of expected values and as the record LinesOf reads back. The bottom is
// measured inside the line's own frame, so it starts again at 1000 in a second frame.
struct ExpectedLine {
    std::string chars;
    std::vector<int> xs; // empty: not checked
    int bottom;
    unsigned frame = 0;
};

// Turns control characters into visible escapes, so that a failed comparison shows which break or
// tab ended the line.
std::string Printable(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\v': out += "\\v"; break;
        default: out += ch;
        }
    }
    return out;
}

// The story's lines as (frame, characters, x of each cell, bottom).
std::vector<ExpectedLine> LinesOf(const CNewBlock& story)
{
    std::vector<ExpectedLine> lines;
    for (unsigned f = 0; f < story.m_frameCount; ++f) {
        const CBlock& frame = *story.m_frames[f];
        for (unsigned l = 0; l < frame.m_lineCount; ++l) {
            const CTextLine& line = *frame.m_lines[l];
            ExpectedLine got{"", {}, line.m_bottom, f};
            for (unsigned c = 0; c < line.m_cellCount; ++c) {
                // The tests' text is plain ASCII, so narrowing the cell's character to char loses
                // nothing.
                got.chars += char(line.m_cells[c].m_ch);
                got.xs.push_back(line.m_cells[c].m_x);
            }
            lines.push_back(got);
        }
    }
    return lines;
}

// ASSERT_EQ on the line count leaves only this function: it keeps the loop from indexing past the
// shorter list, while the calling test goes on with its next checks.
void ExpectLines(const CNewBlock& story, const std::vector<ExpectedLine>& expected, const char* name)
{
    const std::vector<ExpectedLine> got = LinesOf(story);
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(Printable(got[i].chars), Printable(expected[i].chars)) << name << ", line " << i;
        EXPECT_EQ(got[i].bottom, expected[i].bottom) << name << ", line " << i;
        EXPECT_EQ(got[i].frame, expected[i].frame) << name << ", line " << i;
        if (!expected[i].xs.empty()) {
            EXPECT_EQ(got[i].xs, expected[i].xs) << name << ", line " << i;
        }
    }
}

// Returns a reference into the story, so a change made through it takes effect at the next reflow.
CParAttr& Attr(CNewBlock& story, unsigned paragraph = 0) { return story.m_paragraphs[paragraph]->m_parAttr; }

// Kind 0 starts the text at the stop. For "bcd", 300 wide, and a stop at 800, kind 1 ends the text
// there, so it starts at 500, and kind 2 centres it, so it starts at 650. Kind 3 puts the decimal
// separator at the stop: "12,5" starts at 600 in French, but at 400 in the C locale, where the
// comma is ordinary text and the whole number ends at 800.
void AddTab(CParAttr& a, int position, int kind)
{
    a.m_tabs[a.m_tabCount].m_position = position;
    a.m_tabs[a.m_tabCount].m_kind = kind;
    ++a.m_tabCount;
}

std::vector<int> Xs(int from, int n)
{
    std::vector<int> xs;
    for (int i = 0; i < n; ++i)
        xs.push_back(from + i * kCellWidth);
    return xs;
}

// Changes the default QLocale of the whole process, which decides the separator a decimal tab
// looks for. The destructor sets the system locale, not the one in force before, so these scopes
// must not be nested.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language, QLocale::AnyTerritory)); }
    ~LocaleScope() { QLocale::setDefault(QLocale::system()); }
};

} // namespace

// Cells of 100 x 1000; a frame 1000 wide and 10000 high unless said.
TEST(LineLayout, PlacesLinesOfFixedCells)
{
    // Read from the settings rather than written as a number, so the row with a default tab of 0
    // holds whatever the setting is; that row also widens its frame to tabSize + 1000 to keep the
    // text on one line.
    const int tabSize = CParAttr::SettingsTabSize();
    struct Case {
        const char* name;
        std::string text;
        // Runs after the story is built and before it is reflowed; nullptr leaves the default
        // attributes.
        std::function<void(CNewBlock&)> setUp;
        // In the justified row, "cc dd ee" takes 800 of 1000, and the 200 left over is shared by
        // its two inner gaps. So "dd" moves from 300 to 400 and "ee" from 600 to 800, while the
        // trailing space hangs at 1000.
        std::vector<ExpectedLine> lines;
        int width = 1000;
        QLocale::Language language = QLocale::French;
    } cases[] = {
        {"break at the last space", "aaaa bbbb cccc\r", nullptr,
         {{"aaaa bbbb ", Xs(0, 10), 1000}, {"cccc\r", Xs(0, 5), 2000}}},
        {"a word that ends on the edge goes down", "aaaa bbbbbb\r", nullptr,
         {{"aaaa ", {}, 1000}, {"bbbbbb\r", {}, 2000}}},
        {"spaces hang past the edge", "aaaaaaaaa    bb\r", nullptr,
         {{"aaaaaaaaa    ", Xs(0, 13), 1000}, {"bb\r", {}, 2000}}},
        {"a word longer than the line is cut where it stops fitting", "abcdefghijkl\r", nullptr,
         {{"abcdefghi", {}, 1000}, {"jkl\r", {}, 2000}}, 950},
        {"left tab", "a\tb\r", [](CNewBlock& s) { AddTab(Attr(s), 600, 0); },
         {{"a\tb\r", {0, 100, 600, 700}, 1000}}},
        {"right tab pulls the text back", "a\tbcd\r", [](CNewBlock& s) { AddTab(Attr(s), 800, 1); },
         {{"a\tbcd\r", {0, 100, 500, 600, 700, 800}, 1000}}},
        {"centred tab pulls by half", "a\tbcd\r", [](CNewBlock& s) { AddTab(Attr(s), 800, 2); },
         {{"a\tbcd\r", {0, 100, 650, 750, 850, 950}, 1000}}},
        {"decimal tab stops at the French comma", "a\t12,5\r", [](CNewBlock& s) { AddTab(Attr(s), 800, 3); },
         {{"a\t12,5\r", {0, 100, 600, 700, 800, 900, 1000}, 1000}}, 2000},
        {"decimal tab: a comma is no separator in C", "a\t12,5\r", [](CNewBlock& s) { AddTab(Attr(s), 800, 3); },
         {{"a\t12,5\r", {0, 100, 400, 500, 600, 700, 800}, 1000}}, 2000, QLocale::C},
        {"decimal tab stops at the point in C", "a\t12.5\r", [](CNewBlock& s) { AddTab(Attr(s), 800, 3); },
         {{"a\t12.5\r", {0, 100, 600, 700, 800, 900, 1000}, 1000}}, 2000, QLocale::C},
        {"stops left of x give way to the default stops", "ab\tc\r",
         [](CNewBlock& s) {
             // After "ab" x is 200, already past the stop at 50, so the tab goes to the next
             // multiple of 300 and "c" lands at 300.
             AddTab(Attr(s), 50, 0);
             Attr(s).m_defaultTab = 300;
         },
         {{"ab\tc\r", {0, 100, 200, 300, 400}, 1000}}},
        {"a default tab of 0 takes the setting", "a\tb\r", [](CNewBlock& s) { Attr(s).m_defaultTab = 0; },
         {{"a\tb\r", {0, 100, tabSize, tabSize + 100}, 1000}}, tabSize + 1000},
        {"a tab stop beyond the frame ends the line", "a\tb\r", [](CNewBlock& s) { AddTab(Attr(s), 1000000000, 1); },
         {{"a", {0}, 1000}, {"\t", {0}, 2000}, {"b\r", {0, 100}, 3000}}},
        {"first-line indent", "aaaa bbbb cccc dddd\r",
         [](CNewBlock& s) {
             // The first line starts at 200 + 300 = 500, and its 15 cells reach the edge at 2000.
             // The next line starts at the left indent alone, 200.
             Attr(s).m_leftIndent = 200;
             Attr(s).m_firstLineIndent = 300;
         },
         {{"aaaa bbbb cccc ", Xs(500, 15), 1000}, {"dddd\r", Xs(200, 5), 2000}}, 2000},
        {"an indent wider than the line places one character a line", "abc\r",
         [](CNewBlock& s) { Attr(s).m_leftIndent = 5000; },
         {{"a", {5000}, 1000}, {"b", {5000}, 2000}, {"c\r", {5000, 5100}, 3000}}},
        {"negative spacing is bounded by the line above", "aa\vbb\vcc\r",
         [](CNewBlock& s) { Attr(s).m_lineSpacing = -5000; },
         {{"aa\v", {}, 1000}, {"bb\v", {}, 1000}, {"cc\r", {}, 1000}}},
        {"negative spacing within the line above", "aa\vbb\r", [](CNewBlock& s) { Attr(s).m_lineSpacing = -300; },
         {{"aa\v", {}, 1000}, {"bb\r", {}, 1700}}},
        {"space before and after between paragraphs", "aa\rbb\r",
         [](CNewBlock& s) {
             // Both spaces count between the paragraphs: 1000 + 200 + 300 + 1000 gives the second
             // bottom of 2500.
             Attr(s, 0).m_spaceAfter = 200;
             Attr(s, 1).m_spaceBefore = 300;
         },
         {{"aa\r", {}, 1000}, {"bb\r", {}, 2500}}},
        {"breaks and paragraph ends are never justified", "aa bb\vcc dd ee ff gg\r",
         [](CNewBlock& s) { Attr(s).m_alignment = CParAttr::kJustified; },
         {{"aa bb\v", Xs(0, 6), 1000},
          {"cc dd ee ", {0, 100, 200, 400, 500, 600, 800, 900, 1000}, 2000},
          {"ff gg\r", Xs(0, 6), 3000}}},
        {"right and centred lines", "ab\rcd\r",
         [](CNewBlock& s) {
             // The end mark is left out of the width: "ab" is 200 wide and starts at 1000 - 200 =
             // 800, which puts the mark at 1000, outside the frame. The centred "cd" starts at
             // (1000 - 200) / 2 = 400.
             Attr(s, 0).m_alignment = CParAttr::kRight;
             Attr(s, 1).m_alignment = CParAttr::kCentred;
         },
         {{"ab\r", {800, 900, 1000}, 1000}, {"cd\r", {400, 500, 600}, 2000}}},
    };
    for (const Case& c : cases) {
        // Must live until after ReflowAll, because the separator is looked up during layout.
        LocaleScope locale(c.language);
        FrameSet owners = MakeFrames({CRect(0, 0, c.width, 10000)});
        auto story = MakeFramedStory(c.text, owners);
        if (c.setUp)
            c.setUp(*story);
        story->ReflowAll();
        ExpectLines(*story, c.lines, c.name);
    }
}

TEST(LineLayout, LabelTakesThePlaceOfTheFirstLineIndent)
{
    FrameSet owners = MakeFrames({CRect(0, 0, 2000, 10000)});
    auto story = MakeFramedStory("aaaa bbbb cccc dddd\r", owners);
    CParAttr& a = Attr(*story);
    a.m_leftIndent = 200;
    a.m_firstLineIndent = 300; // not used with a label
    CBulletIndent bullet;
    bullet.m_labelIndent = 100;
    // With this width the label reaches 200 + 600 = 800, past left indent plus label indent, 300,
    // so the label's width decides where the first line starts. The second line starts at 300.
    bullet.m_glyph.m_width = 600;
    // The width above is set by hand. Giving the label the run's height marks it as measured
    // already, so the layout keeps 600, on which the expected x of 800 rests.
    bullet.m_charAttr.m_logFont.lfHeight = story->m_paragraphs[0]->m_runs[0].m_logFont.lfHeight; // measured
    a.SetIndent(bullet);
    story->ReflowAll();
    // First line at max(left + label indent, left indent + label width).
    ExpectLines(*story, {{"aaaa bbbb ", Xs(800, 10), 1000}, {"cccc dddd\r", Xs(300, 10), 2000}}, "bullet");
    // The glyph's x counts from the start of the line's text: -600 from 800 puts it at the left
    // indent, 200.
    EXPECT_EQ(static_cast<const CBulletIndent&>(a.GetIndent()).m_glyph.m_x, 200 - 800);
}

TEST(LineLayout, FrameBreaksAndLinkedFramesAndOverflow)
{
    {
        FrameSet owners = MakeFrames({CRect(0, 0, 1000, 5000), CRect(0, 0, 1000, 5000)});
        auto story = MakeFramedStory("aa\nbb\r", owners);
        story->ReflowAll();
        ExpectLines(*story, {{"aa\n", {}, 1000, 0}, {"bb\r", {}, 1000, 1}}, "frame break, two frames");
        EXPECT_FALSE(owners[1].HasOverflow());
    }
    {
        FrameSet owners = MakeFrames({CRect(0, 0, 1000, 5000)});
        auto story = MakeFramedStory("aa\nbb\r", owners);
        story->ReflowAll();
        // With no frame left to move on to, the line after the break is placed just below this
        // one: 5000 + 1 + 1000 = 6001. That puts it out of the frame, which raises the overflow
        // mark.
        ExpectLines(*story, {{"aa\n", {}, 1000}, {"bb\r", {}, 6001}}, "frame break in the last frame");
        EXPECT_TRUE(owners[0].HasOverflow());
    }
    {
        // A height of 2500 holds two lines; a third would end at 3000.
        FrameSet owners = MakeFrames({CRect(0, 0, 1000, 2500), CRect(0, 0, 1000, 2500), CRect(0, 0, 1000, 2500)});
        auto story = MakeFramedStory("aaaa\vbbbb\vcccc\vdddd\r", owners);
        story->ReflowAll();
        ExpectLines(*story,
                    {{"aaaa\v", {}, 1000, 0}, {"bbbb\v", {}, 2000, 0}, {"cccc\v", {}, 1000, 1}, {"dddd\r", {}, 2000, 1}},
                    "the first line that does not fit moves on");
        // The text runs out in the second frame, and the third stays linked with no lines.
        EXPECT_EQ(story->m_frames[2]->m_lineCount, 0u);
        for (int f = 0; f < 3; ++f)
            EXPECT_FALSE(owners[size_t(f)].HasOverflow()) << f;
    }
    {
        FrameSet owners = MakeFrames({CRect(100, 200, 1100, 2700)});
        auto story = MakeFramedStory("aaaa\vbbbb\vcccc\r", owners);
        story->ReflowAll();
        EXPECT_TRUE(owners[0].HasOverflow());
        EXPECT_EQ(owners[0].TakeDirtyRect(), CRect(100, 200, 1100, 2700)); // the mark changed
        // Removing the last line's characters clears it.
        story->m_caret = PosAt(*story, 0, 14);
        // Position 14 is just before the end mark. Five deletions take "cccc" and the line break
        // before it, leaving two lines that end at 2000, within the height of 2500.
        for (int i = 0; i < 5; ++i)
            DeleteBefore(*story);
        EXPECT_EQ(story->m_frames[0]->m_lineCount, 2u);
        EXPECT_FALSE(owners[0].HasOverflow());
    }
}

// The frame's rectangle is at (1000, 2000); bands are in its parent's units.
TEST(LineLayout, RepaintsOnlyWhatChanged)
{
    FrameSet owners = MakeFrames({CRect(1000, 2000, 2000, 12000)});
    auto story = MakeFramedStory("aaaa\rbbbb bbbb\rcc\r", owners);
    story->ReflowAll();
    // Empties the rectangle gathered by the first reflow, so the checks below see only what the
    // typing marked.
    owners[0].TakeDirtyRect();

    // A letter typed at the end of a left-aligned line: from the cell before.
    story->m_caret = PosAt(*story, 0, 4);
    TypeCell(*story, 'a', kCellWidth);
    // The new cell is at x 400 and the band starts one cell earlier, at 300. It runs to the
    // frame's right edge and is one line high.
    EXPECT_EQ(owners[0].TakeDirtyRect(), CRect(1000 + 300, 2000, 2000, 3000));

    // A letter that moves the line break: both lines, whole.
    story->m_caret = PosAt(*story, 1, 9);
    // The word would now end at 900 + 100 = 1000, exactly on the edge, and a word that touches the
    // edge goes down.
    TypeCell(*story, 'b', kCellWidth);
    ExpectLines(*story, {{"aaaaa\r", {}, 1000}, {"bbbb ", {}, 2000}, {"bbbbb\r", {}, 3000}, {"cc\r", {}, 4000}},
                "moved break");
    // The band covers three lines, not two: "cc" was pushed from 3000 to 4000 and has to be
    // repainted as well. In the parent's units that is 2000 + 1000 to 2000 + 4000.
    EXPECT_EQ(owners[0].TakeDirtyRect(), CRect(1000, 3000, 2000, 6000));
}

TEST(LineLayout, TypingLaysOutItsParagraphAndStops)
{
    // High enough for all 90 lines, 90000 in total, so overflow plays no part in the counts.
    FrameSet owners = MakeFrames({CRect(0, 0, 1000, 100000)});
    std::string text;
    for (int p = 0; p < 30; ++p)
        text += "aaaa bbbb cccc dddd ee\r"; // three lines
    auto story = MakeFramedStory(text, owners);
    story->ReflowAll();
    story->m_layoutCounts = {};
    story->m_caret = PosAt(*story, 20, 2);
    TypeCell(*story, 'x', kCellWidth);
    // The edited paragraph still has three lines; two more are allowed for finding out that the
    // rest has not moved. Laying out the whole story would count about 90.
    EXPECT_LE(story->m_layoutCounts.lines, 3 + 2);
    EXPECT_EQ(story->m_layoutCounts.frames, 1);
    FrameSet copyOwners = MakeFrames({CRect(0, 0, 1000, 100000)});
    // A full reflow of a copy is the reference: stopping early must give the same layout as doing
    // all the work.
    auto copy = CopyStory(*story, copyOwners);
    copy->ReflowAll();
    EXPECT_EQ(LayoutDifference(*story, *copy), "");
}

namespace {

// A frame that fits its paragraphs on their lines, as while merge values
// are shown.
class FittingFrame : public TestFrame {
public:
    using TestFrame::TestFrame;
    BOOL FitsLinesToMergeValues() const override { return TRUE; }
};

} // namespace

TEST(LineLayout, FittingLowersTheParagraphsSizesUntilItHoldsOnOneLine)
{
    // The first width can be met by shrinking the font, the second cannot be met at all.
    for (int width : {3000000, 0}) {
        FrameSet owners;
        owners.frames.push_back(std::make_unique<FittingFrame>(CRect(0, 0, width, 10000000)));
        auto story = MakeFramedStory("Pochettes et cartes\rx\r", owners);
        CCharAttr& run = story->m_paragraphs[0]->m_runs[0];
        std::strcpy(run.m_logFont.lfFaceName, "Liberation Sans");
        run.m_logFont.lfHeight = 40;
        CTextLine& unfitted = *story->m_frames[0]->m_lines[0];
        // Stops before the last cell, the end mark. Written as c + 1 so that a count of zero does
        // not wrap round.
        for (unsigned c = 0; c + 1 < unfitted.m_cellCount; ++c) {
            CCharNewText& cell = unfitted.m_cells[c];
            ASSERT_TRUE(MeasureCellWithFont(run, cell.m_ch, cell.m_width, cell.m_height, cell.m_descent));
        }
        story->ReflowAll();
        const CBlock& frame = *story->m_frames[0];
        if (width > 0) {
            ASSERT_EQ(frame.m_lineCount, 2u);
            const CTextLine& line = *frame.m_lines[0];
            // 19 characters and the end mark: the whole paragraph is on one line, and the second
            // line belongs to "x".
            EXPECT_EQ(line.m_cellCount, 20u);
            EXPECT_LT(run.m_logFont.lfHeight, 40);
            // The size must stop above the floor of 1, which shows that the shrinking ended
            // because the text fitted.
            EXPECT_GT(run.m_logFont.lfHeight, 1);
            EXPECT_LE(line.GetWidth(), width);
        } else {
            // Nothing can fit: the sizes stop at 1 point and the lines break.
            EXPECT_EQ(run.m_logFont.lfHeight, 1);
            EXPECT_GT(frame.m_lineCount, 2u);
        }
    }
}
