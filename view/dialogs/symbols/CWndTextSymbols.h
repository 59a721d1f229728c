#pragma once
// The grid of the text-symbols dialog: the codes 32 to 255 of any font, one
// square cell each, 16 across; chosen with the mouse or the arrow keys and
// inserted into the selected text (or handed to the bullets dialog that
// opened the dialog). Scrolls by rows through its scroll bar.
#include "platform/win/CScrollBar.h"
#include "platform/win/CWnd.h"

class CDlgTextSymbols;

// What the bullets dialog takes from the grid: its chosen symbol.
class CBulletSymbolTarget {
public:
    virtual ~CBulletSymbolTarget() = default;
    virtual void SetBulletSymbol(BYTE charSet, const CString& face, BYTE ch) = 0;
};

class CWndTextSymbols : public CWnd {
    DECLARE_DYNAMIC(CWndTextSymbols)
public:
    CWndTextSymbols() = default;

    // Sets the cell size and visible rows from the client size; the bar
    // scrolls rows 0 to 14 - visible rows.
    void Init(CScrollBar* pBar, CDlgTextSymbols* pDialog);
    // Another font: first code, selection and scroll position stay.
    void SetSymbolFont(LPCTSTR face, BYTE charSet);
    void GetSelectedSymbol(BYTE& ch, char face[64], BYTE& charSet) const;
    // The selected symbol goes to the bullets dialog when there is one,
    // else into the selected text of the active view as an undo step.
    void InsertSymbol();
    // Draws the previous cell raised, selects the code at its cell (left x,
    // bottom y) and tells the dialog.
    void SelectCell(int code, int x, int y);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strFace;
    BYTE m_nCharSet = 0;
    int m_nFirstCode = 32;
    int m_nCell = 0, m_nRows = 0;
    int m_nColumns = 16;
    int m_nScrollPos = 0;
    int m_nSelected = 32;
    CPoint m_selectedCell{0, 0}; // left and bottom of the selected cell
    CBulletSymbolTarget* m_pBulletDialog = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    int LastPosition() const;
    void DrawCell(CDC* pDC, int code, CPoint cell, bool sunken);
    void ScrollTo(int newPos);

    CScrollBar* m_pBar = nullptr;
    CDlgTextSymbols* m_pDialog = nullptr;
    DECLARE_MESSAGE_MAP()
};
