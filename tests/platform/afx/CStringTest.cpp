/*
 * Checks the string class against literal byte sequences: formatting, buffer access, comparison,
 * slicing, searching, editing, trimming and case mapping. Several tests are tables that pair a
 * computed string with the text expected, walked by one loop; the others call the class directly.
 * Text is single-byte, so accented letters appear as escapes such as \xE9, and case and collation
 * follow code page 1252 unless a call names another. The buffer, tokenizing and editing tests
 * carry one string or position from call to call, so their lines depend on their order.
 */
#include "platform/afx/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

// Returns the result by value so that a table row can hold it beside its expectation. Argument
// types must match the conversions, as printf requires: -5L for %ld, 4000000000u for %u.
template <typename... Args>
CString formatted(const char* format, Args... args)
{
    CString s;
    if constexpr (sizeof...(Args) == 0)
        s.Format(format, ""); // a format without conversions; the extra argument is unused
    else
        s.Format(format, args...);
    return s;
}

// Restores the numeric locale a test switched.
struct NumericLocale {
    // Members are initialised in declaration order, so `old` must stay above `active`: it has to
    // be read before the switch. It is a std::string because a later setlocale may overwrite the
    // text the earlier call returned. A null result means the locale is not installed and nothing
    // was changed.
    explicit NumericLocale(const char* name)
        : old(std::setlocale(LC_NUMERIC, nullptr)), active(std::setlocale(LC_NUMERIC, name) != nullptr)
    {
    }
    // Runs on an early return too, such as GTEST_SKIP or a failed ASSERT, so the process-wide
    // locale does not leak into later tests.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, old.c_str()); }
    std::string old;
    bool active;
};

} // namespace

TEST(CStringFormat, PrintfForms)
{
    // With %.0f the exact tie 2.5 rounds to the even digit, hence "2", and %5.2f pads "3.14" to
    // five characters.
    const struct {
        CString got;
        const char* want;
    } cases[] = {
        {formatted("%d|%5d|%-4d|", 42, -7, 3), "42|   -7|3   |"},
        {formatted("%s/%s", "a", ""), "a/"},
        {formatted("%5.2f|%.0f|%g", 3.14159, 2.5, 0.25), " 3.14|2|0.25"},
        {formatted("%x|%04X|%u", 255, 0xAB, 4000000000u), "ff|00AB|4000000000"},
        {formatted("%c%c", 'A', '\xB5'), "A\xB5"},
        {formatted("100%%"), "100%"},
        {formatted("%ld|%lu", -5L, 7UL), "-5|7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(CStringFormat, LongOutputAndAppend)
{
    const CString big('x', 3000);
    CString s = formatted("<%s>%d", big.GetString(), 9);
    // 3000 characters plus '<', '>' and '9'.
    ASSERT_EQ(s.GetLength(), 3003);
    EXPECT_EQ(s.Left(2), "<x");
    EXPECT_EQ(s.Right(3), "x>9");

    s.AppendFormat("%s", big.GetString());
    EXPECT_EQ(s.GetLength(), 6003);
    EXPECT_EQ(s.Right(2), "xx");

    // The string may be an argument of its own Format.
    s = "abc";
    // GetString points into the buffer that Format is about to fill, so the new text has to be
    // complete before the old one is overwritten or released.
    s.Format("[%s]", s.GetString());
    EXPECT_EQ(s, "[abc]");
}

TEST(CStringFormat, IgnoresTheUsersDecimalComma)
{
    NumericLocale french("fr_FR.UTF-8");
    if (!french.active)
        GTEST_SKIP() << "fr_FR.UTF-8 locale not installed (scripts/install-deps.sh adds it)";
    char plain[16];
    // The C library itself must print a comma here; otherwise the last expectation would pass
    // without proving that Format ignores the locale.
    std::snprintf(plain, sizeof plain, "%.1f", 3.5);
    ASSERT_STREQ(plain, "3,5"); // the trap is live
    EXPECT_EQ(formatted("%.1f|%g|%e", 3.5, 0.5, 1.0), "3.5|0.5|1.000000e+00");
}

TEST(CString, ConstructionAndBuffer)
{
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
    // The explicit length counts the embedded zero byte: 2 + 1 + 2 = 5.
    EXPECT_EQ(CString("ab\0cd", 5).GetLength(), 5);
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString('-', -1), "");
    EXPECT_EQ(CString("a") + 'b' + "c" + CString("d"), "abcd");
    EXPECT_EQ("x" + CString("y"), "xy");

    CString s = "abc";
    // GetBuffer(20) gives room for 20 characters and a terminator, hence the 21 passed to
    // snprintf.
    std::snprintf(s.GetBuffer(20), 21, "%s", "longer text");
    // Without an argument the length is measured again up to the terminator, here 11.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "longer text");
    s.GetBufferSetLength(4);
    // An explicit length wins over the content: the buffer holds "long" and is cut to "lo".
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "lo");
    // Reading past the two characters yields a zero byte.
    EXPECT_EQ(s.GetAt(5), '\0');
    s.SetAt(0, '\xB5');
    EXPECT_EQ(s[0], '\xB5');
}

TEST(CString, Comparisons)
{
    // The result is exactly -1, 0 or 1, not just a sign as with strcmp.
    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("\xE9").Compare("z"), 1); // bytes compare unsigned
    EXPECT_EQ(CString("\xC9t\xC9").CompareNoCase("\xE9t\xE9"), 0);
    EXPECT_EQ(CString("a").CompareNoCase("B"), -1);
    EXPECT_EQ(CString("\xE9""cole").Collate("etude"), -1); // é sorts with e
    EXPECT_EQ(CString("\xC9""cole").CollateNoCase("\xE9""cole"), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("a") != "b");
    EXPECT_TRUE("a" == CString("a"));
}

