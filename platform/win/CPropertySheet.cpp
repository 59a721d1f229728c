/*
 * Runs a tabbed dialog whose pages get their windows on demand. BuildDialog makes one empty tab
 * per page and OnInitDialog picks the first to show. After that, tab clicks and SetActivePage both
 * go through Activate, which asks the page being left, creates the new page's window on its first
 * visit and records the index. A page not yet visited has no window, so OK, Cancel and help pass
 * it by.
 */
#include "platform/win/CPropertySheet.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CPropertyPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnSheetCommandHelp)
END_MESSAGE_MAP()

namespace {
constexpr int kTabControlId = 0x3020;
} // namespace

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(pszCaption), m_nStartPage(iSelectPage)
{
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_nStartPage(iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    // The bare pointer is stored and the sheet deletes no page, so a page has to outlive the
    // sheet's use of it.
    m_pages.push_back(pPage);
    // With no tab control yet, the page only joins the list and BuildDialog adds its tab later, in
    // the same order.
    if (QTabWidget* tabs = Tabs())
        tabs->addTab(new QWidget, pPage->GetCaption().ToQString());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[size_t(nPage)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_nActive); }

int CPropertySheet::GetActiveIndex() const { return m_nActive; }

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)] == pPage)
            return i;
    return -1;
}

QTabWidget* CPropertySheet::Tabs() const
{
    CWnd* tabs = GetDlgItem(kTabControlId);
    return tabs ? qobject_cast<QTabWidget*>(tabs->m_hWnd) : nullptr;
}

BOOL CPropertySheet::BuildDialog(QWidget* window)
{
    CDialogTemplate t(window);
    t.SetCaption(m_strCaption);
    auto* tabs = new QTabWidget(window);
    WndProps::SetControl(tabs, kTabControlId, "SysTabControl32", WS_TABSTOP);
    for (CPropertyPage* page : m_pages)
        tabs->addTab(new QWidget, page->GetCaption().ToQString());
    CString ok, cancel;
    ok.LoadString(AFX_IDS_MB_OK);
    cancel.LoadString(AFX_IDS_MB_CANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, ok, BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, cancel));
    auto* layout = new QVBoxLayout;
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    t.SetLayout(layout);
    t.Finish();
    // Connected after the tabs are in: QTabWidget selects the first tab it is given and emits
    // currentChanged, which would activate page 0 before OnInitDialog has chosen the start page.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int index) {
        if (!m_bSwitching)
            Activate(index);
    });
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    // A start index past the end falls back to the first page: with 3 pages, 5 opens page 0.
    Activate(int(m_nStartPage) < GetPageCount() ? int(m_nStartPage) : 0);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!GetPage(nPage))
        return FALSE;
    return Activate(nPage);
}

BOOL CPropertySheet::Activate(int nPage)
{
    QTabWidget* tabs = Tabs();
    CPropertyPage* page = GetPage(nPage);
    if (!tabs || !page)
        return FALSE;
    // setCurrentIndex emits currentChanged; the flag keeps that signal from calling Activate
    // again.
    auto showTab = [&](int index) {
        m_bSwitching = true;
        tabs->setCurrentIndex(index);
        m_bSwitching = false;
    };
    if (nPage == m_nActive) {
        showTab(nPage);
        return TRUE;
    }
    // A page whose controls hold a refused value keeps the focus.
    if (CPropertyPage* current = GetActivePage(); current && current->m_hWnd && !current->OnKillActive()) {
        // A click has already moved the tab control, so it is put back on the page that refused to
        // be left.
        showTab(m_nActive);
        return FALSE;
    }
    if (!page->m_hWnd && !page->CreatePage(this, tabs->widget(nPage)))
        return FALSE;
    // The index changes only once the page has its window, and before OnSetActive, so a page that
    // asks for the active page there finds itself.
    m_nActive = nPage;
    showTab(nPage);
    page->OnSetActive();
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (CPropertyPage* current = GetActivePage(); current && current->m_hWnd && !current->OnKillActive())
        return;
    // The first page to refuse is brought to the front and the dialog stays open.
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd && !page->OnApply()) {
            SetActivePage(page);
            return;
        }
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->OnCancel();
    EndDialog(IDCANCEL);
}

LRESULT CPropertySheet::OnSheetCommandHelp(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* page = GetActivePage();
    return page && page->m_hWnd ? page->SendMessage(WM_COMMANDHELP, wParam, lParam) : FALSE;
}
