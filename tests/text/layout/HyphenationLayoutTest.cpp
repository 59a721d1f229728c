// Automatic hyphenation at a line's end, with the system's French
// patterns and a small pattern file of non-standard rules.
#include "platform/gdi/CDC.h"
#include "platform/text/Hyphen.h"
#include "tests/common/TestUtil.h"
#include "tests/text/StoryFixture.h"
#include "text/layout/Hyphenation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <string>

using namespace text_test;

namespace {

constexpr int kFrench = 3;
constexpr int kSwedish = 9; // the test's pattern file stands in for it

// One paragraph of text in a frame `cells` cells wide, every cell width
// wide, in a run of the given hyphenation value and language; laid out.
std::unique_ptr<CNewBlock> Hyphenated(const std::string& text, int cells, int width, int flag2 = 1,
                                      int language = kFrench, int alignment = CParAttr::kLeft)
{
    std::unique_ptr<CNewBlock> story = MakeStory({{text + "\r"}});
    CBlock& frame = *story->m_frames[0];
    CTextLine& line = *frame.m_lines[0];
    for (unsigned c = 0; c < line.m_cellCount; ++c) {
        line.m_cells[c].m_x = int(c) * width;
        line.m_cells[c].m_width = width;
    }
    frame.m_width = cells * width;
    CParagraph& par = *story->m_paragraphs[0];
    par.m_runs[0].m_flag2 = flag2;
    par.m_runs[0].m_language = language;
    par.m_parAttr.m_alignment = alignment;
    story->ReflowAll();
    return story;
}

std::vector<std::string> BrokenLines(const CNewBlock& story)
{
    std::vector<std::string> lines;
    const CBlock& frame = *story.m_frames[0];
    for (unsigned l = 0; l < frame.m_lineCount; ++l) {
        const CTextLine& line = *frame.m_lines[l];
        std::string s;
        for (unsigned c = 0; c < line.m_cellCount; ++c)
            s += char(line.m_cells[c].m_ch);
        lines.push_back(s);
    }
    return lines;
}

// The hyphenation value of every letter of the first paragraph.
std::string LetterMarks(const CNewBlock& story)
{
    const CParagraph& par = *story.m_paragraphs[0];
    std::string marks;
    for (unsigned i = 0; i + 1 < par.m_length; ++i)
        marks += char('0' + par.GetAttrAt(i).m_flag2 % 10 + (par.GetAttrAt(i).m_flag2 >= 10 ? 49 : 0));
    return marks;
}

// A cell wider than a hyphen of the default look, so that the hyphen
// always fits before the letter that does not.
int RoomyCell() { return 2 * CCharAttr().GetCharWidth('-') + 100; }

class PatternFile {
public:
    PatternFile()
    {
        const std::string path = QDir::cleanPath(pavo_test::DataFile("nonstandard.dic")).toStdString();
        Hyphen::SetDictionaryPath(Hyphenation::LibraryNumber(kSwedish), path.c_str());
    }
    ~PatternFile() { Hyphen::SetDictionaryPath(Hyphenation::LibraryNumber(kSwedish), ""); }
};

} // namespace

TEST(HyphenationLayout, BreaksAtTheLastPointBeforeTheLimit)
{
    const std::string word = "anticonstitutionnellement";
    // Points after an, anti, anticons, anticonsti, anticonstitu, ...
    struct Case {
        const char* name;
        int cells, flag2;
        std::vector<std::string> lines;
        std::string marks;
    } cases[] = {
        {"ten cells", 10, 1, {"anticons", "titution", "nellement\r"}, "1111111311111113111111111"},
        {"thirteen cells", 13, 1, {"anticonstitu", "tionnelle", "ment\r"}, "1111111111131111111131111"},
        {"hyphenation off: cut where it stops fitting", 10, 0, {"anticonst", "itutionne", "llement\r"},
         "0000000000000000000000000"},
    };
    for (const Case& c : cases) {
        const auto story = Hyphenated(word, c.cells, RoomyCell(), c.flag2);
        EXPECT_EQ(BrokenLines(*story), c.lines) << c.name;
        EXPECT_EQ(LetterMarks(*story), c.marks) << c.name;
    }
}

