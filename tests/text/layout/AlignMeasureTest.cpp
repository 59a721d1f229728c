// Alignment, width and cell insertion of a laid-out line, and measuring
// characters and break marks with the fonts of the test machine.
#include "tests/text/StoryFixture.h"
#include "text/layout/MeasureContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace text_test;

namespace {

std::vector<int> CellXs(const CTextLine& line)
{
    std::vector<int> xs;
    for (unsigned i = 0; i < line.m_cellCount; ++i)
        xs.push_back(line.GetCell(i).m_x);
    return xs;
}

CCharAttr MeasureAttr(const char* face, int points, BYTE charSet = 0)
{
    CCharAttr attr;
    std::strcpy(attr.m_logFont.lfFaceName, face);
    attr.m_logFont.lfHeight = points;
    attr.m_logFont.lfWeight = 400;
    attr.m_logFont.lfCharSet = charSet;
    return attr;
}

} // namespace

TEST(LineAlign, EachAlignmentMovesTheCellsAsItShould)
{
    struct Case {
        const char* name;
        std::string chars;
        int alignment;
        std::vector<int> xs;
    };
    // Cells of width 100; available 1000.
    const Case cases[] = {
        {"left", "ab \r", 1, {0, 100, 200, 300}},
        {"unknown alignment", "ab \r", 9, {0, 100, 200, 300}},
        {"right, trailing blanks moved too", "ab \r", 0, {800, 900, 1000, 1100}},
        {"centred", "abc\r", 3, {350, 450, 550, 650}},
        // slack 1000 - 500 = 500 over 200 of spaces: factor 3.5.
        {"justified", "a b c\r", 2, {0, 100, 450, 550, 900, 1000}},
        // Only the space after the tab stretches: slack 300, factor 4.
        {"justified after a tab", "a b\tc d\r", 2, {0, 100, 200, 300, 400, 500, 900, 1000}},
        {"justified without a space", "abc\r", 2, {0, 100, 200, 300}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CNewBlock> story = MakeStory({{c.chars}});
        CTextLine& line = *story->m_frames[0]->GetLine(0);
        line.Align(1000, c.alignment, 0, 0);
        EXPECT_EQ(CellXs(line), c.xs) << c.name;
    }
}

TEST(LineAlign, LinesEndingInABreakStayUnjustifiedWhenTheLayoutAsks)
{
    // The layout aligns such lines as left: a line break or frame break
    // last leaves the spaces as they are; a justified call on a line whose
    // spaces are all trailing moves nothing.
    for (char end : {'\n', '\v', '\r'}) {
        std::unique_ptr<CNewBlock> story = MakeStory({{std::string("ab  ") + end + "\r"}});
        CTextLine& line = *story->m_frames[0]->GetLine(0);
        line.m_cellCount = 5; // the line ends with its break
        const std::vector<int> before = CellXs(line);
        line.Align(1000, 2, 0, 0);
        EXPECT_EQ(CellXs(line), before) << int(end);
    }
}

TEST(LineWidth, AFinalParagraphEndOrLineBreakDoesNotCount)
{
    const std::pair<std::string, int> cases[] = {{"abc\r", 300}, {"ab\v", 200}, {"ab\n", 300}, {"ab ", 300}};
    for (const auto& [chars, width] : cases) {
        std::unique_ptr<CNewBlock> story = MakeStory({{"x\r"}});
        CTextLine* line = MakeLine(story->m_frames[0], 0, chars, 1000);
        EXPECT_EQ(line->GetWidth(), width) << chars;
        delete line;
    }
}

TEST(LineCells, InsertionMovesTheCellsUpAndGrowsTheCapacityByHalf)
{
    std::unique_ptr<CNewBlock> story = MakeStory({{"ac\r"}});
    CTextLine& line = *story->m_frames[0]->GetLine(0);
    line.InsertCell('b', 50, 1, 900, 100);
    ASSERT_EQ(line.m_cellCount, 4u);
    EXPECT_EQ(line.GetCell(1).m_ch, 'b');
    EXPECT_EQ(line.GetCell(1).m_width, 50);
    EXPECT_EQ(line.GetCell(2).m_ch, 'c');
    EXPECT_EQ(line.GetCell(2).m_x, 200); // x stays for the layout to set
    EXPECT_EQ(line.GetCell(3).m_ch, '\r');

    CTextLine full(nullptr, 0, 1000, 1000, 200);
    for (unsigned i = 0; i < CTextLine::kInitialCells; ++i)
        full.InsertCell('x', 10, i, 10, 1);
    EXPECT_EQ(full.m_cells.GetSize(), 120u);
    std::unique_ptr<CTextLine> copy(full.Clone(nullptr));
    EXPECT_EQ(copy->m_cellCount, full.m_cellCount);
    EXPECT_GT(copy->m_cells.GetSize(), copy->m_cellCount);
}

// Lines dropped by one layout lend their cell blocks to the next: a new
// line always starts with the initial capacity, every cell empty.
TEST(LineCells, ANewLineStartsEmptyWhateverTheLinesBeforeItHeld)
{
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<CTextLine>> dropped;
        for (int i = 0; i < 100; ++i) {
            dropped.push_back(std::make_unique<CTextLine>(nullptr, 0, 0, 0, 0));
            for (unsigned k = 0; k < 5; ++k)
                dropped.back()->InsertCell('z', 7, k, 9, 2);
        }
        dropped.clear();
        CTextLine fresh(nullptr, 0, 0, 0, 0);
        ASSERT_EQ(fresh.m_cells.GetSize(), CTextLine::kInitialCells);
        EXPECT_EQ(fresh.m_cellCount, 0u);
        for (unsigned k = 0; k < CTextLine::kInitialCells; ++k)
            ASSERT_EQ(fresh.GetCell(k), CCharNewText()) << "cell " << k << ", round " << round;
    }
}

