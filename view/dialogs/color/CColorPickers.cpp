/*
 * Paints three colour pickers and turns mouse input on them into WM_COLORCHANGED messages to the
 * parent. Each picker keeps its choice in fields, which OnPaint reads, and the geometry functions
 * convert between client points and colours. Mouse handlers update those fields before sending, so
 * a parent may query the picker from its handler. The setters only repaint and send nothing, so a
 * parent can keep the pickers in step without a message loop. The wParam is 1 from the honeycomb
 * and the disc and 0 from the bar, and the lParam's layout differs for each picker.
 */
#include "view/dialogs/color/CColorPickers.h"

#include "view/dialogs/color/CColorSwatches.h"
#include "drawing/ColorConversions.h"
#include "widgets/ControlMessages.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

#include <cmath>

using namespace ColorPicker;

IMPLEMENT_DYNAMIC(CWndPalette, CWnd)
IMPLEMENT_DYNAMIC(CWndColorHueSaturation, CWnd)
IMPLEMENT_DYNAMIC(CWndColorValue, CWnd)

BEGIN_MESSAGE_MAP(CWndPalette, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWndColorHueSaturation, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWndColorValue, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kPickerStyle = WS_CHILD | WS_VISIBLE | WS_GROUP;

BOOL CreatePicker(CWnd& wnd, const char* cls, CWnd* parent, const RECT& rect, UINT id)
{
    SetClassStyle(cls, CS_DBLCLKS);
    return wnd.CWnd::Create(cls, "", kPickerStyle, rect, parent, id);
}

COLORREF ToColor(const Rgb& c) { return RGB(c.r, c.g, c.b); }

// Draws two nested lines, dark at top left and light at bottom right. rc is a copy, so the
// caller's rectangle does not shrink, and the loop stops early when too little room is left.
void SunkenFrame(CDC& dc, CRect rc)
{
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < 2 && rc.Width() > 1 && rc.Height() > 1; ++i) {
        dc.Draw3dRect(&rc, dark, light);
        rc.DeflateRect(1, 1);
    }
}

// A NOT-XOR rectangle with the default pen and a white brush: inverts its pixels.
void InvertRect(CDC& dc, int l, int t, int r, int b)
{
    // In this mode black inverts a pixel and white leaves it alone, so it is the pen's outline
    // that inverts. The callers pass bars two pixels thick, which are all outline; a thicker
    // rectangle would keep its inside unchanged.
    const int old = dc.SetROP2(R2_NOTXORPEN);
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(WHITE_BRUSH);
    CPen* oldPen = dc.GetCurrentPen();
    dc.SelectStockObject(BLACK_PEN);
    dc.Rectangle(l, t, r, b);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(old);
}

} // namespace

// --- Honeycomb -----------------------------------------------------------------

BOOL CWndPalette::Create(CWnd* pParent, RECT rect, BYTE r, BYTE g, BYTE b)
{
    m_base = m_current = {r, g, b};
    return CreatePicker(*this, "WndPalette", pParent, rect, 0);
}

