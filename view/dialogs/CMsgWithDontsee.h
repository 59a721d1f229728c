#pragma once
// Warnings that the user may silence: "Afficher ce message dans le futur."
// The callers keep the check box's answer in their settings.
#include "platform/win/CDialog.h"
#include "platform/win/CStatic.h"

// A warning with OK and Annuler (dialog 307).
class CMsgWithDontsee : public CDialog {
public:
    explicit CMsgWithDontsee(LPCTSTR lpszMessage, CWnd* pParent = nullptr);

    int m_nShowAgain = 1; // after OK: whether the box stayed checked

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CStatic m_icon;
    CString m_strMessage;
};

// A question with Oui, Non and Annuler (dialog 304), whose button
// captions the caller may replace.
class CMsgWithDontSee2 : public CDialog {
public:
    explicit CMsgWithDontSee2(LPCTSTR lpszMessage, CWnd* pParent = nullptr);

    int m_nResult = 1;  // 1 Oui, 7 Non, 2 Annuler
    CString m_strCaptionYes, m_strCaptionNo, m_strCaptionCancel;
    BOOL m_bCustomCaptions = FALSE;
    // FALSE asks Oui or Non alone (Escape still answers Annuler).
    BOOL m_bShowCancel = TRUE;
    int m_nShowAgain = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnNo();

    CString m_strMessage;

    DECLARE_MESSAGE_MAP()
};
