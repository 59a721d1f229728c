/*
 * Paints the fill and line samples of the styling dialogs and reports clicks on them. Both classes
 * work alike: OnPaint passes the client rectangle to DrawItem, which reads the colours through a
 * borrowed pointer at that moment, so a changed colour shows at the next repaint. The pointed-to
 * record or colour must outlive the sample's painting.
 */
#include "view/dialogs/StyleSamples.h"

#include "drawing/CSettings.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/SysColors.h"
#include "platform/imaging/LeadGradient.h"

#include <cmath>
#include <cstdlib>

namespace {

// A colour reference as a plain opaque colour (the palette bits dropped).
COLORREF Plain(COLORREF c) { return c & 0xFFFFFF; }

// The message has the form of a button's, control id and window handle included, so the parent can
// handle it with an ordinary click entry. Without a parent the click is dropped.
void TellParentOfClick(CWnd* wnd)
{
    if (CWnd* parent = wnd->GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(wnd->GetDlgCtrlID(), BN_CLICKED), LPARAM(wnd->m_hWnd));
}

} // namespace

IMPLEMENT_DYNAMIC(CBFilling, CWnd)

BEGIN_MESSAGE_MAP(CBFilling, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CBFilling::DrawItem(CDC* pDC, const CRect& rc) const
{
    // Without a record the sample is drawn in black and white.
    const COLORREF first = Plain(m_pRecord ? m_pRecord->m_fillColor : 0);
    const COLORREF second = Plain(m_pRecord ? m_pRecord->m_secondColor : 0xFFFFFF);
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    switch (m_nKind) {
    case kFillHatch: {
        // The background is painted whatever the record's background opacity.
        Gdiplus::Graphics graphics(pDC);
        Gdiplus::Color fore, back;
        fore.SetFromCOLORREF(first);
        back.SetFromCOLORREF(second);
        Gdiplus::HatchBrush brush(Gdiplus::HatchStyle(m_nStyle), fore, back);
        graphics.FillRectangle(&brush, rc.left, rc.top, w, h);
        break;
    }
    case kFillGradient: {
        // A negative code lays its style over a square as wide as the sample,
        // of which the middle band shows.
        const int n = m_nStyle < 0 ? w : h;
        CDC memory;
        CBitmap bitmap;
        if (!memory.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, w, n))
            return;
        CBitmap* old = memory.SelectObject(&bitmap);
        const CRect area(0, 0, w, n);
        PaintGradient(memory, area, area, std::abs(m_nStyle), first, second, 100);
        pDC->BitBlt(rc.left, rc.top, w, h, &memory, 0, (n - h) / 2, SRCCOPY);
        // The bitmap is destroyed before the memory context, so it has to be deselected first.
        memory.SelectObject(old);
        break;
    }
    case kFillRays: {
        // The matching RestoreDC drops the clipping and deselects the local pen and brush before
        // they are destroyed.
        const int saved = pDC->SaveDC();
        pDC->FillSolidRect(&rc, second);
        pDC->IntersectClipRect(&rc);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, first);
        CBrush brush(first);
        pDC->SelectObject(&pen);
        pDC->SelectObject(&brush);
        // The longer side taken as radius reaches beyond the corners from the centre; the clipping
        // trims the excess.
        const double m = std::max(w, h);
        const CPoint c = rc.CenterPoint();
        constexpr double step = 0.12566370614359174; // a fiftieth of a turn
        auto at = [&](double a, double r) { return CPoint(int(c.x + std::cos(a) * r), int(c.y + std::sin(a) * r)); };
        if (m_nStyle == 0) {
            for (int k = 0; k < 50; ++k) {
                pDC->MoveTo(c);
                pDC->LineTo(at(k * step, m));
            }
        } else if (m_nStyle == 1) {
            // Every second step is filled: the first triangle spans 7.2 to 14.4 degrees, and the
            // gap after it is equally wide.
            for (int k = 0; k < 25; ++k) {
                const POINT triangle[3] = {c, at((2 * k + 1) * step, m), at((2 * k + 2) * step, m)};
                pDC->Polygon(triangle, 3);
            }
        } else {
            pDC->SelectStockObject(NULL_BRUSH);
            for (int k = 1; k <= 4; ++k) {
                // With a longer side of 80 the radii are 10, 20, 30 and 40, so the outermost
                // circle just reaches the ends of that side.
                const int r = int(k * m / 8);
                pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
            }
        }
        pDC->RestoreDC(saved);
        break;
    }
    default:
        break;
    }
}

void CBFilling::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    DrawItem(&dc, rc);
}

void CBFilling::OnLButtonUp(UINT, CPoint) { TellParentOfClick(this); }

IMPLEMENT_DYNAMIC(CBLine, CWnd)

BEGIN_MESSAGE_MAP(CBLine, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CBLine::DrawItem(CDC* pDC, const CRect& rc) const
{
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    CPen pen;
    // A missing colour pointer gives a black line.
    pen.CreatePen(m_nPenStyle, m_nWidth, Plain(m_pColor ? *m_pColor : 0));
    CPen* old = pDC->SelectObject(&pen);
    const int y = (rc.top + rc.bottom) / 2;
    pDC->MoveTo(rc.left, y);
    pDC->LineTo(rc.right, y);
    // The local pen must be out of the context before it is destroyed.
    pDC->SelectObject(old);
}

void CBLine::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    DrawItem(&dc, rc);
}

void CBLine::OnLButtonUp(UINT, CPoint) { TellParentOfClick(this); }
