// Re-layout of a story frame after frame, the frames of linked text frames
// leaving and coming back, the drawing of one frame, and the queries over
// the whole text: one format, fonts used.
#include "text/CNewBlock.h"

#include "drawing/CListUsedFonts.h"
#include "platform/afx/CRect.h"
#include "platform/gdi/CDC.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

void CNewBlock::Reflow(CTextPos from) { ReflowFrom(from, true); }

void CNewBlock::ReflowAll()
{
    CTextPos from;
    from.Set(this, 0, 0, 0, 0, 0);
    ReflowFrom(from, false);
}

void CNewBlock::ReleaseLayout()
{
    if (m_layoutHolds <= 0 || --m_layoutHolds > 0 || !std::exchange(m_layoutDue, false))
        return;
    ReflowAll();
    UpdateCaret();
}

void CNewBlock::ReflowFrom(CTextPos from, bool mayStop)
{
    if (m_frameCount == 0 || m_paragraphCount == 0 || from.m_frame >= m_frameCount)
        return;
    // The lines stay as the edits left them, each cell where it went in.
    if (m_layoutHolds > 0) {
        m_layoutDue = true;
        return;
    }
    from.m_block = this;
    // A character put in front of a line may fit at the end of the line
    // before (after a tab or a cut word that went down), and a frame's
    // first line that became lower may fit in the frame before: lay the
    // line before out too.
    if (from.m_column == 0 || from.m_line == 0)
        StepBackOneLine(from);
    LayoutStop stop;
    stop.allowed = mayStop;
    if (mayStop)
        for (unsigned p = 0; p < m_paragraphCount; ++p) {
            const CIndent& label = m_paragraphs[p]->m_parAttr.GetIndent();
            if (label.GetKind() == CIndent::kNumber && label.GetLabelWidth() == 0) {
                stop.anyPendingLabel = true;
                stop.lastPendingLabel = p;
            }
        }
    m_caret.m_block = this;
    unsigned last = from.m_frame;
    for (CBlock* frame = m_frames[from.m_frame]; frame; frame = frame->Layout(from, m_caret, &stop))
        last = frame->m_frameIndex;
    m_caret.SyncLayout();
    if (m_bSelectionActive) {
        m_selectionAnchor.m_block = m_selectionEnd.m_block = this;
        m_selectionAnchor.SyncLayout();
        m_selectionEnd.SyncLayout();
    }
    // Sizes lowered to fit lines: the text typed next takes them too.
    if (m_bLinesFitted) {
        m_bLinesFitted = FALSE;
        GetParAttrAtSelection(TRUE);
    }
    if (!stop.reached)
        for (unsigned f = last + 1; f < m_frameCount; ++f)
            if (CTextRect* owner = m_frames[f]->m_owner)
                owner->SetOverflow(FALSE);
}

CTextPos CNewBlock::RelayoutStartBefore(CTextPos pos) const
{
    const bool opensLine = pos.m_column == 0;
    pos.MoveBack(pos.m_column);
    if (!pos.IsAtStart())
        pos.Previous();
    if (opensLine)
        StepBackOneLine(pos);
    return pos;
}

void CNewBlock::StepBackOneLine(CTextPos& pos) const
{
    if (pos.m_frame >= m_frameCount || m_frames[pos.m_frame]->m_lineCount == 0 ||
        (pos.m_paragraph == 0 && pos.m_offset <= pos.m_column))
        return;
    pos.MoveBack(pos.m_column);
    if (pos.m_line > 0) {
        pos.Previous();
        return;
    }
    unsigned f = pos.m_frame;
    while (f > 0 && m_frames[f - 1]->m_lineCount == 0)
        --f;
    if (f == 0)
        return;
    const CBlock& before = *m_frames[f - 1];
    const unsigned line = before.m_lineCount - 1;
    const unsigned paragraph = pos.m_offset > 0 ? pos.m_paragraph : pos.m_paragraph - 1;
    const unsigned offset = pos.m_offset > 0 ? pos.m_offset - 1 : m_paragraphs[paragraph]->m_length - 1;
    pos.SetIndices(f - 1, line, before.m_lines[line]->m_cellCount - 1, paragraph, offset);
}

const CCharAttr& CNewBlock::GetCharAttrAt(const CTextPos& pos) const
{
    return m_paragraphs[pos.m_paragraph]->GetAttrAt(pos.m_offset);
}

namespace {

// Frames from `from` on take index i and tell their text frames.
void RenumberFrames(Vector<CBlock*>& frames, unsigned from, unsigned count)
{
    for (unsigned i = from; i < count; ++i) {
        frames[i]->m_frameIndex = i;
        if (frames[i]->m_owner)
            frames[i]->m_owner->SetChainNumber(int(i));
    }
}

void AppendLines(CBlock& to, CBlock& from)
{
    if (to.m_lines.GetSize() < to.m_lineCount + from.m_lineCount)
        to.m_lines.SetSize(to.m_lineCount + from.m_lineCount);
    for (unsigned i = 0; i < from.m_lineCount; ++i) {
        to.m_lines[to.m_lineCount++] = from.m_lines[i];
        from.m_lines[i] = nullptr;
    }
    from.m_lineCount = 0;
}

} // namespace

