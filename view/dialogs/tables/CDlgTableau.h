#pragma once
// CDlgTableau: "Tableau" (dialog 623), the rows and columns of a new table (1 to 100 each) and the spacing between
// its cells, shown in the current measuring unit (0 to 10 of it) and kept in document units. It opens with the
// application's defaults, which the insertion command updates after OK.
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgTableau : public CDialog {
public:
    explicit CDlgTableau(CWnd* pParent = nullptr);

    static constexpr int IDC_ROWS = 1890, IDC_ROWS_SPIN = 1891, IDC_COLUMNS = 1892, IDC_COLUMNS_SPIN = 1893,
                         IDC_SPACING = 1894, IDC_SPACING_SPIN = 1895, IDC_UNIT = 394;

    int m_nRows = 2;
    int m_nColumns = 2;
    int m_nSpacing = 0; // document units

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSpacingChange();

    CEditInt m_editRows, m_editColumns;
    CSpinButtonCtrl m_spinRows, m_spinColumns;
    CEditFloat m_editSpacing;
    CSpinCtrlFloat m_spinSpacing;
    BOOL m_bInitialised = FALSE;

    DECLARE_MESSAGE_MAP()
};
