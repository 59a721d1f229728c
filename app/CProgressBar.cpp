/*
 * Draws the same percentage text twice at one position, each time clipped to one side of the fill
 * boundary, so the figures change colour exactly where the fill crosses them. SetPercent stores
 * the clamped value and then forces the paint, so progress shows even while a long job keeps the
 * message loop from running.
 */
#include "app/CProgressBar.h"

#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CProgressBar, CWnd)

BEGIN_MESSAGE_MAP(CProgressBar, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);
}

BOOL CProgressBar::CreateIn(CWnd* pStatusBar)
{
    if (!Create("PavoProgressBar", nullptr, WS_CHILD, CRect(1, 1, 2, 2), pStatusBar, 100000))
        return FALSE;
    // Hidden for good, not only until the status bar first shows.
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CProgressBar::SetPercent(int nPercent)
{
    m_nPercent = std::clamp(nPercent, 0, 100);
    Invalidate(FALSE);
    UpdateWindow();
}

void CProgressBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int x0 = rc.right / 3 + 1; // the left third stays blank
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY,
                    0, "Arial");
    CFont* oldFont = dc.SelectObject(&font);

    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen white(PS_SOLID, 1, kWhite);
    CPen* oldPen = dc.SelectObject(&shadow);
    dc.MoveTo(x0, rc.bottom);
    dc.LineTo(x0, rc.top + 1);
    dc.LineTo(rc.right, rc.top + 1);
    dc.SelectObject(&white);
    dc.MoveTo(x0, rc.bottom - 1);
    dc.LineTo(rc.right - 1, rc.bottom - 1);
    dc.LineTo(rc.right - 1, rc.top + 1);

    // For a client width of 300, x0 is 101; at 50 percent filled is 199 * 50 / 100 = 99, so done
    // runs from 102 to 200 and rest from 201 to 297.
    const int filled = (rc.right - x0) * m_nPercent / 100;
    CString text;
    text.Format("%3d%%", m_nPercent);
    const CSize extent = dc.GetTextExtent(text);
    // Centres the text between x0 and the right edge, not in the whole client area; both outputs
    // must use the same x and y for their halves to join.
    const int x = (rc.right - extent.cx - x0) / 2 + x0 + 1;
    const int y = (rc.top + 1) + (rc.bottom - extent.cy - (rc.top + 1)) / 2;
    const CRect done(rc.right / 3 + 2, rc.top + 2, x0 + filled, rc.bottom - 1);
    const CRect rest(x0 + filled + 1, rc.top + 2, rc.right - 3, rc.bottom - 1);
    dc.SetTextColor(kWhite);
    dc.SetBkColor(kBlue);
    dc.ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &done, text, nullptr);
    dc.SetTextColor(kBlue);
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc.ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text, nullptr);

    // The old pen and font go back before the local ones are destroyed, because a GDI object must
    // not be deleted while it is selected into a context.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}
