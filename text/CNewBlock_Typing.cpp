// The typing attributes (what the next typed character gets, picked up from
// the text whenever the caret is placed or changed by the character
// commands before anything is typed), the caret mark, and the paragraph
// values set directly over the selection.
#include "text/CNewBlock.h"

#include "document/CAppState.h"
#include "platform/afx/CRect.h"
#include "text/CFontCaract.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <cstring>

namespace {


// SetPendingFont tests for the same 700 when it decides whether the bold state changes, so the two
// must stay in step.
int Weight(BOOL bold) { return bold ? 700 : 400; }

// The cell before pos in its line, or pos's own at column 0.
const CCharNewText& CellBefore(const CNewBlock& story, const CTextPos& pos)
{
    // At column 0 this falls back on the line's first cell, so the position must be on a line that
    // holds at least one cell.
    const CTextLine& line = *story.m_frames[pos.m_frame]->m_lines[pos.m_line];
    return line.m_cells[pos.m_column > 0 ? pos.m_column - 1 : 0];
}

// The line of pos when pos names a cell of the layout, else null.
const CTextLine* LineAt(const CNewBlock& story, const CTextPos& pos)
{
    // Each index may be used only once the one before it is known to be in range, hence the order
    // of the tests. A line without cells gives null even for column 0, so a caller may read
    // m_cells[pos.m_column] on a non-null result.
    if (pos.m_frame >= story.m_frameCount || pos.m_line >= story.m_frames[pos.m_frame]->m_lineCount)
        return nullptr;
    const CTextLine* line = story.m_frames[pos.m_frame]->m_lines[pos.m_line];
    return pos.m_column < line->m_cellCount ? line : nullptr;
}

} // namespace

// Picks the character whose attributes the next typed one takes over: the earlier end of a
// non-empty selection, whichever way it was made, else the character before the caret. A caret at
// offset 5 reads the character at 4; at offset 0 the caret's own position is kept.
CTextPos CNewBlock::TypingSource() const
{
    if (m_bSelectionActive && !(m_selectionAnchor == m_selectionEnd))
        return m_selectionAnchor.IsBefore(m_selectionEnd) ? m_selectionAnchor : m_selectionEnd;
    CTextPos source = m_caret;
    if (source.m_offset > 0)
        source.Previous();
    return source;
}

// Both results are inclusive, so a selection that ends at offset 0 of a paragraph still takes that
// paragraph in.
void CNewBlock::SelectedParagraphs(unsigned& first, unsigned& last) const
{
    first = last = m_caret.m_paragraph;
    if (m_bSelectionActive && !(m_selectionAnchor == m_selectionEnd)) {
        first = std::min(m_selectionAnchor.m_paragraph, m_selectionEnd.m_paragraph);
        last = std::max(m_selectionAnchor.m_paragraph, m_selectionEnd.m_paragraph);
    }
    // With no paragraphs, m_paragraphCount - 1 would wrap to the largest unsigned value, so the
    // clamp is skipped; the callers' loops test p < m_paragraphCount themselves and then do
    // nothing.
    if (m_paragraphCount > 0) {
        first = std::min(first, m_paragraphCount - 1);
        last = std::min(last, m_paragraphCount - 1);
    }
}

void CNewBlock::PlaceCaret(int height)
{
    const CTextLine* pLine = LineAt(*this, m_caret);
    if (!pLine)
        return;
    const CTextLine& line = *pLine;
    m_caretPoint.x = line.m_cells[m_caret.m_column].m_x;
    // The line's descent is taken off and that of the cell before the caret is added: a bottom of
    // 120, a line descent of 8 and a cell descent of 5 give 117. The mark so follows the character
    // beside it and not the deepest one on the line.
    m_caretPoint.y = line.m_bottom - line.m_descent + CellBefore(*this, m_caret).m_descent;
    if (CTextRect* owner = m_frames[m_caret.m_frame]->m_owner) {
        owner->SetCaretPosition(m_caretPoint);
        owner->SetCaretHeight(height);
    }
}

