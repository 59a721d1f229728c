// The fixed reshaping of the word-art styles: smoothing every corner,
// straightening every curve, the offset contour of the strokes, and opening
// the outlines. Each works part by part on the current geometry and leaves
// the figure out of reshaping with the result as its base geometry.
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

constexpr int kCorner = 1, kSymmetric = 2;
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

CPoint Weighted(CPoint a, double wa, CPoint b, double wb)
{
    return CPoint(int(std::trunc(wa * a.x + wb * b.x)), int(std::trunc(wa * a.y + wb * b.y)));
}

// Every cubic becomes its chord; every point keeps kind 1.
Path Straightened(const Path& in)
{
    Path out;
    out.closed = in.closed;
    for (int i = 0; i < in.Size(); ++i) {
        if (in.OpensCurve(i)) {
            ++i; // its second control point goes too
            continue;
        }
        out.Add(in.points[size_t(i)], kCorner);
    }
    return out;
}

// Every line becomes a cubic through the thirds of its chord (weights
// 0.666666 and 0.333333, as the curve command makes them).
Path Curved(const Path& in)
{
    Path out;
    out.closed = in.closed;
    for (int i = 0; i < in.Size(); ++i) {
        const CPoint a = in.points[size_t(i)];
        if (in.OpensCurve(i)) {
            out.Add(a, 0);
            out.Add(in.points[size_t(i + 1)], 0);
            ++i;
            continue;
        }
        out.Add(a, in.OnCurve(i) ? in.kinds[size_t(i)] : kCorner);
        if (i + 1 < in.Size() && !in.OpensCurve(i + 1)) {
            const CPoint b = in.points[size_t(i + 1)];
            out.Add(Weighted(a, 0.666666, b, 0.333333), 0);
            out.Add(Weighted(a, 0.333333, b, 0.666666), 0);
        }
    }
    return out;
}


// Tangents of every corner between two cubics made symmetric along the
// chord of its neighbours, with the incoming tangent's length: kind 2.
void MakeSymmetric(Path& path)
{
    const int n = path.Size(), e = n;
    auto control = [&](int i) { return i > 0 && i < n && !path.OnCurve(i); };
    for (int g = 0; g < n; ++g) {
        if (path.kinds[size_t(g)] != kCorner)
            continue;
        int cIn = -1, aPrev = -1, cOut = -1, aNext = -1;
        if (g >= 3 && g + 3 < n && control(g - 1) && control(g + 1)) {
            cIn = g - 1, aPrev = g - 3, cOut = g + 1, aNext = g + 3;
        } else if (path.closed && g == 0 && n >= 7 && control(1)) {
            cOut = 1, aNext = 3;
            if (path.points[size_t(n - 1)] == path.points[0] && control(e - 2))
                cIn = e - 2, aPrev = e - 4;
            else if (control(e - 1))
                cIn = e - 1, aPrev = e - 3;
        } else if (path.closed && g == n - 1 && n >= 7 &&
                   path.points[0] == path.points[size_t(g)] && control(g - 1) && control(1)) {
            cIn = g - 1, aPrev = g - 3, cOut = 1, aNext = 3;
        }
        if (cIn < 0 || cOut < 0)
            continue;
        const CPoint pg = path.points[size_t(g)];
        const CPoint prev = path.points[size_t(aPrev)], next = path.points[size_t(aNext)];
        const int l = CFigure::RoundedDistance(pg, path.points[size_t(cIn)]);
        const int d = CFigure::RoundedDistance(next, prev);
        const CPoint in = path.points[size_t(cIn)];
        CPoint delta(pg.x - in.x, pg.y - in.y);
        if (d > 0) {
            const double f = double(l) / d;
            delta = CPoint(int(std::trunc((double(next.x) - prev.x) * f)),
                           int(std::trunc((double(next.y) - prev.y) * f)));
            path.points[size_t(cIn)] = CPoint(pg.x - delta.x, pg.y - delta.y);
        }
        path.points[size_t(cOut)] = CPoint(pg.x + delta.x, pg.y + delta.y);
        path.kinds[size_t(g)] = kSymmetric;
    }
}

// A closed part opened at its first point: the path runs round to the copy.
void OpenAtFirst(Path& path)
{
    if (!path.closed || path.points.empty())
        return;
    path.closed = 0;
    path.kinds.front() = kCorner;
    path.kinds.back() = kCorner;
}

// The last point of an open part goes, with the control points of its
// incoming cubic; a part of a single segment goes whole (false).
bool DropLast(Path& path)
{
    int onCurve = 0, lastCurveEnd = -1;
    for (int i = 1; i < path.Size();) {
        if (path.OpensCurve(i)) {
            lastCurveEnd = i + 2;
            i += 2; // its end is counted next
            continue;
        }
        ++onCurve;
        ++i;
    }
    if (onCurve < 2)
        return false;
    const int n = path.Size();
    const int drop = lastCurveEnd == n - 1 ? 3 : 1;
    path.points.resize(size_t(n - drop));
    path.kinds.resize(size_t(n - drop));
    return true;
}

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

} // namespace

void CFigure::BuildForTextShape(int operation)
{
    // The parts as paths.
    std::vector<Path> paths;
    for (int p = 0, g = 0; p < m_nPartCount; ++p) {
        Path path;
        const int n = m_partPointCounts[p];
        path.points.assign(m_points.begin() + g, m_points.begin() + g + n);
        path.kinds.assign(m_pointKinds.begin() + g, m_pointKinds.begin() + g + n);
        path.closed = m_partClosed[p];
        paths.push_back(std::move(path));
        g += n;
    }
    bool rebuildFromArrays = false;
    switch (operation) {
    case 0:
        for (Path& path : paths) {
            path = Curved(path);
            MakeSymmetric(path);
        }
        break;
    case 1:
        for (Path& path : paths)
            path = Straightened(path);
        break;
    case 4:
        if (m_nPointCount == 0)
            return;
        for (Path& path : paths)
            path = WithoutTinySegments(OffsetContour(path, m_settings.m_lineWidthPt));
        rebuildFromArrays = true;
        break;
    case 6:
    case 7: {
        std::vector<Path> kept;
        for (Path& path : paths) {
            OpenAtFirst(path);
            if (operation == 7 || DropLast(path))
                kept.push_back(std::move(path));
        }
        paths = std::move(kept);
        break;
    }
    default:
        return;
    }

    std::vector<CPoint> points;
    std::vector<int> kinds, counts, closed;
    for (const Path& path : paths) {
        if (path.points.empty())
            continue;
        points.insert(points.end(), path.points.begin(), path.points.end());
        kinds.insert(kinds.end(), path.kinds.begin(), path.kinds.end());
        counts.push_back(path.Size());
        closed.push_back(path.closed);
    }
    if (rebuildFromArrays) {
        // The contour is the shape now: no stroke of its own.
        m_settings.m_lineWidth = 0;
        m_settings.m_lineWidthPt = 0;
        if (points.empty())
            return;
        const CExtrusionParams e = m_extrusion;
        BuildFromOutline(points.data(), kinds.data(), counts.data(), int(points.size()),
                         int(counts.size()), m_settings, e.dx, e.dy, e.scale, e.fixedPoint, 0,
                         m_auxPoint, m_flatnessZoom, m_nWrapMode, m_nWrapStyle, m_nWrapDistance);
    } else {
        SetGeometry(std::move(points), std::move(kinds), counts, closed);
        RebuildParts();
    }
    std::fill(m_pointSelected.begin(), m_pointSelected.end(), 0);
    m_nFigureMode = 0;
}
