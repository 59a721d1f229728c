#include "undo/CDisconnectTextBlockTask.h"

#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTaskWithPageChange.h"

CDisconnectTextBlockTask::CDisconnectTextBlockTask(CTavixDoc*, CTextRect* pFrame) : m_pFrame(pFrame) {}

void CDisconnectTextBlockTask::Do(CTavixDoc* pDoc)
{
    m_story = m_pFrame->GetStory();
    m_nCut = unsigned(m_pFrame->GetChainNumber()) + 1;
    if (!m_story || m_nCut >= m_story->m_frameCount)
        return;
    CNewBlock& story = *m_story;
    m_nCaret = story.m_caret.GetAbsoluteOffset();
    m_cut.clear();
    for (unsigned i = m_nCut; i < story.m_frameCount; ++i)
        m_cut.push_back(story.GetFrameOwner(i));
    for (unsigned i = story.m_frameCount; i-- > m_nCut;)
        story.RemoveFrame(i);
    if (!m_rest) {
        // The frames after the cut share a new empty story in the typing look.
        m_rest = std::make_shared<CNewBlock>(m_cut[0]);
        m_rest->m_typingCharAttr = story.m_typingCharAttr;
        m_rest->m_typingParAttr = story.m_typingParAttr;
        m_cut[0]->ShowStory(m_rest, 0);
        CRect rc;
        m_cut[0]->GetFrameRect(rc);
        m_rest->SetFrameSize(0, rc.Width(), rc.Height());
        m_rest->InitEmptyText();
        for (unsigned i = 1; i < m_cut.size(); ++i) {
            m_cut[i]->ShowStory(m_rest, int(i));
            m_rest->RestoreFrame(m_cut[i]);
        }
    } else {
        for (unsigned i = 0; i < m_cut.size(); ++i)
            m_cut[i]->ShowStory(m_rest, int(i));
    }
    m_rest->ReflowAll();
    story.ReflowAll();
    story.m_caret = story.MakeTextPos(m_nCaret);
    story.UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

void CDisconnectTextBlockTask::Undo(CTavixDoc* pDoc)
{
    if (!m_story || m_cut.empty() || !m_rest)
        return;
    for (unsigned i = 0; i < m_cut.size(); ++i) {
        m_cut[i]->ShowStory(m_story, int(m_nCut + i));
        m_story->RestoreFrame(m_cut[i]);
    }
    m_story->ReflowAll();
    m_story->m_caret = m_story->MakeTextPos(m_nCaret);
    m_story->UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

const char* CDisconnectTextBlockTask::GetName() { return LoadName(IDS_DISCONNECT_BLOCK); }
