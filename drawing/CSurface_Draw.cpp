// Painting of surfaces: plain, translucent, hatched and patterned fills, the
// shaded and depth-ordered side faces of an extrusion, and antialiased edges
// for shapes drawn without an outline.
#include "drawing/CSurface.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Gdiplus.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The monochrome 8x8 patterns of fill kind 3 by fill style; a 0 bit takes
// the fill colour, a 1 bit the second colour. Bit 7 is the leftmost pixel.
constexpr BYTE kHatchRows[6][8] = {
    {0x66, 0x66, 0x00, 0x00, 0x66, 0x66, 0x00, 0x00},
    {0xC0, 0xC0, 0x0C, 0x0C, 0xC0, 0xC0, 0x0C, 0x0C},
    {0x00, 0x10, 0x38, 0x10, 0x00, 0x00, 0x00, 0x00},
    {0xF7, 0xE3, 0xC1, 0xE3, 0xF7, 0xFF, 0xFF, 0xFF},
    {0x99, 0x99, 0xFF, 0xFF, 0x99, 0x99, 0xFF, 0xFF},
    {0xBB, 0x33, 0x66, 0xCC, 0xCC, 0x66, 0x33, 0xBB},
};

Gdiplus::Color SurfaceAlphaColor(int alpha, COLORREF c)
{
    return Gdiplus::Color(BYTE(std::clamp(alpha, 0, 255)), GetRValue(c), GetGValue(c), GetBValue(c));
}

std::vector<Gdiplus::Point> ToGdiplus(const POINT* p, int n)
{
    std::vector<Gdiplus::Point> out(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = {p[i].x, p[i].y};
    return out;
}

void FillPolygonPlus(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, const POINT* p, int n,
                     Gdiplus::FillMode rule)
{
    if (n >= 3)
        g.FillPolygon(&brush, ToGdiplus(p, n).data(), n, rule);
}

} // namespace

void CSurface::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                    UINT mode, COLORREF color, INT_PTR)
{
    mode &= ~0x100u;
    if (!pDC)
        return;
    // The raster operation is the owner's, so all pieces of a line share it.
    CSettings ownerStyle;
    const bool hasOwner = m_pParent && m_pParent->GetSettings(&ownerStyle);
    const int rop = hasOwner ? ownerStyle.m_rop : m_pStyle ? m_pStyle->m_rop : m_settings.m_rop;
    const int oldRop = pDC->SetROP2(rop);

    const int kind = m_settings.m_fillKind;
    if ((mode != 2 && kind == 0) || m_nPolygons <= 0) {
        pDC->SetROP2(oldRop);
        return;
    }
    const CPoint shift = ClampedDiff(CPoint(x, y), CPoint(xOrigin, yOrigin));
    bool painted = true;
    if (kind == kFillSolid && m_settings.m_fillOpacity >= 255 && mode != 2) {
        // The common case, drawn from the kept outline (nothing it calls
        // draws this surface again).
        const Outline& o = CachedDeviceOutline(shift.x, shift.y, zoom);
        // The smoothed edge is pixels of the screen's size: a metafile
        // would hold thousands of specks in its place.
        const bool edges = hasOwner && ownerStyle.m_dashStyle != 5 && !pDC->IsPrinting() &&
                           pDC->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE && m_pStyle &&
                           m_pStyle->m_lineWidth <= 0;
        PaintSolid(pDC, o, m_settings.m_fillStyle >= 1 ? color : m_settings.m_fillColor, edges);
        if (IsSelected())
            DrawSelection(x, y, pDC, zoom, xOrigin, yOrigin);
        pDC->SetROP2(oldRop);
        return;
    }
    const Outline o = DeviceOutline(shift.x, shift.y, zoom);
    if (mode == 2) {
        PaintInColor(pDC, o, color);
        painted = false; // no feedback in this pass
    } else if (kind == kFillSolid) {
        PaintTranslucent(pDC, o);
    } else if (kind == kFillHatch) {
        PaintHatch(pDC, o, x, y, zoom, xOrigin, yOrigin, clip, color);
    } else if (kind == 3) {
        PaintPattern(pDC, o);
    } else {
        painted = false;
    }
    if (painted && IsSelected())
        DrawSelection(x, y, pDC, zoom, xOrigin, yOrigin);
    pDC->SetROP2(oldRop);
}

void CSurface::DrawSelection(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    CAppState& app = AppState();
    const BOOL handles = app.GetViewSuspended() != 1 && app.GetActiveView() &&
                         app.GetEditMode() == EditMode::Selection;
    DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, TRUE, handles);
}

