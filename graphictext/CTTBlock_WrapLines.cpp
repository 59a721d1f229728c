// Placing whole lines of word-wrapped graphic text: each line is moved to
// its place at once, and a justified line is stretched over its spaces,
// without a new layout pass.
#include "graphictext/CTTBlock.h"
#include "graphictext/GtMath.h"

#include <cmath>

namespace {

// Halves go away from zero, so a shift and its mirror image round to the same size: 2.5 is nudged
// to 3.0 and -2.5 to -3.0 before the clamp.
int WlRound(double v) { return GtClampInt(v < 0 ? v - 0.5 : v + 0.5); }

} // namespace

// Subtracts the displacement from each record from `from` through `to` inclusive, so callers pass
// how far the text is off, not where it should go.
void CTTBlock::ShiftRange(POSITION from, POSITION to, int dx, int dy)
{
    // `untransformed` lives in another space than `current`, so it needs the same displacement
    // passed through UnmapVector to keep the two in step.
    POINT back{dx, dy};
    UnmapVector(&back);
    for (POSITION pos = from; pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        r.current = GtPointDiff(r.current, POINT{dx, dy});
        r.untransformed = GtPointDiff(r.untransformed, back);
        if (pos == to)
            break;
    }
}

int CTTBlock::CountSpaces(POSITION from, POSITION to) const
{
    int n = 0;
    for (POSITION pos = from; pos; NextTextPos(pos)) {
        if (GetCodeAt(pos) == ' ')
            ++n;
        if (pos == to)
            break;
    }
    return n;
}

// Measures the first space at or after `from` as a vector, which keeps the text's direction when
// the line is not horizontal. The result stays zero when there is no space or nothing follows it.
void CTTBlock::GetSpaceAdvance(POINT* pOut, POSITION from) const
{
    *pOut = POINT{};
    POSITION pos = from;
    while (pos && GetCodeAt(pos) != ' ' && pos != LastTextPos())
        NextTextPos(pos);
    if (!pos || GetCodeAt(pos) != ' ')
        return;
    POSITION next = pos;
    NextTextPos(next);
    if (!next)
        return;
    *pOut = GtPointDiff(GetOffsetAt(next), GetOffsetAt(pos));
}

// Walks the line with a growing offset: every space adds one step to all characters after it,
// while the space itself moves only by the steps before it.
void CTTBlock::SpreadSpaces(POSITION from, POSITION to, int dx, int dy, POSITION caret)
{
    CPoint a;
    CPoint lastMoved = GetOffsetAt(from);
    POINT back{dx, dy};
    UnmapVector(&back);
    CPoint backSum;
    for (POSITION pos = from; pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        if (pos == to) {
            // The end record takes the place of the last character before it, so it follows the
            // stretched text.
            r.current = lastMoved;
            if (pos == caret)
                m_ptCaret = r.current;
            break;
        }
        r.current += a;
        r.untransformed += backSum;
        lastMoved = r.current;
        if (pos == caret)
            m_ptCaret = r.current;
        POSITION next = pos;
        NextTextPos(next);
        // A space directly before `to` adds no step, matching the caller, which leaves that space
        // out of its count.
        if (GetCodeAt(pos) == ' ' && next != to) {
            a += CPoint(dx, dy);
            backSum += CPoint(back);
        }
    }
}

void CTTBlock::AlignWrappedLine(POSITION pos, int x, int y, POINT* pCarry, BOOL moveCarry)
{
    POSITION first = nullptr, end = nullptr;
    GetLineBounds(&first, &end, pos);
    if (!first || !end)
        return;
    const CPoint target(x, y);
    if (m_nAlignment == 2) {
        const CPoint d = GtPointDiff(GtPointDiff(GetOffsetAt(first), m_ptOrigin), target);
        if (d != CPoint())
            ShiftRange(first, end, d.x, d.y);
        if (m_nWrapWidth > 0 && GetCodeAt(end) == 10) {
            int n = CountSpaces(first, end);
            POSITION before = end;
            PrevTextPos(before);
            // A trailing space closes the line: the words end at the width.
            POSITION right = end;
            if (before && GetCodeAt(before) == ' ') {
                --n;
                right = before;
            }
            // At least one inner space is required, since the extra width is divided by `n`.
            if (n >= 1) {
                const CPoint span = GtPointDiff(GetOffsetAt(right), GetOffsetAt(first));
                const int w = WlRound(std::hypot(double(span.x), double(span.y)));
                const int extra = m_nWrapWidth - w;
                POINT v{};
                GetSpaceAdvance(&v, first);
                const int len = WlRound(std::hypot(double(v.x), double(v.y)));
                // A space of no advance gives no direction to spread along.
                if (extra != 0 && len != 0) {
                    // Scales the space vector to one space's share of the extra width. With width
                    // 300, words spanning 270 and 3 spaces, the share is 10; a space of (5, 0)
                    // gives k = 0.5 and a step of (10, 0). A negative extra flips the sign and
                    // draws the words together.
                    const double k = len / (double(extra) / n);
                    SpreadSpaces(first, end, WlRound(v.x / k), WlRound(v.y / k), m_posCaret);
                }
            }
        }
    } else {
        // The reference is the point of the line that must land on the target: its end for
        // alignment 0, its midpoint for 3, otherwise its start.
        CPoint ref;
        if (m_nAlignment == 0)
            ref = GetOffsetAt(end);
        else if (m_nAlignment == 3)
            ref = CPoint(WlRound((double(GetOffsetAt(first).x) + GetOffsetAt(end).x) / 2.0),
                         WlRound((double(GetOffsetAt(first).y) + GetOffsetAt(end).y) / 2.0));
        else
            ref = GetOffsetAt(first);
        const CPoint d = GtPointDiff(GtPointDiff(ref, m_ptOrigin), target);
        if (d != CPoint()) {
            ShiftRange(first, end, d.x, d.y);
            // The caller's point moves by the same amount as the line, so it keeps its place
            // relative to the text.
            if (moveCarry && pCarry) {
                pCarry->x -= d.x;
                pCarry->y -= d.y;
            }
        }
    }
    // A wrapping pass (live updates off) recomputes the bounds once at its end.
    if (m_bLiveUpdate)
        RecalcBounds(0, 0, 0);
}
