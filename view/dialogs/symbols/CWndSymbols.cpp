/*
 * Draws a scrolling grid of symbol characters and lets the user drag one out of it. Init fixes the
 * geometry and SetSymbolFont the face; the painting, hit testing and scrolling all derive a cell's
 * code from m_nFirstCode and the column count. The mouse handlers share m_nMouseState: a press on
 * a cell moves it from 2 to 1, the first move starts a drag as 3, and the release returns it to 2,
 * delivering the symbol if it was being dragged. Cells are passed around by their left and bottom
 * edges, not their top.
 */
#include "view/dialogs/symbols/CWndSymbols.h"

#include "view/CViewServices.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/WinInput.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <QGuiApplication>

IMPLEMENT_DYNAMIC(CWndSymbols, CWnd)

BEGIN_MESSAGE_MAP(CWndSymbols, CWnd)
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
// The 224 codes fill 28 rows of 8, so with 6 rows visible position 22 already ends at 255.
// Position 23 starts at 216 and leaves the bottom row empty.
constexpr int kSymbolScrollMax = 23;
}

CWndSymbols::~CWndSymbols() { DestroyCursor(m_hDragCursor); }

HCURSOR CWndSymbols::CreateDragCursor() const
{
    QImage andMask(kCursorSize, kCursorSize, QImage::Format_RGB32);
    // White in the AND mask with black in the XOR mask leaves the screen unchanged; the glyph,
    // black in both, shows as black.
    andMask.fill(Qt::white);
    {
        CDC dc;
        dc.AttachImage(&andMask);
        CFont font;
        font.CreateFont(kCursorSize - 2, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS,
                        CLIP_TT_ALWAYS, PROOF_QUALITY, DEFAULT_PITCH, m_strFace);
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        const char text[1] = {char(m_nSelected)};
        dc.TextOut(kCursorSize / 2, kCursorSize - 2, text, 1);
        // The font must be deselected before it is destroyed at the end of this block, which also
        // detaches the DC before the image is used as a mask.
        dc.SelectObject(old);
        dc.DeleteDC();
    }
    QImage xorMask(kCursorSize, kCursorSize, QImage::Format_RGB32);
    xorMask.fill(Qt::black);
    // A cell of 32 pixels puts the hot spot at 16, 16; the clamp keeps it inside the cursor for
    // larger cells.
    const int hot = std::clamp(m_nCell / 2, 0, kCursorSize - 1);
    return CreateMonochromeCursor(andMask, xorMask, QPoint(hot, hot));
}

void CWndSymbols::Init(CScrollBar* pBar)
{
    RECT rc;
    GetClientRect(&rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // At least 1, because the rows and columns are found by dividing by it.
    m_nCell = std::max(1, w / 8);
    m_nRows = h / m_nCell;
    m_nColumns = w / m_nCell;
    m_pBar = pBar;
    if (m_pBar) {
        m_pBar->SetScrollInfo(0, kSymbolScrollMax, 1);
        m_pBar->SetScrollPos(0);
    }
}

void CWndSymbols::SetSymbolFont(LPCTSTR face)
{
    // A LOGFONT face name holds 31 characters and a terminator.
    m_strFace = CString(face).Left(31);
    m_nScrollPos = 0;
    m_nFirstCode = 32;
    m_nSelected = 32;
    // A bottom of 0 belongs to no real cell, since the first row ends at m_nCell; it marks the
    // initial selection, which OnLButtonDown translates.
    m_selectedCell = CPoint(0, 0);
    m_nMouseState = 2;
    Invalidate(TRUE);
    if (m_pBar)
        m_pBar->SetScrollPos(0);
}

// Two nested outlines, one pixel apart: the first pen draws the left and top edges, the second the
// bottom and right. Sunken puts the shadow colour on the left and top. The second pen starts one
// pixel further right, leaving the lower left corner to the first.
void CWndSymbols::DrawBevel(CDC* pDC, int x, int y, int s, bool sunken)
{
    CPen light(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    CPen dark(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    CPen* old = pDC->SelectObject(&light);
    for (int i = 1; i <= 2; ++i) {
        pDC->MoveTo(x + i, y - i);
        pDC->LineTo(x + i, y - s + i);
        pDC->LineTo(x + s - i, y - s + i);
    }
    pDC->SelectObject(&dark);
    for (int i = 1; i <= 2; ++i) {
        pDC->MoveTo(x + i + 1, y - i);
        pDC->LineTo(x + s - i, y - i);
        pDC->LineTo(x + s - i, y - s + i);
    }
    pDC->SelectObject(old);
}

void CWndSymbols::DrawCell(CDC* pDC, int code, CPoint cell, bool sunken)
{
    const int x = cell.x, y = cell.y;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush face(GetSysColor(COLOR_BTNFACE));
    CPen* oldPen = pDC->SelectObject(&black);
    CBrush* oldBrush = pDC->SelectObject(&face);
    // The filled rectangle wipes the old glyph and bevel, so a single cell can be redrawn without
    // erasing the window.
    pDC->Rectangle(x, y - m_nCell, x + m_nCell, y);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    CFont font;
    font.CreateFont(int(m_nCell * 0.9), 0, 0, 0, FW_DONTCARE, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                    PROOF_QUALITY, DEFAULT_PITCH, m_strFace);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    const char text[1] = {char(code)};
    pDC->TextOut(x + m_nCell / 2, y - 2, text, 1);
    pDC->SelectObject(oldFont);
    DrawBevel(pDC, x, y, m_nCell, sunken);
}

void CWndSymbols::OnPaint()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    const int w = m_nColumns * m_nCell, h = m_nRows * m_nCell;
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)), light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* old = dc.SelectObject(&shadow);
    dc.MoveTo(0, h - 1);
    dc.LineTo(0, 0);
    dc.LineTo(w - 1, 0);
    dc.SelectObject(&light);
    dc.LineTo(w - 1, h - 1);
    dc.LineTo(0, h - 1);
    dc.SelectObject(old);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nColumns; ++col) {
            // With 8 columns and first code 48, row 2 and column 3 give 67. Codes past 255 are
            // skipped and leave their places blank.
            const int code = m_nColumns * row + m_nFirstCode + col;
            if (code <= 255)
                DrawCell(&dc, code, CPoint(col * m_nCell, (row + 1) * m_nCell), code == m_nSelected);
        }
}

