#pragma once
// The sample buttons of the styling dialogs: CBFilling shows one fill (a
// hatch, a gradient or a radial figure) in the record's two colours,
// CBLine one outline thickness in the line colour. A click tells the parent
// as a button's click does (WM_COMMAND, BN_CLICKED).
#include "platform/afx/CRect.h"
#include "platform/win/CWnd.h"

class CDC;
class CSettings;

class CBFilling : public CWnd {
    DECLARE_DYNAMIC(CBFilling)
public:
    int m_nKind = 0;  // kFillHatch, kFillGradient or kFillRays
    int m_nStyle = 0; // the hatch style, the gradient code or the radial style
    const CSettings* m_pRecord = nullptr; // the colours; not owned

    // Paints the sample into rc of the context.
    void DrawItem(CDC* pDC, const CRect& rc) const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CBLine : public CWnd {
    DECLARE_DYNAMIC(CBLine)
public:
    int m_nPenStyle = 0;
    int m_nWidth = 0; // pixels
    const COLORREF* m_pColor = nullptr; // the dialog's line colour; not owned

    void DrawItem(CDC* pDC, const CRect& rc) const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The window class names the templates give the samples.
constexpr const char* kFillingSampleClass = "BFilling";
constexpr const char* kLineSampleClass = "BLine";
