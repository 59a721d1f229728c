#pragma once
// The dialogs of the operations command on table cells.
//
// CAskOperation: "Opération mathématique" (dialog 765), whether the operands are the earlier cells of the same
// column (0) or of the same row (1).
//
// CDlgCalcul: "Opérations mathématiques" (dialog 756), one tab per operation ("+", "*", "-", "÷", "x^n", "1/x",
// "f*x"; the first four only with at least two earlier cells) and the operands as 1-based positions among the
// earlier cells, the exponent of "x^n" or the factor of "f*x".
#include "widgets/CEditInt.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CTabCtrl.h"
#include "resources/DialogIds.h"

class CAskOperation : public CDialog {
public:
    explicit CAskOperation(CWnd* pParent = nullptr) : CDialog(IDD_ASK_OPERATION, pParent) {}

    static constexpr int IDC_SAME_COLUMN = 2201, IDC_SAME_ROW = 2202;

    int m_nDirection = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgCalcul : public CDialog {
public:
    explicit CDlgCalcul(CWnd* pParent = nullptr) : CDialog(IDD_CALCUL, pParent) {}

    static constexpr int IDC_TAB = 2027, IDC_LABEL_FIRST = 1967, IDC_LABEL_SECOND = 1968, IDC_FIRST = 2678,
                         IDC_FIRST_SPIN = 2675, IDC_SECOND = 2679, IDC_SECOND_SPIN = 2676, IDC_FACTOR = 2680;

    int m_nCount = 0;     // earlier cells
    int m_nDirection = 0; // 1 the earlier cells of the same row (columns), 0 of the same column (rows)
    int m_nFirst = 0;     // 0-based
    int m_nSecond = 0;    // 0-based, or the exponent of "x^n" after OK
    float m_fFactor = 2.0f;
    int m_nOperation = 0; // 0 to 6

    // Whether the two-operand tabs are offered.
    BOOL HasBinaryTabs() const { return m_nCount >= 2; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTabChanged(NMHDR*, LRESULT* pResult);
    // Labels, operand fields and spins for the current operation.
    void ShowOperation();
    void ShowItem(int id, BOOL bShow);

    CTabCtrl m_tab;
    CEditInt m_editFirst, m_editSecond;
    CSpinButtonCtrl m_spinFirst, m_spinSecond;
    CString m_strWord;

    DECLARE_MESSAGE_MAP()
};
