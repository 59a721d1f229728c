#pragma once
// CDlgFindReplace: "Chercher et remplacer" (dialog 624) over one text frame.
// "Chercher suivant" and "Remplacer suivant" act at once through the
// caller's callbacks and are offered only when the frame was being edited;
// once either finds nothing they stay disabled. "Remplacer tout" closes the
// dialog with IDOK, the caller replacing every occurrence. "\t" typed in
// either text stands for a tab, "\n" and "\r" for a paragraph end (13);
// any other backslash is taken as typed. The callbacks run after the
// controls were read, so they may read both options.
#include "platform/afx/CString.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>

class CDlgFindReplace : public CDialog {
public:
    static constexpr int IDC_FIND = 1904, IDC_REPLACE = 1905, IDC_IGNORE_CASE = 1906, IDC_WHOLE_WORD = 1907,
                         IDC_FIND_NEXT = 1902, IDC_REPLACE_NEXT = 1768;

    explicit CDlgFindReplace(CWnd* pParent = nullptr) : CDialog(IDD_FIND_REPLACE, pParent) {}

    // The typed text with its escapes turned into their characters.
    static CString TranslateEscapes(CString text);

    int m_bEnableNext = 0;
    CString m_strFind, m_strReplace;     // as typed
    CString m_strFindString, m_strReplaceString; // as searched and put in
    int m_bIgnoreCase = 0;
    int m_bWholeWord = 0;
    // Each returns FALSE when nothing was found.
    std::function<BOOL(const CString& sought)> m_onFindNext;
    std::function<BOOL(const CString& sought, const CString& replacement)> m_onReplaceNext;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFindNext();
    afx_msg void OnReplaceNext();

    DECLARE_MESSAGE_MAP()

private:
    void EnableNext(BOOL bEnable);
};
