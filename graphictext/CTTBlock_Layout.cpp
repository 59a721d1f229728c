// Line layout of graphic text: the full pass, the per-character step, line
// breaks and tabs, the alignment pass, spacing and the text bounds.
#include "graphictext/CTTBlock.h"

#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"
#include "graphictext/TypingFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Places the children of a block in two stages. RecalcLayout first walks them with a pen,
// m_ptCaret, and writes two points into each record: the current one in the document and the
// untransformed one in layout coordinates. AlignLines then moves whole lines to suit m_nAlignment:
// 0 right, 1 left, 2 justified, 3 centred, 4 vertical. Both points must move together, the layout
// shift being the document shift with the transforms undone. Line measures, tabs and text bounds
// read the layout points, so they depend on the walk having reached the children they ask about.
bool IsLineEnd(int code) { return code == 13 || code == 10 || code == 0; }

CTTBlock* AsBlock(CDraw* p)
{
    return p && p->IsKindOf(RUNTIME_CLASS(CTTBlock)) ? static_cast<CTTBlock*>(p) : nullptr;
}

// The advance box of a character on its baseline (its own coordinates).
CRect CellBox(const CTTChar& c)
{
    // Two opposite corners of the cell are enough, as the cell is upright in the character's own
    // coordinates.
    const POINT* b = c.Glyph().m_ptCellRef;
    return CRect(b[1].x, b[1].y, b[3].x, b[3].y);
}

// The flag, not an empty rectangle, marks the first call. A cell without width still counts, and
// the zero rectangle the caller starts with does not pull the union towards the origin.
void Unite(CRect& into, const CRect& r, bool& any)
{
    if (!any) {
        into = r;
        any = true;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// Per axis: the next stop after |pen - ref| in steps of s, 0 where s is 0.
long NextStop(long distance, long s)
{
    if (s == 0)
        return 0;
    // The distance counts without its sign and the step gives the direction. With s = 500, a
    // distance of 700 gives 1000 and one of exactly 500 also gives 1000: a pen on a stop goes on
    // to the next. With s = -500 and distance -700 the result is -1000.
    return (std::labs(distance) / std::labs(s) + 1) * s;
}

} // namespace

// Maps a vector, not a place: callers that want a document point add m_ptOrigin themselves.
CPoint CTTBlock::MapLinear(CPoint v) const
{
    POINT p = v;
    m_PreTransform.Linear().TransformPoints(&p, 1, FALSE);
    return p;
}

// Takes a document vector back to layout coordinates. The list holds the latest transform at its
// head, so walking from there undoes them in reverse order of use. With a deformation set, items
// are skipped up to and including the first deform item met, and only the ones behind it are
// inverted; if the list holds no such item, the vector comes back unchanged.
void CTTBlock::UnmapVector(POINT* v) const
{
    bool beforeDeformation = m_pDeformation == nullptr;
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetNext(pos);
        if (!beforeDeformation) {
            beforeDeformation = pItem->m_kind == kTransformDeform;
            continue;
        }
        if (pItem->m_kind == kTransformDeform)
            continue;
        CTransformator t(OperationOf(*pItem));
        t.Invert();
        t.TransformPoints(v, 1, FALSE);
    }
}

void CTTBlock::GetSpacing(int* paraSpacing, int* charSpacing, int* lineSpacing, int* tabStep) const
{
    *paraSpacing = m_nParaSpacing;
    *charSpacing = m_nCharSpacing;
    *lineSpacing = m_nLineSpacing;
    *tabStep = m_nTabStep;
}

void CTTBlock::SetSpacing(int paraSpacing, int charSpacing, int lineSpacing, int tabStep)
{
    m_nCharSpacing = charSpacing;
    // Vertical text takes the character spacing only and keeps its other three values.
    if (m_nAlignment != 4) {
        m_nParaSpacing = paraSpacing;
        m_nLineSpacing = lineSpacing;
        m_nTabStep = tabStep;
    }
    // Nested blocks come first because this block's layout measures their text boxes. They receive
    // the values kept here, not the arguments, which differ when the block is vertical.
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
        if (CTTBlock* pBlock = AsBlock(GetChildAtPos(pos)))
            pBlock->SetSpacing(m_nParaSpacing, m_nCharSpacing, m_nLineSpacing, m_nTabStep);
    RecalcLayout(0);
    // The deformation is fitted to the new text bounds by its owner's code.
}

