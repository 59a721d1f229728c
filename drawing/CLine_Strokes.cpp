// Lines: the stroke as geometry (solid outline, dash pieces carried across
// segments, mitre and bevel pieces, relief colours) and the line's drawing
// in every mode, with round joins, caps, hairlines and the polyline tool's
// feedback.
//
// Stroke geometry is in document units relative to the line's origin; the
// line width w is in 1/100 mm, so half the width is 500 w units.
#include "drawing/CLine.h"

#include "drawing/DocUnits.h"
#include "drawing/CArrow.h"
#include "drawing/CSurface.h"
#include "drawing/FillStyledArea.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <QVarLengthArray>
#include <array>
#include <optional>

#include <cmath>
#include <vector>

namespace {

// Dash patterns in 1/100 mm, drawn and gap elements alternating.
struct Pattern {
    int count;
    int lengths[6];
};
constexpr Pattern kDashPatterns[] = {
    {0, {}},
    {2, {500, 500}},
    {2, {200, 200}},
    {4, {500, 200, 200, 200}},
    {6, {500, 200, 200, 200, 200, 200}},
    {1, {200}}, // relief: every piece drawn
};

// Dash styles 1-4 have patterns 1-4, relief (6) pattern 5; solid, no
// outline and unknown styles are solid.
int PatternOf(int dashStyle)
{
    if (dashStyle >= 1 && dashStyle <= 4)
        return dashStyle;
    return dashStyle == 6 ? 5 : 0;
}

double Trunc(double v) { return std::trunc(v); }

// The offset from a segment to its left edge: half the width across the
// direction d of length len.
CPoint EdgeOffset(double dx, double dy, double len, int width)
{
    if (len == 0)
        return CPoint(0, 0);
    return CPoint(RoundToInt(500.0 * width * dy / len), RoundToInt(-500.0 * width * dx / len));
}

// Relief: segments running up and to the right lighter, down and to the
// left darker.
COLORREF ReliefColor(COLORREF color, double dx, double dy, double len)
{
    const double t = (0.707 * dx - 0.707 * dy) / len;
    auto channel = [t](int c) {
        return BYTE(t <= 0 ? Trunc(c * (1 + t)) : Trunc(c + (255 - c) * t));
    };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

CSurface* NewPiece(const POINT* points, int count, COLORREF color)
{
    auto* pPiece = new CSurface;
    CSettings s;
    s.m_fillColor = color;
    pPiece->BuildPolygons(points, &count, 1, &s, CSurface::kLayoutPolygons, -1);
    return pPiece;
}

CPoint TruncPoint(double x, double y) { return CPoint(TruncLength(x), TruncLength(y)); }

// A round piece of radius r about c, between the rays to a and b.
void PieAround(CDC* pDC, CPoint c, int r, CPoint a, CPoint b)
{
    const CPoint lo = ClampedDiff(c, CPoint(r, r)), hi = ClampedSum(c, CPoint(r, r));
    pDC->Pie(lo.x, lo.y, hi.x, hi.y, a.x, a.y, b.x, b.y);
}

// The frame of segment i: its direction, length, edge offset and colour.
struct Segment {
    CPoint P, Q;
    double dx, dy;
    int len;
    CPoint o;
    COLORREF color;
};

} // namespace

void CLine::BuildSegmentOutline(POINT* outline, int i, CDraw** ppJoin)
{
    const CSettings& s = m_settings;
    const int w = s.m_lineWidth;
    const Pattern& pattern = kDashPatterns[PatternOf(s.m_dashStyle)];
    const int n = m_nPoints;
    const int N = m_nOutline;
    const CPoint P0 = m_points[0];
    Segment g;
    g.P = m_points[i];
    g.Q = m_points[i + 1];
    g.dx = double(g.Q.x) - g.P.x;
    g.dy = double(g.Q.y) - g.P.y;
    g.len = TruncLength(std::sqrt(g.dx * g.dx + g.dy * g.dy));
    g.o = EdgeOffset(g.dx, g.dy, g.len, w);
    g.color = s.m_dashStyle == 6 && g.len != 0 ? ReliefColor(s.m_lineColor, g.dx, g.dy, g.len)
                                               : s.m_lineColor;
    const CPoint& o = g.o;

    if (pattern.count == 0) {
        const CPoint p = ClampedDiff(g.P, P0), q = ClampedDiff(g.Q, P0);
        outline[3 * i] = ClampedSum(p, o);
        outline[N - 1 - 3 * i] = ClampedDiff(p, o);
        outline[3 * i + 1] = ClampedSum(q, o);
        outline[N - 2 - 3 * i] = ClampedDiff(q, o);
    } else {
        // Walk the segment in t (0 at P, 1 at Q), the pattern state running
        // on from the segment before.
        auto at = [&](double t) {
            return std::pair(g.P.x * (1 - t) + g.Q.x * t, g.P.y * (1 - t) + g.Q.y * t);
        };
        double t0 = 0, t1;
        if (m_nDashIndex < 0 || m_nDashIndex >= pattern.count) // a pattern changed under way
            m_nDashIndex = 0;
        do {
            const int element = pattern.lengths[m_nDashIndex];
            t1 = g.len != 0 ? t0 + (element - m_nDashProgress) * 1000.0 / g.len : 5.0;
            m_bPenDown = m_nDashIndex % 2 == 0;
            if (t1 > 1) {
                m_nDashProgress += DocToDevice(1 - t0, g.len);
                t1 = 1;
            } else {
                m_nDashIndex = (m_nDashIndex + 1) % pattern.count;
                m_nDashProgress = 0;
            }
            if (m_bPenDown) {
                const auto [ax, ay] = at(t0);
                const auto [bx, by] = at(t1);
                const CPoint b = TruncPoint(ax, ay);
                const POINT corners[4] = {o, ClampedDiff(TruncPoint(bx + o.x, by + o.y), b),
                                          ClampedDiff(TruncPoint(bx - o.x, by - o.y), b),
                                          ClampedDiff(TruncPoint(ax - o.x, ay - o.y), b)};
                AddPiece(NewPiece(corners, 4, g.color), b);
            }
            t0 = t1;
        } while (t1 < 1);
    }

    // The corner after the segment.
    if ((!m_bClosed && i >= n - 2) || i >= n || !m_bPenDown)
        return;
    const CPoint R = m_points[(i + 2) % n];
    const double ex = double(R.x) - g.Q.x, ey = double(R.y) - g.Q.y;
    const int len2 = TruncLength(std::sqrt(ex * ex + ey * ey));
    const CPoint q = EdgeOffset(ex, ey, len2, w);
    const double c = ex * g.dy - ey * g.dx;
    const double k = c != 0 ? ((double(o.y) - q.y) * ex - (double(o.x) - q.x) * ey) / c : 0;
    const CPoint kd = TruncPoint(k * g.dx, k * g.dy);
    const bool mitre = s.m_lineJoin == 0 && len2 > 100000;

    if (pattern.count != 0) {
        if (mitre) {
            const CPoint zero(0, 0);
            const POINT pts[4] = {zero, k > 0 ? ClampedDiff(zero, o) : o,
                                  k > 0 ? ClampedDiff(kd, o) : ClampedDiff(o, kd),
                                  k > 0 ? ClampedDiff(zero, q) : q};
            *ppJoin = NewPiece(pts, 4, g.color);
        } else if (s.m_lineJoin == 2) {
            const bool left = ey * g.dx - ex * g.dy > 0;
            const CPoint zero(0, 0);
            const POINT pts[3] = {zero, left ? o : ClampedDiff(zero, o), left ? q : ClampedDiff(zero, q)};
            *ppJoin = NewPiece(pts, 3, g.color);
        }
        return;
    }
    const CPoint Q1 = ClampedDiff(g.Q, P0);
    const bool last = m_bClosed && i == n - 1;
    if (mitre && k > 0) {
        outline[3 * i + 2] = Q1;
        outline[N - 3 - 3 * i] = ClampedSum(outline[N - 2 - 3 * i], kd);
        if (last)
            outline[3 * i + 3] = ClampedDiff(Q1, q);
    } else if (mitre) {
        outline[3 * i + 2] = ClampedDiff(outline[3 * i + 1], kd);
        outline[N - 3 - 3 * i] = Q1;
        if (last)
            outline[3 * i + 3] = ClampedSum(Q1, q);
    } else {
        outline[3 * i + 2] = ClampedSum(Q1, q);
        outline[N - 3 - 3 * i] = ClampedDiff(Q1, q);
        if (last)
            outline[3 * i + 3] = Q1;
    }
}

// -- Drawing --

// Sums in double: a damaged line's points may lie anywhere in the int range.
CPoint CLine::DevicePoint(POINT p, int x, int y, int xOrigin, int yOrigin, double zoom) const
{
    return CPoint(DocToDevice(double(p.x) + x - xOrigin, zoom), DocToDevice(double(p.y) + y - yOrigin, zoom));
}

void CLine::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                 UINT mode, COLORREF color, INT_PTR flag)
{
    mode &= ~0x100u;
    if (mode != 4)
        pDC->SetROP2(m_settings.m_rop);
    if (mode == 0x20 && m_pExtrusion) {
        m_pExtrusion->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0);
        return;
    }
    const COLORREF lineColor = m_settings.m_lineColor;
    CPen pen(PS_SOLID, 0, mode == 4 ? color : lineColor);
    CBrush brush(lineColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    auto restore = [&] {
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    };
    DrawFill(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color);
    if (mode == 2) {
        restore();
        return;
    }
    if (mode != 8)
        DrawPieces(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color);
    if (!m_bClosed && m_settings.m_lineWidth > 0 && mode != 4)
        DrawLineCaps(zoom, pDC, x, y, xOrigin, yOrigin);
    restore();
    DrawHairline(x, y, pDC, zoom, xOrigin, yOrigin, mode, color, flag);
    if (m_bClosed || m_nPoints == 0)
        return;
    if (m_settings.m_startArrow != 0 && m_pStartArrow) {
        const CPoint first = ClampedSum(CPoint(x, y), m_points[0]);
        m_pStartArrow->Draw(first.x, first.y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, 0);
    }
    if (m_settings.m_endArrow != 0 && m_pEndArrow) {
        const CPoint& last = m_points[m_nPoints - 1];
        const CPoint end = ClampedSum(CPoint(x, y), last);
        m_pEndArrow->Draw(end.x, end.y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, 0);
    }
}

