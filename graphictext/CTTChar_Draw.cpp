// Drawing, bounds and hit testing of a graphic-text character.
#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"
#include "drawing/Geometry.h"

#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "drawing/FillStyledArea.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"

#include <algorithm>
#include <climits>

namespace {

// Decides in DrawGlyph whether mode 4 may leave out the fill. Line width and dash style are not
// compared, so a difference in those alone still counts as the same fill.
bool SameFill(const CSettings& a, const CSettings& b)
{
    return a.m_fillKind == b.m_fillKind && a.m_fillStyle == b.m_fillStyle &&
           a.m_fillColor == b.m_fillColor && a.m_lineColor == b.m_lineColor &&
           a.m_rop == b.m_rop && a.m_secondColor == b.m_secondColor;
}

// Counts how often a segment from p to a distant point crosses the four sides: one crossing means
// inside, none or two outside. The corners must run round the quad in order, and the distant point
// lies beyond the 400,000,000 allowed to loaded coordinates.
bool InsideQuad(const POINT (&q)[4], POINT p)
{
    const POINT far{-1000000000, -1000000000};
    int crossings = 0;
    for (int i = 0; i < 4; ++i)
        if (SegmentsIntersect(p, far, q[i], q[(i + 1) % 4]))
            ++crossings;
    return crossings % 2 == 1;
}

} // namespace

namespace {

// One closed line per flattened contour (each repeating its first point
// last), kept where the points are (a plain create would make them relative
// to the first one and lose the character's place); null where a contour
// is too short to stroke.
std::vector<std::unique_ptr<CDraw>> ContourLinesOf(const std::vector<POINT>& flat, const std::vector<int>& sizes,
                                                   size_t count, const CSettings& s)
{
    // Entries start null and keep the index of their contour, so a contour too short to stroke
    // leaves a gap rather than shifting the later ones.
    std::vector<std::unique_ptr<CDraw>> lines(count);
    // Strokes only: the letter's surface fills it, holes and all; a closed
    // line filled in the letter's colour would fill the counter of an "o".
    CSettings stroke = s;
    stroke.m_fillKind = 0;
    size_t at = 0;
    for (size_t k = 0; k < sizes.size() && k < count; ++k) {
        const int size = sizes[k];
        if (size < 0 || at + size_t(size) > flat.size())
            break; // sizes without their points: nothing to outline
        std::vector<POINT> pts(flat.begin() + std::ptrdiff_t(at), flat.begin() + std::ptrdiff_t(at + size_t(size)));
        if (!pts.empty())
            pts.pop_back(); // the last point repeats the first
        // Advanced before the length test, so that a skipped contour does not misplace the next
        // one.
        at += size_t(size);
        if (pts.size() < 2)
            continue;
        // A flattened square A B C D A is cut to A B C D, giving n = 4; A and B are then added
        // again behind them, so the buffer holds six points while n counts only the distinct ones.
        const int n = int(pts.size());
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
        auto line = std::make_unique<CLine>();
        line->CreateTransformed(pts.data(), n, stroke, TRUE, nullptr, FALSE, FALSE, 0.0, 0.0, 1.0, 4, -1, POINT{}, POINT{},
                                nullptr);
        lines[k] = std::move(line);
    }
    return lines;
}

// The resolution an outline's stroke is measured at for the bounds.
constexpr double kStrokeBoundsZoom = 4.0;

} // namespace

// Has to run again after the flattened points change, since the lines are built from them. The
// list gets one entry per contour even when nothing is stroked, and its users test each entry for
// null.
void CTTChar::BuildContourLines()
{
    CChar& g = *m_pGlyph;
    g.m_ppContourLines.clear();
    g.m_ppContourLines.resize(size_t(std::max(g.m_nContours, 0)));
    const CSettings& s = g.m_Settings;
    if (IsControlChar() || s.m_lineWidth < 1 || s.m_dashStyle == 5)
        return;
    g.m_ppContourLines = ContourLinesOf(g.m_pFlatPoints, g.m_pFlatSizes, g.m_ppContourLines.size(), s);
}

