#pragma once
// The "Copies" panel every transformation dialog embeds: a number of
// transformed copies, the step between two copies in the current unit, and
// a colour gradient from a start to an end colour, the end colour taken
// from any screen pixel with the eyedropper. The panel only holds values:
// its owner reads them and asks it for a new preview on each change.
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

class CDlgTransformCopies : public CDialog {
    DECLARE_DYNAMIC(CDlgTransformCopies)
public:
    static constexpr int IDC_COUNT = 190, IDC_COUNT_SPIN = 2439, IDC_OFFSET_H = 214, IDC_OFFSET_V = 211,
                         IDC_SPIN_H = 449, IDC_SPIN_V = 450, IDC_UNIT_H = 394, IDC_UNIT_V = 395,
                         IDC_GRADIENT = 1818, IDC_FROM_LABEL = 1819, IDC_TO_LABEL = 1820, IDC_FROM = 404,
                         IDC_TO = 405;
    // A count is kept within these bounds: no apply makes more copies.
    static constexpr int kMaxCopies = 1000;

    explicit CDlgTransformCopies(CWnd* pOwner);

    // 0 copies, no offset, eyedropper off; the owner is not told.
    void Reset();
    // The count brought within 0..kMaxCopies (the field shows it so).
    int GetCount();
    double GetOffsetH() { return m_editOffsetH.GetValue(); }
    double GetOffsetV() { return m_editOffsetV.GetValue(); }
    // Both samples take the colour and the gradient controls are enabled,
    // or both show grey and the controls are disabled.
    void EnableGradient(BOOL bEnable, COLORREF color);
    BOOL IsGradientEnabled() const { return m_bGradient; }

    CButton m_btnPipette;
    COLORREF m_savedColor = 0;
    int m_bInitialised = 0;
    BOOL m_bPipette = FALSE;
    CEditInt m_editCount;
    CSpinButtonCtrl m_spinCount;
    CEditFloat m_editOffsetH, m_editOffsetV;
    CSpinCtrlFloat m_spinOffsetH, m_spinOffsetV;
    CWndColorLtSample m_sampleFrom, m_sampleTo;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnValueChange();
    afx_msg void OnPipette();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void ShowEndColor(COLORREF color);
    void EndPipette();
    BOOL m_bGradient = FALSE;
    DECLARE_MESSAGE_MAP()
};
