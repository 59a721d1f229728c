// The plain-text operations that stand in for typing, extraction and
// layout until those are built: the story read and replaced as a string.
#include "text/CNewBlock.h"

#include "document/CAppState.h"

namespace {

// One line per paragraph, its cells measured with the paragraph's first
// run; the lines are stacked from the top of the frame.
void LayOutPlainParagraph(CBlock& frame, unsigned paragraph, const CString& chars, const CCharAttr& attr)
{
    auto* line = new CTextLine(&frame, paragraph, 0, 0, 0);
    const unsigned n = unsigned(chars.GetLength()) + 1;
    if (n >= line->m_cells.GetSize())
        line->m_cells.SetSize(n * 3 / 2 + 1);
    int x = 0;
    for (unsigned i = 0; i < n; ++i) {
        CCharNewText& cell = line->m_cells[i];
        cell.m_x = x;
        if (i + 1 == n) {
            cell.m_ch = CCharNewText::kParagraphEnd;
            cell.MeasureBreakMark(attr);
        } else {
            cell.m_ch = BYTE(chars[int(i)]);
            MeasureCellWithFont(attr, cell.m_ch, cell.m_width, cell.m_height, cell.m_descent);
        }
        x += cell.m_width;
        if (cell.m_height > line->m_height) {
            line->m_height = cell.m_height;
            line->m_descent = cell.m_descent;
        }
    }
    line->m_cellCount = n;
    const int top = frame.m_lineCount ? frame.GetLine(frame.m_lineCount - 1)->m_bottom : 0;
    line->m_bottom = top + line->m_height;
    if (frame.m_lines.GetSize() <= frame.m_lineCount)
        frame.m_lines.SetSize(frame.m_lineCount * 3 / 2 + 1);
    frame.m_lines[frame.m_lineCount++] = line;
}

} // namespace

CString CNewBlock::GetText() const
{
    CString text = GetAllChars();
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\r')
        text = text.Left(text.GetLength() - 1);
    return text;
}

void CNewBlock::SetPlainText(const CString& text)
{
    if (m_frameCount == 0)
        return;
    // The look of the first character, or the typing look of a story that
    // has none.
    const CParAttr parAttr = m_paragraphCount ? m_paragraphs[0]->m_parAttr : m_typingParAttr;
    const CCharAttr attr = m_paragraphCount ? m_paragraphs[0]->m_runs[0] : m_typingCharAttr;
    for (unsigned f = 0; f < m_frameCount; ++f)
        m_frames[f]->DeleteLines();
    DeleteParagraphs();
    CBlock& frame = *m_frames[0];

    CString chars;
    const int n = text.GetLength();
    for (int i = 0; i <= n; ++i) {
        if (i < n && text[i] != '\r') {
            chars += text[i];
            continue;
        }
        if (m_paragraphs.GetSize() <= m_paragraphCount)
            m_paragraphs.SetSize(m_paragraphCount * 3 / 2 + 1);
        auto* paragraph = new CParagraph(parAttr, attr);
        paragraph->m_length = unsigned(chars.GetLength()) + 1;
        m_paragraphs[m_paragraphCount] = paragraph;
        LayOutPlainParagraph(frame, m_paragraphCount, chars, attr);
        ++m_paragraphCount;
        chars.Empty();
        if (i + 1 < n && text[i + 1] == '\n')
            ++i;
    }
    m_caret.Set(this, 0, 0, 0, 0, 0);
    m_selectionAnchor = m_selectionEnd = m_caret;
    m_bSelectionActive = FALSE;
    m_selectAll = FALSE;
}

void CNewBlock::SelectAll(BOOL bRepaint)
{
    if (m_paragraphCount == 0)
        return;
    if (bRepaint)
        InvalidateSelection(nullptr);
    m_selectionAnchor.Set(this, 0, 0, 0, 0, 0);
    GetEndPos(m_selectionEnd);
    m_caret = m_selectionEnd;
    m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
    if (bRepaint && m_bSelectionActive)
        InvertRange(m_selectionAnchor, m_selectionEnd, nullptr);
}

void CNewBlock::ToggleSelectAll()
{
    if (m_selectAll) {
        m_selectAll = FALSE;
        return;
    }
    SelectAll(TRUE);
    m_selectAll = TRUE;
}

void CNewBlock::InvertRange(const CTextPos& start, const CTextPos& end, CDC* pDC)
{
    for (unsigned f = start.m_frame; f <= end.m_frame && f < m_frameCount; ++f)
        m_frames[f]->DrawSelection(start, end, pDC);
}

void CNewBlock::InvalidateSelection(CDC* pDC)
{
    if (!m_bSelectionActive || AppState().GetBatchUpdate() != 0)
        return;
    const bool anchorFirst = m_selectionAnchor.IsBefore(m_selectionEnd);
    InvertRange(anchorFirst ? m_selectionAnchor : m_selectionEnd, anchorFirst ? m_selectionEnd : m_selectionAnchor,
                pDC);
}

namespace {
CNewBlock::FieldTextSource g_fieldTextSource = nullptr;
} // namespace

void CNewBlock::SetFieldTextSource(FieldTextSource source) { g_fieldTextSource = source; }

void CNewBlock::GetFieldText(BYTE ch, const CCharAttr& attr, CString& text) const
{
    text.Empty();
    const bool field = ch == 15 || (ch >= 20 && ch <= 30);
    if (field && g_fieldTextSource)
        text = g_fieldTextSource(ch, attr);
}
