// The caret of an edited block, its moves over the text, the selection they
// extend, and the pointer's placing and dragging.
#include "graphictext/CTTBlock.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CListUsedFonts.h"
#include "graphictext/CTTChar.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {


} // namespace

// A walk over the text that counts the lines and the characters it passes.
struct CTTBlock::Cursor {
    // The cursor is a plain value: a move works on a copy of the caret and writes it back at the
    // end, and two copies can run apart from one start. passed is signed, positive going forward,
    // so the difference of two cursors from the same start is the number of characters between
    // them.
    const CTTBlock* owner;
    POSITION pos;
    int line;
    int passed = 0;

    int Code() const { return owner->GetCodeAt(pos); }
    bool AtEnd() const { return pos == owner->LastTextPos(); }
    bool AtStart() const { return pos == owner->FirstTextPos(); }
    int ClassAt() const { return GetCharClass(Code()); }
    // Over the character at pos; false at the end marker.
    bool Forward()
    {
        if (!pos || AtEnd())
            return false;
        // A break belongs to the line it ends, so the line changes when the cursor leaves the
        // break. Back therefore tests after its step, once it stands on the break, and the two
        // undo each other exactly.
        if (CTTBlock::IsBreakCode(Code()))
            ++line;
        owner->NextTextPos(pos);
        ++passed;
        return true;
    }
    // Onto the character before pos; false at the first child.
    bool Back()
    {
        if (!pos || AtStart())
            return false;
        owner->PrevTextPos(pos);
        if (CTTBlock::IsBreakCode(Code()))
            --line;
        --passed;
        return true;
    }
    // Looks one character back without moving; -1 at the first child matches no code or class
    // test.
    int PrevCode() const
    {
        POSITION p = pos;
        owner->PrevTextPos(p);
        return p ? owner->GetCodeAt(p) : -1;
    }
};

// Sorts codes for the word scans: LF, CR, space, word characters and the rest. Accented letters
// count as word characters, without the multiplication and division signs at 0xD7 and 0xF7. The
// apostrophe counts too, so "don't" is one word. A tab and the end marker fall into the last
// class.
int CTTBlock::GetCharClass(int code)
{
    if (code == 10)
        return 0;
    if (code == 13)
        return 1;
    if (code == 32)
        return 2;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
        (code >= 0xC0 && code <= 0xFF && code != 0xD7 && code != 0xF7) || code == 0x27 || code == 15)
        return 3;
    return 4;
}

// -- Scans. --

int CTTBlock::ScanWordForward(Cursor& c) const
{
    const int start = c.passed;
    auto run = [&c](int cls) {
        while (!c.AtEnd() && c.ClassAt() == cls)
            c.Forward();
    };
    const int code = c.Code();
    if (c.AtEnd())
        return 0;
    if (code == 15 || CTTBlock::IsBreakCode(code)) {
        c.Forward();
    } else {
        const int cls = c.ClassAt();
        run(cls);
        if (cls != 2)
            run(2);
        // An LF right after a word is taken along, so the scan ends at the start of the following
        // line.
        if (cls == 3 && !c.AtEnd() && c.Code() == 10)
            c.Forward();
    }
    return c.passed - start;
}

// Moves to the start of the word that holds the character at the cursor. The result counts that
// character too: from the d of "ab cd" it stops on c and returns 2. At the end marker it returns 0
// and does not move.
int CTTBlock::ScanWordBackward(Cursor& c) const
{
    if (c.AtEnd())
        return 0;
    const int start = c.passed;
    auto run = [&c](int cls) {
        while (!c.AtStart() && GetCharClass(c.PrevCode()) == cls)
            c.Back();
    };
    const int code = c.Code();
    if (code == 10) {
        // From an LF the scan goes on with the character before it, so the word ahead of the break
        // is found.
        if (!c.AtStart()) {
            c.Back();
            ScanWordBackward(c);
        }
    } else if (code != 15 && code != 13) {
        const int cls = c.ClassAt();
        run(cls);
        // Starting on spaces, it runs on through the word before them, but not across a break.
        if (cls == 2 && !c.AtStart() && !CTTBlock::IsBreakCode(c.PrevCode())) {
            c.Back();
            run(c.ClassAt());
        }
    }
    return start - c.passed + 1;
}

