#pragma once
// The regular-guides dialog (1565 "Quadrillage de la page"): for each ticked
// direction a step and an origin, typed in the current measuring unit.
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgQuadrillePage : public CDialog {
public:
    static constexpr int IDC_STEP_H = 1603, IDC_STEP_V = 1604, IDC_SPIN_STEP_H = 1606, IDC_SPIN_STEP_V = 1605,
                         IDC_ORIGIN_H = 1851, IDC_SPIN_ORIGIN_H = 1852, IDC_ORIGIN_V = 1853,
                         IDC_SPIN_ORIGIN_V = 1854, IDC_CHECK_H = 1730, IDC_CHECK_V = 1731, IDC_UNIT_STEP_H = 1733,
                         IDC_UNIT_ORIGIN_H = 1740, IDC_UNIT_STEP_V = 1734, IDC_UNIT_ORIGIN_V = 1739;

    explicit CDlgQuadrillePage(CWnd* pParent = nullptr) : CDialog(IDD_GRID_PAGE, pParent) {}

    // In document units; a direction that is off gives step 0 and origin 0.
    void GetGridValues(CSize& steps, CSize& origins) const;

    CString m_strStepH, m_strStepV;
    CString m_strOriginH = "0", m_strOriginV = "0";
    int m_bHorizontal = 1, m_bVertical = 1;
    CString m_strUnit;
    double m_dFactor = 1.0; // the unit's factor, set by OnInitDialog

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDirectionClicked();

    CSpinButtonCtrl m_spins[4];

    DECLARE_MESSAGE_MAP()
};
