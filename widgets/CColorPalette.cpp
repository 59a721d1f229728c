/*
 * Shows a grid of fixed colours, marks the cell under the mouse as raised and the selected one as
 * sunken, and can tell the parent about a click. HitTest turns a point into a colour index and
 * GetCellRect turns an index into the area to repaint; both work from the size given to Create, as
 * OnPaint does. Clicks change m_nSelected and moves change m_nHover, and the cells concerned are
 * repainted at once.
 */
#include "widgets/CColorPalette.h"

#include "widgets/CWindowsEnvironnment.h"
#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

IMPLEMENT_DYNAMIC(CColorPalette, CWnd)

BEGIN_MESSAGE_MAP(CColorPalette, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {
// The high byte stays in the stored colour, so it is also in what GetColor returns, what the
// parent receives and what SelectColor must match.
constexpr COLORREF Pal(int r, int g, int b) { return 0x02000000 | RGB(r, g, b); }
} // namespace

CColorPalette::CColorPalette()
{
    static const COLORREF table[kColors] = {
        Pal(0, 0, 255),     Pal(0, 63, 255),   Pal(0, 127, 255),   Pal(0, 191, 255), Pal(0, 255, 255),
        Pal(0, 255, 191),   Pal(0, 255, 127),  Pal(0, 255, 63),    Pal(0, 255, 0),   Pal(63, 255, 0),
        Pal(127, 255, 0),   Pal(191, 255, 0),  Pal(255, 255, 0),   Pal(255, 191, 0), Pal(255, 127, 0),
        Pal(255, 63, 0),    Pal(255, 0, 0),    Pal(255, 0, 63),    Pal(255, 0, 127), Pal(255, 0, 191),
        Pal(255, 0, 255),   Pal(191, 0, 255),  Pal(127, 0, 255),   Pal(63, 0, 255),  0,
        0,                  0,                 0,                  0,                0,
        0,                  0,                 Pal(0, 0, 127),     Pal(127, 63, 63), Pal(0, 127, 127),
        Pal(0, 127, 0),     Pal(127, 127, 0),  Pal(127, 0, 0),     Pal(127, 0, 127), Pal(127, 63, 63)};
    for (int i = 0; i < kColors; ++i)
        m_colors[i] = table[i];
    // The eight zero entries of the table are filled here with greys from black to white: 0, 36,
    // 72, 109, 145, 182, 218, 255.
    for (int i = 0; i < 8; ++i) {
        const int grey = i * 255 / 7;
        m_colors[24 + i] = Pal(grey, grey, grey);
    }
}

// Rows times columns must not exceed kColors, because OnPaint indexes m_colors with no check.
// Layout 3 has 40 cells, the others 32.
int CColorPalette::Rows() const { return m_nLayout == 1 ? 8 : m_nLayout == 3 ? 5 : 2; }
int CColorPalette::Columns() const { return m_nLayout == 1 ? 4 : m_nLayout == 3 ? 8 : 16; }

BOOL CColorPalette::Create(CWnd* pParent, const RECT* pRect, UINT nID, BOOL bNoNotify, int nLayout)
{
    m_nLayout = (nLayout == 1 || nLayout == 3) ? nLayout : 0;
    m_bNoNotify = bNoNotify;
    m_nWidth = pRect->right - pRect->left;
    m_nHeight = pRect->bottom - pRect->top;
    m_nSelected = 0;
    SetClassStyle("ColorPalette", CS_DBLCLKS);
    if (!CWnd::Create("ColorPalette", "", WS_CHILD | WS_GROUP | WS_VISIBLE, *pRect, pParent, nID))
        return FALSE;
    // Without this Qt sends moves only while a button is down, and the hover mark would not follow
    // the mouse.
    m_hWnd->setMouseTracking(true);
    return TRUE;
}

void CColorPalette::GetColor(COLORREF* pColor) const
{
    if (m_nSelected >= 0 && m_nSelected < kColors)
        *pColor = m_colors[m_nSelected];
}

// The first match wins, and a colour not in the table clears the selection. The parent is not
// told.
void CColorPalette::SelectColor(COLORREF color)
{
    int found = -1;
    for (int i = 0; i < kColors && found < 0; ++i)
        if (m_colors[i] == color)
            found = i;
    if (found == m_nSelected)
        return;
    m_nSelected = found;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CColorPalette::GetCellRect(int index, RECT* pCell) const
{
    if (index < 0 || index >= kColors)
        return;
    const int w = m_nWidth / Columns(), h = m_nHeight / Rows();
    const int row = index / Columns(), col = index % Columns();
    pCell->left = col * w;
    pCell->top = row * h;
    pCell->right = pCell->left + w;
    // The grid is painted one pixel down, so the lower line of a cell's frame falls on this extra
    // row: with h 20, row 0 has it at y 20.
    pCell->bottom = pCell->top + h + 1;
}

int CColorPalette::HitTest(int x, int y, RECT* pCell) const
{
    const int w = m_nWidth / Columns(), h = m_nHeight / Rows();
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || w <= 0 || h <= 0)
        return -1;
    const int col = x / w, row = y / h;
    // Division can leave a strip past the last cell: 100 pixels in 16 columns make cells of 6, and
    // x 97 would be column 16.
    if (col >= Columns() || row >= Rows())
        return -1;
    const int index = row * Columns() + col;
    if (pCell)
        GetCellRect(index, pCell);
    return index;
}

void CColorPalette::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    const int w = m_nWidth / Columns(), h = m_nHeight / Rows();
    if (w <= 0 || h <= 0)
        return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Columns(); ++c) {
            const int i = r * Columns() + c;
            const int y0 = 1 + r * h;
            CRect cell(c * w + 2, y0 + 2, (c + 1) * w - 1, y0 + h - 1);
            dc.FillSolidRect(&cell, m_colors[i]);
            if (i != m_nHover && i != m_nSelected)
                continue;
            const bool sunken = i == m_nSelected;
            CPen topLeft(PS_SOLID, 1, sunken ? dark : light), bottomRight(PS_SOLID, 1, sunken ? light : dark);
            CPen* old = dc.SelectObject(&topLeft);
            dc.MoveTo(c * w + 1, y0 + h - 1);
            dc.LineTo(c * w + 1, y0 + 1);
            dc.LineTo((c + 1) * w - 1, y0 + 1);
            dc.SelectObject(&bottomRight);
            dc.MoveTo(c * w + 1, y0 + h - 1);
            dc.LineTo((c + 1) * w - 1, y0 + h - 1);
            dc.LineTo((c + 1) * w - 1, y0);
            dc.SelectObject(old);
        }
}

