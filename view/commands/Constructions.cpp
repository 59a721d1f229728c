#include "view/commands/Constructions.h"

#include "drawing/Geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

double Hypot(double a, double b)
{
    if (b == 0)
        return std::fabs(a);
    const double q = a / b;
    return std::fabs(b) * std::sqrt(q * q + 1);
}

BOOL PointNearRect(int x1, int y1, int x2, int y2, int x, int y)
{
    const long long left = std::min(x1, x2) - 100LL, right = std::max(x1, x2) + 100LL;
    const long long top = std::min(y1, y2) - 100LL, bottom = std::max(y1, y2) + 100LL;
    return x >= left && x <= right && y >= top && y <= bottom;
}

namespace construction {
namespace {

// A double truncated towards zero into a coordinate; false for a value that is not one (infinite, not a number
// or out of range), which the caller then leaves undrawn.
bool ConsToCoordinate(double v, LONG* out)
{
    if (!std::isfinite(v) || v >= double(INT_MAX) || v <= -double(INT_MAX))
        return false;
    *out = LONG(v);
    return true;
}

bool ConsToPoint(double x, double y, POINT* p)
{
    POINT q;
    if (!ConsToCoordinate(x, &q.x) || !ConsToCoordinate(y, &q.y))
        return false;
    *p = q;
    return true;
}

// The integer middle, halves truncated towards zero.
POINT ConsMiddle(POINT a, POINT b) { return POINT{LONG((LONGLONG(a.x) + b.x) / 2), LONG((LONGLONG(a.y) + b.y) / 2)}; }

bool ConsSame(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

double ConsLength(double x, double y) { return Hypot(x, y); }

void ConsAddSegment(std::vector<Element>& out, double x1, double y1, double x2, double y2, COLORREF colour, int dash)
{
    Element e;
    POINT a, b;
    if (!ConsToPoint(x1, y1, &a) || !ConsToPoint(x2, y2, &b) || ConsSame(a, b))
        return;
    e.kind = Element::kSegment;
    e.points = {a, b};
    e.colour = colour;
    e.dash = dash;
    out.push_back(std::move(e));
}

void ConsAddCircle(std::vector<Element>& out, double cx, double cy, double r, COLORREF colour, int dash)
{
    Element e;
    LONG radius = 0;
    if (!ConsToPoint(cx, cy, &e.centre) || !ConsToCoordinate(r, &radius) || radius <= 0)
        return;
    e.kind = Element::kCircle;
    e.radius = radius;
    e.colour = colour;
    e.dash = dash;
    out.push_back(std::move(e));
}

} // namespace

std::vector<Element> PerpendicularBisector(POINT p1, POINT p2)
{
    std::vector<Element> out;
    if (ConsSame(p1, p2))
        return out;
    const POINT m = ConsMiddle(p1, p2);
    const double vx = double(p2.x) - m.x, vy = double(p2.y) - m.y;
    ConsAddSegment(out, m.x + vy, m.y - vx, m.x - vy, m.y + vx, kRed, 2);
    return out;
}

std::vector<Element> SegmentCircle(POINT p1, POINT p2)
{
    std::vector<Element> out;
    if (ConsSame(p1, p2))
        return out;
    const POINT m = ConsMiddle(p1, p2);
    ConsAddCircle(out, m.x, m.y, std::trunc(Hypot(double(p1.x) - m.x, double(p1.y) - m.y)), kRed, 2);
    return out;
}

std::vector<Element> AngleBisectors(POINT p1, POINT p2, POINT q1, POINT q2)
{
    std::vector<Element> out;
    const double ux = double(p2.x) - p1.x, uy = double(p2.y) - p1.y;
    const double vx = double(q2.x) - q1.x, vy = double(q2.y) - q1.y;
    const double lu = ConsLength(ux, uy), lv = ConsLength(vx, vy);
    POINT i;
    if (lu == 0 || lv == 0 || IntersectLines(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, &i) != 1)
        return out;
    const double k = 0.5 * lu / lv;
    const double ax = std::trunc(0.5 * ux), ay = std::trunc(0.5 * uy);
    const double bx = std::trunc(k * vx), by = std::trunc(k * vy);
    ConsAddSegment(out, i.x - (ax + bx), i.y - (ay + by), i.x + (ax + bx), i.y + (ay + by), kRed, 3);
    ConsAddSegment(out, i.x - (ax - bx), i.y - (ay - by), i.x + (ax - bx), i.y + (ay - by), kRed, 3);
    return out;
}

std::vector<Element> TriangleElements(const POINT triangle[3])
{
    std::vector<Element> out;
    const auto P = [&](int k) { return triangle[((k % 3) + 3) % 3]; };
    // Side k runs from P(k + 1) to P(k + 2).
    struct Side {
        double dx, dy, length, slope; // slope of its perpendicular, kVerticalSlope for a horizontal side
        POINT middle;
    } side[3];
    for (int k = 0; k < 3; ++k) {
        Side& s = side[k];
        s.dx = double(P(k + 2).x) - P(k + 1).x;
        s.dy = double(P(k + 2).y) - P(k + 1).y;
        s.length = ConsLength(s.dx, s.dy);
        s.slope = s.dy == 0 ? kVerticalSlope : -s.dx / s.dy;
        s.middle = ConsMiddle(P(k + 1), P(k + 2));
    }
    // 1. The circumscribed circle about the crossing of two perpendicular bisectors.
    POINT o;
    if (side[0].length > 0 && side[1].length > 0 &&
        IntersectSlopeLines(side[0].middle.x, side[0].middle.y, side[0].slope, side[1].middle.x, side[1].middle.y,
                            side[1].slope, &o) == 1)
        ConsAddCircle(out, o.x, o.y, std::trunc(Hypot(double(P(0).x) - o.x, double(P(0).y) - o.y)), kRed, 2);

    // 2. At V = P(k + 2), where sides k and k + 1 meet: the internal bisector drawn to the opposite side, and the
    // external one kept for the excentres.
    struct Bisector {
        bool valid = false;
        POINT v{0, 0};
        double ix = 0, iy = 0; // internal direction
        double ex = 0, ey = 0; // external direction
    } at[3];
    for (int k = 0; k < 3; ++k) {
        const Side& a = side[k];
        const Side& c = side[(k + 1) % 3];
        if (a.length == 0 || c.length == 0)
            continue;
        const double scale = 0.5 * a.length / c.length;
        const double ax = std::trunc(a.dx * 0.5), ay = std::trunc(a.dy * 0.5);
        const double cx = std::trunc(c.dx * scale), cy = std::trunc(c.dy * scale);
        Bisector& b = at[k];
        b.v = P(k + 2);
        b.ix = ax - cx, b.iy = ay - cy;
        b.ex = ax + cx, b.ey = ay + cy;
        b.valid = (b.ix != 0 || b.iy != 0) && (b.ex != 0 || b.ey != 0);
    }
    const auto lineCross = [](POINT v, double dx, double dy, POINT w, double fx, double fy, POINT* cross) {
        POINT v2, w2;
        return ConsToPoint(v.x + dx, v.y + dy, &v2) && ConsToPoint(w.x + fx, w.y + fy, &w2) &&
               IntersectLines(v.x, v.y, v2.x, v2.y, w.x, w.y, w2.x, w2.y, cross) == 1;
    };
    for (int k = 0; k < 3; ++k) {
        const Bisector& b = at[k];
        POINT foot;
        // The side opposite P(k + 2) is side k + 2, from P(k) to P(k + 1).
        if (b.valid && side[(k + 2) % 3].length > 0 &&
            lineCross(b.v, b.ix, b.iy, P(k), double(P(k + 1).x) - P(k).x, double(P(k + 1).y) - P(k).y, &foot))
            ConsAddSegment(out, b.v.x, b.v.y, foot.x, foot.y, kBlue, 3);
    }
    // 3. The excentres: the external bisectors at two vertices cross at the centre of the excircle touching the
    // side between those vertices. The vertex of bisector k is P(k + 2); bisectors k and k + 1 meet over the side
    // from P(k + 2) to P(k + 3), side k + 1.
    std::vector<POINT> excentres;
    std::vector<int> excentreSide;
    for (int k = 0; k < 3; ++k) {
        const Bisector& b1 = at[k];
        const Bisector& b2 = at[(k + 1) % 3];
        POINT e;
        if (b1.valid && b2.valid && lineCross(b1.v, b1.ex, b1.ey, b2.v, b2.ex, b2.ey, &e)) {
            excentres.push_back(e);
            excentreSide.push_back((k + 1) % 3);
        }
    }
    if (excentres.size() == 3) {
        Element e;
        e.kind = Element::kClosedLine;
        e.points = excentres;
        e.colour = kBlue;
        e.dash = 1;
        out.push_back(std::move(e));
    }
    // 4. Each excircle's radius is the excentre's distance to its side's line.
    const auto distance = [&](POINT e, int k) {
        const Side& s = side[k];
        const POINT on = P(k + 1);
        double nx = 0, ny = 1;
        if (s.dy != 0) {
            const double len = std::sqrt(s.slope * s.slope + 1);
            nx = 1 / len, ny = s.slope / len;
        }
        return std::trunc(std::fabs((double(e.x) - on.x) * nx + (double(e.y) - on.y) * ny));
    };
    for (size_t i = 0; i < excentres.size(); ++i)
        if (side[excentreSide[i]].length > 0)
            ConsAddCircle(out, excentres[i].x, excentres[i].y, distance(excentres[i], excentreSide[i]), kGreen, 0);
    // 5. The inscribed circle about the crossing of two internal bisectors, touching side 2 (through P(0)).
    POINT incentre;
    if (at[0].valid && at[1].valid && side[2].length > 0 &&
        lineCross(at[0].v, at[0].ix, at[0].iy, at[1].v, at[1].ix, at[1].iy, &incentre))
        ConsAddCircle(out, incentre.x, incentre.y, distance(incentre, 2), kMagenta, 0);
    return out;
}

namespace {

// The contact points of the tangents from outside point p to the circle (c, r): the crossings of the circle with
// the circle on c-p as diameter.
int ConsTangentContacts(POINT c, double r, POINT p, POINT* t1, POINT* t2)
{
    const POINT m = ConsMiddle(c, p);
    const double half = Hypot(double(p.x) - c.x, double(p.y) - c.y) / 2;
    if (r <= 0 || half <= 0)
        return 0;
    return IntersectCircles(c.x, c.y, r, m.x, m.y, half, t1, t2);
}

// The tangent of the second circle's construction: the contact on the first circle is where the ray c1 -> t
// meets it (the point of the two nearer t); the contact on the second circle is the foot of c2 on the parallel
// through it to t -> c2.
void ConsAddTangent(std::vector<Element>& out, POINT c1, double r1, POINT c2, POINT t, COLORREF colour, int dash)
{
    POINT a, b;
    if (IntersectLineCircle(c1.x, c1.y, r1, c1.x, c1.y, t.x, t.y, &a, &b) == 0)
        return;
    // External tangents touch on t's side of c1; internal ones too, t lying beyond the contact.
    const auto d2 = [](POINT p, POINT q) {
        const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
        return dx * dx + dy * dy;
    };
    const POINT k1 = d2(a, t) <= d2(b, t) ? a : b;
    POINT direction;
    if (!ConsToPoint(double(k1.x) + (double(c2.x) - t.x), double(k1.y) + (double(c2.y) - t.y), &direction))
        return;
    POINT k2;
    if (ConsSame(direction, k1) || !PerpendicularFoot(k1.x, k1.y, direction.x, direction.y, c2.x, c2.y, &k2))
        return;
    ConsAddSegment(out, k1.x, k1.y, k2.x, k2.y, colour, dash);
}

} // namespace

std::vector<Element> CommonTangents(POINT c1, double r1, POINT c2, double r2)
{
    std::vector<Element> out;
    const double d = Hypot(double(c2.x) - c1.x, double(c2.y) - c1.y);
    if (!(r1 > 0) || !(r2 > 0) || d == 0 || !std::isfinite(r1) || !std::isfinite(r2))
        return out;
    // 1. The line of centres between its outermost crossings with the circles.
    POINT q[4];
    const int n1 = IntersectLineCircle(c1.x, c1.y, r1, c1.x, c1.y, c2.x, c2.y, &q[0], &q[1]);
    const int n2 = IntersectLineCircle(c2.x, c2.y, r2, c1.x, c1.y, c2.x, c2.y, &q[2], &q[3]);
    if (n1 > 0 && n2 > 0) {
        // Along the line from c1 to c2: the smallest and the largest projection.
        const double ux = (double(c2.x) - c1.x) / d, uy = (double(c2.y) - c1.y) / d;
        int low = 0, high = 0;
        for (int i = 1; i < 4; ++i) {
            const double t = (double(q[i].x) - c1.x) * ux + (double(q[i].y) - c1.y) * uy;
            if (t < (double(q[low].x) - c1.x) * ux + (double(q[low].y) - c1.y) * uy)
                low = i;
            if (t > (double(q[high].x) - c1.x) * ux + (double(q[high].y) - c1.y) * uy)
                high = i;
        }
        ConsAddSegment(out, q[low].x, q[low].y, q[high].x, q[high].y, kGrey, 2);
    }
    // 2. External tangents. Equal circles: the parallels to the line of centres at the radius.
    if (std::fabs(r1 - r2) < 0.5) {
        const double nx = -(double(c2.y) - c1.y) / d * r1, ny = (double(c2.x) - c1.x) / d * r1;
        ConsAddSegment(out, c1.x + nx, c1.y + ny, c2.x + nx, c2.y + ny, kRed, 0);
        ConsAddSegment(out, c1.x - nx, c1.y - ny, c2.x - nx, c2.y - ny, kRed, 0);
    } else if (d > std::fabs(r1 - r2)) {
        // From the smaller circle's centre, the tangents to the circle of radius r_big - r_small about the big one.
        const bool firstBig = r1 > r2;
        const POINT big = firstBig ? c1 : c2, small = firstBig ? c2 : c1;
        const double rBig = firstBig ? r1 : r2;
        POINT t[2];
        const int n = ConsTangentContacts(big, std::fabs(r1 - r2), small, &t[0], &t[1]);
        for (int i = 0; i < n && i < 2; ++i)
            ConsAddTangent(out, big, rBig, small, t[i], kRed, 0);
    }
    // 3. Touching circles: the tangent at the contact point; circles apart: the internal tangents.
    const double apart = d - (r1 + r2);
    if (std::fabs(apart) < 1) {
        const double ux = (double(c2.x) - c1.x) / d, uy = (double(c2.y) - c1.y) / d;
        const double px = c1.x + ux * r1, py = c1.y + uy * r1;
        const double half = std::min(r1, r2);
        ConsAddSegment(out, px - uy * half, py + ux * half, px + uy * half, py - ux * half, kRed, 0);
    } else if (apart > 0) {
        POINT t[2];
        const int n = ConsTangentContacts(c1, r1 + r2, c2, &t[0], &t[1]);
        for (int i = 0; i < n && i < 2; ++i)
            ConsAddSegment(out, c2.x, c2.y, t[i].x, t[i].y, kGrey, 2);
        for (int i = 0; i < n && i < 2; ++i)
            ConsAddTangent(out, c1, r1, c2, t[i], kRed, 0);
    }
    return out;
}

// --- Shape operations --------------------------------------------------------------------------------------------

namespace {

struct ConsCrossing {
    POINT p;
    int edge[2];  // edge of the first and of the second outline
    double t[2];  // position along that edge, 0 at its start
};

double ConsSignedArea(const std::vector<POINT>& pts)
{
    double sum = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const POINT a = pts[i], b = pts[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum / 2;
}

// Even-odd test against a closed outline.
bool ConsInside(const std::vector<POINT>& poly, double x, double y)
{
    bool in = false;
    for (size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

double ConsParam(POINT a, POINT b, POINT p)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    return len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
}

// A piece of one outline between two crossings (ids in the order along the first outline).
struct ConsFragment {
    int from, to;
    std::vector<POINT> points; // from's point, the outline's vertices, to's point
    bool used = false;
};

// The fragments of outline `which` (0 first, 1 second) between its consecutive crossings; a closed outline also
// has the one from its last crossing round to its first.
std::vector<ConsFragment> ConsFragments(const Outline& o, int which, const std::vector<ConsCrossing>& cross)
{
    std::vector<int> order(cross.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const ConsCrossing &ca = cross[size_t(a)], &cb = cross[size_t(b)];
        return ca.edge[which] != cb.edge[which] ? ca.edge[which] < cb.edge[which] : ca.t[which] < cb.t[which];
    });
    const int n = int(o.points.size());
    const int k = int(order.size());
    std::vector<ConsFragment> out;
    for (int i = 0; i < k; ++i) {
        if (!o.closed && i == k - 1)
            break;
        const ConsCrossing& s = cross[size_t(order[size_t(i)])];
        const ConsCrossing& e = cross[size_t(order[size_t((i + 1) % k)])];
        ConsFragment f{order[size_t(i)], order[size_t((i + 1) % k)], {s.p}};
        int count = ((e.edge[which] - s.edge[which]) % n + n) % n;
        if (count == 0 && !(e.edge[which] == s.edge[which] && e.t[which] > s.t[which]))
            count = n;
        for (int v = 1; v <= count; ++v) {
            const POINT q = o.points[size_t((s.edge[which] + v) % n)];
            if (!ConsSame(q, f.points.back()))
                f.points.push_back(q);
        }
        if (!ConsSame(e.p, f.points.back()))
            f.points.push_back(e.p);
        if (f.points.size() < 2)
            f.points.push_back(e.p);
        out.push_back(std::move(f));
    }
    return out;
}

bool ConsFragmentInside(const ConsFragment& f, const std::vector<POINT>& other)
{
    const POINT a = f.points[0], b = f.points[1];
    return ConsInside(other, (double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2);
}

ConsFragment ConsReversed(ConsFragment f)
{
    std::reverse(f.points.begin(), f.points.end());
    std::swap(f.from, f.to);
    return f;
}

// Chains the fragments into closed outlines: each continues with an unused fragment that starts where it ends,
// one of the other outline first.
std::vector<std::vector<POINT>> ConsLink(std::vector<ConsFragment> first, std::vector<ConsFragment> second)
{
    std::vector<std::vector<POINT>> loops;
    std::vector<std::pair<ConsFragment*, int>> all; // with its outline, 0 or 1
    std::multimap<int, ConsFragment*> starting[2];
    for (int side = 0; side < 2; ++side)
        for (auto& f : side == 0 ? first : second) {
            all.emplace_back(&f, side);
            starting[side].emplace(f.from, &f);
        }
    const auto take = [&](int side, int at) -> ConsFragment* {
        for (auto [it, end] = starting[side].equal_range(at); it != end; ++it)
            if (!it->second->used)
                return it->second;
        return nullptr;
    };
    for (auto [start, startSide] : all) {
        if (start->used)
            continue;
        std::vector<POINT> loop;
        ConsFragment* f = start;
        int side = startSide;
        bool closed = false;
        for (size_t guard = 0; f && guard <= all.size(); ++guard) {
            f->used = true;
            loop.insert(loop.end(), f->points.begin(), f->points.end() - 1);
            if (f->to == start->from) {
                closed = true;
                break;
            }
            ConsFragment* next = take(1 - side, f->to);
            if (next)
                side = 1 - side;
            else
                next = take(side, f->to);
            f = next;
        }
        if (closed && loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace

double OutlineArea(const std::vector<POINT>& points) { return std::fabs(ConsSignedArea(points)); }

OperationResult ShapeOperation(const Outline& firstIn, const Outline& secondIn, int operation)
{
    OperationResult result;
    Outline a = firstIn, b = secondIn;
    // Repeated points make edges of length 0, which cross nothing.
    for (Outline* o : {&a, &b}) {
        auto& p = o->points;
        p.erase(std::unique(p.begin(), p.end(), [](POINT x, POINT y) { return ConsSame(x, y); }), p.end());
        while (o->closed && p.size() > 1 && ConsSame(p.front(), p.back()))
            p.pop_back();
    }
    if (a.points.size() < 2 || b.points.size() < 2 || (!a.closed && !b.closed))
        return result;
    if (a.closed && a.points.size() < 3)
        return result;
    if (b.closed && b.points.size() < 3)
        return result;
    // Both closed outlines turn the same way, so that the fragments chain forwards.
    if (a.closed && b.closed && (ConsSignedArea(a.points) > 0) != (ConsSignedArea(b.points) > 0))
        std::reverse(b.points.begin(), b.points.end());

    // Every edge of the first outline against every edge of the second.
    const int na = int(a.points.size()), nb = int(b.points.size());
    const int ea = a.closed ? na : na - 1, eb = b.closed ? nb : nb - 1;
    std::vector<CRect> boxes(static_cast<size_t>(eb));
    for (int j = 0; j < eb; ++j) {
        const POINT p = b.points[size_t(j)], q = b.points[size_t((j + 1) % nb)];
        boxes[size_t(j)] = CRect(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
    }
    std::vector<ConsCrossing> cross;
    for (int i = 0; i < ea; ++i) {
        const POINT p1 = a.points[size_t(i)], p2 = a.points[size_t((i + 1) % na)];
        const LONG left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
        const LONG top = std::min(p1.y, p2.y), bottom = std::max(p1.y, p2.y);
        for (int j = 0; j < eb; ++j) {
            const CRect& box = boxes[size_t(j)];
            if (box.right < left || box.left > right || box.bottom < top || box.top > bottom)
                continue;
            const POINT q1 = b.points[size_t(j)], q2 = b.points[size_t((j + 1) % nb)];
            POINT at;
            if (!SegmentsIntersect(p1, p2, q1, q2) ||
                IntersectLines(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, &at) != 1)
                continue;
            // A crossing at a shared vertex is met on both edges: kept once.
            bool seen = false;
            for (const ConsCrossing& c : cross)
                seen = seen || ConsSame(c.p, at);
            if (!seen)
                cross.push_back(ConsCrossing{at, {i, j}, {ConsParam(p1, p2, at), ConsParam(q1, q2, at)}});
        }
    }
    result.crossings = int(cross.size());
    if (cross.size() < 2) {
        result.join = operation == kDifference;
        return result;
    }

    std::vector<ConsFragment> fa = ConsFragments(a, 0, cross), fb = ConsFragments(b, 1, cross);
    const auto keep = [](const std::vector<ConsFragment>& from, const std::vector<POINT>& other, bool inside,
                         bool reverse) {
        std::vector<ConsFragment> kept;
        for (const ConsFragment& f : from)
            if (ConsFragmentInside(f, other) == inside)
                kept.push_back(reverse ? ConsReversed(f) : f);
        return kept;
    };
    const auto append = [&](std::vector<std::vector<POINT>> loops) {
        for (auto& l : loops)
            result.outlines.push_back(std::move(l));
    };
    if (!a.closed || !b.closed) {
        // An open line cuts the closed outline into pieces: the closed outline's fragments chained through the
        // line's chords inside it, each chord walked once each way.
        if (operation != kCutOut && operation != kIntersection)
            return result;
        const Outline& closed = a.closed ? a : b;
        std::vector<ConsFragment>& rim = a.closed ? fa : fb;
        std::vector<ConsFragment> chords = keep(a.closed ? fb : fa, closed.points, true, false);
        std::vector<ConsFragment> both = chords;
        for (const ConsFragment& c : chords)
            both.push_back(ConsReversed(c));
        append(ConsLink(rim, both));
        return result;
    }
    switch (operation) {
    case kIntersection:
        append(ConsLink(keep(fa, b.points, true, false), keep(fb, a.points, true, false)));
        break;
    case kUnion: {
        auto loops = ConsLink(keep(fa, b.points, false, false), keep(fb, a.points, false, false));
        // The outer outline: the one enclosing the most.
        auto outer = std::max_element(loops.begin(), loops.end(), [](const auto& x, const auto& y) {
            return OutlineArea(x) < OutlineArea(y);
        });
        if (outer != loops.end())
            result.outlines.push_back(*outer);
        break;
    }
    case kDifference:
        append(ConsLink(keep(fa, b.points, false, false), keep(fb, a.points, true, true)));
        break;
    case kCutOut:
        append(ConsLink(keep(fa, b.points, true, false), keep(fb, a.points, true, false)));
        append(ConsLink(keep(fa, b.points, false, false), keep(fb, a.points, true, true)));
        append(ConsLink(keep(fb, a.points, false, false), keep(fa, b.points, true, true)));
        break;
    default: break;
    }
    return result;
}

} // namespace construction
