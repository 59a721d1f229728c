// The fixed reshaping of the word-art styles: smoothing every corner,
// straightening every curve and opening the outlines through the reshaping
// commands, and the offset contour of the strokes rebuilt from new arrays.
// Each leaves the figure out of reshaping with the result as its base
// geometry.
//
// Any point whose kind is not 0 is on the curve (glyph outlines bring kind
// 3); a control point without its whole cubic inside its part counts as on
// the curve, so no walk leaves its part.
#include "figures/CFigure.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kCorner = 1;
// Steps shorter than 0.1 mm are dropped from an offset contour.
constexpr double kTinySegment = 10000.0;

struct Path {
    std::vector<CPoint> points;
    std::vector<int> kinds;
    int closed = 0;

    int Size() const { return int(points.size()); }
    bool OnCurve(int i) const { return kinds[size_t(i)] != 0; }
    // Point i opens a whole cubic: a control point after an on-curve point
    // with two more points in the part.
    bool OpensCurve(int i) const { return i > 0 && i + 2 < Size() && !OnCurve(i); }
    void Add(CPoint pt, int kind)
    {
        points.push_back(pt);
        kinds.push_back(kind);
    }
};

// The strokes replaced by their left-hand offset: each segment shifted by
// 10000 w units along its normal, joined by short straight steps, and the
// part closed on its first written point.
Path OffsetContour(const Path& in, int widthPt)
{
    Path out;
    const int n = in.Size();
    for (int i = 0; i + 1 < n;) {
        const CPoint p = in.points[size_t(i)], q = in.points[size_t(i + 1)];
        if (p == q) {
            ++i;
            continue;
        }
        const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
        const double l = std::hypot(dx, dy);
        const CPoint o(int(std::trunc(dy / l * 10000.0 * widthPt)),
                       int(std::trunc(dx / l * -10000.0 * widthPt)));
        out.Add(p + o, in.kinds[size_t(i)]);
        out.Add(q + o, in.kinds[size_t(i + 1)]);
        ++i;
        if (i < n && !in.OnCurve(i))
            ++i;
    }
    if (!out.points.empty())
        out.Add(out.points.front(), kCorner);
    return out;
}

// On-curve points closer than 0.1 mm to the next one go; each part closes
// on its first point kept.
Path WithoutTinySegments(const Path& in)
{
    Path out;
    const int n = in.Size();
    for (int g = 0; g + 1 < n; ++g) {
        const CPoint a = in.points[size_t(g)], b = in.points[size_t(g + 1)];
        if (in.OnCurve(g) && in.OnCurve(g + 1) &&
            std::hypot(double(a.x) - b.x, double(a.y) - b.y) < kTinySegment)
            continue;
        out.Add(a, in.kinds[size_t(g)]);
    }
    if (!out.points.empty())
        out.Add(out.points.front(), kCorner);
    return out;
}

// Twice the signed area of a polygon.
double SignedArea(const std::vector<CPoint>& pts)
{
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CPoint& p = pts[i];
        const CPoint& q = pts[(i + 1) % pts.size()];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a;
}

// Where segments ab and cd cross inside both, if they do.
bool Crossing(CPoint a, CPoint b, CPoint c, CPoint d, CPoint& at)
{
    const double rx = double(b.x) - a.x, ry = double(b.y) - a.y;
    const double sx = double(d.x) - c.x, sy = double(d.y) - c.y;
    const double den = rx * sy - ry * sx;
    if (den == 0)
        return false;
    const double t = ((double(c.x) - a.x) * sy - (double(c.y) - a.y) * sx) / den;
    const double u = ((double(c.x) - a.x) * ry - (double(c.y) - a.y) * rx) / den;
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1)
        return false;
    at = CPoint(int(std::lround(a.x + t * rx)), int(std::lround(a.y + t * ry)));
    return true;
}

// A straight contour moved outward crosses itself where a concave corner's
// moved segments overlap (a hole's corners): the loops that wind against
// the contour are cut off at their crossing (drawn, they are specks of the
// hole), and a contour left wound against itself has closed.
Path WithoutReversedLoops(const Path& in)
{
    for (int i = 0; i < in.Size(); ++i)
        if (!in.OnCurve(i))
            return in; // curves: left as they are
    std::vector<CPoint> pts(in.points);
    if (pts.size() > 1 && pts.front() == pts.back())
        pts.pop_back();
    const double sign = SignedArea(pts);
    for (bool cut = true; cut && pts.size() >= 4;) {
        cut = false;
        const size_t n = pts.size();
        for (size_t i = 0; i < n && !cut; ++i)
            for (size_t j = i + 2; j < n && !cut; ++j) {
                if (i == 0 && j == n - 1)
                    continue; // neighbours across the closing point
                CPoint x;
                if (!Crossing(pts[i], pts[i + 1], pts[j], pts[(j + 1) % n], x))
                    continue;
                // The loop i+1..j, and the rest.
                std::vector<CPoint> loop(pts.begin() + long(i + 1), pts.begin() + long(j + 1));
                loop.push_back(x);
                std::vector<CPoint> rest(pts.begin(), pts.begin() + long(i + 1));
                rest.push_back(x);
                rest.insert(rest.end(), pts.begin() + long(j + 1), pts.end());
                if (SignedArea(loop) * sign < 0)
                    pts = rest;
                else if (SignedArea(rest) * sign < 0)
                    pts = loop;
                else
                    continue;
                cut = true;
            }
    }
    Path out;
    if (pts.size() < 3 || SignedArea(pts) * sign <= 0)
        return out;
    for (const CPoint& p : pts)
        out.Add(p, kCorner);
    out.Add(pts.front(), kCorner);
    return out;
}

} // namespace

