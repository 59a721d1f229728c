// Typing into a story: measuring characters, inserting cells and runs,
// splitting paragraphs, deleting characters and selections.
#include "text/CNewBlock.h"

#include "platform/afx/CodePage.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "text/CFontCaract.h"
#include "text/CTextRect.h"
#include "text/labels/CNumberIndent.h"
#include "text/layout/CCharNewText.h"
#include "text/layout/MeasureContext.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The measuring font of a run: ten device units per point.
LOGFONT MeasureFont(const CCharAttr& attr)
{
    // The stored height is in points. GDI reads a negative height as character height without
    // internal leading, so 12 points become -120.
    LOGFONT lf = attr.m_logFont;
    lf.lfHeight = -10 * attr.m_logFont.lfHeight;
    return lf;
}

int Advance(const LOGFONT& lf, BYTE ch)
{
    // Zero is the answer if CharWidth leaves the value alone.
    int advance = 0;
    MeasureContext().CharWidth(lf, ch, advance);
    return advance;
}

// Height and descent of a run's font; false when it cannot be made. The
// last answer is kept: text goes in character after character in one font.
bool FontMetrics(const CCharAttr& attr, int& height, int& descent)
{
    // The cache is shared by all stories, so a switch of font in one story replaces the answer
    // kept for another.
    static LOGFONT lastFont{};
    static int lastHeight = 0, lastDescent = 0;
    static bool known = false;
    const LOGFONT lf = MeasureFont(attr);
    // The face name is compared as a string because the bytes behind its terminator may differ
    // between equal fonts.
    if (known && std::memcmp(&lf, &lastFont, offsetof(LOGFONT, lfFaceName)) == 0 &&
        std::strncmp(lf.lfFaceName, lastFont.lfFaceName, LF_FACESIZE) == 0) {
        height = lastHeight;
        descent = lastDescent;
        return true;
    }
    TEXTMETRIC tm{};
    // On failure neither the caller's values nor the cached answer change.
    if (!MeasureContext().Metrics(lf, tm))
        return false;
    // The external leading counts as part of the height, so the gap between lines is already in
    // each cell.
    height = MeasureUnits(tm.tmHeight + tm.tmExternalLeading);
    descent = MeasureUnits(tm.tmDescent);
    lastFont = lf;
    lastHeight = height;
    lastDescent = descent;
    known = true;
    return true;
}

CCharNewText& CellAt(CNewBlock& story, const CTextPos& pos)
{
    // The indices are used unchecked; the position must name an existing cell.
    return story.m_frames[pos.m_frame]->m_lines[pos.m_line]->m_cells[pos.m_column];
}

} // namespace

// The width comes from the font for plain characters, while a field is measured by calling this
// method again for the characters of its text.
int CNewBlock::MeasureChar(BYTE ch, const CCharAttr& attr) const
{
    const LOGFONT lf = MeasureFont(attr);
    int result = 0;
    if (ch == 10) {
        result = MeasureUnits(Advance(lf, 0xA7));
    } else if (ch == 160) {
        // The width derives from the font's space. An advance of 50 gives 1785714 after the inner
        // truncation and 133928.55 after the 3/40, before TruncLength.
        result = TruncLength(std::trunc(Advance(lf, 32) * 1000.0 / 0.028) * 3 / 40);
    } else if (IsFieldCode(ch)) {
        CString text;
        GetFieldText(ch, attr, text);
        // An empty field keeps a width of 1, and the early return spares it the reduction below.
        if (text.IsEmpty())
            return 1;
        for (int i = 0; i < text.GetLength(); ++i) {
            const BYTE c = BYTE(text[i]);
            // These control characters add no width within a field's text.
            if (c != 11 && c != 13 && c != 31)
                result += MeasureChar(c, attr);
        }
    } else {
        const BYTE upper = BYTE(CodePage::ToUpper(char(ch)));
        // With this flag the capital is measured at full size, whatever case was typed.
        if (attr.m_flags & 0x1) {
            result = MeasureUnits(Advance(lf, upper));
        } else if ((attr.m_flags & 0x2) && upper != ch) {
            // Lower case letters count as reduced capitals: a height of -120 becomes -96 and a
            // weight of 400 becomes 500. Characters that are their own capital stay at full size.
            LOGFONT small = lf;
            small.lfHeight = LONG(std::trunc(lf.lfHeight * 0.8));
            small.lfWeight = LONG(std::trunc(lf.lfWeight / 0.8));
            int advance = 0;
            // If the reduced font can't be measured, the character's own width in the full font
            // stands in.
            if (!MeasureContext().CharWidth(small, upper, advance))
                advance = Advance(lf, ch);
            result = MeasureUnits(advance);
        } else {
            result = MeasureUnits(Advance(lf, ch));
        }
    }
    // Position bits shrink the width to about two thirds, truncated: 90 becomes 59.
    if ((attr.m_flags & CCharAttr::kPositionBits) && ch != 15)
        result = int(std::trunc(result * 0.666));
    return result;
}

