// Calendar tags of graphic text: a block whose name holds a tag shows the
// year, month, week, day name or day number of the calendar page it is on.
#include "graphictext/CTTBlock.h"

#include "resources/StringIds.h"

#include <cctype>
#include <cstdlib>

namespace {

// Gregorian rule: 1900 is a common year, 2000 a leap year.
bool CalIsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

CString CalMonthName(int month)
{
    // Months count from 0, as SplitDayOfYear returns them, and the month strings must have
    // consecutive ids. A month outside 0-11 gives an empty string.
    CString name;
    if (month >= 0 && month < 12)
        name.LoadString(IDS_MONTH_JANUARY + UINT(month));
    return name;
}

// The quoted literal of a day-name token: "\x" and three digits, and every
// equal sequence, become that one character.
CString CalQuoted(const CString& token)
{
    const int open = token.Find('"');
    const int close = token.Find('"', open + 1);
    CString text = close < 0 ? token.Mid(open + 1) : token.Mid(open + 1, close - open - 1);
    // Only the first valid code is converted. A sequence without three digits is passed over and
    // the search goes on behind it; the length test keeps the three digits inside the text.
    for (int at = text.Find("\\x"); at >= 0 && at + 5 <= text.GetLength(); at = text.Find("\\x", at + 1)) {
        const CString digits = text.Mid(at + 2, 3);
        if (!std::isdigit(BYTE(digits[0])) || !std::isdigit(BYTE(digits[1])) || !std::isdigit(BYTE(digits[2])))
            continue;
        // The digits are decimal despite the x: 065 gives the letter A.
        const int code = std::atoi(digits);
        // A zero would end the string early and more than 255 does not fit a byte, so such a text
        // stays as it is.
        if (code <= 0 || code > 255)
            break;
        const CString sequence = text.Mid(at, 5);
        CString one;
        one += char(code);
        text.Replace(sequence, one);
        break;
    }
    return text;
}

} // namespace

// Days count from 1, months from 0. Day 60 loses 31 for January; the remaining 29 is above 28 in
// 2023, giving day 1 of month 2, but stays day 29 of month 1 in 2024.
void CTTBlock::SplitDayOfYear(int year, int dayOfYear, int* pDay, int* pMonth)
{
    const int lengths[12] = {31, CalIsLeap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    // December keeps what is left: no month past the year's last.
    while (month < 11 && dayOfYear > lengths[month])
        dayOfYear -= lengths[month++];
    *pDay = dayOfYear;
    *pMonth = month;
}

// The first tag found wins and decides what value means: a month from 0 for TTM, a day of the year
// for TTS and TTD. TTJ ignores it and reads its weekday from the name.
void CTTBlock::FillCalendarTags(int, int year, int value)
{
    const CString& name = m_strName;
    CString text;
    if (name.Find("TTY") >= 0) {
        text.Format("%d", year);
    } else if (name.Find("TTM") >= 0) {
        // Value 8 gives 09 and value 9 gives 10, in angle brackets.
        if (name.Find("_SP1") >= 0)
            text.Format("<%c%d>", value > 8 ? '1' : '0', (value + 1) % 10);
        else
            text = CalMonthName(value);
        if (name.Find("TTMY") >= 0) {
            CString withYear;
            withYear.Format("%s %d", text.GetString(), year);
            text = withYear;
        }
    } else if (name.Find("TTS") >= 0) {
        int day = 0, month = 0;
        SplitDayOfYear(year, value, &day, &month);
        CString title;
        title.LoadString(IDS_WEEK_OF);
        text.Format("%s %d %s %d", title.GetString(), day, CalMonthName(month).GetString(), year);
    } else if (const int at = name.Find("TTJ"); at >= 0) {
        // A weekday digit outside 1-7 sets nothing.
        const int d = at + 3 < name.GetLength() ? name[at + 3] - '1' : -1;
        if (d >= 0 && d <= 6)
            FillDayName(0, d);
        // FillDayName sets the text itself; going on would replace it with the empty one.
        return;
    } else if (name.Find("TTD") >= 0) {
        int day = 0, month = 0;
        SplitDayOfYear(year, value, &day, &month);
        text.Format("%d", day);
    } else {
        return;
    }
    SetText(text);
}

// Builds the text from the pattern behind the @ in the name. Each piece ends with a plus sign, and
// what follows the last plus is dropped.
void CTTBlock::FillDayName(int day, int weekday)
{
    const CString& name = m_strName;
    const int at = name.Find('@');
    if (name.IsEmpty() || at < 0)
        return;
    CString dayName;
    if (weekday >= 0 && weekday < 7)
        dayName.LoadString(IDS_DAY_SUNDAY + UINT(weekday));
    // The @ and the one character behind it are not part of the pattern.
    CString rest = name.Mid(at + 2);
    CString text;
    for (int plus; (plus = rest.Find('+')) >= 0; rest = rest.Mid(plus + 1)) {
        const CString token = rest.Left(plus);
        CString part;
        if (token == "#") {
            part.Format("%d", day);
        } else if (token == "<Jour>") {
            part = dayName;
        } else if (token == "<jour>") {
            dayName.MakeLower();
            part = dayName;
        } else if (token == "<JO>") {
            part = dayName.Left(2);
            part.MakeUpper();
        } else if (token == "<Jo>") {
            part = dayName.Left(2);
        } else if (token == "<jo>") {
            part = dayName.Left(2);
            part.MakeLower();
        } else if (token == "<J>") {
            part = dayName.Left(1);
        } else if (token == "<j>") {
            part = dayName.Left(1);
            part.MakeLower();
        } else if (!token.IsEmpty() && token[0] == '"' && !text.IsEmpty()) {
            part = CalQuoted(token);
        } else {
            part = token;
        }
        text += part;
    }
    SetText(text);
}
