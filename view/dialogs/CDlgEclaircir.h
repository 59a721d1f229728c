#pragma once
// "Éclaircir la couleur de remplissage" (dialog 685): a slider brings the
// fill colour toward white, shown before and after. "Appliquer" hands the
// lightened colour to the caller's apply and keeps the dialog open; each
// lightening starts from the starting colour.
#include "view/dialogs/color/CColorSwatches.h"
#include "platform/afx/AfxTypes.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "resources/DialogIds.h"

#include <functional>

class CScrollBar;

class CDlgEclaircir : public CDialog {
public:
    static constexpr int IDD = IDD_LIGHTEN_FILL;
    static constexpr int IDC_SLIDER = 1582, IDC_PERCENT = 402, IDC_BEFORE = 404, IDC_AFTER = 405, IDC_APPLY = 1751;

    explicit CDlgEclaircir(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    // Both colours take the red, green and blue of the colour.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_lightened; }
    // What is left of each component's distance from white at position
    // (0 white, 100 unchanged).
    static COLORREF Lighten(COLORREF start, int position);

    std::function<void(COLORREF)> m_onApply;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnApply();

private:
    COLORREF m_start = 0;
    COLORREF m_lightened = 0;
    CWndColorSample m_before, m_after;
    CSliderCtrl m_slider;
    DECLARE_MESSAGE_MAP()
};