// Reloads the typing attributes from the text as well as moving the mark, which discards a pending
// change. In full screen y and the owner's mark are left alone, but the attributes are still
// reloaded.
void CNewBlock::UpdateCaret()
{
    const CTextLine* pLine = LineAt(*this, m_caret);
    if (!pLine || m_caret.m_paragraph >= m_paragraphCount)
        return;
    // Set before TypingSource copies m_caret, so that the copy it steps back carries this block.
    m_caret.m_block = this;
    const CTextLine& line = *pLine;
    CTextRect* owner = m_frames[m_caret.m_frame]->m_owner;
    m_caretPoint.x = line.m_cells[m_caret.m_column].m_x;
    const bool fullScreen = IsFullScreen();
    if (!fullScreen) {
        m_caretPoint.y = line.m_bottom - line.m_descent + CellBefore(*this, m_caret).m_descent;
        if (owner)
            owner->SetCaretPosition(m_caretPoint);
    }
    const CTextPos source = TypingSource();
    // The height is that of the typing source, so over a selection it belongs to the selection's
    // first character and not to the cell beside the caret. A source outside the layout leaves the
    // height as it was.
    if (!fullScreen && owner)
        if (const CTextLine* sourceLine = LineAt(*this, source))
            owner->SetCaretHeight(sourceLine->m_cells[source.m_column].m_height);
    if (source.m_paragraph >= m_paragraphCount)
        return;
    CParagraph& par = *m_paragraphs[source.m_paragraph];
    m_typingParAttr = par.m_parAttr;
    m_typingCharAttr = par.FindRun(source.m_offset);
    m_typingChanged = FALSE;
}

// The paragraph values come from the caret's paragraph but the character values from TypingSource,
// and over a selection these can be two different paragraphs.
void CNewBlock::GetParAttrAtSelection(BOOL bKeepPending)
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    const CTextPos source = TypingSource();
    if (source.m_paragraph >= m_paragraphCount)
        return;
    m_typingParAttr = m_paragraphs[std::min(m_caret.m_paragraph, m_paragraphCount - 1)]->m_parAttr;
    // Pending character attributes survive only when the caller asks for it and no selection is
    // active; the paragraph values have been refreshed by then in either case.
    if (bKeepPending && m_typingChanged && !m_bSelectionActive)
        return;
    m_typingCharAttr = m_paragraphs[source.m_paragraph]->FindRun(source.m_offset);
    m_typingChanged = FALSE;
}

// Finds the place by really moving m_caret to the point and putting it back afterwards.
// m_caretPoint keeps the probed place, and rc is not written when the frame is out of range, has
// no lines or has no owner.
void CNewBlock::GetCaretRectAtPoint(CRect& rc, int x, int y, unsigned frame)
{
    if (frame >= m_frameCount || m_frames[frame]->m_lineCount == 0)
        return;
    const CTextPos saved = m_caret;
    m_frames[frame]->SetCaretFromPoint(x, y);
    const CTextLine& line = *m_frames[m_caret.m_frame]->m_lines[m_caret.m_line];
    const CCharNewText& before = CellBefore(*this, m_caret);
    m_caretPoint.x = line.m_cells[m_caret.m_column].m_x;
    m_caretPoint.y = line.m_bottom - line.m_descent + before.m_descent;
    if (CTextRect* owner = m_frames[m_caret.m_frame]->m_owner)
        owner->SetCaretPosition(m_caretPoint);
    const int height = before.m_height;
    m_caret = saved;
    if (CTextRect* owner = m_frames[frame]->m_owner)
        owner->GetCaretRectAt(rc, m_caretPoint, height);
}

// The face pointer leads into m_typingCharAttr, so its text changes with the next change of face
// and it must not outlive the story. A weight other than 400 is reported as bold.
void CNewBlock::GetTypingAttributes(const char*& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                                    int& alignment, int& charSet, int& flags) const
{
    const LOGFONT& lf = m_typingCharAttr.m_logFont;
    face = lf.lfFaceName;
    height = int(lf.lfHeight);
    bold = lf.lfWeight != 400;
    italic = lf.lfItalic;
    underline = lf.lfUnderline;
    alignment = m_typingParAttr.m_alignment;
    charSet = lf.lfCharSet;
    flags = m_typingCharAttr.m_flags;
}

