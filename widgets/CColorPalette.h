#pragma once
// CColorPalette: a fixed grid of forty colours (palette-relative, high byte
// 2) in one of three layouts. A click selects a cell and, unless
// notification is off, tells the parent (WM_COLORCHANGED, 0, colour); the
// cell under the mouse shows raised, the selected one sunken.
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

class PAVOUIO_EXPORT CColorPalette : public CWnd {
    DECLARE_DYNAMIC(CColorPalette)
public:
    static constexpr int kColors = 40;

    CColorPalette();
    // nLayout 0 (2 x 16), 1 (8 x 4) or 3 (5 x 8); any other value acts as 0.
    BOOL Create(CWnd* pParent, const RECT* pRect, UINT nID, BOOL bNoNotify, int nLayout);
    // Writes the selected colour; with no cell selected leaves *pColor as it is.
    void GetColor(COLORREF* pColor) const;
    void SelectColor(COLORREF color);
    // The cell under a client point and its rectangle, or -1.
    int HitTest(int x, int y, RECT* pCell) const;
    void GetCellRect(int index, RECT* pCell) const;

    int GetSelectedIndex() const { return m_nSelected; }
    int GetHoverIndex() const { return m_nHover; }
    COLORREF GetCellColor(int index) const { return m_colors[index]; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);

private:
    int Rows() const;
    int Columns() const;
    void Hover(int index);

    COLORREF m_colors[kColors];
    int m_nWidth = 0, m_nHeight = 0;
    int m_nHover = -1;
    int m_nPrevHover = -1;
    int m_nSelected = 0;
    BOOL m_bNoNotify = FALSE;
    int m_nLayout = 0;
    RECT m_hoverRect = {0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};
