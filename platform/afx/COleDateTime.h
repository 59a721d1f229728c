#pragma once
// COleDateTime: a calendar date and time of day, valid or not, formatted
// with the C library's strftime (day and month names of the user's locale).
#include "platform/afx/CString.h"

#include <ctime>

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1 };

    // An invalid date.
    COleDateTime() = default;
    // Invalid when a field is out of range (the day beyond its month too).
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    int GetYear() const { return m_tm.tm_year + 1900; }
    int GetMonth() const { return m_tm.tm_mon + 1; }
    int GetDay() const { return m_tm.tm_mday; }
    int GetHour() const { return m_tm.tm_hour; }
    int GetMinute() const { return m_tm.tm_min; }
    int GetSecond() const { return m_tm.tm_sec; }

    // strftime's patterns; "Invalid DateTime" for an invalid date.
    CString Format(LPCTSTR lpszFormat) const;

    bool operator==(const COleDateTime& o) const;

private:
    std::tm m_tm{};
    DateTimeStatus m_status = invalid;
};
