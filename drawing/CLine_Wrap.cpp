// The text-wrap spans of lines and curves, taken along their outline: the
// stretch of each segment within the line of text, then the text's room by
// wrap mode.
#include "drawing/CLine.h"

#include "drawing/CSurface.h"
#include "drawing/WrapSpans.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLineOpenLeft = -1000000000;
constexpr int kLineOpenRight = 1000000000;

} // namespace

bool CLine::IsInsideOutline(CPoint p) const
{
    return m_pFill && m_pFill->ContainsPoint(p.x, p.y);
}

// The stretch of every segment within the band, joined where they touch.
void CLine::CrossSegments(const CRect& band, CArray<CRect, CRect&>& spans, int& lowest) const
{
    const int n = m_nPoints;
    const int segments = m_bClosed ? n : n - 1;
    wrapspan::EdgeRules rules;
    rules.d = m_nWrapDistance;
    rules.dropFar = true;
    for (int i = 0; i < segments; ++i)
        wrapspan::AddEdge(band, m_points[size_t(i)], m_points[size_t((i + 1) % n)], rules, spans,
                          lowest);
}

int CLine::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    const int mode = m_nWrapMode, d = m_nWrapDistance;
    if (mode < 1 || mode > 6 || m_nPoints <= 0)
        return 0;
    const CRect line(band);
    if (!wrapspan::MeetsObject(mode, d, m_rect, line))
        return 0;
    if (m_nWrapStyle == 1 || mode == 5)
        return CDraw::GetWrapSpan(band, pSpans);
    // The crossings are gathered in the caller's list, which the result
    // then replaces: the layout asks for every line, so only the gap walks
    // have a list of their own.
    CArray<CRect, CRect&>& spans = *pSpans;
    spans.RemoveAll();
    int lowest = wrapspan::kNoLowest;
    CrossSegments(line, spans, lowest);
    if (spans.IsEmpty())
        return WrapWithoutCrossing(line, pSpans);
    const auto inside = [this](CPoint p) { return IsInsideOutline(p); };
    switch (mode) {
    case 1:
    case 2:
    case 4:
        return wrapspan::Sides(spans, line, d, mode,
                               m_bClosed && IsInsideOutline(CPoint(line.left, line.top)),
                               m_bClosed && IsInsideOutline(CPoint(line.right, line.bottom)));
    case 3:
        return wrapspan::Around(spans, line, d, false,
                                m_bClosed ? wrapspan::InsideTest(inside) : wrapspan::InsideTest(),
                                pSpans);
    default:
        return wrapspan::Inside(spans, line, d, d, lowest, inside);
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
