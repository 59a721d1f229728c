// Linked frames: a further chain appended behind a story, a chain cut after
// one of its frames.
#include "text/CNewBlock.h"

#include "text/CTextRect.h"

#include <algorithm>

namespace {

// Only ever grows the array. How many lines a frame really has is told by m_lineCount, so spare
// slots at the end do no harm.
void GrowLines(CBlock& frame, unsigned count)
{
    if (frame.m_lines.GetSize() < count)
        frame.m_lines.SetSize(count);
}

} // namespace

// The frame must have at least one line: with m_lineCount 0 the unsigned subtraction would wrap.
// Both callers test this first.
void CNewBlock::CaretToLastPosition(unsigned frame)
{
    const CBlock& f = *m_frames[frame];
    const unsigned l = f.m_lineCount - 1;
    const CTextLine& line = *f.m_lines[l];
    const unsigned c = line.m_cellCount > 0 ? line.m_cellCount - 1 : 0;
    m_caret.Set(this, frame, l, c, line.m_paragraph, GetParagraphOffset(frame, l, c, line.m_paragraph));
}

// Returns TRUE only when the caret really stands on the first cell of frame n, with n cut down to
// the last frame. A frame without lines gives FALSE and leaves the caret on the last position of
// the nearest earlier frame that has lines, or untouched when none has.
BOOL CNewBlock::CaretToFrameStart(unsigned n)
{
    if (m_frameCount == 0)
        return FALSE;
    n = std::min(n, m_frameCount - 1);
    if (m_frames[n]->m_lineCount > 0) {
        const CTextLine& line = *m_frames[n]->m_lines[0];
        m_caret.Set(this, n, 0, 0, line.m_paragraph, GetParagraphOffset(n, 0, 0, line.m_paragraph));
        return TRUE;
    }
    unsigned f = n;
    while (f > 0 && m_frames[f]->m_lineCount == 0)
        --f;
    if (m_frames[f]->m_lineCount > 0)
        CaretToLastPosition(f);
    return FALSE;
}

void CNewBlock::ConnectFrame(CTextRect* pOther)
{
    // The frames are handed this story as a shared_ptr, so a story not held by one can't be
    // linked. The second pointer keeps the other story alive while its frames change hands.
    const std::shared_ptr<CNewBlock> self = weak_from_this().lock();
    const std::shared_ptr<CNewBlock> other = pOther ? pOther->GetStory() : nullptr;
    if (!self || !other || other.get() == this || m_frameCount == 0 || other->m_frameCount == 0 ||
        m_frameCount + other->m_frameCount > kMaxFrames)
        return;
    // The text flows on from the old last frame.
    const CTextPos caret = m_caret;
    // CaretToFrameStart works on m_caret itself, so the caret is lent for finding the reflow start
    // and then put back.
    CaretToFrameStart(m_frameCount - 1);
    CTextPos from = m_caret;
    m_caret = caret;

    CNewBlock& o = *other;
    const unsigned k = o.m_frameCount;
    if (m_frames.GetSize() < m_frameCount + k)
        m_frames.SetSize(m_frameCount + k);
    // The paragraphs of the other story go behind the p already here, and its lines must point to
    // them at their new index: with p = 3, a line of its paragraph 1 now belongs to paragraph 4.
    const unsigned p = m_paragraphCount;
    if (o.IsEmpty()) {
        o.m_frames[0]->DeleteLines();
        o.DeleteParagraphs();
    } else {
        if (m_paragraphs.GetSize() < p + o.m_paragraphCount)
            m_paragraphs.SetSize(p + o.m_paragraphCount);
        for (unsigned i = 0; i < o.m_paragraphCount; ++i) {
            m_paragraphs[m_paragraphCount++] = o.m_paragraphs[i];
            o.m_paragraphs[i] = nullptr;
        }
    }
    o.m_paragraphCount = 0;
    // The emptied story waits with the frame that had it, for an unlinking.
    if (CTextRect* pFirst = o.m_frames[0]->m_owner)
        pFirst->SetSavedStory(other);
    const unsigned base = m_frameCount;
    for (unsigned i = 0; i < k; ++i) {
        CBlock* frame = o.m_frames[i];
        o.m_frames[i] = nullptr;
        for (unsigned l = 0; l < frame->m_lineCount; ++l)
            frame->m_lines[l]->m_paragraph += p;
        frame->m_frameIndex = m_frameCount;
        frame->m_story = this;
        m_frames[m_frameCount++] = frame;
    }
    o.m_frameCount = 0;
    o.m_caret.Set(&o, 0, 0, 0, 0, 0);
    o.m_selectionAnchor = o.m_selectionEnd = o.m_caret;
    o.m_bSelectionActive = FALSE;
    // The owners are told only now, when all frames are in place and the other story is empty,
    // each with its index in the joined chain.
    for (unsigned i = base; i < m_frameCount; ++i) {
        if (CTextRect* pOwner = m_frames[i]->m_owner)
            pOwner->ShowStory(self, int(i));
    }
    from.m_block = this;
    // Lines now stand in other frames: no old line can stay as it was.
    ReflowFrom(from, false);
}

