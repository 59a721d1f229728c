#pragma once
// The polygons-and-stars dialog (653 "Polygones et Étoiles"): whether the
// star shape is a polygon or a star, its number of sides or branches and,
// for a star, the ratio of its inner to its outer radius (0: regular).
#include "widgets/CEditInt.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgEtoiles : public CDialog {
public:
    static constexpr int IDD = IDD_STARS;
    static constexpr int IDC_RATIO = 1955, IDC_STAR = 1956, IDC_POLYGON = 1957, IDC_COUNT_LABEL = 1958,
                         IDC_COUNT = 1959, IDC_COUNT_SPIN = 1960, IDC_RATIO_LABEL = 2391;
    static constexpr int kMinCount = 3, kMaxCount = 100;

    explicit CDlgEtoiles(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    int m_nKind = 1; // 0 polygon, 1 star
    int m_nBranches = 5;
    double m_ratio = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPolygon();
    afx_msg void OnStar();
    afx_msg void OnRatioChanged();

    CEditInt m_count;
    CSpinButtonCtrl m_spin;
    CComboBox m_ratioList;

    DECLARE_MESSAGE_MAP()
};
