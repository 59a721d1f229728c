#pragma once
// The label-sheet repetition dialog (2043 "Impression"): how many copies of a
// first-label design, in which order, after how many labels left blank, and
// the number of sheets that takes.
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "view/print/CPreviewCtrl.h"
#include "resources/DialogIds.h"

class CDlgImpressionRep : public CDialog {
public:
    static constexpr int IDC_REPEAT = 2042, IDC_COPIES_LABEL = 2071, IDC_SHEETS = 2072, IDC_COPIES = 1762,
                         IDC_SPIN_COPIES = 1763, IDC_ACROSS = 1761, IDC_DOWN = 1798, IDC_SKIP = 1651,
                         IDC_SPIN_SKIP = 1728, IDC_OUTLINES = 540, IDC_MARKS = 542, IDC_PREVIEW = 2024;
    // Both values are checked against this bound; the spin keeps it too.
    static constexpr int kMaxCount = 700;

    // The sheet in document units, for the miniature.
    struct SheetLayout {
        CPoint origin, step;
        CSize size, sheet;
        int columns = 1, rows = 1;
        BOOL bElliptic = FALSE;
    };
    // labels: the labels of one sheet.
    CDlgImpressionRep(int labels, const SheetLayout& layout, CWnd* pParent = nullptr)
        : CDialog(IDD_PRINT_REPEAT, pParent), m_layout(layout), m_nLabels(labels), m_nColumns(layout.columns),
          m_nRows(layout.rows)
    {
    }

    // After OK: copies, skip, order (0 across, 1 down).
    void GetPrintChoice(int& copies, int& skip, int& order) const
    {
        copies = m_nCopies;
        skip = m_nSkip;
        order = m_nOrder;
    }
    // The sheets that copies after skip blank labels take.
    static int SheetsNeeded(int copies, int skip, int labels);

    BOOL m_bPreview = FALSE;
    int m_nCopies = 1;
    int m_nSkip = 0;
    int m_nOrder = 0;
    // The print settings of label outlines and cutting marks (0 or 1).
    int m_nOutlines = 0;
    int m_nMarks = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRepeat();
    afx_msg void OnValuesChange();
    afx_msg LRESULT OnPreviewClick(WPARAM wParam, LPARAM lParam);

private:
    void EnableRepeat(BOOL bOn);
    void ShowSheets();

    SheetLayout m_layout;
    int m_nLabels, m_nColumns, m_nRows;
    CPreviewCtrl m_preview;
    CSpinButtonCtrl m_spinCopies, m_spinSkip;

    DECLARE_MESSAGE_MAP()
};
