/*
 * Point geometry for drawing: holding a dragged point to a square or an angle, spline handles,
 * polygon and star outlines, and hit and bounding boxes. The functions keep no state and work on
 * the caller's points, whose arrays must be large enough for the indexes written.
 */
#include "view/tools/DrawGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

// The longer offset is cut to the shorter and keeps its side: from (0, 0), the point (30, -10)
// becomes (10, -10).
void ConstrainToSquare(POINT& p, const POINT& ref)
{
    const int ax = std::abs(p.x - ref.x), ay = std::abs(p.y - ref.y);
    if (ax >= ay)
        p.x = p.x <= ref.x ? ref.x - ay : ref.x + ay;
    else
        p.y = p.y <= ref.y ? ref.y - ax : ref.y + ax;
}

void ConstrainAngle(POINT& p, const POINT& ref)
{
    const int dx = ref.x - p.x, dy = ref.y - p.y;
    if (dx == 0 || dy == 0)
        return;
    const double r = std::sqrt(double(dx) * dx + double(dy) * dy);
    double theta = std::acos(dx / r);
    if (dy < 0)
        theta = -theta;
    // Rounds the angle to the nearest 15 degrees. Offsets dx 100 and dy 27 are about 15.1 degrees,
    // so k is 1 and the point lands 100 and 26 from ref.
    const int k = int(std::floor((theta + std::numbers::pi / 24) * 24 / 6.283185307));
    if (k % 3 != 0) {
        const double a = k * std::numbers::pi / 12;
        p.x = ref.x - int(std::cos(a) * r);
        p.y = ref.y - int(std::sin(a) * r);
        return;
    }
    // Multiples of 45 degrees are set without trigonometry, so a horizontal, vertical or diagonal
    // line is exact.
    const int m = std::max(std::abs(dx), std::abs(dy)) / 2;
    if (std::abs(dx) < m)
        p.x = ref.x;
    else if (std::abs(dy) >= m)
        ConstrainToSquare(p, ref);
    else
        p.y = ref.y;
}

// Even sums make both offsets even, and the square keeps them so, which puts the centre on a whole
// pixel: from (0, 0), (7, 4) becomes (8, 4), then (4, 4).
void ConstrainToEvenSquare(POINT& p, const POINT& ref)
{
    if ((ref.x + p.x) & 1)
        ++p.x;
    if ((ref.y + p.y) & 1)
        ++p.y;
    ConstrainToSquare(p, ref);
}

namespace {

long long Distance(const POINT& a, const POINT& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return std::llround(std::sqrt(dx * dx + dy * dy));
}

} // namespace

// c is the index of the last anchor; anchors stand three apart with two handles between. Anchors
// at x = 0, 30 and 90 give handles at 10, 20, 50 and 70. The handle before the last anchor is
// provisional: the call for the next anchor, with c + 3, rewrites it.
void ComputeSplineTangents(POINT* pts, int c)
{
    if (c < 6)
        return;
    const POINT A = pts[c - 6], B = pts[c - 3], C = pts[c];
    const long long d1 = Distance(A, B), d2 = Distance(B, C), s = d1 + d2;
    const long long tx = C.x - A.x, ty = C.y - A.y;
    // With every anchor on one spot the handles stay on it.
    const long long s3 = 3 * s;
    pts[c - 4] = POINT{LONG(B.x - DivideRound(tx * d1, s3)), LONG(B.y - DivideRound(ty * d1, s3))};
    pts[c - 2] = POINT{LONG(B.x + DivideRound(tx * d2, s3)), LONG(B.y + DivideRound(ty * d2, s3))};
    pts[c - 1] = POINT{LONG(C.x - DivideRound(2 * (C.x - B.x) - DivideRound(tx * d2, s), 3)),
                       LONG(C.y - DivideRound(2 * (C.y - B.y) - DivideRound(ty * d2, s), 3))};
    if (c == 6)
        pts[1] = POINT{LONG(A.x + DivideRound(2 * (B.x - A.x) - DivideRound(tx * d1, s), 3)),
                       LONG(A.y + DivideRound(2 * (B.y - A.y) - DivideRound(ty * d1, s), 3))};
}

namespace {

// Walks i = 0 .. n / 2 around the box's centre from the top, mirroring each
// point to n - i; odd indexes take the inner semi-axes.
void BuildRegularPoints(POINT* pts, int n, const POINT box[2], double innerRatio)
{
    // n + 1 points are written, the last equal to the first. For n = 4 in a box of 100 they are
    // (50, 0), (100, 50), (50, 100), (0, 50), (50, 0). A star needs an even n, or a point and its
    // mirror differ in parity.
    if (n < 1)
        return;
    const int w = std::abs(box[0].x - box[1].x), h = std::abs(box[0].y - box[1].y);
    const int cx = (box[0].x + box[1].x) / 2, cy = (box[0].y + box[1].y) / 2;
    for (int i = 0; i <= n / 2; ++i) {
        const double scale = (i % 2) ? innerRatio : 1.0;
        const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / n;
        const int dx = i == 0 ? 0 : int(std::cos(a) * (w / 2) * scale);
        const int y = cy + int(std::sin(a) * (h / 2) * scale);
        pts[i] = POINT{cx + dx, y};
        pts[n - i] = POINT{cx - dx, y};
    }
}

} // namespace

void BuildPolygonPoints(POINT* points, int n, const POINT box[2]) { BuildRegularPoints(points, n, box, 1.0); }

void BuildStarPoints(POINT* points, int count, const POINT box[2], double ratio)
{
    BuildRegularPoints(points, count, box, ratio);
}

double StarInnerRatio(int branches, int ratioIndex)
{
    if (ratioIndex != 0 || branches < 3)
        return ratioIndex * 0.1;
    const double n = 2.0 * branches;
    // Lines up the edges of facing points as in a regular star; five branches give about 0.382.
    return std::cos(4 * std::numbers::pi / n) / std::cos(2 * std::numbers::pi / n);
}

bool InSquareAround(const POINT& p, const POINT& centre, int half)
{
    // The right and bottom edges are excluded: half 3 around 10 covers 7 to 12.
    return p.x >= centre.x - half && p.x < centre.x + half && p.y >= centre.y - half && p.y < centre.y + half;
}

CRect PointsBox(const POINT* points, int last, int step, POINT with, int margin)
{
    CRect box(with.x, with.y, with.x, with.y);
    // last is itself included, and a step below 1 counts as 1 so that the loop ends.
    for (int i = 0; i <= last; i += std::max(step, 1)) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    box.InflateRect(margin, margin);
    return box;
}
