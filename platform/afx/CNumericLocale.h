#pragma once
// While it lives, the calling thread formats and parses numbers with the C
// library in the "C" locale whatever the user's: files, messages and the
// libraries that write numbers as text never meet a decimal comma.
#include <locale.h>

class CNumericLocale {
public:
    CNumericLocale() : m_old(uselocale(CLocale())) {}
    ~CNumericLocale() { uselocale(m_old); }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    static locale_t CLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t m_old;
};