// Measures n cells in one run's font and moves pos along, so the caller can go on with the next
// run from there. If the font has no metrics, neither the cells nor pos change.
void CNewBlock::MeasureRun(const CCharAttr& attr, unsigned n, CTextPos& pos)
{
    int height = 0, descent = 0;
    if (!FontMetrics(attr, height, descent))
        return;
    pos.m_block = this;
    for (; n > 0; --n) {
        CCharNewText& cell = CellAt(*this, pos);
        if (cell.m_ch == CCharNewText::kParagraphEnd || cell.m_ch == CCharNewText::kLineBreak) {
            // Break marks get their size from their own method, not from the run's height and
            // descent; cells holding 0 are left as they are.
            cell.MeasureBreakMark(attr);
        } else if (cell.m_ch != 0) {
            cell.m_width = cell.m_ch == 31 ? 0 : MeasureChar(cell.m_ch, attr);
            cell.m_height = height;
            cell.m_descent = descent;
        }
        // The end is tested before the step, so pos rests on the last cell instead of running past
        // it.
        if (pos.IsAtEnd())
            break;
        pos.Next();
    }
}

// The range is cut at run borders because each run has its own font. Both positions are copies, so
// the caller's stay put.
void CNewBlock::MeasureRange(CTextPos start, CTextPos end)
{
    start.m_block = end.m_block = this;
    unsigned n = end.CountCellsFrom(start);
    CTextPos pos = start;
    while (n > 0) {
        const CParagraph& par = *m_paragraphs[pos.m_paragraph];
        const unsigned k = par.GetRunIndexAt(pos.m_offset);
        const unsigned runEnd = k + 1 < par.m_runCount ? par.m_runStarts[k + 1] : par.m_length;
        // With runs starting at 0 and 5 in a paragraph of 9, five cells from offset 3 go as 2 and
        // then 3. The minimum of 1 keeps the loop moving even when nothing is left of the run.
        const unsigned m = std::max(1u, std::min(runEnd - pos.m_offset, n));
        // Read before MeasureRun moves pos. A pass that starts on the last cell must be the final
        // one, or that cell would be measured again.
        const bool last = pos.IsAtEnd();
        MeasureRun(par.m_runs[k], m, pos);
        n -= m;
        if (last)
            break;
    }
}

// The cell goes into the frame's line first, then the paragraph's runs are brought into step.
// Without bRelayout the caller has to reflow afterwards, as InsertOutsideText does once for a
// whole text.
void CNewBlock::InsertChar(BYTE ch, BOOL bRelayout)
{
    if (m_paragraphCount == 0 || m_caret.m_frame >= m_frameCount)
        return;
    m_selectAll = FALSE;
    m_caret.m_block = this;
    const CCharAttr& typing = m_typingCharAttr;
    int width = 0, height = 0, descent = 0;
    if (ch == CCharNewText::kLineBreak) {
        // The line break is measured by a symbol glyph, using a copy so that the typing attributes
        // keep their own font.
        CCharAttr symbol = typing;
        std::strcpy(symbol.m_logFont.lfFaceName, "WingDings");
        symbol.m_logFont.lfCharSet = 2;
        if (FontMetrics(symbol, height, descent))
            width = MeasureUnits(Advance(MeasureFont(symbol), 0xC3));
    } else if (FontMetrics(typing, height, descent)) {
        // If the metrics fail, the character still goes in, with zero sizes. A typed 31 gets a
        // width of 1 here, whereas MeasureRun gives it 0.
        width = ch == 31 ? 1 : MeasureChar(ch, typing);
    }
    m_frames[m_caret.m_frame]->InsertCellAtPos(ch, width, m_caret, height, descent);
    CParagraph& par = *m_paragraphs[m_caret.m_paragraph];
    // Unchanged attributes extend the run of the character before the caret, or the first run at
    // offset 0.
    if (!m_typingChanged) {
        par.FindRun(m_caret.m_offset > 0 ? m_caret.m_offset - 1 : 0);
        par.GrowAtCurrentRun();
    } else {
        // The flag is used up here: the new run takes the attributes, and the next character can
        // simply extend it.
        m_typingChanged = FALSE;
        par.FindRun(m_caret.m_offset > 0 ? m_caret.m_offset - 1 : 0);
        par.InsertRun(m_caret.m_offset, typing);
        // A length of 2 is this character plus the end mark, so the paragraph was empty before.
        if (par.m_length == 2) {
            // The end mark took the new attributes with the character.
            CTextPos mark = m_caret + 1;
            MeasureRun(typing, 1, mark);
        }
    }
    if (!bRelayout) {
        m_caret.Next();
        return;
    }
    // After a break character the line may break earlier: a word may move up.
    const bool breaks = ch == 9 || ch == 32 || ch == 10 || ch == 11 || ch == 31;
    // The caret still stands on the new character here; it steps past it only after the reflow.
    Reflow(breaks ? RelayoutStartBefore(m_caret) : m_caret);
    m_caret.Next();
    PlaceCaret(height);
}

