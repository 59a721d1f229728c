#include "tables/CCalende.h"

IMPLEMENT_DYNAMIC(CCalende, CComplexDraw)

int CCalende::GetTableKind() { return 3; }

void CCalende::GetDateFields(int* pMonth, int* pYear, int* pExtraRow1, int* pExtraRow2) const
{
    *pMonth = m_nMonth;
    *pYear = m_nYear;
    *pExtraRow1 = m_nExtraRow1;
    *pExtraRow2 = m_nExtraRow2;
}
