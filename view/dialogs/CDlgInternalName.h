#pragma once
// CDlgInternalName: "Hyperlien" (dialog 319): the text of an object's link
// or internal name, typed or picked among the recent links (profile section
// "Recent Link List", "link0" onwards, at most ten, up to the first empty). A name that starts with "LINK:" is a hyperlink the HTML
// export writes out, so it is accepted only with an http, https or mailto
// address; anything else keeps the dialog open with a message.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <vector>

class CDlgInternalName : public CDialog {
public:
    explicit CDlgInternalName(CWnd* pParent = nullptr) : CDialog(IDD_INTERNAL_NAME, pParent) {}

    void SetLink(LPCTSTR text) { m_strLink = text; }
    const CString& GetLink() const { return m_strLink; }

    // Whether a name may be stored: not a link, or a link with a safe scheme.
    static BOOL IsAcceptedName(const CString& name);
    // The recent links the combo offers, newest first.
    static std::vector<CString> RecentLinks();
    static constexpr int kMaxRecentLinks = 10;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strLink;
};