CRect CTTChar::StrokeBounds()
{
    CChar& g = *m_pGlyph;
    const CSettings& s = g.m_Settings;
    CRect r(0, 0, 0, 0);
    if (IsControlChar() || s.m_lineWidth < 1 || s.m_dashStyle == 5)
        return r;
    // Lines are built in the frame of the flattened points, so each box is moved by OutlineShift
    // to be relative to the character's position.
    auto add = [&](const std::vector<std::unique_ptr<CDraw>>& lines) {
        for (const auto& line : lines)
            if (line) {
                line->RecalcBounds(0, 0, 0);
                CRect lr = line->Rect();
                lr.OffsetRect(OutlineShift());
                r = r.IsRectEmpty() ? lr : (r | lr);
            }
    };
    // Without outline points in document units there is nothing to flatten again, so the lines
    // already built have to serve.
    if (!g.m_bOutlineInDocUnits || g.m_pPoints.empty()) {
        add(g.m_ppContourLines);
        return r;
    }
    // Flattened again at one resolution rather than taken from the lines
    // drawn last: those follow the zoom of the last drawing (a read letter
    // 0.5, a built one the preview's), which the file does not keep, so the
    // bounds, and the selection and repaint areas, would change with it.
    const bool underline = g.m_LogFont.lfUnderline != 0 && g.m_nContours > 0;
    // The bar is counted in m_nContours but is not flattened with the glyph. An underlined "i"
    // with 3 contours has 2 flattened here, and the bar is appended after them.
    const int glyphContours = underline ? g.m_nContours - 1 : g.m_nContours;
    std::vector<POINT> flat;
    std::vector<int> sizes;
    FlattenContours(g.m_pPoints, g.m_pKinds, g.m_pContourSizes, glyphContours, kStrokeBoundsZoom, flat, sizes);
    if (underline)
        AppendUnderlineBar(flat, sizes);
    size_t at = 0;
    for (int size : sizes) {
        // ContourLinesOf drops the last point of each contour as a repeat of the first, so that
        // point is made equal to the first here.
        if (size > 0 && at + size_t(size) <= flat.size())
            flat[at + size_t(size) - 1] = flat[at];
        at += size_t(std::max(size, 0));
    }
    add(ContourLinesOf(flat, sizes, size_t(std::max(g.m_nContours, 0)), s));
    return r;
}

POINT CTTChar::OutlineShift() const
{
    return m_pGlyph->m_bDeferred ? m_pGlyph->m_ptOffset : POINT{0, 0};
}

void CTTChar::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                   UINT mode, COLORREF color, INT_PTR flag)
{
    // The modes are compared as whole values further on, so the extra bit has to go first: 0x108
    // must arrive as 8.
    mode &= ~0x100u;
    // The relief is painted first so that the character's face covers it. Mode 0x20 with a nonzero
    // extrusion flag draws the faces and returns.
    if (m_pGlyph->m_bExtruded)
        DrawGlyph(x, y, pDC, zoom, xOrigin, yOrigin, clip, 0x20, m_pGlyph->m_bExtruded, color, 0);
    DrawGlyph(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, color, flag);
}

void CTTChar::RecalcBounds(int, int, int) { RecalcOwnBounds(); }

BOOL CTTChar::GetBoundRect(RECT* pRect, BOOL bUntransformed)
{
    const CChar& g = *m_pGlyph;
    if (IsControlChar() || m_code == ' ') {
        *pRect = RECT{0, 0, 0, 0};
        return TRUE;
    }
    // While the surface is stale, the object rectangle from the last RecalcBounds is the answer,
    // for the untransformed request too.
    if (g.m_bSurfaceStale) {
        *pRect = m_rect;
        return TRUE;
    }
    if (bUntransformed) {
        *pRect = UntransformedBox();
        return TRUE;
    }
    // A turned or mirrored character can have corner 2 left of or above corner 0, so the rectangle
    // is normalized before use.
    CRect r(g.m_ptInk[0], g.m_ptInk[2]);
    r.NormalizeRect();
    *pRect = r;
    return TRUE;
}

