// The RTF reader: what it types, with which bold, italic and underline, and
// how it ends on damaged text; then the same text typed into a frame.
#include "text/CTextRect.h"
#include "text/rtf/CParseRTFToTextDraw.h"

#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <string>

namespace {

// Each printed character, and its looks as a digit: 1 bold, 2 italic, 4
// underline.
class RtfRecorder : public CParseRTF {
public:
    int PrintChar(BYTE ch) override
    {
        text += char(ch);
        looks += char('0' + (IsBold() ? 1 : 0) + (IsItalic() ? 2 : 0) + (IsUnderline() ? 4 : 0));
        return kOk;
    }
    std::string text, looks;
};

TEST(RtfParse, InputsAgainstTypedCharactersAndResults)
{
    const std::string longWord(100, 'a');
    const std::string longNumber(40, '9');
    const struct Case {
        std::string rtf;
        std::string text;
        std::string looks; // empty: not checked
        int result;
    } cases[] = {
        // The font table is dropped; the space ending "\b0" is not text,
        // the next one is.
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b Hello\\b0  world\\par}", "Hello world\n", "111110000000", 0},
        {"{\\rtf1 \\'e9}", "\xE9", "", 0},
        {"{\\rtf1 a\\'zz}", "a", "", CParseRTF::kInvalidHex},
        {"}abc", "", "", CParseRTF::kStackUnderflow},
        {"{\\rtf1 {\\b x", "x", "1", CParseRTF::kUnmatchedBrace},
        {"{\\rtf1 a\\b", "a", "", CParseRTF::kEndOfFile},
        // "\*" makes the unknown word's group a skipped one; alone, an
        // unknown word is read past.
        {"{\\rtf1 {\\*\\unknown hidden}shown}", "shown", "", 0},
        {"{\\rtf1 {\\unknown kept}}", "kept", "", 0},
        {"{\\rtf1 {\\*\\b bold}}", "bold", "1111", 0},
        // "\bin4" in a skipped group takes the four braces as data.
        {"{\\rtf1 {\\pict\\bin4 }}}}x}y}", "y", "", 0},
        // A binary count never reaches past the text.
        {"{\\rtf1 \\bin999999999 ab}", "ab}", "", CParseRTF::kUnmatchedBrace},
        {"{\\rtf1 \\ul a\\ulnone b\\ul c\\ul0 d}", "abcd", "4040", 0},
        // "\u" is a character, no longer underline.
        {"{\\rtf1 \\u8364?\\i i}", "\x80i", "02", 0},
        // One "é" from "\u233" and its stand-in "\'e9" skipped.
        {"{\\rtf1 caf\\u233\\'e9}", "caf\xE9", "", 0},
        {"{\\rtf1 \\uc2\\u8364 EUz}", "\x80z", "", 0},
        {"{\\rtf1 \\uc0\\u233 z}", "\xE9z", "", 0},
        {"{\\rtf1 \\u1046?x}", "x", "", 0}, // not in the code page: nothing
        {"{\\rtf1 {\\u233\\'e9}\\'e8}", "\xE9\xE8", "", 0},
        {"{\\rtf1 a\\\nb\\\rc}", "a\nb\nc", "", 0},
        {"{\\rtf1 a\\line b\\tab c\\ldblquote\\{\\}\\\\}", "a\x0B" "b\tc\"{}\\", "", 0},
        // Only the low byte of a character property counts.
        {"{\\rtf1 \\b256 x\\b257 y}", "xy", "01", 0},
        // Overlong keywords and parameters are read and dropped.
        {"{\\rtf1 \\" + longWord + " x}", "x", "0", 0},
        {"{\\rtf1 \\b" + longNumber + " x}", "x", "1", 0},
        {"{\\rtf1 \\bin" + longNumber + "}", "}", "", CParseRTF::kUnmatchedBrace},
        {std::string("{\\rtf1 a}\0{{{", 12), "a", "", 0},
        {"{\\rtf1 \\b-", "", "", CParseRTF::kEndOfFile},
        // Nesting beyond any real document is refused, not followed.
        {std::string(5000, '{') + "x", "", "", CParseRTF::kStackOverflow},
    };
    for (const Case& c : cases) {
        RtfRecorder parser;
        EXPECT_EQ(parser.Parse(c.rtf.data(), c.rtf.size()), c.result) << c.rtf;
        EXPECT_EQ(parser.text, c.text) << c.rtf;
        if (!c.looks.empty()) {
            EXPECT_EQ(parser.looks, c.looks) << c.rtf;
        }
    }
}

// The characters of a frame's story with their looks, as the recorder
// writes them.
std::string RtfFrameLooks(CNewBlock& story)
{
    std::string looks;
    for (unsigned p = 0; p < story.m_paragraphCount; ++p) {
        const CParagraph& paragraph = *story.m_paragraphs[p];
        for (unsigned i = 0; i < paragraph.m_length; ++i) {
            const LOGFONT& font = paragraph.GetAttrAt(i).m_logFont;
            looks += char('0' + (font.lfWeight >= 700 ? 1 : 0) + (font.lfItalic ? 2 : 0) + (font.lfUnderline ? 4 : 0));
        }
    }
    return looks;
}

TEST(RtfParse, TypedIntoATextFrame)
{
    CTextRect frame;
    CNewBlock& story = *frame.GetBlock();
    frame.SetRect(CRect(0, 0, 20000000, 10000000));
    story.SetFrameSize(0, 20000000, 10000000);
    std::strcpy(story.m_paragraphs[0]->m_runs[0].m_logFont.lfFaceName, "Arial");
    story.m_paragraphs[0]->m_runs[0].m_logFont.lfHeight = 12;

    // "\par" ends a paragraph, "\line" breaks the line, and control bytes
    // forge neither a field (15) nor a bare paragraph mark.
    const std::string rtf = "{\\rtf1 {\\b Un}\\par deux\\line trois\\'0f\\'0dquatre\\'09}";
    CParseRTFToTextDraw parser;
    EXPECT_EQ(parser.Run(rtf.data(), rtf.size(), CFontCaract("Liberation Serif", 0), &frame), 0);
    EXPECT_EQ(std::string(story.GetText()), "Un\rdeux\x0Btrois\rquatre\t\r");
    EXPECT_EQ(story.m_paragraphCount, 3u);
    // The paragraph mark takes the look typed last.
    EXPECT_EQ(RtfFrameLooks(story).substr(0, 4), "1110");
    EXPECT_STREQ(story.m_paragraphs[1]->m_runs[0].m_logFont.lfFaceName, "Liberation Serif");

    // Today's word processors: "\ul" underlines, "\uN" gives the accent
    // once, whatever follows it as its stand-in.
    QFile fixture(pavo_test::DataFile("../rtf/wordprocessor.rtf"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    frame.SetText("");
    CParseRTFToTextDraw second;
    EXPECT_EQ(second.Run(bytes.constData(), size_t(bytes.size()), CFontCaract("Arial", 0), &frame), 0);
    EXPECT_EQ(std::string(story.GetText()),
              "Caf\xE9 cr\xE8me soulign\xE9" "e fin\rDeuxi\xE8me ligne\x0Bsuite\r\r");
    const std::string looks = RtfFrameLooks(story);
    EXPECT_EQ(looks.substr(0, 5), "11110");
    EXPECT_EQ(looks.substr(11, 9), "444444444");
    EXPECT_EQ(looks.substr(20, 4), "0000");
    EXPECT_EQ(looks.substr(25, 8), "22222222");
}

} // namespace
