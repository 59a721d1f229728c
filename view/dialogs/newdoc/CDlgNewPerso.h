#pragma once
// The custom sheet page of the new-document dialog (2136): a label grid of
// the application's list, changed at will (page, element and gap sizes,
// counts, origin, shape) and named to be kept as a user grid. Every change
// is told to the dialog (kNewGridChanged with the page's grid).
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "data/CGridItem.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgNewPerso : public CDialog {
public:
    static constexpr int IDC_GRIDS = 392, IDC_PARAMETERS = 394, IDC_A4 = 2618, IDC_A3 = 2619, IDC_OTHER = 2203,
                         IDC_PAGE_WIDTH = 1982, IDC_PAGE_HEIGHT = 1983, IDC_WIDTH = 438, IDC_HEIGHT = 439,
                         IDC_GAP_X = 173, IDC_GAP_Y = 180, IDC_ORIGIN_X = 186, IDC_ORIGIN_Y = 193,
                         IDC_COUNT_X = 194, IDC_COUNT_Y = 201, IDC_SPIN_COUNT_X = 449, IDC_SPIN_COUNT_Y = 450,
                         IDC_ELLIPTIC = 1981, IDC_CENTRE = 1850, IDC_NAME = 1979, IDC_DELETE = 350;
    // The spins of the eight lengths, in the order of Field.
    static constexpr int kSpinIds[8] = {1986, 1987, 1984, 1985, 1988, 1989, 1990, 1991};
    static constexpr int kEditIds[8] = {IDC_PAGE_WIDTH, IDC_PAGE_HEIGHT, IDC_WIDTH,    IDC_HEIGHT,
                                        IDC_GAP_X,      IDC_GAP_Y,       IDC_ORIGIN_X, IDC_ORIGIN_Y};

    explicit CDlgNewPerso(CWnd* pParent) : CDialog(IDD_NEW_CUSTOM, pParent) {}

    CGridItem m_grid;
    int m_bElliptic = 0;
    int m_nPageKind = 2; // 0 A4, 1 A3, 2 other

protected:
    enum Field { kPageWidth, kPageHeight, kWidth, kHeight, kGapX, kGapY, kOriginX, kOriginY };

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void LoadSelectedGrid();
    afx_msg void OnDeleteGrid();
    afx_msg void OnPageSizeKind();
    afx_msg void OnElliptic();
    afx_msg void OnCentre();
    afx_msg void OnNameChange();
    afx_msg LRESULT OnSpinStep(WPARAM wParam, LPARAM lParam);
    // The edits' notifications, by control id.
    afx_msg void OnFieldKillFocus(UINT nID);
    afx_msg void OnFieldChange(UINT nID);
    afx_msg void OnFieldSetFocus(UINT nID);
    // The field of an edit's id; -1 for none.
    static int FieldOf(UINT nID);

    // The commit reaction of a field (Field, or kCountX / kCountY).
    void Commit(int field);
    void UpdateCountLimits(int flags);
    void Tell();
    double Shown(int length) const;
    int Taken(double shown) const;
    void SetLength(int field, int length);

    enum { kAcross = 1, kDown = 2, kForce = 4 };
    enum { kCountX = 8, kCountY = 9 };

    int m_nReactions = 0; // the handlers act only at 1
    int m_bLive = 0;      // a field's change applies at once
    int m_bPortrait = 1;
    double m_dFactor = 0.01;
    CComboBox m_list;
    CEditFloat m_edits[8];
    CSpinCtrlFloat m_spins[8];
    CEditInt m_counts[2];
    CSpinButtonCtrl m_countSpins[2];

    DECLARE_MESSAGE_MAP()
};
