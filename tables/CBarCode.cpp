#include "tables/CBarCode.h"

IMPLEMENT_DYNAMIC(CBarCode, CDraw)

char CBarCode::EanCheckDigit(const CString& digits)
{
    // Weights 3 and 1 alternate from the digit next to the check digit.
    int sum = 0;
    const int n = digits.GetLength();
    for (int i = 0; i < n; ++i)
        sum += (digits[n - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return char('0' + (10 - sum % 10) % 10);
}

BOOL CBarCode::SetValue(CString text, int kind)
{
    if (kind == kCode128) {
        m_nKind = kind;
        m_strValue = std::move(text);
        m_checkDigit = 0;
        return TRUE;
    }
    if (kind != kEan13 && kind != kEan8)
        return FALSE;
    const int count = kind == kEan13 ? 12 : 7;
    if (text.GetLength() < count)
        return FALSE;
    CString digits = text.Left(count);
    for (int i = 0; i < count; ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return FALSE;
    m_nKind = kind;
    m_strValue = digits;
    m_checkDigit = EanCheckDigit(digits);
    return TRUE;
}