// Writes the value over the field's cell without the delete and retype steps. It works only while
// m_layoutHolds is positive. False means that nothing was changed, since all checks come before
// the first write, so the caller can take another way.
bool CNewBlock::ReplaceFieldInPlace(const CTextPos& found, const CString& value, CTextPos& pos)
{
    const int n = value.GetLength();
    if (m_layoutHolds <= 0 || n == 0 || found.m_paragraph >= m_paragraphCount || found.m_frame >= m_frameCount)
        return false;
    // The cast to BYTE matters: as signed char, characters from 128 up would be negative and be
    // refused.
    for (int i = 0; i < n; ++i)
        if (BYTE(value[i]) < 32)
            return false;
    CParagraph& par = *m_paragraphs[found.m_paragraph];
    const unsigned k = par.GetRunIndexAt(found.m_offset);
    CBlock& frame = *m_frames[found.m_frame];
    // The paragraph's end mark can't be replaced, so the field must lie before it.
    if (found.m_offset + 1 >= par.m_length || found.m_line >= frame.m_lineCount)
        return false;
    CTextLine& line = *frame.m_lines[found.m_line];
    if (found.m_column >= line.m_cellCount || line.m_cellCount < 2)
        return false;
    // A copy, because the run array is rearranged below while these attributes are still in use.
    const CCharAttr attr = par.m_runs[k];
    int height = 0, descent = 0;
    if (!FontMetrics(attr, height, descent))
        return false;
    // Taken while the position still matches the cells; the caret is rebuilt from it once cells
    // and runs agree again.
    const unsigned start = found.GetAbsoluteOffset();
    m_selectAll = FALSE;
    // The first character reuses the field's cell and the others follow it: "123" at column 4
    // overwrites column 4 and fills 5 and 6.
    CCharNewText& cell = line.m_cells[found.m_column];
    cell.m_ch = BYTE(value[0]);
    cell.m_width = MeasureChar(cell.m_ch, attr);
    cell.m_height = height;
    cell.m_descent = descent;
    for (int i = 1; i < n; ++i) {
        const BYTE ch = BYTE(value[i]);
        line.InsertCell(ch, MeasureChar(ch, attr), found.m_column + unsigned(i), height, descent);
    }
    // The runs as the field's deletion and the value's typing leave them
    // (a document merged into keeps them): the field's run shortened, the
    // value's run put in at its place, grown character after character.
    const unsigned o = found.m_offset;
    // Must be read before the length changes below.
    const bool onlyField = par.m_length == 2;
    for (unsigned r = k + 1; r < par.m_runCount; ++r)
        --par.m_runStarts[r];
    // One is taken off for the field, then the run insertion and the growth count the value's
    // characters. A paragraph of 10 with a value of 3 ends at 12.
    --par.m_length;
    par.FindRun(o > 0 ? o - 1 : 0);
    par.InsertRun(o, attr);
    for (int i = 1; i < n; ++i)
        par.GrowAtCurrentRun();
    m_caret = MakeTextPos(start + unsigned(n));
    // The end mark of a paragraph that held the field alone takes the
    // value's looks, as it does under the first character typed.
    if (onlyField) {
        // MeasureRun moves the position it is given, so the caret is passed as a copy.
        CTextPos mark = m_caret;
        MeasureRun(attr, 1, mark);
    }
    Reflow(found);
    m_bSelectionActive = FALSE;
    m_typingCharAttr = attr;
    m_typingChanged = FALSE;
    pos = m_caret;
    return true;
}