void CLine::DrawFill(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                     UINT mode, COLORREF color)
{
    const CSettings& s = m_settings;
    if (!m_bClosed || !m_pFill || (s.m_fillKind == 0 && mode != 2) || mode == 4 ||
        mode == 0x10 || mode == 8)
        return;
    // Patterns, gradients, textures and translucent fills are painted
    // through the line's outline; opaque solid fills by the fill surface.
    const int kind = s.m_fillKind;
    if (kind == kFillHatch || kind == kFillGradient || kind == kFillRays || kind == kFillTexture ||
        (kind == kFillSolid && s.m_fillOpacity != 255)) {
        FillStyledArea(this, x, y, pDC, zoom, xOrigin, yOrigin, clip, &m_settings);
        return;
    }
    m_pFill->DrawWithStyle(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, 0, &m_settings,
                           1);
}

void CLine::DrawPieces(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                       UINT mode, COLORREF color)
{
    const int w = m_settings.m_lineWidth;
    const int dash = m_settings.m_dashStyle;
    // Painted twice over, a combining raster operation would undo itself.
    const bool bands = w > 0 && mode != 4 && mode != 0x10 && m_settings.m_rop == R2_COPYPEN &&
                       (dash == 0 || dash == 5 || dash > 6);
    if (m_settings.m_lineJoin == 1 && (w != 0 || mode == 0x10) && mode != 4) {
        if (w <= 0)
            return;
        pDC->SetPolyFillMode(WINDING);
        CComplexDraw::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, 0);
        if (bands)
            DrawSegmentBands(x, y, pDC, zoom, xOrigin, yOrigin);
        pDC->SetPolyFillMode(ALTERNATE);
        DrawRoundJoins(x, y, pDC, zoom, xOrigin, yOrigin);
        return;
    }
    pDC->SetPolyFillMode(WINDING);
    CComplexDraw::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, 0);
    if (bands)
        DrawSegmentBands(x, y, pDC, zoom, xOrigin, yOrigin);
    pDC->SetPolyFillMode(ALTERNATE);
}