TEST(Measuring, Arial12PointsInDocumentUnits)
{
    CCharNewText end;
    end.m_ch = 13;
    const CCharAttr arial = MeasureAttr("Arial", 12);
    end.MeasureBreakMark(arial);
    EXPECT_EQ(end.m_height, 492857);
    EXPECT_EQ(end.m_descent, 89285);
    EXPECT_EQ(arial.GetCharWidth('a'), 239285);

    // A Symbol run's end mark is measured as "¶" in Times New Roman.
    CCharNewText symbolEnd;
    symbolEnd.m_ch = 13;
    symbolEnd.MeasureBreakMark(MeasureAttr("Symbol", 12, 2));
    CCharNewText timesEnd;
    timesEnd.m_ch = 13;
    timesEnd.MeasureBreakMark(MeasureAttr("Times New Roman", 12, 1));
    EXPECT_EQ(symbolEnd, timesEnd);
    // The Symbol face itself ("Standard Symbols PS") would measure otherwise.
    EXPECT_NE(MeasureAttr("Symbol", 12, 2).GetCharWidth(0xB6), timesEnd.m_width);

    // Other cells are left alone; a font that cannot be made measures 0.
    CCharNewText letter;
    letter.m_ch = 'a';
    letter.MeasureBreakMark(arial);
    EXPECT_EQ(letter, CCharNewText{'a'});
}

TEST(Measuring, TheSharedContextGivesAFreshFontsResults)
{
    const CCharAttr arial = MeasureAttr("Arial", 12);
    const int first = arial.GetCharWidth('W');
    const size_t fonts = MeasureContext().FontCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(arial.GetCharWidth('W'), first);
    EXPECT_EQ(MeasureContext().FontCount(), fonts);
    const CCharAttr bigger = MeasureAttr("Arial", 24);
    EXPECT_GT(bigger.GetCharWidth('W'), first);
    EXPECT_EQ(arial.GetCharWidth('W'), first);
}

TEST(StoryFormat, BaseFormatAndTextHeight)
{
    std::unique_ptr<CNewBlock> story = MakeStory({{"ab\r", "c\r"}, {}});
    LOGFONT lf;
    lf.lfHeight = 14;
    story->m_typingCharAttr.m_flags = 3;
    story->SetBaseFormat(0xFF, 0x00FF00, lf, 3, 1, TRUE);
    EXPECT_EQ(story->m_typingCharAttr.m_color, COLORREF(0xFF));
    EXPECT_EQ(story->m_typingCharAttr.m_flags, 0);
    EXPECT_EQ(story->m_typingCharAttr.m_language, 3);
    EXPECT_EQ(story->m_caretPoint.y, 500000);
    EXPECT_EQ(story->GetParagraphHeight(0), 2 * kCellHeight);
    EXPECT_EQ(story->GetParagraphHeight(1), 0);
    EXPECT_EQ(story->GetParagraphHeight(7), 0);
}
