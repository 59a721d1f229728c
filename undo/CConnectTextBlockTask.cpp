/*
 * Joins two text chains and takes them apart again by character offsets. Do records the carets,
 * the end offset and a copy of the last paragraph before ConnectFrame changes the story, and Undo
 * relies on those values. Undo first cuts the chain, then moves the added text out, then removes
 * the joining paragraph end.
 */
#include "undo/CConnectTextBlockTask.h"

#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/story/CParagraph.h"
#include "undo/CTaskWithPageChange.h"

CConnectTextBlockTask::CConnectTextBlockTask(CTavixDoc*, CTextRect* pLast, CTextRect* pNext)
    : m_pLast(pLast), m_pNext(pNext)
{
}

CConnectTextBlockTask::~CConnectTextBlockTask() = default;

void CConnectTextBlockTask::Do(CTavixDoc* pDoc)
{
    const std::shared_ptr<CNewBlock> story = m_pLast->GetStory();
    const std::shared_ptr<CNewBlock> joining = m_pNext->GetStory();
    // A skipped join leaves m_story null, which makes the matching Undo do nothing.
    if (!story || !joining || story == joining)
        return;
    m_story = story;
    m_nCaret = story->m_caret.GetAbsoluteOffset();
    m_nNextCaret = joining->m_caret.GetAbsoluteOffset();
    CTextPos end;
    story->GetEndPos(end);
    m_nEnd = end.GetAbsoluteOffset();
    m_pLastParagraph.reset(story->m_paragraphs[story->m_paragraphCount - 1]->Clone());
    story->ClearSelection();
    story->ConnectFrame(m_pNext);
    story->m_caret = story->MakeTextPos(m_nCaret);
    story->UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

void CConnectTextBlockTask::Undo(CTavixDoc* pDoc)
{
    if (!m_story || m_pNext->GetStory() != m_story)
        return;
    CNewBlock& story = *m_story;
    story.ClearSelection();
    story.DisconnectFrame(unsigned(m_pLast->GetChainNumber()));
    CTextPos end;
    story.GetEndPos(end);
    // With a former end of 10, the paragraph end added by the join is at 10 and the joined text
    // starts at 11.
    if (m_nEnd < end.GetAbsoluteOffset()) {
        // The joined paragraphs go back, then the paragraph end before them.
        story.SetSelection(story.MakeTextPos(m_nEnd + 1), end);
        story.MoveText(story.m_caret, m_pNext, FALSE);
        if (CNewBlock* pOther = m_pNext->GetBlock()) {
            pOther->ClearSelection();
            pOther->m_caret = pOther->MakeTextPos(m_nNextCaret);
            pOther->UpdateCaret();
        }
        story.ClearSelection();
        story.m_caret = story.MakeTextPos(m_nEnd + 1);
        story.GetParAttrAtSelection();
        story.DeleteChars(1);
        const unsigned last = story.m_paragraphCount - 1;
        // The story owns its paragraphs by raw pointer, so the old one is deleted before a clone
        // takes its place; equal lengths are required for the swap.
        if (m_pLastParagraph && story.m_paragraphs[last]->m_length == m_pLastParagraph->m_length) {
            delete story.m_paragraphs[last];
            story.m_paragraphs[last] = m_pLastParagraph->Clone();
            story.MeasureAndReflowAll();
        }
    }
    story.m_caret = story.MakeTextPos(m_nCaret);
    story.UpdateCaret();
    m_story.reset();
    RepaintViewAndMarkModified(pDoc);
}

const char* CConnectTextBlockTask::GetName() { return LoadName(IDS_CONNECT_BLOCK); }
