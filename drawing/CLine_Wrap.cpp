// The text-wrap spans of lines and curves, taken along their outline: the
// stretch of each segment within the line of text, then the text's room by
// wrap mode.
#include "drawing/CLine.h"

#include "drawing/CSurface.h"
#include "drawing/WrapSpans.h"

#include <algorithm>
#include <cmath>

namespace {

using wrapspan::SpanArray;

constexpr int kLineOpenLeft = -1000000000;
constexpr int kLineOpenRight = 1000000000;

// Spans of the closed line's mode 3: a gap whose middle is inside the
// outline joins its two neighbours; two outside gaps in a row leave the
// span between them alone.
template <class Inside>
void AroundGaps(const SpanArray& spans, const CRect& band, int d, Inside inside, SpanArray& out)
{
    const int L = band.left, T = band.top, R = band.right, B = band.bottom;
    const INT_PTR n = spans.GetSize();
    int outside = 0;
    for (INT_PTR k = 0; k <= n; ++k) {
        const int gl = k == 0 ? L : spans[k - 1].right;
        const int gr = k == n ? R : spans[k].left;
        if (gl > gr)
            continue;
        if (inside(CPoint((gl + gr) / 2, (T + B) / 2))) {
            CRect r(k == 0 ? L : spans[k - 1].left - d, T, k == n ? R : spans[k].right + d, B);
            out.Add(r);
            outside = 0;
        } else if (++outside == 2) {
            CRect r(spans[k - 1].left - d, T, spans[k - 1].right + d, B);
            out.Add(r);
            outside = 1;
        }
    }
}

// The cleaned mode 3 list: from the first span that reaches the band to
// the last that starts within it, overlapping neighbours joined.
int CleanAround(const SpanArray& list, const CRect& band, SpanArray* pSpans)
{
    INT_PTR i = 0;
    while (i < list.GetSize() && list[i].right < band.left)
        ++i;
    SpanArray& result = *pSpans;
    result.RemoveAll();
    for (; i < list.GetSize() && list[i].left <= band.right; ++i) {
        CRect r = list[i], common;
        if (!result.IsEmpty() && common.IntersectRect(result[result.GetSize() - 1], r)) {
            CRect& last = result[result.GetSize() - 1];
            last.SetRect(last.left, band.top, std::max(last.right, r.right), band.bottom);
        } else {
            result.Add(r);
        }
    }
    return result.IsEmpty() ? 0 : 3;
}

} // namespace

bool CLine::IsInsideOutline(CPoint p) const
{
    return m_pFill && m_pFill->ContainsPoint(p.x, p.y);
}

// The stretch of every segment within the band, joined where they touch.
void CLine::CrossSegments(const CRect& band, SpanArray& spans, int& lowest) const
{
    const int n = m_nPoints;
    const int segments = m_bClosed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        CPoint a = m_points[size_t(i)], b = m_points[size_t((i + 1) % n)];
        if (a == b)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        if (a.y > band.bottom || b.y < band.top)
            continue;
        CRect r;
        if (!wrapspan::Crossing(band, a, b, r))
            continue;
        // A stretch beside the band, farther than the distance, does not
        // touch the line: a band inside the outline then crosses nothing.
        if (r.right + m_nWrapDistance < band.left || r.left - m_nWrapDistance > band.right)
            continue;
        if (r.Height() == 0)
            ++r.bottom;
        if (r.Width() == 0)
            ++r.right;
        if (r.bottom != band.bottom && r.bottom >= lowest)
            lowest = r.bottom;
        wrapspan::Insert(spans, r);
    }
}

