/*
 * Draws a text caret by inverting pixels, so that a second pass over the same segment restores
 * what was beneath. m_bDrawn remembers which of the two passes came last, and the segment must
 * therefore be erased with the same geometry it was drawn with. SetRect and SetPosition store
 * values without erasing; MoveTo, Show and Hide go through XorDraw to keep screen and flag in
 * step.
 */
#include "graphictext/CTTCaret.h"

#include "document/CAppState.h"
#include "document/CPageViewLink.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <algorithm>
#include <memory>

void CTTCaret::SetRect(int x, int y, int dx, int dy, CPageViewLink* pView)
{
    m_ptStart = CPoint(x, y);
    m_szDir = CSize(dx, dy);
    if (!AppViewSuspended())
        m_pView = pView;
}

void CTTCaret::SetPosition(int x, int y, int scrollX, int scrollY, double zoom)
{
    m_ptBlockPos = CPoint(x, y);
    m_ptScroll = CPoint(scrollX, scrollY);
    m_dViewZoom = zoom;
}

void CTTCaret::MoveTo(int x, int y, int scrollX, int scrollY, double zoom)
{
    const bool moved = m_ptBlockPos != CPoint(x, y) || m_ptScroll != CPoint(scrollX, scrollY) || m_dViewZoom != zoom;
    // The erasing pass needs the old place and zoom, so it precedes SetPosition.
    if (moved && m_bDrawn)
        XorDraw(nullptr);
    SetPosition(x, y, scrollX, scrollY, zoom);
    if (!m_bShown) {
        m_bShown = TRUE;
        m_bDrawn = FALSE;
        XorDraw(nullptr);
    }
}

CPoint CTTCaret::DevicePoint(CPoint doc) const
{
    // With the block at 500, a scroll of 200 and a start of 30, the point lies at 330 document
    // units, which the zoom then turns into pixels.
    const CPoint p(m_ptBlockPos.x - m_ptScroll.x + doc.x, m_ptBlockPos.y - m_ptScroll.y + doc.y);
    return CPoint(DocToDevice(p.x, m_dViewZoom), DocToDevice(p.y, m_dViewZoom));
}

void CTTCaret::GetDeviceRect(RECT* pOut) const
{
    const CPoint a = DevicePoint(m_ptStart), b = DevicePoint(CPoint(m_ptStart.x + m_szDir.cx, m_ptStart.y + m_szDir.cy));
    *pOut = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CTTCaret::XorDraw(const RECT* pClip, CDC* pPaintDC)
{
    // Repainting an erased caret would leave a segment on the screen while m_bDrawn says there is
    // none, and the next blink would then erase instead of draw.
    if (AppState().IsFullScreen() || (pClip && !m_bDrawn))
        return;
    if (!m_pView)
        m_pView = AppState().GetActiveView();
    if (!m_bShown || (!m_pView && !pPaintDC))
        return;
    std::unique_ptr<CDC> own;
    CDC* dc = pPaintDC;
    if (!dc) {
        own = m_pView->CreateClientDC();
        dc = own.get();
    }
    if (dc) {
        const int saved = dc->SaveDC();
        CPen pen(PS_SOLID, m_nPenWidth, RGB(0, 0, 0));
        dc->SelectObject(&pen);
        // With a black pen this mode inverts the destination pixels.
        dc->SetROP2(R2_NOTXORPEN);
        if (pClip)
            dc->IntersectClipRect(pClip);
        const CPoint a = DevicePoint(m_ptStart), b = DevicePoint(CPoint(m_ptStart.x + m_szDir.cx, m_ptStart.y + m_szDir.cy));
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
        dc->RestoreDC(saved);
    }
    if (!pClip)
        m_bDrawn = !m_bDrawn;
}

void CTTCaret::Show()
{
    if (!m_bShown) {
        m_bShown = TRUE;
        m_bDrawn = FALSE;
    }
    if (!m_bDrawn)
        XorDraw(nullptr);
}

void CTTCaret::Hide()
{
    if (!m_bShown)
        return;
    // Erasing comes before m_bShown is cleared, because XorDraw does nothing for a hidden caret.
    if (m_bDrawn)
        XorDraw(nullptr);
    m_bShown = FALSE;
}