// Takes the first source that gives an area: the stroke's box when there is a line width, else the
// outline points with a margin of 100, else the ink box. A control character ends with an empty
// rectangle.
void CTTChar::RecalcOwnBounds()
{
    const CChar& g = *m_pGlyph;
    CRect r(0, 0, 0, 0);
    const bool wide = g.m_Settings.m_lineWidth != 0;
    if (!IsControlChar() && wide) {
        r = StrokeBounds();
    } else if (!IsControlChar() && g.m_nPoints > 0) {
        int l = INT_MAX, t = INT_MAX, rr = INT_MIN, b = INT_MIN;
        // These are the points before flattening. A cubic stays within the hull of its control
        // points, so the box covers the curve, though it may be somewhat larger.
        for (const POINT& p : g.m_pPoints) {
            l = std::min(l, int(p.x));
            t = std::min(t, int(p.y));
            rr = std::max(rr, int(p.x));
            b = std::max(b, int(p.y));
        }
        // Damaged glyph points may lie at the ends of the int range.
        r = CRect(GtClampInt(double(l) - 100), GtClampInt(double(t) - 100), GtClampInt(double(rr) + 100),
                  GtClampInt(double(b) + 100));
    }
    // Reached for a character without outline points, and for one with a line width whose dash
    // style 5 leaves nothing to stroke.
    if (r.IsRectEmpty() && !IsControlChar()) {
        int l = INT_MAX, t = INT_MAX, rr = INT_MIN, b = INT_MIN;
        for (const POINT& p : g.m_ptInk) {
            l = std::min(l, int(p.x));
            t = std::min(t, int(p.y));
            rr = std::max(rr, int(p.x));
            b = std::max(b, int(p.y));
        }
        r = CRect(l, t, rr, b);
    }
    m_rect = r;
}

void CTTChar::DrawAsText(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, COLORREF color)
{
    const CChar& g = *m_pGlyph;
    LOGFONT lf = g.m_LogFont;
    // One factor is enough because the character is drawn as text only when its scale is uniform.
    // A factor of 1, an em height of 400,000 and a zoom of 0.1 give -40, the minus sign asking for
    // the em height.
    lf.lfHeight = -int(g.m_Transform2.m_m11 * g.m_dEmHeight / 1000.0 * zoom);
    lf.lfWidth = 0;
    // The font's own underline is turned off, since DrawUnderlineBar paints the bar at the end and
    // there would be two.
    lf.lfUnderline = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return;
    CFont* old = pDC->SelectObject(&font);
    const UINT align = pDC->SetTextAlign(TA_BASELINE);
    const int bk = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(color);
    CPoint at;
    // The offset is added here for deferred and other characters alike, so callers pass the plain
    // position and not one already moved by OutlineShift.
    DocToDevicePoint(at, x + g.m_ptOffset.x - xOrigin, y + g.m_ptOffset.y - yOrigin, zoom);
    const char text[1] = {char(m_code)};
    pDC->TextOut(at.x, at.y, text, 1);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(bk);
    pDC->SetTextAlign(align);
    // The old font is selected back before the local one is destroyed, as GDI needs for an object
    // in use.
    pDC->SelectObject(old);
    if (g.m_LogFont.lfUnderline)
        DrawUnderlineBar(x, y, pDC, zoom, xOrigin, yOrigin, color);
}