TEST(CString, Extraction)
{
    const CString s = "abcdef";
    // Positions and counts are clamped to the string: Mid(-1, 2) starts at 0, and Mid(4, 99) keeps
    // the two characters left. The Span methods take a set, so the order of "bac" does not matter.
    const struct {
        CString got;
        const char* want;
    } cases[] = {
        {s.Mid(2), "cdef"},       {s.Mid(2, 2), "cd"},   {s.Mid(-1, 2), "ab"},
        {s.Mid(9), ""},           {s.Mid(4, 99), "ef"},  {s.Left(-1), ""},
        {s.Left(99), "abcdef"},   {s.Right(2), "ef"},    {s.Right(99), "abcdef"},
        {s.SpanIncluding("bac"), "abc"}, {s.SpanExcluding("dx"), "abc"},
        {s.SpanIncluding("x"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(CString, Tokenize)
{
    const CString s = ",a,,b c,";
    // Tokenize reads and advances this position. Runs of delimiters are skipped, so ",," yields no
    // empty token.
    int pos = 0;
    EXPECT_EQ(s.Tokenize(", ", pos), "a");
    EXPECT_EQ(s.Tokenize(", ", pos), "b");
    EXPECT_EQ(s.Tokenize(", ", pos), "c");
    // The last token does not end the walk; only the call that finds nothing sets -1.
    EXPECT_NE(pos, -1);
    EXPECT_EQ(s.Tokenize(", ", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CString, Searching)
{
    // Positions used below: 'l' at 2, 3 and 6, 'o' at 4 and 7, \xB5 at 8.
    const CString s = "hello lo\xB5";
    EXPECT_EQ(s.Find('l'), 2);
    EXPECT_EQ(s.Find('l', 4), 6);
    // A start outside the string finds nothing; it is not clamped.
    EXPECT_EQ(s.Find('l', -1), -1);
    EXPECT_EQ(s.Find('l', 99), -1);
    EXPECT_EQ(s.Find("lo", 4), 6);
    EXPECT_EQ(s.Find("xyz"), -1);
    EXPECT_EQ(s.Find('\xB5'), 8);
    EXPECT_EQ(s.ReverseFind('l'), 6);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    EXPECT_EQ(CString().ReverseFind('a'), -1);
    EXPECT_EQ(s.FindOneOf("o\xB5"), 4);
    EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(CString, Editing)
{
    // `count` is the number of replacements returned; an empty search text matches nowhere and
    // gives 0.
    const struct {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* want;
    } replaces[] = {
        {"aaaa", "aa", "a", 2, "aa"}, // no rescanning of the replacement
        {"abc", "", "x", 0, "abc"},
        {"a.b.c", ".", "", 2, "abc"},
        {"x\xB5y\xB5", "\xB5", "<f>", 2, "x<f>y<f>"},
        {"abc", "abcd", "x", 0, "abc"},
    };
    for (const auto& r : replaces) {
        CString s = r.text;
        EXPECT_EQ(s.Replace(r.from, r.to), r.count) << r.text;
        EXPECT_EQ(s, r.want);
    }
    CString s = "a-b-c";
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_EQ(s, "a+b+c");
    EXPECT_EQ(s.Remove('+'), 2);
    EXPECT_EQ(s, "abc");
    // Insert and Delete return the new length. A position before the start inserts at the front,
    // one past the end appends: "abc", "xabc", "xabcyz".
    EXPECT_EQ(s.Insert(-5, 'x'), 4);
    EXPECT_EQ(s.Insert(99, "yz"), 6);
    EXPECT_EQ(s, "xabcyz");
    // Removes "ab", leaving "xcyz"; the next call clamps its count and leaves "xcy", and a
    // negative position deletes nothing.
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(-1, 1), 3);
    EXPECT_EQ(s, "xcy");
    EXPECT_EQ(s.MakeReverse(), "ycx");
}

TEST(CString, Trim)
{
    // `got` is a CString of its own, so it outlives the temporary that was trimmed. A string
    // argument is a set of characters, matched by case: "xyaYyx" keeps its 'Y'.
    const struct {
        CString got;
        const char* want;
    } cases[] = {
        {CString("  a b \t\r\n").Trim(), "a b"},
        {CString(" \t ").Trim(), ""},
        {CString("").TrimLeft(), ""},
        {CString(" \xA0""a\xA0 ").Trim(), "\xA0""a\xA0"}, // no-break space is text
        {CString("xxaxx").Trim('x'), "a"},
        {CString("xxaxx").TrimLeft('x'), "axx"},
        {CString("xxaxx").TrimRight('x'), "xxa"},
        {CString("xxxx").TrimRight('x'), ""},
        {CString("xyaYyx").Trim("xy"), "aY"},
        {CString("\xB5\xB5""a").TrimLeft("\xB5"), "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(CString, CaseFollowsTheCodePage)
{
    // The micro sign must stay: its Unicode capital, a Greek letter, has no byte in 1252.
    CString s = "\xE9t\xE9 \xB5 \x9C";
    EXPECT_EQ(CString(s).MakeUpper(), "\xC9T\xC9 \xB5 \x8C");
    EXPECT_EQ(CString("\xC0\xDF").MakeLower(1251), "\xE0\xFF");
    EXPECT_EQ(CString("\xC0\xDF").MakeLower(), "\xE0\xDF"); // ß has no capital in 1252
}

TEST(CString, OrderingAgreesWithEquality)
{
    // The explicit length keeps the zero byte. A comparison that stopped there would call this
    // equal to "a".
    const CString withNul("a\0b", 3);
    const CString plain("a");
    EXPECT_NE(withNul, plain);
    EXPECT_TRUE(plain < withNul);
    EXPECT_TRUE(CString("\xE9") > CString("z")); // bytes compare unsigned
    EXPECT_TRUE(CString("ab") < CString("abc"));
    EXPECT_EQ(CString("abc") <=> CString("abc"), std::strong_ordering::equal);
}
