#pragma once
// The label-grid dialog (296 "Grille"): label size, gaps, counts, shape and
// first label's origin of the page's label layout, chosen among the known
// grids of the sheet's size or typed, and the name it is kept under.
// Lengths are document units, shown in the user's unit and taken back to
// a whole 0.1 mm.
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "data/CGridItem.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgGrid : public CDialog {
public:
    static constexpr int IDC_GRIDS = 392, IDC_ONE_CARD = 511, IDC_BY_REFERENCE = 1972,
                         IDC_NAME = 1979, IDC_DELETE = 350, IDC_PARAMETERS = 394,
                         IDC_WIDTH = 438, IDC_HEIGHT = 439, IDC_GAP_X = 173, IDC_GAP_Y = 180,
                         IDC_COUNT_X = 194, IDC_COUNT_Y = 201, IDC_SPIN_COUNT_X = 449,
                         IDC_SPIN_COUNT_Y = 450, IDC_ELLIPTIC = 1981, IDC_ORIGIN_X = 186,
                         IDC_ORIGIN_Y = 193, IDC_CENTRE = 1850, IDC_ADJUST = 377;

    explicit CDlgGrid(CWnd* pParent = nullptr) : CDialog(IDD_GRID, pParent) {}

    void SetGrid(int pageX, int pageY, int stepX, int stepY, int sizeX, int sizeY, int originX,
                 int originY, int id, int bShowOneCard, int shape, int fold, int columns,
                 int rows);

    CGridItem m_grid; // the sheet size in m_sheetWidth, m_sheetHeight
    int m_bShowOneCard = 0;
    int m_bElliptic = 0;
    int m_bAdjustObjects = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnGridChosen();
    afx_msg void OnWidthChange();
    afx_msg void OnHeightChange();
    afx_msg void OnOriginXChange();
    afx_msg void OnOriginYChange();
    afx_msg void OnGapXChange();
    afx_msg void OnGapYChange();
    afx_msg void OnCountXChange();
    afx_msg void OnCountYChange();
    afx_msg void OnEllipticClick();
    afx_msg void OnNameChange();
    afx_msg void OnCentre();
    afx_msg void OnDeleteGrid();
    afx_msg void OnByReference();
    // A spin's arrow: its field is taken at once.
    afx_msg LRESULT OnSpinStep(WPARAM wParam, LPARAM lParam);

private:
    enum Field { kWidth, kHeight, kGapX, kGapY, kOriginX, kOriginY };
    // Lengths in the user's unit and back, to a whole 0.1 mm.
    double Shown(int length) const;
    int Taken(double shown) const;
    void ShowLengths();
    void SetCountRange(bool across, bool fill);
    // A size or origin box: the value kept inside the sheet with the other.
    void TakeLength(bool across, bool origin);
    void TakeGap(bool across);
    void GapChanged(bool across);
    void CountChanged(bool across);
    void LeaveBuiltIn();
    void FillList();
    void ShowChosenGrid();
    // The six length boxes widened for units that need more digits.
    void WidenEdits();

    int m_bInitialised = 0;
    double m_dFactor = 0.001; // the user's unit per 1/100 mm
    CComboBox m_list;
    CEditFloat m_edits[6];
    CSpinCtrlFloat m_spins[6];
    CEditInt m_counts[2];
    CSpinButtonCtrl m_countSpins[2];

    DECLARE_MESSAGE_MAP()
};