void CNewBlock::InsertControlChar(BYTE ch)
{
    // Codes other than these and 13 are ignored without a sign.
    if (ch == 9 || ch == 10 || ch == 11 || ch == 160)
        InsertChar(ch, TRUE);
    else if (ch == 13)
        SplitParagraph(TRUE);
}

// The value travels in m_extra of the character attributes, so the field needs a run of its own.
// The runs are prepared before the cell goes in.
void CNewBlock::InsertField(int value, BYTE code, BOOL bRelayout)
{
    if (m_paragraphCount == 0)
        return;
    m_selectAll = FALSE;
    m_caret.m_block = this;
    CParagraph& par = *m_paragraphs[m_caret.m_paragraph];
    // Splitting at the caret lets the field's run go between the two halves of a run it lands in.
    par.SplitRunAt(m_caret.m_offset);
    m_typingCharAttr.m_extra = value;
    par.FindRun(m_caret.m_offset > 0 ? m_caret.m_offset - 1 : 0);
    par.InsertRun(m_caret.m_offset, m_typingCharAttr);
    int height = 0, descent = 0;
    FontMetrics(m_typingCharAttr, height, descent);
    const int width = MeasureChar(code, m_typingCharAttr);
    m_frames[m_caret.m_frame]->InsertCellAtPos(code, width, m_caret, height, descent);
    m_typingCharAttr.m_extra = value;
    // Forces the next typed character into a new run; otherwise it would extend the field's.
    m_typingChanged = TRUE;
    if (bRelayout)
        Reflow(m_caret);
    m_caret.Next();
    if (bRelayout)
        PlaceCaret(height);
}

void CNewBlock::InsertCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline)
{
    // The font must be pending before InsertChar, which measures with the typing attributes. Size
    // and the low bit of m_flag2 are carried over.
    SetPendingFont(bold, italic, underline, font, int(m_typingCharAttr.m_logFont.lfHeight),
                   m_typingCharAttr.m_flag2 & 1, nullptr);
    InsertChar(ch, TRUE);
}

// Characters go in without layout, and one reflow at the end covers them all. The result counts
// inserted cells, a paragraph break being one: "a\r\nb" gives 3.
unsigned CNewBlock::InsertOutsideText(const CString& text, BOOL bRelayout, BOOL bReplacement)
{
    if (m_paragraphCount == 0)
        return 0;
    m_caret.m_block = this;
    CTextPos from = m_caret;
    // Layout will restart from the line before the caret's, since the new text can change what
    // fits there. The position is taken now, before the caret moves.
    from.MoveBack(from.m_column);
    if (!from.IsAtStart())
        from.Previous();
    unsigned inserted = 0;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const BYTE ch = BYTE(text[i]);
        // In a replacement only the carriage return splits, so "\r\n" makes one paragraph and a
        // lone "\n" none.
        if (bReplacement && ch == '\n')
            continue;
        if (ch == '\r' || ch == '\n') {
            // Outside a replacement the pair is taken as one break, while either character alone
            // also splits.
            if (ch == '\r' && i + 1 < n && text[i + 1] == '\n' && !bReplacement)
                ++i;
            SplitParagraph(FALSE);
            ++inserted;
        } else if (ch == 9 || ch >= 32 || (bReplacement && ch == CCharNewText::kLineBreak)) {
            InsertChar(ch, FALSE);
            ++inserted;
        }
    }
    if (bRelayout) {
        Reflow(from);
        UpdateCaret();
    }
    return inserted;
}

