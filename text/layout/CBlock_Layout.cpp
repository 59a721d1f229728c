// Line layout: the story's characters, already measured in their cells,
// broken into lines inside a frame and placed; the old layout is consumed
// line by line and handed on to the next frame when the text goes on there.
#include "text/layout/CBlock.h"

#include "platform/afx/CRect.h"
#include "platform/win/UiNumbers.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/layout/Hyphenation.h"
#include "text/layout/LineWrap.h"
#include "text/layout/MeasureContext.h"
#include "text/story/CParagraph.h"
#include "text/story/CTextPos.h"

#include <algorithm>
#include <climits>

namespace {

// Breaks a frame's old lines again into new ones, placing cell after cell, and returns the next
// frame when text has to go on there. Layout chooses between one direct run of LayoutLines and
// repeated passes that first guess the height of the text. LayoutLines reads cells through the
// position `from` out of m_lines and collects the new lines in a separate vector, so old lines
// must stay alive until the positions into them are no longer needed. When the old text runs out,
// lines are pulled from later frames; when the frame is full, the surplus is pushed to the front
// of the next one. Line objects have one owner at a time, so a moved pointer is cleared where it
// came from.
constexpr int kNoRepaint = INT_MIN;
// Values read from a story are kept inside this range when they are added
// up, so that odd indents or spacings cannot overflow.
constexpr long long kLayoutLimit = 1LL << 30;

// The sum must already be formed in long long by the caller, hence the 1LL factors at the calls;
// clamping an int that has overflowed would come too late.
int ClampLayout(long long v) { return int(std::clamp(v, -kLayoutLimit, kLayoutLimit)); }

// The height that bounds the next line's negative spacing: the first cell
// always counts, the others unless they are marks or breaks.
int SpacingHeight(const CTextLine& line)
{
    // An empty line gives 0, which allows no negative spacing after it. A line holding only a
    // paragraph mark still gives that mark's height.
    int h = 0;
    for (unsigned i = 0; i < line.m_cellCount; ++i) {
        const CCharNewText& c = line.m_cells[i];
        if (i == 0 || !c.IsLineEnd())
            h = std::max(h, c.m_height);
    }
    return h;
}

// Scales every run's size by factor, each lowered by at least a point and
// kept at 1 point or more; false when every size already was 1 point.
bool ScaleParagraphRuns(CParagraph& par, double factor)
{
    bool lowered = false;
    for (unsigned r = 0; r < par.m_runCount; ++r) {
        LONG& size = par.m_runs[r].m_logFont.lfHeight;
        // Sizes of 1 or less, negative ones included, are left as they are and do not count as
        // lowered.
        if (size <= 1)
            continue;
        const double scaled = size * factor;
        // Size 12 with factor 0.9 gives 10.8, so 10; with factor 0.99 it gives 11.88, so 11; a
        // factor above 1 still gives 11. The steady fall is what ends the retries in LayoutLines.
        size = std::max<LONG>(1, std::min<LONG>(size - 1, LONG(scaled)));
        lowered = true;
    }
    return lowered;
}

void GrowLines(Vector<CTextLine*>& lines, unsigned needed)
{
    // Grows by half to save reallocations: 10 slots and a need of 11 give 15. For 0 or 1 slots
    // half adds nothing, so the need itself decides.
    if (lines.GetSize() < needed)
        lines.SetSize(std::max(lines.GetSize() * 3 / 2, needed));
}

bool IsWordChar(BYTE ch) { return CCharNewText::GetCharClass(ch) == CCharNewText::kClassWord; }

} // namespace

// One pass of a centred, bottom or spread layout: the estimate it assumes
// and, when it is given up, the next pass's.
struct VerticalPass {
    int justification; // 1 centre, 2 bottom, 3 spread
    // Index of the line whose height is still a guess, which is also the number of gaps between
    // the lines assumed.
    unsigned counted;
    // Height assumed for the lines up to and including the guessed one; corrected once that line
    // has really been measured.
    long long total;
    // The guessed line's share of the total: the caret font's height at first, later the height of
    // the line measured in the pass before.
    int lastHeight;
    // Tells a given-up pass from a finished one, since LayoutLines returns null for both.
    bool abandoned = false;
    long long nextTotal = 0;
    int nextLastHeight = 0;
};

void CBlock::InsertCellAtPos(BYTE ch, int width, const CTextPos& pos, int height, int descent)
{
    m_lines[pos.m_line]->InsertCell(ch, width, pos.m_column, height, descent);
}