// The outline is one polygon, its two edges offset from the points. Where
// the line turns tighter than half its width (the counter of an "o" under a
// thick outline) the inner edge folds back and leaves places the polygon
// winds around zero times, which the stroke covers: each segment's own band
// covers them. In the current brush, without an edge.
void CLine::DrawSegmentBands(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    const int n = m_nPoints;
    const int w = m_settings.m_lineWidth;
    const int segments = m_bClosed ? n : n - 1;
    if (segments < 1)
        return;
    std::vector<POINT> quads;
    quads.reserve(size_t(segments) * 4);
    for (int i = 0; i < segments; ++i) {
        const CPoint& P = m_points[i];
        const CPoint& Q = m_points[(i + 1) % n];
        const double dx = double(Q.x) - P.x, dy = double(Q.y) - P.y;
        const CPoint o = EdgeOffset(dx, dy, Trunc(std::sqrt(dx * dx + dy * dy)), w);
        if (o == CPoint(0, 0))
            continue;
        for (const CPoint& corner : {ClampedSum(P, o), ClampedSum(Q, o), ClampedDiff(Q, o), ClampedDiff(P, o)})
            quads.push_back(DevicePoint(corner, x, y, xOrigin, yOrigin, zoom));
    }
    if (quads.empty())
        return;
    const std::vector<int> counts(quads.size() / 4, 4);
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&none);
    pDC->PolyPolygon(quads.data(), counts.data(), int(counts.size()));
    pDC->SelectObject(pOldPen);
}

