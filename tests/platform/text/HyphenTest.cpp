/*
 * Checks the break patterns ddhyphen gives for a language number and a word. Pattern() selects the
 * language before each call; the dictionary paths are kept per language outside the tests, so a
 * test that changes one resets it.
 */
#include "platform/text/Hyphen.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Anything but a positive result reads as an empty pattern. string::copy writes no terminator: the
// zeroed buffer and the length limit supply it.
std::string Pattern(int langnum, const std::string& word)
{
    char w[Hyphen::kBufferSize] = {}, pattern[Hyphen::kBufferSize] = {}, work[Hyphen::kBufferSize] = {};
    word.copy(w, sizeof w - 1);
    ddSetLangnum(langnum);
    return ddhyphen(w, pattern, work) > 0 ? std::string(pattern) : std::string();
}

TEST(HyphenTest, SystemPatternsOnePointPerLetter)
{
    // French with accented letters (one byte each in the code page).
    EXPECT_EQ(Pattern(7, "anticonstitutionnellement"), "0202000202020002002020000");
    EXPECT_EQ(Pattern(7, "\xE9l\xE9vation"), "002020000");
    // Upper case hyphenates as lower case.
    EXPECT_EQ(Pattern(7, "ANTICONSTITUTIONNELLEMENT"), Pattern(7, "anticonstitutionnellement"));
    // A 2 stands on the letter before a break: positions 1 and 5, counted from zero, give
    // hy-phen-ation.
    EXPECT_EQ(Pattern(42, "hyphenation"), "02000200000");
}

TEST(HyphenTest, NoDictionaryOrWordHyphenatesNothing)
{
    EXPECT_EQ(Pattern(99, "anticonstitutionnellement"), "");
    EXPECT_EQ(Pattern(7, ""), "");
    Hyphen::SetDictionaryPath(7, "/nonexistent/hyph.dic");
    EXPECT_EQ(Pattern(7, "anticonstitutionnellement"), "");
    Hyphen::SetDictionaryPath(7, "");
    EXPECT_NE(Pattern(7, "anticonstitutionnellement"), "");
}

TEST(HyphenTest, NonStandardRulesGiveKAndDoubledMarks)
{
    // The pattern file is shared with the layout tests.
    const std::string file = QDir::cleanPath(pavo_test::DataFile("../../text/nonstandard.dic")).toStdString();
    Hyphen::SetDictionaryPath(18, file.c_str());
    EXPECT_EQ(Pattern(18, "drucken"), "000c000");    // druk-ken
    EXPECT_EQ(Pattern(18, "schiffahrt"), "00000d0000"); // schiff-fahrt
    EXPECT_EQ(Pattern(18, "rota"), "0200");
    Hyphen::SetDictionaryPath(18, "");
}

} // namespace
