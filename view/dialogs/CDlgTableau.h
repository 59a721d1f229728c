#pragma once
// CDlgTableau: "Tableau" (dialog 623), the rows and columns of a new table (1 to 100 each) and the spacing between
// its cells, shown in the current measuring unit (0 to 10 of it) and kept in document units.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgTableau : public CDialog {
public:
    explicit CDlgTableau(CWnd* pParent = nullptr) : CDialog(IDD_TABLE, pParent) {}

    static constexpr int IDC_ROWS = 1890, IDC_COLUMNS = 1892, IDC_SPACING = 1894, IDC_UNIT = 394;

    int m_nRows = 2;
    int m_nColumns = 2;
    int m_nSpacing = 0; // document units

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