int CNewBlock::RemoveFrame(unsigned n)
{
    if (m_frameCount <= 1)
        return 1;
    if (n >= m_frameCount)
        return 0;
    CBlock* gone = m_frames[n];
    if (n > 0) {
        AppendLines(*m_frames[n - 1], *gone);
    } else {
        // Frame 0's lines go in front of frame 1's.
        CBlock& next = *m_frames[1];
        AppendLines(*gone, next);
        AppendLines(next, *gone);
    }
    delete gone;
    for (unsigned i = n; i + 1 < m_frameCount; ++i)
        m_frames[i] = m_frames[i + 1];
    m_frames[--m_frameCount] = nullptr;
    RenumberFrames(m_frames, n, m_frameCount);
    m_caret.Set(this, 0, 0, 0, 0, 0);
    UpdateCaret();
    // The lines moved between frames: no old line can stand.
    ReflowFrom(m_caret, false);
    return 0;
}

void CNewBlock::RestoreFrame(CTextRect* pOwner)
{
    const unsigned i = std::min(unsigned(std::max(pOwner->GetChainNumber(), 0)), m_frameCount);
    if (m_frames.GetSize() <= m_frameCount)
        m_frames.SetSize(m_frameCount + 1);
    for (unsigned k = m_frameCount; k > i; --k)
        m_frames[k] = m_frames[k - 1];
    ++m_frameCount;
    CRect rc;
    pOwner->GetFrameRect(rc);
    auto* frame = new CBlock(i, nullptr, this);
    frame->m_owner = pOwner;
    frame->m_width = std::abs(rc.Width());
    frame->m_height = std::abs(rc.Height());
    m_frames[i] = frame;
    RenumberFrames(m_frames, i, m_frameCount);
    for (unsigned k = i + 1; k < m_frameCount; ++k)
        AppendLines(*frame, *m_frames[k]);
    m_caret.Set(this, 0, 0, 0, 0, 0);
    UpdateCaret();
    // The lines moved between frames: no old line can stand.
    ReflowFrom(m_caret, false);
}

void CNewBlock::DrawFrame(unsigned n, int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY,
                          const CRect& clip, int flags, int, int mode)
{
    if (n >= m_frameCount)
        return;
    m_frames[n]->Draw(x, y, pDC, zoom, scrollX, scrollY, clip, m_paragraphs, flags & ~0x100);
    if (pDC && !pDC->IsPrinting() && m_bSelectionActive && mode % 2 == 0) {
        const bool anchorFirst = m_selectionAnchor.IsBefore(m_selectionEnd);
        m_frames[n]->DrawSelection(anchorFirst ? m_selectionAnchor : m_selectionEnd,
                                   anchorFirst ? m_selectionEnd : m_selectionAnchor, pDC, x, y, zoom, scrollX, scrollY);
    }
}

BOOL CNewBlock::HasUniformFormat(BOOL bCaretParagraph)
{
    if (m_paragraphCount == 0)
        return TRUE;
    MergeAllRuns();
    if (bCaretParagraph)
        return m_caret.m_paragraph < m_paragraphCount && m_paragraphs[m_caret.m_paragraph]->m_runCount <= 2;
    const CCharAttr& first = m_paragraphs[0]->m_runs[0];
    for (unsigned p = 0; p < m_paragraphCount; ++p) {
        const CParagraph& par = *m_paragraphs[p];
        if (par.m_runCount > 2)
            return FALSE;
        if (par.m_runCount == 2 && par.m_runStarts[1] != par.m_length - 1)
            return FALSE;
        if (!(par.m_runs[0] == first))
            return FALSE;
    }
    return TRUE;
}

void CNewBlock::CollectUsedFonts(CListUsedFonts& list)
{
    for (unsigned p = 0; p < m_paragraphCount; ++p) {
        CParagraph& par = *m_paragraphs[p];
        par.MergeRuns();
        const CIndent& label = par.m_parAttr.GetIndent();
        if (label.GetKind() == CIndent::kBullet)
            AddUsedFont(list, label.GetCharAttr()->m_logFont.lfFaceName, 4);
        else if (label.GetKind() == CIndent::kNumber)
            AddUsedFont(list, label.GetCharAttr()->m_logFont.lfFaceName, 8);
        for (unsigned r = 0; r < par.m_runCount; ++r)
            AddUsedFont(list, par.m_runs[r].m_logFont.lfFaceName, 1);
    }
}
