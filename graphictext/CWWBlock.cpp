// Word-wrapped graphic text of older documents: reading, breaking the text
// into lines of the frame's width and placing the lines.
#include "graphictext/CWWBlock.h"

#include "document/DocumentFormat.h"
#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CWWBlock, CTTBlock, VERSIONABLE_SCHEMA | 10)

namespace {

// A frame's points lie within the work area: the text origin is added to
// the first corner.
POINT WwReadPoint(CArchive& ar)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    // The limit leaves room for one addition: a corner at 1000000000 plus a text origin of the
    // same size gives 2000000000, which still fits a 32-bit LONG. A coordinate beyond it ends the
    // load with the bad-format error.
    constexpr LONG kLimit = 1000000000;
    if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit)
        ThrowArchiveBadFormat(ar);
    return POINT{x, y};
}

} // namespace

CWWBlock::CWWBlock() { m_nHandleMask = 1; }

void CWWBlock::ReadFrame(CArchive& ar)
{
    LONG width = 0;
    ar >> width;
    m_nWrapWidth = int(width);
    m_ptTextOrigin = WwReadPoint(ar);
    m_ptExtra = WwReadPoint(ar);
    for (int i = 0; i < 4; ++i) {
        m_aptCorners[i] = WwReadPoint(ar);
        m_aptCorners2[i] = WwReadPoint(ar);
        m_aptCorners3[i] = WwReadPoint(ar);
    }
}

void CWWBlock::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    if (ar.IsStoring())
        return; // documents are saved with text frames in its place
    // In the newer order the base class reads its record after the frame, and m_nWrapWidth is an
    // inherited field. The local copy puts the frame's width back whatever that read left there.
    int width = 0;
    if (GetFormatGeneration() < 1) {
        CTTBlock::Serialize(ar);
        ReadFrame(ar);
        width = m_nWrapWidth;
    } else {
        ReadFrame(ar);
        width = m_nWrapWidth;
        CTTBlock::Serialize(ar);
    }
    m_nWrapWidth = width;
    m_nHandleMask = 1;
    m_posCaret = FirstTextPos();
    m_ptOrigin = CPoint(m_aptCorners[0]) + m_ptTextOrigin;
    m_ptCaret = m_ptOrigin;
    m_nCaretLine = 0;
    Wrap(FirstTextPos(), TRUE, nullptr, nullptr, TRUE);
}

void CWWBlock::RecalcBounds(int dx, int dy, int mode)
{
    // The base call comes first because the box of the corners then replaces whatever it left in
    // m_rect. Text that spills over the frame therefore does not widen the bounds.
    CTTBlock::RecalcBounds(dx, dy, mode);
    CRect box(m_aptCorners[0].x, m_aptCorners[0].y, m_aptCorners[0].x, m_aptCorners[0].y);
    for (int i = 1; i < 4; ++i) {
        box.left = std::min(box.left, m_aptCorners[i].x);
        box.top = std::min(box.top, m_aptCorners[i].y);
        box.right = std::max(box.right, m_aptCorners[i].x);
        box.bottom = std::max(box.bottom, m_aptCorners[i].y);
    }
    m_rect = box;
}

void CWWBlock::SetCaretCharPoints(int x, int y)
{
    if (!m_posCaret)
        return;
    ChildRecord& r = Record(m_posCaret);
    r.current = CPoint(x, y);
    r.untransformed = CPoint(x, y);
}

int CWWBlock::ChildAdvance(POSITION pos) const
{
    CDraw* pChild = GetChildAtPos(pos);
    if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        const POINT* cell = pChar->Glyph().m_ptCellRef;
        return std::abs(cell[3].x - cell[0].x);
    }
    if (auto* pBlock = dynamic_cast<CTTBlock*>(pChild)) {
        CRect box;
        pBlock->GetTextBox(&box);
        return std::abs(box.Width());
    }
    return 0;
}

void CWWBlock::InsertSoftBreak(POSITION before)
{
    CTTChar* pBreak = NewTypedChar(10, nullptr);
    InsertChildBefore(before, pBreak, GetLayoutPointAt(before), GetOffsetAt(before));
    ++m_nLastLine;
}

void CWWBlock::RemoveSoftBreak(POSITION pos, POSITION* pStart, POSITION* pEnd)
{
    // The successor is fetched and the positions are redirected before the delete, since pos names
    // nothing afterwards.
    POSITION next = pos;
    NextTextPos(next);
    for (POSITION* p : {&m_posCaret, &m_posSelStart, &m_posSelEnd, pStart, pEnd})
        if (p && *p == pos)
            *p = next;
    if (m_nLastLine > 0)
        --m_nLastLine;
    DeleteChildAt(pos);
}

POSITION CWWBlock::FindBreak(POSITION pos) const
{
    // rest sums the widths from pos back to the space under test. With a wrap width of 100 and
    // letters and spaces 30 wide, "ab cd" overflows at c: rest is 30 at the space, so the break
    // goes before c. If rest exceeds the width, or a break code comes first, moving the word down
    // would not make it fit, and it is split at pos.
    int rest = 0;
    for (POSITION q = pos; q;) {
        const int code = GetCodeAt(q);
        if (IsBreakCode(code))
            break;
        if (code == ' ' || code == 9) {
            if (rest > m_nWrapWidth)
                break;
            POSITION after = q;
            NextTextPos(after);
            return after;
        }
        rest = GtClampInt(rest + double(ChildAdvance(q)) * m_nCharSpacing / 100);
        PrevTextPos(q);
    }
    return pos;
}

