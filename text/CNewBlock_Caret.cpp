// Caret moves, plain and extending, word boundaries, and the selections
// by point, word, sentence and paragraph.
#include "text/CNewBlock.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CodePage.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "text/CTextRect.h"
#include "text/layout/CCharNewText.h"

#include <cstdlib>
#include <string>

namespace {

// Moves the story's caret and builds selections from those moves. MoveCaret handles the keyboard
// moves; the word, sentence and paragraph functions walk m_caret to one boundary, note it as the
// anchor, then walk to the other and note it as the end. A selection counts as active when its two
// ends differ. When a selection is extended, the cells between the old and the new caret are
// inverted, whichever way it moved. Frame, line, column, paragraph and offset describe one
// position and have to change together.
void Beep() { MessageBeep(MB_ICONEXCLAMATION); }

BOOL IsBlank(BYTE ch) { return ch == 32 || ch == 160; }

// The column of line's cell nearest x.
unsigned NearestColumn(const CTextLine& line, int x)
{
    unsigned best = 0;
    int bestDistance = -1;
    for (unsigned c = 0; c < line.m_cellCount; ++c) {
        const int d = std::abs(line.m_cells[c].m_x - x);
        // Strictly less, so a tie keeps the left cell: with cells at 0, 10 and 20, x = 15 gives
        // column 1.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

} // namespace

// Works on single bytes. The apostrophe, 39, counts as part of a word, so "don't" is one word.
BOOL CNewBlock::IsWordChar(BYTE ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           (ch > 191 && ch != 215 && ch != 247) || ch == 39 || ch == 15 || ch == 30;
}

// Indexes without checks: the caret must name an existing cell, which fails in a story without
// lines.
BYTE CNewBlock::GetCharAtCaret() const
{
    return m_frames[m_caret.m_frame]->m_lines[m_caret.m_line]->m_cells[m_caret.m_column].m_ch;
}

// Ends on the first character of the next unit, past the blanks that follow a word: in "one  two"
// a caret on n goes to t. In "one, two" it stops at the comma, and a second call goes on to t. A
// paragraph mark is a unit of its own.
void CNewBlock::CaretToWordEnd()
{
    m_caret.m_block = this;
    BYTE c = GetCharAtCaret();
    // Reports false at the end of the text; c would no longer change there and the loops would not
    // finish.
    auto step = [&] {
        if (m_caret.IsAtEnd())
            return false;
        m_caret.Next();
        c = GetCharAtCaret();
        return true;
    };
    if (IsWordChar(c)) {
        while (IsWordChar(c) && step()) {}
        while (IsBlank(c) && step()) {}
    } else if (IsBlank(c)) {
        while (IsBlank(c) && step()) {}
    } else if (c == CCharNewText::kParagraphEnd && !m_caret.IsAtEnd()) {
        m_caret.Next();
    } else {
        while (!IsWordChar(c) && step()) {}
    }
}

// On a paragraph mark the caret stays put. Inside a word or a run of other characters it goes to
// the run's first character. On a blank it goes to the start of the word before, but does not
// leave the line while crossing blanks.
void CNewBlock::CaretToWordStart()
{
    m_caret.m_block = this;
    BYTE c = GetCharAtCaret();
    if (c == CCharNewText::kParagraphEnd)
        return;
    auto back = [&] {
        if (m_caret.IsAtStart())
            return false;
        m_caret.Previous();
        c = GetCharAtCaret();
        return true;
    };
    // Steps back while the class holds; then forward onto the run's first
    // character unless the text's start belongs to the run.
    auto backOver = [&](auto inRun) {
        while (inRun(c))
            if (!back())
                return;
        if (!m_caret.IsAtEnd())
            m_caret.Next();
    };
    if (IsWordChar(c)) {
        backOver([](BYTE ch) { return IsWordChar(ch); });
    } else if (!IsBlank(c)) {
        backOver([](BYTE ch) { return !IsWordChar(ch); });
    } else {
        const unsigned frame = m_caret.m_frame, line = m_caret.m_line;
        while (IsBlank(c)) {
            if (!back())
                return;
            // The blanks began the line, so the caret returns to the line's first cell.
            if (m_caret.m_frame != frame || m_caret.m_line != line) {
                m_caret.Next();
                return;
            }
        }
        // Punctuation between the word and the blanks is crossed too: from the space in "one, two"
        // the caret passes the comma and ends on o.
        if (!IsWordChar(c)) {
            while (!IsWordChar(c))
                if (!back())
                    return;
        }
        backOver([](BYTE ch) { return IsWordChar(ch); });
    }
}

void CNewBlock::MoveCaret(int move, UINT count, BOOL bExtend)
{
    if (m_paragraphCount == 0 || m_caret.m_frame >= m_frameCount)
        return;
    m_caret.m_block = this;
    // A new selection starts where the caret stood before the move; an active one keeps its
    // anchor.
    if (bExtend && !m_bSelectionActive)
        m_selectionAnchor = m_caret;
    const CTextPos old = m_caret;
    const CTextLine& line = *m_frames[m_caret.m_frame]->m_lines[m_caret.m_line];
    // A following frame without lines holds no text, so this frame counts as the last.
    const bool lastFrame = m_caret.m_frame + 1 >= m_frameCount || m_frames[m_caret.m_frame + 1]->m_lineCount == 0;
    switch (move) {
    case kFrameStart:
    case kFrameEnd: {
        const CBlock& frame = *m_frames[m_caret.m_frame];
        const unsigned l = move == kFrameStart ? 0 : frame.m_lineCount - 1;
        const CTextLine& target = *frame.m_lines[l];
        const unsigned c = move == kFrameStart ? 0 : target.m_cellCount - 1;
        m_caret.SetIndices(m_caret.m_frame, l, c, target.m_paragraph,
                           GetParagraphOffset(m_caret.m_frame, l, c, target.m_paragraph));
        break;
    }
    case kLineStart:
        m_caret.MoveBack(m_caret.m_column);
        break;
    case kLineEnd:
        // Stops on the line's last cell, not after it: with 5 cells and column 1 it moves 3, to
        // column 4.
        m_caret.MoveForward(line.m_cellCount - 1 - m_caret.m_column);
        break;
    case kRight:
        m_caret.MoveForward(count);
        break;
    case kLeft:
        m_caret.MoveBack(count);
        break;
    case kWordRight:
        if (m_caret.IsAtEnd()) {
            if (IsCtrlDown())
                Beep();
        } else {
            CaretToWordEnd();
        }
        break;
    case kWordLeft:
        if (m_caret.IsAtStart()) {
            Beep();
        } else {
            // Stepping back first lets a caret already at a word's start reach the word before;
            // otherwise it would stay where it is.
            m_caret.Previous();
            CaretToWordStart();
        }
        break;
    case kDown:
    case kPageDown:
        if (m_caret.IsOnLastLine() && lastFrame) {
            // There is no line below. An extending move first takes in the rest of this line and
            // beeps only once that is done.
            if (!bExtend || m_caret.m_column + 1 == line.m_cellCount) {
                Beep();
                break;
            }
            m_caret.MoveForward(line.m_cellCount - 1 - m_caret.m_column);
            break;
        }
        // Paging stays inside the frame; from its last line the move becomes a single line down,
        // into the next frame.
        if (move == kPageDown && !m_caret.IsOnLastLine()) {
            m_frames[m_caret.m_frame]->SetCaretFromPoint(m_caretPoint.x, m_caretPoint.y + PageHeight());
            break;
        }
        {
            const int x = line.m_cells[m_caret.m_column].m_x;
            const bool sameFrame = !m_caret.IsOnLastLine();
            const unsigned f = sameFrame ? m_caret.m_frame : m_caret.m_frame + 1;
            const unsigned l = sameFrame ? m_caret.m_line + 1 : 0;
            const CTextLine& target = *m_frames[f]->m_lines[l];
            const unsigned c = NearestColumn(target, x);
            // Offset less column is where this line starts in its paragraph; adding its cells
            // gives the next line's start. With offset 12, column 2, 10 cells and c = 3 that is
            // 23. In a new paragraph the target is the first line, so the offset is c itself.
            const unsigned offset = target.m_paragraph == m_caret.m_paragraph
                                        ? m_caret.m_offset - m_caret.m_column + line.m_cellCount + c
                                        : c;
            m_caret.SetIndices(f, l, c, target.m_paragraph, offset);
        }
        break;
    case kUp:
    case kPageUp:
        if (m_caret.m_line == 0 && m_caret.m_frame == 0) {
            if (!bExtend || m_caret.IsAtStart()) {
                Beep();
                break;
            }
            m_caret.MoveBack(m_caret.m_column);
            break;
        }
        if (move == kPageUp && m_caret.m_line != 0) {
            m_frames[m_caret.m_frame]->SetCaretFromPoint(m_caretPoint.x, m_caretPoint.y - PageHeight());
            break;
        }
        {
            const int x = line.m_cells[m_caret.m_column].m_x;
            unsigned f = m_caret.m_frame, l = m_caret.m_line;
            if (l > 0) {
                --l;
            } else {
                do
                    --f;
                while (f > 0 && m_frames[f]->m_lineCount == 0);
                if (m_frames[f]->m_lineCount == 0) {
                    Beep();
                    break;
                }
                l = m_frames[f]->m_lineCount - 1;
            }
            const CTextLine& target = *m_frames[f]->m_lines[l];
            const unsigned c = NearestColumn(target, x);
            // Within the paragraph, counts back from this line's start. Otherwise the target is
            // the last line of the paragraph above, so the count runs from its length: length 25,
            // 5 cells and c = 2 give 22.
            const unsigned offset =
                target.m_paragraph == m_caret.m_paragraph
                    ? m_caret.m_offset - m_caret.m_column - target.m_cellCount + c
                    : m_paragraphs[target.m_paragraph]->m_length - target.m_cellCount + c;
            m_caret.SetIndices(f, l, c, target.m_paragraph, offset);
        }
        break;
    case kParagraphDown:
        if (m_caret.IsAtEnd()) {
            Beep();
        } else {
            const unsigned length = m_paragraphs[m_caret.m_paragraph]->m_length;
            // Goes to the next paragraph's first character. The last paragraph has none after it,
            // so the move is one shorter and rests on the mark: length 8 and offset 3 give 4
            // steps, to offset 7.
            m_caret.MoveForward(length - m_caret.m_offset - (m_caret.m_paragraph + 1 == m_paragraphCount ? 1 : 0));
        }
        break;
    case kParagraphUp:
        if (m_caret.IsAtStart())
            break;
        // At offset 0 the move goes to the start of the paragraph before, which exists because the
        // start of the text was ruled out above.
        m_caret.MoveBack(m_caret.m_offset > 0 ? m_caret.m_offset
                                              : m_paragraphs[m_caret.m_paragraph - 1]->m_length);
        break;
    default:
        break;
    }
    if (bExtend) {
        m_selectionEnd = m_caret;
        // Inverts just the stretch the caret crossed, so growing a selection marks cells and
        // shrinking it unmarks them.
        InvertOrdered(old, m_caret);
        m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
    }
    UpdateCaret();
}

// Passes the earlier position first, whichever way the caret moved; equal positions leave nothing
// to invert.
void CNewBlock::InvertOrdered(const CTextPos& a, const CTextPos& b)
{
    if (a == b)
        return;
    if (a.IsBefore(b))
        InvertRange(a, b, nullptr);
    else
        InvertRange(b, a, nullptr);
}

int CNewBlock::PageHeight() const
{
    // The height of the client area of the view that shows the frame's
    // page, in document units; without one, the frame's height.
    const CBlock& frame = *m_frames[m_caret.m_frame];
    CPage* page = frame.m_owner ? frame.m_owner->GetPage() : nullptr;
    CPageViewLink* view = page ? page->GetView() : nullptr;
    const int pixels = view ? view->GetClientHeight() : 0;
    // pixels is above 0 only when there is a view, so the test also guards the calls to GetZoom.
    return pixels > 0 && view->GetZoom() > 0 ? DeviceToDoc(pixels, view->GetZoom()) : frame.m_height;
}

void CNewBlock::SelectToPoint(int x, int y, unsigned frame)
{
    if (frame >= m_frameCount || m_frames[frame]->m_lineCount == 0)
        return;
    // Repeated calls, as in a drag, keep the first anchor. If the caret returns to it the
    // selection goes inactive, and the next call sets the same place as anchor again.
    if (!m_bSelectionActive)
        m_selectionAnchor = m_caret;
    const CTextPos old = m_caret;
    m_frames[frame]->SetCaretFromPoint(x, y);
    m_selectionEnd = m_caret;
    InvertOrdered(old, m_caret);
    m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
    UpdateCaret();
}

// Selects the word with the blanks after it, as CaretToWordEnd passes them. Sets the selection's
// fields without inverting cells or calling UpdateCaret.
void CNewBlock::SelectWord()
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    if (IsBlank(GetCharAtCaret())) {
        // On blanks the blanks are the unit: the word start would reach
        // back over the word before them.
        while (!m_caret.IsAtStart()) {
            CTextPos before = m_caret - 1;
            if (!IsBlank(m_frames[before.m_frame]->m_lines[before.m_line]->m_cells[before.m_column].m_ch))
                break;
            m_caret = before;
        }
    } else {
        CaretToWordStart();
    }
    m_selectionAnchor = m_caret;
    CaretToWordEnd();
    m_selectionEnd = m_caret;
    m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
}

void CNewBlock::SelectParagraph()
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    MoveCaret(kParagraphUp, 1, FALSE);
    m_selectionAnchor = m_caret;
    if (!m_caret.IsAtEnd())
        MoveCaret(kParagraphDown, 1, FALSE);
    // The move down ended on the next paragraph's first character; one step back puts the end on
    // this paragraph's mark. In the last paragraph the caret is on the mark already.
    if (m_caret.m_paragraph != m_selectionAnchor.m_paragraph)
        m_caret.Previous();
    m_selectionEnd = m_caret;
    m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
    UpdateCaret();
}

