#pragma once
// The about box (dialog 163): the four strings of the version block and
// the maker's web address, a link opened in the browser when clicked; no
// link when the machine settings name none (app/WebAddresses.h).
#include "widgets/CStaticLink.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CAboutDlg : public CDialog {
public:
    static constexpr int IDC_DESCRIPTION = 221, IDC_VERSION = 222, IDC_COPYRIGHT = 223, IDC_COMPANY = 224,
                         IDC_LINK = 1608;

    explicit CAboutDlg(CWnd* pParent = nullptr);

    // The maker's address the box shows: the machine settings'.
    CString m_strLink;

protected:
    BOOL OnInitDialog() override;

    CStaticLink m_link;
};
