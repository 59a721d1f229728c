/*
 * Cuts a chain of text frames in two and joins it again, keeping the caret as an offset so that it
 * can be rebuilt after each change.
 */
#include "undo/CDisconnectTextBlockTask.h"

#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTaskWithPageChange.h"

CDisconnectTextBlockTask::CDisconnectTextBlockTask(CTavixDoc*, CTextRect* pFrame) : m_pFrame(pFrame) {}

void CDisconnectTextBlockTask::Do(CTavixDoc* pDoc)
{
    m_story = m_pFrame->GetStory();
    const unsigned n = unsigned(m_pFrame->GetChainNumber());
    // The last frame has nothing after it to cut off. With 4 frames and n = 1, m_pCut becomes
    // frame 2.
    if (!m_story || n + 1 >= m_story->m_frameCount)
        return;
    CNewBlock& story = *m_story;
    m_nCaret = story.m_caret.GetAbsoluteOffset();
    m_pCut = story.GetFrameOwner(n + 1);
    story.ClearSelection();
    story.DisconnectFrame(n);
    story.m_caret = story.MakeTextPos(m_nCaret);
    story.UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

void CDisconnectTextBlockTask::Undo(CTavixDoc* pDoc)
{
    // A first cut frame that already belongs to the story means there is nothing to link back.
    if (!m_story || !m_pCut || m_pCut->GetStory() == m_story)
        return;
    m_story->ClearSelection();
    m_story->ConnectFrame(m_pCut);
    m_story->m_caret = m_story->MakeTextPos(m_nCaret);
    m_story->UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

const char* CDisconnectTextBlockTask::GetName() { return LoadName(IDS_DISCONNECT_BLOCK); }
