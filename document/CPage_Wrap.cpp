// The page's text-wrap spans: the spans of every wrapping object combined
// for one line of text.
#include "document/CPage.h"

#include <algorithm>

namespace {

using SpanArray = CArray<CRect, CRect&>;

bool FirstIsLine(const SpanArray& spans, const CRect& line)
{
    return !spans.IsEmpty() && spans[0] == line;
}

// The pieces of the line that the taken pieces leave free, left to right.
void FreePieces(const CRect& line, const SpanArray& taken, SpanArray& free)
{
    free.RemoveAll();
    int left = line.left;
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
    if (free.IsEmpty()) {
        result.RemoveAll();
        CRect whole(line);
        result.Add(whole);
        return 3;
    }
    SpanArray common;
    common.Copy(inside);
    SpanArray freeCopy;
    freeCopy.Copy(free);
    CPage::IntersectSpans(common, freeCopy);
    if (!common.IsEmpty()) {
        result.Copy(common);
        return 6;
    }
    SpanArray merged, other;
    merged.Copy(bObjectInside ? free : inside);
    other.Copy(bObjectInside ? inside : free);
    CPage::MergeWrapSpans(merged, other);
    result.Copy(merged);
    return 6;
}

} // namespace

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
        CRect local(line);
        local.OffsetRect(-offset.x, -offset.y);
        SpanArray spans;
        int k = pObject->GetWrapSpan(local, &spans);
        // A kind without any piece says nothing about the line.
        if (k == 0 || spans.IsEmpty())
            continue;
        for (INT_PTR i = 0; i < spans.GetSize(); ++i)
            spans[i].OffsetRect(offset.x, offset.y);
        if (k == 4 && r >= 1 && r <= 4)
            k = r = 3;
        if (k == r) {
            MergeWrapSpans(*pSpans, spans);
        } else if (k > r) {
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

void CPage::MergeWrapSpans(CArray<CRect, CRect&>& a, CArray<CRect, CRect&>& b)
{
    // Until the full merge exists: the non-empty spans of both, by left edge,
    // without combining overlaps.
    SpanArray out;
    for (SpanArray* pList : {&a, &b})
        for (INT_PTR i = 0; i < pList->GetSize(); ++i)
            if (!(*pList)[i].IsRectEmpty())
                out.Add((*pList)[i]);
    std::stable_sort(out.GetData(), out.GetData() + out.GetSize(),
                     [](const CRect& x, const CRect& y) { return x.left < y.left; });
    a.Copy(out);
    b.RemoveAll();
}
