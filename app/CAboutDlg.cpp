/*
 * Fills a fixed set of labels from the application's version data and turns one of them into a web
 * link. The layout is registered under its dialog number before any box is opened, with empty
 * texts. OnInitDialog then puts the strings in, and either attaches the link to its label or hides
 * that label.
 */
#include "app/CAboutDlg.h"

#include "app/CTavixApp.h"
#include "platform/afx/Utf8Text.h"
#include "app/WebAddresses.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/ShellOpen.h"
#include "resources/DialogIds.h"

namespace {

const bool registeredAbout = CDialogTemplate::Register(IDD_ABOUT, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("À propos de Pavonel Brisko Direvizare"));
    auto* texts = new QVBoxLayout;
    QLabel* description = t.Static(CAboutDlg::IDC_DESCRIPTION, "");
    QFont bold = description->font();
    bold.setBold(true);
    description->setFont(bold);
    texts->addWidget(description);
    // A click on the version text does nothing: the hidden animation it
    // once opened is not part of this program.
    texts->addWidget(t.Static(CAboutDlg::IDC_VERSION, ""));
    texts->addWidget(t.Static(CAboutDlg::IDC_COPYRIGHT, ""));
    texts->addWidget(t.Static(CAboutDlg::IDC_COMPANY, ""));
    texts->addWidget(t.Static(CAboutDlg::IDC_LINK, ""));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    texts->addLayout(row);
    t.SetLayout(texts);
});

} // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUT, pParent), m_strLink(WebAddresses::Address(WebAddresses::Page::Maker)) {}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CTavixApp* app = GetTavixApp();
    // Without an application object the four version labels keep the empty text of the layout.
    if (app) {
        const VersionInfo& version = app->m_version;
        SetDlgItemText(IDC_DESCRIPTION, version.GetFileDescription());
        SetDlgItemText(IDC_VERSION, version.GetProductVersion());
        SetDlgItemText(IDC_COPYRIGHT, version.GetLegalCopyright());
        SetDlgItemText(IDC_COMPANY, version.GetCompanyName());
    }
    // Without a web address in the machine settings, no link at all.
    if (!WebAddress(m_strLink).isEmpty()) {
        SetDlgItemText(IDC_LINK, m_strLink);
        // The test above looks at what WebAddress makes of the string, while the label and the
        // link both take m_strLink as it stands, so the text shown and the address held by the
        // link agree.
        m_link.m_link = m_strLink;
        m_link.SubclassDlgItem(IDC_LINK, this);
    } else if (CWnd* link = GetDlgItem(IDC_LINK)) {
        link->ShowWindow(SW_HIDE);
    }
    return TRUE;
}