// -- The full pass. --

void CTTBlock::TakeFormatFrom(CDraw* pChild)
{
    if (CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        const char* face = nullptr;
        double size = 0.0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        BYTE charset = 0;
        pChar->GetCharFormat(&face, &size, &bold, &italic, &underline, &charset);
        // A control character reports no weight or style: its font stays.
        const LOGFONT& own = pChar->Glyph().m_LogFont;
        std::memcpy(m_lfTyping.lfFaceName, own.lfFaceName, sizeof m_lfTyping.lfFaceName);
        // The weight is reduced to two values: 700 and above becomes 700, anything lower, such as
        // 600, becomes 400.
        m_lfTyping.lfWeight = own.lfWeight >= 700 ? 700 : 400;
        m_lfTyping.lfItalic = own.lfItalic;
        m_lfTyping.lfUnderline = own.lfUnderline;
        m_lfTyping.lfCharSet = own.lfCharSet;
        m_dTypingSize = size;
        m_dTypingBaseSize = pChar->Glyph().m_dBaseSize;
    } else if (CTTBlock* pBlock = AsBlock(pChild)) {
        CString face;
        double size = 0.0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        BYTE charset = 0;
        pBlock->GetCaretCharFormat(face, size, bold, italic, underline, charset);
        SetTypingFormat(face, size, bold, italic, underline, charset);
        m_dTypingBaseSize = pBlock->m_dTypingBaseSize;
    }
}

// Runs the pen over the children, aligns the lines and sets the caret again. With flags 0 a block
// of fewer than two children is left as it is; a nonzero value forces the pass, and bit 0 leaves
// out the alignment stage.
void CTTBlock::RecalcLayout(int flags)
{
    if (GetChildCount() < 2 && flags == 0)
        return;
    // The walk borrows the typing format, the insertion point and the line counter as its working
    // state, because the placing methods read them as members. Whatever they overwrite must be
    // saved here and put back after the loop.
    const LOGFONT savedFont = m_lfTyping;
    const double savedSize = m_dTypingSize, savedBase = m_dTypingBaseSize;
    const int savedDescent = m_nTypingDescent, savedHeight = m_nTypingLineHeight;
    const POSITION savedCaret = m_posCaret;
    int savedLine = m_nCaretLine;
    const BOOL savedLive = m_bLiveUpdate;

    // The old area is marked before anything moves and the new one at the end, so both get
    // repainted.
    AddDirtyRect(m_rect);
    RecalcBounds(0, 0, 2);
    AddDirtyRect(m_rect);

    m_nCaretLine = 0;
    // Keeps ShiftLine from recomputing the bounds at each line while the points are still half
    // written.
    m_bLiveUpdate = FALSE;
    m_ptCaret = m_ptOrigin;
    m_nLastLine = 0;
    // The records keep their children: each child's two points are written
    // in place, so the selection ends and the insertion point stay valid.
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        // The placing methods take m_posCaret as the child being placed, so it has to follow the
        // loop.
        m_posCaret = pos;
        CDraw* pChild = GetChildAtPos(pos);
        TakeFormatFrom(pChild);
        if (CTTChar* pChar = CTTChar::AsTTChar(pChild))
            PlaceChar(pChar);
        else if (CTTBlock* pBlock = AsBlock(pChild))
            PlaceEmbedded(pBlock);
        const int code = GetCodeAt(pos);
        if (code == 13 || code == 10)
            ++m_nLastLine;
        else if (pos == savedCaret)
            savedLine = m_nCaretLine;
    }

    m_lfTyping = savedFont;
    m_dTypingSize = savedSize;
    m_dTypingBaseSize = savedBase;
    m_nTypingDescent = savedDescent;
    m_nTypingLineHeight = savedHeight;
    m_posCaret = savedCaret;
    m_nCaretLine = savedLine;
    m_bLiveUpdate = savedLive;

    // Alignment comes after the walk, since a line's shift depends on where its last child landed.
    // The caret follows, as it reads the points that alignment has just moved.
    if (!(flags & 1))
        AlignLines();
    SetCaretFromInsertionPoint();
    RecalcBounds(0, 0, 1);
    AddDirtyRect(m_rect);
}

