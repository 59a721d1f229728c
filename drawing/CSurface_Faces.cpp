// The side faces of an extrusion: which ones face the viewer, the order
// they are painted in, their shading and seams; and the antialiased edges
// of shapes painted without an outline.
#include "drawing/CSurface.h"

#include "drawing/Geometry.h"
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Sorts the side faces of an extrusion from back to front and paints them, and softens polygon
// edges pixel by pixel. PaintFaces takes its list from FaceOrder, which picks the visible faces,
// reduces each to its first edge and has FaceRanking give them depth ranks; low ranks are painted
// first. The order comes from document points and is kept in the surface, while painting uses the
// device outline, so the two meet only through face indices. Separately, DrawAntialiasedEdges sets
// up the colours and pixel access that the walking, shading and pixel methods below it share
// through members.
struct Edge {
    CPoint a, b;
};

// Which of two edges lies behind the other along the extrusion vector e:
// 1 when `first` is behind, 2 when in front, 0 when they do not overlap.
int CompareEdges(const Edge& first, const Edge& second, CSize e)
{
    auto meets = [](CPoint from, CPoint to, const Edge& edge) {
        return SegmentsIntersect(from, to, edge.a, edge.b) != FALSE;
    };
    // The first contact decides. With e = (0,5), the edge (0,0)-(10,0) moved by e reaches
    // (-5,3)-(15,3), so as `first` it is behind and the result is 1.
    if (meets(first.a, first.a + e, second) || meets(first.b, first.b + e, second))
        return 1;
    if (meets(second.a, second.a + e, first) || meets(second.b, second.b + e, first))
        return 2;
    if (meets(first.a, first.a - e, second) || meets(first.b, first.b - e, second))
        return 2;
    if (meets(second.a, second.a - e, first) || meets(second.b, second.b - e, first))
        return 1;
    return 0;
}

// Depth ranks of the visible faces, placed in index order against the faces
// placed before them. Rank 0 is "not placed"; hidden faces keep it.
class FaceRanking {
public:
    FaceRanking(std::vector<Edge> edges, std::vector<bool> visible, CSize e)
        : m_edges(std::move(edges)), m_visible(std::move(visible)), m_e(e),
          m_rank(m_edges.size(), 0), m_lifted(m_edges.size(), 0)
    {
    }

    std::vector<int> Order()
    {
        const int n = int(m_edges.size());
        for (int i = 0; i < n; ++i) {
            if (m_visible[size_t(i)])
                Place(i);
        }
        std::vector<int> order;
        for (int i = 0; i < n; ++i) {
            if (m_visible[size_t(i)])
                order.push_back(i);
        }
        // Stable, so faces of equal rank keep their index order and repaints do not flicker
        // between orders.
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_rank[size_t(a)] < m_rank[size_t(b)]; });
        return order;
    }

private:
    int& Rank(int f) { return m_rank[size_t(f)]; }

    void Place(int i)
    {
        const Edge& ei = m_edges[size_t(i)];
        for (int j = 0; j < i; ++j) {
            const Edge& ej = m_edges[size_t(j)];
            // Hidden faces have rank 0 and take no part. Edges joined end to start are neighbours
            // on the outline and are not compared.
            if (Rank(j) == 0 || ei.a == ej.b || ei.b == ej.a)
                continue;
            const int cmp = CompareEdges(ei, ej, m_e);
            if (cmp == 1 && Rank(i) == 0) {
                const int rj = Rank(j);
                Rank(i) = rj;
                for (int f = 0; f <= i - 2; ++f) {
                    if (Rank(f) >= rj)
                        ++Rank(f);
                }
            } else if (cmp == 1 && Rank(i) > Rank(j)) {
                // Face i is behind j but ranked above it. With i at 5 and j at 2, j rises by 4 to
                // 6, just past i. The mirrored case below lifts i past j in the same way.
                Lift(j, Rank(i) - Rank(j) + 1);
            } else if (cmp == 2 && Rank(i) == 0) {
                Rank(i) = m_next++;
            } else if (cmp == 2 && Rank(i) < Rank(j)) {
                Lift(i, Rank(j) - Rank(i) + 1);
            }
        }
        // No placed face gave this one a rank, so it takes the next counter value.
        if (Rank(i) == 0)
            Rank(i) = m_next++;
    }

    // Raises face k by `by`, and with it every face above k's old rank that
    // lies in front of it, depth first. Each face rises at most once per
    // lift, so faces in front of each other in a cycle cannot raise each
    // other without end.
    void Lift(int k, int by)
    {
        struct Frame {
            int face, oldRank, next;
        };
        std::fill(m_lifted.begin(), m_lifted.end(), 0);
        std::vector<Frame> stack;
        auto raise = [&](int f) {
            stack.push_back({f, Rank(f), 0});
            Rank(f) += by;
            // The counter rises with every raised face. The gaps this leaves do no harm, because
            // sorting only compares ranks.
            m_next += by;
            m_lifted[size_t(f)] = 1;
        };
        raise(k);
        const int limit = int(m_edges.size()) - 1;
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next >= limit) {
                stack.pop_back();
                continue;
            }
            // Advanced before raise() is called: its push_back may reallocate the stack and leave
            // `top` dangling, so nothing may use `top` after that call.
            const int m = top.next++;
            const int face = top.face, oldRank = top.oldRank;
            // The old rank is at least 1, so this also drops hidden and not yet placed faces,
            // whose rank is 0.
            if (m == face || m_lifted[size_t(m)] || Rank(m) <= oldRank)
                continue;
            if (CompareEdges(m_edges[size_t(m)], m_edges[size_t(face)], m_e) == 2)
                raise(m);
        }
    }

    std::vector<Edge> m_edges;
    std::vector<bool> m_visible;
    CSize m_e;
    std::vector<int> m_rank;
    std::vector<char> m_lifted;
    int m_next = 1;
};

} // namespace

