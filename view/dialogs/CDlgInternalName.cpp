#include "view/dialogs/CDlgInternalName.h"

#include "app/Utf8Text.h"
#include "drawing/HtmlText.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"

namespace {

constexpr int IDC_LINK_EDIT = 411;

const bool registeredInternalName = CDialogTemplate::Register(IDD_INTERNAL_NAME, [](CDialogTemplate& t) {
    t.SetCaption("Hyperlien");
    auto* buttons = t.OkCancelRow();
    auto* column = new QVBoxLayout;
    column->addWidget(t.Edit(IDC_LINK_EDIT));
    column->addLayout(buttons);
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(240, 0).width());
});

} // namespace

BOOL CDlgInternalName::IsAcceptedName(const CString& name)
{
    if (name.Left(5) != "LINK:")
        return TRUE;
    const int scheme = SafeLinkSchemeLength(name.Mid(5));
    if (scheme == 0)
        return FALSE;
    const int rest = 5 + scheme;
    if (rest >= name.GetLength())
        return FALSE;
    // No blanks or control characters: the address goes into HTML as is.
    for (int i = rest; i < name.GetLength(); ++i) {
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
    if (pDX->m_bSaveAndValidate && !IsAcceptedName(m_strLink)) {
        AfxMessageBox(IDS_LINK_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