// Finds the line, then the cell, and stores both with the paragraph offset in the story's caret.
// Points outside the text fall to the nearest end of the search, so a frame with lines yields a
// caret for any point.
void CBlock::SetCaretFromPoint(int x, int y)
{
    if (m_lineCount == 0) {
        // The text does not reach this frame: the end of the text before.
        unsigned f = m_frameIndex;
        while (f > 0 && m_story->m_frames[f]->m_lineCount == 0)
            --f;
        const CBlock& last = *m_story->m_frames[f];
        // Neither this frame nor one before it has lines, so the caret stays where it was.
        if (last.m_lineCount == 0)
            return;
        const unsigned l = last.m_lineCount - 1;
        const CTextLine& line = *last.m_lines[l];
        const unsigned c = line.m_cellCount ? line.m_cellCount - 1 : 0;
        m_story->m_caret.Set(m_story, f, l, c, line.m_paragraph, m_story->GetParagraphOffset(f, l, c, line.m_paragraph));
        return;
    }
    unsigned l = 0;
    // A point on a line's bottom belongs to the next line: with bottoms 20, 40 and 60, y = 40
    // gives the third. Below the text the last line is taken.
    while (l + 1 < m_lineCount && m_lines[l]->m_bottom <= y)
        ++l;
    const CTextLine& line = *m_lines[l];
    unsigned c = 0;
    // The caret moves past a cell from its middle on: for a cell at 100 of width 10, x = 104 stays
    // before it and x = 105 goes on. It stops at the last cell, so it never lands behind the
    // closing mark.
    while (c + 1 < line.m_cellCount && line.m_cells[c].m_x + line.m_cells[c].m_width / 2 <= x)
        ++c;
    const unsigned offset = m_story->GetParagraphOffset(m_frameIndex, l, c, line.m_paragraph);
    m_story->m_caret.Set(m_story, m_frameIndex, l, c, line.m_paragraph, offset);
}

// Takes frame coordinates and marks the band from x to the frame's right edge, cut to the frame's
// rectangle. Without an owner, or with an empty band, nothing is marked.
void CBlock::AddDirtyBand(int x, int top, int bottom) const
{
    if (!m_owner || bottom <= top)
        return;
    CRect rc;
    m_owner->GetFrameRect(rc);
    CRect band(ClampLayout(1LL * rc.left + x), ClampLayout(1LL * rc.top + top), rc.right,
               ClampLayout(1LL * rc.top + bottom));
    band = band & rc;
    m_owner->AddDirtyRect(band);
}

// Moves the first line of the nearest later frame that has lines to the end of this one, along
// with its ownership. If there is none, m_lineCount stays the same, and callers test that to learn
// that the text has ended.
void CBlock::PullNextFrameLine()
{
    for (unsigned f = m_frameIndex + 1; f < m_story->m_frameCount; ++f) {
        CBlock* next = m_story->m_frames[f];
        if (next->m_lineCount == 0)
            continue;
        GrowLines(m_lines, m_lineCount + 1);
        m_lines[m_lineCount++] = next->m_lines[0];
        for (unsigned i = 0; i + 1 < next->m_lineCount; ++i)
            next->m_lines[i] = next->m_lines[i + 1];
        // The last slot is cleared because its pointer has moved down one place; otherwise two
        // slots would name the same line.
        next->m_lines[--next->m_lineCount] = nullptr;
        return;
    }
}

// Measures the old cells, not the new line's, because the fitting in LayoutLines starts the line
// over and reads them again. `start` must be the position from which the rest of the paragraph is
// to be measured, with its offset matching its line and column.
void CBlock::RemeasureParagraph(const CTextPos& start, bool& pulled)
{
    const CParagraph& par = *m_story->m_paragraphs[start.m_paragraph];
    CTextPos pos = start;
    for (unsigned offset = start.m_offset; offset < par.m_length; ++offset) {
        CCharNewText& cell = m_lines[pos.m_line]->m_cells[pos.m_column];
        const CCharAttr& attr = par.GetAttrAt(offset);
        if (cell.m_ch == CCharNewText::kParagraphEnd || cell.m_ch == CCharNewText::kLineBreak)
            cell.MeasureBreakMark(attr);
        else if (cell.m_ch != CCharNewText::kTab)
            MeasureCellWithFont(attr, cell.m_ch, cell.m_width, cell.m_height, cell.m_descent);
        // Stops on the last character, so that the position does not step into the next paragraph.
        if (offset + 1 == par.m_length)
            break;
        // The paragraph may go on in a later frame; its next line has to be here before the
        // position can step onto it. `pulled` tells the caller that the old line list is no longer
        // the one it started with.
        if (pos.m_line + 1 == m_lineCount && pos.m_column + 1 == m_lines[pos.m_line]->m_cellCount) {
            PullNextFrameLine();
            pulled = true;
            if (pos.m_line + 1 == m_lineCount)
                break;
        }
        pos.Next();
    }
}

