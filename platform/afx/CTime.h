/*
 * Keeps times as plain second counts, so arithmetic and comparison work on integers and never
 * consult the time zone. The calendar comes in at the edges only: the constructor taking date
 * fields goes through mktime, and the field getters and Format go through LocalTm.
 */
#pragma once
// CTime (a point in time, seconds since 1970, read in local time) and
// CTimeSpan (a signed number of seconds).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <compare>
#include <ctime>

class CTimeSpan {
public:
    constexpr CTimeSpan(std::time_t seconds = 0) : m_span(seconds) {}
    constexpr CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_span(((std::time_t(lDays) * 24 + nHours) * 60 + nMins) * 60 + nSecs) {}

    // Division truncates toward zero, so the parts of a negative span are all zero or negative.
    // 90061 seconds give 1 day, 1 hour, 1 minute, 1 second; -3661 give 0, -1, -1, -1.
    constexpr LONGLONG GetDays() const { return m_span / 86400; }
    constexpr LONGLONG GetTotalHours() const { return m_span / 3600; }
    constexpr int GetHours() const { return int(GetTotalHours() - GetDays() * 24); }
    constexpr LONGLONG GetTotalMinutes() const { return m_span / 60; }
    constexpr int GetMinutes() const { return int(GetTotalMinutes() - GetTotalHours() * 60); }
    constexpr LONGLONG GetTotalSeconds() const { return m_span; }
    constexpr int GetSeconds() const { return int(m_span - GetTotalMinutes() * 60); }
    constexpr std::time_t GetTimeSpan() const { return m_span; }

    constexpr CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
    constexpr CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
    constexpr auto operator<=>(const CTimeSpan&) const = default;

private:
    std::time_t m_span;
};

class CTime {
public:
    constexpr CTime() = default;
    constexpr CTime(std::time_t time) : m_time(time) {}
    // Local time; nDST < 0 lets the system decide whether summer time
    // applies. Fields out of range, or a year before 1900, raise
    // CInvalidArgException.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    static CTime GetCurrentTime();

    constexpr std::time_t GetTime() const { return m_time; }
    // Each getter converts afresh and raises CInvalidArgException if the conversion fails; to read
    // several fields, one GetLocalTm call does the work once.
    int GetYear() const { return LocalTm().tm_year + 1900; }
    int GetMonth() const { return LocalTm().tm_mon + 1; }
    int GetDay() const { return LocalTm().tm_mday; }
    int GetHour() const { return LocalTm().tm_hour; }
    int GetMinute() const { return LocalTm().tm_min; }
    int GetSecond() const { return LocalTm().tm_sec; }
    int GetDayOfWeek() const { return LocalTm().tm_wday + 1; } // 1 = Sunday
    // Fills the caller's struct and returns it, or null when the conversion fails; a null ptm
    // raises CInvalidArgException.
    std::tm* GetLocalTm(std::tm* ptm) const;

    // strftime forms in local time, with the C locale's names ("Mon", "Jan").
    CString Format(LPCTSTR pszFormat) const;

    constexpr CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
    // Adds elapsed seconds, not calendar days: a one-day span is 86400 seconds, so across a summer
    // time change the local hour shifts.
    constexpr CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    constexpr CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
    constexpr auto operator<=>(const CTime&) const = default;

private:
    std::tm LocalTm() const;

    // The default 0 is itself a valid time, the start of 1970 in UTC, so it can't be told from an
    // unset one.
    std::time_t m_time = 0;
};
