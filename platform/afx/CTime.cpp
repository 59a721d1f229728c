#include "platform/afx/CTime.h"

#include "platform/afx/CException.h"

#include <clocale>
#include <locale.h>
#include <vector>

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 ||
        nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST;
    tm.tm_wday = -1; // mktime sets it on success; -1 is also a valid time_t
    m_time = std::mktime(&tm);
    if (tm.tm_wday < 0)
        AfxThrowInvalidArgException();
}

CTime CTime::GetCurrentTime()
{
    return CTime(std::time(nullptr));
}

std::tm* CTime::GetLocalTm(std::tm* ptm) const
{
    if (!ptm)
        AfxThrowInvalidArgException();
    return localtime_r(&m_time, ptm) ? ptm : nullptr;
}

std::tm CTime::LocalTm() const
{
    std::tm tm{};
    if (!localtime_r(&m_time, &tm))
        AfxThrowInvalidArgException();
    return tm;
}

CString CTime::Format(LPCTSTR pszFormat) const
{
    if (!pszFormat || !*pszFormat)
        return CString();
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::tm tm = LocalTm();
    // strftime answers 0 both for a result too long and for an empty one:
    // grow a few times, then take the empty answer as meant.
    for (size_t size = 128; size <= 128 * 1024; size *= 8) {
        std::vector<char> buffer(size);
        const size_t n = strftime_l(buffer.data(), size, pszFormat, &tm, cLocale);
        if (n > 0)
            return CString(buffer.data(), int(n));
    }
    return CString();
}
