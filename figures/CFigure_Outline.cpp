// The figure's derived objects: the flattened outline (cubic segments
// subdivided to 5/16 of a device pixel at the zoom of the last flattening),
// one line per part, the fill of all closed parts, and their rebuilds.
#include "figures/CFigure.h"

#include "drawing/CLine.h"
#include "drawing/CSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Deeper halving gains nothing at any zoom; it only bounds the work.
constexpr int kMaxHalvings = 40;
// A whole outline beyond this many points comes from damaged or absurd
// coordinates: flattening coarsens until it fits.
constexpr int kOutlineBudget = 200000;
constexpr int64_t kStraight = 100;

struct P64 {
    int64_t x, y;
};

P64 Wide(POINT p) { return {p.x, p.y}; }
POINT Narrow(P64 p) { return {LONG(p.x), LONG(p.y)}; }
// Halving rounds toward minus infinity, as an arithmetic shift does.
P64 Half(P64 a, P64 b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

bool FarFrom(P64 a, P64 b)
{
    return std::llabs(a.x - b.x) > kStraight || std::llabs(a.y - b.y) > kStraight;
}

// Calls leaf(end point) for each piece of the segment in order; stops early
// when leaf answers false.
template <class Leaf>
bool Subdivide(P64 p0, P64 p1, P64 p2, P64 p3, double tolerance, int depth, Leaf& leaf)
{
    const P64 m01 = Half(p0, p1), m12 = Half(p1, p2), m23 = Half(p2, p3);
    const P64 m012 = Half(m12, m01), m123 = Half(m12, m23);
    const P64 mid = Half(m123, m012);
    const P64 q = Half(p0, p3);
    // The distance compared squared: tolerance < d.
    const double dx = double(q.x - mid.x), dy = double(q.y - mid.y);
    bool split = tolerance * tolerance < dx * dx + dy * dy;
    // An S-shaped segment can have its midpoint on its chord.
    if (!split)
        split = std::llabs(p1.x + p2.x - p0.x - p3.x) < kStraight &&
                std::llabs(p1.y + p2.y - p0.y - p3.y) < kStraight && FarFrom(p1, p0) &&
                FarFrom(p2, p0) && FarFrom(p3, p0);
    if (!split || depth >= kMaxHalvings)
        return leaf(p3);
    return Subdivide(p0, m01, m012, mid, tolerance, depth + 1, leaf) &&
           Subdivide(mid, m123, m23, p3, tolerance, depth + 1, leaf);
}

// The segment from S through C1, C2 to E is drawn as its chord.
bool IsStraight(POINT s, POINT c1, POINT c2, POINT e)
{
    const P64 d1{int64_t(c1.x) - s.x, int64_t(c1.y) - s.y};
    const P64 d2{int64_t(c2.x) - s.x, int64_t(c2.y) - s.y};
    const P64 d3{int64_t(e.x) - s.x, int64_t(e.y) - s.y};
    if (std::llabs(d1.y) < kStraight && std::llabs(d2.y) < kStraight && std::llabs(d3.y) < kStraight)
        return true;
    if (std::llabs(d1.x) < kStraight && std::llabs(d2.x) < kStraight && std::llabs(d3.x) < kStraight)
        return true;
    if (std::llabs(d1.x) > kStraight && std::llabs(d1.y) > kStraight) {
        const double ry = double(d1.y), rx = double(d1.x);
        return std::abs(double(d2.y) / ry - double(d2.x) / rx) < 0.01 &&
               std::abs(double(d3.y) / ry - double(d3.x) / rx) < 0.01;
    }
    return false;
}

// 312.5 / zoom document units; no zoom (0, or not a number) flattens by the
// S-curve rule alone.
double ToleranceFor(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0.0)
        return std::numeric_limits<double>::infinity();
    return 5000.0 / (zoom * 16.0);
}

// Of the flattening under way: the tolerance, and the count at which a
// counting pass may stop because a coarser tolerance will be tried.
thread_local double t_tolerance = 0.0;
thread_local int t_countLimit = std::numeric_limits<int>::max();

} // namespace

bool CFigure::OpensCurve(int i, int at, int n) const
{
    return m_pointKinds[size_t(i)] == 0 && at > 0 && at + 2 < n;
}

void CFigure::CountCurvePoints(POINT p0, POINT p1, POINT p2, POINT p3, int* pCount) const
{
    auto leaf = [pCount](P64) {
        ++*pCount;
        return *pCount <= t_countLimit;
    };
    Subdivide(Wide(p0), Wide(p1), Wide(p2), Wide(p3), t_tolerance, 0, leaf);
}

void CFigure::EmitCurvePoints(POINT p0, POINT p1, POINT p2, POINT p3, int* pIndex,
                              POINT* pOut) const
{
    auto leaf = [pIndex, pOut](P64 p) {
        pOut[(*pIndex)++] = Narrow(p);
        return true;
    };
    Subdivide(Wide(p0), Wide(p1), Wide(p2), Wide(p3), t_tolerance, 0, leaf);
}