// Puts the line that did not fit at the front of the next frame, followed by the old cells and
// lines not yet consumed, so that the next frame's layout reads the text in order. The caller must
// have made sure that a next frame exists. `last` is the old position of the line's final
// character.
CBlock* CBlock::HandOver(CTextLine* line, CTextPos& from, const CTextPos& last)
{
    CBlock* next = m_story->m_frames[m_frameIndex + 1];
    const CTextLine& lastOld = *m_lines[last.m_line];
    const bool split = last.m_column + 1 < lastOld.m_cellCount;
    const unsigned n = m_lineCount - last.m_line + (split ? 1 : 0);
    GrowLines(next->m_lines, next->m_lineCount + n);
    // Runs from the back, since going forward would overwrite lines not yet moved.
    for (unsigned i = next->m_lineCount; i-- > 0;)
        next->m_lines[i + n] = next->m_lines[i];
    next->m_lines[0] = line;
    unsigned k = 1;
    if (split) {
        // The cells after `last` go on as a line of their own; the old line
        // stays here with the lines consumed.
        const unsigned rest = lastOld.m_cellCount - last.m_column - 1;
        auto* tail = new CTextLine(next, lastOld.m_paragraph, lastOld.m_bottom, lastOld.m_height, lastOld.m_descent);
        if (tail->m_cells.GetSize() <= rest)
            tail->m_cells.SetSize(rest * 3 / 2 + 1);
        // The cells are copied because the caller deletes the old line afterwards.
        for (unsigned i = 0; i < rest; ++i)
            tail->m_cells[i] = lastOld.m_cells[last.m_column + 1 + i];
        tail->m_cellCount = rest;
        next->m_lines[k++] = tail;
    }
    for (unsigned i = last.m_line + 1; i < m_lineCount; ++i) {
        next->m_lines[k++] = m_lines[i];
        // The next frame owns the line from here on; the caller deletes only the lines up to
        // `last`.
        m_lines[i] = nullptr;
    }
    next->m_lineCount += n;
    // Paragraph and offset stay valid, as they count characters; only frame, line and column
    // change with the move.
    from.SetIndices(next->m_frameIndex, 0, 0, from.m_paragraph, from.m_offset);
    return next;
}

CBlock* CBlock::Layout(CTextPos& from, const CTextPos& caret, LayoutStop* pStop)
{
    ++m_story->m_layoutCounts.frames;
    // Centred, bottom and spread text needs its height before its first
    // line can be placed: the whole frame is laid out in passes.
    const int justification = m_owner ? m_owner->GetVerticalJustification() : 0;
    // Any other value means text starting at the top. The passes get no LayoutStop, because a
    // changed height can move the whole frame and no old line can be kept.
    if (justification >= 1 && justification <= 3) {
        unsigned counted = 0;
        return justification == 3 ? LayoutSpread(from, caret, counted, 0, 0)
                                  : LayoutShifted(from, caret, counted, 0, 0);
    }
    return LayoutLines(from, caret, pStop, nullptr);
}

CBlock* CBlock::LayoutShifted(CTextPos& from, const CTextPos& caret, unsigned& counted, int total, int lastHeight)
{
    const int justification = m_owner && m_owner->GetVerticalJustification() == 2 ? 2 : 1;
    return LayoutPasses(from, caret, counted, total, lastHeight, justification);
}

CBlock* CBlock::LayoutSpread(CTextPos& from, const CTextPos& caret, unsigned& counted, int total, int lastHeight)
{
    return LayoutPasses(from, caret, counted, total, lastHeight, 3);
}

// Repeats LayoutLines with a growing line count until a pass is not given up. `counted` returns
// the count of the final pass.
CBlock* CBlock::LayoutPasses(CTextPos& from, const CTextPos& caret, unsigned& counted, int total, int lastHeight,
                             int justification)
{
    // A total of 0 stands for "no estimate yet". In a story without paragraphs it stays 0, and
    // LayoutLines then returns at once.
    if (total == 0 && m_story->m_paragraphCount > 0) {
        // One line of the caret's font.
        int descent = 0;
        MeasureFontHeight(m_story->GetCharAttrAt(caret), total, descent);
        lastHeight = total;
    }
    // Each pass assumes one more line; a given-up pass leaves the old
    // layout as it was, so the next starts from the same place.
    const CTextPos start = from;
    for (VerticalPass pass{justification, counted, total, lastHeight};;) {
        from = start;
        CBlock* next = LayoutLines(from, caret, nullptr, &pass);
        if (!pass.abandoned)
            return next;
        // The measured height of the last counted line becomes the guess for the one added.
        counted = pass.counted + 1;
        pass = VerticalPass{justification, counted, pass.nextTotal, pass.nextLastHeight};
    }
}

