// The builders: a figure from an outline with kinds, a polyline, a Bézier
// curve, further parts appended, or the outlines of two objects merged.
#include "figures/CFigure.h"
#include "drawing/CSurface.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Answers a new figure that the caller owns: a clone of a figure, or the conversion of another
// object. Null comes back for a null object and for a result that is not a CFigure, which is
// deleted here.
CFigure* FigureFrom(CDraw* pObject)
{
    if (!pObject)
        return nullptr;
    CDraw* p = pObject->IsFigure() ? pObject->Clone() : pObject->ConvertToFigure();
    auto* pFigure = dynamic_cast<CFigure*>(p);
    if (!pFigure)
        delete p; // a group of figures holds no parts of its own
    return pFigure;
}

// Stays (0, 0) for an object whose parent is no complex object, so such an object counts as lying
// at the origin.
CPoint PositionInParent(CDraw* pObject)
{
    POINT at{0, 0};
    if (CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent()))
        pParent->GetChildOffset(&at, pObject);
    return at;
}

} // namespace

void CFigure::TrackBottom(CPoint pt)
{
    // y grows downwards, so the larger y is the lower point. Of several equally low points the
    // first stays. The point never moves up here, so a caller sets its starting value before
    // passing points through.
    if (pt.y > m_bottomPoint.y)
        m_bottomPoint = pt;
}

// Replaces the current and the base geometry by the same points and drops what was derived from
// the old ones. It builds nothing itself, so callers go on to RebuildParts. The caller keeps
// partCounts within the part table and gives closed one entry for each part.
void CFigure::SetGeometry(std::vector<CPoint> points, std::vector<int> kinds,
                          const std::vector<int>& partCounts, const std::vector<int>& closed)
{
    m_nPartCount = m_nBasePartCount = int(partCounts.size());
    m_nPointCount = m_nBasePointCount = int(points.size());
    // Rows past the new parts are cleared too, so a figure that had more parts before leaves no
    // old counts behind.
    std::fill(std::begin(m_partPointCounts), std::end(m_partPointCounts), 0);
    std::fill(std::begin(m_partClosed), std::end(m_partClosed), 0);
    for (size_t p = 0; p < partCounts.size(); ++p) {
        m_partPointCounts[p] = partCounts[p];
        m_partClosed[p] = closed[p];
    }
    std::copy(std::begin(m_partPointCounts), std::end(m_partPointCounts), m_basePartPointCounts);
    std::copy(std::begin(m_partClosed), std::end(m_partClosed), m_basePartClosed);
    for (const CPoint& pt : points)
        TrackBottom(pt);
    // The base copies come first, because the moves below leave points and kinds without their
    // contents.
    m_basePoints = points;
    m_baseKinds = kinds;
    m_points = std::move(points);
    m_pointKinds = std::move(kinds);
    m_outlinePoints.clear();
    delete std::exchange(m_pFillSurface, nullptr);
    DeleteParts();
}

// Runs after SetGeometry, because its last line copies the bottom point, which the new points may
// have lowered.
void CFigure::TakeStyle(CSettings style, double e1, double e2, double e3, int fixedPoint,
                        int extrusionType, double zoom, int wrapMode, int wrapStyle,
                        int wrapDistance)
{
    m_settings = std::move(style);
    m_extrusion = CExtrusionParams(e1, e2, e3, fixedPoint, extrusionType);
    m_flatnessZoom = zoom;
    m_nWrapMode = wrapMode;
    m_nWrapStyle = wrapStyle;
    m_nWrapDistance = wrapDistance;
    m_trackedBottomPoint = m_bottomPoint;
}

