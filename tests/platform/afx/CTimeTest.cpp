/*
 * Checks times built from local calendar fields: reading the fields back, formatting them, adding
 * and subtracting spans, and rejecting impossible values. Expectations are mainly fields and
 * differences rather than absolute seconds, which would depend on the machine's time zone.
 */
#include "platform/afx/CTime.h"

#include "platform/afx/CException.h"

#include <clocale>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

TEST(CTime, FieldsRoundTripThroughLocalTime)
{
    // Days of the week count from 1 for Sunday, so Thursday is 5 and Saturday 7.
    const struct {
        int y, mo, d, h, mi, s, dayOfWeek;
    } cases[] = {
        {2024, 2, 29, 12, 0, 0, 5},  // leap day, a Thursday
        {2000, 1, 1, 0, 0, 0, 7},    // Saturday
        {1999, 12, 31, 23, 59, 59, 6},
        {2038, 1, 19, 3, 14, 8, 3},  // past the 32-bit limit
    };
    for (const auto& c : cases) {
        const CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.GetYear(), c.y);
        EXPECT_EQ(t.GetMonth(), c.mo);
        EXPECT_EQ(t.GetDay(), c.d);
        EXPECT_EQ(t.GetHour(), c.h);
        EXPECT_EQ(t.GetMinute(), c.mi);
        EXPECT_EQ(t.GetSecond(), c.s);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek) << c.y;
        EXPECT_EQ(CTime(t.GetTime()), t);
    }
    // The clock is read twice, so a few seconds of difference are allowed.
    EXPECT_LE(std::abs(CTime::GetCurrentTime().GetTime() - std::time(nullptr)), 5);
}

TEST(CTime, FormatUsesTheCLocale)
{
    // Copied, because the next setlocale may overwrite the returned text.
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    // If this locale is not installed the call changes nothing, and the expectations hold either
    // way.
    std::setlocale(LC_TIME, "fr_FR.UTF-8");
    const CTime t(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2024-02-29 13:05:09");
    EXPECT_EQ(t.Format("%a %d %b"), "Thu 29 Feb");
    EXPECT_EQ(t.Format(""), "");
    std::setlocale(LC_TIME, saved.c_str());
}

TEST(CTime, SpansAndComparisons)
{
    // 2024 is a leap year: 28 February 10:00:00 plus 1 day, 2:03:04 is 29 February 12:03:04.
    const CTime t(2024, 2, 28, 10, 0, 0);
    const CTime later = t + CTimeSpan(1, 2, 3, 4);
    EXPECT_EQ(later.GetDay(), 29);
    EXPECT_EQ(later.GetHour(), 12);
    const CTimeSpan span = later - t;
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    // 86400 + 7200 + 180 + 4.
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_TRUE(t < later && later > t && t != later && t <= t);
    EXPECT_EQ(later - span, t);
}

TEST(CTime, InvalidFieldsRaise)
{
    // Each case has one bad field. mktime would roll several of them over, month 13 into the next
    // January for instance, so the constructor has to refuse them itself.
    const std::function<void()> cases[] = {
        [] { CTime(2024, 13, 1, 0, 0, 0); }, [] { CTime(2024, 1, 0, 0, 0, 0); },
        [] { CTime(1899, 1, 1, 0, 0, 0); },  [] { CTime(2024, 1, 1, 24, 0, 0); },
        [] { CTime(2024, 1, 1, 0, 60, 0); }, [] { CTime(2024, 1, 1, 0, 0, -1); },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THROW(cases[i](), CInvalidArgException) << "case " << i;
}