// The frames behind n leave with a story of their own, but the text doesn't: all of it stays here.
// Nothing happens for the last frame or an index past it.
void CNewBlock::DisconnectFrame(unsigned n)
{
    if (n + 1 >= m_frameCount)
        return;
    // The caret may stand in a frame that is about to leave, so it is moved into frame n, or an
    // earlier one, while the chain is whole.
    if (m_frames[n]->m_lineCount > 0)
        CaretToLastPosition(n);
    else
        CaretToFrameStart(n);
    CTextRect* pNext = m_frames[n + 1]->m_owner;
    std::shared_ptr<CNewBlock> rest = pNext ? pNext->TakeSavedStory() : nullptr;
    if (!rest || rest.get() == this)
        rest = std::make_shared<CNewBlock>();
    const unsigned m = m_frameCount - n - 1;
    if (rest->m_frames.GetSize() < m)
        rest->m_frames.SetSize(m);
    CBlock& keep = *m_frames[n];
    // The lines of all later frames are counted first, so that the array of frame n grows once and
    // the loop can append without a check.
    unsigned total = keep.m_lineCount;
    for (unsigned i = n + 1; i < m_frameCount; ++i)
        total += m_frames[i]->m_lineCount;
    GrowLines(keep, total);
    for (unsigned i = n + 1; i < m_frameCount; ++i) {
        CBlock* frame = m_frames[i];
        for (unsigned l = 0; l < frame->m_lineCount; ++l) {
            // Lines are appended in frame order, which keeps the text in sequence. The old slot is
            // cleared so that each line has a single holder.
            keep.m_lines[keep.m_lineCount++] = frame->m_lines[l];
            frame->m_lines[l] = nullptr;
        }
        if (frame->m_lineCount > 0 && frame->m_owner)
            frame->m_owner->AddDirtyRect(frame->m_owner->Rect());
        frame->m_lineCount = 0;
        // Indices start again at 0 in the new chain: cutting four frames after n = 1 makes frames
        // 2 and 3 its frames 0 and 1.
        frame->m_frameIndex = i - n - 1;
        frame->m_story = rest.get();
        rest->m_frames[i - n - 1] = frame;
        m_frames[i] = nullptr;
    }
    rest->m_frameCount = m;
    m_frameCount = n + 1;
    for (unsigned i = 0; i < m; ++i) {
        if (CTextRect* pOwner = rest->m_frames[i]->m_owner)
            pOwner->ShowStory(rest, int(i));
    }
    // An empty text in this story's typing look.
    const CCharAttr& a = m_typingCharAttr;
    rest->SetBaseFormat(a.m_color, a.m_highlightColor, a.m_logFont, a.m_language, a.m_flag2, a.m_highlight);
    rest->m_typingParAttr.m_alignment = m_typingParAttr.m_alignment;
    rest->InitEmptyText();
    // The text of the later frames stays here, in frame n and its overflow;
    // the lines moved between frames, so no old line can stay as it was.
    ReflowFrom(m_caret, false);
    if (CTextRect* pOwner = keep.m_owner)
        pOwner->AddDirtyRect(pOwner->Rect());
}
