/*
 * Builds, measures, hit-tests, transforms, copies and archives sets of polygons. AddPolygons, fed
 * by BuildPolygons and AppendPolygons, and LoadRecord fill parallel arrays: m_given and m_points
 * match point for point, and m_counts cuts both into polygons. Changes to the points go along with
 * GeometryChanged, which drops the cached device outline and face order. After loading, the owner
 * has to call RestoreFlags, since orientation and seam flags are not in the archive.
 */
#include "drawing/CSurface.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "drawing/Geometry.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "document/CPageViewLink.h"

#include <algorithm>
#include <limits>

IMPLEMENT_SERIAL(CSurface, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// Whether the horizontal ray from (x, y) to the right crosses edge ab. Each
// edge counts its lower end only, so a ray through a vertex or along a
// zero-length closing edge is counted once or not at all.
bool RayCrosses(int x, int y, CPoint a, CPoint b)
{
    // Passing this test means the ends' heights differ, so the division below cannot be by zero.
    // For a (0, 0), b (10, 10) and y 5 the edge is met at x 5: a point at x 3 counts, one at x 5
    // does not.
    if ((a.y > y) == (b.y > y))
        return false;
    const double t = (double(y) - a.y) / (double(b.y) - a.y);
    return double(x) < a.x + t * (double(b.x) - a.x);
}

} // namespace

// -- Building --

void CSurface::BuildPolygons(const POINT* points, const int* counts, int polygonCount,
                             const CSettings* pStyle, int layoutMode, int orientation)
{
    if (pStyle) {
        CSettings& s = m_settings;
        s.m_fillColor = pStyle->m_fillColor;
        s.m_secondColor = pStyle->m_secondColor;
        s.m_fillKind = pStyle->m_fillKind;
        s.m_fillStyle = pStyle->m_fillStyle;
        s.m_fillOpacity = pStyle->m_fillOpacity;
        s.m_secondOpacity = pStyle->m_secondOpacity;
        s.m_fillParam = pStyle->m_fillParam;
        s.m_rop = pStyle->m_rop;
        s.m_gradientPoint = pStyle->m_gradientPoint;
        s.m_dashStyle = pStyle->m_dashStyle;
        // Only dash style 1 keeps a line colour of its own; otherwise the line takes the fill
        // colour.
        s.m_lineColor = pStyle->m_dashStyle == 1 ? pStyle->m_lineColor : pStyle->m_fillColor;
    }
    m_given.clear();
    m_points.clear();
    m_counts.clear();
    m_orientation.clear();
    m_seams.clear();
    m_nTotal = 0;
    m_nPolygons = 0;
    m_nLayout = layoutMode;
    AddPolygons(points, counts, polygonCount, orientation, layoutMode != kLayoutFaces);
    RecalcBounds(0, 0, 0);
}

void CSurface::AppendPolygons(const POINT* points, const int* counts, int polygonCount,
                              int orientation)
{
    if (polygonCount <= 0)
        return;
    AddPolygons(points, counts, polygonCount, orientation, false);
    RecalcBounds(0, 0, 0);
}

bool CSurface::RestoreFlags(const std::vector<int>& orientations)
{
    const int polygons = std::min(m_nPolygons, int(m_counts.size()));
    if (int(orientations.size()) != polygons)
        return false;
    m_orientation.clear();
    size_t start = 0;
    for (int k = 0; k < polygons; ++k) {
        const size_t n = size_t(std::max(m_counts[size_t(k)], 0));
        int flag = orientations[size_t(k)];
        // The winding comes from the given points, not the transformed ones, because AddPolygons
        // worked it out from those too.
        if (flag == -1)
            flag = start + n <= m_given.size() ? Winding(&m_given[start], int(n)) : 0;
        m_orientation.push_back(flag);
        start += n;
    }
    m_seams.assign(size_t(polygons), 1);
    GeometryChanged();
    return true;
}

bool CSurface::RestoreFlags(int orientation)
{
    return RestoreFlags(std::vector<int>(size_t(std::max(std::min(m_nPolygons, int(m_counts.size())), 0)),
                                         orientation));
}

void CSurface::AddPolygons(const POINT* points, const int* counts, int polygonCount,
                           int orientation, bool close)
{
    GeometryChanged();
    const POINT* p = points;
    for (int k = 0; k < polygonCount; ++k) {
        const int n = std::max(counts[k], 0);
        int added = n;
        m_given.insert(m_given.end(), p, p + n);
        m_points.insert(m_points.end(), p, p + n);
        // An open square of four points is stored as five. p still advances by four, as the
        // closing point is not in the input.
        if (close && n > 0 && (p[n - 1].x != p[0].x || p[n - 1].y != p[0].y)) {
            m_given.push_back(p[0]);
            m_points.push_back(p[0]);
            ++added;
        }
        m_counts.push_back(added);
        m_orientation.push_back(orientation == -1 ? Winding(p, n) : orientation);
        m_seams.push_back(1);
        m_nTotal += added;
        p += n;
    }
    m_nPolygons += polygonCount;
}

