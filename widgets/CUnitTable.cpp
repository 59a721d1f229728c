/*
 * Holds the unit table and converts lengths with it. The constructor spreads each row over
 * parallel arrays, and the getters pick from them by m_nCurrentUnit. Both conversions go through
 * GetCurrentFactor, so its range check covers them too.
 */
#include "widgets/CUnitTable.h"

#include <cstdint>
#include <cmath>

CUnitTable::CUnitTable()
{
    struct Row {
        const char* name;
        double factor;
        const char* valueFormat;
        const char* pairFormat;
    };
    // The row order is the meaning of m_nCurrentUnit, so moving a row changes which unit a given
    // index selects.
    static const Row rows[kUnitCount] = {
        {"mm", 0.01, "%6.1f", "(%.1f mm, %.1f mm)"},
        {"cm", 0.001, "%5.2f", "(%.2f cm, %.2f cm)"},
        {"1/10 mm", 0.1, "%7.0f", "(%.0f 1/10 mm, %.0f 1/10 mm)"},
        {"m", 0.00001, "%3.4f", "(%.4f m, %.4f m)"},
        {"po", 1.0 / 2540.0, "%5.2f", "(%.2f po, %.2f po)"},
        {"pt", 0.028, "%6.1f", "(%.1f pt, %.1f pt)"},
    };
    for (int i = 0; i < kUnitCount; ++i) {
        m_aNames.Add(rows[i].name);
        m_dFactors[i] = rows[i].factor;
        m_aValueFormats.Add(rows[i].valueFormat);
        m_aPairFormats.Add(rows[i].pairFormat);
    }
}

CString CUnitTable::GetCurrentUnitName() const { return m_aNames.GetAt(m_nCurrentUnit); }

CString CUnitTable::GetCurrentPairFormat() const { return m_aPairFormats.GetAt(m_nCurrentUnit); }

CString CUnitTable::GetCurrentValueFormat() const { return m_aValueFormats.GetAt(m_nCurrentUnit); }

double CUnitTable::GetCurrentFactor() const
{
    // Only the six units have a factor: the others would divide by zero.
    if (m_nCurrentUnit < 0 || m_nCurrentUnit >= kUnitCount)
        AfxThrowInvalidArgException();
    return m_dFactors[m_nCurrentUnit];
}

// For example 2500000 in centimetres: 2500 x 0.001 = 2.5. FromCurrentUnit takes 2.5 back to
// 2500000.
double CUnitTable::ToCurrentUnit(double length) const { return length / 1000.0 * GetCurrentFactor(); }

LONG CUnitTable::FromCurrentUnit(double value) const
{
    const double length = std::trunc(value / GetCurrentFactor() * 1000.0);
    // Written as a negated test so that NaN, which fails every comparison, lands here too and
    // becomes 0. Limits are applied before the cast because converting an out-of-range double to
    // an integer is undefined.
    if (!(length > double(INT32_MIN)))
        return std::isnan(length) ? 0 : LONG(INT32_MIN);
    return length >= double(INT32_MAX) ? LONG(INT32_MAX) : LONG(length);
}
