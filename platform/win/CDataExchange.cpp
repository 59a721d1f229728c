/*
 * Moves values between dialog controls and variables: to the variables when m_bSaveAndValidate is
 * set, to the controls otherwise. The DDX functions first prepare a control, which records it in
 * the CDataExchange; Fail and DDV_MaxChars then use that record, so a length check must directly
 * follow the exchange of its control. A failed check shows a message and throws, which ends the
 * exchange with earlier variables already written.
 */
#include "platform/win/CDataExchange.h"

#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CButton.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CEdit.h"
#include "platform/win/UiNumbers.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <type_traits>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    // A missing control clears the record, so a later failure cannot focus the previous control.
    m_hWndLastControl = control ? control->m_hWnd : nullptr;
    m_bEditLastControl = false;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND w = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets the flag.
    m_bEditLastControl = true;
    return w;
}

void CDataExchange::Fail()
{
    // The focus moves only when saving, but the exception is thrown in both directions.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        CWnd* control = CWnd::FromHandle(m_hWndLastControl);
        control->SetFocus();
        // Selects the whole text so that typing replaces the bad entry. A control that is not a
        // CEdit just gets the focus.
        if (m_bEditLastControl)
            if (auto* edit = dynamic_cast<CEdit*>(control))
                edit->SetSel(0, -1);
    }
    AfxThrowUserException();
}