void CTTBlock::SetCaretFromInsertionPoint()
{
    if (!m_posCaret)
        return;
    m_ptCaret = GetOffsetAt(m_posCaret);
    POINT offset{}, vector{};
    GetCaretGeometryAt(m_posCaret, &offset, &vector);
    const CPoint at = GtPointSum(m_ptCaret, offset);
    m_caret.SetRect(at.x, at.y, vector.x, vector.y, m_caret.m_pView);
}

// Stores the pen as the child's current point and derives the layout point from it. Layout x is
// counted from the right edge of the wrap width for right alignment and from its middle for
// centred or vertical text. With no transforms, origin 0, wrap width 400 and the pen at x 100, the
// layout x is -300 for right, -100 for centred and 100 for left.
void CTTBlock::RecordChildPoints(int x, int y)
{
    ChildRecord& r = Record(m_posCaret);
    r.current = CPoint(x, y);
    int c = 0;
    if (m_nAlignment == 0)
        c = m_nWrapWidth;
    else if (m_nAlignment == 3 || m_nAlignment == 4)
        c = m_nWrapWidth / 2;
    POINT layout = GtPointDiff(GtPointDiff(CPoint(x, y), MapLinear(CPoint(c, 0))), m_ptOrigin);
    UnmapVector(&layout);
    r.untransformed = layout;
    r.hasCurrent = r.hasUntransformed = true;
}

void CTTBlock::PlaceChar(CTTChar* pChar)
{
    const BYTE code = pChar->GetCode();
    int advance = 0;
    {
        // The font is made at ten times its size so that rounding to whole units costs less; the
        // average width is divided by ten again below.
        TypingFont font(m_lfTyping, -int(10 * m_dTypingBaseSize));
        advance = int(TypingFont::Advance(font.Widths(code)) * kGtDocPerFontUnit);
        if (font.IsValid())
            m_lfTyping.lfWidth = int(font.Metrics().tmAveCharWidth / 10.0 + 0.5);
    }
    // The points are written before the pen moves: a character starts where the previous one
    // ended.
    RecordChildPoints(m_ptCaret.x, m_ptCaret.y);
    switch (code) {
    case 9:
        // Right-aligned tabs get no width here. Their stops are counted from the line end, which
        // is not known until the pen reaches it, so ShiftLine opens them later.
        if (m_nAlignment == 1 || m_nAlignment == 3) {
            POINT step{}, toStop{};
            AdvanceTab(&step, &toStop);
            m_ptCaret = GtPointSum(m_ptCaret, step);
        }
        break;
    case 13:
    case 10:
        BreakLine(code);
        break;
    case 0:
        // The last line has no break, so its tabs are settled at the closing character. The shift
        // is zero, but the walk is still needed to put the tabs on their stops.
        if (m_nAlignment == 0)
            ShiftLine(0, 0, m_posCaret);
        break;
    default:
        // Spacing is a percentage of the advance: an advance of 600 at 150 moves the pen by 900.
        m_ptCaret = GtPointSum(m_ptCaret, MapLinear(CPoint(GtClampInt(m_nCharSpacing * double(advance) / 100.0), 0)));
        break;
    }
}

void CTTBlock::PlaceEmbedded(CTTBlock* pBlock)
{
    CRect box;
    pBlock->GetTextBox(&box);
    int width = box.Width();
    // The nested box ends at its last cell, without the spacing that would follow it. That share
    // is added here: at 150 a last cell 200 wide adds 100. Stepping back once from the end passes
    // over the closing child.
    if (m_nCharSpacing != 100) {
        POSITION last = pBlock->LastTextPos();
        pBlock->PrevTextPos(last);
        if (const CTTChar* pLast = CTTChar::AsTTChar(pBlock->GetChildAtPos(last)))
            width += int((m_nCharSpacing - 100) / 100.0 * CellBox(*pLast).Width());
    }
    RecordChildPoints(m_ptCaret.x, m_ptCaret.y);
    m_ptCaret = GtPointSum(m_ptCaret, MapLinear(CPoint(width, 0)));
}

