/*
 * Moves or copies selected text between two places, which may lie in one story or in two. Places
 * are kept as story offsets and turned into text positions when needed, since edits change the
 * text under them. Do saves the range before MoveText, and Undo uses that copy to take the drop
 * out and refill the source.
 */
#include "undo/CDragDropStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CStaticTextTask.h"
#include "undo/CTaskWithPageChange.h"

#include <algorithm>
#include <utility>

CDragDropStaticTextTask::CDragDropStaticTextTask(CTavixDoc*, CTextRect* pSource, CTextRect* pTarget, CPoint pt,
                                                 BOOL bCopy)
    : m_pTarget(pTarget), m_pSourceStory(pSource->GetBlock()),
      m_pTargetStory(pTarget->GetBlock()), m_bCopy(bCopy), m_selAnchor(m_pSourceStory->m_selectionAnchor),
      m_selEnd(m_pSourceStory->m_selectionEnd)
{
    // Both offsets refer to the text before the move. The source and target frames must have a
    // block, as it is used here unchecked.
    SelectionOffsets(*pSource->GetBlock(), m_start, m_end);
    m_drop = DropOffset(pTarget, pt);
}

void CDragDropStaticTextTask::SelectionOffsets(const CNewBlock& story, unsigned& start, unsigned& end)
{
    start = story.m_selectionAnchor.GetAbsoluteOffset();
    // A selection made backwards has its end before its anchor; the callers need start <= end.
    end = story.m_selectionEnd.GetAbsoluteOffset();
    if (end < start)
        std::swap(start, end);
}

unsigned CDragDropStaticTextTask::DropOffset(CTextRect* pFrame, CPoint pt)
{
    CNewBlock* story = pFrame->GetBlock();
    const unsigned frame = unsigned(pFrame->GetChainNumber());
    if (!story || story->IsFrameEmpty(frame))
        return 0;
    CRect rc;
    pFrame->GetFrameRect(rc);
    // The hit test works by moving the story's caret, so the caret is put back afterwards. A point
    // (130, 75) in a frame at (100, 50) is tested as (30, 25).
    const CTextPos saved = story->m_caret;
    story->m_frames[frame]->SetCaretFromPoint(pt.x - rc.left, pt.y - rc.top);
    const unsigned offset = story->m_caret.GetAbsoluteOffset();
    story->m_caret = saved;
    return offset;
}

BOOL CDragDropStaticTextTask::IsDropMeaningful(CTextRect* pSource, CTextRect* pTarget, CPoint pt, BOOL)
{
    CNewBlock* story = pSource->GetBlock();
    if (!story || !pTarget->GetBlock() || !story->m_bSelectionActive)
        return FALSE;
    unsigned start = 0, end = 0;
    SelectionOffsets(*story, start, end);
    if (start == end)
        return FALSE;
    if (!pSource->SharesStoryWith(*pTarget))
        return TRUE;
    const unsigned drop = DropOffset(pTarget, pt);
    // With 5 to 9 selected, a drop at 4 or 10 counts, while one at 5 or 9 would leave the text as
    // it was.
    return drop < start || drop > end;
}

void CDragDropStaticTextTask::Do(CTavixDoc* pDoc)
{
    CNewBlock& source = *m_pSourceStory;
    CNewBlock& target = *m_pTargetStory;
    m_nTargetCaret = target.m_caret.GetAbsoluteOffset();
    // The text is saved first, because a move removes it from the source.
    source.SaveRange(source.MakeTextPos(m_start), source.MakeTextPos(m_end), m_moved);
    if (&source != &target)
        target.ClearSelection();
    // The selection is the text to move, the target's caret where it goes.
    source.SetSelection(source.MakeTextPos(m_start), source.MakeTextPos(m_end));
    target.m_caret = target.MakeTextPos(m_drop);
    source.MoveText(source.m_caret, m_pTarget, m_bCopy);
    // Where the text went in, once a move took it out.
    m_nDropped = std::min(target.m_selectionAnchor.GetAbsoluteOffset(), target.m_selectionEnd.GetAbsoluteOffset());
    // The caret after the dropped text.
    target.ClearSelection();
    target.UpdateCaret();
    if (&source != &target)
        source.UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

void CDragDropStaticTextTask::Undo(CTavixDoc* pDoc)
{
    CNewBlock& source = *m_pSourceStory;
    CNewBlock& target = *m_pTargetStory;
    const unsigned n = m_moved.Count();
    target.ClearSelection();
    // The caret goes to the end of the dropped text, 7 + 3 = 10 in a move of 3 characters. This
    // text must go before the source is refilled, because m_start is an offset in the story
    // without it.
    target.m_caret = target.MakeTextPos(m_nDropped + n);
    target.GetParAttrAtSelection();
    target.DeleteChars(n);
    target.m_caret = target.MakeTextPos(m_nTargetCaret);
    target.UpdateCaret();
    source.ClearSelection();
    if (!m_bCopy) {
        source.m_caret = source.MakeTextPos(m_start);
        source.GetParAttrAtSelection();
        source.InsertSavedText(m_moved, TRUE);
    }
    // The anchor and the end are kept apart from the sorted offsets, so a selection made backwards
    // returns backwards.
    source.SetSelection(CStaticTextTask::Synced(m_pSourceStory, m_selAnchor),
                        CStaticTextTask::Synced(m_pSourceStory, m_selEnd));
    source.UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

const char* CDragDropStaticTextTask::GetName() { return LoadName(IDS_DRAG_TEXT); }
