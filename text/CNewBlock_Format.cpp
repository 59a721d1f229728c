// Character attribute changes: every change of the look of text is a
// change of the attribute runs over the selection; characters stay as they
// are and nothing is measured again here (the caller knows whether widths
// may have changed).
#include "text/CNewBlock.h"

#include "document/CAppState.h"
#include "drawing/KeyboardCharset.h"
#include "text/CFontCaract.h"
#include "text/CTextRect.h"
#include "text/layout/CBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The selection's ends in text order; both the caret without a selection.
void OrderedSelection(const CNewBlock& story, CTextPos& start, CTextPos& end)
{
    if (!story.m_bSelectionActive) {
        start = end = story.m_caret;
        return;
    }
    const bool anchorFirst = story.m_selectionAnchor.IsBeforeOrSame(story.m_selectionEnd);
    start = anchorFirst ? story.m_selectionAnchor : story.m_selectionEnd;
    end = anchorFirst ? story.m_selectionEnd : story.m_selectionAnchor;
}

} // namespace

// The word movers work on m_caret, so each end is passed through it in turn. The real caret is
// saved first and put back last; an early return in between would leave it at a selection end.
void CNewBlock::WidenToWords(CTextPos& start, CTextPos& end)
{
    const CTextPos caret = m_caret;
    m_caret = start;
    CaretToWordStart();
    start = m_caret;
    m_caret = end;
    CaretToWordEnd();
    end = m_caret;
    m_caret = caret;
}

// s is the first run in the start paragraph and e is one past the last run in the end paragraph;
// paragraphs between them are covered whole. Both must be counted after all splitting is done. The
// run count is tested too, so an e that is one too high does no harm. The change must not add or
// remove runs, because the loops go by index.
template <class Change> void CNewBlock::ForEachRun(const CTextPos& start, const CTextPos& end, unsigned s, unsigned e,
                                                   Change change)
{
    if (start.m_paragraph == end.m_paragraph) {
        CParagraph& par = *m_paragraphs[start.m_paragraph];
        for (unsigned k = s; k < e && k < par.m_runCount; ++k)
            change(par, start.m_paragraph, k);
        return;
    }
    CParagraph& first = *m_paragraphs[start.m_paragraph];
    for (unsigned k = s; k < first.m_runCount; ++k)
        change(first, start.m_paragraph, k);
    for (unsigned p = start.m_paragraph + 1; p < end.m_paragraph; ++p)
        for (unsigned k = 0; k < m_paragraphs[p]->m_runCount; ++k)
            change(*m_paragraphs[p], p, k);
    CParagraph& last = *m_paragraphs[end.m_paragraph];
    for (unsigned k = 0; k < e && k < last.m_runCount; ++k)
        change(last, end.m_paragraph, k);
}

