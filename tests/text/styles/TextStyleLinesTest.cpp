// Style records and their library lines: the not-set values, Reset, and
// lines of every kind read and written back byte for byte.
#include "text/styles/CTextStyle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The kind selects the layout of the line. The text returned begins with the line break that the
// formatter puts before each line.
std::string StyleLineOf(const CTextStyle& style, int kind)
{
    char buffer[512] = {};
    FormatTextStyleLine(buffer, &style, kind);
    return buffer;
}

TEST(TextStyleRecord, AFreshRecordWritesItsNotSetValues)
{
    CTextStyle fresh;
    fresh.m_strName = "Vide";
    // Numbers that are not set are mostly written as -1 and colours as ffffffff. The third field
    // is the face, whose not-set value is the text "0" and not an empty string.
    EXPECT_EQ(StyleLineOf(fresh, 1), "\n1|Vide|0|0|-1|-1|-1|-1|-1|-1|-1|ffffffff|ffffffff|ffffffff|ffffffff|"
                                     "ffffffff|-1|-1|0|-1|0.000000|0.000000|1.000000|4|-2");
}

TEST(TextStyleRecord, ResetTakesTheApplicationDefaultsPerKind)
{
    CTextStyle::Defaults defaults;
    defaults.face = "Liberation Sans";
    defaults.charSet = 204;
    defaults.just = 1;
    defaults.size = 18;
    defaults.bold = 1;
    defaults.inset = 300;
    defaults.spacing = 50;
    defaults.color = 0x123456;
    defaults.shadowColor = 0x808080;
    // The defaults are shared by all styles, so they are put back at the end of the test;
    // otherwise a later Reset would still take them.
    CTextStyle::SetDefaultValues(defaults);
    for (int kind = 0; kind < 3; ++kind) {
        CTextStyle style;
        style.Reset(kind);
        // The kind matters for the fill only: kind 0 gets 2, the others 0.
        EXPECT_EQ(style.m_settings.m_fillKind, kind == 0 ? 2 : 0) << kind;
        EXPECT_EQ(style.m_highlightColor, 0x0000FFFFu) << kind;
        EXPECT_EQ(style.m_settings.m_secondColor, 0x0000FFFFu) << kind;
        // Reset gives a scale of 100, whereas a freshly constructed style has 1.
        EXPECT_DOUBLE_EQ(style.m_extrusion.scale, 100.0) << kind;
        EXPECT_EQ(style.m_extrusion.type, -1) << kind;
        // Highlight and vertical alignment stay at -1, not set, after a Reset.
        EXPECT_EQ(style.m_nHighlight, -1) << kind;
        EXPECT_EQ(style.m_nVJust, -1) << kind;
        EXPECT_EQ(style.m_font.m_strFace, CString("Liberation Sans")) << kind;
        EXPECT_EQ(style.m_font.m_nCharSet, 204) << kind;
        EXPECT_EQ(style.m_nSize, 18) << kind;
        EXPECT_EQ(style.m_nBold, 1) << kind;
        EXPECT_EQ(style.m_nJust, 1) << kind;
        EXPECT_EQ(style.m_textColor, 0x123456u) << kind;
        EXPECT_EQ(style.m_settings.m_lineColor, 0x123456u) << kind;
        EXPECT_EQ(style.m_settings.m_shadowColor, 0x808080u) << kind;
        EXPECT_EQ(style.m_settings.m_dashStyle, 0) << kind;
    }
    CTextStyle::SetDefaultValues(CTextStyle::Defaults());
}

TEST(TextStyleLines, HandWrittenLinesReadAndWriteBackTheSameBytes)
{
    // Under a locale with a decimal comma the numbers keep their point.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "fr_FR.utf8");
    const struct Case {
        int kind;
        const char* line;
        int fields;
    } cases[] = {
        {0, "1|Titre|Arial|0|2|24|1|0|0|ff|ff00|ffff|0|255|128|2|0|0|35|13|10.000000|-5.500000|100.000000|4|1", 25},
        {1, "1|Cadre|Arial|0|0|1|12|0|1|0|1|0|ffff|ff|ffffff|808080|2|0|35|500|0.000000|0.000000|100.000000|4|-1", 25},
        {2, "1|Gras|Liberation Serif|204|14|1|0|1|0|ff0000|ffff|0|0.000000|0.000000|-1", 15},
        {3, "1|Grille|100|0.000000|0.000000|1.000000|4|-2", 8},
        {kStyleCellLine, "#1|0|65280|Arial|0|2|1|10|0|1|0|ff|ffffff|ff00|0|2|0|0|35|200", 20},
        {kStyleRowLine, "$|0|-1|700", 3},
        {kStyleColumnLine, "\xA3|-1|1|900", 3},
    };
    // The parser returns the number of fields it read. The lone marker of a row or column line is
    // not counted, so "$|0|-1|700" gives 3, while the "#1" of a cell line carries a number and
    // counts as one of its 20.
    for (const Case& c : cases) {
        CTextStyle style;
        EXPECT_EQ(ParseTextStyleLine(c.line, &style, c.kind), c.fields) << c.line;
        EXPECT_EQ(StyleLineOf(style, c.kind), std::string("\n") + c.line) << c.line;
    }
    // The earlier name was copied into a string because a later setlocale call may overwrite the
    // text it returned.
    std::setlocale(LC_NUMERIC, previous.c_str());

    CTextStyle style;
    // A round trip alone would also pass if two fields were exchanged in both reading and writing.
    // These checks tie positions to members: the 13th field, ffff, is the highlight colour and the
    // 20th, 500, the inset.
    ASSERT_EQ(ParseTextStyleLine(cases[1].line, &style, 1), 25);
    EXPECT_EQ(style.m_strName, CString("Cadre"));
    EXPECT_EQ(style.m_nVJust, 1);
    EXPECT_EQ(style.m_nHighlight, 1);
    EXPECT_EQ(style.m_highlightColor, 0xFFFFu);
    EXPECT_EQ(style.m_settings.m_shadowColor, 0x808080u);
    EXPECT_EQ(style.m_settings.m_lineWidth, 35);
    EXPECT_EQ(style.m_nInset, 500);
    EXPECT_EQ(style.m_extrusion.type, -1);
    CTextStyle row;
    ParseTextStyleLine("$|2|-1|700", &row, kStyleRowLine);
    // The marker character itself is stored as the cell kind, and the last field of the line goes
    // to the spacing.
    EXPECT_EQ(row.m_nCellKind, '$');
    EXPECT_EQ(row.m_nSpacing, 700);
    // Kind 9 gives 9 although the line has only two fields, so this result is not a field count.
    EXPECT_EQ(ParseTextStyleLine("1|x", &row, 9), 9); // an unknown kind
}

