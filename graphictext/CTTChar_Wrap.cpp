// Text wrap around a character: the spans a line of text leaves free, taken
// along the flattened outline rather than the rectangle.
#include "graphictext/CTTChar.h"

#include "drawing/CSurface.h"
#include "drawing/Geometry.h"
#include "drawing/WrapSpans.h"

#include <algorithm>
#include <climits>
#include <vector>

// Even-odd test: counts the outline edges crossed by a segment from p to a distant point; an odd
// count means inside. From a point in the hole of an O, two crossings give outside.
bool CTTChar::IsInsideGlyph(CPoint p) const
{
    const std::vector<POINT>& pts = m_pGlyph->m_pFlatPoints;
    // Must lie beyond every outline, because the segment stands in for an endless ray.
    const POINT far{1000000000, 1000000000};
    int crossings = 0;
    size_t at = 0;
    for (int size : m_pGlyph->m_pFlatSizes) {
        const size_t n = size_t(std::max(size, 0));
        // Contours lie end to end in the point array, sliced by their sizes. A size running past
        // the points ends the walk, and a negative one counts as zero.
        if (at + n > pts.size())
            break;
        for (size_t i = 0; i + 1 < n; ++i)
            if (SegmentsIntersect(p, far, pts[at + i], pts[at + i + 1]))
                ++crossings;
        at += n;
    }
    return crossings % 2 == 1;
}

int CTTChar::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    const int mode = m_nWrapMode, d = m_nWrapDistance;
    const CChar& g = *m_pGlyph;
    // Returns up to RemoveAll leave the caller's array untouched; the plain zero returns after it
    // leave the array empty.
    if (mode < 1 || mode > 6 || !g.m_pSurface || g.m_pFlatPoints.empty())
        return 0;
    const CRect line(band);
    if (!wrapspan::MeetsObject(mode, d, m_rect, line))
        return 0;
    CArray<CRect, CRect&>& spans = *pSpans;
    spans.RemoveAll();
    // The polygons' box (the extrusion faces are not part of the outline).
    const std::vector<POINT>& pts = g.m_pFlatPoints;
    // Starts inside out so that the first point sets all four sides; the points were checked not
    // to be empty.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const POINT& p : pts) {
        box.left = std::min(box.left, int(p.x));
        box.top = std::min(box.top, int(p.y));
        box.right = std::max(box.right, int(p.x));
        box.bottom = std::max(box.bottom, int(p.y));
    }
    // Read before the box grows by d, so it stays the outline's own bottom.
    const int lowestY = box.bottom;
    if (mode != 6)
        box.InflateRect(d, d);
    CRect I;
    if (!I.IntersectRect(line, box))
        return 0;
    const int L = line.left, T = line.top, R = line.right, B = line.bottom;
    // Rectangle wrap gives one span, and mode 5 takes this path whatever the style. In mode 1, a
    // line from 0 to 1000 and an outline from 200 to 400 with d = 10 give 190 to 1000.
    if (m_nWrapStyle == 1 || mode == 5) {
        int result = 3;
        switch (mode) {
        case 1:
            I.right = R;
            break;
        case 2:
            I.left = L;
            break;
        case 5:
            I.left = L;
            I.right = R;
            break;
        case 6:
            I.left += d;
            I.right -= d;
            I.top = std::max(int(I.top), box.top + d);
            I.bottom = std::min(int(I.bottom), box.bottom - d);
            // Too narrow a span collapses to zero width: 100 to 130 with d = 20 becomes 120 and
            // 110, then 110 and 110.
            if (I.left > I.right)
                I.left = I.right;
            if (I.top > I.bottom)
                I.top = I.bottom;
            result = 6;
            break;
        default:
            result = mode;
            break;
        }
        spans.Add(I);
        return result;
    }
    wrapspan::EdgeRules rules;
    rules.d = d;
    rules.lowestPiece = mode != 6;
    rules.lowestY = lowestY;
    int lowest = wrapspan::kNoLowest;
    size_t at = 0;
    for (int size : g.m_pFlatSizes) {
        const size_t n = size_t(std::max(size, 0));
        if (at + n > pts.size())
            break;
        // The last point repeats the first and starts no edge.
        for (size_t i = 0; i + 1 < n; ++i)
            wrapspan::AddEdge(line, pts[at + i], pts[at + i + 1], rules, spans, lowest);
        at += n;
    }
    const auto inside = [this](CPoint p) { return IsInsideGlyph(p); };
    // No edge left a span, so the line is taken whole or not at all, and outside modes 1 and 2 its
    // top-left corner decides.
    if (spans.IsEmpty()) {
        bool whole = false;
        if (mode == 1)
            whole = R >= 1000000000;
        else if (mode == 2)
            whole = L <= -1000000000;
        else
            whole = IsInsideGlyph(CPoint(L, T));
        if (!whole)
            return 0;
        CRect r(line);
        spans.Add(r);
        return mode == 6 ? 6 : 3;
    }
    switch (mode) {
    case 1:
    case 2:
    case 4:
        return wrapspan::Sides(spans, line, d, mode, InInkBox(POINT{L, T}), InInkBox(POINT{R, B}));
    case 3:
        return wrapspan::Around(spans, line, d, true, inside, pSpans);
    default: {
        // Only mode 6 gets here, since mode 5 has already returned. The margin goes negative when
        // the outline's line is wider than d.
        const int m = d - g.m_Settings.m_lineWidth;
        return wrapspan::Inside(spans, line, d, m, lowest, inside);
    }
    }
}
