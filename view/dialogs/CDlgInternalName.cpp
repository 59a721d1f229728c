/*
 * Lets the user type or pick an object's link. The template is registered as the program starts.
 * On opening, the recent links go into the combo first and the data exchange then puts the current
 * link in its edit; on OK the same exchange reads the text back and asks IsAcceptedName about it
 * before the dialog may close.
 */
#include "view/dialogs/CDlgInternalName.h"

#include "platform/afx/Utf8Text.h"
#include "drawing/HtmlText.h"
#include "view/CViewServices.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int IDC_LINK_EDIT = 411;

const bool registeredInternalName = CDialogTemplate::Register(IDD_INTERNAL_NAME, [](CDialogTemplate& t) {
    t.SetCaption("Hyperlien");
    auto* buttons = t.OkCancelRow();
    auto* column = new QVBoxLayout;
    column->addWidget(t.ComboBox(IDC_LINK_EDIT, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP));
    column->addLayout(buttons);
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(240, 0).width());
});

} // namespace

std::vector<CString> CDlgInternalName::RecentLinks()
{
    std::vector<CString> links;
    CViewServices* app = ViewServices();
    if (!app)
        return links;
    for (int n = 0; n < kMaxRecentLinks; ++n) {
        CString key;
        key.Format("link%d", n);
        const CString link = app->WinApp().Profile().GetProfileString("Recent Link List", key);
        if (link.IsEmpty())
            break;
        links.push_back(link);
    }
    return links;
}

BOOL CDlgInternalName::OnInitDialog()
{
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LINK_EDIT))) {
        for (const CString& link : RecentLinks())
            combo->AddString(link);
    }
    // After the list, so that the combo's edit shows the object's link.
    CDialog::OnInitDialog();
    // The link is typed at once, over the current one.
    if (CWnd* combo = GetDlgItem(IDC_LINK_EDIT); combo && combo->m_hWnd)
        if (auto* box = qobject_cast<QComboBox*>(combo->m_hWnd); box && box->lineEdit()) {
            QLineEdit* edit = box->lineEdit();
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    // FALSE keeps the focus set above; TRUE would let the dialog give it to its first control.
    return FALSE;
}

BOOL CDlgInternalName::IsAcceptedName(const CString& name)
{
    if (name.Left(5) != "LINK:")
        return TRUE;
    const int scheme = SafeLinkSchemeLength(name.Mid(5));
    if (scheme == 0)
        return FALSE;
    // Index of the first character after the five of "LINK:" and the scheme; a link with nothing
    // behind its scheme is refused.
    const int rest = 5 + scheme;
    if (rest >= name.GetLength())
        return FALSE;
    // No blanks or control characters: the address goes into HTML as is.
    for (int i = rest; i < name.GetLength(); ++i) {
        // Taken as unsigned: as a signed char an accented byte such as 0xE9 would be -23, fall
        // below the blank and be refused.
        const BYTE ch = BYTE(name[i]);
        if (ch <= ' ' || ch == 0x7F || ch == '"' || ch == '<' || ch == '>')
            return FALSE;
    }
    return TRUE;
}

void CDlgInternalName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LINK_EDIT, m_strLink);
    // Tested on the way out only, so a stored name that breaks the rule can still be shown and
    // corrected. By now DDX_Text has already put the refused text into m_strLink.
    if (pDX->m_bSaveAndValidate && !IsAcceptedName(m_strLink)) {
        AfxMessageBox(IDS_LINK_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