namespace {

[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt)
{
    // The message comes before Fail because Fail throws. Callers rely on that: code after a failed
    // check never runs, so they store the value without an else.
    AfxMessageBox(nIDPrompt, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, UINT nIDPrompt, const CString& low, const CString& high)
{
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, low, high);
    AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// The edit's text; null when the control is missing (nothing is exchanged).
bool ControlText(CDataExchange* pDX, int nIDC, CString& text)
{
    HWND w = pDX->PrepareEditCtrl(nIDC);
    if (!w)
        return false;
    CWnd::FromHandle(w)->GetWindowText(text);
    return true;
}

void SetControlText(CDataExchange* pDX, int nIDC, const CString& text)
{
    if (HWND w = pDX->PrepareEditCtrl(nIDC))
        CWnd::FromHandle(w)->SetWindowText(text);
}

// Reads an int in [low, high]; fails with nIDPrompt otherwise.
bool ReadInt(CDataExchange* pDX, int nIDC, long long low, long long high, UINT nIDPrompt, int& value)
{
    CString text;
    if (!ControlText(pDX, nIDC, text))
        return false;
    int v = 0;
    const char* end = ScanUiInt(text, &v);
    // The rest of the text after the number must be blank. The variable is written only after all
    // checks, so a rejected entry leaves it unchanged.
    if (!end || !IsUiBlank(end) || v < low || v > high)
        FailWith(pDX, nIDPrompt);
    value = v;
    return true;
}

bool ReadDouble(CDataExchange* pDX, int nIDC, double limit, double& value)
{
    CString text;
    if (!ControlText(pDX, nIDC, text))
        return false;
    double v = 0;
    const char* end = ScanUiDouble(text, &v);
    // The limit applies to both signs. For a float it is FLT_MAX, so 1e39 is refused before the
    // narrowing to float.
    if (!end || !IsUiBlank(end) || v > limit || v < -limit)
        FailWith(pDX, AFX_IDP_PARSE_REAL);
    value = v;
    return true;
}

CString IntText(long long v)
{
    CString s;
    s.Format("%lld", v);
    return s;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate) {
        CString text;
        if (ControlText(pDX, nIDC, text))
            value = text;
    } else {
        SetControlText(pDX, nIDC, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    if (!pDX->m_bSaveAndValidate)
        SetControlText(pDX, nIDC, IntText(value));
    else
        ReadInt(pDX, nIDC, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // Where long has 64 bits, a value outside the int range is shown as the nearest limit:
    // 3000000000 appears as 2147483647.
    int v = int(std::clamp<long>(value, INT_MIN, INT_MAX));
    if (!pDX->m_bSaveAndValidate)
        SetControlText(pDX, nIDC, IntText(v));
    else if (ReadInt(pDX, nIDC, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, v))
        value = v;
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    int v = value;
    // Reading goes through an int, so 40000 is refused; cast straight to short it would wrap to
    // -25536.
    if (!pDX->m_bSaveAndValidate)
        SetControlText(pDX, nIDC, IntText(v));
    else if (ReadInt(pDX, nIDC, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT, v))
        value = short(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    int v = value;
    if (!pDX->m_bSaveAndValidate)
        SetControlText(pDX, nIDC, IntText(v));
    else if (ReadInt(pDX, nIDC, 0, 255, AFX_IDP_PARSE_BYTE, v))
        value = BYTE(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    if (!pDX->m_bSaveAndValidate) {
        SetControlText(pDX, nIDC, IntText(value));
        return;
    }
    CString text;
    if (!ControlText(pDX, nIDC, text))
        return;
    unsigned v = 0;
    // UINT has its own scanner because values above INT_MAX, such as 4000000000, do not fit the
    // int that ReadInt uses.
    const char* end = ScanUiUInt(text, &v);
    if (!end || !IsUiBlank(end))
        FailWith(pDX, AFX_IDP_PARSE_UINT);
    value = v;
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    if (!pDX->m_bSaveAndValidate) {
        // Six significant digits hide the rounding of a float: 0.1f shows as 0.1, where more
        // digits would give 0.100000001.
        SetControlText(pDX, nIDC, FormatUiNumber("%.6g", value));
        return;
    }
    double v = 0;
    if (ReadDouble(pDX, nIDC, FLT_MAX, v))
        value = float(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    if (!pDX->m_bSaveAndValidate)
        SetControlText(pDX, nIDC, FormatUiNumber("%.15g", value));
    else
        ReadDouble(pDX, nIDC, DBL_MAX, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND w = pDX->PrepareCtrl(nIDC);
    auto* button = w ? dynamic_cast<CButton*>(CWnd::FromHandle(w)) : nullptr;
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND first = pDX->PrepareCtrl(nIDC);
    if (!first)
        return;
    const std::vector<HWND> group = CButton::RadioGroup(first);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button is checked; otherwise the result is the zero-based place in the
        // group, so the third button gives 2.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (static_cast<CButton*>(CWnd::FromHandle(group[i]))->GetCheck() == BST_CHECKED)
                value = int(i);
        return;
    }
    // Every button is set, so -1 or an index past the end clears the whole group.
    for (size_t i = 0; i < group.size(); ++i)
        static_cast<CButton*>(CWnd::FromHandle(group[i]))->SetCheck(int(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND w = pDX->PrepareCtrl(nIDC);
    auto* combo = w ? dynamic_cast<CComboBox*>(CWnd::FromHandle(w)) : nullptr;
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control that already has a window is left alone, so repeating the exchange does not attach
    // it twice. The direction does not matter here.
    if (rControl.m_hWnd || !pDX->m_pDlgWnd)
        return;
    if (pDX->PrepareCtrl(nIDC))
        rControl.SubclassDlgItem(UINT(nIDC), pDX->m_pDlgWnd);
}

namespace {

// The framework's range check: integers name their bounds as integers,
// floating values with the user's separator.
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    // Both bounds are allowed values: with 1 to 10, 10 passes and 11 fails. Nothing is checked
    // while loading the controls.
    if (!pDX->m_bSaveAndValidate || !(value < minVal || value > maxVal))
        return;
    if constexpr (std::is_floating_point_v<T>) {
        // The same formats as in DDX_Text, so the bounds in the message look like the numbers in
        // the field.
        const char* format = std::is_same_v<T, float> ? "%.6g" : "%.15g";
        FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, FormatUiNumber(format, minVal), FormatUiNumber(format, maxVal));
    } else {
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, IntText(minVal), IntText(maxVal));
    }
}

} // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) { CheckRange(pDX, value, minVal, maxVal); }

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    HWND w = pDX->LastControl();
    // While loading, the limit is given to the control itself, to stop longer typing; while
    // saving, the length is checked, and exactly nChars still passes.
    if (!pDX->m_bSaveAndValidate) {
        if (auto* edit = w ? dynamic_cast<CEdit*>(CWnd::FromHandle(w)) : nullptr)
            edit->LimitText(nChars);
        else if (auto* combo = w ? dynamic_cast<CComboBox*>(CWnd::FromHandle(w)) : nullptr)
            combo->LimitText(nChars);
        return;
    }
    if (value.GetLength() > nChars)
        FailRange(pDX, AFX_IDP_PARSE_STRING_SIZE, IntText(nChars), CString());
}