// Renumbers the paragraphs after p that continue p's list, from p's number on.
void CNewBlock::RenumberListAfter(unsigned p)
{
    const CIndent& label = m_paragraphs[p]->m_parAttr.GetIndent();
    if (label.GetKind() != CIndent::kNumber)
        return;
    const auto& first = static_cast<const CNumberIndent&>(label);
    int number = first.m_number;
    for (unsigned q = p + 1; q < m_paragraphCount; ++q) {
        CIndent& next = m_paragraphs[q]->m_parAttr.GetIndent();
        // The first paragraph without a number or from another list ends the run. After a 3, the
        // next ones become 4, 5 and so on.
        if (next.GetKind() != CIndent::kNumber || !first.IsSameList(static_cast<const CNumberIndent&>(next)))
            break;
        auto& n = static_cast<CNumberIndent&>(next);
        n.m_number = ++number;
        n.FormatLabel();
        // The old width belonged to the old label text.
        n.m_labelWidth = 0;
    }
}

// Divides the cells first, then the runs, and last the list numbers. The text from the caret on
// moves to a new paragraph at p + 1.
void CNewBlock::SplitParagraph(BOOL bRelayout)
{
    if (m_paragraphCount == 0)
        return;
    m_selectAll = FALSE;
    m_caret.m_block = this;
    const unsigned p = m_caret.m_paragraph;
    const unsigned c = m_caret.m_offset;
    CParagraph& par = *m_paragraphs[p];
    // Sets the current run to that of the character before the caret; the run count of the first
    // half is taken from it further down.
    par.FindRun(c > 0 ? c - 1 : 0);
    m_frames[m_caret.m_frame]->BreakLine(m_caret, m_typingCharAttr);
    if (m_paragraphs.GetSize() <= m_paragraphCount)
        m_paragraphs.SetSize(m_paragraphCount * 3 / 2 + 1);
    const int labelKind = m_typingParAttr.GetIndent().GetKind();
    // A length of 1 is the end mark alone. The typing attributes follow, so the new paragraph
    // carries no label either.
    if (par.m_length == 1 && labelKind != CIndent::kNormal) {
        // Enter in an empty list item ends the list.
        par.m_parAttr.SetIndent(CNormalIndent());
        m_typingParAttr = par.m_parAttr;
    }
    // Moves from the end downwards, so that no pointer is overwritten before it has been copied.
    for (unsigned q = m_paragraphCount; q > p + 1; --q)
        m_paragraphs[q] = m_paragraphs[q - 1];
    auto* next = new CParagraph(m_typingParAttr, m_typingCharAttr);
    m_paragraphs[p + 1] = next;
    ++m_paragraphCount;
    // With runs at 0, 4 and 9, a length of 12 and the caret at 6, the new paragraph gets two runs
    // at 0 and 3 and a length of 6; the old one keeps two runs and a length of 7.
    const unsigned k = par.GetRunIndexAt(c);
    const unsigned m = par.m_runCount - k;
    if (next->m_runs.GetSize() < m + 1) {
        next->m_runs.SetSize(m + 1);
        next->m_runStarts.SetSize(m + 1);
    }
    next->m_runCount = m;
    for (unsigned i = 0; i < m; ++i) {
        next->m_runs[i] = par.m_runs[k + i];
        next->m_runStarts[i] = par.m_runStarts[k + i] - c;
    }
    // The run cut by the caret started before it, so the subtraction above wrapped around for it.
    next->m_runStarts[0] = 0;
    next->m_length = par.m_length - c;
    if (!(m_typingCharAttr == next->m_runs[0]))
        m_typingChanged = TRUE;
    par.m_runCount = par.m_currentRun + 1;
    // The extra one is the new end mark. The old length had to be read for the new paragraph
    // first.
    par.m_length = c + 1;
    if (m_typingParAttr.GetIndent().GetKind() == CIndent::kNumber) {
        auto& label = static_cast<CNumberIndent&>(next->m_parAttr.GetIndent());
        // The split paragraph may carry another label than the typing one.
        const CIndent& before = par.m_parAttr.GetIndent();
        if (before.GetKind() == CIndent::kNumber)
            label.m_number = static_cast<const CNumberIndent&>(before).m_number + 1;
        label.FormatLabel();
        label.m_labelWidth = 0;
        // The new paragraph's number must be final here, as the later ones count on from it.
        RenumberListAfter(p + 1);
        m_typingParAttr = next->m_parAttr;
    }
    m_caret.SyncLayout();
    if (!bRelayout) {
        m_caret.Next();
        return;
    }
    CTextPos from = m_caret;
    // Goes to the start of the first half and one position further back, so the line above is laid
    // out too.
    from.MoveBack(from.m_offset);
    if (!from.IsAtStart())
        from.Previous();
    // The caret goes into the new paragraph first: a layout may stop only
    // after the caret's paragraph, and the new one has not been laid out.
    m_caret.Next();
    Reflow(from);
    const CTextLine& line = *m_frames[m_caret.m_frame]->m_lines[m_caret.m_line];
    PlaceCaret(line.m_cells[0].m_height);
}

