/*
 * Checks number formatting and scanning against the decimal separator of Qt's default locale. The
 * parameterized tests run once in French and once in English, with # in their strings standing for
 * the separator; the integer tests run once, as no separator matters to them.
 */
#include "platform/win/UiNumbers.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class UiNumbersTest : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam(), QLocale::AnyTerritory)); }
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    char point() const { return GetParam() == QLocale::French ? ',' : '.'; }
    std::string local(std::string s) const
    {
        for (char& c : s)
            if (c == '#')
                c = point();
        return s;
    }
};

TEST_P(UiNumbersTest, FormatsWithTheUsersSeparatorOnly)
{
    EXPECT_EQ(FormatUiNumber("%.2f", 0.0).str(), local("0#00"));
    EXPECT_EQ(FormatUiNumber("%7.0f", 210.0).str(), "    210");
    EXPECT_EQ(FormatUiNumbers("(%6.1f pt ,%6.1f pt) 100%%", {28.0, -2.5}).str(),
              local("(  28#0 pt ,  -2#5 pt) 100%"));
    EXPECT_EQ(FormatUiNumber("%.15g", 0.1).str(), local("0#1"));
}

TEST_P(UiNumbersTest, ScansWhatPercentFReads)
{
    struct Case {
        const char* text;
        bool number;
        double value;
        const char* rest;
    };
    // An exponent without digits is left in the rest, so 1e reads as 1 followed by e. A value too
    // large for a double, such as 1e999, is refused, as are inf and nan.
    const Case cases[] = {
        {" 12#5xy", true, 12.5, "xy"}, {"-#5", true, -0.5, ""},   {"7#", true, 7, ""},
        {"1e3 ", true, 1000, " "},     {"1e", true, 1, "e"},      {"-", false, 0, ""},
        {"#", false, 0, ""},           {"abc", false, 0, ""},     {"", false, 0, ""},
        {"inf", false, 0, ""},         {"nan", false, 0, ""},     {"1e999", false, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string text = local(c.text);
        double v = -1;
        const char* end = ScanUiDouble(text.c_str(), &v);
        EXPECT_EQ(end != nullptr, c.number) << text;
        if (c.number && end) {
            EXPECT_DOUBLE_EQ(v, c.value) << text;
            EXPECT_STREQ(end, c.rest) << text;
        }
    }
    // The other separator ends the number.
    const std::string other = GetParam() == QLocale::French ? "2.5" : "2,5";
    double v = 0;
    // Scanning stops at the second character, leaving .5 or ,5 unread, and the value is 2.
    EXPECT_STREQ(ScanUiDouble(other.c_str(), &v), other.c_str() + 1);
    EXPECT_EQ(v, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Locales, UiNumbersTest, ::testing::Values(QLocale::French, QLocale::English));

TEST(UiNumbers, IntegersRefuseWhatTheTypeCannotHold)
{
    int i = 0;
    unsigned u = 0;
    EXPECT_STREQ(ScanUiInt(" -2147483648", &i), "");
    EXPECT_EQ(i, INT_MIN);
    // One more than INT_MAX, 2147483647, is refused and not clamped.
    EXPECT_EQ(ScanUiInt("2147483648", &i), nullptr);
    EXPECT_STREQ(ScanUiInt("12a", &i), "a");
    EXPECT_EQ(i, 12);
    EXPECT_EQ(ScanUiInt("-", &i), nullptr);
    EXPECT_STREQ(ScanUiUInt("4294967295", &u), "");
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(ScanUiUInt("4294967296", &u), nullptr);
    // A minus sign is refused here, where strtoul would wrap -1 round to the largest value.
    EXPECT_EQ(ScanUiUInt("-1", &u), nullptr);
    EXPECT_TRUE(IsUiBlank("  \t"));
    EXPECT_FALSE(IsUiBlank(" x"));
}

} // namespace
