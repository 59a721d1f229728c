#pragma once
// The dialogs of text on a circle (586) and text on a curve (589): how the
// selected graphic text goes round the shape or along the curve, with a
// preview of copies beside the controls. They only collect the values; the
// view builds the task from them.
#include "widgets/CBitmapCtrl.h"
#include "widgets/CCircGauge2.h"
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <memory>

class CDraw;
class CTTBlock;

class CDlgTexteSurCercle : public CDialog {
public:
    static constexpr int IDD = IDD_TEXT_ON_CIRCLE;
    static constexpr int IDC_ANTICLOCKWISE = 1620, IDC_CLOCKWISE = 1619, IDC_INSIDE = 1622, IDC_OUTSIDE = 1621,
                         IDC_ANGLE_DEFAULT = 1623, IDC_ANGLE_START = 1643, IDC_ANGLE_BOTH = 1624,
                         IDC_START = 1628, IDC_END = 1629, IDC_PROJECT = 538, IDC_SYMMETRIC = 1625,
                         IDC_STRETCH = 1626, IDC_CURVED = 1746, IDC_VERTICAL = 1747,
                         IDC_START_LABEL = 1641, IDC_END_LABEL = 1642, IDC_START_SPIN = 2714,
                         IDC_END_SPIN = 2715, IDC_PREVIEW = 1627, IDC_START_GAUGE = 228, IDC_END_GAUGE = 231,
                         IDC_PREVIEW_PANE = 1630;
    // The preview pane's share of the dialog's width.
    static constexpr int kPreviewWidth = 200;

    explicit CDlgTexteSurCercle(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    // Measures the text and the shape and sets the defaults: clockwise,
    // outside, the text centred on the top of the shape.
    void SetObjects(CDraw* pShape, CTTBlock* pText);
    // flags: projected + 2 stretch + 4 outside + 8 clockwise + 16 curved
    // + 32 vertical; the end is 180 - start when symmetric.
    void GetParams(int* flags, int* angleMode, double* start, double* end, BOOL* symmetric) const;

    int m_nSense = 1, m_nPosition = 1, m_nAngleMode = 0;
    double m_dStart = 0.0, m_dEnd = 0.0;
    int m_bProjected = 1, m_bSymmetric = 1, m_bStretch = 1, m_bCurved = 0, m_bVertical = 0;
    int m_bPreview = 0;

    CEditFloat m_editStart, m_editEnd;
    CSpinCtrlFloat m_spinStart, m_spinEnd;
    CCircGauge2 m_gaugeStart, m_gaugeEnd;
    std::unique_ptr<CBitmapCtrl> m_pPreview;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnAngleDefault();
    afx_msg void OnAngleStart();
    afx_msg void OnAngleBoth();
    afx_msg void OnStartChange();
    afx_msg void OnEndChange();
    afx_msg void OnSymmetric();
    afx_msg void OnPreviewToggle();
    afx_msg void OnOption();
    afx_msg LRESULT OnGaugeChange(WPARAM wParam, LPARAM lParam);

    // Reads the controls and draws the copies deformed as chosen.
    void UpdatePreview(BOOL bRender = TRUE);
    void ReadControls();
    void EnableAngles();
    void ShowAngleGauges();

    CDraw* m_pShape = nullptr;  // not owned
    CTTBlock* m_pText = nullptr; // not owned
    double m_dTextWidth = 0.0, m_dRadius = 0.0;
    BOOL m_bInitialised = FALSE;
    BOOL m_bSettingText = FALSE; // an edit rewritten by its own handler

    DECLARE_MESSAGE_MAP()
};

class CDlgTexteSurCourbe : public CDialog {
public:
    static constexpr int IDD = IDD_TEXT_ON_CURVE;
    static constexpr int IDC_START = 1644, IDC_REVERSE = 1748, IDC_PROJECT = 538, IDC_CURVED = 1746,
                         IDC_VERTICAL = 1747;

    static constexpr int IDC_MIDDLE = 2202, IDC_END = 2201, IDC_STRETCH = 2203, IDC_SPREAD = 2204,
                         IDC_PREVIEW = 1627, IDC_PREVIEW_PANE = 1630;
    static constexpr int kPreviewWidth = 200;

    explicit CDlgTexteSurCourbe(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    // Keeps both; stretch is chosen when the text is at least as long as
    // the curve, the start otherwise.
    void SetObjects(CDraw* pCurve, CTTBlock* pText);
    // flags: projected + 2 curved + 4 vertical + 8 reverse; placement 0
    // start, 1 middle, 2 end, 3 stretched, 4 spread.
    void GetParams(int* flags, int* placement) const;

    int m_nPlacement = 0;
    int m_bReverse = 0, m_bProjected = 1, m_bCurved = 0, m_bVertical = 0, m_bPreview = 0;
    BOOL m_bTextLonger = FALSE;
    std::unique_ptr<CBitmapCtrl> m_pPreview;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOption();
    afx_msg void OnPreviewToggle();
    void UpdatePreview(BOOL bRender = TRUE);

    CDraw* m_pCurve = nullptr;   // not owned
    CTTBlock* m_pText = nullptr; // not owned

    DECLARE_MESSAGE_MAP()
};