// Looks at the lowest point on the page (largest y), where the turn of a simple outline shows its
// direction, and takes the sign of the cross product of the edges to its two neighbours. For (0,
// 0), (0, 20000), (20000, 20000), (20000, 0) that is point 1, with edges (0, -2) and (2, 0): 0 * 0
// - 2 * -2 = 4, so the answer is 1.
int CSurface::Winding(const POINT* points, int count)
{
    if (count < 3)
        return 0;
    int m = 0;
    for (int i = 1; i < count; ++i) {
        if (points[i].y > points[m].y)
            m = i;
    }
    const bool closed = points[count - 1].x == points[0].x && points[count - 1].y == points[0].y;
    // In a closed ring the last point equals the first, so the one before it is the true
    // neighbour.
    const int prev = m > 0 ? m - 1 : closed ? count - 2 : count - 1;
    const int next = m < count - 1 ? m + 1 : 0;
    // Dividing first keeps the products small, but differences below 10000 become 0, so small
    // shapes answer 0.
    const LONGLONG ax = (LONGLONG(points[prev].x) - points[m].x) / 10000;
    const LONGLONG ay = (LONGLONG(points[prev].y) - points[m].y) / 10000;
    const LONGLONG bx = (LONGLONG(points[next].x) - points[m].x) / 10000;
    const LONGLONG by = (LONGLONG(points[next].y) - points[m].y) / 10000;
    return by * ax - bx * ay > 0 ? 1 : 0;
}

// -- Geometry --

void CSurface::RecalcBounds(int, int, int)
{
    if (m_nPolygons == 0 || m_points.empty())
        return;
    CRect rc = BoundingBox(m_points.data(), m_points.size());
    rc.InflateRect(2, 2);
    m_rect = rc;
}

int* CSurface::GetPolyCounts(int* counts, BOOL)
{
    // One more point for a single polygon, because GetPolyPoints repeats its first point at the
    // end: one polygon of four points reports 5 and 1.
    counts[0] = m_nTotal + (m_nPolygons == 1 ? 1 : 0);
    counts[1] = m_nPolygons;
    return counts;
}

int CSurface::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset, int)
{
    const ViewMapping m = ActiveViewMapping(offset, TRUE);
    const double zoom = m.zoom;
    const CPoint shift = m.shift;
    // cursors holds the next free point and polygon index. Both are moved on past this shape's
    // entries, so another shape can follow in the same arrays, and the answer is where this one
    // starts.
    const int first = cursors[0];
    int at = first;
    for (const CPoint& p : m_points)
        DocToDevicePoint(static_cast<CPoint&>(points[at++]), p.x + shift.x, p.y + shift.y, zoom);
    for (int k = 0; k < m_nPolygons; ++k)
        polyCounts[cursors[1] + k] = m_counts[k];
    if (m_nPolygons == 1 && m_nTotal > 0) {
        points[at++] = points[first];
        ++polyCounts[cursors[1]];
    }
    cursors[0] = at;
    cursors[1] += m_nPolygons;
    return first;
}

void CSurface::GetOutlinePoints(POINT* points, int* counts) const
{
    std::copy(m_points.begin(), m_points.end(), points);
    std::copy(m_counts.begin(), m_counts.end(), counts);
    if (m_nPolygons == 1 && m_nTotal > 0) {
        points[m_nTotal] = m_points[0];
        ++counts[0];
    }
}

// A ray from the point to far outside the page crosses the edges of all
// polygons an odd number of times exactly when the point is inside. Each
// polygon is a ring of its own: no edge joins one polygon to the next.
BOOL CSurface::ContainsPoint(int x, int y) const
{
    int hits = 0;
    size_t start = 0;
    for (int k = 0; k < m_nPolygons && start < m_points.size(); ++k) {
        // Cut to the points left, so a count cannot lead past the array; the modulo below joins
        // the last point to the first.
        const size_t n = std::min(size_t(std::max(m_counts[k], 0)), m_points.size() - start);
        for (size_t i = 0; i < n; ++i) {
            const CPoint& a = m_points[start + i];
            const CPoint& b = m_points[start + (i + 1) % n];
            if (RayCrosses(x, y, a, b))
                ++hits;
        }
        start += n;
    }
    return hits % 2 == 1;
}

void CSurface::TransformOutline(const COperation& op, BOOL bAboutCentre, BOOL)
{
    GeometryChanged();
    if (m_points.empty())
        return;
    const CTransformator matrix(op);
    // m_given keeps the points as built; only the drawn points move.
    matrix.TransformPoints(m_points.data(), int(m_points.size()), bAboutCentre);
}

