/*
 * Steers a list of sub-tasks by one flag, m_bAlreadyDone: while it is set, Do just clears it, and
 * later calls replay the list through CTaskListTask, with one view refresh after each run.
 */
#include "undo/CMultiTask.h"

#include "document/CTavixDoc.h"
#include "document/StorageLimits.h"
#include "platform/win/CWaitCursor.h"
#include "undo/CUndoServices.h"

CMultiTask::CMultiTask(CTavixDoc* pDoc) : CTaskListTask(pDoc), m_pDoc(pDoc)
{
    if (pDoc)
        m_stateWhenBuilt = {!FindOversizedObject(*pDoc), pDoc->IsModified()};
}

std::optional<CTask::DocumentState> CMultiTask::StateWhenBuilt() const
{
    // The saved state is offered only while the flag is set, so not after the first Do.
    return m_bAlreadyDone ? std::optional<DocumentState>(m_stateWhenBuilt) : std::nullopt;
}

void CMultiTask::Do(CTavixDoc* pDoc)
{
    if (m_bAlreadyDone) {
        m_bAlreadyDone = FALSE;
        return;
    }
    CWaitCursor wait;
    {
        // The inner block ends the batch before the view is refreshed.
        CBatchUpdate batch;
        CTaskListTask::Do(pDoc);
    }
    UndoServices().RefreshCurrentView(pDoc);
}

void CMultiTask::Undo(CTavixDoc* pDoc)
{
    CWaitCursor wait;
    {
        CBatchUpdate batch;
        CTaskListTask::Undo(pDoc);
    }
    UndoServices().RefreshCurrentView(pDoc);
}

const char* CMultiTask::GetName()
{
    return m_listTasks.IsEmpty() ? "" : m_listTasks.GetTail()->GetName();
}

void CMultiTask::AddAndDo(CTask* pTask)
{
    m_listTasks.AddTail(pTask);
    pTask->Do(m_pDoc);
}
