#pragma once
// The edit control over QLineEdit. Positions count bytes of the code-page
// text, which are its characters.
#include "platform/win/CWnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    // An edit child of the parent.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Selects from nStartChar to nEndChar; 0, -1 selects everything and
    // -1 as start removes the selection. The caret ends at nEndChar.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void LimitText(int nChars = 0);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    // A non-zero ch hides the typed text behind masks; 0 shows it again.
    void SetPasswordChar(TCHAR ch);
};