// A pie of half the width about each corner, from the left edge to the
// right edge of the segment leaving it.
void CLine::DrawRoundJoins(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    const int n = m_nPoints;
    const int w = m_settings.m_lineWidth;
    const int r = TruncLength(w * 0.5 * zoom);
    const int last = m_bClosed ? n : n - 2;
    // A flattened curve has many corners to a pixel: the same pie painted
    // again over itself in plain copy, without smoothing, changes no pixel.
    const bool idempotent = pDC->GetROP2() == R2_COPYPEN && !pDC->SmoothFigures();
    std::optional<std::array<CPoint, 3>> previous;
    for (int i = 1; i <= last; ++i) {
        const CPoint& P = m_points[i];
        const CPoint& Q = m_points[(i + 1) % n];
        const double dx = double(Q.x) - P.x, dy = double(Q.y) - P.y;
        const double len = Trunc(std::sqrt(dx * dx + dy * dy));
        const CPoint o = EdgeOffset(dx, dy, len, w);
        const CPoint c = DevicePoint(P, x, y, xOrigin, yOrigin, zoom);
        const CPoint a = DevicePoint(ClampedSum(P, o), x, y, xOrigin, yOrigin, zoom);
        const CPoint b = DevicePoint(ClampedDiff(P, o), x, y, xOrigin, yOrigin, zoom);
        const bool lit = m_settings.m_dashStyle == 6 && len != 0; // each in its own colour
        if (idempotent && !lit) {
            const std::array<CPoint, 3> pie{c, a, b};
            if (previous == pie)
                continue;
            previous = pie;
        } else {
            previous.reset();
        }
        if (lit) {
            const COLORREF relief = ReliefColor(m_settings.m_lineColor, dx, dy, len);
            CPen pen(PS_SOLID, 0, relief);
            CBrush brush(relief);
            CPen* pOldPen = pDC->SelectObject(&pen);
            CBrush* pOldBrush = pDC->SelectObject(&brush);
            PieAround(pDC, c, r, a, b);
            pDC->SelectObject(pOldPen);
            pDC->SelectObject(pOldBrush);
        } else {
            PieAround(pDC, c, r, a, b);
        }
    }
}

