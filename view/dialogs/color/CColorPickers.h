#pragma once
// The windows the colour dialog picks from: a honeycomb of 37 shades of a
// base colour (CWndPalette), a hue and saturation disc (CWndColorHueSaturation)
// and a brightness bar (CWndColorValue). Each tells its parent with
// WM_COLORCHANGED; the markers are painted from their state.
#include "view/dialogs/color/ColorPickerGeometry.h"
#include "platform/win/CWnd.h"

class CWndPalette : public CWnd {
    DECLARE_DYNAMIC(CWndPalette)
public:
    BOOL Create(CWnd* pParent, RECT rect, BYTE r, BYTE g, BYTE b);
    void SetBaseColor(COLORREF color);
    ColorPicker::Rgb m_current, m_base;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    ColorPicker::HexLayout Layout() const;
};

class CWndColorHueSaturation : public CWnd {
    DECLARE_DYNAMIC(CWndColorHueSaturation)
public:
    BOOL Create(CWnd* pParent, RECT rect, int r, int g, int b);
    void SetHueSaturation(int h, int s);
    CPoint GetMarker() const { return m_marker; }
    ColorPicker::Disc GetDisc() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void MoveMarker(CPoint p);
    void Report(CPoint p);
    int m_nDrag = 0; // 0 idle, 1 pressed, 2 dragging
    CPoint m_marker;
};

class CWndColorValue : public CWnd {
    DECLARE_DYNAMIC(CWndColorValue)
public:
    BOOL Create(CWnd* pParent, RECT rect, int r, int g, int b, int v);
    void SetColor(int v, int r, int g, int b);
    int GetMarkerY() const { return m_nMarkerY; }
    int GetValue() const { return m_nValue; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int ClientHeight() const;
    int m_nMarkerY = 0;
    BOOL m_bDragging = FALSE;
    int m_full[3] = {0, 0, 0};
    int m_nValue = 0;
};