// Stops on the CR that closes the paragraph, not after it, so a repeated call from there returns
// 0.
int CTTBlock::ScanParagraphForward(Cursor& c) const
{
    const int start = c.passed;
    while (!c.AtEnd() && c.Code() != 13)
        c.Forward();
    return c.passed - start;
}

int CTTBlock::ScanParagraphBackward(Cursor& c) const
{
    const int start = c.passed;
    // A CR belongs to the paragraph it closes, so the scan first steps inside it.
    if (c.Code() == 13)
        c.Back();
    while (!c.AtStart() && c.PrevCode() != 13)
        c.Back();
    return start - c.passed;
}

CPoint CTTBlock::GetLineOrigin(int line) const
{
    POSITION pos = FirstTextPos();
    for (int seen = 0; pos && seen < line && pos != LastTextPos(); NextTextPos(pos))
        if (CTTBlock::IsBreakCode(GetCodeAt(pos))) {
            if (++seen == line) {
                NextTextPos(pos);
                // Leaves before the loop's own step, which would skip the first child of the line.
                break;
            }
        }
    return pos ? MapLinear(GetLayoutPointAt(pos)) : CPoint();
}

// The break at target itself is not counted, so the result is the line number of target. A target
// not in the text counts all breaks.
int CTTBlock::CountLineBreaksBefore(POSITION target) const
{
    int n = 0;
    for (POSITION pos = FirstTextPos(); pos && pos != target; NextTextPos(pos))
        n += CTTBlock::IsBreakCode(GetCodeAt(pos)) ? 1 : 0;
    return n;
}

// -- The frame of every move. --

POSITION CTTBlock::BeginMove()
{
    m_caret.Hide();
    if (!IsShiftDown()) {
        ClearSelection();
        return nullptr;
    }
    if (!m_bSelectionActive || !m_posSelStart) {
        m_nSelCount = 0;
        m_nAnchorLine = m_nCaretLine;
        return m_posCaret;
    }
    // The old range is inverted back now, while its ends are still stored; EndMove inverts the new
    // one.
    InvalidateSelection(nullptr);
    POSITION anchor = m_posSelStart;
    // A backward selection stores the character left of the anchor, so one step forward gives the
    // boundary again.
    if (!m_bSelForward)
        NextTextPos(anchor);
    return anchor;
}

// Closes a move by adding the signed distance to the running count, whose sign gives the
// direction. In "abcd" with the anchor before c, one step left gives -1 and selects b; two steps
// right then give +1 and select c.
void CTTBlock::EndMove(POSITION anchor, int passed)
{
    if (anchor) {
        m_nSelCount += passed;
        // Back at the anchor the selection is empty, so it is dropped instead of keeping a range
        // with no characters.
        if (m_nSelCount == 0) {
            m_bSelectionActive = FALSE;
            m_posSelStart = m_posSelEnd = nullptr;
        } else {
            m_bSelectionActive = TRUE;
            m_bSelForward = m_nSelCount > 0;
            m_posSelStart = anchor;
            m_posSelEnd = m_posCaret;
            // The range includes both its ends, while the caret and the anchor are boundaries, so
            // the later of the two steps back by one character.
            if (m_bSelForward)
                PrevTextPos(m_posSelEnd);
            else
                PrevTextPos(m_posSelStart);
            InvalidateSelection(nullptr);
        }
    }
    // The format comes after the selection fields are settled, because TakeFormatAtCaret reads the
    // first selected character when there is one.
    SetCaretFromInsertionPoint();
    TakeFormatAtCaret();
}

// The frame for the keyboard moves: the walk changes only a cursor, and position and line are
// written back together. BeginMove must run first, since the anchor of a new selection is the
// caret's old position.
void CTTBlock::RunMove(const std::function<void(Cursor&)>& walk)
{
    const POSITION anchor = BeginMove();
    Cursor c{this, m_posCaret, m_nCaretLine};
    walk(c);
    m_posCaret = c.pos;
    m_nCaretLine = c.line;
    EndMove(anchor, c.passed);
}