// Moves the pen to the start of the next line. The distance between baselines is this line's
// descent plus what the next line has above its baseline. With d1 = 30, h2 = 120 and d2 = 25 that
// is 125, and a line spacing of 120 makes it 150. Code 13 adds the paragraph spacing on top, code
// 10 does not.
void CTTBlock::BreakLine(BYTE code)
{
    if (m_nAlignment == 0)
        ShiftLine(0, 0, m_posCaret);
    POSITION start = nullptr, end = nullptr;
    GetLineBounds(&start, &end, m_posCaret);
    const int d1 = GetLineDescent(start, m_posCaret);
    POSITION next = m_posCaret;
    // The next line is measured ahead, before it is placed; this works because its heights come
    // from the children themselves and not from their points.
    NextTextPos(next);
    const int d2 = next ? GetLineDescent(next, nullptr) : 0;
    const int h2 = next ? GetLineHeight(next, nullptr) : 0;
    m_ptCaret = GtPointSum(MapLinear(GetLayoutPointAt(start)), m_ptOrigin);
    int dy = GtClampInt(m_nLineSpacing * double(h2 + d1 - d2) / 100.0);
    if (code == 13)
        dy = GtClampInt(double(dy) + m_nParaSpacing);
    m_ptCaret = GtPointSum(m_ptCaret, MapLinear(CPoint(0, dy)));
    ++m_nCaretLine;
}

// -- Line measures. --

int CTTBlock::GetLineBounds(POSITION* pLineStart, POSITION* pLineEnd, POSITION pos) const
{
    POSITION start = pos;
    for (POSITION prev = pos; prev;) {
        PrevTextPos(prev);
        if (!prev || GetCodeAt(prev) == 13 || GetCodeAt(prev) == 10)
            break;
        start = prev;
    }
    int steps = 1;
    POSITION end = start;
    while (end && !IsLineEnd(GetCodeAt(end))) {
        NextTextPos(end);
        ++steps;
    }
    *pLineStart = start;
    *pLineEnd = end;
    return steps;
}

namespace {

// One walk for both line measures: a child's value, the largest on the line;
// a line end counts only while nothing else did.
template <class Value>
int LineMax(const CTTBlock& block, POSITION start, POSITION stop, Value value)
{
    int best = 0;
    for (POSITION pos = start ? start : block.FirstTextPos(); pos; block.NextTextPos(pos)) {
        CDraw* pChild = block.GetChildAtPos(pos);
        const int code = block.GetCodeAt(pos);
        if (IsLineEnd(code)) {
            if (best == 0)
                best = value(pChild);
            break;
        }
        if (code != 9 && code != 32 && !pChild->IsMarkedTransformed())
            best = std::max(best, value(pChild));
        if (pos == stop)
            break;
    }
    return best;
}

} // namespace

// The cast relies on a text child being either a character or a block.
int CTTBlock::GetLineHeight(POSITION start, POSITION stop) const
{
    return LineMax(*this, start, stop, [](CDraw* p) {
        if (const CTTChar* pChar = CTTChar::AsTTChar(p))
            return pChar->GetCellHeight(TRUE);
        CRect box;
        static_cast<CTTBlock*>(p)->GetTextBox(&box);
        return int(box.Height());
    });
}

int CTTBlock::GetLineDescent(POSITION start, POSITION stop) const
{
    return LineMax(*this, start, stop, [](CDraw* p) {
        if (const CTTChar* pChar = CTTChar::AsTTChar(p))
            return pChar->GetDescent(TRUE);
        auto* pBlock = static_cast<CTTBlock*>(p);
        CRect box, bounds;
        pBlock->GetTextBox(&box);
        pBlock->GetTextBounds(&bounds, TRUE);
        // The box reaches down to the cell bottoms and the raw bounds to the baseline, so the
        // difference is what hangs below it: 130 against 100 gives 30.
        return int(box.Height() - bounds.Height());
    });
}

void CTTBlock::UpdateTypingMetrics()
{
    LOGFONT lf = m_lfTyping;
    lf.lfStrikeOut = 0;
    lf.lfOutPrecision = 4;
    lf.lfClipPrecision = 0x30;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0;
    TypingFont font(lf, -int(m_dTypingBaseSize * 10));
    // If the font cannot be made, the previous measures stay in use.
    if (!font.IsValid())
        return;
    // Rounds halves away from zero for both signs: 2.5 becomes 3 and -2.5 becomes -3.
    const auto toDoc = [](double v) { return int(v < 0 ? v - 0.5 : v + 0.5); };
    m_nTypingDescent = toDoc(font.Metrics().tmDescent * 1000 / 0.28);
    m_nTypingLineHeight = toDoc((font.Metrics().tmHeight + font.Metrics().tmExternalLeading) * 1000 / 0.28);
}

