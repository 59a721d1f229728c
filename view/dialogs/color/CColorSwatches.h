#pragma once
// Small colour controls: a sunken sample (CWndColorSample), a swatch button
// that opens the colour dialog (CButtonColor2), a bitmap static whose red
// pixels take a colour (CButtonBk) and a sample that opens the colour
// dialog on a double click (CWndColorLtSample).
#include "platform/win/CStatic.h"
#include "platform/win/CWnd.h"

class CWndColorSample : public CWnd {
    DECLARE_DYNAMIC(CWndColorSample)
public:
    BOOL Create(CWnd* pParent, RECT rect, COLORREF color);
    void SetSampleColor(COLORREF color);
    COLORREF m_color = 0;

protected:
    afx_msg void OnPaint();
    // Attached to a static of a template, a click is the static's click.
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CButtonColor2 : public CWnd {
    DECLARE_DYNAMIC(CButtonColor2)
public:
    // Return opens the colour dialog rather than pressing the default button.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    COLORREF m_color = 0;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);

private:
    void ChooseColor();
    DECLARE_MESSAGE_MAP()
};

class CButtonBk : public CStatic {
    DECLARE_DYNAMIC(CButtonBk)
public:
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, UINT nBitmapID, COLORREF color);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }

private:
    void ShowBitmap();
    UINT m_nBitmapID = 0;
    COLORREF m_color = 0;
};

class CWndColorLtSample : public CWnd {
    DECLARE_DYNAMIC(CWndColorLtSample)
public:
    BOOL Create(CWnd* pParent, RECT rect);
    COLORREF m_color = 0x02000000;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// Fills rc with color inside a sunken frame of two lines.
class CDC;
void PaintSunkenSample(CDC& dc, const RECT& rc, COLORREF color);