void CTTBlock::ClearSelection()
{
    if (!m_bSelectionActive)
        return;
    // The inversion needs the stored ends, so it comes before they are cleared. During a batch
    // update nothing is drawn.
    if (!AppState().GetBatchUpdate())
        InvalidateSelection(nullptr);
    m_bSelectionActive = FALSE;
    m_nSelCount = 0;
    m_posSelStart = m_posSelEnd = nullptr;
}

// There is no early return at the start, so pressing the key there without Shift still clears a
// selection.
void CTTBlock::CaretFrameStart(UINT)
{
    RunMove([](Cursor& c) {
        while (c.Back()) {
        }
    });
}

void CTTBlock::CaretLineStart(UINT)
{
    RunMove([](Cursor& c) {
        while (!c.AtStart() && !CTTBlock::IsBreakCode(c.PrevCode()))
            c.Back();
    });
}

void CTTBlock::CaretFrameEnd(UINT)
{
    RunMove([](Cursor& c) {
        while (c.Forward()) {
        }
    });
}

void CTTBlock::CaretLineEnd(UINT)
{
    RunMove([](Cursor& c) {
        while (!c.AtEnd() && !CTTBlock::IsBreakCode(c.Code()))
            c.Forward();
    });
}

void CTTBlock::CaretRight(UINT nRepCnt, UINT)
{
    // At the end the move is not begun at all, so a selection stays as it is.
    if (IsCaretAtEnd())
        return;
    RunMove([nRepCnt](Cursor& c) {
        // A repeat count of 0 acts as one step, and the loop ends early when the text runs out.
        for (UINT i = 0; i < std::max(nRepCnt, 1u) && c.Forward(); ++i) {
        }
    });
}

void CTTBlock::CaretLeft(UINT nRepCnt, UINT)
{
    if (IsCaretAtStart())
        return;
    RunMove([nRepCnt](Cursor& c) {
        for (UINT i = 0; i < std::max(nRepCnt, 1u) && c.Back(); ++i) {
        }
    });
}

void CTTBlock::CaretWordRight(UINT, UINT)
{
    RunMove([this](Cursor& c) { ScanWordForward(c); });
}

void CTTBlock::CaretWordLeft(UINT, UINT)
{
    if (IsCaretAtStart())
        return;
    RunMove([this](Cursor& c) {
        // The step back puts the scan on the character before the caret. From the c of "ab cd" it
        // starts on the space and ends on a; without it the caret would stay on c.
        c.Back();
        ScanWordBackward(c);
    });
}

void CTTBlock::CaretParagraphDown(UINT, UINT)
{
    if (IsCaretAtEnd())
        return;
    RunMove([this](Cursor& c) {
        // The scan stops on a CR, so a caret already standing on one must leave it first. In "ab",
        // CR, "cd" the first move goes to the CR and the second to the end of the text.
        c.Forward();
        ScanParagraphForward(c);
    });
}

void CTTBlock::CaretParagraphUp(UINT, UINT)
{
    if (IsCaretAtStart() || m_nCaretLine == 0)
        return;
    RunMove([this](Cursor& c) {
        // From the first character of a paragraph this step lands on the previous CR, and the scan
        // goes on to the start of that paragraph. From further inside, it ends at the start of the
        // current one.
        c.Back();
        ScanParagraphBackward(c);
    });
}

