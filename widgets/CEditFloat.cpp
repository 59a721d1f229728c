/*
 * Keeps an edit's text a decimal number while it is typed and turns that text into a value and
 * back. OnChar hands each keystroke to TypeNumericChar, which judges the result through CheckText.
 * Step reads with GetValue, moves within the range and writes with SetValue, so the window text is
 * the sole store of the value.
 */
#include "widgets/CEditFloat.h"

#include "widgets/NumericTyping.h"
#include "platform/win/UiNumbers.h"

#include <algorithm>
#include <cfloat>

IMPLEMENT_DYNAMIC(CEditFloat, CEdit)

BEGIN_MESSAGE_MAP(CEditFloat, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

// A lone sign (when negatives are allowed) or decimal separator is an
// acceptable step on the way to a number.
bool IsPartialNumber(const CString& text, double min)
{
    return (text == "-" && min < 0) || (text.GetLength() == 1 && text[0] == UiDecimalPoint());
}

} // namespace

// The default step is 0.1f widened, the same double GetValue yields for "0.10", so a step up from
// "-0.10" meets Step's zero test exactly.
CEditFloat::CEditFloat()
    : m_dMin(-double(FLT_MAX)), m_dMax(double(FLT_MAX)), m_dStep(double(0.1f))
{
}

void CEditFloat::GetRange(double* pMin, double* pMax) const
{
    *pMin = m_dMin;
    *pMax = m_dMax;
}

void CEditFloat::SetRange(double min, double max)
{
    m_dMin = min;
    m_dMax = max;
}

void CEditFloat::SetStep(double step) { m_dStep = step; }

double CEditFloat::GetStep() const { return m_dStep; }

void CEditFloat::Step(int count, BOOL wrap)
{
    const double delta = count * m_dStep;
    const double current = GetValue();
    // Stepping back onto zero gives exactly zero, not a rounding residue.
    double next = current == -delta ? 0.0 : current + delta;
    // The excess past a bound is dropped: with range 0 to 10 and step 4, 9 goes to 10, or with
    // wrap to 0, not 3.
    if (next > m_dMax)
        next = wrap ? m_dMin : m_dMax;
    if (next < m_dMin)
        next = wrap ? m_dMax : m_dMin;
    SetValue(next);
}

int CEditFloat::IsValidText(const CString& text) const
{
    double v = 0;
    return IsPartialNumber(text, m_dMin) || ScanUiDouble(text, &v) ? 0 : 2;
}

int CEditFloat::CheckText()
{
    CString text;
    GetWindowText(text);
    if (IsPartialNumber(text, m_dMin))
        return 0;
    double v = 0;
    // The scan may stop early: "12x" passes IsValidText but gives 2 here because "x" is left over.
    const char* end = ScanUiDouble(text, &v);
    return end && IsUiBlank(end) ? 0 : 2;
}

void CEditFloat::SetValue(double value)
{
    CString format;
    // The doubled percent survives this first formatting, so 2 decimals give "%.2f".
    format.Format("%%.%df", std::clamp(m_nDecimals, 0, 99));
    SetWindowText(FormatUiNumber(format, value));
}

double CEditFloat::GetValue()
{
    // Both this fallback and the scanned number are limited to the float range before narrowing,
    // as converting a larger double is undefined.
    float value = float(m_dMin <= 0 ? 0.0 : std::min(m_dMin, double(FLT_MAX)));
    if (CheckText() == 0) {
        CString text;
        GetWindowText(text);
        double scanned = 0;
        if (ScanUiDouble(text, &scanned))
            value = float(std::clamp(scanned, -double(FLT_MAX), double(FLT_MAX)));
    }
    return double(value);
}

void CEditFloat::OnChar(UINT nChar, UINT, UINT)
{
    TypeNumericChar(*this, nChar, [this] { Default(); }, [this] { return CheckText(); });
}
