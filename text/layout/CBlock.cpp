/*
 * Keeps one frame's lines and the operations that edit, copy, archive and paint them. The frame
 * owns its line objects, and only the first m_lineCount slots of m_lines count. BreakLine and
 * RemoveCellBeforeCaret patch the existing layout in place and renumber the paragraphs of the
 * lines after the change, in later frames too. Drawing picks the lines the clip reaches and, for
 * each, fills the highlights before the text goes on top.
 */
#include "text/layout/CBlock.h"

#include "drawing/DocUnits.h"
#include "platform/afx/CRect.h"
#include "platform/gdi/CDC.h"
#include "text/story/CParagraph.h"

#include "platform/afx/CArchive.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/story/CTextPos.h"

#include <algorithm>
#include <memory>
#include <vector>

CBlock::CBlock(unsigned frameIndex, CTextRect* pOwner, CNewBlock* pStory)
    : m_frameIndex(frameIndex), m_owner(pOwner), m_story(pStory)
{
    if (pOwner)
        pOwner->GetFrameSize(&m_width, &m_height);
}

CBlock::~CBlock() { DeleteLines(); }

// The slots keep their old pointers; the zero count is what stops them from being used or deleted
// again.
void CBlock::DeleteLines()
{
    for (unsigned i = 0; i < m_lineCount; ++i)
        delete m_lines[i];
    m_lineCount = 0;
}

void CBlock::InitEmpty(const CCharAttr& attr)
{
    DeleteLines();
    auto* pLine = new CTextLine(this, 0, 0, 0, 0);
    pLine->InitEmpty(attr);
    m_lines[0] = pLine;
    m_lineCount = 1;
}

CBlock* CBlock::Clone(BOOL bLines) const
{
    // The null owner keeps the constructor from asking for the frame size; the copied width and
    // height are those this layout was made with, even if the owner has since been resized.
    auto* p = new CBlock(m_frameIndex, nullptr, m_story);
    p->m_owner = m_owner;
    p->m_width = m_width;
    p->m_height = m_height;
    if (bLines) {
        if (p->m_lines.GetSize() < m_lineCount)
            p->m_lines.SetSize(m_lineCount);
        for (unsigned i = 0; i < m_lineCount; ++i) {
            p->m_lines[i] = m_lines[i]->Clone(p);
            // The count grows with each copy, so it covers only slots already filled.
            p->m_lineCount = i + 1;
        }
    }
    return p;
}

int CBlock::GetTextHeight() const
{
    // A line of one cell is an empty paragraph's end mark, which counts as no text.
    if (m_lineCount == 0 || (m_lineCount == 1 && m_lines[0]->m_cellCount == 1))
        return 0;
    const CTextLine* first = m_lines[0];
    // With a first line of height 12 and bottom 15, its top is at 3; a last bottom of 43 then
    // gives 12 - 15 + 43 = 40.
    return first->m_height - first->m_bottom + m_lines[m_lineCount - 1]->m_bottom;
}

int CBlock::GetContentWidth(BOOL bSum) const
{
    int result = 0;
    for (unsigned i = 0; i < m_lineCount; ++i) {
        const CTextLine* line = m_lines[i];
        if (line->m_cellCount == 0)
            continue;
        const CCharNewText& last = line->GetCell(line->m_cellCount - 1);
        // Saturated: a line of an over-long table cell may run past the int
        // range before the size check takes the change back.
        int width = ClampedDiff(POINT{last.m_x, 0}, POINT{line->GetCell(0).m_x, 0}).x;
        // Cell positions are left edges, so the last cell's own width is still lacking. With cells
        // from x 10 to x 90 and a last width of 8, a word character gives 88 and a mark 80.
        if (last.GetCharClass() == CCharNewText::kClassWord)
            width = ClampedSum(POINT{width, 0}, POINT{last.m_width, 0}).x;
        result = bSum ? ClampedSum(POINT{result, 0}, POINT{width, 0}).x : std::max(result, width);
    }
    return result;
}

void CBlock::ShiftParagraphs(unsigned from, int delta)
{
    // A delta of -1 works through unsigned wrap-around: adding the converted value subtracts 1.
    for (unsigned i = from; i < m_lineCount; ++i)
        m_lines[i]->m_paragraph += unsigned(delta);
    for (unsigned f = m_frameIndex + 1; f < m_story->m_frameCount; ++f) {
        CBlock* frame = m_story->m_frames[f];
        for (unsigned i = 0; i < frame->m_lineCount; ++i)
            frame->m_lines[i]->m_paragraph += unsigned(delta);
    }
}

