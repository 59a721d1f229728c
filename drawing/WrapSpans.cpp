// The text-wrap pieces that outlines share.
#include "drawing/WrapSpans.h"

#include <algorithm>

namespace wrapspan {

namespace {

CRect LineBounding(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

void Insert(SpanArray& spans, CRect r)
{
    const INT_PTR n = spans.GetSize();
    INT_PTR j = 0;
    while (j < n && spans[j].left <= r.left)
        ++j;
    if (j == n && (n == 0 || r.left > spans[n - 1].right)) {
        spans.Add(r);
        return;
    }
    if (j > 0 && spans[j - 1].right >= r.left) {
        CRect joined = LineBounding(spans[j - 1], r);
        if (j < n && joined.right >= spans[j].left) {
            joined = LineBounding(joined, spans[j]);
            spans.RemoveAt(j);
        }
        spans[j - 1] = joined;
    } else if (j < n && r.right >= spans[j].left) {
        spans[j] = LineBounding(spans[j], r);
    } else {
        spans.InsertAt(j, r);
    }
}

bool Crossing(const CRect& band, CPoint a, CPoint b, CRect& out)
{
    const int L = band.left, T = band.top, R = band.right, B = band.bottom;
    if (b.y - a.y < 100) {
        // Nearly horizontal: no division by its height.
        out.SetRect(std::max(L, std::min(a.x, b.x)), std::max(T, a.y),
                    std::min(R, std::max(a.x, b.x)), std::min(B, b.y));
        return out.left <= out.right;
    }
    const double s = double(b.x - a.x) / double(b.y - a.y);
    const bool cutTop = a.y < T, cutBottom = b.y > B;
    CPoint u = a, w = b;
    if (cutTop)
        u = CPoint(int(a.x + (T - a.y) * s + 0.5), T);
    if (cutBottom)
        w = CPoint(int(a.x + (B - a.y) * s + 0.5), B);
    auto onSide = [&](CPoint& end, int side) { end = CPoint(side, int(a.y + (side - a.x) / s)); };
    auto across = [](int p, int q, int side) { return (p < side && q > side) || (p > side && q < side); };
    if (!cutTop && !cutBottom) {
        if (u.x < L && w.x > L)
            onSide(u, L);
        else if (w.x < L && u.x > L)
            onSide(w, L);
        else if (u.x > R && w.x < R)
            onSide(u, R);
        else if (w.x > R && u.x < R)
            onSide(w, R);
    } else if (cutTop != cutBottom) {
        CPoint& end = cutTop ? u : w;
        const CPoint& other = cutTop ? w : u;
        if ((end.x < L && other.x > L) || (end.x > R && other.x < R))
            onSide(end, end.x < L ? L : R);
    } else if (across(u.x, w.x, R)) {
        onSide(u.x > R ? u : w, R);
    } else if (across(u.x, w.x, L)) {
        onSide(u.x < L ? u : w, L);
    }
    out.SetRect(std::min(u.x, w.x), std::min(u.y, w.y), std::max(u.x, w.x), std::max(u.y, w.y));
    return true;
}

} // namespace wrapspan
