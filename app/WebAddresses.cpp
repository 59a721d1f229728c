/*
 * Looks up a page's address in the machine profile and opens it in the browser. Key names the
 * setting both for the lookup in Address and for the text of MissingMessage, so the user is told
 * the same name that is read.
 */
#include "app/WebAddresses.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWinApp.h"
#include "platform/win/ShellOpen.h"
#include "resources/StringIds.h"
#include "view/AppDefaults.h"

const char* WebAddresses::Key(Page page)
{
    switch (page) {
    case Page::Maker: return "WebAddress";
    case Page::Update: return "UpdateAddress";
    case Page::Support: return "SupportAddress";
    }
    return "";
}

CString WebAddresses::Address(Page page)
{
    const CWinApp* app = AfxGetApp();
    // Surrounding spaces are dropped, so a setting of blanks counts as no address.
    return app ? CString::FromQString(app->Profile().GetMachineString(kMachineSettingsSection, Key(page)).trimmed())
               : CString();
}

CString WebAddresses::MissingMessage(Page page)
{
    const CWinApp* app = AfxGetApp();
    CString text;
    AfxFormatString2(text, IDS_WEB_ADDRESS_NOT_SET, Key(page),
                     app ? CString::FromQString(app->Profile().MachineFile()) : CString());
    return text;
}

bool WebAddresses::Open(Page page, const std::vector<std::pair<CString, CString>>& query)
{
    const QUrl url = WebAddress(Address(page), query);
    if (url.isEmpty()) {
        AfxMessageBox(MissingMessage(page), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return OpenWebPage(url) != FALSE;
}
