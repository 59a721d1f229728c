#pragma once
// The page-split dialog (579 "Partage de la page"): how many equal parts
// across ("&Vertical": vertical lines) and down ("&Horizontal").
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgPartagePage : public CDialog {
public:
    static constexpr int IDC_HORIZONTAL = 1001, IDC_VERTICAL = 1002;

    explicit CDlgPartagePage(CWnd* pParent = nullptr) : CDialog(IDD_SHARE_PAGE, pParent) {}

    int m_nHorizontal = 1; // parts down: horizontal lines between them
    int m_nVertical = 1;   // parts across

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