void CColorPalette::OnLButtonUp(UINT nFlags, CPoint point)
{
    RECT cell;
    const int index = HitTest(point.x, point.y, &cell);
    if (index >= 0) {
        // GetCellRect writes nothing for index -1, so without the zeros the old area would be
        // undefined.
        RECT old = {0, 0, 0, 0};
        GetCellRect(m_nSelected, &old);
        // Set before the message, so a parent that calls GetColor while handling it gets the new
        // colour.
        m_nSelected = index;
        if (!m_bNoNotify)
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COLORCHANGED, 0, LPARAM(m_colors[index]));
        InvalidateRect(&old, TRUE);
        InvalidateRect(&cell, TRUE);
        UpdateWindow();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CColorPalette::Hover(int index)
{
    m_nHover = index;
    if (index == m_nPrevHover)
        return;
    m_nPrevHover = index;
    // m_hoverRect still holds the cell just left, so it is invalidated before the new cell
    // overwrites it.
    InvalidateRect(&m_hoverRect, TRUE);
    if (index >= 0) {
        GetCellRect(index, &m_hoverRect);
        InvalidateRect(&m_hoverRect, TRUE);
    }
    UpdateWindow();
}

void CColorPalette::OnMouseMove(UINT nFlags, CPoint point)
{
    // Qt's leave event stands for the capture toggle that caught the way out.
    Hover(HitTest(point.x, point.y, nullptr));
    CWnd::OnMouseMove(nFlags, point);
}

LRESULT CColorPalette::OnMouseLeave(WPARAM, LPARAM)
{
    // No more moves come once the mouse is outside, so the hover mark is cleared here.
    Hover(-1);
    return Default();
}