// Two passes over one walk: counting, then filling the counted array.
void CFigure::FlattenOutline()
{
    // onPoint(part, point index, first of part); onCurve(part, S, C1, C2, E)
    // answers false to stop.
    auto walk = [this](auto onPoint, auto onCurve) {
        int i = 0;
        for (int p = 0; p < m_nPartCount; ++p) {
            const int n = m_partPointCounts[p];
            for (int at = 0; at < n;) {
                if (!OpensCurve(i, at, n)) {
                    onPoint(p, i, at == 0);
                    ++i;
                    ++at;
                    continue;
                }
                const POINT s = m_points[size_t(i - 1)], c1 = m_points[size_t(i)],
                            c2 = m_points[size_t(i + 1)], e = m_points[size_t(i + 2)];
                if (IsStraight(s, c1, c2, e)) {
                    i += 2;
                    at += 2;
                    continue;
                }
                if (!onCurve(p, s, c1, c2, e))
                    return;
                i += 3;
                at += 3;
            }
        }
    };

    constexpr double kCoarsest = std::numeric_limits<double>::max();
    t_tolerance = std::min(ToleranceFor(m_flatnessZoom), kCoarsest);
    int total = 0;
    for (int attempt = 1;; ++attempt) {
        // At the coarsest tolerance the count is complete whatever it is.
        t_countLimit = t_tolerance < kCoarsest ? kOutlineBudget : std::numeric_limits<int>::max();
        total = 0;
        std::fill(std::begin(m_partOutlineCounts), std::end(m_partOutlineCounts), 0);
        walk([&](int p, int, bool) { ++m_partOutlineCounts[p], ++total; },
             [&](int p, POINT s, POINT c1, POINT c2, POINT e) {
                 int n = 0;
                 CountCurvePoints(s, c1, c2, e, &n);
                 m_partOutlineCounts[p] += n;
                 total += n;
                 return total <= t_countLimit;
             });
        if (total <= t_countLimit)
            break;
        t_tolerance = attempt < 8 ? std::min(t_tolerance * 16.0, kCoarsest) : kCoarsest;
    }

    m_outlinePoints.clear();
    m_nOutlinePointCount = total;
    if (total == 0)
        return;
    m_outlinePoints.resize(size_t(total) + 1);
    POINT* out = m_outlinePoints.data();
    int at = 0;
    walk(
        [&](int p, int i, bool first) {
            const CPoint pt = m_points[size_t(i)];
            if (!first && CPoint(out[at - 1]) == pt && m_partOutlineCounts[p] > 2) {
                --m_partOutlineCounts[p];
                --m_nOutlinePointCount;
                return;
            }
            out[at++] = pt;
        },
        [&](int, POINT s, POINT c1, POINT c2, POINT e) {
            EmitCurvePoints(s, c1, c2, e, &at, out);
            return true;
        });
    m_outlinePoints.resize(size_t(m_nOutlinePointCount) + 1);
}

void CFigure::MakePart(int part, int outlineOffset)
{
    const int n = m_partOutlineCounts[part];
    std::vector<CPoint> work(size_t(m_nOutlinePointCount) + 2);
    std::copy_n(m_outlinePoints.begin() + outlineOffset, n, work.begin());
    auto* pLine = new CLine;
    m_parts[part] = pLine;
    CSettings style = m_settings;
    style.m_fillKind = 0; // the fill object fills
    const BOOL closed = m_partClosed[part] ? TRUE : FALSE;
    // A closed line reads its first two points again after its last one;
    // the last outline point already repeats the first.
    if (closed && n >= 1)
        work[size_t(n)] = work[1];
    pLine->CreateTransformed(work.data(), closed ? n - 1 : n, std::move(style), closed, nullptr,
                             FALSE, FALSE, 0.0, 0.0, 0.0, 0, -1, POINT{}, POINT{}, nullptr);
    TextWrap old;
    pLine->ExchangeTextWrap(&old, TextWrap{m_nWrapMode, m_nWrapStyle, m_nWrapDistance});
}

void CFigure::MakeFill()
{
    delete std::exchange(m_pFillSurface, nullptr);
    if (m_nPartCount < 1 || !AllPartsClosed() || m_nOutlinePointCount == 0)
        return;
    m_pFillSurface = new CSurface;
    m_pFillSurface->BuildPolygons(m_outlinePoints.data(), m_partOutlineCounts, m_nPartCount,
                                  &m_settings, CSurface::kLayoutPolygons, -1);
    m_pFillSurface->SetParent(this);
}

void CFigure::RebuildParts()
{
    m_nReshapeState = 0;
    m_nFigureMode = 1;
    m_nFreshParts = 1;
    delete std::exchange(m_pFillSurface, nullptr);
    DeleteParts();
    m_pointSelected.assign(size_t(m_nPointCount), 0);
    FlattenOutline();
    MakeFill();
    int offset = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        MakePart(p, offset);
        offset += m_partOutlineCounts[p];
    }
    if (m_extrusion.type != -1) {
        const CExtrusionParams params = m_extrusion;
        BuildExtrusion(&params);
    }
    RecalcBounds(0, 0, 1);
}

void CFigure::RefreshForZoom(double zoom)
{
    DeleteParts();
    m_flatnessZoom = zoom;
    delete std::exchange(m_pFillSurface, nullptr);
    FlattenOutline();
    MakeFill();
}
