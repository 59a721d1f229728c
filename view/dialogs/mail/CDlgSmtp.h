#pragma once
// CDlgSmtp: "Envoyer la page par e-mail" (dialog 761). Sender, recipients,
// copies, subject and the submission server (host, port, security, optional
// login; the password is kept in the keyring only). Sends the page through
// the server, or one message per recipient, possibly through each
// recipient's own exchanger. The server's replies go to "SendMessage.log".
#include "widgets/CFermeture.h"
#include "platform/afx/CArray.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <vector>

class CDlgSmtp : public CDialog {
public:
    static constexpr int IDC_BOOK = 2733, IDC_FROM = 2706, IDC_TO = 2704, IDC_SERVER = 2705, IDC_CC = 2734,
                         IDC_BCC = 2735, IDC_SUBJECT = 2736, IDC_PERSONAL = 2747, IDC_RECIPIENT_SERVER = 2769,
                         IDC_PORT = 2770, IDC_SECURITY = 2771, IDC_USER = 2772, IDC_PASSWORD = 2773,
                         IDC_FOLD = 2624;
    // The labels of the rows that fold.
    static constexpr int IDC_CC_LABEL = 394, IDC_BCC_LABEL = 395, IDC_SUBJECT_LABEL = 396, IDC_SERVER_LABEL = 397,
                         IDC_PORT_LABEL = 2774, IDC_SECURITY_LABEL = 2775, IDC_USER_LABEL = 2776,
                         IDC_PASSWORD_LABEL = 2777;

    explicit CDlgSmtp(CWnd* pParent = nullptr) : CDialog(IDD_SMTP, pParent) {}

    void SetMessage(const CString& subject, const CString& html, const CStringArray& pictures);

    CString m_strFrom, m_strTo, m_strServer, m_strCc, m_strBcc, m_strSubject, m_strUser, m_strPassword;
    int m_nPort = 587;
    int m_nSecurity = 0; // 0 STARTTLS, 1 TLS
    int m_bPersonal = 0, m_bRecipientServer = 0;
    // The less used fields are folded away; the dialog opens folded.
    BOOL m_bFolded = FALSE;
    // Certificates to trust; empty: the system's (tests).
    CString m_strCaFile;

    // The keyring's key for the login's password.
    static CString PasswordKey(const CString& user, const CString& host);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPersonal();
    afx_msg void OnRecipientServer();
    afx_msg void OnAddressBook();
    afx_msg LRESULT OnFold(WPARAM, LPARAM);

private:
    void EnableFields();
    CString m_strHtml;
    std::vector<CString> m_pictures;
    CFermeture m_fold;
    DECLARE_MESSAGE_MAP()
};
