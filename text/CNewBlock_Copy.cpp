// The story's copy, its frames' owners and the story side of CText.
#include "text/CNewBlock.h"

#include <algorithm>

namespace {

// Source paragraph `source` cut to its last `length` characters: runs that
// start within the cut part begin at 0.
CParagraph* CutParagraphHead(const CParagraph& source, unsigned length)
{
    // The clone is rewritten in place, which works because the kept runs can't outnumber the
    // source's. With a length of 10 cut to 4, skip is 6; runs starting at 0, 3 and 8 leave the
    // last two, now starting at 0 and 2.
    auto* p = source.Clone();
    const unsigned skip = source.m_length > length ? source.m_length - length : 0;
    const unsigned k = source.GetRunIndexAt(skip);
    p->m_length = length;
    p->m_runCount = source.m_runCount - k;
    for (unsigned i = 0; i < p->m_runCount; ++i) {
        p->m_runs[i] = source.m_runs[k + i];
        const unsigned start = source.m_runStarts[k + i];
        p->m_runStarts[i] = start > skip ? start - skip : 0;
    }
    // The current run keeps pointing at the same run after the shift by k, or falls back to 0 when
    // that run was cut away.
    p->m_currentRun = source.m_currentRun >= k ? source.m_currentRun - k : 0;
    return p;
}

} // namespace

// A negative n copies the whole story frame by frame, and pOwner then plays no part. Any other n
// builds a story of one frame that holds the text from frame n to the end. The caller owns the
// result.
CNewBlock* CNewBlock::Clone(int n, CTextRect* pOwner) const
{
    auto copy = std::make_unique<CNewBlock>();
    copy->m_caretPoint = m_caretPoint;
    if (n < 0) {
        copy->m_frames.SetSize(std::max(m_frameCount, 1u));
        for (unsigned f = 0; f < m_frameCount; ++f) {
            // Each count is raised only after its slot is filled, so at no point does it cover an
            // unset pointer.
            copy->m_frames[f] = m_frames[f]->Clone(TRUE);
            copy->m_frames[f]->m_story = copy.get();
            copy->m_frameCount = f + 1;
        }
        copy->m_caret = m_caret;
        // The copied caret still names the source story, so it has to be pointed at the copy.
        copy->m_caret.m_block = copy.get();
        copy->m_paragraphs.SetSize(std::max(m_paragraphCount, 1u));
        for (unsigned p = 0; p < m_paragraphCount; ++p) {
            copy->m_paragraphs[p] = m_paragraphs[p]->Clone();
            copy->m_paragraphCount = p + 1;
        }
        copy->m_typingParAttr = m_typingParAttr;
        copy->m_typingCharAttr = m_typingCharAttr;
        return copy.release();
    }

    // An index past the end means the last frame: 5 in a story of 3 frames gives 2.
    const unsigned source = std::min(unsigned(n), m_frameCount ? m_frameCount - 1 : 0);
    if (m_frameCount == 0)
        return copy.release();
    CBlock* frame = m_frames[source]->Clone(TRUE);
    frame->m_frameIndex = 0;
    frame->m_owner = pOwner;
    frame->m_story = copy.get();
    copy->m_frames[0] = frame;
    copy->m_frameCount = 1;
    if (frame->m_lineCount == 0) {
        const CCharAttr& a = m_typingCharAttr;
        copy->SetBaseFormat(a.m_color, a.m_highlightColor, a.m_logFont, a.m_language, a.m_flag2 & 1, a.m_highlight);
        copy->m_typingParAttr.m_alignment = m_typingParAttr.m_alignment;
        copy->InitEmptyText();
        return copy.release();
    }

    // The first kept paragraph is the one the frame's first line belongs to, and it becomes
    // paragraph 0 of the copy.
    const unsigned first = source == 0 ? 0 : frame->m_lines[0]->m_paragraph;
    copy->m_paragraphs.SetSize(std::max(m_paragraphCount - first, 1u));
    for (unsigned p = first; p < m_paragraphCount; ++p) {
        CParagraph* par = nullptr;
        if (p == first && source > 0) {
            // The paragraph from this frame on: a paragraph that goes on
            // into later frames keeps those characters too.
            const unsigned skip = GetParagraphOffset(source, 0, 0, first);
            // With 12 of a paragraph's 30 characters before this frame, 18 are kept.
            const unsigned length = m_paragraphs[p]->m_length > skip ? m_paragraphs[p]->m_length - skip : 0;
            par = CutParagraphHead(*m_paragraphs[p], length);
        } else {
            par = m_paragraphs[p]->Clone();
        }
        copy->m_paragraphs[p - first] = par;
        copy->m_paragraphCount = p - first + 1;
    }
    // Line and paragraph numbers must shift together: if the frame begins in paragraph 4, a line
    // of paragraph 6 now belongs to paragraph 2.
    for (unsigned l = 0; l < frame->m_lineCount; ++l)
        frame->m_lines[l]->m_paragraph -= first;
    // The later frames' lines follow in the one frame.
    for (unsigned f = source + 1; f < m_frameCount; ++f) {
        const CBlock& later = *m_frames[f];
        if (frame->m_lines.GetSize() < frame->m_lineCount + later.m_lineCount)
            frame->m_lines.SetSize(frame->m_lineCount + later.m_lineCount);
        for (unsigned l = 0; l < later.m_lineCount; ++l) {
            CTextLine* line = later.m_lines[l]->Clone(frame);
            line->m_paragraph -= first;
            frame->m_lines[frame->m_lineCount++] = line;
        }
    }
    copy->m_typingParAttr = m_typingParAttr;
    copy->m_typingCharAttr = m_typingCharAttr;
    // The caret's indices stay valid only when nothing was cut before them and it stands in the
    // first frame; otherwise it goes to the start.
    if (source == 0 && m_caret.m_frame == 0) {
        copy->m_caret = m_caret;
        copy->m_caret.m_block = copy.get();
    } else {
        copy->m_caret.Set(copy.get(), 0, 0, 0, 0, 0);
    }
    copy->m_selectionAnchor = copy->m_selectionEnd = copy->m_caret;
    copy->UpdateCaret();
    return copy.release();
}

void CNewBlock::SetFrameOwner(unsigned n, CTextRect* pOwner)
{
    if (n < m_frameCount)
        m_frames[n]->m_owner = pOwner;
}

void CNewBlock::ClearSelection()
{
    // The invalidation comes first, while the anchor and end still mark the old range.
    if (m_bSelectionActive)
        InvalidateSelection(nullptr);
    m_selectionAnchor = m_selectionEnd = m_caret;
    m_bSelectionActive = FALSE;
    m_selectAll = FALSE;
}

void CNewBlock::GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                              int& alignment, int& charSet)
{
    // A name left null comes out as an empty face, and the flags are dropped.
    const char* name = nullptr;
    int flags = 0;
    GetTypingAttributes(name, height, bold, italic, underline, alignment, charSet, flags);
    face = name ? name : "";
}