// The kept order is checked against the gradient point alone. Code that changes points, counts or
// orientation flags must clear m_bFaceOrderValid, or the old order is painted. The returned
// reference is to the member, which the next rebuild overwrites.
const std::vector<int>& CSurface::FaceOrder()
{
    const CPoint g = m_settings.m_gradientPoint;
    if (m_bFaceOrderValid && m_faceOrderPoint == g)
        return m_faceOrder;
    const int faces = std::min(m_nPolygons, int(m_counts.size()));
    std::vector<Edge> edges(size_t(std::max(faces, 0)));
    std::vector<bool> visible(edges.size(), false);
    // Integer division drops the remainder: (2500, -999) becomes (2, 0). If both parts come out 0,
    // no edge turns, and the faces with flag 0 are the visible ones.
    const CPoint d(g.x / 1000, g.y / 1000);
    CSize e;
    size_t start = 0;
    for (int k = 0; k < faces; ++k) {
        const size_t n = size_t(std::max(m_counts[size_t(k)], 0));
        // Counts that run past the points end the scan; the faces from here on stay hidden.
        if (start + n > m_points.size())
            break;
        // The closing side of the first face serves as the extrusion vector for all faces. For
        // (0,0), (10,0), (14,3), (4,3) it is (4,3).
        if (k == 0 && n > 0)
            e = m_points[n - 1] - m_points[0];
        if (n >= 2) {
            Edge& edge = edges[size_t(k)];
            edge = {m_points[start], m_points[start + 1]};
            const CSize v = edge.b - edge.a;
            // The sign of a cross product, in 64 bits so that large coordinates cannot overflow.
            // With d = (2,0), an edge (0,5) gives 10 and is visible when its flag is set; (0,-5)
            // gives -10 and needs flag 0. Zero-length edges count as visible.
            const bool turns = LONGLONG(d.x) * v.cy - LONGLONG(d.y) * v.cx > 0;
            const int flag = size_t(k) < m_orientation.size() ? m_orientation[size_t(k)] : 0;
            visible[size_t(k)] = (v.cx == 0 && v.cy == 0) || turns == (flag != 0);
        }
        start += n;
    }
    m_faceOrder = FaceRanking(std::move(edges), std::move(visible), e).Order();
    m_faceOrderPoint = g;
    m_bFaceOrderValid = true;
    return m_faceOrder;
}

void CSurface::PaintFaces(CDC* pDC, const Outline& o)
{
    const int faces = int(o.counts.size());
    const int dash = m_settings.m_dashStyle;
    // Without orientation flags, or in other dash styles, there is no depth sorting: faces go out
    // in index order with the caller's brush and pen, hidden ones included.
    if (m_orientation.empty() || (dash != 1 && dash != 6)) {
        for (int k = 0; k < faces; ++k)
            pDC->Polygon(&o.points[size_t(o.starts[size_t(k)])], o.counts[size_t(k)]);
        return;
    }
    for (int face : FaceOrder()) {
        // The order is built from the document counts, while the outline's counts are cut to the
        // points there are, so an index may lie past its end.
        if (face < faces)
            PaintFace(pDC, o, face);
    }
}

