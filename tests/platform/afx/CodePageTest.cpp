/*
 * Checks the conversion of single-byte text to Unicode and back, and the case mapping of each code
 * page. Some tests go through CString, which takes a charset number for QString conversions, and
 * others call the CodePage functions, which take a code page number; the first test ties the two
 * numberings together.
 */
#include "platform/afx/CodePage.h"

#include "platform/afx/CString.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
// One charset for each code page in the mapping test below; 1 and 255 are left out because they
// share 1252 with 0.
const int Charsets[] = {0, 2, 161, 162, 186, 204, 238};
}

TEST(CodePage, CharsetToCodePage)
{
    const std::pair<int, UINT> cases[] = {{0, 1252}, {1, 1252}, {2, CodePage::Symbol}, {161, 1253},
                                          {162, 1254}, {186, 1257}, {204, 1251}, {238, 1250},
                                          {255, 1252}};
    for (auto [charset, codePage] : cases)
        EXPECT_EQ(CodePage::FromCharset(charset), codePage) << charset;
}

TEST(CodePage, ToUnicodeAndBack)
{
    // The charset decides what a byte means: \xE0 is Cyrillic under 204 and a Baltic letter under
    // 186. Under charset 2 each byte here becomes the code point of the same value. Rows are
    // checked both ways, so they hold only reversible characters.
    const struct {
        const char* bytes;
        int charset;
        const char16_t* unicode;
    } cases[] = {
        {"\xE9\x80\x9C\x8C\xB5", 0, u"é€œŒµ"},
        {"\xC0\xE0\xA8\xB8\xB5", 204, u"АаЁёµ"},
        {"\xE1\xD3\xF2\xB5", 161, u"αΣςµ"},
        {"\xFD\xDD\xF0", 162, u"ıİğ"},
        {"\xE0\xC0", 186, u"ąĄ"},
        {"\xB9\x8A\xBE", 238, u"ąŠľ"},
        {"A\xB7\xFF", 2, u"A·ÿ"},
    };
    for (const auto& c : cases) {
        const QString want = QString::fromUtf16(c.unicode);
        EXPECT_EQ(CString(c.bytes).ToQString(c.charset), want) << c.bytes;
        EXPECT_EQ(CString::FromQString(want, c.charset), c.bytes) << c.bytes;
    }
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    // Includes byte 0, so the comparison below uses whole std::strings, not C strings.
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[size_t(b)] = char(b);
    for (int charset : Charsets) {
        const CString bytes(all);
        const QString text = bytes.ToQString(charset);
        // Each byte gives one UTF-16 unit, even where the code page assigns no character.
        EXPECT_EQ(text.size(), 256);
        EXPECT_EQ(CString::FromQString(text, charset).str(), all) << charset;
    }
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    const struct {
        const char16_t* unicode;
        int charset;
        const char* bytes;
    } cases[] = {
        {u"€Ж中😀!", 0, "\x80???" "!"}, // one '?' for a character outside the BMP
        {u"Жé", 204, "\xC6?"},
        {u"\uF041\u0041\u20AC", 2, "AA?"},
        {u"\u0081", 204, "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString::FromQString(QString::fromUtf16(c.unicode), c.charset), c.bytes);
}

TEST(CodePage, Utf8Edges)
{
    EXPECT_EQ(CString("\xE9t\xE9 \x80").ToUtf8(), "été €");
    EXPECT_EQ(CString::FromUtf8("été €"), "\xE9t\xE9 \x80");
    EXPECT_EQ(CString::FromUtf8("a\xFF" "b"), "a?b"); // invalid UTF-8
    EXPECT_EQ(CodePage::FromUtf8("Жж", 1251), "\xC6\xE6");
}

TEST(CodePage, CaseMapping)
{
    // No fixed offset links the cases: \xE9 and \xC9 are 0x20 apart, \x9C and \x8C 0x10, while
    // \xFF pairs with \x9F. Rows are tested in both directions, so they hold only one-to-one
    // pairs.
    const struct {
        UINT codePage;
        const char* lower;
        const char* upper;
    } pairs[] = {
        {1252, "\xE9\xE8\xE0\xE7\xF4\xEB\xE6\x9C\x9A\xFF", "\xC9\xC8\xC0\xC7\xD4\xCB\xC6\x8C\x8A\x9F"},
        {1251, "\xE0\xFF\xB8\xA2", "\xC0\xDF\xA8\xA1"},
        {1253, "\xE1\xF9\xDC", "\xC1\xD9\xA2"},
        {1250, "\xB9\x9A\xBE\xE8", "\xA5\x8A\xBC\xC8"},
        {1254, "\xF0\xFE", "\xD0\xDE"},
        {1257, "\xE0\xF0", "\xC0\xD0"},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(CString(p.lower).MakeUpper(p.codePage), p.upper) << p.codePage;
        EXPECT_EQ(CString(p.upper).MakeLower(p.codePage), p.lower) << p.codePage;
    }
    // The micro sign (field marker) and ß keep their byte in every code page;
    // symbol text has no case.
    for (UINT codePage : {1250u, 1251u, 1252u, 1253u, 1254u, 1257u}) {
        EXPECT_EQ(CodePage::ToUpper('\xB5', codePage), '\xB5') << codePage;
        EXPECT_EQ(CodePage::ToLower('\xB5', codePage), '\xB5') << codePage;
    }
    EXPECT_EQ(CodePage::ToUpper('\xDF', 1252), '\xDF');
    EXPECT_EQ(CodePage::ToUpper('a', CodePage::Symbol), 'a');
    // Both small sigmas share this capital, so the pair cannot stand in the two-way table above.
    EXPECT_EQ(CodePage::ToUpper('\xF2', 1253), '\xD3'); // final sigma
}