// Runs are split at both ends so that the change covers whole runs only, then every run between
// the cuts is changed and the touched paragraphs are merged again. The mask tells which of the
// many values count.
void CNewBlock::ApplyCharFormat(int mask, const CFontCaract* pFont, int bold, int underline, int italic, int height,
                                COLORREF color, COLORREF highlightColor, BOOL highlight, int flag2, int flags,
                                int extra, CString link)
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    CTextPos start, end;
    OrderedSelection(*this, start, end);
    // This tests for equality, not for a bit: a mask that combines kFlag2 with other changes keeps
    // the exact selection.
    if (mask == CCharAttr::kFlag2)
        WidenToWords(start, end);
    CTextPos storyEnd;
    GetEndPos(storyEnd);
    // The start must be split before the end. Within one paragraph that cut moves the later runs
    // up by one, and e has to count it. A selection from 3 to 6 inside a single first run of 10
    // characters gives s = 1 and e = 2, so just the middle run changes.
    const unsigned s = m_paragraphs[start.m_paragraph]->SplitRunAt(start.m_offset);
    unsigned e = m_paragraphs[end.m_paragraph]->SplitRunAt(end.m_offset);
    if (start.m_paragraph == end.m_paragraph && e <= s)
        e = s; // both at one offset: the run split there is empty
    // With a bare caret at the end of the story, e equalled s and now becomes s + 1, so this one
    // run is changed.
    if (end == storyEnd)
        ++e; // the end mark's run changes too

    LOGFONT font{};
    if (pFont) {
        // The structure starts out zeroed and at most LF_FACESIZE - 1 characters are copied, so a
        // name that is too long is cut but still terminated.
        std::strncpy(font.lfFaceName, pFont->m_strFace, LF_FACESIZE - 1);
        font.lfCharSet = pFont->m_nCharSet;
    }
    // A bullet or number takes the new colour when its paragraph is covered
    // whole and the label had the colour of the paragraph's first letter.
    unsigned lastLabelled = unsigned(-1);
    auto change = [&](CParagraph& par, unsigned p, unsigned k) {
        // The label is handled once per paragraph, at its first covered run and before ApplyChange
        // below. Later, run 0 could already have the new colour and the comparison with the label
        // would fail.
        if ((mask & CCharAttr::kColor) && p != lastLabelled) {
            lastLabelled = p;
            CIndent& label = par.m_parAttr.GetIndent();
            const bool fromFirst = p != start.m_paragraph || start.m_offset == 0;
            // The + 1 lets a selection that stops before the paragraph's end mark count as whole:
            // with a length of 6, mark included, an end offset of 5 is enough.
            const bool toLast = p != end.m_paragraph || end.m_offset + 1 >= par.m_length;
            if (label.GetKind() != CIndent::kNormal && fromFirst && toLast &&
                label.GetColor() == par.m_runs[0].m_color)
                label.SetColor(color);
        }
        CCharAttr::ApplyChange(mask, par.m_runs[k], pFont ? &font : nullptr, bold, underline, italic, height, color,
                               highlightColor, highlight, flag2, flags, extra, link);
    };
    ForEachRun(start, end, s, e, change);
    UpdateCaret();
    // No other paragraph was split or changed, so the merge can stay within these.
    for (unsigned p = start.m_paragraph; p <= end.m_paragraph; ++p)
        m_paragraphs[p]->MergeRuns();
}

// The last three arguments are bold, underline and italic, in that order, which differs from the
// order of these three setters.
void CNewBlock::SetBold(BOOL bBold) { ApplySimpleChange(CCharAttr::kBold, nullptr, bBold, 0, 0); }
void CNewBlock::SetItalic(BOOL bItalic) { ApplySimpleChange(CCharAttr::kItalic, nullptr, 0, 0, bItalic); }
void CNewBlock::SetUnderline(BOOL bUnderline) { ApplySimpleChange(CCharAttr::kUnderline, nullptr, 0, bUnderline, 0); }

void CNewBlock::SetFaceName(const CString& face)
{
    // The face keeps the character set the text is typed in.
    const CFontCaract font(face, m_typingCharAttr.m_logFont.lfCharSet);
    ApplySimpleChange(CCharAttr::kFace, &font, 0, 0, 0);
}

// Height, colour and the rest are passed as fillers, so the mask must name nothing but the face,
// bold, underline or italic; with kColor, for example, the text would turn to colour 0.
void CNewBlock::ApplySimpleChange(int mask, const CFontCaract* pFont, int bold, int underline, int italic)
{
    ApplyCharFormat(mask, pFont, bold, underline, italic, 0, 0, CCharAttr::kNoHighlight, FALSE, 0, 0, 0, CString());
}

// The language belongs to whole words, so the ends are widened first, even for a bare caret. The
// typing attributes take it as well, so that text typed next carries it.
void CNewBlock::SetLanguage(int language)
{
    if (m_paragraphCount == 0)
        return;
    m_caret.m_block = this;
    CTextPos start, end;
    OrderedSelection(*this, start, end);
    WidenToWords(start, end);
    m_typingCharAttr.m_language = language;
    const unsigned s = start.IsAtStart() ? 0 : m_paragraphs[start.m_paragraph]->SplitRunAt(start.m_offset);
    // At the end of the text the run count is used in place of a split, which takes in the run of
    // the end mark. As in ApplyCharFormat, the start is split before this is counted.
    const unsigned e = end.IsAtEnd() ? m_paragraphs[end.m_paragraph]->m_runCount
                                     : m_paragraphs[end.m_paragraph]->SplitRunAt(end.m_offset);
    ForEachRun(start, end, s, e, [language](CParagraph& par, unsigned, unsigned k) { par.m_runs[k].m_language = language; });
}

