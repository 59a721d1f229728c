#pragma once
// One-line prompts: a name with its label (pages, dialog 289) and a value
// under a caller-given title (merge fields, dialog 2080). OK is enabled
// only while the text is not empty.
#include "platform/win/CDialog.h"
#include "platform/win/CEdit.h"
#include "resources/DialogIds.h"

class CDlgAskName : public CDialog {
public:
    static constexpr int IDC_NAME = 172, IDC_LABEL = 1865;

    explicit CDlgAskName(CWnd* pParent = nullptr) : CDialog(IDD_ASK_NAME, pParent) {}

    void SetTexts(LPCTSTR lpszLabel, LPCTSTR lpszName)
    {
        m_strLabel = lpszLabel;
        m_strName = lpszName;
    }
    const CString& GetName() const { return m_strName; }
    // The typed text hidden behind masks (a password).
    void SetHiddenEcho(BOOL bHidden) { m_bHiddenEcho = bHidden; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnUpdateName();

    CString m_strName;
    CString m_strLabel;
    BOOL m_bHiddenEcho = FALSE;
    CEdit m_editName;

    DECLARE_MESSAGE_MAP()
};

class CDlgAskName2 : public CDialog {
public:
    static constexpr int IDC_VALUE = 1994;

    explicit CDlgAskName2(CWnd* pParent = nullptr) : CDialog(IDD_ASK_NAME_VALUE, pParent) {}

    void SetTexts(LPCTSTR lpszTitle, LPCTSTR lpszValue)
    {
        m_strTitle = lpszTitle;
        m_strValue = lpszValue;
    }
    const CString& GetValue() const { return m_strValue; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChangeValue();

    CString m_strTitle;
    CString m_strValue;

    DECLARE_MESSAGE_MAP()
};