void CNewBlock::SelectSentence()
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    const CTextPos start = m_caret;
    auto isEnd = [](BYTE ch) { return ch == '.' || ch == '!' || ch == '?'; };
    auto charClass = [](BYTE ch) { return CCharNewText::GetCharClass(ch); };
    // Forward over punctuation, then over the spaces.
    auto skipTail = [&] {
        while (!m_caret.IsAtEnd() && charClass(GetCharAtCaret()) == CCharNewText::kClassOther)
            m_caret.Next();
        while (!m_caret.IsAtEnd() && charClass(GetCharAtCaret()) == CCharNewText::kClassSpace)
            m_caret.Next();
    };
    if (!m_caret.IsAtStart()) {
        // The class of the character after the one being tested. A full stop followed by a word
        // character does not end a sentence, so "3.14" stays whole. Starting as a word, it also
        // makes the scan pass over a mark directly before the caret.
        int following = CCharNewText::kClassWord;
        for (;;) {
            const unsigned paragraph = m_caret.m_paragraph;
            m_caret.Previous();
            if (m_caret.m_paragraph != paragraph) {
                m_caret.Next();
                break;
            }
            const BYTE ch = GetCharAtCaret();
            if (isEnd(ch) && following != CCharNewText::kClassWord) {
                m_caret.Next();
                skipTail();
                break;
            }
            if (m_caret.IsAtStart())
                break;
            following = charClass(ch);
        }
    }
    m_selectionAnchor = m_caret;
    // The end is searched from the original caret. In "Hi. Go" with the caret on i, the stop is
    // found, the space after it is skipped, and the selection runs from H up to G.
    m_caret = start;
    while (!m_caret.IsAtEnd()) {
        const unsigned paragraph = m_caret.m_paragraph;
        m_caret.Next();
        // A sentence does not run past its paragraph: the caret goes back onto the mark.
        if (m_caret.m_paragraph != paragraph) {
            m_caret.Previous();
            break;
        }
        if (m_caret.IsAtEnd() || !isEnd(GetCharAtCaret()))
            continue;
        m_caret.Next();
        if (charClass(GetCharAtCaret()) == CCharNewText::kClassWord)
            continue;
        skipTail();
        break;
    }
    m_selectionEnd = m_caret;
    m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
    UpdateCaret();
}

