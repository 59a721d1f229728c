/*
 * Restricts an edit to whole numbers: OnChar lets TypeNumericChar apply each key and has CheckText
 * judge the text. SetValue and GetValue convert to and from that text without applying the range.
 */
#include "widgets/CEditInt.h"

#include "widgets/NumericTyping.h"
#include "platform/win/UiNumbers.h"

IMPLEMENT_DYNAMIC(CEditInt, CEdit)

BEGIN_MESSAGE_MAP(CEditInt, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CEditInt::GetRange(int* pMin, int* pMax) const
{
    *pMin = m_nMin;
    *pMax = m_nMax;
}

void CEditInt::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
}

int CEditInt::IsValidText(const CString& text) const
{
    int v = 0;
    return (text == "-" && m_nMin < 0) || ScanUiInt(text, &v) ? 0 : 2;
}

int CEditInt::CheckText()
{
    CString text;
    GetWindowText(text);
    if (text == "-" && m_nMin < 0)
        return 0;
    int v = 0;
    const char* end = ScanUiInt(text, &v);
    return end && IsUiBlank(end) ? 0 : 2;
}

void CEditInt::SetValue(int value)
{
    CString text;
    text.Format("%d", value);
    SetWindowText(text);
}

int CEditInt::GetValue()
{
    // Fallback for a refused text: with a range of 5 to 10, "abc" gives 5; with a minimum of 0 or
    // less it gives 0.
    int value = m_nMin <= 0 ? 0 : m_nMin;
    if (CheckText() == 0) {
        CString text;
        GetWindowText(text);
        ScanUiInt(text, &value);
    }
    return value;
}

void CEditInt::OnChar(UINT nChar, UINT, UINT)
{
    TypeNumericChar(*this, nChar, [this] { Default(); }, [this] { return CheckText(); });
}
