#pragma once
// CDlgInternalName: "Hyperlien" (dialog 319): the text of an object's link
// or internal name. A name that starts with "LINK:" is a hyperlink the HTML
// export writes out, so it is accepted only with an http, https or mailto
// address; anything else keeps the dialog open with a message.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgInternalName : public CDialog {
public:
    explicit CDlgInternalName(CWnd* pParent = nullptr) : CDialog(IDD_INTERNAL_NAME, pParent) {}

    void SetLink(LPCTSTR text) { m_strLink = text; }
    const CString& GetLink() const { return m_strLink; }

    // Whether a name may be stored: not a link, or a link with a safe scheme.
    static BOOL IsAcceptedName(const CString& name);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strLink;
};