void CFigure::BuildFromOutline(const POINT* points, const int* kinds, const int* partCounts,
                               int totalPoints, int partCount, CSettings style, double e1,
                               double e2, double e3, int fixedPoint, int extrusionType,
                               POINT bottom, double zoom, int wrapMode, int wrapStyle,
                               int wrapDistance)
{
    // Without usable input the figure is left as it was.
    if (totalPoints <= 0 || !points || !kinds || !partCounts)
        return;
    // The parts kept: at most 99, and only those the points really hold.
    std::vector<int> counts, closed;
    int used = 0;
    for (int p = 0; p < std::min(partCount, kMaxParts); ++p) {
        const int n = partCounts[p];
        // Comparing with what is left avoids adding a doubtful count to used. With 10 points and
        // counts 4, 5, 9, the first two parts take 9 points; the third asks for 9 of the 1
        // remaining, so the loop stops and the last point is dropped.
        if (n < 0 || n > totalPoints - used)
            break;
        counts.push_back(n);
        // A part is closed when its first and last points coincide, so a part of one point counts
        // as closed. The test for n > 0 keeps an empty part from reading the point before its
        // start.
        closed.push_back(n > 0 && CPoint(points[used]) == CPoint(points[used + n - 1]));
        used += n;
    }
    // Set before SetGeometry, which then lowers it if one of the points lies further down.
    m_bottomPoint = bottom;
    SetGeometry(std::vector<CPoint>(points, points + used), std::vector<int>(kinds, kinds + used),
                counts, closed);
    TakeStyle(std::move(style), e1, e2, e3, fixedPoint, extrusionType, zoom, wrapMode, wrapStyle,
              wrapDistance);
    RebuildParts();
}

void CFigure::BuildFromPolyline(const POINT* points, int count, CSettings style, double e1,
                                double e2, double e3, int fixedPoint, int extrusionType,
                                POINT bottom, BOOL bClosed, double zoom, int wrapMode,
                                int wrapStyle, int wrapDistance)
{
    // A null pointer or a count of zero or less gives an empty range, and so a part without
    // points.
    std::vector<CPoint> pts(points, points + (points && count > 0 ? count : 0));
    // Closing repeats the first point at the end unless it is there already: three corners of a
    // triangle become four points. The part's count is therefore taken afterwards.
    if (bClosed && !pts.empty() && pts.back() != pts.front())
        pts.push_back(pts.front());
    m_bottomPoint = bottom;
    std::vector<int> kinds(pts.size(), 1);
    const int n = int(pts.size());
    SetGeometry(std::move(pts), std::move(kinds), {n}, {bClosed ? 1 : 0});
    TakeStyle(std::move(style), e1, e2, e3, fixedPoint, extrusionType, zoom, wrapMode, wrapStyle,
              wrapDistance);
    RebuildParts();
}

void CFigure::BuildFromBezier(const POINT* controlPoints, int count, CSettings style, double e1,
                              double e2, double e3, int fixedPoint, int extrusionType,
                              POINT bottom, BOOL bClosed, double zoom, int wrapMode,
                              int wrapStyle, int wrapDistance)
{
    std::vector<CPoint> pts(controlPoints,
                            controlPoints + (controlPoints && count > 0 ? count : 0));
    std::vector<int> kinds(pts.size());
    // Every third point lies on the curve and the two between are control points. Seven points get
    // the kinds 1, 0, 0, 1, 0, 0, 1, which is two cubics sharing the middle point.
    for (size_t i = 0; i < kinds.size(); ++i)
        kinds[i] = i % 3 == 0 ? 1 : 0;
    m_bottomPoint = bottom;
    const int n = int(pts.size());
    // Here bClosed only sets the part's flag; unlike the polyline, the curve gets no closing
    // point.
    SetGeometry(std::move(pts), std::move(kinds), {n}, {bClosed ? 1 : 0});
    TakeStyle(std::move(style), e1, e2, e3, fixedPoint, extrusionType, zoom, wrapMode, wrapStyle,
              wrapDistance);
    RebuildParts();
}

