#pragma once
// The field separator of a text data file (dialog 616): a tab, a comma or
// another character; it opens on the user's list separator. OK does nothing
// while "&Autre caractère :" is chosen without a character.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgSchema1 : public CDialog {
public:
    static constexpr int IDC_TAB = 1856, IDC_COMMA = 1857, IDC_OTHER = 1858, IDC_OTHER_CHAR = 1859;

    explicit CDlgSchema1(CWnd* pParent = nullptr) : CDialog(IDD_SCHEMA_SEPARATOR, pParent) {}

    int m_nChoice = 0; // 0 tab, 1 comma, 2 the other character
    CString m_strOther;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChoice();

    DECLARE_MESSAGE_MAP()
};
