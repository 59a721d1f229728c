// The text-wrap pieces that outlines share.
#include "drawing/WrapSpans.h"

#include <algorithm>
#include <utility>

namespace wrapspan {

namespace {

CRect LineBounding(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

// Relies on the list being ordered already: j becomes the first span starting right of r, so only
// the spans at j - 1 and j are tested. With 0-10 and 20-30 in the list, inserting 8-22 gives j =
// 1; r reaches 0-10, the union 0-22 reaches 20-30, and one span 0-30 is left.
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
            // Removing at j leaves index j - 1 valid for the assignment below.
            spans.RemoveAt(j);
        }
        spans[j - 1] = joined;
    } else if (j < n && r.right >= spans[j].left) {
        spans[j] = LineBounding(spans[j], r);
    } else {
        spans.InsertAt(j, r);
    }
}

// Needs a.y <= b.y and an edge that meets the band's height; AddEdge sees to both. The edge is cut
// at top and bottom first, then at a side, and the answer is the box round what remains: in a wide
// band from 100 to 200, the edge (0, 0)-(300, 300) gives (100, 100)-(200, 200).
bool Crossing(const CRect& band, CPoint a, CPoint b, CRect& out)
{
    const int L = band.left, T = band.top, R = band.right, B = band.bottom;
    if (b.y - a.y < 100) {
        // Nearly horizontal: no division by its height.
        out.SetRect(std::max(L, std::min(a.x, b.x)), std::max(T, a.y),
                    std::min(R, std::max(a.x, b.x)), std::min(B, b.y));
        return out.left <= out.right;
    }
    // Change of x per unit of height, 0 for a vertical edge. onSide divides by it, which works
    // because it is called only when the ends lie strictly on opposite sides of a limit.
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
        // Only the end already cut at the top or bottom is moved to the side; the other keeps its
        // place.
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
    // A steep edge answers true even when its stretch lies wholly beside the band; AddEdge drops
    // far ones when dropFar is set.
    return true;
}

// IntersectRect needs a common area, so a line that merely touches the rectangle does not meet it.
bool MeetsObject(int mode, int d, const CRect& object, const CRect& line)
{
    CRect common;
    if (mode == 6 && !common.IntersectRect(object, line))
        return false;
    const CRect widened(object.left - d, object.top, object.right + d, object.bottom);
    return common.IntersectRect(widened, line) != FALSE;
}

void AddEdge(const CRect& line, CPoint a, CPoint b, const EdgeRules& rules, SpanArray& spans,
             int& lowest)
{
    if (a == b)
        return;
    // Crossing and the tests below take a as the upper end.
    if (a.y > b.y)
        std::swap(a, b);
    const int d = rules.d;
    CRect r;
    if (a.y > line.bottom || b.y < line.top) {
        // Only the foot of the outline reaches a line that starts just below it.
        if (!rules.lowestPiece || b.y != rules.lowestY || b.y >= line.top ||
            line.top - b.y >= d)
            return;
        // With d = 300, a foot at 900 reaches a line that starts at 1000, and the piece takes the
        // line's full height.
        r.SetRect(b.x - d, line.top, b.x + d, line.bottom);
    } else {
        if (!Crossing(line, a, b, r))
            return;
        // A stretch beside the line, farther than the distance, does not
        // touch it: a line inside the outline then crosses nothing.
        if (rules.dropFar && (r.right + d < line.left || r.left - d > line.right))
            return;
    }
    // An empty rectangle intersects nothing, so flat and vertical pieces get one unit of
    // thickness.
    if (r.Height() == 0)
        ++r.bottom;
    if (r.Width() == 0)
        ++r.right;
    if (r.bottom != line.bottom && r.bottom >= lowest)
        lowest = r.bottom;
    Insert(spans, r);
}

int Sides(SpanArray& pieces, const CRect& line, int d, int mode, bool leftInside, bool rightInside)
{
    const int L = line.left, R = line.right;
    CRect only(line);
    if (mode != 2)
        only.left = leftInside ? L : std::max(L, pieces[0].left - d);
    if (mode != 1)
        only.right = rightInside ? R : std::min(R, pieces[pieces.GetSize() - 1].right + d);
    // Cleared only after both limits have been read from the pieces.
    pieces.RemoveAll();
    if (only.left > R || only.right < L)
        return 0;
    pieces.Add(only);
    return mode == 4 ? 4 : 3;
}

