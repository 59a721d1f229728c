/*
 * Walks a story by single cells or in jumps, changing the text place and the layout place together
 * so that both name the same character. The moves read cell counts and paragraph lengths from the
 * block, so it must be set before them. Single steps update the two places separately, while long
 * moves go line by line and compare paragraphs on entering each line. An absolute offset becomes
 * paragraph and offset first, and SyncLayout then finds the layout by walking a scratch position
 * from the story's start.
 */
#include "text/story/CTextPos.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "text/CNewBlock.h"

void CTextPos::Set(CNewBlock* pBlock, unsigned frame, unsigned line, unsigned column, unsigned paragraph,
                   unsigned offset)
{
    m_block = pBlock;
    SetIndices(frame, line, column, paragraph, offset);
}

void CTextPos::SetIndices(unsigned frame, unsigned line, unsigned column, unsigned paragraph, unsigned offset)
{
    m_frame = frame;
    m_line = line;
    m_column = column;
    m_paragraph = paragraph;
    m_offset = offset;
}

const CTextLine& CTextPos::Line() const { return *m_block->m_frames[m_frame]->m_lines[m_line]; }
unsigned CTextPos::LineCount(unsigned frame) const { return m_block->m_frames[frame]->m_lineCount; }
unsigned CTextPos::CellsOf(unsigned frame, unsigned line) const
{
    return m_block->m_frames[frame]->m_lines[line]->m_cellCount;
}
unsigned CTextPos::ParagraphLength(unsigned paragraph) const
{
    return m_block->m_paragraphs[paragraph]->m_length;
}

// Compares the text place only, so the answer does not depend on frame, line and column being up
// to date. Both positions must belong to one story.
BOOL CTextPos::IsBefore(const CTextPos& o) const
{
    return m_paragraph < o.m_paragraph || (m_paragraph == o.m_paragraph && m_offset < o.m_offset);
}

BOOL CTextPos::IsBeforeOrSame(const CTextPos& o) const
{
    return m_paragraph < o.m_paragraph || (m_paragraph == o.m_paragraph && m_offset <= o.m_offset);
}

BOOL CTextPos::IsAtEnd() const
{
    return m_paragraph + 1 == m_block->m_paragraphCount && m_offset + 1 == ParagraphLength(m_paragraph);
}

BOOL CTextPos::IsOnLastLine() const { return m_line + 1 == LineCount(m_frame); }

BOOL CTextPos::StartsParagraphLine() const
{
    const unsigned paragraph = Line().m_paragraph;
    if (m_line > 0)
        return m_block->m_frames[m_frame]->m_lines[m_line - 1]->m_paragraph != paragraph;
    // A frame may hold no lines, so the search goes back to the nearest one that has some.
    for (unsigned f = m_frame; f-- > 0;) {
        if (const unsigned n = LineCount(f))
            return m_block->m_frames[f]->m_lines[n - 1]->m_paragraph != paragraph;
    }
    return TRUE;
}

void CTextPos::Next()
{
    if (IsAtEnd()) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (++m_column == Line().m_cellCount) {
        m_column = 0;
        if (m_line + 1 < LineCount(m_frame)) {
            ++m_line;
        } else {
            ++m_frame;
            m_line = 0;
        }
    }
    // Counted apart from the line step above, because a line can end in the middle of a paragraph.
    if (++m_offset == ParagraphLength(m_paragraph)) {
        m_offset = 0;
        ++m_paragraph;
    }
}

void CTextPos::Previous()
{
    if (IsAtStart()) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (m_column == 0) {
        if (m_line > 0) {
            --m_line;
        } else {
            --m_frame;
            m_line = LineCount(m_frame) - 1;
        }
        m_column = Line().m_cellCount;
    }
    --m_column;
    // Offset 0 borrows the previous paragraph's length, and the decrement below makes it that
    // paragraph's last offset: length 8 gives 7.
    if (m_offset == 0)
        m_offset = ParagraphLength(--m_paragraph);
    --m_offset;
}

void CTextPos::MoveForward(unsigned n)
{
    while (n > 0) {
        // A move of exactly r lands on the next line's first cell. With 10 cells, column 7 and n
        // 5, r is 3 and the remaining 2 end at column 2 of the next line.
        const unsigned r = Line().m_cellCount - m_column;
        if (n < r) {
            m_column += n;
            m_offset += n;
            return;
        }
        n -= r;
        if (m_line + 1 < LineCount(m_frame)) {
            ++m_line;
        } else if (m_frame + 1 >= m_block->m_frameCount || LineCount(m_frame + 1) == 0) {
            // The lines already crossed are not undone: the position stays on the last line
            // reached, at the column it had there.
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        } else {
            ++m_frame;
            m_line = 0;
        }
        m_column = 0;
        if (Line().m_paragraph != m_paragraph) {
            ++m_paragraph;
            m_offset = 0;
        } else {
            m_offset += r;
        }
    }
}