void CSurface::PaintFace(CDC* pDC, const Outline& o, int face)
{
    const POINT* p = &o.points[size_t(o.starts[size_t(face)])];
    const int n = o.counts[size_t(face)];
    const CSettings& s = m_settings;
    const int flag = size_t(face) < m_orientation.size() ? m_orientation[size_t(face)] : 0;
    if (s.m_dashStyle == 6) {
        // Lit from the gradient point: toward white when the face turns to
        // it, toward black when it turns away.
        const CPoint g = s.m_gradientPoint;
        const double ax = n >= 4 ? double(p[3].x) - p[2].x : 0, ay = n >= 4 ? double(p[3].y) - p[2].y : 0;
        // The length is cut to whole pixels, so an edge shorter than one pixel gives 0 and the
        // face is filled unshaded, as is a face of fewer than four points.
        const double L = std::trunc(std::sqrt(ax * ax + ay * ay));
        double norm = std::sqrt(double(g.x) * g.x + double(g.y) * g.y);
        if (L == 0 || norm == 0) {
            pDC->Polygon(p, n);
            return;
        }
        if (flag == 1)
            norm = -norm;
        // The clamp is needed because of the truncated length: an edge of (1,1) has L = 1 instead
        // of 1.41, which can push the quotient past 1 and the colour out of range.
        const double c = std::clamp((g.y * ax + g.x * ay) / (norm * L), -1.0, 1.0);
        // For a channel of 100, c = 0.5 gives 177 and c = -0.5 gives 50.
        auto shade = [c](int v) { return c > 0 ? int(v + (255 - v) * c) : int(v * (1 + c)); };
        CBrush brush(RGB(shade(GetRValue(s.m_fillColor)), shade(GetGValue(s.m_fillColor)),
                         shade(GetBValue(s.m_fillColor))));
        CBrush* pOld = pDC->SelectObject(&brush);
        pDC->Polygon(p, n);
        pDC->SelectObject(pOld);
        return;
    }
    // Outlined faces; a face without a seam has its side edges painted over.
    CPen outline(PS_SOLID, 2, s.m_lineColor);
    CPen* pOld = pDC->SelectObject(&outline);
    pDC->Polygon(p, n);
    if (size_t(face) < m_seams.size() && m_seams[size_t(face)] == 0 && n >= 4) {
        CPen seam(PS_SOLID, 2, s.m_fillColor);
        pDC->SelectObject(&seam);
        pDC->MoveTo(p[2]);
        pDC->LineTo(p[1]);
        pDC->MoveTo(p[0]);
        pDC->LineTo(p[3]);
        // Puts the outline pen back before `seam` is destroyed at the end of this block, since GDI
        // does not delete a pen that is still selected.
        pDC->SelectObject(&outline);
    }
    pDC->SelectObject(pOld);
}

// -- Antialiased edges --

void CSurface::DrawAntialiasedEdges(const POINT* points, int count)
{
    if (!m_pDC || !m_pStyle || count < 2)
        return;
    m_crEdge = m_pStyle->m_lineColor & 0x00FFFFFF;
    m_pixels = m_pDC->BeginPixelAccess();
    // Sampled before any edge pixel is set, and after pixel access begins because ReadPixel uses
    // it. If the first point cannot be read, the colour is CLR_INVALID and no neighbour is shaded.
    if (m_nPerPixelBackground == 0)
        m_crBackground = ReadPixel(points[0].x, points[0].y);
    // The side of each edge away from the inside, from the rightmost vertex.
    int m = 0;
    for (int i = 1; i <= count - 2; ++i) {
        if (points[i].x > points[m].x)
            m = i;
    }
    const POINT prev = points[(m + count - 1) % count], next = points[(m + 1) % count];
    // For the square (0,0), (10,0), (10,10), (0,10), (0,0) the vertex is (10,0), with neighbours
    // at y 0 and 10, so `side` is false. The top edge then shades y - 1 and the right edge x + 1,
    // both outside.
    const bool side = prev.y > next.y;
    for (int i = 0; i + 1 < count; ++i) {
        const POINT p = points[i], q = points[i + 1];
        // An edge and its shaded neighbours outside the clip change nothing.
        const CRect box(std::min(p.x, q.x) - 1, std::min(p.y, q.y) - 1, std::max(p.x, q.x) + 2,
                        std::max(p.y, q.y) + 2);
        // The box has one pixel of margin for the neighbours, and one more at right and bottom
        // because rectangles exclude those sides.
        if (m_pixels.Direct() ? !m_pixels.Touches(box.left, box.top, box.right, box.bottom) : !m_pDC->RectVisible(&box))
            continue;
        // WalkEdge needs the longer axis as its main one, walked upward. Swapping the ends or the
        // axes mirrors the edge, so each swap negates the side.
        if (std::abs(q.y - p.y) < std::abs(q.x - p.x)) {
            if (p.x <= q.x)
                WalkEdge(p, q, side, false);
            else
                WalkEdge(q, p, !side, false);
        } else if (p.y <= q.y) {
            WalkEdge(p, q, !side, true);
        } else {
            WalkEdge(q, p, side, true);
        }
    }
    m_pixels = {};
}