void CBlock::BreakLine(const CTextPos& pos, const CCharAttr& attr)
{
    const unsigned L = pos.m_line;
    const unsigned c = pos.m_column;
    if (m_lines.GetSize() <= m_lineCount)
        m_lines.SetSize(std::max(m_lines.GetSize() * 3 / 2, m_lineCount + 1));
    // A changed bottom makes the next layout look at the last line again.
    if (L + 1 == m_lineCount - 1)
        m_lines[L + 1]->m_bottom = 0;
    // Moving from the end down keeps lines from being overwritten: with L = 1 and four lines, 3
    // goes to 4, then 2 to 3, and slot 2 is free for the new line.
    for (unsigned i = m_lineCount; i-- > L + 1;)
        m_lines[i + 1] = m_lines[i];
    ++m_lineCount;
    // The count is raised first so that the last moved line is renumbered too. Slot L + 1 is left
    // out, because the new line gets its paragraph number when it is built.
    ShiftParagraphs(L + 2, 1);

    CTextLine* line = m_lines[L];
    // pos must name an existing cell. Breaking 8 cells at column 3 moves 5 to the new line and
    // leaves 4 here: the 3 before the break and the new mark.
    const unsigned n = line->m_cellCount - c;
    auto* next = new CTextLine(this, line->m_paragraph + 1, line->m_bottom, line->m_height, line->m_descent);
    if (n >= next->m_cells.GetSize())
        next->m_cells.SetSize(n * 3 / 2);
    for (unsigned i = 0; i < n; ++i)
        next->m_cells[i] = line->m_cells[c + i];
    next->m_cellCount = n;
    m_lines[L + 1] = next;

    line->m_cellCount = c + 1;
    // The character that stood in this cell has already been copied to the new line, so the mark
    // can overwrite it.
    CCharNewText& mark = line->m_cells[c];
    mark.m_ch = CCharNewText::kParagraphEnd;
    mark.MeasureBreakMark(attr);
}

// Works on the frame that holds the cell, which can be an earlier one than the caret's. The caret
// itself is not moved, since pos is a copy.
void CBlock::RemoveCellBeforeCaret()
{
    CTextPos pos = m_story->m_caret;
    if (pos.IsAtStart())
        return;
    // Taken before pos steps back: at offset 0 the cell before the caret is the end of the
    // previous paragraph, and removing it merges the two.
    const bool joinsParagraphs = pos.m_offset == 0;
    pos.Previous();
    CBlock* frame = m_story->m_frames[pos.m_frame];
    CTextLine* line = frame->m_lines[pos.m_line];
    for (unsigned i = pos.m_column; i + 1 < line->m_cellCount; ++i)
        line->m_cells[i] = line->m_cells[i + 1];
    --line->m_cellCount;
    unsigned firstLater = pos.m_line + 1;
    if (line->m_cellCount == 0) {
        // The band reads the line's bottom and the old last line, so it has to be added before the
        // line is deleted and the others close up.
        frame->AddDirtyBand(0, line->m_bottom, frame->m_lines[frame->m_lineCount - 1]->m_bottom);
        delete line;
        for (unsigned i = pos.m_line; i + 1 < frame->m_lineCount; ++i)
            frame->m_lines[i] = frame->m_lines[i + 1];
        frame->m_lines[--frame->m_lineCount] = nullptr;
        // The following lines have moved up one slot, so renumbering starts where the removed line
        // stood.
        firstLater = pos.m_line;
    }
    if (joinsParagraphs)
        frame->ShiftParagraphs(firstLater, -1);
}

BOOL CBlock::HasNextFrame() const { return m_frameIndex + 1 < m_story->m_frameCount; }

void CBlock::Store(CArchive& ar) const
{
    // Load reads these four values in the same order, followed by the lines.
    ar << DWORD(m_frameIndex) << DWORD(m_width) << DWORD(m_height) << DWORD(m_lineCount);
    for (unsigned i = 0; i < m_lineCount; ++i)
        m_lines[i]->Store(ar);
}

void CBlock::Load(CArchive& ar)
{
    DWORD frameIndex, width, height, count;
    ar >> frameIndex >> width >> height >> count;
    if (count > kMaxLines)
        ThrowArchiveBadFormat(ar);
    // Lines are read before the vector is sized: a count that the bytes do
    // not hold ends at the end of the archive.
    std::vector<std::unique_ptr<CTextLine>> lines;
    for (DWORD i = 0; i < count; ++i) {
        auto line = std::make_unique<CTextLine>(this, 0, 0, 0, 0);
        line->Load(ar);
        lines.push_back(std::move(line));
    }
    // The old lines go only once every new one has been read, so an archive error leaves the frame
    // as it was.
    DeleteLines();
    m_frameIndex = frameIndex;
    m_width = int(width);
    m_height = int(height);
    m_lines.RemoveAll();
    // At least kInitialLines slots remain even for a small count, because InitEmpty writes slot 0
    // without growing the vector.
    m_lines.SetSize(std::max(unsigned(count), kInitialLines));
    for (DWORD i = 0; i < count; ++i)
        m_lines[i] = lines[i].release();
    m_lineCount = count;
}