// Puts the word around pos into word and returns how many cells pos lies after its start: on n in
// "one two" that is "one" and 1. With bAtWordStart pos is taken as the start and the result is 0.
// Works by moving m_caret, which both ways out restore.
int CNewBlock::GetWordAt(const CTextPos& pos, CString& word, BOOL bAtWordStart)
{
    const CTextPos saved = m_caret;
    m_caret = pos;
    m_caret.m_block = this;
    word.Empty();
    unsigned count = 0;
    CTextPos first = pos;
    if (!bAtWordStart) {
        CaretToWordStart();
        first = m_caret;
        count = pos.CountCellsFrom(first);
        m_caret = pos;
    }
    CaretToWordEnd();
    // CaretToWordEnd also passed the blanks after the word; this steps back over them, but not
    // before pos.
    while (!m_caret.IsAtStart() && !(m_caret == pos)) {
        m_caret.Previous();
        if (!IsBlank(GetCharAtCaret())) {
            m_caret.Next();
            break;
        }
    }
    const CTextPos last = m_caret;
    m_caret = first;
    std::string text;
    while (m_caret.IsBefore(last)) {
        text += char(GetCharAtCaret());
        // A text reaching 255 characters is given up: word stays empty and 0 is returned. As 0 is
        // also a normal result, callers tell the two apart by the empty word.
        if (text.size() >= 255) {
            m_caret = saved;
            return 0;
        }
        m_caret.Next();
    }
    m_caret = saved;
    word = CString(text.c_str());
    return int(count);
}

BOOL CNewBlock::IsPointInSelection(int x, int y, unsigned frame)
{
    if (!m_bSelectionActive || frame >= m_frameCount || m_frames[frame]->m_lineCount == 0)
        return FALSE;
    // The anchor lies after the end when the selection was extended backwards, so the two are put
    // in text order for the hit test.
    const bool anchorFirst = m_selectionAnchor.IsBefore(m_selectionEnd);
    const CTextPos& s = anchorFirst ? m_selectionAnchor : m_selectionEnd;
    const CTextPos& e = anchorFirst ? m_selectionEnd : m_selectionAnchor;
    return m_frames[frame]->HitTestSelection(s, e, x, y);
}
