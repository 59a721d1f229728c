/*
 * Draws a miniature of a sheet of labels and reports clicks on them to the parent window.
 * SetLayout turns the sheet's geometry into pixels and sizes m_marks, one entry for each label;
 * each setter ends in Recompute, which marks the labels that carry a copy and asks for a repaint.
 * OnPaint and Click both take their rectangles from ElementRect, so a click finds the label where
 * it was drawn.
 */
#include "view/print/CPreviewCtrl.h"

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPreviewCtrl, CWnd)

BEGIN_MESSAGE_MAP(CPreviewCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CPreviewCtrl::SetLayout(int orX, int orY, int stepX, int stepY, int sizeX, int sizeY, int sheetWidth,
                             int sheetHeight, int columns, int rows, BOOL bElliptic)
{
    CRect client;
    GetClientRect(&client);
    // One scale, from the width, serves both axes and keeps the proportions: a sheet 2400 wide in
    // 120 pixels gives 0.05, and a step of 500 becomes 25.
    const float scale = sheetWidth > 0 ? float(client.Width()) / float(sheetWidth) : 0.f;
    const auto px = [scale](int v) { return int(v * scale + 0.5f); };
    m_orX = px(orX);
    m_orY = px(orY);
    m_stepX = px(stepX);
    m_stepY = px(stepY);
    m_sizeX = px(sizeX);
    m_sizeY = px(sizeY);
    m_sheetX = px(sheetWidth);
    m_sheetY = px(sheetHeight);
    // A sheet has at most a few hundred labels; a damaged grid draws none.
    m_columns = std::clamp(columns, 0, 1000);
    m_rows = std::clamp(rows, 0, 1000);
    m_bElliptic = bElliptic;
    m_marks.assign(size_t(m_columns) * size_t(m_rows), 0);
    Recompute();
}

void CPreviewCtrl::SetParams(int copies, int skip, int gap, int horizontal, int groups)
{
    m_copies = copies;
    m_skip = skip;
    m_gap = gap;
    m_horizontal = horizontal;
    m_groups = groups;
    Recompute();
}

void CPreviewCtrl::SetCopies(int copies)
{
    m_copies = copies;
    Recompute();
}

void CPreviewCtrl::SetSkip(int skip)
{
    m_skip = skip;
    Recompute();
}

void CPreviewCtrl::SetHorizontal(int horizontal)
{
    m_horizontal = horizontal;
    Recompute();
}

void CPreviewCtrl::Recompute()
{
    const long long cycle = (long long)m_copies + m_gap;
    const long long end = cycle * m_groups + m_skip;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        const long long n = (long long)i;
        // With 3 copies, a gap of 1, 2 groups and a skip of 2, the cycle is 4 and the end 10:
        // labels 2 to 4 and 6 to 8 are marked. Testing the cycle first keeps a zero out of the
        // remainder.
        m_marks[i] = cycle > 0 && n >= m_skip && n < end && (n - m_skip) % cycle <= m_copies - 1;
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

CRect CPreviewCtrl::ElementRect(int i) const
{
    if (m_columns <= 0 || m_rows <= 0)
        return CRect();
    // Index 7 on 3 columns filled across is column 1, row 2; on 4 rows filled downwards it is
    // column 1, row 3.
    const int column = m_horizontal ? i % m_columns : i / m_rows;
    const int row = m_horizontal ? i / m_columns : i % m_rows;
    const int x = m_orX + column * m_stepX, y = m_orY + row * m_stepY;
    return CRect(x, y, x + m_sizeX, y + m_sizeY);
}

void CPreviewCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&client, face);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* pOldPen = dc.SelectObject(&red);
    CBrush sheet(GetSysColor(COLOR_BTNSHADOW));
    CBrush white(RGB(255, 255, 255));
    CBrush grey(face);
    CBrush* pOldBrush = dc.SelectObject(&sheet);
    dc.Rectangle(0, 0, m_sheetX, m_sheetY);
    for (size_t i = 0; i < m_marks.size(); ++i) {
        dc.SelectObject(m_marks[i] ? &white : &grey);
        const CRect r = ElementRect(int(i));
        if (m_bElliptic)
            dc.Ellipse(&r);
        else
            dc.Rectangle(&r);
    }
    // The former brush and pen go back before the local ones are destroyed, since a GDI object
    // must not be deleted while selected.
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

void CPreviewCtrl::Click(UINT nFlags, CPoint point)
{
    if (m_groups > m_columns * m_rows)
        return;
    for (size_t i = 0; i < m_marks.size(); ++i)
        if (ElementRect(int(i)).PtInRect(point)) {
            if (CWnd* pParent = GetParent())
                pParent->SendMessage(kClickMessage, nFlags, LPARAM(i));
            return;
        }
}

// Press and release both report, so one click sends two messages; the parent's handler must give
// the same result when repeated.
void CPreviewCtrl::OnLButtonDown(UINT nFlags, CPoint point) { Click(nFlags, point); }
void CPreviewCtrl::OnLButtonUp(UINT nFlags, CPoint point) { Click(nFlags, point); }