// Moves the caret one line down or up and keeps its place along the line: the caret point is
// shifted by the distance between the two line origins, and the closest child on the new line is
// taken. Using both coordinates makes this work for slanted lines as well. The neighbouring line
// has to exist, which both callers check.
void CTTBlock::MoveToAdjacentLine(bool down)
{
    const int line = m_nCaretLine;
    const CSize shift = down ? GetLineOrigin(line + 1) - GetLineOrigin(line)
                             : GetLineOrigin(line - 1) - GetLineOrigin(line);
    const CPoint target = m_ptCaret + shift;
    RunMove([&](Cursor& c) {
        // Onto the other line: its start going down, its end going up.
        if (down) {
            while (!c.AtEnd() && !CTTBlock::IsBreakCode(c.Code()))
                c.Forward();
            if (c.AtEnd())
                return;
            c.Forward();
        } else {
            while (!c.AtStart() && !CTTBlock::IsBreakCode(c.PrevCode()))
                c.Back();
            if (c.AtStart())
                return;
            c.Back();
        }
        double best = 1e25;
        Cursor bestAt = c;
        for (;;) {
            const CPoint at = GetOffsetAt(c.pos);
            const double d = std::round(std::hypot(double(at.x) - target.x, double(at.y) - target.y));
            // Equal distances go to the child visited later: further along the line going down,
            // nearer its start going up. Rounding lets distances that are almost the same count as
            // equal.
            if (d <= best) {
                best = d;
                bestAt = c;
            }
            // Tested after the child was measured, so the break at the line's end, or its first
            // child, can still be chosen.
            if (down ? (c.AtEnd() || CTTBlock::IsBreakCode(c.Code())) : (c.AtStart() || CTTBlock::IsBreakCode(c.PrevCode())))
                break;
            down ? c.Forward() : c.Back();
        }
        // Copies the passed count along with position and line, so an extended selection counts
        // only up to the chosen child.
        c = bestAt;
    });
}

void CTTBlock::CaretDown(UINT, UINT)
{
    if (IsCaretAtEnd() || m_nCaretLine >= m_nLastLine)
        return;
    MoveToAdjacentLine(true);
}

void CTTBlock::CaretUp(UINT, UINT)
{
    if (IsCaretAtStart() || m_nCaretLine == 0)
        return;
    MoveToAdjacentLine(false);
}

// -- Word, sentence and paragraph selections. --

void CTTBlock::SelectRange(POSITION first, int firstLine, POSITION caret, int caretLine, int count)
{
    ClearSelection();
    m_posCaret = caret;
    m_nCaretLine = caretLine;
    if (count > 0) {
        m_posSelStart = first;
        m_posSelEnd = caret;
        PrevTextPos(m_posSelEnd);
        m_nAnchorLine = firstLine;
        m_nSelCount = count;
        m_bSelForward = TRUE;
        m_bSelectionActive = TRUE;
        InvalidateSelection(nullptr);
    }
    SetCaretFromInsertionPoint();
}

void CTTBlock::SelectWord()
{
    m_caret.Hide();
    Cursor back{this, m_posCaret, m_nCaretLine};
    if (ScanWordBackward(back) == 0)
        return;
    Cursor fwd{this, m_posCaret, m_nCaretLine};
    ScanWordForward(fwd);
    // back.passed is negative or zero, so the difference is the whole length. With the caret on
    // the b of "ab cd" the counts are -1 and 2, and the three characters of "ab " are selected.
    SelectRange(back.pos, back.line, fwd.pos, fwd.line, fwd.passed - back.passed);
}

void CTTBlock::SelectParagraph()
{
    if (IsCaretAtStart())
        return;
    m_caret.Hide();
    Cursor back{this, m_posCaret, m_nCaretLine};
    // The paragraph is that of the character before the caret. Both scans start from this cursor
    // and share its count of -1, which cancels out in the length. The closing CR is not selected.
    back.Back();
    Cursor fwd = back;
    ScanParagraphBackward(back);
    ScanParagraphForward(fwd);
    SelectRange(back.pos, back.line, fwd.pos, fwd.line, fwd.passed - back.passed);
}