void CWWBlock::Wrap(POSITION start, BOOL firstLine, POSITION* pStart, POSITION* pEnd, BOOL full)
{
    (void)firstLine;
    (void)full;
    const int W = m_nWrapWidth;
    if (m_nTabStep >= W)
        m_nTabStep = W > 0 ? int(0.75 * W) : 0;
    m_bLiveUpdate = FALSE;
    // The caret is kept aside because inserting and deleting children may move m_posCaret; it is
    // written back before the lines are placed.
    POSITION savedCaret = m_posCaret;
    int x = 0;
    POSITION pos = start ? start : FirstTextPos();
    const POSITION last = LastTextPos();
    while (pos && pos != last) {
        const int code = GetCodeAt(pos);
        POSITION next = pos;
        NextTextPos(next);
        if (code == 13) {
            x = 0;
        } else if (code == 10) {
            // A caret on the break goes to what follows it.
            RemoveSoftBreak(pos, pStart, pEnd);
            if (savedCaret == pos)
                savedCaret = next;
        } else if (W <= 0) {
            // No frame width: the lines stay as the text breaks them.
        } else if (code == 9) {
            if (m_nTabStep > 0) {
                // The next multiple of the step beyond x, even when x lies on one: with a step of
                // 300, x at 600 or 650 gives 900. On a width of 800 that is too far, so the tab
                // opens a new line and ends at 300.
                const long long stop = (x / m_nTabStep + 1) * (long long)m_nTabStep;
                if (stop > W) {
                    InsertSoftBreak(pos);
                    x = m_nTabStep;
                } else {
                    x = int(stop);
                }
            }
        } else {
            const int w = ChildAdvance(pos);
            POSITION prev = pos;
            PrevTextPos(prev);
            // x is 0 after an over-wide child too, so the code in front decides whether this
            // really starts a line.
            const bool lineStart = x == 0 && (!prev || IsBreakCode(GetCodeAt(prev)));
            // The test takes the bare width while x advances with spacing, so the gap behind the
            // last letter may hang over. At width 100, letters of 30 and spacing 120, x goes 0,
            // 36, 72; the third letter would reach 102 and overflows.
            if ((long long)x + w <= W) {
                x = GtClampInt(x + double(w) * m_nCharSpacing / 100);
            } else if (w > W) {
                // Alone on its line; one already starting a line stays.
                if (!lineStart)
                    InsertSoftBreak(pos);
                x = 0;
            } else if (code == ' ') {
                // Spaces close the line they end.
            } else {
                const POSITION at = FindBreak(pos);
                InsertSoftBreak(at);
                x = 0;
                // Resuming at the child behind the new break keeps the loop from removing it
                // again, and the letters moved down are measured anew from 0.
                next = at;
            }
        }
        pos = next;
    }
    m_posCaret = savedCaret ? savedCaret : FirstTextPos();
    PlaceLines(start);
    m_bLiveUpdate = TRUE;
}

void CWWBlock::PlaceLines(POSITION)
{
    const POSITION caret = m_posCaret;
    RecalcLayout(1);
    const int W = std::max(m_nWrapWidth, 0);
    const int x0 = m_nAlignment == 0 ? W : m_nAlignment == 3 ? W / 2 : 0;
    int line = 0, paragraphs = 0; // carriage returns among the breaks above
    for (POSITION pos = FirstTextPos(); pos;) {
        POSITION first = nullptr, end = nullptr;
        GetLineBounds(&first, &end, pos);
        const int y = GtClampInt(paragraphs * double(m_nParaSpacing) +
                                 double(line) * m_nTypingLineHeight * m_nLineSpacing / 100);
        POINT p{x0, y};
        m_PreTransform.Linear().TransformPoints(&p, 1, FALSE);
        AlignWrappedLine(first, p.x, p.y, nullptr, FALSE);
        if (!end)
            break;
        if (GetCodeAt(end) == 13)
            ++paragraphs;
        pos = end;
        NextTextPos(pos);
        ++line;
    }
    m_posCaret = caret;
    m_ptCaret = m_posCaret ? GetOffsetAt(m_posCaret) : m_ptOrigin;
    RecalcBounds(0, 0, 1);
}

// -- What the text frame reads. --

int CWWBlock::GetWrapAlignment()
{
    CString face;
    int height = 0, alignment = 1, charSet = 0;
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
    GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
    return alignment;
}

COLORREF CWWBlock::GetWrapTextColor()
{
    COLORREF text = 0, highlight = 0, third = 0;
    GetTypingColors(text, highlight, third);
    return text;
}

LOGFONT CWWBlock::GetWrapFont()
{
    LOGFONT lf = m_lfTyping;
    lf.lfHeight = int(m_dTypingBaseSize * 10);
    return lf;
}

void CWWBlock::GetWrapSpacing(int& s1, int& s2, int& s3, int& s4) { GetSpacing(&s1, &s2, &s3, &s4); }

int CWWBlock::GetGlyphCount()
{
    int n = 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
        if (GetCodeAt(pos) != 10)
            ++n;
    return n;
}

// Counts as GetGlyphCount does, skipping line feeds: in A, line feed, B, index 1 is B. An index
// past the end, or a child that is not a character, gives the default glyph. The walk starts at
// the front on each call.
CWordWrapSource::Glyph CWWBlock::GetGlyph(int i)
{
    Glyph g;
    POSITION pos = FirstTextPos();
    for (; pos; NextTextPos(pos))
        if (GetCodeAt(pos) != 10 && i-- == 0)
            break;
    const CTTChar* pChar = pos ? CTTChar::AsTTChar(GetChildAtPos(pos)) : nullptr;
    if (!pChar)
        return g;
    const CChar& c = pChar->Glyph();
    g.code = pChar->GetCode();
    g.font = c.m_LogFont;
    g.size = c.m_dFontSize;
    g.color = c.m_Settings.m_fillColor;
    return g;
}