// Returns one bit for each kind of difference, 0 when none is found: a font of another height and
// slant gives kHeight | kItalic. Colour and character set are not compared, which is why
// GetSelectionCharAttr tests the colour itself.
int CNewBlock::CompareWithTypingAttributes(const LOGFONT& font, int flags) const
{
    const LOGFONT& t = m_typingCharAttr.m_logFont;
    int mask = 0;
    if (font.lfHeight != t.lfHeight)
        mask |= CCharAttr::kHeight;
    if (font.lfWeight != t.lfWeight)
        mask |= CCharAttr::kBold;
    if (font.lfItalic != t.lfItalic)
        mask |= CCharAttr::kItalic;
    if (font.lfUnderline != t.lfUnderline)
        mask |= CCharAttr::kUnderline;
    if (std::strncmp(font.lfFaceName, t.lfFaceName, LF_FACESIZE) != 0)
        mask |= CCharAttr::kFace;
    if ((flags & CCharAttr::kCaseBits) != (m_typingCharAttr.m_flags & CCharAttr::kCaseBits))
        mask |= CCharAttr::kCase;
    if ((flags & CCharAttr::kPositionBits) != (m_typingCharAttr.m_flags & CCharAttr::kPositionBits))
        mask |= CCharAttr::kPosition;
    return mask;
}

// The copy belongs to the caller, who must delete it; null means that nothing is pending.
CCharAttr* CNewBlock::GetPendingCharAttr() const
{
    return m_typingChanged ? new CCharAttr(m_typingCharAttr) : nullptr;
}

// Marks the attributes as pending even when attr equals the current ones, unlike
// SetTypingCharAttr.
void CNewBlock::SetPendingCharAttr(const CCharAttr& attr)
{
    m_typingCharAttr = attr;
    m_typingChanged = TRUE;
}

void CNewBlock::SetTypingCharAttr(const CCharAttr& attr)
{
    // An equal value leaves m_typingChanged as it was, so an earlier change stays pending.
    if (attr == m_typingCharAttr)
        return;
    m_typingCharAttr = attr;
    m_typingChanged = TRUE;
}

void CNewBlock::SetPendingColor(COLORREF color)
{
    if (color == m_typingCharAttr.m_color)
        return;
    m_typingCharAttr.m_color = color;
    m_typingChanged = TRUE;
}

