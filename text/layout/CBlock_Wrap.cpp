// Text wrap: the parts of a line's band that the other objects of the text
// frame's parent leave to the line.
#include "text/layout/CBlock.h"

#include "drawing/CComplexDraw.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/layout/LineWrap.h"
#include "text/story/CTextPos.h"

#include <algorithm>
#include <climits>

namespace {

// The band of a line whose top is y, in the coordinates its query takes.
CRect WrapBand(int left, int top, int right, int bottom, const CPoint& shift)
{
    CRect band(left, top, right, bottom);
    band.OffsetRect(shift.x, shift.y);
    return band;
}

} // namespace

void CBlock::WrapLine(LineWrap& wrap, const CTextPos& from, int prevHeight, int& y, int& left, int& right) const
{
    wrap.kind = LineWrap::kNone;
    wrap.spans.RemoveAll();
    wrap.next = 0;
    wrap.last = -1;
    CTextRect* owner = m_owner;
    CDraw* parent = owner ? owner->GetParent() : nullptr;
    // A table's cells lie side by side: none wraps around another, and
    // asking every sibling would cost a table the square of its cells.
    if (!parent || !parent->IsComplex() || owner->IsCell())
        return;

    // The band's height from the old cells that may come onto the line.
    int height = prevHeight, descent = 0;
    long long walked = left;
    for (unsigned l = from.m_line, c = from.m_column; l < m_lineCount && walked < right;) {
        const CTextLine& line = *m_lines[l];
        if (c >= line.m_cellCount) {
            ++l;
            c = 0;
            continue;
        }
        const CCharNewText& cell = line.m_cells[c];
        if (line.m_paragraph != from.m_paragraph)
            break;
        if (cell.m_ch != CCharNewText::kSpace && cell.m_ch != CCharNewText::kTab && cell.m_ch != 0) {
            walked += cell.m_width;
            height = std::max(height, cell.m_height);
            descent = std::max(descent, cell.m_descent);
        }
        if (cell.m_ch == CCharNewText::kFrameBreak || cell.m_ch == CCharNewText::kLineBreak ||
            cell.m_ch == CCharNewText::kParagraphEnd)
            break;
        ++c;
    }
    if (height == 0)
        return;

    // Frame coordinates to those of the query: the owner's place in its
    // parent.
    POINT at{};
    static_cast<CComplexDraw*>(parent)->GetDirectChildOffset(&at, owner);
    CRect rc;
    owner->GetFrameRect(rc);
    const CPoint shift(at.x + rc.left, at.y + rc.top);
    const CPoint back(-shift.x, -shift.y);
    CDraw* asked = parent;

    for (;;) {
        wrap.spans.RemoveAll();
        const CRect band = WrapBand(left, y + descent, right, y + height - descent, shift);
        int kind = asked->GetWrapSpan(band, &wrap.spans);
        if (wrap.spans.IsEmpty())
            kind = LineWrap::kNone;
        for (INT_PTR i = 0; i < wrap.spans.GetSize(); ++i)
            wrap.spans[i].OffsetRect(back.x, back.y);
        const int top = y + descent, bottom = y + height - descent;
        int below = INT_MIN; // where the line goes when the band does not fit
        if (kind == LineWrap::kInside) {
            int m = -1000000000;
            for (INT_PTR i = 0; i < wrap.spans.GetSize(); ++i) {
                while (i < wrap.spans.GetSize() && top < wrap.spans[i].top) {
                    m = std::max(m, int(wrap.spans[i].top));
                    wrap.spans.RemoveAt(i);
                }
                while (i < wrap.spans.GetSize() && bottom > wrap.spans[i].bottom) {
                    m = std::max(m, int(wrap.spans[i].bottom));
                    wrap.spans.RemoveAt(i);
                }
            }
            if (wrap.spans.IsEmpty())
                below = m;
        } else if (kind != LineWrap::kNone && wrap.spans[0].left <= left && wrap.spans[0].right >= right) {
            below = wrap.spans[0].bottom;
        }
        if (below != INT_MIN) {
            // Only a band that moves strictly down ends; else no wrap.
            if (below <= y) {
                wrap.spans.RemoveAll();
                return;
            }
            y = below;
            continue;
        }

        const int n = int(wrap.spans.GetSize());
        switch (kind) {
        case LineWrap::kInside:
            left = std::max(left, int(wrap.spans[0].left));
            right = std::min(right, int(wrap.spans[n - 1].right));
            wrap.next = 0;
            wrap.last = n - 1;
            break;
        case LineWrap::kAround:
            wrap.next = 0;
            wrap.last = n - 1;
            if (left >= wrap.spans[0].left) {
                left = wrap.spans[0].right;
                wrap.next = 1;
            }
            if (right <= wrap.spans[n - 1].right) {
                right = wrap.spans[n - 1].left;
                wrap.last = n - 2;
            }
            break;
        case LineWrap::kLargest:
            if (wrap.spans[0].left - left > right - wrap.spans[0].right)
                right = wrap.spans[0].left;
            else
                left = wrap.spans[0].right;
            kind = LineWrap::kNone;
            break;
        default:
            kind = LineWrap::kNone;
            break;
        }
        wrap.kind = kind;
        if (kind == LineWrap::kNone)
            wrap.spans.RemoveAll();
        return;
    }
}