// Deletes backwards from the caret, one cell per pass, keeping cells, runs and paragraphs in step,
// and reflows once at the end. It stops early at the start of the story.
void CNewBlock::DeleteChars(unsigned count)
{
    m_selectAll = FALSE;
    if (m_paragraphCount == 0)
        return;
    // An active selection is deleted as a whole and count is ignored. DeleteKey clears the flag
    // before it calls back, which ends the recursion.
    if (m_bSelectionActive) {
        DeleteKey(0);
        return;
    }
    m_caret.m_block = this;
    bool joined = false;
    bool pulled = false; // later frames' lines moved into an emptied frame
    for (; count > 0 && !m_caret.IsAtStart(); --count) {
        CTextPos p = m_caret;
        p.Previous();
        m_typingCharAttr = m_paragraphs[p.m_paragraph]->GetAttrAt(p.m_offset);
        // The frame of the deleted cell, which may be the one before the caret's.
        CBlock& frame = *m_frames[p.m_frame];
        frame.RemoveCellBeforeCaret();
        if (frame.m_lineCount == 0) {
            // The frame's only line went: the later frames' lines come back.
            pulled = true;
            for (unsigned f = p.m_frame + 1; f < m_frameCount; ++f) {
                CBlock& later = *m_frames[f];
                if (frame.m_lines.GetSize() < frame.m_lineCount + later.m_lineCount)
                    frame.m_lines.SetSize(frame.m_lineCount + later.m_lineCount);
                for (unsigned l = 0; l < later.m_lineCount; ++l) {
                    frame.m_lines[frame.m_lineCount++] = later.m_lines[l];
                    // The line now belongs to the emptied frame; clearing the slot leaves it with
                    // one owner.
                    later.m_lines[l] = nullptr;
                }
                later.m_lineCount = 0;
                if (later.m_owner)
                    later.m_owner->AddDirtyRect(later.m_owner->Rect());
            }
            if (frame.m_owner)
                frame.m_owner->AddDirtyRect(frame.m_owner->Rect());
        }
        // An offset above 0 means the deleted cell lies in the caret's own paragraph. With runs at
        // 0, 4 and 8 and the caret at 6, only the run at 8 moves, to 7.
        if (m_caret.m_offset > 0) {
            CParagraph& par = *m_paragraphs[m_caret.m_paragraph];
            const unsigned run = par.GetRunIndexAt(m_caret.m_offset - 1);
            for (unsigned k = run + 1; k < par.m_runCount; ++k)
                --par.m_runStarts[k];
            --par.m_length;
        } else {
            // At offset 0 the deleted cell is the previous paragraph's end mark, so the two
            // paragraphs become one.
            joined = true;
            const unsigned q = m_caret.m_paragraph;
            CParagraph& prev = *m_paragraphs[q - 1];
            CParagraph* gone = m_paragraphs[q];
            if (m_typingParAttr.GetIndent().GetKind() == CIndent::kNumber) {
                m_paragraphs[q]->m_parAttr = prev.m_parAttr;
                RenumberListAfter(q - 1);
            }
            m_typingParAttr = prev.m_parAttr;
            // Runs that cover nothing but the vanished end mark go, though the first run always
            // stays.
            while (prev.m_runCount > 1 && prev.m_runStarts[prev.m_runCount - 1] >= prev.m_length - 1)
                --prev.m_runCount;
            // The joined text starts where the end mark stood. Lengths of 5 and 4 give 8, and a
            // run at 2 in the second paragraph moves to 6.
            const unsigned o = prev.m_length;
            const unsigned r = prev.m_runCount;
            prev.m_length = o + gone->m_length - 1;
            if (prev.m_runs.GetSize() < r + gone->m_runCount + 1) {
                prev.m_runs.SetSize(prev.m_runs.GetSize() + gone->m_runs.GetSize());
                prev.m_runStarts.SetSize(prev.m_runs.GetSize());
            }
            for (unsigned k = 0; k < gone->m_runCount; ++k) {
                prev.m_runs[r + k] = gone->m_runs[k];
                prev.m_runStarts[r + k] = gone->m_runStarts[k] + o - 1;
            }
            prev.m_runCount = r + gone->m_runCount;
            // Marks the seam between the two sets of runs before MergeRuns is called.
            prev.m_currentRun = r;
            prev.MergeRuns();
            delete gone;
            for (unsigned i = q; i + 1 < m_paragraphCount; ++i)
                m_paragraphs[i] = m_paragraphs[i + 1];
            // Clears the slot that still repeats the last pointer after the shift.
            m_paragraphs[--m_paragraphCount] = nullptr;
        }
        // p was found before the removal, and its indices still hold because only what follows it
        // moved.
        m_caret.SetIndices(p.m_frame, p.m_line, p.m_column, p.m_paragraph, p.m_offset);
        m_caret.SyncLayout();
        CParagraph& par = *m_paragraphs[m_caret.m_paragraph];
        // This also sets the paragraph's current run, which DeleteKey reads after the deletion.
        const CCharAttr& run = par.FindRun(m_caret.m_offset > 0 ? m_caret.m_offset - 1 : 0);
        if (!(m_typingCharAttr == run))
            m_typingChanged = TRUE;
    }
    CTextPos from = m_caret;
    // A join changes the paragraph from its beginning, so layout goes back that far.
    if (joined)
        from.MoveBack(from.m_offset);
    // Pulled lines were laid out for other frames: none may stand.
    ReflowFrom(RelayoutStartBefore(from), !pulled);
    // The caret's line is checked again after the reflow, before its cells are read for the
    // caret's height.
    if (m_caret.m_frame < m_frameCount && m_caret.m_line < m_frames[m_caret.m_frame]->m_lineCount) {
        const CTextLine& line = *m_frames[m_caret.m_frame]->m_lines[m_caret.m_line];
        PlaceCaret(line.m_cells[m_caret.m_column > 0 ? m_caret.m_column - 1 : 0].m_height);
    }
}

