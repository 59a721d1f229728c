#include "undo/CConnectTextBlockTask.h"

#include "resources/StringIds.h"
#include "undo/CTaskWithPageChange.h"

CConnectTextBlockTask::CConnectTextBlockTask(CTavixDoc*, CTextRect* pLast, CTextRect* pNext)
    : m_pLast(pLast), m_pNext(pNext)
{
}

void CConnectTextBlockTask::Do(CTavixDoc* pDoc)
{
    m_first = StoryChainSnapshot(m_pLast);
    m_second = StoryChainSnapshot(m_pNext);
    const std::shared_ptr<CNewBlock> story = m_pLast->GetStory();
    const std::shared_ptr<CNewBlock> joining = m_pNext->GetStory();
    if (!story || !joining || story == joining)
        return;
    const CString text = joining->IsEmpty() ? CString() : joining->GetText();
    const unsigned base = story->m_frameCount;
    const std::vector<CTextRect*>& frames = m_second.Frames();
    for (unsigned i = 0; i < frames.size(); ++i) {
        frames[i]->ShowStory(story, int(base + i));
        story->RestoreFrame(frames[i]);
    }
    if (!text.IsEmpty()) {
        story->ClearSelection();
        story->GetEndPos(story->m_caret);
        story->InsertOutsideText("\r" + text, FALSE);
    }
    story->ReflowAll();
    RepaintViewAndMarkModified(pDoc);
}

void CConnectTextBlockTask::Undo(CTavixDoc* pDoc)
{
    m_first.Restore();
    m_second.Restore();
    RepaintViewAndMarkModified(pDoc);
}

const char* CConnectTextBlockTask::GetName() { return LoadName(IDS_CONNECT_BLOCK); }
