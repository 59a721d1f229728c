/*
 * Creates a tab page's window from its dialog template and exchanges its data as the page is
 * entered and left. CreatePage builds the window and sends WM_INITDIALOG; OnSetActive then
 * refreshes the controls from the second activation on, and OnKillActive reads them back. OnApply
 * goes through the virtual OnOK.
 */
#include "platform/win/CPropertyPage.h"

#include "platform/win/CDialogTemplate.h"

#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate, nullptr), m_nIDCaption(nIDCaption)
{
}

CPropertyPage::~CPropertyPage() = default;

CString CPropertyPage::GetCaption() const
{
    CString caption;
    if (m_nIDCaption && caption.LoadString(m_nIDCaption))
        return caption;
    return CDialogTemplate::Caption(m_nIDTemplate);
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, QWidget* place)
{
    if (m_hWnd)
        return TRUE;
    m_pSheet = sheet;
    auto* window = new QWidget(place);
    if (!CreateFromTemplate(window)) {
        // Without this the unfinished window would stay behind as a child of the tab's widget.
        delete window;
        return FALSE;
    }
    if (!place->layout()) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    place->layout()->addWidget(window);
    SendMessage(WM_INITDIALOG);
    window->show();
    return TRUE;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows the initialisation, which filled the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

// Only clears the flag; the base class's OnOK is not called.
void CPropertyPage::OnOK() { m_bModified = FALSE; }

void CPropertyPage::OnCancel() {}
