#pragma once
// The grid of the symbols dialog: the codes 32 to 255 of a symbol font, one
// square cell each, 8 cells across; a press selects a cell, a drag carries
// the symbol and a release over the active document view drops it there
// (CTavixView::DropSymbol). Scrolls by rows through its scroll bar.
#include "platform/win/CScrollBar.h"
#include "platform/win/CWnd.h"

#include <functional>

class CWndSymbols : public CWnd {
    DECLARE_DYNAMIC(CWndSymbols)
public:
    CWndSymbols() = default;
    ~CWndSymbols() override;

    // Sets the cell size, rows and columns from the client size; the bar
    // scrolls rows 0 to 23.
    void Init(CScrollBar* pBar);
    // A new font: back to the top, code 32 selected, idle.
    void SetSymbolFont(LPCTSTR face);

    // Where a released drag goes: by default the active document view when
    // the screen point lies in its window; tests may replace it.
    std::function<void(int code, CPoint screen, const CString& face)> m_drop;

    CString m_strFace;
    int m_nFirstCode = 32;
    int m_nCell = 0, m_nRows = 0, m_nColumns = 0;
    int m_nScrollPos = 0;
    int m_nSelected = 32;
    int m_nMouseState = 2; // 2 idle, 1 pressed on a cell, 3 dragging
    CPoint m_selectedCell{0, 0}; // left and bottom of the selected cell
    // While a symbol is dragged: the pointer drawn from its glyph, and the
    // one it replaces.
    HCURSOR m_hDragCursor = nullptr;
    HCURSOR m_hPrevCursor = nullptr;

    // The pointer of a dragged symbol: the character in black, the rest
    // transparent, held at the middle of a cell.
    HCURSOR CreateDragCursor() const;

    // The bevel of a cell (left x, bottom y, size s): raised or sunken.
    static void DrawBevel(CDC* pDC, int x, int y, int s, bool sunken);

protected:
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    // The cell whose rectangle shrunk by a pixel holds the point: its code,
    // left and bottom; FALSE when none (or past 255).
    BOOL CellAt(CPoint point, int& code, CPoint& cell) const;
    void DrawCell(CDC* pDC, int code, CPoint cell, bool sunken);
    void Scroll(int newPos);

    CScrollBar* m_pBar = nullptr;
    DECLARE_MESSAGE_MAP()
};