// Selects the sentence around the caret with its closing punctuation and the spaces after it. Two
// cursors look for the ends separately, and the range is stored backward.
void CTTBlock::SelectSentence()
{
    m_caret.Hide();
    auto isEnd = [](int code) { return code == '.' || code == '!' || code == '?'; };
    // Forward to the sentence's end with its punctuation and spaces.
    Cursor fwd{this, m_posCaret, m_nCaretLine};
    while (!fwd.AtEnd() && fwd.Code() != 13) {
        const bool stop = isEnd(fwd.Code());
        fwd.Forward();
        // A stop mark ends the sentence only if no word character follows, so the point in "3.5"
        // does not. In "Hi. Go!" from the start, the scan passes the first point and then its
        // space and ends on G.
        if (stop && (fwd.AtEnd() || fwd.ClassAt() != 3))
            break;
    }
    while (!fwd.AtEnd() && fwd.ClassAt() == 4)
        fwd.Forward();
    while (!fwd.AtEnd() && fwd.ClassAt() == 2)
        fwd.Forward();
    // Back to its start: after the previous sentence's end or a CR.
    Cursor back{this, m_posCaret, m_nCaretLine};
    while (!back.AtStart()) {
        const int prev = back.PrevCode();
        if (prev == 13)
            break;
        if (isEnd(prev) && back.ClassAt() != 3)
            break;
        back.Back();
    }
    // The backward search stops right behind the previous sentence's mark, so leftover punctuation
    // and spaces are skipped here. Neither loop may go beyond the forward end, or the range would
    // turn around.
    while (!back.AtEnd() && back.ClassAt() == 4 && back.pos != fwd.pos)
        back.Forward();
    while (!back.AtEnd() && back.ClassAt() == 2 && back.pos != fwd.pos)
        back.Forward();
    // The selection runs backward: the caret at the sentence's start.
    ClearSelection();
    int n = 0;
    for (Cursor w{this, back.pos, back.line}; w.pos != fwd.pos && w.Forward();)
        ++n;
    m_posCaret = back.pos;
    m_nCaretLine = back.line;
    if (n > 0) {
        m_posSelEnd = back.pos;
        m_posSelStart = fwd.pos;
        // In a backward selection the start is the last selected character, one before the
        // boundary, and the count is negative.
        PrevTextPos(m_posSelStart);
        m_nAnchorLine = fwd.line;
        m_nSelCount = -n;
        m_bSelForward = FALSE;
        m_bSelectionActive = TRUE;
        InvalidateSelection(nullptr);
    }
    SetCaretFromInsertionPoint();
}

void CTTBlock::SelectAll()
{
    if (GetChildCount() < 2)
        return;
    m_caret.Hide();
    SelectRange(FirstTextPos(), 0, LastTextPos(), m_nLastLine, GetChildCount() - 1);
    m_nAnchorLine = 0;
}

// -- The caret. --

void CTTBlock::ShowCaret()
{
    if (!m_bSelectionActive)
        m_caret.Show();
}

void CTTBlock::MoveCaret(int x, int y, int scrollX, int scrollY, double zoom)
{
    if (GetEditState())
        m_caret.MoveTo(x, y, scrollX, scrollY, zoom);
}

// -- The pointer. --

void CTTBlock::PlaceCaretAtPoint(int x, int y)
{
    x -= m_ptDrawOrigin.x;
    y -= m_ptDrawOrigin.y;
    POSITION found = nullptr;
    int foundLine = 0;
    if (!m_pDeformation && m_caret.m_szDir.cx == 0) {
        // The nearest line by its first child, then the nearest child on it.
        long long best = std::numeric_limits<long long>::max();
        int line = 0;
        POSITION lineStart = FirstTextPos();
        bool atLineStart = true;
        for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
            const long long d = std::llabs(static_cast<long long>(GetOffsetAt(pos).y) - y);
            // Only the first child of a line stands for its height, so a later child with another
            // offset cannot win for its line. Of equally near lines the earlier is kept.
            if (atLineStart && d < best) {
                best = d;
                lineStart = pos;
                foundLine = line;
            }
            atLineStart = CTTBlock::IsBreakCode(GetCodeAt(pos));
            line += atLineStart ? 1 : 0;
        }
        best = std::numeric_limits<long long>::max();
        for (POSITION pos = lineStart; pos; NextTextPos(pos)) {
            const long long d = std::llabs(static_cast<long long>(GetOffsetAt(pos).x) - x);
            if (d < best) {
                best = d;
                found = pos;
            }
            // Tested after the distance, so a point beyond the line's end puts the caret before
            // the break.
            if (CTTBlock::IsBreakCode(GetCodeAt(pos)))
                break;
        }
    } else {
        // On bent or turned text, lines cannot be told apart by y, so every child competes with
        // the sum of both distances.
        long long best = std::numeric_limits<long long>::max();
        int line = 0;
        for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
            const CPoint at = GetOffsetAt(pos);
            const long long d = std::llabs(static_cast<long long>(at.x) - x) + std::llabs(static_cast<long long>(at.y) - y);
            if (d < best) {
                best = d;
                found = pos;
                foundLine = line;
            }
            line += CTTBlock::IsBreakCode(GetCodeAt(pos)) ? 1 : 0;
        }
    }
    if (!found)
        return;
    ClearSelection();
    m_posCaret = found;
    m_nCaretLine = foundLine;
    SetCaretFromInsertionPoint();
    if (IsSelected()) {
        if (const CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(found))) {
            m_nTypingDescent = pChar->GetDescent(TRUE);
            m_nTypingLineHeight = pChar->GetCellHeight(TRUE);
        } else if (const auto* pBlock = static_cast<const CTTBlock*>(GetChildAtPos(found))) {
            m_nTypingDescent = pBlock->m_nTypingDescent;
            m_nTypingLineHeight = pBlock->m_nTypingLineHeight;
        }
        SetEditState(1);
        m_caret.Show();
    }
    TakeFormatAtCaret();
}