int Around(const SpanArray& pieces, const CRect& line, int d, bool emptyGapsCount,
           const InsideTest& inside, SpanArray* pOut)
{
    const int L = line.left, T = line.top, R = line.right, B = line.bottom;
    const INT_PTR n = pieces.GetSize();
    // One allocation: the walk adds at most one span per gap.
    SpanArray around;
    around.SetSize(n + 1);
    around.RemoveAll();
    if (!inside) {
        for (INT_PTR i = 0; i < n; ++i) {
            CRect r(pieces[i].left - d, pieces[i].top, pieces[i].right + d, pieces[i].bottom);
            around.Add(r);
        }
    }
    int outside = 0;
    for (INT_PTR k = 0; inside && k <= n; ++k) {
        const int gl = k == 0 ? L : pieces[k - 1].right;
        const int gr = k == n ? R : pieces[k].left;
        const bool empty = emptyGapsCount ? gl >= gr : gl > gr;
        // A skipped gap leaves the outside count as it was.
        if (empty && !emptyGapsCount)
            continue;
        if (!empty && inside(CPoint((gl + gr) / 2, (T + B) / 2))) {
            CRect r(k == 0 ? L : pieces[k - 1].left - d, T, k == n ? R : pieces[k].right + d, B);
            around.Add(r);
            outside = 0;
        } else if (++outside == 2) {
            // The count cannot reach 2 at k = 0, so piece k - 1 exists.
            CRect r(pieces[k - 1].left - d, T, pieces[k - 1].right + d, B);
            around.Add(r);
            // The gap just tested also counts as the first outside gap of the next piece.
            outside = 1;
        }
    }
    // Tidied: from the first span that reaches the line to the last that
    // starts within it, overlapping neighbours joined.
    INT_PTR i = 0;
    while (i < around.GetSize() && around[i].right < L)
        ++i;
    // pOut may be the pieces themselves, so it is written only once the walk has finished reading
    // them.
    SpanArray& result = *pOut;
    result.RemoveAll();
    for (; i < around.GetSize() && around[i].left <= R; ++i) {
        CRect r = around[i], common;
        // Spans that merely touch share no area and stay separate.
        if (!result.IsEmpty() && common.IntersectRect(result[result.GetSize() - 1], r)) {
            CRect& last = result[result.GetSize() - 1];
            last.SetRect(last.left, T, std::max(last.right, r.right), B);
        } else {
            result.Add(r);
        }
    }
    return result.IsEmpty() ? 0 : 3;
}

int Inside(SpanArray& spans, const CRect& line, int d, int m, int lowest, const InsideTest& inside)
{
    const int L = line.left, T = line.top, R = line.right, B = line.bottom;
    while (!spans.IsEmpty() && spans[0].right + d < L)
        spans.RemoveAt(0);
    while (!spans.IsEmpty() && spans[spans.GetSize() - 1].left - d > R)
        spans.RemoveAt(spans.GetSize() - 1);
    if (spans.IsEmpty())
        return 0;
    // The walk reads the pieces while the result is gathered apart.
    SpanArray out;
    out.SetSize(spans.GetSize() + 1);
    out.RemoveAll();
    // A piece of the outline that reaches the bottom of the line has text
    // below the lowest obstacle only.
    auto addSpan = [&](CRect r) {
        // Without a lowest value, the text starts 500 units below the piece's own top. r is a
        // copy, so the piece being walked keeps its top.
        if (r.bottom == B)
            r.top = lowest != kNoLowest ? lowest : r.top + 500;
        out.Add(r);
    };
    const INT_PTR n = spans.GetSize();
    int outside = 0;
    for (INT_PTR k = 0; k <= n; ++k) {
        const int gl = k == 0 ? L : spans[k - 1].right + m;
        const int gr = k == n ? R : spans[k].left - m;
        if (gl < gr) {
            CRect gap(gl, T, gr, B);
            if (inside(CPoint((gl + gr) / 2, (T + B) / 2))) {
                out.Add(gap);
                outside = 0;
            } else if (++outside == 2) {
                outside = 0;
                addSpan(spans[k - 1]);
            }
        } else if (k == 0 && spans[0].right + m > L) {
            // The first piece, widened by m, covers the line's left end: there is no gap to test,
            // and the piece itself becomes a span. The branch for k == n does the same at the
            // right end.
            addSpan(CRect(spans[0].left, spans[0].top, spans[0].right + m, spans[0].bottom));
            outside = 0;
        } else if (k == n && spans[n - 1].left - m < R) {
            const CRect& s = spans[n - 1];
            addSpan(CRect(s.left - m, s.top, s.right, s.bottom));
            outside = 0;
        }
    }
    spans.RemoveAll();
    // Pieces were near the line but the walk gave no span, so the whole line is answered.
    if (out.IsEmpty()) {
        CRect whole(line);
        spans.Add(whole);
        return 3;
    }
    // The spans have been cleared by now, so an answer of 0 leaves the list empty.
    if (out[0].left > R || out[out.GetSize() - 1].right < L)
        return 0;
    spans.Append(out);
    return 6;
}

} // namespace wrapspan
