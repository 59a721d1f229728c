#pragma once
// The page-split dialog (579 "Partage de la page"): how many equal parts
// down ("&Horizontal": horizontal lines between them) and across
// ("&Vertical"). The arrows run from 1 to 50; a typed count may be 0 (no
// division) up to 999.
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

#include <utility>

class CDlgPartagePage : public CDialog {
public:
    static constexpr int IDC_HORIZONTAL = 1603, IDC_VERTICAL = 1604, IDC_SPIN_HORIZONTAL = 1606,
                         IDC_SPIN_VERTICAL = 1605;
    static constexpr UINT kMaxTyped = 999;

    explicit CDlgPartagePage(CWnd* pParent = nullptr) : CDialog(IDD_SHARE_PAGE, pParent) {}

    // After OK: (parts down, parts across).
    std::pair<UINT, UINT> GetParts() const { return {m_nHorizontal, m_nVertical}; }

    UINT m_nHorizontal = 1;
    UINT m_nVertical = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSpinButtonCtrl m_spins[2];
};
