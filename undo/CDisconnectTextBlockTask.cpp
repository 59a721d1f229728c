#include "undo/CDisconnectTextBlockTask.h"

#include "resources/StringIds.h"
#include "undo/CTaskWithPageChange.h"

CDisconnectTextBlockTask::CDisconnectTextBlockTask(CTavixDoc*, CTextRect* pFrame) : m_pFrame(pFrame) {}

void CDisconnectTextBlockTask::Do(CTavixDoc* pDoc)
{
    m_chain = StoryChainSnapshot(m_pFrame);
    const std::shared_ptr<CNewBlock> story = m_pFrame->GetStory();
    const unsigned cut = unsigned(m_pFrame->GetChainNumber()) + 1;
    if (!story || cut >= story->m_frameCount)
        return;
    const std::vector<CTextRect*>& frames = m_chain.Frames();
    for (unsigned i = story->m_frameCount; i-- > cut;)
        story->RemoveFrame(i);
    // The frames after the cut share a new empty story in the typing look.
    auto rest = std::make_shared<CNewBlock>(frames[cut]);
    rest->m_typingCharAttr = story->m_typingCharAttr;
    rest->m_typingParAttr = story->m_typingParAttr;
    frames[cut]->ShowStory(rest, 0);
    CRect rc;
    frames[cut]->GetFrameRect(rc);
    rest->SetFrameSize(0, rc.Width(), rc.Height());
    rest->InitEmptyText();
    for (unsigned i = cut + 1; i < frames.size(); ++i) {
        frames[i]->ShowStory(rest, int(i - cut));
        rest->RestoreFrame(frames[i]);
    }
    rest->ReflowAll();
    story->ReflowAll();
    RepaintViewAndMarkModified(pDoc);
}

void CDisconnectTextBlockTask::Undo(CTavixDoc* pDoc)
{
    m_chain.Restore();
    RepaintViewAndMarkModified(pDoc);
}

const char* CDisconnectTextBlockTask::GetName() { return LoadName(IDS_DISCONNECT_BLOCK); }
