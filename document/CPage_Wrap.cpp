// The page's text-wrap spans: the spans of every wrapping object combined
// for one line of text.
#include "document/CPage.h"

#include <algorithm>

namespace {

using SpanArray = CArray<CRect, CRect&>;

// True when the first span covers the whole line, which GetWrapSpan treats apart when kind 6 meets
// another kind.
bool FirstIsLine(const SpanArray& spans, const CRect& line)
{
    return !spans.IsEmpty() && spans[0] == line;
}

// The pieces of the line that the taken pieces leave free, left to right.
void FreePieces(const CRect& line, const SpanArray& taken, SpanArray& free)
{
    free.RemoveAll();
    int left = line.left;
    // The taken pieces must be sorted and must not overlap, as left just follows their right
    // edges. A line from 0 to 100 with 20 to 40 and 60 to 100 taken gives 0 to 20 and 40 to 60;
    // the empty rest at 100 is dropped.
    for (INT_PTR i = 0; i < taken.GetSize(); ++i) {
        CRect piece(left, line.top, taken[i].left, line.bottom);
        if (piece.left < piece.right)
            free.Add(piece);
        left = taken[i].right;
    }
    CRect last(left, line.top, line.right, line.bottom);
    if (last.left < last.right)
        free.Add(last);
}

// Kind 6 (pieces inside an object) against taken pieces: the inside pieces
// that the taken ones leave free. bObjectInside: the object brought the
// inside pieces, the array the taken ones.
int CombineInside(const CRect& line, const SpanArray& taken, const SpanArray& inside,
                  BOOL bObjectInside, SpanArray& result)
{
    SpanArray free;
    FreePieces(line, taken, free);
    // The taken pieces fill the line: the inside pieces are given up and the whole line is
    // reported as kind 3.
    if (free.IsEmpty()) {
        result.RemoveAll();
        CRect whole(line);
        result.Add(whole);
        return 3;
    }
    SpanArray common;
    common.Copy(inside);
    // IntersectSpans uses up its arrays, and free is still needed for the merge below.
    SpanArray freeCopy;
    freeCopy.Copy(free);
    CPage::IntersectSpans(common, freeCopy);
    if (!common.IsEmpty()) {
        result.Copy(common);
        return 6;
    }
    SpanArray merged, other;
    // No inside piece meets a free one, so both lists are kept: on a line from 0 to 100, taken 0
    // to 60 and inside 10 to 30 give 10 to 30 and 60 to 100.
    merged.Copy(bObjectInside ? free : inside);
    other.Copy(bObjectInside ? inside : free);
    CPage::MergeWrapSpans(merged, other);
    result.Copy(merged);
    return 6;
}

} // namespace

// Folds the answers of the wrapping children into one kind, with its spans in pSpans. A higher
// kind replaces a lower one, equal kinds are merged and a lower kind is ignored, except for the
// cases of 4 and 6 below. When no child answers, the result is 0 and pSpans stays as the caller
// gave it.
int CPage::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    const CRect line(band);
    int r = 0;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos) {
        CDraw* pObject = GetNextChild(&pos);
        if (pObject->GetWrapMode() == 0)
            continue;
        if (pObject->IsComplex() &&
            static_cast<CComplexDraw*>(pObject)->GetComplexType() == kComplexTextInFigure)
            continue;
        POINT offset{};
        GetDirectChildOffset(&offset, pObject);
        // The child is asked in its own coordinates; its spans are shifted back by the same offset
        // below.
        CRect local(line);
        local.OffsetRect(-offset.x, -offset.y);
        SpanArray spans;
        int k = pObject->GetWrapSpan(local, &spans);
        // A kind without any piece says nothing about the line.
        if (k == 0 || spans.IsEmpty())
            continue;
        for (INT_PTR i = 0; i < spans.GetSize(); ++i)
            spans[i].OffsetRect(offset.x, offset.y);
        // Kind 4 after any of the kinds 1 to 4 makes both 3, so that the spans are merged and not
        // replaced.
        if (k == 4 && r >= 1 && r <= 4)
            k = r = 3;
        if (k == r) {
            MergeWrapSpans(*pSpans, spans);
        } else if (k > r) {
            // Kind 6 is cut down to what the earlier objects leave free. If there are none, or
            // their first span is the whole line, it simply replaces them.
            if (k == 6 && r != 0 && !FirstIsLine(*pSpans, line)) {
                SpanArray taken;
                taken.Copy(*pSpans);
                r = CombineInside(line, taken, spans, TRUE, *pSpans);
            } else {
                pSpans->Copy(spans);
                r = k;
            }
        } else if (r == 6 && !FirstIsLine(spans, line)) {
            SpanArray inside;
            inside.Copy(*pSpans);
            r = CombineInside(line, spans, inside, FALSE, *pSpans);
        }
    }
    return r;
}

