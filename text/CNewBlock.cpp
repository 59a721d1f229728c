/*
 * Sets up, empties and tears down a story and answers questions about its size and positions. The
 * text is held twice, as paragraphs and as frames of lines whose m_paragraph names the paragraph,
 * so a reset must renew both before laying out. The counts say which slots are valid.
 */
#include "text/CNewBlock.h"

#include "drawing/DocUnits.h"
#include "text/CTextRect.h"

CNewBlock::CNewBlock() = default;

CNewBlock::CNewBlock(CTextRect* pOwner)
{
    m_frameCount = 1;
    m_caret.Set(this, 0, 0, 0, 0, 0);
    m_frames[0] = new CBlock(0, pOwner, this);
}

CNewBlock::~CNewBlock()
{
    DeleteUnplacedOwners();
    for (unsigned i = 0; i < m_frameCount; ++i)
        delete m_frames[i];
    DeleteParagraphs();
}

void CNewBlock::DeleteParagraphs()
{
    for (unsigned i = 0; i < m_paragraphCount; ++i) {
        delete m_paragraphs[i];
        m_paragraphs[i] = nullptr;
    }
    m_paragraphCount = 0;
}

void CNewBlock::InitEmptyText()
{
    if (m_frameCount == 0)
        return;
    DeleteParagraphs();
    m_frames[0]->InitEmpty(m_typingCharAttr);
    for (unsigned f = 1; f < m_frameCount; ++f)
        m_frames[f]->DeleteLines();
    m_paragraphs[0] = new CParagraph(m_typingParAttr, m_typingCharAttr);
    m_paragraphCount = 1;
    // The old positions may lie in deleted paragraphs or lines, so caret and selection go to the
    // start before ReflowAll runs.
    m_caret.Set(this, 0, 0, 0, 0, 0);
    m_selectionAnchor = m_selectionEnd = m_caret;
    m_bSelectionActive = FALSE;
    m_selectAll = FALSE;
    ReflowAll();
    PlaceCaret(m_frames[0]->m_lines[0]->m_height);
}

BOOL CNewBlock::IsEmpty() const
{
    // The one cell left is the end mark; a story of two linked frames is not empty even without
    // text.
    return m_frameCount == 1 && m_frames[0]->m_lineCount == 1 && m_frames[0]->m_lines[0]->m_cellCount == 1;
}

void CNewBlock::SetFrameSize(unsigned n, int width, int height)
{
    if (n >= m_frameCount)
        return;
    // Stores the size only; the lines keep their old layout until a reflow.
    m_frames[n]->m_width = width;
    m_frames[n]->m_height = height;
}

void CNewBlock::MergeAllRuns()
{
    for (unsigned i = 0; i < m_paragraphCount; ++i)
        m_paragraphs[i]->MergeRuns();
}

void CNewBlock::GetEndPos(CTextPos& pos)
{
    pos.m_block = this;
    pos.m_paragraph = m_paragraphCount ? m_paragraphCount - 1 : 0;
    // m_length counts the end mark: for three letters it is 4 and the mark's offset is 3.
    pos.m_offset = m_paragraphCount ? m_paragraphs[pos.m_paragraph]->m_length - 1 : 0;
    pos.SyncLayout();
}

int CNewBlock::GetParagraphHeight(unsigned n) const
{
    return n < m_frameCount && m_frames[n] ? m_frames[n]->GetTextHeight() : 0;
}

int CNewBlock::GetTextWidth(BOOL bSum) const { return GetFrameTextWidth(bSum, 0); }

int CNewBlock::GetFrameTextWidth(BOOL bSum, int frame) const
{
    if (frame < 0 || unsigned(frame) >= m_frameCount || !m_frames[unsigned(frame)])
        return 0;
    return m_frames[unsigned(frame)]->GetContentWidth(bSum);
}

void CNewBlock::SetBaseFormat(COLORREF color, COLORREF highlightColor, const LOGFONT& logFont, int language,
                              int flag2, BOOL highlight)
{
    CCharAttr& a = m_typingCharAttr;
    a.m_color = color;
    a.m_highlightColor = highlightColor;
    a.m_logFont = logFont;
    a.m_language = language;
    a.m_flag2 = flag2;
    a.m_highlight = highlight;
    a.m_flags = 0;
    // A height of 12 puts the caret 12 * 1000 / 0.028, about 428571 units, down.
    m_caretPoint = CPoint(0, TruncLength(logFont.lfHeight * 1000.0 / 0.028));
}

unsigned CNewBlock::GetParagraphOffset(unsigned frame, unsigned line, unsigned column, unsigned paragraph) const
{
    unsigned offset = column;
    // Earlier lines of the same paragraph, back across frames.
    for (int f = int(frame); f >= 0; --f) {
        if (unsigned(f) >= m_frameCount || !m_frames[unsigned(f)])
            continue;
        const CBlock& b = *m_frames[unsigned(f)];
        int l = unsigned(f) == frame ? int(line) - 1 : int(b.m_lineCount) - 1;
        for (; l >= 0; --l) {
            const CTextLine& tl = *b.m_lines[unsigned(l)];
            // The first line of another paragraph ends the walk. With 10 and 8 cells in the lines
            // above and column 3 the offset is 21.
            if (tl.m_paragraph != paragraph)
                return offset;
            offset += tl.m_cellCount;
        }
    }
    return offset;
}