void CBlock::Draw(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CRect& clip,
                  const Vector<CParagraph*>& paragraphs, int mode) const
{
    if (m_lineCount == 0 || !m_story)
        return;
    // Line bottoms are relative to the frame, so the clip is moved into frame coordinates.
    CRect frameClip = clip;
    frameClip.OffsetRect(-x, -y);
    unsigned firstLine = m_lineCount - 1;
    for (unsigned i = 0; i + 1 < m_lineCount; ++i)
        if (m_lines[i]->m_bottom >= frameClip.top) {
            firstLine = i;
            break;
        }
    int lastLine = -1;
    for (int i = int(m_lineCount) - 1; i >= int(firstLine); --i) {
        const CTextLine& l = *m_lines[unsigned(i)];
        if (i == 0 || (l.m_bottom <= m_height && l.m_bottom - l.m_height <= frameClip.bottom)) {
            lastLine = i;
            break;
        }
    }
    if (lastLine < 0)
        return;
    unsigned paragraph = m_lines[firstLine]->m_paragraph;
    // The first visible line may start in mid-paragraph, so its offset is looked up; later offsets
    // follow by adding cell counts and restart at 0 with each new paragraph.
    unsigned offset = m_story->GetParagraphOffset(m_frameIndex, firstLine, 0, paragraph);
    for (unsigned i = firstLine; i <= unsigned(lastLine); ++i) {
        const CTextLine& l = *m_lines[i];
        if (l.m_paragraph != paragraph) {
            paragraph = l.m_paragraph;
            offset = 0;
        }
        // Checked before the number is used as an index into the paragraphs.
        if (paragraph >= m_story->m_paragraphCount)
            break;
        CTextPos pos;
        pos.Set(m_story, m_frameIndex, i, 0, paragraph, offset);
        DrawHighlights(x, y, pDC, zoom, originX, originY, pos, l.m_cellCount);
        l.Draw(x, y, pDC, zoom, originX, originY, clip, pos, *paragraphs[paragraph], mode);
        offset += l.m_cellCount;
    }
}

void CBlock::DrawHighlights(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CTextPos& first,
                            unsigned cellCount) const
{
    const auto attrAt = [&](const CTextPos& p) -> const CCharAttr& {
        return m_story->m_paragraphs[p.m_paragraph]->GetAttrAt(p.m_offset);
    };
    // A line within a paragraph none of whose runs is highlighted has
    // nothing to fill: its cells need no walk.
    if (first.m_paragraph < m_story->m_paragraphCount) {
        const CParagraph& par = *m_story->m_paragraphs[first.m_paragraph];
        bool highlighted = false;
        for (unsigned r = 0; r < par.m_runCount && !highlighted; ++r)
            highlighted = par.m_runs[r].m_highlight != 0;
        if (!highlighted && first.m_offset + cellCount <= par.m_length)
            return;
    }
    CTextPos pos = first;
    unsigned walked = 0;
    while (walked < cellCount) {
        const CCharAttr& attr = attrAt(pos);
        if (!attr.m_highlight) {
            if (pos.IsAtEnd())
                return;
            pos.Next();
            ++walked;
            continue;
        }
        // A group runs while the colour stays the same. With 8 cells, 3 to 5 yellow and 6 red, the
        // fills are from 3 up to 6 and from 6 up to 7.
        const CTextPos start = pos;
        const COLORREF colour = attr.m_highlightColor;
        bool atEnd = false;
        for (;;) {
            if (pos.IsAtEnd()) {
                atEnd = true;
                break;
            }
            pos.Next();
            if (++walked >= cellCount)
                break;
            const CCharAttr& next = attrAt(pos);
            if (!next.m_highlight || next.m_highlightColor != colour)
                break;
        }
        FillHighlight(x, y, pDC, zoom, originX, originY, start, pos, colour);
        if (atEnd)
            return;
    }
}

void CBlock::FillHighlight(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CTextPos& first,
                           CTextPos last, COLORREF colour) const
{
    if (!pDC || first.m_frame != m_frameIndex || first.m_line >= m_lineCount)
        return;
    // A group that ran to the line's end leaves last on the next line; one step back puts it on
    // this line's final cell, and the check below drops whatever still does not match.
    if (last.m_frame != first.m_frame || last.m_line != first.m_line)
        last.Previous();
    const CTextLine& line = *m_lines[first.m_line];
    if (last.m_frame != first.m_frame || last.m_line != first.m_line || last.m_column >= line.m_cellCount)
        return;
    // A high byte of 2 marks a palette-relative RGB value in GDI; the mask first clears the top
    // byte of the given colour.
    CBrush brush(0x02000000 | (colour & 0xFFFFFF));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->GetCurrentPen();
    pDC->SelectStockObject(NULL_PEN);
    // With a null pen, Rectangle fills one pixel less to the right and at the bottom, which the
    // added 1 offsets: a last cell at device x 100 gives right = 101 and a fill through pixel 99.
    const int left = DocToDevice(line.m_cells[first.m_column].m_x - originX + x, zoom);
    const int bottom = DocToDevice(line.m_bottom - originY + y, zoom) + 1;
    const int top = bottom - DocToDevice(line.m_height, zoom) - 2;
    const int right = DocToDevice(line.m_cells[last.m_column].m_x - originX + x, zoom) + 1;
    pDC->Rectangle(left, top, right, bottom);
    // The brush is local and must be out of the device context before it is destroyed.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}
