/*
 * Draws a light spot inside a round disc and turns a click into the spot's place, distance and
 * angle. DiscRect derives the disc from the client area, so painting and click reading agree on
 * its centre and radius. A click stores its result in the public fields, repaints the control and
 * then asks an enclosing CDIBSheet for a new preview.
 */
#include "view/dialogs/CPositionLux.h"

#include "view/dialogs/CDIBSheet.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/CWindowDC.h"

#include <cmath>
#include <numbers>

IMPLEMENT_DYNAMIC(CPositionLux, CWnd)

BEGIN_MESSAGE_MAP(CPositionLux, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CRect CPositionLux::DiscRect() const
{
    RECT rc;
    GetClientRect(&rc);
    const int w = rc.right, h = rc.bottom;
    const int r = std::min(w, h) / 2;
    return CRect(w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r);
}

void CPositionLux::OnPaint()
{
    CPaintDC dc(this);
    const CRect disc = DiscRect();
    if (disc.IsRectEmpty())
        return; // no disc: the background only
    // The first paint centres an unplaced spot; the distance and the angle keep their values.
    if (m_nLightX == 0 && m_nLightY == 0) {
        const CPoint centre = disc.CenterPoint();
        m_nLightX = centre.x;
        m_nLightY = centre.y;
    }
    CRgn clip;
    clip.CreateEllipticRgnIndirect(&disc);
    dc.SelectClipRgn(&clip);
    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(NULL_PEN);
    // Twenty ever smaller and lighter ellipses make a soft spot.
    const int r = disc.Width() / 2;
    const double x = m_nLightX, y = m_nLightY;
    // In a 100 x 100 client area with the spot at (50, 50), r is 50, R about 141 and shrink 7: the
    // radii fall from 141 to 8 while the grey rises from 135 to 249.
    const double R = std::sqrt((std::abs(x) + r) * (std::abs(x) + r) + (std::abs(y) + r) * (std::abs(y) + r));
    CRect spot(int(x - R), int(y - R), int(x + R), int(y + R));
    const int shrink = int(R / 20);
    for (int k = 0; k < 20; ++k) {
        const int grey = 135 + 6 * k;
        CBrush brush(RGB(grey, grey, grey));
        dc.SelectObject(&brush);
        dc.Ellipse(&spot);
        // The brush must leave the context before it is destroyed at the end of the pass.
        dc.SelectObject(oldBrush);
        spot.DeflateRect(shrink, shrink);
    }
    dc.SelectObject(oldPen);
    dc.SelectClipRgn(nullptr);
}

void CPositionLux::OnLButtonUp(UINT nFlags, CPoint point)
{
    const CRect disc = DiscRect();
    const int r = disc.Width() / 2;
    if (r > 0) {
        m_nLightX = point.x;
        m_nLightY = point.y;
        const CPoint centre = disc.CenterPoint();
        const double dx = double(point.x - centre.x) / r;
        const double dy = double(point.y - centre.y) / r;
        m_nDistance = int(std::sqrt(dx * dx + dy * dy) * 100 + 0.5);
        // A zero dx cannot be divided by, so straight up, and the exact centre, give 270. With the
        // centre (50, 50) and r 50, a click at (25, 25) gives distance 71 and atan 45, then 225
        // because it lies left of the centre.
        if (dx == 0) {
            m_nAngle = dy > 0 ? 90 : 270;
        } else {
            m_nAngle = int(std::atan(dy / dx) * 180 / std::numbers::pi + 0.5);
            if (point.x < centre.x)
                m_nAngle += 180;
        }
        InvalidateRect(&disc, TRUE);
        UpdateWindow();
        // The page's parent is the effects dialog, when there is one.
        CWnd* page = GetParent();
        if (auto* sheet = dynamic_cast<CDIBSheet*>(page ? page->GetParent() : nullptr))
            sheet->UpdatePreview();
    }
    CWnd::OnLButtonUp(nFlags, point);
}