// Mode 4 draws the hairline in the given colour at any width, mode 8 in
// black (inside a path that becomes the clip when the line has a parent);
// otherwise only a line without width and with an outline has one.
void CLine::DrawHairline(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, UINT mode,
                         COLORREF color, INT_PTR flag)
{
    const CSettings& s = m_settings;
    if (m_nPoints == 0)
        return;
    if (mode != 4 && mode != 8 && (s.m_lineWidth != 0 || s.m_dashStyle == 5 || mode == 0x10))
        return;
    static constexpr int kPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    const int style = s.m_dashStyle >= 0 && s.m_dashStyle <= 4 ? kPenStyles[s.m_dashStyle]
                                                               : PS_SOLID;
    const COLORREF penColor = mode == 4 ? color : mode == 8 ? RGB(0, 0, 0) : s.m_lineColor;
    CPen pen;
    CPen* pOldPen = nullptr;
    if (s.m_dashStyle != 6 || mode == 8) {
        pen.CreatePen(style, 0, penColor);
        pOldPen = pDC->SelectObject(&pen);
    }
    const int count = m_bClosed ? m_nPoints + 1 : m_nPoints;
    QVarLengthArray<POINT, 64> device(count); // a usual outline's points, without a heap block
    for (int i = 0; i < count; ++i)
        device[i] = DevicePoint(m_points[i % m_nPoints], x, y, xOrigin, yOrigin, zoom);
    const bool path = mode == 8 && m_pParent;
    if (path)
        pDC->BeginPath();
    pDC->Polyline(device.data(), count);
    if (path) {
        pDC->EndPath();
        CRect box;
        pDC->GetClipBox(&box);
        pDC->SelectClipPath(flag ? (box.IsRectEmpty() ? RGN_COPY : RGN_AND) : RGN_OR);
    }
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

void CLine::DrawLineCaps(double zoom, CDC* pDC, int x, int y, int xOrigin, int yOrigin)
{
    const CSettings& s = m_settings;
    const int n = m_nPoints;
    if (m_bClosed || n < 2 || (s.m_lineCap != 1 && s.m_lineCap != 2))
        return;
    CPen pen(PS_SOLID, 0, s.m_lineColor);
    CBrush brush(s.m_lineColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    const int r = TruncLength(s.m_lineWidth * 0.5 * zoom);
    // Each end with the direction running into the line from it.
    for (const auto& [end, next] : {std::pair(0, 1), std::pair(n - 1, n - 2)}) {
        const CPoint& P = m_points[end];
        const CPoint& Q = m_points[next];
        const double dx = double(Q.x) - P.x, dy = double(Q.y) - P.y;
        const CPoint o = EdgeOffset(dx, dy, Trunc(std::sqrt(dx * dx + dy * dy)), s.m_lineWidth);
        if (s.m_lineCap == 2) {
            const CPoint c = DevicePoint(P, x, y, xOrigin, yOrigin, zoom);
            const CPoint a = DevicePoint(ClampedSum(P, o), x, y, xOrigin, yOrigin, zoom);
            const CPoint b = DevicePoint(ClampedDiff(P, o), x, y, xOrigin, yOrigin, zoom);
            PieAround(pDC, c, r, a, b);
        } else {
            const CPoint u(o.y, ClampedDiff(CPoint(), o).x); // half a width outward
            POINT square[4] = {ClampedSum(P, o), ClampedDiff(P, o), ClampedSum(ClampedDiff(P, o), u),
                               ClampedSum(ClampedSum(P, o), u)};
            for (POINT& p : square)
                p = DevicePoint(p, x, y, xOrigin, yOrigin, zoom);
            pDC->Polygon(square, 4);
        }
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void DrawFeedbackCrosses(const POINT* points, int last, int step, CDC* pDC)
{
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush brush(RGB(0, 0, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    for (int i = 0; i <= last; i += step) {
        const int x = points[i].x, y = points[i].y;
        pDC->Rectangle(x - 5, y - 2, x - 2, y + 2);
        pDC->Rectangle(x + 2, y - 2, x + 5, y + 2);
        pDC->Rectangle(x - 2, y - 5, x + 2, y - 2);
        pDC->Rectangle(x - 2, y + 2, x + 2, y + 5);
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void DrawPolylineFeedback(const POINT* points, int last, CDC* pDC)
{
    if (!points || last < 0)
        return;
    DrawFeedbackCrosses(points, last, 1, pDC);
    pDC->Polyline(points, last + 1);
}
