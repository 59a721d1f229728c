#pragma once
// CCalende: a month calendar, a table of kind 3.
#include "drawing/CComplexDraw.h"

class CCalende : public CComplexDraw {
    DECLARE_DYNAMIC(CCalende)

public:
    CCalende() = default;

    int GetTableKind() override;

    // The month (0 to 11), the year and the two extra-row flags.
    void GetDateFields(int* pMonth, int* pYear, int* pExtraRow1, int* pExtraRow2) const;

    int m_nMonth = 0;
    int m_nYear = 0;
    int m_nExtraRow1 = 0;
    int m_nExtraRow2 = 0;
};
