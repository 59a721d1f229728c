/*
 * Maps the edit-control calls onto a QLineEdit reached by casting m_hWnd, so that a missing
 * window, or one of another class, makes them leave everything as it is.
 */
#include "platform/win/CEdit.h"

#include <QLineEdit>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // One object holds one window, and a child needs a parent that already has its own.
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    return CreateControl(new QLineEdit(pParentWnd->m_hWnd), WC_EDIT, dwStyle, rect, nID);
}

namespace {
QLineEdit* LineEdit(HWND w) { return qobject_cast<QLineEdit*>(w); }
} // namespace

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    QLineEdit* edit = LineEdit(m_hWnd);
    if (!edit)
        return;
    const int length = edit->text().length();
    if (nStartChar < 0) {
        edit->deselect();
        return;
    }
    // For "hello", 0 and -1 give the range 0 to 5; 9 and 20 are both cut to 5 and select nothing.
    const int end = (nEndChar < 0 || nEndChar > length) ? length : nEndChar;
    const int start = std::min(nStartChar, length);
    // setSelection leaves the caret at start + length: at the end of the range.
    edit->setSelection(start, end - start);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    QLineEdit* edit = LineEdit(m_hWnd);
    if (!edit)
        return;
    if (edit->hasSelectedText()) {
        nStartChar = edit->selectionStart();
        nEndChar = edit->selectionEnd();
    } else {
        // Without a selection both ends report the caret, since selectionStart would return -1.
        nStartChar = nEndChar = edit->cursorPosition();
    }
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    if (QLineEdit* edit = LineEdit(m_hWnd))
        edit->insert(CString(lpszNewText).ToQString());
}

void CEdit::LimitText(int nChars)
{
    // Zero or less restores QLineEdit's default limit of 32767. Text already longer than the limit
    // is cut.
    if (QLineEdit* edit = LineEdit(m_hWnd))
        edit->setMaxLength(nChars > 0 ? nChars : 32767);
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    // ch serves only as a switch; the mask drawn is the one of the widget's style.
    if (QLineEdit* edit = LineEdit(m_hWnd))
        edit->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    QLineEdit* edit = LineEdit(m_hWnd);
    if (!edit)
        return FALSE;
    edit->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}
