#pragma once
// "Réplication" (dialog 299): how the selection repeats over a grid, the
// steps in the user's unit and the counts of columns and rows, as clones or
// as copies. The dialog changes nothing; its caller builds the task.
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

class CPage;

class CDlgReplication : public CDialog {
    DECLARE_DYNAMIC(CDlgReplication)
public:
    static constexpr int IDC_STEP_H = 181, IDC_SPIN_STEP_H = 461, IDC_STEP_V = 187, IDC_SPIN_STEP_V = 448,
                         IDC_COLUMNS = 194, IDC_SPIN_COLUMNS = 449, IDC_ROWS = 201, IDC_SPIN_ROWS = 450,
                         IDC_CLONES = 400, IDC_UNIT_H = 394, IDC_UNIT_V = 395;
    // Counts are kept within this: a grid never holds more than its square.
    static constexpr int kMaxCount = 999;

    // The defaults come from the page: its labels, or the selection's size.
    explicit CDlgReplication(CPage* pPage, CWnd* pParent = nullptr);

    int GetCreateClones() const { return m_bCreateClones; }
    // The counts as entered and the steps in document units, cut toward zero.
    void GetResult(int& columns, int& rows, int& stepX, int& stepY) const;

    int m_bCreateClones = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CPage* m_pPage;
    CEditFloat m_editStepH, m_editStepV;
    CSpinCtrlFloat m_spinStepH, m_spinStepV;
    CEditInt m_editColumns, m_editRows;
    CSpinButtonCtrl m_spinColumns, m_spinRows;
    double m_dFactor = 0.01;
    double m_dStepH = 0, m_dStepV = 0; // in the shown unit
    int m_nColumns = 0, m_nRows = 0;
    DECLARE_MESSAGE_MAP()
};

// "Opérations" (dialog 757): which shape operation, and whether the
// selected objects stay.
class CDlgIntersection : public CDialog {
public:
    static constexpr int IDC_KEEP = 2566, IDC_INTERSECTION = 2681, IDC_UNION = 2682, IDC_DIFFERENCES = 2683;
    enum { kIntersection = 0, kUnion = 1, kDifferences = 2 };

    explicit CDlgIntersection(CWnd* pParent = nullptr);

    int m_bKeepObjects = 1;
    int m_nOperation = kIntersection;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
