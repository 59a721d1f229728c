#include "undo/CDragDropStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTaskWithPageChange.h"

#include <utility>

CDragDropStaticTextTask::CDragDropStaticTextTask(CTavixDoc*, CTextRect* pSource, CTextRect* pTarget, CPoint pt,
                                                 BOOL bCopy)
    : m_pSource(pSource), m_pTarget(pTarget), m_bCopy(bCopy)
{
    SelectionOffsets(*pSource->GetBlock(), m_start, m_end);
    m_drop = DropOffset(pTarget, pt);
}

void CDragDropStaticTextTask::SelectionOffsets(const CNewBlock& story, unsigned& start, unsigned& end)
{
    start = story.m_selectionAnchor.GetAbsoluteOffset();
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
    return drop < start || drop > end;
}

void CDragDropStaticTextTask::Do(CTavixDoc* pDoc)
{
    CNewBlock* source = m_pSource->GetBlock();
    CNewBlock* target = m_pTarget->GetBlock();
    m_sourceBefore = source->GetText();
    m_targetBefore = target->GetText();
    const int length = int(m_end - m_start);
    const CString moved = m_sourceBefore.Mid(int(m_start), length);
    unsigned drop = m_drop;
    if (source == target) {
        CString text = m_sourceBefore;
        if (!m_bCopy) {
            text.Delete(int(m_start), length);
            if (drop > m_start)
                drop -= unsigned(length);
        }
        text.Insert(int(drop), moved);
        m_pSource->SetText(text);
    } else {
        CString text = m_targetBefore;
        text.Insert(int(drop), moved);
        m_pTarget->SetText(text);
        if (!m_bCopy) {
            CString rest = m_sourceBefore;
            rest.Delete(int(m_start), length);
            m_pSource->SetText(rest);
        }
    }
    // The caret after the dropped text.
    target->ClearSelection();
    target->m_caret.m_block = target;
    target->m_caret.SetAbsoluteOffset(drop + unsigned(length));
    target->UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

void CDragDropStaticTextTask::Undo(CTavixDoc* pDoc)
{
    m_pTarget->SetText(m_targetBefore);
    if (m_pSource->GetBlock() != m_pTarget->GetBlock())
        m_pSource->SetText(m_sourceBefore);
    RepaintViewAndMarkModified(pDoc);
}

const char* CDragDropStaticTextTask::GetName() { return LoadName(IDS_DRAG_TEXT); }