void CFigure::BuildForTextShape(int operation)
{
    switch (operation) {
    case 0:
    case 1:
        // Every line to a curve and every corner made smooth, or every
        // curve to a line.
        SelectEveryPoint();
        m_nReshapeState = kReshapeAllCurves;
        ReshapeCommand(operation == 0 ? 2 : 3, nullptr);
        if (operation == 0) {
            SelectEveryPoint();
            SmoothTangents(5, nullptr);
        }
        UpdateReshapeState();
        FinishReshape();
        return;
    case 4:
        BuildOffsetContour();
        return;
    case 6:
    case 7:
        OpenEveryPart();
        if (operation == 6) {
            // The closing step goes: a part's last point with its incoming
            // segment when that segment has no length. A glyph's last
            // segment is a side or an arc of its letter and stays, or the
            // letters lose a stroke ("o" read "c", "l" read "]").
            DeselectAllPoints(nullptr);
            bool any = false;
            for (int p = 0, s = 0; p < m_nPartCount; s += m_partPointCounts[p++]) {
                const int last = s + m_partPointCounts[p] - 1;
                if (m_partPointCounts[p] > 2 && IsOnCurve(last) && IsOnCurve(last - 1) &&
                    m_points[size_t(last)] == m_points[size_t(last - 1)]) {
                    m_pointSelected[size_t(last)] = 1;
                    any = true;
                }
            }
            if (any) {
                m_nReshapeState = kReshapeMany;
                ReshapeCommand(1, nullptr);
                UpdateReshapeState();
            }
        }
        FinishReshape();
        return;
    default:
        return;
    }
}

void CFigure::SelectEveryPoint()
{
    m_pointSelected.assign(size_t(m_nPointCount), 1);
}

// Each part cut at its first point: a closed part opens there.
void CFigure::OpenEveryPart()
{
    if (!PointsConsistent())
        return;
    for (int p = 0, s = 0; p < m_nPartCount; s += m_partPointCounts[p++]) {
        if (m_partPointCounts[p] == 0)
            continue;
        DeselectAllPoints(nullptr);
        m_pointSelected[size_t(s)] = 1;
        m_nActivePoint = s;
        m_nReshapeState = kReshapeOneLine;
        ReshapeCommand(7, nullptr);
    }
    UpdateReshapeState();
}

void CFigure::BuildOffsetContour()
{
    if (m_nPointCount == 0)
        return;
    std::vector<Path> paths;
    for (int p = 0, g = 0; p < m_nPartCount; ++p) {
        Path path;
        const int n = m_partPointCounts[p];
        path.points.assign(m_points.begin() + g, m_points.begin() + g + n);
        path.kinds.assign(m_pointKinds.begin() + g, m_pointKinds.begin() + g + n);
        path.closed = m_partClosed[p];
        paths.push_back(WithoutReversedLoops(WithoutTinySegments(OffsetContour(path, m_settings.m_lineWidthPt))));
        g += n;
    }
    std::vector<CPoint> points;
    std::vector<int> kinds, counts;
    for (const Path& path : paths) {
        if (path.points.empty())
            continue;
        points.insert(points.end(), path.points.begin(), path.points.end());
        kinds.insert(kinds.end(), path.kinds.begin(), path.kinds.end());
        counts.push_back(path.Size());
    }
    // The contour is the shape now: no stroke of its own.
    m_settings.m_lineWidth = 0;
    m_settings.m_lineWidthPt = 0;
    if (points.empty())
        return;
    const CExtrusionParams e = m_extrusion;
    BuildFromOutline(points.data(), kinds.data(), counts.data(), int(points.size()),
                     int(counts.size()), m_settings, e.dx, e.dy, e.scale, e.fixedPoint, 0,
                     m_auxPoint, m_flatnessZoom, m_nWrapMode, m_nWrapStyle, m_nWrapDistance);
    FinishReshape();
}
