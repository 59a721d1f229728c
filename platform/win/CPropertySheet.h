/*
 * Declares a dialog that holds page pointers and an index into them; both SetActivePage overloads
 * and the tab clicks change that index through the private Activate.
 */
#pragma once
// A tabbed dialog of property pages with OK and Cancel. Pages are shown in
// the order added; the first shown is iSelectPage.
#include "platform/win/CDialog.h"

#include <vector>

class CPropertyPage;
class QTabWidget;

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    BOOL SetActivePage(int nPage);
    // A page that is not in the sheet has index -1, which the other overload answers with FALSE.
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL BuildDialog(QWidget* window) override;
    afx_msg LRESULT OnSheetCommandHelp(WPARAM wParam, LPARAM lParam);

private:
    BOOL Activate(int nPage);
    QTabWidget* Tabs() const;

    CString m_strCaption;
    std::vector<CPropertyPage*> m_pages;
    // -1 until a page is activated; GetPage's range check then makes GetActivePage null.
    int m_nActive = -1;
    UINT m_nStartPage = 0;
    // True while Activate itself moves the tab.
    bool m_bSwitching = false;

    DECLARE_MESSAGE_MAP()
};