// -- Tabs. --

void CTTBlock::AdvanceTab(POINT* pAdvance, POINT* pToStop)
{
    *pAdvance = *pToStop = POINT{};
    POSITION start = nullptr, end = nullptr;
    GetLineBounds(&start, &end, m_posCaret);
    const CPoint ref = GtPointSum(MapLinear(GetLayoutPointAt(m_nAlignment == 0 ? end : start)), m_ptOrigin);
    // The step turns with rotations and slants but keeps its length.
    POINT step{m_nTabStep, 0};
    bool deformed = false;
    for (POSITION pos = m_transforms.GetTailPosition(); pos && !deformed;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        // Walking from the tail takes the transforms in the order of their use; the ones from the
        // deformation on do not turn the step.
        deformed = pItem->m_kind == kTransformDeform;
        if (deformed || pItem->m_kind == kTransformScale || pItem->m_kind == kTransformTranslate)
            continue;
        CTransformator(OperationOf(*pItem)).TransformPoints(&step, 1, FALSE);
    }
    CPoint pen = m_ptCaret;
    if (m_nAlignment == 3) {
        pen = GtPointSum(pen, step);
    } else if (m_nAlignment == 0 || m_nAlignment == 1) {
        const CPoint fromRef = GtPointDiff(m_ptCaret, ref);
        const CPoint n(NextStop(fromRef.x, step.x), NextStop(fromRef.y, step.y));
        pen = m_nAlignment == 1 ? GtPointSum(ref, n) : GtPointDiff(ref, n);
    }
    *pAdvance = GtPointDiff(pen, m_ptCaret);
    *pToStop = GtPointDiff(pen, ref);
}

// Gives the vector from a point to its next stop. On a right-aligned line the stops run leftwards
// from the line end: with the end at 2000, a step of 500 and the point at 1300, the stop is 1000
// and the shift -300. Other alignments than left and right get zero.
void CTTBlock::GetTabShift(POINT tabPoint, POSITION pos, POINT* pShift) const
{
    *pShift = POINT{};
    if (m_nAlignment != 0 && m_nAlignment != 1)
        return;
    POSITION start = nullptr, end = nullptr;
    GetLineBounds(&start, &end, pos);
    const CPoint ref = GtPointSum(MapLinear(GetLayoutPointAt(m_nAlignment == 0 ? end : start)), m_ptOrigin);
    CPoint step = MapLinear(CPoint(m_nTabStep, 0));
    if (m_nAlignment == 0)
        step = GtPointDiff(CPoint(), step); // a stored tab step may be INT_MIN
    const CPoint fromRef = GtPointDiff(tabPoint, ref);
    const CPoint stop = GtPointSum(ref, CPoint(NextStop(fromRef.x, step.x), NextStop(fromRef.y, step.y)));
    *pShift = GtPointDiff(stop, tabPoint);
}