void CTextPos::MoveBack(unsigned n)
{
    while (n > 0) {
        const unsigned c = m_column;
        if (n <= c) {
            m_offset -= n;
            m_column -= n;
            return;
        }
        // The step lands on the previous line's last cell, which uses up c + 1. From column 2, n 5
        // leaves 2, and a previous line of 10 cells then gives column 7.
        n -= c + 1;
        if (m_line > 0) {
            --m_line;
        } else if (m_frame == 0) {
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        } else {
            --m_frame;
            m_line = LineCount(m_frame) - 1;
        }
        m_column = Line().m_cellCount - 1;
        if (Line().m_paragraph != m_paragraph) {
            --m_paragraph;
            m_offset = ParagraphLength(m_paragraph) - 1;
        } else {
            m_offset -= c + 1;
        }
    }
}

CTextPos CTextPos::operator+(unsigned n) const
{
    CTextPos p = *this;
    p.MoveForward(n);
    return p;
}

unsigned CTextPos::GetAbsoluteOffset() const
{
    unsigned n = m_offset;
    for (unsigned k = 0; k < m_paragraph; ++k)
        n += ParagraphLength(k);
    return n;
}

void CTextPos::SetAbsoluteOffset(unsigned n)
{
    m_paragraph = 0;
    m_offset = n;
    const unsigned count = m_block->m_paragraphCount;
    // Lengths 5 and 8 turn 7 into paragraph 1, offset 2. The last paragraph's length is not
    // subtracted, so an excess stays in m_offset for the check below.
    while (m_paragraph + 1 < count && m_offset >= ParagraphLength(m_paragraph)) {
        m_offset -= ParagraphLength(m_paragraph);
        ++m_paragraph;
    }
    // An offset beyond the text (a stale saved position) stops on the end
    // mark rather than naming a character that does not exist.
    if (count > 0 && m_offset >= ParagraphLength(m_paragraph))
        m_offset = ParagraphLength(m_paragraph) - 1;
    SyncLayout();
}

void CTextPos::SyncLayout()
{
    CTextPos scratch;
    scratch.Set(m_block, 0, 0, 0, 0, 0);
    if (m_block->m_frameCount == 0 || LineCount(0) == 0) {
        SetIndices(0, 0, 0, m_paragraph, m_offset);
        return;
    }
    while (scratch.m_paragraph < m_paragraph) {
        const unsigned before = scratch.m_paragraph;
        // Moving by a whole paragraph's length takes scratch from its first character to the first
        // of the next one.
        scratch.MoveForward(ParagraphLength(before));
        if (scratch.m_paragraph == before)
            break; // the layout ends early: stay on its last place
    }
    scratch.MoveForward(m_offset);
    // Only the layout place is copied back; paragraph and offset keep the values they came with.
    m_frame = scratch.m_frame;
    m_line = scratch.m_line;
    m_column = scratch.m_column;
}

// The other position must not lie after this one, or the unsigned differences wrap. From column 8
// of a 10-cell line to column 3 of the next is 2 + 3 = 5.
unsigned CTextPos::CountCellsFrom(const CTextPos& e) const
{
    if (m_frame == e.m_frame && m_line == e.m_line)
        return m_column - e.m_column;
    const unsigned earlierRest = CellsOf(e.m_frame, e.m_line) - e.m_column;
    if (m_frame == e.m_frame) {
        unsigned n = m_column + earlierRest;
        for (unsigned l = e.m_line + 1; l < m_line; ++l)
            n += CellsOf(m_frame, l);
        return n;
    }
    unsigned n = m_column + earlierRest;
    for (unsigned l = 0; l < m_line; ++l)
        n += CellsOf(m_frame, l);
    for (unsigned f = e.m_frame + 1; f < m_frame; ++f)
        for (unsigned l = 0; l < LineCount(f); ++l)
            n += CellsOf(f, l);
    for (unsigned l = e.m_line + 1; l < LineCount(e.m_frame); ++l)
        n += CellsOf(e.m_frame, l);
    return n;
}