void CWndSymbols::Scroll(int newPos)
{
    // Callers may overshoot: a page up from 4 with 6 rows asks for -2 and lands on 0.
    newPos = std::clamp(newPos, 0, kSymbolScrollMax);
    m_nScrollPos = newPos;
    m_nFirstCode = m_nColumns * newPos + 32;
    Invalidate(TRUE);
    if (m_pBar)
        m_pBar->SetScrollPos(newPos);
}

void CWndSymbols::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // The last position that still fills the grid: 224 / 8 - 6 = 22. It bounds the line and page
    // steps; the scroll box is bounded by Scroll alone.
    const int last = std::max(0, 224 / std::max(1, m_nColumns) - m_nRows);
    switch (nSBCode) {
    case SB_LINEUP: if (m_nScrollPos >= 1) Scroll(m_nScrollPos - 1); break;
    case SB_LINEDOWN: if (m_nScrollPos < last) Scroll(m_nScrollPos + 1); break;
    case SB_PAGEUP: if (m_nScrollPos >= 1) Scroll(m_nScrollPos - m_nRows); break;
    case SB_PAGEDOWN: if (m_nScrollPos < last) Scroll(std::min(last, m_nScrollPos + m_nRows)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Scroll(int(nPos)); break;
    default: break;
    }
}

BOOL CWndSymbols::CellAt(CPoint point, int& code, CPoint& cell) const
{
    if (m_nCell <= 0)
        return FALSE;
    const int col = point.x / m_nCell, row = point.y / m_nCell;
    // Negative coordinates need their own test because integer division rounds toward zero: -5 /
    // 32 would count as column 0.
    if (point.x < 0 || point.y < 0 || col >= m_nColumns || row >= m_nRows)
        return FALSE;
    // For cells of 32 at the top position, point (40, 70) is column 1, row 2: left 32, bottom 96,
    // code 49. The outer pixel of a cell does not count as a hit.
    const int x = col * m_nCell, y = (row + 1) * m_nCell;
    if (point.x < x + 1 || point.x >= x + m_nCell - 1 || point.y < y - m_nCell + 1 || point.y >= y - 1)
        return FALSE;
    code = m_nColumns * row + m_nFirstCode + col;
    // A cell past 255 (the scroll box dragged to its end) selects nothing.
    if (code > 255)
        return FALSE;
    cell = CPoint(x, y);
    return TRUE;
}

void CWndSymbols::OnLButtonDown(UINT, CPoint point)
{
    int code = 0;
    CPoint cell;
    if (m_nMouseState == 2 && CellAt(point, code, cell)) {
        m_nMouseState = 1;
        CClientDC dc(this);
        const CPoint previous = m_selectedCell.y == 0 ? CPoint(0, m_nCell) : m_selectedCell;
        // A selection scrolled off above the grid has no cell to restore.
        if (m_nSelected != code && m_nSelected >= m_nFirstCode)
            DrawCell(&dc, m_nSelected, previous, false);
        m_nSelected = code;
        m_selectedCell = cell;
        DrawCell(&dc, code, cell, true);
    }
    Default();
}

void CWndSymbols::OnMouseMove(UINT, CPoint)
{
    if (m_nMouseState == 1) {
        // The capture brings the release here even when the button comes up outside the grid, as
        // it does for a drop on a page. State 3 keeps later moves from building the cursor again.
        SetCapture();
        m_nMouseState = 3;
        DestroyCursor(m_hDragCursor);
        m_hDragCursor = CreateDragCursor();
        m_hPrevCursor = ::SetCursor(m_hDragCursor);
    }
    Default();
}

void CWndSymbols::OnLButtonUp(UINT, CPoint point)
{
    if (m_nMouseState == 1) {
        m_nMouseState = 2;
    } else if (m_nMouseState == 3) {
        ::SetCursor(m_hPrevCursor);
        // Destroyed only after the previous cursor is back, so it is no longer the one in use.
        DestroyCursor(m_hDragCursor);
        m_hDragCursor = m_hPrevCursor = nullptr;
        m_nMouseState = 2;
        ReleaseCapture();
        // The release point is relative to the grid and may lie outside it; the receivers take
        // screen coordinates.
        CPoint screen = point;
        ClientToScreen(&screen);
        if (m_drop) {
            m_drop(m_nSelected, screen, m_strFace);
        } else if (CTavixView* view = GetActiveTavixView()) {
            // widgetAt finds the topmost widget, so a window covering the page at that point
            // prevents the drop.
            QWidget* under = QApplication::widgetAt(QPoint(screen.x, screen.y));
            if (under && view->m_hWnd && (under == view->m_hWnd || view->m_hWnd->isAncestorOf(under)))
                view->DropSymbol(m_nSelected, screen, m_strFace);
        }
    }
    Default();
}