// -- Hit tests --

int CSurface::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect, POINT*,
                            CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    // A locked surface is not hit here, whereas HitTestAt ignores the lock.
    if (m_nLockLevel != kLockFree || !ContainsPoint(x, y))
        return FALSE;
    *ppFound = this;
    if (bSelect) {
        m_nSelected = 1;
        const int handles = AppEditMode() == EditMode::Selection ? TRUE : FALSE;
        DrawTracker(pOrigin ? pOrigin->x : 0, pOrigin ? pOrigin->y : 0, pDC, zoom, xOrigin,
                    yOrigin, TRUE, handles);
    }
    return TRUE;
}

CDraw* CSurface::HitTestAt(int x, int y, int xOrigin, int yOrigin, int)
{
    return ContainsPoint(x - xOrigin, y - yOrigin) ? this : nullptr;
}

// -- Copies, owner and style --

CDraw* CSurface::Clone()
{
    // The cached outline and face order are not carried over here; the new surface's flags start
    // false, so it makes its own.
    auto* pCopy = new CSurface;
    CopyTo(pCopy);
    pCopy->m_nTotal = m_nTotal;
    pCopy->m_counts = m_counts;
    pCopy->m_nPolygons = m_nPolygons;
    pCopy->m_given = m_given;
    pCopy->m_points = m_points;
    pCopy->m_nLayout = m_nLayout;
    pCopy->m_orientation = m_orientation;
    pCopy->m_seams = m_seams;
    return pCopy;
}

void CSurface::SetParent(CDraw* pParent)
{
    // The owner is the parent; painting reads it from there, as the user
    // value here is too narrow for a pointer.
    CDraw::SetParent(pParent);
}

void CSurface::ApplySettings(CSettings settings, int group, BOOL)
{
    // A surface takes just the shadow colour, as its own fill colour, from groups 15 and 0; other
    // groups change nothing.
    if (group == 15 || group == 0)
        m_settings.m_fillColor = settings.m_shadowColor;
}

int CSurface::DrawWithStyle(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                            RECT clip, UINT mode, COLORREF color, INT_PTR flag, CSettings* pStyle,
                            int perPixelBackground)
{
    // The borrowed style is in force only during Draw; clearing the pointer afterwards keeps a
    // later paint from using a record that may be gone. Bit 0x100 of the mode is removed on the
    // way.
    m_pStyle = pStyle;
    m_nPerPixelBackground = perPixelBackground;
    Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode & ~0x100u, color, flag);
    m_pStyle = nullptr;
    return 0;
}

// -- Archive --

void CSurface::Serialize(CArchive& ar)
{
    CDraw::Serialize(ar);
    if (ar.IsLoading()) {
        LoadRecord(ar);
        return;
    }
    ar << DWORD(m_nPolygons) << DWORD(m_nTotal) << BYTE(m_nLayout);
    for (int count : m_counts)
        ar << DWORD(count);
    // Both forms of a point are stored side by side, given first, so the two arrays must be
    // equally long.
    for (size_t i = 0; i < m_points.size(); ++i) {
        ar << LONG(m_given[i].x) << LONG(m_given[i].y);
        ar << LONG(m_points[i].x) << LONG(m_points[i].y);
    }
}

// Counts are outside input: each above 0, together the total. The arrays
// grow as points arrive, so a count the file cannot fill ends at its end.
void CSurface::LoadRecord(CArchive& ar)
{
    GeometryChanged();
    LONG polygons, total;
    BYTE layout;
    ar >> polygons >> total >> layout;
    if (polygons < 0 || total < 0)
        ThrowArchiveBadFormat(ar);
    std::vector<int> counts;
    LONGLONG sum = 0;
    for (LONG k = 0; k < polygons; ++k) {
        LONG n;
        ar >> n;
        // The sum is 64 bits wide so that adding a large count cannot wrap. With a total of 8,
        // counts 5 and 4 fail at the second, as 9 is above 8.
        sum += n;
        if (n <= 0 || sum > total)
            ThrowArchiveBadFormat(ar);
        counts.push_back(n);
    }
    if (sum != total)
        ThrowArchiveBadFormat(ar);
    std::vector<CPoint> given, points;
    for (LONG i = 0; i < total; ++i) {
        LONG gx, gy, x, y;
        ar >> gx >> gy >> x >> y;
        given.emplace_back(gx, gy);
        points.emplace_back(x, y);
    }
    // The members are replaced only once the whole record has been read; an exception above leaves
    // the old polygons.
    m_nPolygons = polygons;
    m_nTotal = total;
    m_nLayout = layout;
    m_counts = std::move(counts);
    m_given = std::move(given);
    m_points = std::move(points);
    // These stay empty until RestoreFlags fills them; SetSeams cannot, as it keeps their size.
    m_orientation.clear();
    m_seams.clear();
}