int CLine::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    const int mode = m_nWrapMode, d = m_nWrapDistance;
    if (mode < 1 || mode > 6 || m_nPoints <= 0)
        return 0;
    const CRect line(band);
    CRect common;
    if (mode == 6 && !common.IntersectRect(m_rect, line))
        return 0;
    const CRect widened(m_rect.left - d, m_rect.top, m_rect.right + d, m_rect.bottom);
    if (!common.IntersectRect(widened, line))
        return 0;
    if (m_nWrapStyle == 1 || mode == 5)
        return CDraw::GetWrapSpan(band, pSpans);
    // The crossings are gathered in the caller's list, which the result
    // then replaces: the layout asks for every line, so only the gap walks
    // have a list of their own.
    SpanArray& spans = *pSpans;
    spans.RemoveAll();
    int lowest = kLineOpenLeft;
    CrossSegments(line, spans, lowest);
    if (spans.IsEmpty())
        return WrapWithoutCrossing(line, pSpans);
    const int L = line.left, R = line.right;
    CRect only(line);
    switch (mode) {
    case 1:
    case 2:
    case 4:
        if (mode != 2)
            only.left = m_bClosed && IsInsideOutline(CPoint(L, line.top))
                            ? L
                            : std::max(L, spans[0].left - d);
        if (mode != 1)
            only.right = m_bClosed && IsInsideOutline(CPoint(R, line.bottom))
                             ? R
                             : std::min(R, spans[spans.GetSize() - 1].right + d);
        spans.RemoveAll();
        if (only.left > R || only.right < L)
            return 0;
        spans.Add(only);
        return mode == 4 ? 4 : 3;
    case 3: {
        // One allocation: a gap walk adds at most one span per gap.
        SpanArray around;
        around.SetSize(spans.GetSize() + 1);
        around.RemoveAll();
        if (m_bClosed) {
            AroundGaps(spans, line, d, [this](CPoint p) { return IsInsideOutline(p); }, around);
        } else {
            for (INT_PTR i = 0; i < spans.GetSize(); ++i) {
                CRect r(spans[i].left - d, spans[i].top, spans[i].right + d, spans[i].bottom);
                around.Add(r);
            }
        }
        return CleanAround(around, line, pSpans);
    }
    default:
        return WrapInside(line, lowest, pSpans);
    }
}

int CLine::WrapWithoutCrossing(const CRect& line, CArray<CRect, CRect&>* pSpans) const
{
    const int mode = m_nWrapMode;
    bool whole = false;
    if (mode == 1)
        whole = line.left <= kLineOpenLeft && line.right >= kLineOpenRight;
    else if (mode == 2)
        whole = line.left <= kLineOpenLeft;
    else if (mode == 3 || mode == 4)
        whole = m_bClosed && IsInsideOutline(line.TopLeft());
    else if (mode == 6)
        whole = IsInsideOutline(line.TopLeft());
    if (!whole)
        return 0;
    CRect r(line);
    pSpans->Add(r);
    return mode == 6 ? 6 : 3;
}

// Mode 6: the gaps between the crossings that lie inside the outline, at
// the distance from the outline.
int CLine::WrapInside(const CRect& line, int lowest, CArray<CRect, CRect&>* pSpans) const
{
    SpanArray& spans = *pSpans;
    const int L = line.left, T = line.top, R = line.right, B = line.bottom;
    const int d = m_nWrapDistance;
    while (!spans.IsEmpty() && spans[0].right + d < L)
        spans.RemoveAt(0);
    while (!spans.IsEmpty() && spans[spans.GetSize() - 1].left - d > R)
        spans.RemoveAt(spans.GetSize() - 1);
    if (spans.IsEmpty())
        return 0;
    // The walk reads the crossings while the result is gathered apart.
    SpanArray out;
    out.SetSize(spans.GetSize() + 1);
    out.RemoveAll();
    // A piece of the outline that reaches the bottom of the line has text
    // below the lowest obstacle only.
    auto addSpan = [&](CRect r) {
        if (r.bottom == B)
            r.top = lowest != kLineOpenLeft ? lowest : r.top + 500;
        out.Add(r);
    };
    const INT_PTR n = spans.GetSize();
    int outside = 0;
    for (INT_PTR k = 0; k <= n; ++k) {
        const int gl = k == 0 ? L : spans[k - 1].right + d;
        const int gr = k == n ? R : spans[k].left - d;
        if (gl < gr) {
            CRect gap(gl, T, gr, B);
            if (m_pFill && IsInsideOutline(CPoint((gl + gr) / 2, (T + B) / 2))) {
                out.Add(gap);
                outside = 0;
            } else if (++outside == 2) {
                outside = 0;
                addSpan(spans[k - 1]);
            }
        } else if (k == 0 && spans[0].right + d > L) {
            addSpan(CRect(spans[0].left, spans[0].top, spans[0].right + d, spans[0].bottom));
            outside = 0;
        } else if (k == n && spans[n - 1].left - d < R) {
            const CRect& s = spans[n - 1];
            addSpan(CRect(s.left - d, s.top, s.right, s.bottom));
            outside = 0;
        }
    }
    spans.RemoveAll();
    if (out.IsEmpty()) {
        CRect whole(line);
        spans.Add(whole);
        return 3;
    }
    if (out[0].left > R || out[out.GetSize() - 1].right < L)
        return 0;
    spans.Append(out);
    return 6;
}