TEST(TextStyleLines, AUniformTableStyleIsAHeadOneCellLineAndItsSizes)
{
    CTextStyle head, cell;
    head.m_strName = "Uni";
    head.m_nSpacing = 0;
    // A cell kind of -1 is written right after the marker, as "#-1"; this single line stands for
    // all cells of the table.
    cell.m_nCellKind = -1;
    cell.m_font = CFontCaract("Arial", 0);
    // Each line brings its own leading line break, so the pieces are joined without a separator.
    std::string text = StyleLineOf(head, 3) + StyleLineOf(cell, kStyleCellLine);
    for (int r = 0; r < 2; ++r) {
        CTextStyle row;
        row.m_nCellKind = kStyleRowLine;
        row.m_nRow = r;
        // For a row line the spacing member carries the row's height, and the column stays at -1.
        // Column lines do the reverse: they set the column and leave the row at -1.
        row.m_nSpacing = 600;
        text += StyleLineOf(row, kStyleRowLine);
    }
    for (int c = 0; c < 3; ++c) {
        CTextStyle column;
        column.m_nCellKind = kStyleColumnLine;
        column.m_nColumn = c;
        column.m_nSpacing = 2000;
        text += StyleLineOf(column, kStyleColumnLine);
    }
    EXPECT_EQ(text, "\n1|Uni|0|0.000000|0.000000|1.000000|4|-2"
                    "\n#-1|-1|-1|Arial|0|-1|-1|-1|-1|-1|ffffffff|ffffffff|ffffffff|ffffffff|ffffffff|-1|0|-1|0|-1"
                    "\n$|0|-1|600\n$|1|-1|600"
                    "\n\xA3|-1|0|2000\n\xA3|-1|1|2000\n\xA3|-1|2|2000");
}

TEST(TextStyleLines, DamagedLinesStopAtTheirFirstBadField)
{
    const std::string longName(40, 'n');
    // 15 characters and 600 digits make 615 bytes, so the cut falls inside the number. What is
    // left of it is still far too large for the size field, and reading stops after four fields.
    const std::string longLine = "1|Long|Arial|0|" + std::string(600, '7');
    // The expected values are those left in the record when reading stops: a field never reached
    // keeps its not-set value, face "0" or size -1. An empty face stops the line and leaves "0",
    // whereas one that is too long is emptied.
    const struct Case {
        std::string line;
        int fields;
        const char* name;
        const char* face;
        int size;
    } cases[] = {
        // A 40-character name empties the field and stops the line.
        {"1|" + longName + "|Arial|0|12", 1, "", "0", -1},
        {"1|Nom|" + longName + "|0|12", 2, "Nom", "", -1},
        {"1|Nom||0|12", 2, "Nom", "0", -1},
        {"1|Nom|Arial|0|douze|1", 4, "Nom", "Arial", -1},
        {"1|Nom|Arial|0|99999999999|1", 4, "Nom", "Arial", -1},
        {"1|Nom|Arial|0| 14|1", 6, "Nom", "Arial", 14},
        // Only 511 bytes are read: the long number is cut, not overrun.
        {longLine, 4, "Long", "Arial", -1},
    };
    for (const Case& c : cases) {
        CTextStyle style;
        EXPECT_EQ(ParseTextStyleLine(c.line.c_str(), &style, 2), c.fields) << c.line;
        EXPECT_EQ(style.m_strName, CString(c.name)) << c.line;
        EXPECT_EQ(style.m_font.m_strFace, CString(c.face)) << c.line;
        EXPECT_EQ(style.m_nSize, c.size) << c.line;
        // Bold is the sixth field of a kind 2 line, so it is set only where reading got that far.
        EXPECT_EQ(style.m_nBold, c.fields >= 6 ? 1 : -1) << c.line;
    }
}

} // namespace