// Returns the frame to lay out next, or null in several cases: the text ended, the old layout was
// met again (pStop->reached), the pass was given up (pPass->abandoned), or there was nothing to
// lay out. m_lines is replaced by the new lines only on the ways out that keep them.
CBlock* CBlock::LayoutLines(CTextPos& from, const CTextPos& caret, LayoutStop* pStop, VerticalPass* pPass)
{
    CNewBlock& story = *m_story;
    bool pulled = false;
    if (m_lineCount == 0) {
        // The frame's text went on to later frames (its lines were all
        // removed): it begins again with theirs.
        PullNextFrameLine();
        from.SetIndices(m_frameIndex, 0, 0, from.m_paragraph, from.m_offset);
        pulled = true;
    }
    if (m_lineCount == 0 || story.m_paragraphCount == 0 || from.m_line >= m_lineCount)
        return nullptr;
    CTextRect* owner = m_owner;
    const int margin = owner ? owner->GetMargin() : 0;
    const bool fromTop = !pPass;
    const bool spread = pPass && pPass->justification == 3;
    // A pass starts at the frame's own first character (the frames before
    // handed it over).
    if (pPass) {
        const unsigned paragraph = m_lines[0]->m_paragraph;
        from.SetIndices(m_frameIndex, 0, 0, paragraph, story.GetParagraphOffset(m_frameIndex, 0, 0, paragraph));
    }
    // Passes keep the bottom margin free; text from the top may use the frame's full height.
    const int overflowLimit = pPass ? m_height - margin : m_height;
    const char decimalPoint = UiDecimalPoint();
    const bool fitLines = !pPass && owner && owner->FitsLinesToMergeValues();
    const int tabSize = CParAttr::SettingsTabSize();
    // Without a usable setting the step is so wide that a tab normally runs to the line's right
    // edge, where stops are cut off.
    const int settingsTab = tabSize > 0 ? tabSize : 1000000;

    // --- Set-up ---
    Vector<CTextLine*> work = m_lines;
    // Lines before this one are kept and stand in both vectors; those from here on are replaced,
    // and only they may be deleted.
    const unsigned firstOld = from.m_line;
    const int oldLastBottom = m_lines[m_lineCount - 1]->m_bottom;
    unsigned lineIndex = from.m_line;
    int y = margin;
    int prevHeight = 0;
    // Room per gap for spread text: height 300, margin 10, total 220 and 2 gaps give (300 - 20 -
    // 220) / 2 = 30.
    int gap = 0;
    // With height 300, margin 10 and total 220, bottom text starts at 300 - 10 - 220 = 70 and
    // centred text at (300 - 220) / 2 = 40. A total larger than the frame makes the start
    // negative.
    if (pPass) {
        // Spread text shares the room left over between its lines; the
        // room counts both margins, so that the last line ends at the
        // bottom margin.
        if (spread && pPass->counted > 0)
            gap = ClampLayout((1LL * m_height - 2LL * margin - pPass->total) / pPass->counted);
        else if (pPass->justification == 2)
            y = ClampLayout(1LL * m_height - margin - pPass->total);
        else if (pPass->justification == 1)
            y = ClampLayout((1LL * m_height - pPass->total) / 2);
        // The whole frame may move.
        const CTextLine& first = *m_lines[0];
        AddDirtyBand(0, first.m_bottom - first.m_height, oldLastBottom);
    } else if (lineIndex > 0) {
        const CTextLine& before = *m_lines[lineIndex - 1];
        const bool frameBreak =
            before.m_cellCount && before.m_cells[before.m_cellCount - 1].m_ch == CCharNewText::kFrameBreak;
        // After a frame break y is set just past the frame, so that the next line overflows and
        // goes to the next frame.
        y = frameBreak && before.m_bottom <= m_height ? ClampLayout(1LL * m_height + 1) : before.m_bottom;
        prevHeight = SpacingHeight(before);
    }
    // A line is always broken from its first cell, wherever in it the caller's position was.
    from.MoveBack(from.m_column);

    bool endReached = false;
    bool overflow = false;
    for (;;) {
        // --- One line ---
        auto* line = new CTextLine(this, 0, 0, 0, 0);
        ++story.m_layoutCounts.lines;
        // Kept for starting the line over after fitting, and for finding a cell's attributes by
        // its index in the line.
        const CTextPos lineFrom = from;
        // Starting inside an old line means its cells have moved, so the new line must be
        // repainted in full.
        bool changed = from.m_column != 0;
        int repaintX = kNoRepaint;
        const unsigned paraIndex = from.m_paragraph;
        CParagraph& para = *story.m_paragraphs[paraIndex];
        CParAttr& pa = para.m_parAttr;

        long long sp;
        if (spread) {
            sp = lineIndex > 0 ? gap : 0;
        } else if (lineIndex > 0) {
            const CTextLine& prev = *work[lineIndex - 1];
            sp = prev.m_paragraph == paraIndex
                     ? pa.m_lineSpacing
                     : 1LL * story.m_paragraphs[prev.m_paragraph]->m_parAttr.m_spaceAfter + pa.m_spaceBefore;
        } else {
            sp = pa.m_spaceBefore;
            // Makes the limits below come out as the space before itself, so the first line gets
            // its spacing, even a negative one, whenever y is not above the frame.
            prevHeight = -pa.m_spaceBefore;
        }
        sp = std::max(sp, -1LL * prevHeight);
        if (spread || y + sp >= -1LL * prevHeight)
            y = ClampLayout(y + sp);

        int textLeft = 0, textWidth = m_width;
        if (owner)
            owner->GetTextWidth(y, textLeft, textWidth);
        long long left = 1LL * textLeft + pa.m_leftIndent;
        // The left indent cancels out, so the right edge does not depend on it: text left 10,
        // width 200 and indents 20 and 15 give left 30 and right 195.
        int right = ClampLayout(left + textWidth - pa.m_leftIndent - pa.m_rightIndent);

        long prevPara = -1;
        if (lineIndex > 0) {
            prevPara = long(work[lineIndex - 1]->m_paragraph);
        } else {
            // The frame's first line may continue a paragraph from an earlier frame, empty frames
            // skipped; such a line must not get a first-line indent or label again. At the story's
            // start -1 remains, which matches no paragraph.
            for (unsigned f = m_frameIndex; f-- > 0;)
                if (const CBlock* earlier = story.m_frames[f]; earlier->m_lineCount) {
                    prevPara = long(earlier->m_lines[earlier->m_lineCount - 1]->m_paragraph);
                    break;
                }
        }
        const bool startsPara = prevPara != long(paraIndex);

        LineWrap wrap;
        if (owner && owner->GetParent()) {
            int l = ClampLayout(left);
            WrapLine(wrap, lineFrom, lineIndex > 0 ? work[lineIndex - 1]->m_height : 0, y, l, right);
            left = l;
        }
        const int wrapKind = wrap.kind;

        CIndent& label = pa.GetIndent();
        const int kind = label.GetKind();
        // Must come before the label's width is read below.
        if (startsPara)
            label.Measure(para.m_runs[0].m_logFont);
        if (kind == CIndent::kNormal) {
            if (startsPara)
                left += pa.m_firstLineIndent;
        } else {
            // All lines of a labelled paragraph are indented by the label indent; its first line
            // also clears the label. With left indent 20, label indent 18 and label width 25, the
            // first line starts at 45 and later ones at 38.
            left += label.GetLabelIndent();
            if (startsPara) {
                left = std::max(left, 1LL * pa.m_leftIndent + label.GetLabelWidth());
                label.SetLabelOffset(
                    ClampLayout(wrapKind == 0 ? pa.m_leftIndent - left : 1LL * pa.m_leftIndent - label.GetLabelIndent()));
            }
        }
        const int alignment = pa.m_alignment;
        int lineStart = ClampLayout(left);
        int x = lineStart;
        // First cell after the last wrap obstacle. Alignment works on one segment at a time, from
        // this cell on.
        unsigned segmentStart = 0;

        // --- Placing ---
        bool breakPlaced = false, frameBreak = false;
        // Index in the new line of the last space, tab or optional hyphen, where a word can be
        // broken off; -1 while there is none.
        int lastBreakCell = -1;
        // A tab whose following text is still being aligned: 1 to the right, 2 centred, 3 at the
        // decimal point, -1 for none.
        int pendingTab = -1;
        unsigned tabCell = 0;
        unsigned runEnd = 0;
        unsigned runIndex = 0;
        for (;;) {
            const unsigned count = line->m_cellCount;
            if (from.m_paragraph != paraIndex || endReached || breakPlaced)
                break;
            // Spaces may run past the edge, and up to two cells are taken even without room, so
            // that a line makes progress in the narrowest frame. The cell that crosses the edge is
            // given back when the line is ended.
            if (!(x < right || count <= 1 || line->m_cells[count - 1].m_ch == CCharNewText::kSpace))
                break;
            if (count == 0 && from.m_line != lineIndex)
                changed = true;
            // Set before the last character is placed; the loop then ends on its next turn, with
            // that character in the line.
            if (from.IsAtEnd())
                endReached = true;
            // A copy, so the old cell keeps its values for a later pass or a line that starts
            // over.
            CCharNewText cell = m_lines[from.m_line]->m_cells[from.m_column];
            const BYTE ch = cell.m_ch;
            if (ch == CCharNewText::kSpace || ch == CCharNewText::kTab || ch == CCharNewText::kOptionalHyphen)
                lastBreakCell = int(count);
            if (ch == CCharNewText::kFrameBreak || ch == CCharNewText::kLineBreak) {
                breakPlaced = true;
                frameBreak = ch == CCharNewText::kFrameBreak;
            }
            cell.m_x = x;
            if (ch == CCharNewText::kTab) {
                unsigned k = 0;
                if (pa.m_tabCount > 1)
                    while (k + 1 < pa.m_tabCount && pa.m_tabs[k].m_position <= x)
                        ++k;
                // Tested again because the search also stops at the last tab, which may lie behind
                // x.
                if (pa.m_tabCount > 0 && pa.m_tabs[k].m_position > x) {
                    // A stop beyond the line ends the line there (so does a
                    // default stop, below).
                    const int stop = std::min(pa.m_tabs[k].m_position, std::max(right, x));
                    cell.m_width = stop - x;
                    x = stop;
                    const int tabAlign = pa.m_tabs[k].m_kind & 0xFFFF;
                    pendingTab = tabAlign >= 1 && tabAlign <= 3 ? tabAlign : -1;
                    tabCell = count;
                } else {
                    // A spacing of 0 or less would divide by zero.
                    const long long step = pa.m_defaultTab > 0 ? pa.m_defaultTab : settingsTab;
                    // Takes the next multiple beyond x: with step 50, x = 120 goes to 150, and x =
                    // 100, already on a stop, also goes to 150.
                    const long long n = x / step + 1;
                    const int stop = int(std::min(n * step, 1LL * std::max(right, x)));
                    cell.m_width = stop - x;
                    x = stop;
                    pendingTab = -1;
                }
            } else {
                if (pendingTab >= 0) {
                    if (pendingTab == 3 && ch == BYTE(decimalPoint)) {
                        pendingTab = -1;
                    } else {
                        // The tab first reaches to its stop, then gives up width to each character
                        // after it. From a tab at 100 with its stop at 200, a character 10 wide
                        // pulls the text back to 190 and ends at 200; centred, it moves back 5 and
                        // spans 195 to 205. Once the tab has no width left, the text runs on to
                        // the right. For a decimal tab the point ends this, so the point itself
                        // stands at the stop.
                        CCharNewText& tab = line->m_cells[tabCell];
                        const int room = (tabCell + 1 < count ? line->m_cells[tabCell + 1].m_x : x) - tab.m_x;
                        if (room > 0 && !CCharNewText::IsLineEnd(ch)) {
                            const int shift = std::min(room, cell.m_width / (pendingTab == 2 ? 2 : 1));
                            if (shift > 0) {
                                for (unsigned i = tabCell + 1; i < count; ++i)
                                    line->m_cells[i].m_x -= shift;
                                x -= shift;
                                tab.m_width -= shift;
                                changed = true;
                            }
                        }
                    }
                }
                cell.m_x = x;
                x = ClampLayout(1LL * x + cell.m_width);
            }
            if (!endReached && wrap.EndsSegment(x) && ch != CCharNewText::kParagraphEnd &&
                ch != CCharNewText::kTab && ch != CCharNewText::kSpace && ch != CCharNewText::kFrameBreak &&
                ch != CCharNewText::kLineBreak) {
                // A wrap obstacle: the segment ends before the character,
                // its last word jumping behind the obstacle or hyphenated.
                const int limit = wrap.SegmentRight(right);
                x -= cell.m_width;
                const unsigned inSegment = count - segmentStart;
                // Cells after the last break go along: with 12 cells and the break at 8 these are
                // 9, 10 and 11. Without a break the whole segment moves.
                unsigned n = lastBreakCell < 0 ? inSegment : unsigned(std::max(int(count) - lastBreakCell - 1, 0));
                unsigned kept = count;
                if (n > 0 && story.GetCharAttrAt(from).m_flag2 != 0 && IsWordChar(ch)) {
                    if (count == 0 || !IsWordChar(line->m_cells[count - 1].m_ch)) {
                        n = 0;
                    } else {
                        // No room for a hyphen before this character, so one more cell has to
                        // leave the segment.
                        if (limit - x < story.GetCharAttrAt(from).GetCharWidth('-')) {
                            --kept;
                            from.MoveBack(1);
                            n = n > 0 ? n - 1 : 0;
                        }
                        if (n > 0 || lastBreakCell < 0)
                            HyphenateAtBreak(from, lastBreakCell >= 0, n, lineStart, kept - 1);
                    }
                }
                // The last break may lie in an earlier segment, whose cells are already aligned
                // and must stay.
                n = std::min(n, kept - segmentStart);
                kept -= n;
                from.MoveBack(n);
                line->m_cellCount = kept;
                if (alignment != CParAttr::kLeft && kept > segmentStart)
                    line->Align(ClampLayout(1LL * limit - lineStart), alignment, segmentStart, kept - 1);
                x = lineStart = wrap.NextSegment();
                segmentStart = kept;
                if (lastBreakCell >= int(kept))
                    lastBreakCell = -1;
                pendingTab = -1;
                changed = true;
                // The character was not stored; it is read again and placed in the new segment.
                continue;
            }
            if (line->m_cells.GetSize() <= count + 1)
                line->m_cells.SetSize(std::max(line->m_cells.GetSize() * 3 / 2, count + 2));
            line->m_cells[count] = cell;
            line->m_cellCount = count + 1;

            // A mark left by an earlier hyphenation gets a run of its own.
            if (from.m_offset >= runEnd || runIndex >= para.m_runCount) {
                runIndex = para.GetRunIndexAt(from.m_offset);
                runEnd = runIndex + 1 < para.m_runCount ? para.m_runStarts[runIndex + 1] : para.m_length;
            }
            // The run is cut down to this one character, so that changing its flag does not touch
            // its neighbours. Splitting shifts the run indices, hence the cleared runEnd, which
            // forces a new lookup.
            if ((para.m_runs[runIndex].m_flag2 & 3) == 3) {
                const unsigned k = para.SplitRunAt(from.m_offset);
                if (from.m_offset + 1 < para.m_length)
                    para.SplitRunAt(from.m_offset + 1);
                para.m_runs[k].m_flag2 = 1;
                runEnd = 0;
            }

            if (caret == from) {
                const CTextLine& old = *m_lines[from.m_line];
                // In left-aligned text the cells before the caret keep their places, so repainting
                // can begin one cell before it; other alignments may move the whole line.
                repaintX = from.m_column >= 1 && alignment == CParAttr::kLeft ? old.m_cells[from.m_column - 1].m_x : 0;
            }
            // Fitting each paragraph on its line: the paragraph's sizes are
            // lowered and its cells measured again, and the line starts over.
            if (fitLines && x >= right && !breakPlaced && !CCharNewText::IsLineEnd(ch) && !endReached &&
                lineFrom.m_offset == 0) {
                const int width = line->GetWidth();
                // Room 180 for a width of 200 gives factor 0.9. If the line is still too wide, it
                // is tried again with smaller sizes until none can be lowered; after that it wraps
                // as usual.
                if (width > 0 && ScaleParagraphRuns(para, double(right - lineStart) / width)) {
                    story.m_bLinesFitted = TRUE;
                    RemeasureParagraph(lineFrom, pulled);
                    from = lineFrom;
                    line->m_cellCount = 0;
                    x = lineStart;
                    lastBreakCell = -1;
                    pendingTab = -1;
                    runEnd = 0;
                    changed = true;
                    continue;
                }
            }
            if (!endReached) {
                // The old lines here are used up but the story is not at its end, so the text goes
                // on in a later frame.
                if (from.m_line + 1 == m_lineCount && from.m_column + 1 == m_lines[from.m_line]->m_cellCount) {
                    PullNextFrameLine();
                    pulled = true;
                    if (from.m_line + 1 == m_lineCount) {
                        endReached = true; // a layout that ends early: keep what is here
                        continue;
                    }
                }
                from.Next();
            }
        }

        // --- Ending the line ---
        unsigned count = line->m_cellCount;
        const bool full = x >= right;
        if (count > 0) {
            const BYTE lastCh = line->m_cells[count - 1].m_ch;
            // The cell that reached the edge goes to the next line, together with the word it
            // belongs to if a break was found. A line of one cell keeps it, or the layout would
            // not advance.
            if (!endReached && full && !breakPlaced && lastCh != CCharNewText::kParagraphEnd && count > 1) {
                from.MoveBack(1);
                if (lastCh == CCharNewText::kTab) {
                    --count; // the tab starts the next line
                } else if (from.m_paragraph == paraIndex) {
                    // Cells between the break and the last one: with 12 cells and the break at 8,
                    // n is 2; these and the last cell leave, and 9 stay, ending with the break.
                    // Without a break only the last cell goes and the word is cut at the edge.
                    unsigned n = lastBreakCell < 0 ? 0u : unsigned(std::max(int(count) - 2 - lastBreakCell, 0));
                    const CCharAttr& attr = story.GetCharAttrAt(from);
                    if ((n > 0 || lastBreakCell < 0) && count > 2 && attr.m_flag2 != 0 && IsWordChar(lastCh)) {
                        if (!IsWordChar(line->m_cells[count - 2].m_ch)) {
                            n = 0;
                        } else {
                            // Room for the hyphen before the character.
                            if (1LL * right - x + line->m_cells[count - 1].m_width < attr.GetCharWidth('-')) {
                                // With right 200, x = 204 and a last cell 9 wide, 5 remain before
                                // it; a hyphen 6 wide needs one more cell taken away.
                                --count;
                                from.MoveBack(1);
                                n = n > 0 ? n - 1 : 0;
                            }
                            if (n > 0 || lastBreakCell < 0)
                                HyphenateAtBreak(from, lastBreakCell >= 0, n, lineStart, count - 1);
                        }
                    }
                    // Keeps at least one cell in the line and the unsigned count from wrapping
                    // around.
                    n = std::min(n, count - 2);
                    count -= n + 1;
                    from.MoveBack(n);
                }
                line->m_cellCount = count;
            }

            if (alignment != CParAttr::kLeft && count > segmentStart) {
                const BYTE endCh = line->m_cells[count - 1].m_ch;
                // A justified line that ends in a break or mark is not stretched.
                if (!(alignment == CParAttr::kJustified && CCharNewText::IsLineEnd(endCh))) {
                    long long start = lineStart;
                    if (lastBreakCell > 0 && unsigned(lastBreakCell) < count &&
                        line->m_cells[unsigned(lastBreakCell)].m_ch == CCharNewText::kOptionalHyphen)
                        start += story.GetCharAttrAt(lineFrom + unsigned(lastBreakCell - 1)).GetCharWidth('-');
                    line->Align(ClampLayout(wrap.SegmentRight(right) - start), alignment, segmentStart, count - 1);
                }
            }
        }

        int height = 0, descent = 0;
        // Marks and breaks count for the height only in a line that begins with one, such as an
        // empty paragraph; otherwise a mark in a larger font would raise the line.
        const bool everyCell = count > 0 && line->m_cells[0].IsLineEnd();
        for (unsigned i = 0; i < count; ++i) {
            const CCharNewText& c = line->m_cells[i];
            if (!everyCell && c.IsLineEnd())
                continue;
            if (everyCell ? c.m_height >= height : c.m_height > height) {
                height = c.m_height;
                descent = c.m_descent;
            }
        }
        if (pPass && lineIndex == pPass->counted) {
            // The counted line corrects the estimate; another pass when a
            // further line would still fit.
            if (height != pPass->lastHeight) {
                long long d = 1LL * height - pPass->lastHeight;
                if (spread) {
                    // Line i moves by its share of the change; line 0 stays.
                    for (unsigned i = 1; i < lineIndex; ++i) {
                        const auto share = static_cast<long long>(double(i) * double(d) / lineIndex + 0.5);
                        work[i]->m_bottom = ClampLayout(work[i]->m_bottom - share);
                    }
                } else {
                    if (pPass->justification == 1)
                        d /= 2;
                    if (count > 0 && line->m_cells[count - 1].m_ch == CCharNewText::kParagraphEnd)
                        d += pa.m_spaceAfter;
                    for (unsigned i = 0; i < lineIndex; ++i)
                        work[i]->m_bottom = ClampLayout(work[i]->m_bottom - d);
                }
                pPass->total = std::clamp(pPass->total + d, -kLayoutLimit, kLayoutLimit);
                y = ClampLayout(y - d);
            }
            // With total 60, height 20, frame height 100 and margin 10, 80 is below 90, so one
            // more such line fits and the next pass assumes a total of 80.
            if (!endReached && 1LL * height + pPass->total < 1LL * m_height - margin) {
                pPass->abandoned = true;
                pPass->nextTotal = pPass->total + height;
                pPass->nextLastHeight = height;
                delete line;
                for (unsigned i = 0; i < lineIndex; ++i)
                    delete work[i];
                return nullptr;
            }
        }
        y = ClampLayout(1LL * y + height);

        const CTextLine* oldBefore = nullptr;
        // `from` stands behind the line's last character unless the end was reached, so the old
        // line to compare with is the one holding the character before it.
        if (!from.IsAtStart()) {
            CTextPos before = from;
            before.Previous();
            oldBefore = m_lines[before.m_line];
        }
        if (endReached) {
            const CTextLine& old = *m_lines[from.m_line];
            if (old.m_bottom != y || old.m_height != height)
                changed = true;
        }
        if (oldBefore && (oldBefore->m_bottom != y || oldBefore->m_height != height))
            changed = true;

        line->m_height = height;
        line->m_descent = descent;
        line->m_paragraph = paraIndex;
        line->m_bottom = y;

        // The first line stays even when it is too high; otherwise it would be handed from frame
        // to frame without finding a place.
        if (y > overflowLimit && lineIndex > 0) {
            if (HasNextFrame()) {
                // The line and everything after it go to the next frame.
                if (!endReached)
                    from.Previous();
                const CTextPos last = from;
                from = last - (count - 1);
                // Must run before the old lines are deleted, as it copies cells from the line
                // holding `last`.
                CBlock* next = HandOver(line, from, last);
                // The next frame's old lines now follow lines laid out for
                // another frame: none of them can stand.
                if (pStop)
                    pStop->allowed = false;
                for (unsigned i = firstOld; i <= last.m_line; ++i)
                    delete m_lines[i];
                const int newBottom = lineIndex > 0 ? work[lineIndex - 1]->m_bottom : margin;
                if (oldLastBottom > newBottom)
                    AddDirtyBand(0, newBottom, oldLastBottom);
                // These slots still hold old lines that were just deleted or handed on.
                for (unsigned i = lineIndex; i < work.GetSize(); ++i)
                    work[i] = nullptr;
                m_lines = work;
                m_lineCount = lineIndex;
                if (owner)
                    owner->SetOverflow(FALSE);
                return next;
            }
            // With no next frame the lines go on below the edge, and the owner is told at the end.
            overflow = true;
        } else {
            overflow = false;
        }

        GrowLines(work, lineIndex + 1);
        // Replaces only the copy's pointer; the old line is still reachable, and read, through
        // m_lines.
        work[lineIndex] = line;
        if (from.m_line != 0 && oldBefore && oldBefore->m_cellCount > count)
            changed = true;
        if (changed || pPass)
            repaintX = 0;
        if (repaintX != kNoRepaint)
            AddDirtyBand(repaintX, y - height, y);

        // When the next paragraph begins where the old layout had it begin,
        // at this bottom, after the edit (the caret's paragraph) and after
        // any label still to be measured, the old lines stand from there.
        if (pStop && pStop->allowed && fromTop && !pulled && !endReached && from.m_offset == 0 &&
            from.m_paragraph > caret.m_paragraph && from.m_frame == m_frameIndex && from.m_line == lineIndex + 1 &&
            from.m_column == 0 && (!pStop->anyPendingLabel || from.m_paragraph > pStop->lastPendingLabel)) {
            const CTextLine& old = *m_lines[lineIndex];
            // The spacing height must agree too, because it limits how far the following line may
            // be drawn up.
            if (old.m_bottom == y && old.m_paragraph == paraIndex && SpacingHeight(old) == SpacingHeight(*line)) {
                // Only the replaced lines go. The later ones are already in `work` at the same
                // indices, so m_lineCount stays right.
                for (unsigned i = firstOld; i <= lineIndex; ++i)
                    delete m_lines[i];
                m_lines = work;
                pStop->reached = true;
                return nullptr;
            }
        }

        if (frameBreak && y <= m_height)
            y = ClampLayout(1LL * m_height + 1);
        prevHeight = SpacingHeight(*line);
        ++lineIndex;
        if (endReached)
            break;
    }

    // --- End of the frame ---
    const int newBottom = work[lineIndex - 1]->m_bottom;
    // The text has become shorter: the strip it no longer covers has to be repainted.
    if (oldLastBottom > newBottom)
        AddDirtyBand(0, newBottom, oldLastBottom);
    // Includes lines pulled in from later frames, whose cells have been copied into the new lines.
    for (unsigned i = firstOld; i < m_lineCount; ++i)
        delete m_lines[i];
    for (unsigned i = lineIndex; i < work.GetSize(); ++i)
        work[i] = nullptr;
    m_lines = work;
    m_lineCount = lineIndex;
    if (owner)
        owner->SetOverflow(overflow);
    return nullptr;
}