BOOL CFigure::AppendOutline(const POINT* points, const int* kinds, const int* partCounts,
                            int totalPoints, int partCount, int dx, int dy)
{
    // All checks, here and in the loop below, come before the first change, so FALSE leaves the
    // figure as it was.
    if (totalPoints <= 0 || partCount <= 0 || !points || !kinds || !partCounts ||
        m_nPartCount + partCount > kMaxParts)
        return FALSE;
    int sum = 0;
    for (int p = 0; p < partCount; ++p) {
        // One bad count refuses the whole outline, where BuildFromOutline would keep the parts
        // before it. With 10 points and counts 6, 5, the second part finds only 4 left.
        if (partCounts[p] < 0 || partCounts[p] > totalPoints - sum)
            return FALSE;
        sum += partCounts[p];
    }
    int at = 0;
    for (int p = 0; p < partCount; ++p) {
        const int n = partCounts[p];
        const int row = m_nPartCount + p;
        m_partPointCounts[row] = m_basePartPointCounts[row] = n;
        m_partClosed[row] = m_basePartClosed[row] =
            n > 0 && CPoint(points[at]) == CPoint(points[at + n - 1]);
        at += n;
    }
    for (int i = 0; i < sum; ++i) {
        const CPoint pt = CPoint(points[i]) + CPoint(dx, dy);
        m_points.push_back(pt);
        m_basePoints.push_back(pt);
        m_pointKinds.push_back(kinds[i]);
        m_baseKinds.push_back(kinds[i]);
        TrackBottom(pt);
    }
    // Raised only now, because the loop above finds its rows from the old part count.
    m_nPartCount = m_nBasePartCount = m_nPartCount + partCount;
    m_nPointCount += sum;
    m_nBasePointCount += sum;
    RebuildParts();
    return TRUE;
}

BOOL CFigure::AppendFigure(const CFigure& other, int dx, int dy)
{
    // The closed flags are not handed over; AppendOutline works them out again from the end
    // points. A figure without points or parts is refused.
    return AppendOutline(other.m_points.data(), other.m_pointKinds.data(), other.m_partPointCounts,
                         other.m_nPointCount, other.m_nPartCount, dx, dy);
}

// Works on temporary figures, freed on each return. TakeStyle is not called, so apart from the
// zoom the figure keeps its own style, extrusion and wrap settings.
BOOL CFigure::BuildFromTwoShapes(CDraw* pFirst, CDraw* pSecond)
{
    std::unique_ptr<CFigure> first(FigureFrom(pFirst));
    std::unique_ptr<CFigure> second(FigureFrom(pSecond));
    if (!first || !second)
        return FALSE;
    m_flatnessZoom = 1.0;
    const CPoint first0 = PositionInParent(pFirst), second0 = PositionInParent(pSecond);
    // Brings the first shape into the second's coordinates. With the first at (50, 20) and the
    // second at (10, 5), the first's points move by (40, 15) and the second's stay.
    const CPoint move(first0.x - second0.x, first0.y - second0.y);
    std::vector<CPoint> points;
    std::vector<int> kinds, counts, closed;
    auto take = [&](const CFigure& f, CPoint by) {
        int at = 0;
        for (int p = 0; p < f.m_nPartCount; ++p) {
            const int n = f.m_partPointCounts[p];
            // A part over the limit is left out together with its points, so counts and points
            // stay in step and fit the part table.
            if (int(counts.size()) < kMaxParts) {
                counts.push_back(n);
                closed.push_back(f.m_partClosed[p]);
                for (int i = at; i < at + n; ++i) {
                    points.push_back(f.m_points[size_t(i)] + by);
                    kinds.push_back(f.m_pointKinds[size_t(i)]);
                }
            }
            at += n;
        }
    };
    take(*first, move);
    take(*second, CPoint(0, 0));
    // The reference points keep their values: SetGeometry moves the bottom
    // point only downwards, from where it is.
    const CPoint bottom = m_bottomPoint;
    SetGeometry(std::move(points), std::move(kinds), counts, closed);
    m_bottomPoint = bottom;
    RebuildParts();
    return TRUE;
}

// Hands out the figure's own arrays, not copies: writing through them changes the figure, and the
// point arrays last only until the vectors are replaced or grow. Empty arrays are given as null.
void CFigure::GetEditArrays(int* pPartCount, int** ppPartPointCounts, POINT** ppPoints,
                            int** ppKinds, int* pPointCount, int** ppPartClosed, int** ppSelected)
{
    *pPartCount = m_nPartCount;
    *ppPartPointCounts = m_partPointCounts;
    *ppPoints = m_points.empty() ? nullptr : m_points.data();
    *ppKinds = m_pointKinds.empty() ? nullptr : m_pointKinds.data();
    *pPointCount = m_nPointCount;
    *ppPartClosed = m_partClosed;
    *ppSelected = m_pointSelected.empty() ? nullptr : m_pointSelected.data();
}
