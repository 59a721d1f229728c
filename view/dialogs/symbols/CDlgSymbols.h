#pragma once
// The symbols dialog (275), modeless: the symbol fonts in combo box 531 and
// their characters in the grid over the placeholder 532, dragged from there
// onto a page. The application keeps one for the whole run.
#include "view/dialogs/symbols/CWndSymbols.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CScrollBar.h"
#include "resources/DialogIds.h"

class CDlgSymbols : public CDialog {
public:
    static constexpr int IDC_FONTS = 531, IDC_GRID = 532;

    CDlgSymbols() : CDialog(IDD_SYMBOLS, nullptr) {}
    // Creates the window at first use and shows it.
    void Show(CWnd* pParent);

    CWndSymbols m_grid;
    CComboBox m_comboFonts;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg void OnSelchangeFonts();

    CScrollBar m_bar;
    DECLARE_MESSAGE_MAP()
};
