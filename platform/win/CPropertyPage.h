#pragma once
// A property page: a dialog template shown as one tab of a CPropertySheet.
// Its window is made when the page is first shown; a page never shown has
// no window and exchanges no data. The sheet calls OnSetActive and
// OnKillActive on tab changes, OnOK (through OnApply) on the pages that have
// a window when the user confirms, and OnCancel when the user cancels.
#include "platform/win/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // nIDCaption: the tab's text from the string table; 0 takes the
    // template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL bChanged = TRUE) { m_bModified = bChanged; }
    BOOL IsModified() const { return m_bModified; }

    CString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // The sheet's side: makes the page's window inside the tab's widget.
    BOOL CreatePage(CPropertySheet* sheet, QWidget* place);

protected:
    UINT m_nIDCaption = 0;

private:
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bModified = FALSE;
};
