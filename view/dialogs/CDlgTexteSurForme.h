#pragma once
// The dialogs of text on a circle (586) and text on a curve (589): how the
// selected graphic text goes round the shape or along the curve. They only
// collect the values; the view builds the task from them.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDraw;
class CTTBlock;

class CDlgTexteSurCercle : public CDialog {
public:
    static constexpr int IDD = IDD_TEXT_ON_CIRCLE;
    static constexpr int IDC_ANTICLOCKWISE = 1620, IDC_CLOCKWISE = 1619, IDC_INSIDE = 1622, IDC_OUTSIDE = 1621,
                         IDC_ANGLE_DEFAULT = 1623, IDC_ANGLE_START = 1643, IDC_ANGLE_BOTH = 1624,
                         IDC_START = 1628, IDC_END = 1629, IDC_PROJECT = 538, IDC_SYMMETRIC = 1625,
                         IDC_STRETCH = 1626, IDC_CURVED = 1746, IDC_VERTICAL = 1747;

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

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgTexteSurCourbe : public CDialog {
public:
    static constexpr int IDD = IDD_TEXT_ON_CURVE;
    static constexpr int IDC_START = 1644, IDC_REVERSE = 1748, IDC_PROJECT = 538, IDC_CURVED = 1746,
                         IDC_VERTICAL = 1747;

    explicit CDlgTexteSurCourbe(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    // flags: projected + 2 curved + 4 vertical + 8 reverse; placement 0
    // start, 1 middle, 2 end, 3 stretched, 4 spread.
    void GetParams(int* flags, int* placement) const;

    int m_nPlacement = 0;
    int m_bReverse = 0, m_bProjected = 1, m_bCurved = 0, m_bVertical = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