// The child with the smallest sum of horizontal and vertical distance, the first of equal ones. p
// must be relative to the block. The index is written only when a child is found, so callers set
// it beforehand.
POSITION CTTBlock::NearestChild(CPoint p, int* pIndex) const
{
    POSITION found = nullptr;
    long long best = std::numeric_limits<long long>::max();
    int n = 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos), ++n) {
        const CPoint at = GetOffsetAt(pos);
        const long long d = std::llabs(static_cast<long long>(at.x) - p.x) + std::llabs(static_cast<long long>(at.y) - p.y);
        if (d < best) {
            best = d;
            found = pos;
            if (pIndex)
                *pIndex = n;
        }
    }
    return found;
}

// Tells whether the point's nearest boundary lies within the selection. With b and c of "abcd"
// selected, the boundaries at b, c and d count and the one at a does not.
BOOL CTTBlock::IsPointInSelection(int x, int y)
{
    const CPoint p(x - m_ptDrawOrigin.x, y - m_ptDrawOrigin.y);
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd) {
        // Without a selection the answer is no, except in full-screen mode, where a point inside a
        // child's widely enlarged box counts.
        if (!AppState().IsFullScreen())
            return FALSE;
        for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
            RECT r{};
            if (CDraw* pChild = GetChildAtPos(pos); pChild && pChild->GetBoundRect(&r, FALSE)) {
                CRect box(r);
                box.OffsetRect(GetOffsetAt(pos));
                box.InflateRect(100000, 100000);
                if (box.PtInRect(p))
                    return TRUE;
            }
        }
        return FALSE;
    }
    // The boundary after the last selected character still counts.
    const POSITION first = m_bSelForward ? m_posSelStart : m_posSelEnd;
    POSITION after = m_bSelForward ? m_posSelEnd : m_posSelStart;
    NextTextPos(after);
    const POSITION nearest = NearestChild(p, nullptr);
    bool inside = false;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        inside = inside || pos == first;
        // The nearest child is tested before the range is closed, which is why the boundary just
        // after the selection still counts.
        if (pos == nearest)
            return inside;
        if (pos == after)
            inside = false;
    }
    return FALSE;
}

// Writes the index of the nearest boundary and, if it lies at or after the first selected
// character, the number of selected ones. With "bc" of "abcdef" selected, index 4 gives 4 and 2,
// index 0 gives 0 and 0. x and y must already be relative to the block.
void CTTBlock::GetDropPosition(int out[2], int x, int y)
{
    int index = 0;
    const POSITION nearest = NearestChild(CPoint(x, y), &index);
    out[0] = index;
    out[1] = 0;
    if (!nearest)
        return;
    const POSITION first = !m_bSelectionActive ? m_posCaret : m_bSelForward ? m_posSelStart : m_posSelEnd;
    const int firstIndex = GetIndexOf(first);
    if (firstIndex >= 0 && index >= firstIndex)
        out[1] = std::abs(m_nSelCount);
}

