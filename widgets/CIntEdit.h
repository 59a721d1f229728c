#pragma once
// CIntEdit: an edit that takes only the keystrokes after which its text is
// an integer within its bounds, and tells its notify window of every
// keystroke (WM_INTEDIT_CHANGED), accepted or not. Candidates are built at
// the edit's real selection and caret, wherever a click put them.
#include "platform/win/CEdit.h"
#include "widgets/PavoUIO.h"

class PAVOUIO_EXPORT CIntEdit : public CEdit {
    DECLARE_DYNAMIC(CIntEdit)
public:
    // The longest text the edit keeps.
    static constexpr int kMaxText = 254;

    CIntEdit();
    ~CIntEdit() override;

    // Sets the bounds and the value 0; the text is left as it is.
    void SetBoundings(int nMin, int nMax);
    void SetVal(int nVal, BOOL bNotify = FALSE);
    int GetVal() const { return m_nVal; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    // The window told of every change.
    void Init(CWnd* pNotifyWnd) { m_pNotifyWnd = pNotifyWnd; }
    // Shows the text (cut at kMaxText characters) all selected.
    void SetWindowText(LPCTSTR lpszString);
    virtual int GetControlWidth() const;
    // Sends WM_INTEDIT_CHANGED to the notify window.
    virtual void OnValueUpdated();

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

protected:
    // Passes the keystroke being handled to the edit when the candidate
    // text's value lies within the bounds.
    bool AcceptCandidate(const CString& candidate);

    int m_nVal = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    CString m_text; // the text as last accepted
    CWnd* m_pNotifyWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};