const CSurface::Outline& CSurface::CachedDeviceOutline(int dx, int dy, double zoom)
{
    if (!m_bDeviceValid || m_deviceZoom != zoom || m_deviceShift != CPoint(dx, dy)) {
        // Filled in place: Qt 6.4's move assignment of a QVarLengthArray
        // loses the heap block the target held.
        FillDeviceOutline(m_device, dx, dy, zoom);
        m_deviceZoom = zoom;
        m_deviceShift = CPoint(dx, dy);
        m_bDeviceValid = true;
    }
    return m_device;
}

CSurface::Outline CSurface::DeviceOutline(int dx, int dy, double zoom) const
{
    Outline o;
    FillDeviceOutline(o, dx, dy, zoom);
    return o;
}

void CSurface::FillDeviceOutline(Outline& o, int dx, int dy, double zoom) const
{
    // In double: a damaged shape's points may lie anywhere in the int range.
    const auto device = [&](const CPoint& p) {
        return CPoint(DocToDevice(double(p.x) + dx, zoom), DocToDevice(double(p.y) + dy, zoom));
    };
    o.framed = false;
    o.counts.clear();
    o.starts.clear();
    int total = int(m_points.size());
    int polygons = std::min(m_nPolygons, int(m_counts.size()));
    if (m_nLayout == kLayoutFramed && total >= 5 && polygons >= 1) {
        o.framed = true;
        total -= 5;
        --polygons;
        for (int i = 0; i < 5; ++i)
            o.frame[i] = device(m_points[size_t(total + i)]);
    }
    o.points.resize(size_t(total));
    for (int i = 0; i < total; ++i)
        o.points[size_t(i)] = device(m_points[size_t(i)]);
    // Counts are cut to the points there are, so no polygon reads past them.
    int start = 0;
    for (int k = 0; k < polygons && start < total; ++k) {
        const int n = std::clamp(m_counts[size_t(k)], 0, total - start);
        o.counts.push_back(n);
        o.starts.push_back(start);
        start += n;
    }
}

// The shape as GDI figures: one polygon with the given rule (0 keeps the
// context's), the polygons as one poly-polygon or one by one, the frame last.
void CSurface::PaintShape(CDC* pDC, const Outline& o, int singleRule)
{
    const int polygons = int(o.counts.size());
    if (m_nPolygons == 1 || (polygons == 0 && o.framed)) {
        const int oldRule = singleRule ? pDC->SetPolyFillMode(singleRule) : 0;
        if (o.framed)
            pDC->Polygon(o.frame, 5);
        else if (polygons == 1)
            pDC->Polygon(o.points.data(), o.counts[0]);
        if (singleRule)
            pDC->SetPolyFillMode(oldRule);
        return;
    }
    if (m_nLayout == kLayoutFaces) {
        for (int k = 0; k < polygons; ++k)
            pDC->Polygon(&o.points[size_t(o.starts[size_t(k)])], o.counts[size_t(k)]);
        return;
    }
    if (polygons > 0)
        pDC->PolyPolygon(o.points.data(), o.counts.data(), polygons);
    if (o.framed)
        pDC->Polygon(o.frame, 5);
}