// Sweeps two sorted lists and drops whichever head ends first, as it can meet nothing further on.
// 0 to 50 against 10 to 20 and 40 to 60 gives 10 to 20 and 40 to 50. The result replaces p; q is
// consumed along the way and must not be relied on afterwards.
void CPage::IntersectSpans(CArray<CRect, CRect&>& p, CArray<CRect, CRect&>& q)
{
    SpanArray out;
    while (!p.IsEmpty() && !q.IsEmpty()) {
        const CRect a = p[0], b = q[0];
        if (a.right < b.left) {
            p.RemoveAt(0);
        } else if (b.right < a.left) {
            q.RemoveAt(0);
        } else {
            CRect common;
            if (common.IntersectRect(a, b))
                out.Add(common);
            if (a.right <= b.right)
                p.RemoveAt(0);
            else
                q.RemoveAt(0);
        }
    }
    p.Copy(out);
}

namespace {

CRect WrapBounding(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

bool SharesArea(const CRect& a, const CRect& b)
{
    CRect common;
    return common.IntersectRect(a, b) != FALSE;
}

void DropLeadingEmpty(SpanArray& list)
{
    while (!list.IsEmpty() && list[0].IsRectEmpty())
        list.RemoveAt(0);
}

// The current span goes out; empty ones carry nothing.
void Flush(SpanArray& out, CRect& current)
{
    if (!current.IsRectEmpty())
        out.Add(current);
    current.SetRectEmpty();
}

// Two overlapping spans of different heights: the left piece with the
// height of the span that starts first, the common stretch with both
// heights, the right piece with the height of the span that ends last.
// Neighbouring pieces of equal height are joined.
void SplitOverlap(const CRect& a, const CRect& b, SpanArray& out, CRect& current)
{
    const int xl = std::max(a.left, b.left), xr = std::min(a.right, b.right);
    const CRect& first = a.left < b.left ? a : b;
    const CRect& last = a.right >= b.right ? a : b;
    // With a from 0 to 60, 10 high, and b from 40 to 100, 20 high, both with top 0, left is 0 to
    // 40 and goes out. Middle and right are both 20 high, so they stay in current as one span from
    // 40 to 100.
    const CRect left(first.left, first.top, xl, first.bottom);
    const CRect middle(xl, std::min(a.top, b.top), xr, std::max(a.bottom, b.bottom));
    const CRect right(xr, last.top, last.right, last.bottom);
    if (left.Height() == middle.Height()) {
        CRect joined = WrapBounding(left, middle);
        out.Add(joined);
        current = right;
        return;
    }
    if (!left.IsRectEmpty()) {
        CRect piece(left);
        out.Add(piece);
    }
    if (middle.Height() == right.Height()) {
        current = WrapBounding(middle, right);
    } else {
        CRect piece(middle);
        out.Add(piece);
        current = right;
    }
}

} // namespace

// Merges two lists sorted from left to right into a and empties b. The span in current is held
// back because the next heads may still widen it; it goes out once neither shares area with it.
// Each pass removes at least one head, so the loop ends.
void CPage::MergeWrapSpans(CArray<CRect, CRect&>& a, CArray<CRect, CRect&>& b)
{
    SpanArray out;
    CRect current;
    for (;;) {
        DropLeadingEmpty(a);
        DropLeadingEmpty(b);
        if (a.IsEmpty() && b.IsEmpty())
            break;
        if (!a.IsEmpty() && SharesArea(a[0], current)) {
            current = WrapBounding(current, a[0]);
            a.RemoveAt(0);
            continue;
        }
        if (!b.IsEmpty() && SharesArea(b[0], current)) {
            current = WrapBounding(current, b[0]);
            b.RemoveAt(0);
            continue;
        }
        if (!a.IsEmpty() && !b.IsEmpty()) {
            const CRect x = a[0], y = b[0];
            // Spans that lie one above the other share no area but take the same stretch of the
            // line, so they are combined as well.
            if (SharesArea(x, y) || (x.left < y.right && y.left < x.right)) {
                Flush(out, current);
                CRect common;
                common.IntersectRect(x, y);
                // Equal heights, or one span inside the other, need no split: the bounding
                // rectangle covers exactly the two.
                if ((x.top == y.top && x.bottom == y.bottom) || common == x || common == y)
                    current = WrapBounding(x, y);
                else
                    SplitOverlap(x, y, out, current);
                a.RemoveAt(0);
                b.RemoveAt(0);
                continue;
            }
        }
        Flush(out, current);
        // The leftmost head goes straight out and not into current, so later spans cannot widen
        // it. With equal left edges b goes first.
        SpanArray& from = (b.IsEmpty() || (!a.IsEmpty() && a[0].left < b[0].left)) ? a : b;
        out.Add(from[0]);
        from.RemoveAt(0);
    }
    Flush(out, current);
    a.Copy(out);
    b.RemoveAll();
}