void CNewBlock::ApplyLanguageCharset(int langId)
{
    if (m_paragraphCount == 0)
        return;
    const BYTE charSet = CharsetFromLangId(langId);
    // Text already in the target set keeps its faces: substituting there
    // would only replace the user's fonts.
    if (charSet != 0) {
        for (unsigned p = 0; p < m_paragraphCount; ++p) {
            CParagraph& par = *m_paragraphs[p];
            for (unsigned k = 0; k < par.m_runCount; ++k) {
                LOGFONT& lf = par.m_runs[k].m_logFont;
                // Just the runs with character set 0 are converted. Runs in any other set are
                // passed over, whether or not it is the target, so a second call for another
                // language leaves alone what the first one converted.
                if (lf.lfCharSet != 0)
                    continue;
                // The face name may fill its array without a terminator, hence the bounded length.
                const CString face(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
                const CString substitute = AppState().GetFontSubstitute(face, "Arial").Left(LF_FACESIZE - 1);
                // Clearing the whole field first supplies the terminator: the substitute was cut
                // to LF_FACESIZE - 1, so at least one zero stays behind it.
                std::memset(lf.lfFaceName, 0, LF_FACESIZE);
                std::memcpy(lf.lfFaceName, LPCTSTR(substitute), size_t(substitute.GetLength()));
                lf.lfCharSet = charSet;
            }
        }
    }
    m_caret.m_block = this;
    UpdateCaret();
    MeasureAndReflowAll();
}

// Widths come first, since the lines are built from them. Reflow allows the layout to stop early,
// unlike ReflowAll.
void CNewBlock::MeasureAndReflowAll()
{
    if (m_paragraphCount == 0 || m_frameCount == 0)
        return;
    CTextPos first, last;
    first.Set(this, 0, 0, 0, 0, 0);
    GetEndPos(last);
    MeasureRange(first, last);
    Reflow(first);
}

// -- Scaling and fitting the sizes. --

// Halves go down, so that a scaling and its inverse give the size back.
LONG CNewBlock::ScaledFontSize(LONG size, double factor)
{
    // 15 at a factor of 0.5 is 7.5, and ceil(7.0) gives 7; a scaled size of 7.6 gives ceil(7.1),
    // which is 8.
    const double scaled = std::ceil(double(size) * factor - 0.5);
    // The clamp works on the double, before the cast, so a huge factor cannot overflow LONG.
    return LONG(std::clamp(scaled, 1.0, double(CCharAttr::kMaxPoints)));
}

void CNewBlock::ScaleParagraphFont(int paragraph, double factor)
{
    // Factors come from gestures and dialogs: a useless one changes nothing.
    if (!std::isfinite(factor) || factor <= 0.0)
        return;
    if (paragraph < 0 || unsigned(paragraph) >= m_paragraphCount || m_frameCount == 0)
        return;
    CParagraph& par = *m_paragraphs[unsigned(paragraph)];
    for (unsigned k = 0; k < par.m_runCount; ++k)
        par.m_runs[k].m_logFont.lfHeight = ScaledFontSize(par.m_runs[k].m_logFont.lfHeight, factor);
    // MakeTextPos counts from the start of the story, so the lengths of the paragraphs before are
    // added up: after lengths 5 and 8, paragraph 2 starts at 13. Just this paragraph is measured,
    // but the layout goes on from its first line because later lines may move.
    unsigned at = 0;
    for (unsigned p = 0; p < unsigned(paragraph); ++p)
        at += m_paragraphs[p]->m_length;
    const CTextPos first = MakeTextPos(at);
    MeasureRange(first, MakeTextPos(at + par.m_length));
    Reflow(first);
}

// Adds step to each run and to the typing size, without any limit; the caller keeps the sizes in
// range. TRUE reports that some size is now below 4, and the step stays applied even then.
BOOL CNewBlock::AddToFontSizes(int step)
{
    BOOL small = FALSE;
    const auto add = [&](LOGFONT& lf) {
        lf.lfHeight += step;
        small = small || lf.lfHeight < 4;
    };
    for (unsigned p = 0; p < m_paragraphCount; ++p) {
        CParagraph& par = *m_paragraphs[p];
        for (unsigned k = 0; k < par.m_runCount; ++k)
            add(par.m_runs[k].m_logFont);
    }
    add(m_typingCharAttr.m_logFont);
    if (m_paragraphCount != 0 && m_frameCount != 0) {
        CTextPos first, last;
        first.Set(this, 0, 0, 0, 0, 0);
        GetEndPos(last);
        MeasureRange(first, last);
        // Every size has changed, so the layout runs through to the end without an early stop.
        ReflowAll();
    }
    return small;
}

namespace {
// The smallest and the largest size of the story, typing size included.
std::pair<LONG, LONG> FontSizeRange(const CNewBlock& story)
{
    // The typing size counts because AddToFontSizes moves it along with the runs, and it must not
    // leave the range either.
    LONG smallest = story.m_typingCharAttr.m_logFont.lfHeight, largest = smallest;
    for (unsigned p = 0; p < story.m_paragraphCount; ++p) {
        const CParagraph& par = *story.m_paragraphs[p];
        for (unsigned k = 0; k < par.m_runCount; ++k) {
            smallest = std::min(smallest, par.m_runs[k].m_logFont.lfHeight);
            largest = std::max(largest, par.m_runs[k].m_logFont.lfHeight);
        }
    }
    return {smallest, largest};
}
} // namespace

// The direction is chosen once: text that overflows is shrunk until it fits, other text is grown
// until it overflows and then taken back one step. The result is the net change applied to every
// size, or 0 for a frame that does not exist or has no owner.
int CNewBlock::FitTextSize(unsigned n)
{
    if (n >= m_frameCount || !m_frames[n]->m_owner)
        return 0;
    const CTextRect& owner = *m_frames[n]->m_owner;
    const int d = owner.HasOverflow() ? -1 : 1;
    int total = 0;
    bool atLargest = false;
    for (;;) {
        // A height of 0 would mean the default size: no step goes below 1,
        // nor above what a record holds.
        const auto [smallest, largest] = FontSizeRange(*this);
        if (d < 0 && smallest <= 1)
            break;
        // The size reached here still fits, so the flag prevents the step back after the loop.
        if (d > 0 && largest >= CCharAttr::kMaxPoints) {
            atLargest = true;
            break;
        }
        const BOOL small = AddToFontSizes(d);
        total += d;
        // The overflow state is read after AddToFontSizes, which has just laid the text out again.
        // When shrinking, a size below 4 ends the search even if the text still overflows.
        const BOOL done = small || (d > 0 ? owner.HasOverflow() : !owner.HasOverflow());
        if (done || total == 100 || total == -100)
            break;
    }
    // If text of size 12 first overflows at 15, total is 3; one step back leaves 14 and returns 2.
    // Growth that ends at the limit of 100 steps is taken back by one as well.
    if (d > 0 && !atLargest) {
        AddToFontSizes(-1);
        return total - 1;
    }
    return total;
}

namespace {

// The spacing rule of a shrunk paragraph: the three spacings in proportion
// when any is set; the indents stay.
void ShrinkSpacing(CParAttr& attr, double f)
{
    if (attr.m_spaceBefore == 0 && attr.m_spaceAfter == 0 && attr.m_lineSpacing == 0)
        return;
    attr.m_spaceBefore = int(std::trunc(attr.m_spaceBefore * f));
    attr.m_spaceAfter = int(std::trunc(attr.m_spaceAfter * f));
    attr.m_lineSpacing = int(std::trunc(attr.m_lineSpacing * f));
}

// Every run above the minimum scaled, never below it; TRUE when one changed.
BOOL ShrinkRuns(CParagraph& par, double f, double bias, LONG minimum)
{
    BOOL changed = FALSE;
    for (unsigned k = 0; k < par.m_runCount; ++k) {
        LONG& size = par.m_runs[k].m_logFont.lfHeight;
        if (size <= minimum)
            continue;
        // 10 at a factor of 0.9 gives 9 without a bias, but 8.925 and so 8 with a bias of 0.075.
        // Sizes at or below the minimum were skipped above, so max cannot enlarge a run.
        const LONG shrunk = std::max(minimum, LONG(std::trunc(size * f - bias)));
        changed = changed || shrunk != size;
        size = shrunk;
    }
    return changed;
}

} // namespace

// Mode 0 shrinks each paragraph by its own ratio, any other mode shrinks the whole story by the
// smallest one. The result is TRUE when a font size changed; a change of spacing alone is not
// reported.
BOOL CNewBlock::ShrinkToFit(int mode, int minimum)
{
    if (m_paragraphCount == 0 || m_frameCount == 0)
        return FALSE;
    // The smallest ratio of available width to hard-line width, per paragraph.
    std::vector<double> factors(m_paragraphCount, 1.1);
    std::vector<bool> seen(m_paragraphCount, false);
    for (unsigned f = 0; f < m_frameCount; ++f) {
        const CBlock& frame = *m_frames[f];
        for (unsigned l = 0; l < frame.m_lineCount;) {
            const unsigned p = frame.m_lines[l]->m_paragraph;
            if (p >= m_paragraphCount) {
                ++l;
                continue;
            }
            const CParAttr& attr = m_paragraphs[p]->m_parAttr;
            // The first-line indent is taken off for every line, not just for the first.
            const int available = frame.m_width - attr.m_leftIndent - attr.m_rightIndent - attr.m_firstLineIndent;
            seen[p] = true;
            long long width = 0;
            // Wrapped lines are added up until a paragraph end or a character 11 closes the hard
            // line, so the ratio is the one that would put it on a single line. Wrapped widths of
            // 300 and 200 with 400 available give 400 / 500 = 0.8. This loop also advances l for
            // the outer one.
            for (; l < frame.m_lineCount && frame.m_lines[l]->m_paragraph == p; ++l) {
                const CTextLine& line = *frame.m_lines[l];
                width += line.GetWidth();
                const BYTE last = line.m_cellCount ? line.GetCell(line.m_cellCount - 1).m_ch : 0;
                if (last == CCharNewText::kParagraphEnd || last == 11) {
                    // An empty hard line would divide by zero, and indents wider than the frame
                    // would give a negative factor; neither counts.
                    if (width > 0 && available >= 0)
                        factors[p] = std::min(factors[p], double(available) / double(width));
                    width = 0;
                }
            }
        }
    }
    BOOL changed = FALSE;
    bool treated = false;
    if (mode == 0) {
        for (unsigned p = 0; p < m_paragraphCount; ++p) {
            // A paragraph that no hard line narrowed still has its starting factor of 1.1 and is
            // left alone.
            if (!seen[p] || factors[p] >= 1.0)
                continue;
            ShrinkSpacing(m_paragraphs[p]->m_parAttr, factors[p]);
            // ShrinkRuns stands before the || so that it runs for every paragraph; the other way
            // round, the first change would skip the rest.
            changed = ShrinkRuns(*m_paragraphs[p], factors[p], 0.075, minimum) || changed;
            treated = true;
        }
    } else {
        const double f = *std::min_element(factors.begin(), factors.end());
        if (f < 1.0) {
            for (unsigned p = 0; p < m_paragraphCount; ++p) {
                ShrinkSpacing(m_paragraphs[p]->m_parAttr, f);
                changed = ShrinkRuns(*m_paragraphs[p], f, 0.0, minimum) || changed;
            }
            treated = true;
        }
    }
    // This asks for treated rather than changed, because new spacing needs a new layout even when
    // every size was already at the minimum.
    if (treated) {
        MeasureAndReflowAll();
        UpdateCaret();
    }
    return changed;
}
