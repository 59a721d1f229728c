/*
 * Collects sender, recipients, server and login for a page mail, sends it and remembers the
 * settings that worked. OnInitDialog fills the members from the profile and the keyring before the
 * base class copies them to the controls. EnableFields and OnFold then steer the controls
 * directly, while OnAddressBook and OnOK first pull the fields back into the members. OnOK builds
 * the request from those members, and folding hides rows without clearing them.
 */
#include "view/dialogs/mail/CDlgSmtp.h"

#include "view/CViewServices.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CButton.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "view/dialogs/addressbook/CDlgCarnet.h"
#include "data/mail/PageMail.h"
#include "document/AppFolders.h"
#include "platform/net/DesktopMail.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/Keyring.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QLayout>

namespace {

constexpr const char* kSmtpSection = "Defaults";

const bool registeredSmtp = CDialogTemplate::Register(IDD_SMTP, [](CDialogTemplate& t) {
    t.SetCaption("Envoyer la page par e-mail");
    auto* grid = new QGridLayout;
    int row = 0;
    const auto field = [&](int label, LPCTSTR text, QWidget* control) {
        grid->addWidget(t.Static(label, text), row, 0);
        grid->addWidget(control, row++, 1, 1, 2);
    };
    field(IDC_STATIC, Utf8("&Expéditeur (e-mail)"), t.Edit(CDlgSmtp::IDC_FROM));
    field(1889, "Adresse &e-mail", t.Edit(CDlgSmtp::IDC_TO));
    grid->addWidget(t.Button(CDlgSmtp::IDC_BOOK, "Carnet d'&adresse"), row++, 1);
    field(CDlgSmtp::IDC_CC_LABEL, "&CC", t.Edit(CDlgSmtp::IDC_CC));
    field(CDlgSmtp::IDC_BCC_LABEL, "CC&I", t.Edit(CDlgSmtp::IDC_BCC));
    field(CDlgSmtp::IDC_SUBJECT_LABEL, "Sujet", t.Edit(CDlgSmtp::IDC_SUBJECT));
    grid->addWidget(t.CheckBox(CDlgSmtp::IDC_PERSONAL, "Envoi &personnel"), row++, 1, 1, 2);
    field(CDlgSmtp::IDC_SERVER_LABEL, "&Serveur SMTP", t.Edit(CDlgSmtp::IDC_SERVER));
    field(CDlgSmtp::IDC_PORT_LABEL, "Port", t.Edit(CDlgSmtp::IDC_PORT, ES_NUMBER | WS_BORDER | WS_TABSTOP));
    // The index is what m_nSecurity holds, the profile stores and OnOK tests, with 1 for TLS. A
    // changed order would give stored settings another meaning.
    QComboBox* security = t.ComboBox(CDlgSmtp::IDC_SECURITY);
    security->addItem(QStringLiteral("STARTTLS"));
    security->addItem(QStringLiteral("TLS"));
    field(CDlgSmtp::IDC_SECURITY_LABEL, Utf8("Sécurité"), security);
    field(CDlgSmtp::IDC_USER_LABEL, "Utilisateur", t.Edit(CDlgSmtp::IDC_USER));
    field(CDlgSmtp::IDC_PASSWORD_LABEL, "Mot de passe", t.Edit(CDlgSmtp::IDC_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    grid->addWidget(t.CheckBox(CDlgSmtp::IDC_RECIPIENT_SERVER, "Utiliser si possible le serveur du destinataire"),
                    row++, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    CWndWidget* fold = t.Custom(CDlgSmtp::IDC_FOLD, "WndHidePanel", "&Fermeture");
    fold->setFixedSize(t.DialogUnits(15, 8));
    buttons->addWidget(fold);
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "Envoyer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    grid->addLayout(buttons, row, 0, 1, 3);
    t.SetLayout(grid);
    t.Window()->setMinimumWidth(t.DialogUnits(260, 0).width());
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgSmtp, CDialog)
    ON_BN_CLICKED(CDlgSmtp::IDC_PERSONAL, OnPersonal)
    ON_BN_CLICKED(CDlgSmtp::IDC_RECIPIENT_SERVER, OnRecipientServer)
    ON_BN_CLICKED(CDlgSmtp::IDC_BOOK, OnAddressBook)
    ON_MESSAGE(WM_HIDEPANELTOGGLED, OnFold)
END_MESSAGE_MAP()

CString CDlgSmtp::PasswordKey(const CString& user, const CString& host) { return "smtp:" + user + "@" + host; }

// Call before DoModal, since the subject reaches its field during OnInitDialog. Pictures are added
// to those already held, while subject and HTML are replaced.
void CDlgSmtp::SetMessage(const CString& subject, const CString& html, const CStringArray& pictures)
{
    m_strSubject = subject;
    m_strHtml = html;
    for (int i = 0; i < pictures.GetSize(); ++i)
        m_pictures.push_back(pictures[i]);
}

void CDlgSmtp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FROM, m_strFrom);
    DDX_Text(pDX, IDC_TO, m_strTo);
    DDX_Text(pDX, IDC_SERVER, m_strServer);
    DDX_Text(pDX, IDC_PORT, m_nPort);
    // Stays next to the port's own DDX_Text, as MFC returns the focus to the last exchanged
    // control on failure. A port out of range stops both sending and the address book.
    DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
    DDX_CBIndex(pDX, IDC_SECURITY, m_nSecurity);
    DDX_Text(pDX, IDC_USER, m_strUser);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_CC, m_strCc);
    DDX_Text(pDX, IDC_BCC, m_strBcc);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDX_Check(pDX, IDC_PERSONAL, m_bPersonal);
    DDX_Check(pDX, IDC_RECIPIENT_SERVER, m_bRecipientServer);
}

BOOL CDlgSmtp::OnInitDialog()
{
    if (CViewServices* app = ViewServices()) {
        m_strFrom = app->WinApp().GetProfileString(kSmtpSection, "eFrom");
        m_strTo = app->WinApp().GetProfileString(kSmtpSection, "eTo");
        m_strServer = app->WinApp().GetProfileString(kSmtpSection, "Serveur");
        m_nPort = int(app->WinApp().GetProfileInt(kSmtpSection, "ServeurPort", 587));
        m_nSecurity = int(app->WinApp().GetProfileInt(kSmtpSection, "ServeurSecurite", 0)) == 1 ? 1 : 0;
        m_strUser = app->WinApp().GetProfileString(kSmtpSection, "ServeurUtilisateur");
    }
    if (m_strServer.IsEmpty())
        pagemail::DetectMailSettings(pagemail::DefaultMailtoHandler(), HomeFolder(), &m_strFrom, &m_strServer);
    // Comes after detection because the key contains the server: the same user on another server
    // has a separate password.
    if (!m_strUser.IsEmpty())
        Keyring().Lookup(PasswordKey(m_strUser, m_strServer), m_strPassword);
    // The base call copies the members to the controls, so the loads above must come first;
    // EnableFields reads check boxes and must come after.
    CDialog::OnInitDialog();
    SetDlgItemFaceBitmap(*this, IDC_BOOK, 768);
    EnableFields();
    // Folded rows give their room back, so that the dialog shrinks.
    for (int id : {IDC_CC_LABEL, IDC_BCC_LABEL, IDC_SUBJECT_LABEL, IDC_CC, IDC_BCC, IDC_SUBJECT, IDC_PERSONAL,
                   IDC_SERVER_LABEL, IDC_SERVER, IDC_PORT_LABEL, IDC_PORT, IDC_SECURITY_LABEL, IDC_SECURITY,
                   IDC_USER_LABEL, IDC_USER, IDC_PASSWORD_LABEL, IDC_PASSWORD, IDC_RECIPIENT_SERVER})
        if (CWnd* w = GetDlgItem(id); w && w->m_hWnd) {
            QSizePolicy policy = w->m_hWnd->sizePolicy();
            policy.setRetainSizeWhenHidden(false);
            w->m_hWnd->setSizePolicy(policy);
        }
    // The panel is attached last, once fields are filled and may shrink, because folding looks at
    // the server field and resizes the window.
    m_fold.SubclassDlgItem(IDC_FOLD, this);
    m_fold.m_bHorizontal = FALSE;
    m_fold.Toggle(); // opens folded
    return TRUE;
}

// Copies, subject and personal sending fold away; the server's rows with
// them once a server is known, else they stay for the user to fill in.
LRESULT CDlgSmtp::OnFold(WPARAM, LPARAM)
{
    m_bFolded = !m_bFolded;
    const int show = m_bFolded ? SW_HIDE : SW_SHOW;
    for (int id : {IDC_CC_LABEL, IDC_BCC_LABEL, IDC_SUBJECT_LABEL, IDC_CC, IDC_BCC, IDC_SUBJECT, IDC_PERSONAL})
        GetDlgItem(id)->ShowWindow(show);
    CString server;
    GetDlgItemText(IDC_SERVER, server);
    // Folding takes the server rows along only if the field, which may be newer than m_strServer,
    // has text; unfolding shows them only if they were hidden. With an empty server they stay
    // visible both ways.
    if (m_bFolded ? !server.IsEmpty() : !GetDlgItem(IDC_SERVER)->IsWindowVisible()) {
        for (int id : {IDC_SERVER_LABEL, IDC_SERVER, IDC_PORT_LABEL, IDC_PORT, IDC_SECURITY_LABEL, IDC_SECURITY,
                       IDC_USER_LABEL, IDC_USER, IDC_PASSWORD_LABEL, IDC_PASSWORD, IDC_RECIPIENT_SERVER})
            GetDlgItem(id)->ShowWindow(show);
    }
    // The window takes the height its shown rows need.
    if (m_hWnd) {
        // Activating the layout makes sizeHint count the rows just hidden or shown; without it the
        // old height could be used.
        if (QLayout* layout = m_hWnd->layout())
            layout->activate();
        m_hWnd->resize(m_hWnd->width(), m_hWnd->sizeHint().height());
    }
    return 0;
}

void CDlgSmtp::EnableFields()
{
    // Both boxes are read each time, so the order of clicks does not matter. The recipient's
    // server implies personal sending and locks that box too; greyed copy fields keep their text.
    const BOOL bRecipient = IsDlgButtonChecked(IDC_RECIPIENT_SERVER);
    const BOOL bPersonal = IsDlgButtonChecked(IDC_PERSONAL);
    for (int id : {IDC_CC, IDC_BCC, 394, 395})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(!bPersonal && !bRecipient);
    if (CWnd* w = GetDlgItem(IDC_PERSONAL))
        w->EnableWindow(!bRecipient);
}

void CDlgSmtp::OnPersonal() { EnableFields(); }

void CDlgSmtp::OnRecipientServer()
{
    // Setting a box from code sends no click, so EnableFields is called here. Clearing the
    // recipient box leaves the personal one ticked, and the copy fields stay grey until it is
    // cleared too.
    if (IsDlgButtonChecked(IDC_RECIPIENT_SERVER))
        CheckDlgButton(IDC_PERSONAL, 1);
    EnableFields();
}

void CDlgSmtp::OnAddressBook()
{
    // Saves what was typed, both to give the book the current recipients and because
    // UpdateData(FALSE) below rewrites the fields from the members. On Cancel the controls are
    // left untouched.
    if (!UpdateData(TRUE))
        return;
    CDlgCarnet book(this);
    book.SetRecipients(m_strTo, m_strCc, m_strBcc);
    if (book.DoModal() != IDOK)
        return;
    book.GetRecipients(m_strTo, m_strCc, m_strBcc);
    UpdateData(FALSE);
}

void CDlgSmtp::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strTo.IsEmpty() && m_strCc.IsEmpty() && m_strBcc.IsEmpty()) {
        AfxMessageBox(IDS_MAIL_NO_RECIPIENT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A mail header ends at a line break, so a break inside one of these values would turn the
    // rest into a separate header line.
    if (HasLineBreak(m_strSubject) || HasLineBreak(m_strFrom) || HasLineBreak(m_strTo) || HasLineBreak(m_strCc) ||
        HasLineBreak(m_strBcc)) {
        AfxMessageBox(Utf8("Le sujet et les adresses ne peuvent contenir de saut de ligne."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Matches EnableFields, where the recipient's server implies personal sending. Cc and Bcc may
    // still hold text from before they were greyed, so they are left out below.
    const bool bPersonal = m_bPersonal || m_bRecipientServer;
    pagemail::Request request;
    request.from = m_strFrom;
    request.to = m_strTo;
    request.cc = bPersonal ? CString() : m_strCc;
    request.bcc = bPersonal ? CString() : m_strBcc;
    request.subject = m_strSubject;
    request.html = m_strHtml;
    request.pictures = m_pictures;
    request.personal = bPersonal;
    request.recipientServer = m_bRecipientServer != 0;
    request.server.host = m_strServer;
    request.server.port = m_nPort;
    request.server.security = m_nSecurity == 1 ? SmtpSecurity::Tls : SmtpSecurity::StartTls;
    request.server.user = m_strUser;
    request.server.password = m_strPassword;
    request.server.caFile = m_strCaFile;
    pagemail::Outcome outcome;
    {
        CWaitCursor wait;
        outcome = pagemail::Send(request);
    }
    // Server replies only: the client's commands, and so the login, never
    // reach this file.
    QFile log((GetAppDataFolder(FALSE) + "SendMessage.log").ToQString());
    // Each attempt replaces the previous log, before the outcome is judged, so a failed send
    // leaves its replies too. A log that cannot be opened is skipped.
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        for (const CString& response : outcome.responses)
            log.write(QByteArray(response.GetString(), response.GetLength()) + '\n');
    }
    if (!outcome.error.IsEmpty()) {
        CString text = Utf8("L'envoi de l'e-mail a échoué :\n");
        AfxMessageBox(text + outcome.error, MB_OK | MB_ICONSTOP);
    } else if (outcome.failed.empty()) {
        // With three recipients and one refused, error is empty but failed holds one, so nothing
        // is stored and the list further down is shown instead.
        if (CViewServices* app = ViewServices()) {
            app->WinApp().WriteProfileString(kSmtpSection, "eFrom", m_strFrom);
            app->WinApp().WriteProfileString(kSmtpSection, "eTo", m_strTo);
            app->WinApp().WriteProfileString(kSmtpSection, "Serveur", m_strServer);
            app->WinApp().WriteProfileInt(kSmtpSection, "ServeurPort", m_nPort);
            app->WinApp().WriteProfileInt(kSmtpSection, "ServeurSecurite", m_nSecurity);
            app->WinApp().WriteProfileString(kSmtpSection, "ServeurUtilisateur", m_strUser);
        }
        // The password goes to the keyring, not the profile, under the key OnInitDialog looks up.
        // An empty one leaves the stored entry alone.
        if (!m_strUser.IsEmpty() && !m_strPassword.IsEmpty())
            Keyring().Store(PasswordKey(m_strUser, m_strServer), m_strPassword);
        AfxMessageBox(IDS_MAIL_SENT, MB_OK);
    }
    if (!outcome.failed.empty()) {
        CString text;
        text.LoadString(IDS_MAIL_FAILED_ADDRESSES);
        for (const CString& address : outcome.failed)
            text += "\n" + address;
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    }
    // Closes after a failed send as well, so IDOK tells the caller that sending was tried, not
    // that it succeeded.
    EndDialog(IDOK);
}