// Both cases are turned into a backward deletion: the caret goes behind the text to remove and
// DeleteChars does the work.
void CNewBlock::DeleteKey(int)
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    if (m_bSelectionActive) {
        // Must be cleared before DeleteChars, which would otherwise call back here.
        m_bSelectionActive = FALSE;
        // DeleteChars takes on the attributes of each deleted character, so the typing ones are
        // kept aside.
        const CCharAttr kept = m_typingCharAttr;
        m_selectionAnchor.m_block = m_selectionEnd.m_block = this;
        // The selection may have been drawn backwards; s is the earlier end and e the later.
        const bool anchorFirst = m_selectionAnchor.IsBefore(m_selectionEnd);
        const CTextPos s = anchorFirst ? m_selectionAnchor : m_selectionEnd;
        const CTextPos e = anchorFirst ? m_selectionEnd : m_selectionAnchor;
        const unsigned n = e.CountCellsFrom(s);
        m_caret = e;
        CParAttr& first = m_paragraphs[s.m_paragraph]->m_parAttr;
        // A join keeps the first paragraph's attributes, so giving it the last one's makes those
        // survive.
        first = m_paragraphs[e.m_paragraph]->m_parAttr;
        if (first.GetIndent().GetKind() == CIndent::kNumber) {
            auto& label = static_cast<CNumberIndent&>(first.GetIndent());
            // The number goes back by the paragraphs removed: 5 at the end of a selection two
            // paragraphs down becomes 3, and it never falls below 0.
            label.m_number = std::max(0, label.m_number - int(e.m_paragraph - s.m_paragraph));
            label.m_labelWidth = 0;
        }
        UpdateCaret();
        DeleteChars(n);
        m_typingCharAttr = kept;
        const CParagraph& par = *m_paragraphs[m_caret.m_paragraph];
        // Typing needs a new run only if the kept attributes differ from the run at the caret.
        m_typingChanged = !(kept == par.m_runs[par.m_currentRun]);
        return;
    }
    // Nothing follows the caret, so there is only a beep.
    if (m_caret.IsAtEnd()) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // Stepping over the next character first makes the backward deletion remove it.
    m_caret.Next();
    UpdateCaret();
    DeleteChars(1);
    const CParagraph& par = *m_paragraphs[m_caret.m_paragraph];
    // Unlike the selection case, typing goes on in the attributes of the run now at the caret.
    m_typingCharAttr = par.m_runs[par.m_currentRun];
    m_typingChanged = FALSE;
}