// Moves part of a line by a document vector. Right-aligned lines are walked backwards to the line
// start, others forwards through the line end. A tab on the way replaces the shift for the
// children beyond it, so a change on one side of a tab need not move the other side equally.
void CTTBlock::ShiftLine(int dx, int dy, POSITION from)
{
    if (!from)
        return;
    POINT layout{dx, dy};
    UnmapVector(&layout);
    CPoint shift(dx, dy), layoutShift(layout);
    const bool backward = m_nAlignment == 0;
    POSITION pos = from;
    while (pos) {
        ChildRecord& r = Record(pos);
        const int code = GetCodeAt(pos);
        // The starting child may be the break that closes this line, so it is exempt; another
        // break met on the way back belongs to the line before.
        if (backward && (code == 13 || code == 10) && pos != from)
            break;
        // Tab stops hold on left- and right-aligned lines only: a centred
        // line's tab is one step wide, and justified or vertical ones none.
        if (code == 9 && pos != from && (m_nAlignment == 0 || m_nAlignment == 1)) {
            // The text on the far side of the tab stays on its stop, measured
            // from the child the tab runs up to.
            POSITION beyond = pos;
            NextTextPos(beyond);
            const CPoint edge = beyond ? GetOffsetAt(beyond) : r.current;
            POINT tabShift{};
            if (backward) {
                // That child is placed already: the tab and the text before
                // it move so that the tab starts on the stop.
                GetTabShift(edge, pos, &tabShift);
                // This is the stop minus the tab's present start. For a stop at 1000 and a tab at
                // 1300 the shift becomes -300, and the text before the tab takes the same.
                shift = GtPointDiff(GtPointSum(tabShift, edge), r.current);
            } else {
                // The tab moves with the text before it; what follows it
                // goes to the stop after the tab's new start.
                r.current = GtPointSum(r.current, shift);
                r.untransformed = GtPointSum(r.untransformed, layoutShift);
                GetTabShift(r.current, pos, &tabShift);
                shift = GtPointDiff(GtPointSum(tabShift, r.current), edge);
            }
            // The shift has changed, so its layout counterpart must be worked out again, or the
            // two points of the following children would drift apart.
            POINT l = shift;
            UnmapVector(&l);
            layoutShift = l;
            if (!backward) {
                NextTextPos(pos);
                continue;
            }
        }
        r.current = GtPointSum(r.current, shift);
        r.untransformed = GtPointSum(r.untransformed, layoutShift);
        if (!backward && IsLineEnd(code))
            break;
        if (backward)
            PrevTextPos(pos);
        else
            NextTextPos(pos);
    }
    if (m_bLiveUpdate)
        RecalcBounds(0, 0, 2);
}

// -- The alignment pass. --

void CTTBlock::AlignLines()
{
    if (m_nAlignment == 2) {
        // A justified text of a single line is left alone, having no other line to match.
        if (m_nLastLine > 0)
            JustifyLines();
        return;
    }
    if (m_nAlignment == 4) {
        StackVertically();
        return;
    }
    for (POSITION pos = FirstTextPos(); pos;) {
        POSITION start = nullptr, end = nullptr;
        GetLineBounds(&start, &end, pos);
        AlignLine(start, end);
        pos = end;
        NextTextPos(pos);
    }
}

// Moves the line so that layout x 0 falls on its end, its start or its middle, for right, left and
// centred text. A centred line from -300 to 100 has its middle at -100, so it comes to lie from
// -200 to 200. The sum is taken in 64 bits because two int values could overflow.
void CTTBlock::AlignLine(POSITION first, POSITION end)
{
    const int xStart = GetLayoutPointAt(first).x, xEnd = GetLayoutPointAt(end).x;
    const int shift = m_nAlignment == 0 ? xEnd : m_nAlignment == 1 ? xStart : int((0LL + xStart + xEnd) / 2);
    if (shift == 0)
        return;
    const CPoint mapped = MapLinear(CPoint(shift, 0));
    for (POSITION pos = first; pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        // Damaged text may hold points at the ends of the range.
        r.untransformed.x = GtClampInt(double(r.untransformed.x) - shift);
        r.current = CPoint(GtClampInt(double(r.current.x) - mapped.x), GtClampInt(double(r.current.y) - mapped.y));
        if (pos == end)
            break;
    }
}

namespace {

int BoxWidth(CDraw* p)
{
    if (const CTTChar* pChar = CTTChar::AsTTChar(p))
        return CellBox(*pChar).Width();
    CRect box;
    static_cast<CTTBlock*>(p)->GetTextBox(&box);
    return box.Width();
}

} // namespace

// Stretches lines to the width of the whole text box by widening the gaps between children. The
// box is measured once, before any line moves, so that all lines aim at the same width.
void CTTBlock::JustifyLines()
{
    CRect box;
    GetTextBox(&box);
    for (POSITION pos = FirstTextPos(); pos;) {
        POSITION start = nullptr, end = nullptr;
        const int n = GetLineBounds(&start, &end, pos) - 1;
        pos = end;
        NextTextPos(pos);
        // Fewer than two children have no gap to widen, and n - 1 below would be zero.
        if (n < 2)
            continue;
        POSITION last = end;
        PrevTextPos(last);
        CDraw* pLast = GetChildAtPos(last);
        // The cells start at their layout points: the left edge of the last
        // one's box is 0.
        const double slack = (double(box.right) - (double(GetLayoutPointAt(last).x) + BoxWidth(pLast))) +
                             (double(GetLayoutPointAt(start).x) - box.left);
        // The free space is shared among the gaps: 200 left over in a line of five children gives
        // 50 for each of four gaps.
        const int extra = GtClampInt(slack / (n - 1));
        const int y = GetLayoutPointAt(start).y;
        int x = 0;
        for (POSITION p = start; p; NextTextPos(p)) {
            ChildRecord& r = Record(p);
            r.untransformed = CPoint(x, y);
            // A child with a transform of its own keeps its place in the document; only its layout
            // point follows the line.
            if (!r.pChild->IsMarkedTransformed())
                r.current = GtPointSum(MapLinear(CPoint(x, y)), m_ptOrigin);
            if (p == end)
                break;
            // The last child adds its bare width, so the line end lands on its right edge.
            x = GtClampInt(double(x) + (p == last ? double(BoxWidth(r.pChild))
                                                  : double(BoxWidth(r.pChild)) * m_nCharSpacing / 100 + extra));
        }
    }
}