void CTTChar::DrawUnderlineBar(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                               COLORREF color)
{
    const CChar& g = *m_pGlyph;
    // The bar's thickness as a vector from the origin. Subtracting the mapped ends drops the
    // translation, so the thickness follows only the scale and rotation.
    POINT t[2] = {{0, 0}, {0, DeviceToDoc(g.m_dBaseSize, 28.0 / 45.0)}};
    g.m_Transform2.TransformPoints(t, 2, FALSE);
    const POINT tv{t[1].x - t[0].x, t[1].y - t[0].y};
    const POINT c0 = g.m_ptCell[0], c3 = g.m_ptCell[3];
    // One long side is the cell edge from corner 0 to corner 3, and the other is that edge moved
    // back by the thickness vector, so the bar turns and slants with the cell.
    const POINT doc[4] = {c0, {c0.x - tv.x, c0.y - tv.y}, {c3.x - tv.x, c3.y - tv.y}, c3};
    POINT dev[4];
    for (int i = 0; i < 4; ++i) {
        CPoint p;
        DocToDevicePoint(p, x + doc[i].x - xOrigin, y + doc[i].y - yOrigin, zoom);
        dev[i] = p;
    }
    CPen pen;
    CBrush brush;
    // Width 0 is a one-pixel pen, which keeps the bar visible at small zooms where the polygon's
    // two long sides round to the same pixels.
    pen.CreatePen(PS_SOLID, 0, color);
    brush.CreateSolidBrush(color);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(dev, 4);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The same vector is refilled for each contour, so fn must copy what it wants to keep. It is also
// called for empty contours; callers test the number of points themselves.
template <class Fn>
void CTTChar::ForEachDeviceContour(int ox, int oy, double zoom, Fn fn) const
{
    const CChar& g = *m_pGlyph;
    std::vector<POINT> dev;
    size_t at = 0;
    for (int size : g.m_pFlatSizes) {
        dev.clear();
        for (int i = 0; i < size && at + size_t(i) < g.m_pFlatPoints.size(); ++i) {
            const POINT& p = g.m_pFlatPoints[at + size_t(i)];
            CPoint d;
            DocToDevicePoint(d, p.x + ox, p.y + oy, zoom);
            dev.push_back(d);
        }
        at += size_t(std::max(size, 0));
        fn(dev);
    }
}

void CTTChar::FillContours(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    // The flattened points suit only the zoom they were made for, and this method does not flatten
    // again, so DrawGlyph has to have run at the same zoom.
    if (IsControlChar() || m_pGlyph->m_nFlatPoints == 0 || !pDC || m_pGlyph->m_dFlatZoom != zoom)
        return;
    const COLORREF colour = m_pGlyph->m_Settings.m_lineColor;
    CBrush brush;
    brush.CreateSolidBrush(colour);
    // RestoreDC puts back the earlier brush and pen before the local brush is destroyed.
    const int saved = pDC->SaveDC();
    pDC->SelectObject(&brush);
    pDC->SelectStockObject(NULL_PEN);
    const POINT shift = OutlineShift();
    // One Polygon call per contour, so no fill rule joins them and the counter of an "o" is filled
    // as well.
    ForEachDeviceContour(x + shift.x - xOrigin, y + shift.y - yOrigin, zoom, [&](const std::vector<POINT>& dev) {
        if (dev.size() >= 3)
            pDC->Polygon(dev.data(), int(dev.size()));
    });
    pDC->RestoreDC(saved);
}

void CTTChar::DrawGlyph(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                        UINT mode, int extrusion, COLORREF color, INT_PTR value)
{
    // The zoom is noted even though nothing is drawn, so LastZoom reports it for spaces and
    // control characters too.
    if (IsControlChar() || m_pGlyph->m_nFlatPoints == 0 || !pDC) {
        m_pGlyph->m_dFlatZoom = zoom;
        return;
    }
    // A new zoom needs a new flattening. The zoom is set before FlattenOutline, which flattens at
    // the record's zoom, and contour lines and relief follow because they are made from the new
    // points. All of it happens on a private copy, as equal characters share the record.
    if (zoom != m_pGlyph->m_dFlatZoom) {
        TakePrivate();
        m_pGlyph->m_dFlatZoom = zoom;
        m_pGlyph->m_bSurfaceStale = 1;
        m_pGlyph->m_pFlatPoints.clear();
        FlattenOutline();
        if (m_pGlyph->m_Settings.m_lineWidth != 0)
            BuildContourLines();
        // The relief is made from the flattened outline: made again with it.
        if (m_pGlyph->m_bExtruded)
            BuildExtrusion(nullptr);
        Intern();
    }
    // Taken only now, because TakePrivate and Intern above can replace the record behind m_pGlyph.
    const CChar& g = *m_pGlyph;
    const CSettings& s = g.m_Settings;
    const bool simple = IsSimple(pDC) != FALSE;
    // Paints the whole character in the caller's colour: as text if it is simple, else through its
    // surface. Fill kind, contour lines and relief play no part.
    if (mode == 2) {
        if (simple && s.m_dashStyle != 5)
            DrawAsText(x, y, pDC, zoom, xOrigin, yOrigin, color);
        else if (g.m_pSurface)
            g.m_pSurface->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 2, color, value);
        return;
    }
    // Without a complex parent the comparison is with the character's own settings, which are
    // equal, so mode 4 then leaves out the fill. With one, the fill is drawn where it differs from
    // the parent's.
    CSettings compare = s;
    if (m_pParent && m_pParent->IsComplex())
        m_pParent->GetSettings(&compare);
    const bool skipFill = mode == 0x10 || mode == 8 || (mode == 4 && SameFill(compare, s));
    // Text lands on whole pixels: a letter placed finer than that is a shape.
    const bool textLike = simple && s.m_lineWidth == 0 && s.m_fillColor == s.m_lineColor &&
                          s.m_fillKind == kFillSolid && s.m_rop == 13 && !g.m_bExtruded && !pDC->IsDrawingTransformed();
    // With extrusion type 4 a text-like character is not drawn as text alone: its surface is
    // painted first and the text goes over it.
    const bool asText = textLike && g.m_nExtrudeType != 4;
    const int px = x + OutlineShift().x;
    const int py = y + OutlineShift().y;
    if (mode == 0x20 && extrusion) {
        if (g.m_bExtruded)
            for (const auto& face : g.m_Extrusions)
                if (face)
                    face->Draw(px, py, pDC, zoom, xOrigin, yOrigin, clip, 1, color, value);
        return;
    }
    if (!skipFill) {
        if (!asText && !g.m_bSurfaceStale && g.m_pSurface && s.m_fillKind != 0) {
            // These kinds, and a solid fill that is partly transparent, such as opacity 128, go
            // through FillStyledArea; the others are drawn by the surface itself.
            const int k = s.m_fillKind;
            if (k == 1 || k == 7 || k == 8 || k == 9 || (k == kFillSolid && s.m_fillOpacity != 255))
                FillStyledArea(g.m_pSurface.get(), px, py, pDC, zoom, xOrigin, yOrigin, clip, &s);
            else {
                // A letter drawn as a shape is smoothed on a bitmap, as text is.
                const bool smooth = pDC->SetSmoothFigures(true);
                g.m_pSurface->Draw(px, py, pDC, zoom, xOrigin, yOrigin, clip, mode, color, value);
                pDC->SetSmoothFigures(smooth);
            }
        }
        // Gets x and y rather than px and py: DrawAsText adds the offset itself, and a deferred
        // character would be moved twice.
        if (textLike)
            DrawAsText(x, y, pDC, zoom, xOrigin, yOrigin, s.m_fillColor);
    }
    // The thin outline (the wide one is stroked by contour lines).
    if (g.m_nContours <= 0 || (s.m_dashStyle == 5 && mode != 8))
        return;
    // Mode 8 passes by even with a line width, as it needs the bare contours for its clip path.
    if (s.m_lineWidth != 0 && mode != 8) {
        for (const auto& line : g.m_ppContourLines)
            if (line)
                line->Draw(px, py, pDC, zoom, xOrigin, yOrigin, clip, mode, color, value);
        return;
    }
    if (mode == 0x10)
        return;
    // A thin line in the colour of the solid fill would add nothing. Mode 4 still draws it, since
    // its fill may have been left out above.
    if (mode != 8 && mode != 4 && s.m_fillColor == s.m_lineColor && s.m_fillKind == kFillSolid)
        return;
    CPen pen;
    CPen* oldPen = nullptr;
    if (mode == 8) {
        pDC->BeginPath();
    } else {
        // The clamp keeps the style within PS_SOLID to PS_DASHDOTDOT, and width 0 gives one device
        // pixel at each zoom.
        pen.CreatePen(std::clamp(s.m_dashStyle, 0, 4), 0, s.m_lineColor);
        oldPen = pDC->SelectObject(&pen);
    }
    ForEachDeviceContour(px - xOrigin, py - yOrigin, zoom, [&](const std::vector<POINT>& dev) {
        if (dev.size() >= 2)
            pDC->Polyline(dev.data(), int(dev.size()));
    });
    if (mode == 8) {
        pDC->EndPath();
        RECT box{};
        // A value of 0 adds the letter to the clip region; another value intersects with it.
        // Intersecting with an empty clip would leave nothing, so in that case the letter's path
        // replaces it.
        const bool emptyClip = pDC->GetClipBox(&box) == NULLREGION || (box.right <= box.left || box.bottom <= box.top);
        pDC->SelectClipPath(value == 0 ? RGN_OR : (emptyClip ? RGN_COPY : RGN_AND));
    } else {
        pDC->SelectObject(oldPen);
    }
}

// Tests the mapped quad itself, so the empty corners around a rotated character do not count as
// hits.
bool CTTChar::InInkBox(POINT p) const { return InsideQuad(m_pGlyph->m_ptInk, p); }

int CTTChar::HitTestSelect(int x, int y, CDraw** ppFound, POINT*, BOOL bSelect, POINT*, CDC*,
                           double, int, int)
{
    // Locked objects, control characters and code 8 are never hit, so ppFound and the selection
    // stay untouched.
    if (GetLockLevel() != 0 || IsControlChar() || m_code == 8)
        return 0;
    bool hit = false;
    // Inside a complex parent the mapped ink box decides; elsewhere the upright object rectangle
    // does, which RecalcBounds must have brought up to date.
    if (m_pParent && m_pParent->IsComplex()) {
        hit = InInkBox(POINT{x, y});
    } else {
        hit = m_rect.PtInRect(CPoint(x, y)) != FALSE;
    }
    if (!hit)
        return 0;
    if (ppFound)
        *ppFound = this;
    if (bSelect)
        SetSelected(1);
    return 1;
}
