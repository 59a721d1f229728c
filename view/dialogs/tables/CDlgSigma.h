#pragma once
// CDlgSigma: "Somme" (dialog 755), the block of table cells a sum field adds, shown 1-based: "A partir de :" row and
// column, "Jusque : " row and column. It proposes the cells above the receiving cell when that lies in the last
// row, those left of it in the last column, else the block above and left of it; the block is selected in the
// table while the dialog is open, so that the user sees it.
#include "widgets/CEditInt.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"
#include "tables/ComputedField.h"

#include <functional>

class CTableau;

class CDlgSigma : public CDialog {
public:
    // The cell at (row, column) of the table receives the sum; repaint shows the table again after its cells'
    // selection changed.
    CDlgSigma(CTableau* pTable, int row, int column, std::function<void()> repaint, CWnd* pParent = nullptr);

    // The sum field (kind 20) of the chosen block.
    CComputedField GetField() const;

    static constexpr int IDC_FROM_ROW = 413, IDC_FROM_ROW_SPIN = 1942, IDC_FROM_COLUMN = 2669,
                         IDC_FROM_COLUMN_SPIN = 2670, IDC_TO_ROW = 414, IDC_TO_ROW_SPIN = 1941, IDC_TO_COLUMN = 2673,
                         IDC_TO_COLUMN_SPIN = 1943;

    int m_bInitialised = 0;
    int m_nRow, m_nColumn;                                        // the receiving cell
    int m_nFirstRow = 0, m_nLastRow = 0, m_nFirstColumn = 0, m_nLastColumn = 0; // 0-based

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnRangeChange();

    // The spins' ranges and positions from the members, and the edits' texts with bWriteEdits.
    void SetSpins(bool bWriteEdits);
    void SelectRange(int state);

    CTableau* m_pTable;
    std::function<void()> m_repaint;
    CEditInt m_edits[4];
    CSpinButtonCtrl m_spins[4];

    DECLARE_MESSAGE_MAP()
};