// Midpoint stepping from p to q along x (or y), setting each pixel to the
// edge colour and mixing the neighbour across the edge by its distance.
void CSurface::WalkEdge(POINT p, POINT q, bool side, bool alongY)
{
    auto main = [&](int u, int v) { return alongY ? CPoint(v, u) : CPoint(u, v); };
    const int u0 = alongY ? p.y : p.x, v0 = alongY ? p.x : p.y;
    const int u1 = alongY ? q.y : q.x, v1 = alongY ? q.x : q.y;
    // A single point has no direction; leaving here also avoids a division by zero in k.
    if (u0 == u1 && v0 == v1) {
        PutEdgePixel(p.x, p.y, m_crEdge);
        return;
    }
    const LONGLONG du = LONGLONG(u1) - u0;
    LONGLONG dv = LONGLONG(v1) - v0;
    int step = 1;
    if (dv < 0) {
        dv = -dv;
        step = -1;
        side = !side;
    }
    const double k = 1.0 / (2.0 * std::sqrt(double(du) * du + double(dv) * dv));
    const int across = side ? step : -step;
    const double kSide = side ? -k : k;
    LONGLONG d = 2 * dv - du;
    int u = u0, v = v0;
    CPoint pixel = main(u, v);
    PutEdgePixel(pixel.x, pixel.y, m_crEdge);
    CPoint beside = main(u, v + across);
    ShadeNeighbour(beside.x, beside.y, 2.0 * double(du) * k);
    while (u < u1) {
        // Twice du times the gap between line and pixel. For du = 4, dv = 2 the first step moves
        // to v = 1 while the line is at 0.5, so distance is -4. Times k that is 0.447 pixels at
        // right angles, which is also how far the neighbour at v = 0 lies from the line.
        LONGLONG distance;
        if (d < 0) {
            distance = d + du;
            d += 2 * dv;
        } else {
            distance = d - du;
            d += 2 * (dv - du);
            v += step;
        }
        ++u;
        pixel = main(u, v);
        PutEdgePixel(pixel.x, pixel.y, m_crEdge);
        beside = main(u, v + across);
        ShadeNeighbour(beside.x, beside.y, double(distance) * kSide + 2.0 * double(du) * k);
    }
}

void CSurface::ShadeNeighbour(int x, int y, double t)
{
    if (t >= 0.8)
        return;
    // The background's share grows with distance: t = 0.447 gives 0.497, so a black edge on white
    // shades its neighbour to 126.
    const double s = std::min(std::abs(t / 0.9), 1.0);
    const COLORREF background = m_nPerPixelBackground ? ReadPixel(x, y) : m_crBackground;
    if (background == CLR_INVALID)
        return;
    auto mix = [s](int edge, int back) { return int(edge + (back - edge) * s); };
    PutEdgePixel(x, y,
                 RGB(mix(GetRValue(m_crEdge), GetRValue(background)),
                     mix(GetGValue(m_crEdge), GetGValue(background)),
                     mix(GetBValue(m_crEdge), GetBValue(background))));
}

void CSurface::PutEdgePixel(int x, int y, COLORREF color)
{
    // GDI clips its own pixels; direct access does not pass through it, so visibility has to be
    // tested before writing.
    if (!m_pixels.Direct())
        m_pDC->SetPixelV(x, y, color);
    else if (m_pixels.Visible(x, y))
        m_pixels.Put(x, y, color);
}

COLORREF CSurface::ReadPixel(int x, int y) const
{
    if (!m_pixels.Direct())
        return m_pDC->GetPixel(x, y);
    return m_pixels.Visible(x, y) ? m_pixels.Get(x, y) : CLR_INVALID;
}