TEST(HyphenationLayout, AReflowThatMovesTheLineEndClearsTheMark)
{
    const auto story = Hyphenated("anticonstitutionnellement", 10, RoomyCell());
    ASSERT_EQ(story->m_paragraphs[0]->GetAttrAt(7).m_flag2, Hyphenation::kMark);
    story->m_frames[0]->m_width = 13 * RoomyCell();
    story->ReflowAll();
    EXPECT_EQ(story->m_paragraphs[0]->GetAttrAt(7).m_flag2, Hyphenation::kOn);
    EXPECT_EQ(story->m_paragraphs[0]->GetAttrAt(11).m_flag2, Hyphenation::kMark);
}

TEST(HyphenationLayout, HyphenateWordByLanguageAndLength)
{
    int kept = -1;
    EXPECT_EQ(HyphenateWord("anticonstitutionnellement", 9, kFrench, kept), Hyphenation::kMark);
    EXPECT_EQ(kept, 8);
    EXPECT_EQ(HyphenateWord("anticonstitutionnellement", 1, kFrench, kept), 0);
    EXPECT_EQ(kept, 0);
    // Languages 0, 1 and 2 share the English patterns.
    for (int language : {0, 1, 2}) {
        EXPECT_EQ(HyphenateWord("hyphenation", 11, language, kept), Hyphenation::kMark) << language;
        EXPECT_EQ(kept, 6) << language;
    }
    EXPECT_EQ(HyphenateWord("hyphenation", 11, 10, kept), 0); // no such language
    // The library sees words of up to 159 bytes.
    std::string word;
    while (word.size() < 159)
        word += "ta";
    word.resize(159);
    EXPECT_EQ(HyphenateWord(word, 159, kFrench, kept), Hyphenation::kMark);
    EXPECT_EQ(HyphenateWord(word + "t", 160, kFrench, kept), 0);
    EXPECT_EQ(kept, 0);
}

TEST(HyphenationLayout, KAndDoubledLettersReserveTheirRoom)
{
    PatternFile patterns;
    const CCharAttr look = CCharAttr();
    const int hyphen = look.GetCharWidth('-');
    ASSERT_GT(hyphen, 0);
    const int width = 4 * hyphen;
    struct Case {
        const char* word;
        int cells;
        std::vector<std::string> lines;
        unsigned marked;
        int mark;
        int reserved; // room left right of a right-aligned first line
    } cases[] = {
        {"drucken", 5, {"druc", "ken\r"}, 3, Hyphenation::kMarkK, hyphen},
        {"schiffahrt", 7, {"schif", "fahrt\r"}, 4, Hyphenation::kMarkDoubled, hyphen + look.GetCharWidth('f')},
    };
    for (const Case& c : cases) {
        const auto story = Hyphenated(c.word, c.cells, width, 1, kSwedish, CParAttr::kRight);
        EXPECT_EQ(BrokenLines(*story), c.lines) << c.word;
        EXPECT_EQ(story->m_paragraphs[0]->GetAttrAt(c.marked).m_flag2, c.mark) << c.word;
        const CTextLine& first = *story->m_frames[0]->m_lines[0];
        const CCharNewText& last = first.m_cells[first.m_cellCount - 1];
        EXPECT_EQ(c.cells * width - (last.m_x + last.m_width), c.reserved) << c.word;
    }
}

TEST(HyphenationLayout, TheHyphenIsDrawn)
{
    // Cells 600000 wide at zoom 0.05: 30 pixels a letter.
    for (int flag2 : {0, 1}) {
        const auto story = Hyphenated("anticonstitutionnellement", 10, kCellWidth, flag2);
        ScaleForDrawing(*story, 0);
        CParagraph& par = *story->m_paragraphs[0];
        for (unsigned r = 0; r < par.m_runCount; ++r)
            par.m_runs[r].m_logFont = story->m_paragraphs[0]->m_runs[0].m_logFont;
        story->m_frames[0]->m_width = 10 * 600000;
        story->m_frames[0]->m_height = 10000000;
        story->ReflowAll();
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        story->m_frames[0]->Draw(0, 0, &dc, 0.05, 0, 0, CRect(0, 0, 20000000, 20000000), story->m_paragraphs, 1);
        dc.DeleteDC();
        // Just right of the first line's last letter ("anticons" or
        // "anticonst"), 20000 units a pixel.
        const CTextLine& first = *story->m_frames[0]->m_lines[0];
        const CCharNewText& last = first.m_cells[first.m_cellCount - 1];
        const int right = (last.m_x + last.m_width) / 20000;
        int ink = 0;
        for (int y = 20; y < 45; ++y)
            for (int x = right + 1; x < right + 20; ++x)
                ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(ink > 5, flag2 != 0) << flag2;
    }
}