void CSurface::PaintInColor(CDC* pDC, const Outline& o, COLORREF color)
{
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    PaintShape(pDC, o, WINDING);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// A surface of one polygon (or of the frame alone) filled through the alpha
// interface: the frame with the winding rule, else the polygon with `rule`.
bool CSurface::FillSinglePlus(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, const Outline& o,
                              int rule) const
{
    const int polygons = int(o.counts.size());
    if (m_nPolygons != 1 && !(polygons == 0 && o.framed))
        return false;
    if (o.framed)
        FillPolygonPlus(g, brush, o.frame, 5, Gdiplus::FillModeWinding);
    else if (polygons == 1)
        FillPolygonPlus(g, brush, o.points.data(), o.counts[0], Gdiplus::FillMode(rule));
    return true;
}

void CSurface::PaintTranslucent(CDC* pDC, const Outline& o)
{
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    if (pDC->IsPrinting()) {
        g.SetPageUnit(Gdiplus::UnitPixel);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
    }
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    const Gdiplus::SolidBrush brush(SurfaceAlphaColor(m_settings.m_fillOpacity, m_settings.m_fillColor));
    const int polygons = int(o.counts.size());
    if (FillSinglePlus(g, brush, o, Gdiplus::FillModeAlternate))
        return;
    if (m_nLayout == kLayoutFaces) {
        // Faces are quadrilaterals.
        for (size_t i = 0; i + 4 <= size_t(o.points.size()) && i / 4 < size_t(polygons); i += 4)
            FillPolygonPlus(g, brush, &o.points[i], 4, Gdiplus::FillModeWinding);
        return;
    }
    // Each polygon on its own: overlaps are painted twice, so they show darker.
    for (int k = 0; k < polygons; ++k)
        FillPolygonPlus(g, brush, &o.points[size_t(o.starts[size_t(k)])], o.counts[size_t(k)],
                        Gdiplus::FillModeAlternate);
    if (o.framed)
        FillPolygonPlus(g, brush, o.frame, 5, Gdiplus::FillModeWinding);
}

void CSurface::PaintSolid(CDC* pDC, const Outline& o, COLORREF color, bool edges)
{
    if (m_nPolygons == 1 && o.counts.size() == 1 && !o.framed) {
        // The usual shape: one polygon, filled without selecting a brush
        // and a pen for it.
        if (edges) {
            m_pDC = pDC;
            DrawAntialiasedEdges(o.points.data(), o.counts[0]);
            m_pDC = nullptr;
        }
        pDC->FillPolygon(o.points.data(), o.counts[0], color, WINDING);
        return;
    }
    // The stock null pen: a pen made for each shape drew nothing either.
    CBrush brush(color);
    auto* pOldPen = static_cast<CPen*>(pDC->SelectStockObject(NULL_PEN));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    const int polygons = int(o.counts.size());
    if (m_nLayout == kLayoutFaces && m_nPolygons > 1) {
        PaintFaces(pDC, o);
    } else {
        if (edges && !o.framed) {
            m_pDC = pDC;
            for (int k = 0; k < polygons; ++k)
                DrawAntialiasedEdges(&o.points[size_t(o.starts[size_t(k)])], o.counts[size_t(k)]);
            m_pDC = nullptr;
        }
        PaintShape(pDC, o, WINDING);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CSurface::PaintHatch(CDC* pDC, const Outline& o, int x, int y, double zoom, int xOrigin,
                          int yOrigin, RECT clip, COLORREF color)
{
    const CSettings& s = m_settings;
    const Gdiplus::HatchBrush brush(s.m_fillStyle, SurfaceAlphaColor(255, s.m_fillColor),
                                    SurfaceAlphaColor(s.m_secondOpacity, s.m_secondColor));
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    const int polygons = int(o.counts.size());
    if (FillSinglePlus(g, brush, o, Gdiplus::FillModeWinding))
        return;
    // Several polygons: the hatch runs through the owner's whole outline, cut
    // from the caller's clip (never united with it, which would hatch all of
    // the clip); the caller's clip comes back afterwards.
    const int saved = pDC->SaveDC();
    if (m_pParent) {
        m_pParent->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 8, color, 1);
    } else {
        CRgn outline;
        outline.CreatePolyPolygonRgn(o.points.data(), o.counts.data(), polygons, ALTERNATE);
        pDC->SelectClipRgn(&outline, RGN_AND);
    }
    CRect box, device;
    pDC->GetClipBox(&box);
    DocToDeviceRect(device, clip.left - xOrigin, clip.top - yOrigin, clip.right - xOrigin,
                    clip.bottom - yOrigin, zoom);
    device.NormalizeRect();
    if (box.IntersectRect(box, device))
        g.FillRectangle(&brush, box.left, box.top, box.Width(), box.Height());
    pDC->RestoreDC(saved);
}

void CSurface::PaintPattern(CDC* pDC, const Outline& o)
{
    const int style = m_settings.m_fillStyle;
    if (style < 0 || style > 5)
        return;
    WORD rows[8]; // rows padded to 16 bits
    for (int i = 0; i < 8; ++i)
        rows[i] = WORD(kHatchRows[style][i]); // little-endian: first byte is the row
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(8, 8, 1, 1, rows))
        return;
    CBrush brush;
    if (!brush.CreatePatternBrush(&bitmap))
        return;
    const COLORREF oldBk = pDC->SetBkColor(m_settings.m_secondColor);
    const COLORREF oldText = pDC->SetTextColor(m_settings.m_fillColor);
    CPen pen(PS_NULL, 1, m_settings.m_fillColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    PaintShape(pDC, o, 0);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
}
