/*
 * Filters what reaches a native edit so that typed text stays an integer within bounds. OnChar and
 * OnKeyDown read the current text and selection, build the text the key would produce, and hand it
 * to AcceptCandidate, which lets the edit process the message only if the value fits. The edit
 * itself makes the change, and m_text and m_nVal follow it. Texts set by the program go through
 * SetVal, which does not check the bounds.
 */
#include "widgets/CIntEdit.h"

#include "widgets/ControlPlace.h"
#include "widgets/UioResourceIds.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CIntEdit, CEdit)

BEGIN_MESSAGE_MAP(CIntEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_ACTIVATE, OnActivate)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// The text without the characters from start to end.
CString Without(const CString& text, int start, int end) { return text.Left(start) + text.Mid(end); }

} // namespace

CIntEdit::CIntEdit() = default;
CIntEdit::~CIntEdit() = default;

void CIntEdit::SetBoundings(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    m_nVal = 0;
}

void CIntEdit::SetVal(int nVal, BOOL bNotify)
{
    m_nVal = nVal;
    CString text;
    text.Format("%d", nVal);
    SetWindowText(text);
    // The value and text are in place before the notification, because the receiver runs inside
    // SendMessage and may ask for GetVal.
    if (bNotify)
        OnValueUpdated();
}

void CIntEdit::SetWindowText(LPCTSTR lpszString)
{
    m_text = CString(lpszString ? lpszString : "").Left(kMaxText);
    CEdit::SetWindowText(m_text);
    // With everything selected, the next digit replaces the whole text.
    SetSel(0, -1);
}

int CIntEdit::GetControlWidth() const { return WidthWithButton(*this, nullptr); }

void CIntEdit::OnValueUpdated()
{
    if (m_pNotifyWnd && m_pNotifyWnd->m_hWnd)
        m_pNotifyWnd->SendMessage(WM_INTEDIT_CHANGED, 0, 0);
}

bool CIntEdit::AcceptCandidate(const CString& candidate)
{
    if (candidate.GetLength() > kMaxText)
        return false;
    // An empty candidate reads as 0, so the last character can be deleted only if 0 is within the
    // bounds.
    const long long value = std::strtoll(candidate, nullptr, 10); // saturates, never overflows
    if (value < m_nMin || value > m_nMax)
        return false;
    // Default hands the message now being handled to the native edit, so this works only from
    // inside a key handler; the text must be read back afterwards.
    Default();
    GetWindowText(m_text);
    m_nVal = int(value);
    return true;
}

void CIntEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt, (void)nFlags;
    int s = 0, e = 0;
    GetSel(s, e);
    CString text;
    GetWindowText(text);
    if (nChar >= '0' && nChar <= '9') {
        // With "125", the 2 selected and 7 typed, the candidate is "1" + "7" + "5", that is 175.
        AcceptCandidate(text.Left(s) + char(nChar) + text.Mid(e));
    } else if (nChar == '-') {
        // Only at the start, before no other minus, and only when negative
        // values are allowed at all ("-" alone would read as 0).
        const CString rest = text.Mid(e);
        if (s == 0 && m_nMin < 0 && (rest.IsEmpty() || rest[0] != '-'))
            AcceptCandidate("-" + rest);
    } else if (nChar == VK_BACK) {
        if (s < e)
            AcceptCandidate(Without(text, s, e));
        else if (s > 0)
            AcceptCandidate(Without(text, s - 1, s));
    } else if (nChar == '\t') {
        Default();
    }
    OnValueUpdated();
}

void CIntEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt, (void)nFlags;
    switch (nChar) {
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
        Default();
        return;
    // Delete arrives only as a key-down, never as WM_CHAR, so it is handled here and not beside
    // VK_BACK.
    case VK_DELETE: {
        int s = 0, e = 0;
        GetSel(s, e);
        CString text;
        GetWindowText(text);
        if (s < e)
            AcceptCandidate(Without(text, s, e));
        else if (s < text.GetLength())
            AcceptCandidate(Without(text, s, s + 1));
        OnValueUpdated();
        return;
    }
    default:
        return; // swallowed
    }
}

LRESULT CIntEdit::OnActivate(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (LOWORD(DWORD(wParam)) == WA_ACTIVE || LOWORD(DWORD(wParam)) == WA_CLICKACTIVE)
        SetSel(0, -1);
    return 0;
}

// Swallowed: the mouse does not drag a selection.
void CIntEdit::OnMouseMove(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