// Extends the selection from its anchor to the boundary nearest the pointer, for dragging. It
// finds the anchor as BeginMove does but sets the count from two indexes instead of adding to it,
// so repeated calls do not build up.
void CTTBlock::SelectToPoint(int x, int y)
{
    const CPoint p(x - m_ptDrawOrigin.x, y - m_ptDrawOrigin.y);
    const bool had = m_bSelectionActive && m_posSelStart && m_posSelEnd;
    if (!had)
        m_nAnchorLine = m_nCaretLine;
    POSITION anchor = m_posCaret;
    if (had) {
        anchor = m_posSelStart;
        if (!m_bSelForward)
            NextTextPos(anchor);
    }
    // The nearest boundary by squared distance, the last of equal ones.
    POSITION found = nullptr;
    int foundIndex = 0, foundLine = 0, anchorIndex = 0, line = 0, n = 0;
    double best = std::numeric_limits<double>::max();
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos), ++n) {
        if (pos == anchor)
            anchorIndex = n;
        const CPoint at = GetOffsetAt(pos);
        // The squares are computed as doubles because document coordinates could overflow an
        // integer.
        const double dx = double(at.x) - p.x, dy = double(at.y) - p.y;
        if (dx * dx + dy * dy <= best) {
            best = dx * dx + dy * dy;
            found = pos;
            foundIndex = n;
            foundLine = line;
        }
        line += CTTBlock::IsBreakCode(GetCodeAt(pos)) ? 1 : 0;
    }
    if (!found)
        return;
    m_caret.Hide();
    m_nCaretLine = foundLine;
    const int count = foundIndex - anchorIndex;
    // Has to happen before the ends change, or the old highlight would stay on the screen.
    if (had)
        InvalidateSelection(nullptr);
    // The pointer is back at the anchor: an existing selection is dropped and the caret returns
    // there.
    if (count == 0) {
        if (had) {
            m_posCaret = anchor;
            m_bSelectionActive = FALSE;
            m_nSelCount = 0;
            m_posSelStart = m_posSelEnd = nullptr;
        }
    } else {
        m_nSelCount = count;
        m_bSelForward = count > 0;
        m_bSelectionActive = TRUE;
        if (m_bSelForward) {
            m_posSelStart = anchor;
            m_posSelEnd = found;
            // At the end of the text the range takes in the end marker, while the count still
            // leaves it out. The caret below then stays on the marker.
            if (found != LastTextPos())
                PrevTextPos(m_posSelEnd);
        } else {
            m_posSelStart = anchor;
            PrevTextPos(m_posSelStart);
            m_posSelEnd = found;
        }
        InvalidateSelection(nullptr);
        m_posCaret = m_posSelEnd;
        if (m_bSelForward && m_posSelEnd != LastTextPos())
            NextTextPos(m_posCaret);
    }
    SetCaretFromInsertionPoint();
    TakeFormatAtCaret();
}

// -- Services. --

void CTTBlock::TakeFormatAtCaret()
{
    POSITION pos = m_bSelectionActive && m_posSelStart ? (m_bSelForward ? m_posSelStart : m_posSelEnd) : m_posCaret;
    if (pos && pos == LastTextPos())
        PrevTextPos(pos);
    while (pos) {
        const CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(pos));
        // End marker, CR and tab are passed over backward until a character with its own look or
        // an embedded object is found.
        if (!pChar || (pChar->GetCode() != 0 && pChar->GetCode() != 13 && pChar->GetCode() != 9))
            break;
        PrevTextPos(pos);
    }
    CDraw* pChild = GetChildAtPos(pos);
    if (!pChild)
        return;
    if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        int fill = 0, second = 0, line = 0;
        pChar->GetColors(&fill, &second, &line);
        m_settings.m_fillColor = COLORREF(fill);
        m_settings.m_secondColor = COLORREF(second);
        m_settings.m_lineColor = COLORREF(line);
        m_nTypingDescent = pChar->GetDescent(TRUE);
        m_nTypingLineHeight = pChar->GetCellHeight(TRUE);
    }
    TakeFormatFrom(pChild);
}

