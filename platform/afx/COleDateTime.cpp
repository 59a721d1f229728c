/*
 * Validates calendar fields, stores them in a std::tm, and formats or compares the result. A date
 * stays invalid until all its fields have passed, and Format and the comparison look at that
 * status first.
 */
#include "platform/afx/COleDateTime.h"

#include <QString>
#include <algorithm>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

} // namespace

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    // The month is checked before DaysInMonth uses it as a table index. 29 February 2023 fails, as
    // 29 exceeds 28.
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth) ||
        nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        return;
    m_tm.tm_year = nYear - 1900;
    m_tm.tm_mon = nMonth - 1;
    m_tm.tm_mday = nDay;
    m_tm.tm_hour = nHour;
    m_tm.tm_min = nMin;
    m_tm.tm_sec = nSec;
    // The day of the week and of the year, for %A, %a and %j.
    std::tm copy = m_tm;
    // mktime decides itself whether summer time applies. It adjusts its argument, hence the copy;
    // if it fails, both day numbers stay 0.
    copy.tm_isdst = -1;
    copy.tm_hour = 12; // away from summer-time changes
    if (std::mktime(&copy) != std::time_t(-1)) {
        m_tm.tm_wday = copy.tm_wday;
        m_tm.tm_yday = copy.tm_yday;
    }
    m_status = valid;
}

COleDateTime COleDateTime::GetCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second, reported as 60, would make the date invalid.
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        std::min(local.tm_sec, 59));
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status != valid)
        return CString("Invalid DateTime");
    char buffer[256];
    // A result that does not fit in 256 bytes with its terminator gives 0, hence an empty string.
    const size_t n = std::strftime(buffer, sizeof buffer, lpszFormat ? lpszFormat : "", &m_tm);
    // strftime writes in the locale's encoding.
    return CString::FromQString(QString::fromLocal8Bit(buffer, qsizetype(n)));
}

bool COleDateTime::operator==(const COleDateTime& o) const
{
    if (m_status != o.m_status)
        return false;
    return m_status == invalid ||
           (GetYear() == o.GetYear() && GetMonth() == o.GetMonth() && GetDay() == o.GetDay() &&
            GetHour() == o.GetHour() && GetMinute() == o.GetMinute() && GetSecond() == o.GetSecond());
}