void CWndPalette::SetBaseColor(COLORREF color)
{
    // A new base also becomes the current colour, dropping any shade picked before.
    m_base = m_current = {GetRValue(color), GetGValue(color), GetBValue(color)};
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

HexLayout CWndPalette::Layout() const
{
    CRect rc;
    GetClientRect(&rc);
    return MakeHexLayout(rc.Width(), rc.Height());
}

void CWndPalette::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    const HexLayout l = Layout();
    if (l.w <= 0)
        return;
    CPen outline(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc.SelectObject(&outline);
    // The marked cell is only noted here and outlined after the loop, or its neighbours would
    // paint over the thick line. If several cells have the current shade, the first one is marked.
    int marked = -1;
    const auto& cells = HoneycombCells();
    for (int n = 0; n < int(cells.size()); ++n) {
        const Rgb shade = Shade(m_base, cells[n].i, cells[n].j, cells[n].k);
        if (marked < 0 && shade == m_current)
            marked = n;
        CBrush brush(0x02000000 | ToColor(shade));
        CBrush* oldBrush = dc.SelectObject(&brush);
        POINT pts[6];
        const auto corners = HexCorners(l, cells[n]);
        for (int c = 0; c < 6; ++c)
            pts[c] = {corners[c][0], corners[c][1]};
        dc.Polygon(pts, 6);
        dc.SelectObject(oldBrush);
    }
    if (marked >= 0) {
        CPen mark(PS_SOLID, 2, GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.SelectObject(&mark);
        CBrush* oldBrush = dc.GetCurrentBrush();
        dc.SelectStockObject(NULL_BRUSH);
        POINT pts[6];
        const auto corners = HexCorners(l, cells[marked]);
        for (int c = 0; c < 6; ++c)
            pts[c] = {corners[c][0], corners[c][1]};
        dc.Polygon(pts, 6);
        dc.SelectObject(oldBrush);
    }
    dc.SelectObject(oldPen);
}

void CWndPalette::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int n = HitTestHoneycomb(Layout(), point.x, point.y);
    if (n >= 0) {
        const HexCell& c = HoneycombCells()[n];
        // The base stays as it is, so a click moves the mark but leaves the 37 shades unchanged.
        // The colour is sent with 0x02 in its top byte, which a receiver comparing it with a plain
        // RGB value must allow for.
        m_current = Shade(m_base, c.i, c.j, c.k);
        Invalidate(TRUE);
        UpdateWindow();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COLORCHANGED, 1, LPARAM(0x02000000 | ToColor(m_current)));
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// --- Hue and saturation disc ------------------------------------------------------

Disc CWndColorHueSaturation::GetDisc() const
{
    CRect rc;
    GetClientRect(&rc);
    return MakeDisc(rc.Width(), rc.Height());
}

BOOL CWndColorHueSaturation::Create(CWnd* pParent, RECT rect, int r, int g, int b)
{
    // The window must exist first, because GetDisc measures its client area. The brightness v is
    // computed but not used, as the disc shows only hue and saturation.
    if (!CreatePicker(*this, "WndColorHueSaturation", pParent, rect, 0))
        return FALSE;
    int h, s, v;
    RgbToHsv(&h, &s, &v, r, g, b);
    int x, y;
    HueSaturationToPoint(GetDisc(), h, s, &x, &y);
    m_marker = CPoint(x, y);
    return TRUE;
}

void CWndColorHueSaturation::SetHueSaturation(int h, int s)
{
    int x, y;
    HueSaturationToPoint(GetDisc(), h, s, &x, &y);
    MoveMarker(CPoint(x, y));
}

void CWndColorHueSaturation::MoveMarker(CPoint p)
{
    m_marker = p;
    if (m_hWnd) {
        // No erasing is needed, since OnPaint fills the whole client area.
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CWndColorHueSaturation::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    const Disc d = GetDisc();
    if (d.radius > 0) {
        // Ten rings from the outside in, 45 sectors each.
        for (int n = 10; n >= 1; --n) {
            // Full pies are drawn, each smaller one covering the middle of the last, so the order
            // must run inwards. Ring 10 has the full radius and saturation 255, ring 5 half the
            // radius and 127, ring 1 a tenth and 25.
            const int radius = d.radius * n / 10;
            const int sat = n * 255 / 10;
            for (int m = 0; m < 45; ++m) {
                int r, g, b;
                HsvToRgb(8 * m, sat, 255, &r, &g, &b);
                CBrush brush(RGB(r, g, b));
                // The pen has the fill's colour, so no outlines show between sectors.
                CPen pen(PS_INSIDEFRAME, 2, RGB(r, g, b));
                CBrush* ob = dc.SelectObject(&brush);
                CPen* op = dc.SelectObject(&pen);
                const double a0 = 8 * m * M_PI / 180, a1 = (8 * m + 8) * M_PI / 180;
                // The last four arguments are points far out on the sector's two edges; only their
                // direction counts, and the distance of 1000 limits the rounding error. Sector 0
                // runs from (cx + 1000, cy) to (cx + 990, cy - 139). Subtracting the sine makes
                // hue grow anticlockwise, as y runs downwards.
                dc.Pie(d.cx() - radius, d.cy() - radius, d.cx() + radius, d.cy() + radius,
                       d.cx() + int(1000 * std::cos(a0)), d.cy() - int(1000 * std::sin(a0)),
                       d.cx() + int(1000 * std::cos(a1)), d.cy() - int(1000 * std::sin(a1)));
                dc.SelectObject(ob);
                dc.SelectObject(op);
            }
        }
    }
    const CPoint p = m_marker;
    // The two bars form a cross. Their common 2 by 2 centre is inverted twice and so shows the
    // picked colour itself.
    InvertRect(dc, p.x - 8, p.y - 1, p.x + 8, p.y + 1);
    InvertRect(dc, p.x - 1, p.y - 8, p.x + 1, p.y + 8);
    SunkenFrame(dc, rc);
}

// Moves the marker to the exact point given, then sends hue in the high word and saturation in the
// low one: hue 120 with saturation 255 gives 120 * 65536 + 255 = 7864575.
void CWndColorHueSaturation::Report(CPoint p)
{
    int h, s;
    PointToHueSaturation(GetDisc(), p.x, p.y, &h, &s);
    MoveMarker(p);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COLORCHANGED, 1, LPARAM((h << 16) | s));
}

void CWndColorHueSaturation::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A drag can start only inside the disc. The capture keeps moves coming when the mouse leaves
    // the window; points outside the disc are ignored, so the marker waits at the last one inside
    // until the mouse returns.
    if (m_nDrag == 0 && InsideDisc(GetDisc(), point.x, point.y)) {
        SetCapture();
        m_nDrag = 1;
        Report(point);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CWndColorHueSaturation::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nDrag != 0 && InsideDisc(GetDisc(), point.x, point.y)) {
        m_nDrag = 2;
        Report(point);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CWndColorHueSaturation::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nDrag != 0) {
        ReleaseCapture();
        if (InsideDisc(GetDisc(), point.x, point.y))
            Report(point);
        m_nDrag = 0;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// --- Brightness bar ----------------------------------------------------------------

int CWndColorValue::ClientHeight() const
{
    CRect rc;
    GetClientRect(&rc);
    return rc.Height();
}

BOOL CWndColorValue::Create(CWnd* pParent, RECT rect, int r, int g, int b, int v)
{
    m_full[0] = r, m_full[1] = g, m_full[2] = b;
    m_nValue = v;
    if (!CreatePicker(*this, "WndColorValue", pParent, rect, 1))
        return FALSE;
    // The marker depends on the client height, so it is placed once the window exists; the colour
    // and value are stored beforehand.
    m_nMarkerY = ValueToY(ClientHeight(), v);
    return TRUE;
}

void CWndColorValue::SetColor(int v, int r, int g, int b)
{
    m_nValue = v;
    m_full[0] = r, m_full[1] = g, m_full[2] = b;
    if (!m_hWnd)
        return;
    m_nMarkerY = ValueToY(ClientHeight(), v);
    CRect rc;
    GetClientRect(&rc);
    // The frame's two lines do not depend on the colour, so only the area within them is
    // repainted.
    rc.DeflateRect(2, 2);
    InvalidateRect(&rc, FALSE);
}

void CWndColorValue::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int hc = rc.Height(), wc = rc.Width();
    dc.FillSolidRect(&rc, RGB(0, 0, 0));
    for (int i = 0; i < 30 && hc > 0; ++i) {
        // Bands run from black at the bottom to 29/30 of the full colour at the top. Each band
        // ends where the next begins because both use the same rounded expression: at height 100,
        // band 0 covers 97 to 100 and band 1 covers 94 to 97.
        const int y0 = hc - int(i * (hc / 30.0)), y1 = hc - int((i + 1) * (hc / 30.0));
        dc.FillSolidRect(0, y1, wc, y0 - y1, RGB(m_full[0] * i / 30, m_full[1] * i / 30, m_full[2] * i / 30));
    }
    SunkenFrame(dc, rc);
    InvertRect(dc, 2, m_nMarkerY - 1, wc - 2, m_nMarkerY + 1);
}

void CWndColorValue::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        m_bDragging = TRUE;
        SetCapture();
        m_nMarkerY = point.y;
        m_nValue = YToValue(ClientHeight(), point.y);
        Invalidate(FALSE);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COLORCHANGED, 0, LPARAM(m_nValue));
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CWndColorValue::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        m_nMarkerY = point.y; // follows the mouse beyond the window
        m_nValue = YToValue(ClientHeight(), point.y);
        Invalidate(FALSE);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COLORCHANGED, 0, LPARAM(m_nValue));
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CWndColorValue::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Nothing is sent on release, as the press and each move have already reported their value.
    if (m_bDragging) {
        ReleaseCapture();
        m_bDragging = FALSE;
    }
    CWnd::OnLButtonUp(nFlags, point);
}