// Collects the codes of the selected children and returns the length, or -1 when nothing is
// selected. The end marker is left out. Objects added to the list are clones that the caller has
// to delete.
int CTTBlock::GetSelectedText(CString& text, std::vector<CDraw*>* pObjects)
{
    text.Empty();
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd)
        return -1;
    POSITION pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    const POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    for (; pos; NextTextPos(pos)) {
        const int code = GetCodeAt(pos);
        if (code != 0) {
            text += char(code);
            if (pObjects)
                if (CDraw* pClone = GetChildAtPos(pos)->Clone())
                    pObjects->push_back(pClone);
        }
        if (pos == last)
            break;
    }
    return text.GetLength();
}

// Gives the number of selected children and the index of the first. Unlike GetSelectedText it
// hands out the block's own children, which the caller must not delete, and it counts an end
// marker inside the range. Without a selection the number is 0 and the child at the caret is
// given.
void CTTBlock::GetSelectedChars(int out[2], std::vector<CDraw*>* pObjects)
{
    out[0] = 0;
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd) {
        out[1] = GetIndexOf(m_posCaret);
        if (pObjects && m_posCaret)
            pObjects->push_back(GetChildAtPos(m_posCaret));
        return;
    }
    POSITION pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    const POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    out[1] = GetIndexOf(pos);
    for (; pos; NextTextPos(pos)) {
        ++out[0];
        if (pObjects)
            pObjects->push_back(GetChildAtPos(pos));
        if (pos == last)
            break;
    }
}

// Looks at the first n line breaks and returns how many of them are CRs, which turns a line number
// into a paragraph number.
int CTTBlock::CountParaBreaks(int n) const
{
    int breaks = 0, paragraphs = 0;
    for (POSITION pos = FirstTextPos(); pos && breaks < n; NextTextPos(pos)) {
        const int code = GetCodeAt(pos);
        breaks += CTTBlock::IsBreakCode(code) ? 1 : 0;
        paragraphs += code == 13 ? 1 : 0;
    }
    return paragraphs;
}

// Adds the boxes from from up to, but not including, to; a null to runs to the end. The rectangle
// in pOut is the starting value, so the caller must set it, and an empty one is replaced by the
// first box.
void CTTBlock::UniteChildRects(POSITION from, POSITION to, RECT* pOut)
{
    CRect all(*pOut);
    for (POSITION pos = from; pos && pos != to; NextTextPos(pos)) {
        RECT r{};
        if (CDraw* pChild = GetChildAtPos(pos)) {
            pChild->GetRect(&r);
            CRect box(r);
            box.OffsetRect(GetOffsetAt(pos));
            all = all.IsRectEmpty() ? box : (all | box);
        }
    }
    *pOut = all;
}

// Records the typeface of each character and lets embedded objects add their own. Control codes
// draw nothing, so their face is recorded only when an old-format document is saved in format 3.
void CTTBlock::CollectFonts(CListUsedFonts* pList)
{
    if (!pList)
        return;
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    const bool saving3x = pDoc && pDoc->m_bOldFormat && pDoc->m_nSaveFormat == 3;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        const CTTChar* pChar = CTTChar::AsTTChar(pChild);
        if (!pChar) {
            if (pChild)
                pChild->CollectFonts(pList);
            continue;
        }
        const CString face = pChar->Glyph().m_LogFont.lfFaceName;
        const int code = pChar->GetCode();
        if (code == 0 || code == 8 || code == 9 || code == 10 || code == 13) {
            if (saving3x)
                AddUsedFont(*pList, face, 0x20);
        } else {
            AddUsedFont(*pList, face, 2);
        }
    }
}

// Inverts the cell at the caret on the active view; a second call with the same argument and caret
// restores it.
void CTTBlock::InvalidateCharAtCaret(BOOL bTabCell)
{
    if (m_posCaret)
        HighlightChild(m_posCaret, bTabCell, nullptr);
}
