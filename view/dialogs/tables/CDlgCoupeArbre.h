#pragma once
// CDlgCoupeArbre: "Scinder l'arborescence" (dialog 2154): into how many parts
// a tree diagram is split and, when "Niveau de coupure" is checked, the
// deepest level a cut may fall before.
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

constexpr UINT IDD_SPLIT_TREE = 2154;

class CArborescenceDraw;

class CDlgCoupeArbre : public CDialog {
public:
    explicit CDlgCoupeArbre(CWnd* pParent = nullptr);
    // The spins' upper ends from the diagram: its entry count and its
    // greatest depth - 1.
    void SetDiagram(const CArborescenceDraw& diagram);

    static constexpr int IDC_PARTS = 720, IDC_PARTS_SPIN = 2439, IDC_LEVEL = 2592, IDC_LEVEL_SPIN = 2684,
                         IDC_LEVEL_CHECK = 2685;

    int m_nMaxParts = 2;  // the diagram's entry count
    int m_nMaxLevel = 1;  // the diagram's greatest depth - 1
    int m_nParts = 2;
    int m_nLevel = 1;
    int m_bLevel = TRUE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLevelCheck();
    void EnableLevel();


    CSpinButtonCtrl m_partsSpin, m_levelSpin;

    DECLARE_MESSAGE_MAP()
};
