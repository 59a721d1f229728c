#include "undo/CConnectTextBlockTask.h"

#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/story/CParagraph.h"
#include "text/story/CSavedText.h"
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
    if (!story || !joining || story == joining)
        return;
    m_joining = joining;
    m_joined.clear();
    for (unsigned i = 0; i < joining->m_frameCount; ++i)
        m_joined.push_back(joining->GetFrameOwner(i));
    CSavedText text;
    CTextPos joiningEnd;
    joining->GetEndPos(joiningEnd);
    if (joiningEnd.GetAbsoluteOffset() > 0)
        joining->SaveRange(joining->MakeTextPos(0), joiningEnd, text);
    m_nBase = story->m_frameCount;
    m_nCaret = story->m_caret.GetAbsoluteOffset();
    CTextPos end;
    story->GetEndPos(end);
    m_nEnd = end.GetAbsoluteOffset();
    for (unsigned i = 0; i < m_joined.size(); ++i) {
        m_joined[i]->ShowStory(story, int(m_nBase + i));
        story->RestoreFrame(m_joined[i]);
    }
    m_nAdded = 0;
    if (text.Count() > 0) {
        m_pLastParagraph.reset(story->m_paragraphs[story->m_paragraphCount - 1]->Clone());
        story->ClearSelection();
        story->m_caret = story->MakeTextPos(m_nEnd);
        story->SplitParagraph(FALSE);
        story->InsertSavedText(text);
        m_nAdded = 1 + text.Count();
    }
    story->ReflowAll();
    story->UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

void CConnectTextBlockTask::Undo(CTavixDoc* pDoc)
{
    const std::shared_ptr<CNewBlock> story = m_pLast->GetStory();
    if (!story || !m_joining)
        return;
    story->ClearSelection();
    if (m_nAdded > 0) {
        story->m_caret = story->MakeTextPos(m_nEnd + m_nAdded);
        story->GetParAttrAtSelection();
        story->DeleteChars(m_nAdded);
        const unsigned last = story->m_paragraphCount - 1;
        if (m_pLastParagraph && story->m_paragraphs[last]->m_length == m_pLastParagraph->m_length) {
            delete story->m_paragraphs[last];
            story->m_paragraphs[last] = m_pLastParagraph->Clone();
            story->MeasureAndReflowAll();
        }
    }
    for (unsigned i = unsigned(m_joined.size()); i-- > 0;)
        story->RemoveFrame(m_nBase + i);
    for (unsigned i = 0; i < m_joined.size(); ++i)
        m_joined[i]->ShowStory(m_joining, int(i));
    m_joining->ReflowAll();
    m_joining.reset();
    story->ReflowAll();
    story->m_caret = story->MakeTextPos(m_nCaret);
    story->UpdateCaret();
    RepaintViewAndMarkModified(pDoc);
}

const char* CConnectTextBlockTask::GetName() { return LoadName(IDS_CONNECT_BLOCK); }