// Stacks the first line downwards around x 0. Characters are centred by half their cell width, and
// y grows by the cell height times the character spacing: height 200 at 150 gives 300. Nested
// blocks add their full box height without that factor.
void CTTBlock::StackVertically()
{
    int y = 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        if (const CTTChar* pChar = CTTChar::AsTTChar(r.pChild)) {
            const CRect cell = CellBox(*pChar);
            r.untransformed = CPoint(-(cell.Width() / 2), y);
            y = GtClampInt(y + double(cell.Height()) * m_nCharSpacing / 100.0);
        } else if (CTTBlock* pBlock = AsBlock(r.pChild)) {
            // The nested block is made vertical and laid out again before its box is read, because
            // its height depends on that. The change stays with it.
            if (pBlock->m_nAlignment != 4) {
                pBlock->m_nAlignment = 4;
                pBlock->RecalcLayout(0);
            }
            r.untransformed = CPoint(0, y);
            CRect box;
            pBlock->GetTextBox(&box);
            y = GtClampInt(double(y) + box.Height());
        }
        r.current = GtPointSum(MapLinear(r.untransformed), m_ptOrigin);
        if (IsLineEnd(GetCodeAt(pos)))
            break;
    }
}

// -- Bounds of the text. --

void CTTBlock::GetTextBounds(RECT* pOut, BOOL raw)
{
    CRect all;
    bool any = false;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        const int code = GetCodeAt(pos);
        if (IsLineEnd(code) || code == 9)
            continue;
        CRect r;
        if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
            r = CellBox(*pChar);
            r.bottom -= pChar->GetDescent(TRUE); // to the baseline
        } else {
            static_cast<CTTBlock*>(pChild)->GetTextBounds(&r, TRUE);
        }
        r.OffsetRect(GetLayoutPointAt(pos));
        Unite(all, r, any);
    }
    if (raw || !any) {
        *pOut = all;
        return;
    }
    POINT corners[4] = {{all.left, all.top}, {all.right, all.top}, {all.right, all.bottom}, {all.left, all.bottom}};
    // A copy is used because the centre is set to the middle of this text, which must not reach
    // the stored transform.
    CTransformator t = m_PreTransform;
    t.m_center = all.CenterPoint();
    t.TransformPoints(corners, 4, TRUE);
    // The limits start reversed so that the first corner replaces all four.
    CRect out(1000000000, 1000000000, -1000000000, -1000000000);
    for (const POINT& p : corners) {
        out.left = std::min(out.left, p.x);
        out.top = std::min(out.top, p.y);
        out.right = std::max(out.right, p.x);
        out.bottom = std::max(out.bottom, p.y);
    }
    out.OffsetRect(m_ptOrigin);
    *pOut = out;
}

// Unlike the bounds, this takes full cells with their descent and includes tabs and line breaks;
// only the closing character is left out. The box is in layout coordinates, so transforms do not
// affect it.
RECT* CTTBlock::GetTextBox(RECT* pOut)
{
    CRect all;
    bool any = false;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        CRect r;
        if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
            if (pChar->GetCode() == 0)
                continue;
            r = CellBox(*pChar);
        } else {
            static_cast<CTTBlock*>(pChild)->GetTextBox(&r);
        }
        r.OffsetRect(GetLayoutPointAt(pos));
        Unite(all, r, any);
    }
    *pOut = all;
    return pOut;
}