// Compares field by field and raises m_typingChanged only for a real difference; it never clears
// the flag. A null pFlags leaves the flags alone.
void CNewBlock::SetPendingFont(BOOL bold, BOOL italic, BOOL underline, const CFontCaract& font, int height,
                               int flag2, const int* pFlags)
{
    CCharAttr& t = m_typingCharAttr;
    LOGFONT& lf = t.m_logFont;
    if (lf.lfHeight != height) {
        lf.lfHeight = height;
        m_typingChanged = TRUE;
    }
    if (font.m_strFace != CString(lf.lfFaceName) || lf.lfCharSet != font.m_nCharSet) {
        std::strncpy(lf.lfFaceName, font.m_strFace, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = '\0';
        lf.lfCharSet = font.m_nCharSet;
        m_typingChanged = TRUE;
    }
    // Only the bold state is compared, so a weight of 500 with bold off is kept and not forced to
    // 400.
    if ((lf.lfWeight == 700) != (bold != FALSE)) {
        lf.lfWeight = Weight(bold);
        m_typingChanged = TRUE;
    }
    if (lf.lfItalic != BYTE(italic)) {
        lf.lfItalic = BYTE(italic);
        m_typingChanged = TRUE;
    }
    if (lf.lfUnderline != BYTE(underline)) {
        lf.lfUnderline = BYTE(underline);
        m_typingChanged = TRUE;
    }
    if ((t.m_flag2 != 0) != (flag2 != 0)) {
        t.m_flag2 = flag2;
        m_typingChanged = TRUE;
    }
    if (pFlags && t.m_flags != *pFlags) {
        t.m_flags = *pFlags;
        m_typingChanged = TRUE;
    }
}

// Returns the attributes as they were before the change, by value, so the caller can put them
// back. The character set is replaced only together with the face.
CCharAttr CNewBlock::SetTypingFace(const CFontCaract& font)
{
    const CCharAttr old = m_typingCharAttr;
    LOGFONT& lf = m_typingCharAttr.m_logFont;
    if (font.m_strFace != CString(lf.lfFaceName)) {
        std::strncpy(lf.lfFaceName, font.m_strFace, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = '\0';
        lf.lfCharSet = font.m_nCharSet;
        m_typingChanged = TRUE;
    }
    return old;
}

int CNewBlock::SetAlignment(int alignment)
{
    unsigned first, last;
    SelectedParagraphs(first, last);
    for (unsigned p = first; p <= last && p < m_paragraphCount; ++p)
        m_paragraphs[p]->m_parAttr.m_alignment = alignment;
    // The new alignment must be in the paragraphs before the reflow, which lays the lines out from
    // it.
    ReflowAll();
    m_typingParAttr.m_alignment = alignment;
    return alignment;
}

void CNewBlock::SetParagraphDistances(int firstLineIndent, int leftIndent, int rightIndent, int spaceBefore,
                                      int spaceAfter, int lineSpacing)
{
    unsigned first, last;
    SelectedParagraphs(first, last);
    for (unsigned p = first; p <= last && p < m_paragraphCount; ++p) {
        CParAttr& a = m_paragraphs[p]->m_parAttr;
        a.m_firstLineIndent = firstLineIndent;
        a.m_leftIndent = leftIndent;
        a.m_rightIndent = rightIndent;
        a.m_spaceBefore = spaceBefore;
        a.m_spaceAfter = spaceAfter;
        a.m_lineSpacing = lineSpacing;
    }
    ReflowAll();
    // Copied whole from the caret's paragraph, so the typing values also pick up its alignment.
    if (m_caret.m_paragraph < m_paragraphCount)
        m_typingParAttr = m_paragraphs[m_caret.m_paragraph]->m_parAttr;
}

// Fills attr with the attributes at the selection's start and returns the bits of the properties
// that vary across the selected runs. Without a selection attr holds the typing attributes,
// pending ones included, and the result is 0.
int CNewBlock::GetSelectionCharAttr(CCharAttr& attr)
{
    GetParAttrAtSelection(TRUE);
    attr = m_typingCharAttr;
    if (!m_bSelectionActive || m_selectionAnchor == m_selectionEnd)
        return 0;
    const CTextPos& a = m_selectionAnchor.IsBefore(m_selectionEnd) ? m_selectionAnchor : m_selectionEnd;
    const CTextPos& b = m_selectionAnchor.IsBefore(m_selectionEnd) ? m_selectionEnd : m_selectionAnchor;
    int mixed = 0;
    BOOL allBold = TRUE;
    for (unsigned p = a.m_paragraph; p <= b.m_paragraph && p < m_paragraphCount; ++p) {
        const CParagraph& par = *m_paragraphs[p];
        const unsigned from = p == a.m_paragraph ? a.m_offset : 0;
        const unsigned to = p == b.m_paragraph ? b.m_offset : par.m_length; // the end not included
        for (unsigned r = 0; r < par.m_runCount; ++r) {
            const unsigned start = par.m_runStarts[r];
            const unsigned end = r + 1 < par.m_runCount ? par.m_runStarts[r + 1] : par.m_length;
            // Skips empty runs and those that only touch the range. With runs starting at 0, 4 and
            // 9 and a selection from 4 to 9, the first ends at 4 and the third starts at 9, so
            // only the second counts.
            if (end <= from || start >= to || start >= end)
                continue;
            const CCharAttr& run = par.m_runs[r];
            const LOGFONT& g = run.m_logFont;
            allBold = allBold && g.lfWeight == 700;
            mixed |= CompareWithTypingAttributes(g, run.m_flags);
            if (!(run.m_color == attr.m_color))
                mixed |= CCharAttr::kColor;
        }
    }
    // When weights vary, attr reports bold only if each selected run weighs 700; one run of 400
    // among them makes it 400.
    if (mixed & CCharAttr::kBold)
        attr.m_logFont.lfWeight = allBold ? 700 : 400;
    return mixed;
}

// The installed test comes first so that AppState() is not called before there is a state to
// return.
bool CNewBlock::IsFullScreen() { return AppStateInstalled() && AppState().GetViewSuspended() == 1; }
