/*
 * Replays one list of owned sub-tasks in either direction; BeforeRedo only raises a flag, which Do
 * then acts on.
 */
#include "undo/CTaskListTask.h"

CTaskListTask::CTaskListTask(CTavixDoc* pDoc) : CTaskTmpGroup(pDoc), m_listTasks(10) {}

CTaskListTask::~CTaskListTask()
{
    while (!m_listTasks.IsEmpty())
        delete m_listTasks.RemoveHead();
}

void CTaskListTask::PutBackSelection(CTavixDoc* pDoc)
{
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
}

void CTaskListTask::Do(CTavixDoc* pDoc)
{
    if (m_bRestoreBefore)
        PutBackSelection(pDoc);
    POSITION pos = m_listTasks.GetHeadPosition();
    while (pos) {
        CTask* pTask = m_listTasks.GetNext(pos);
        // Called here, not from BeforeRedo, so each sub-task prepares on the document as the
        // earlier ones' Do left it.
        if (m_bRedo)
            pTask->BeforeRedo(pDoc);
        pTask->Do(pDoc);
    }
    if (m_bRestoreAfter)
        PutBackSelection(pDoc);
}

void CTaskListTask::Undo(CTavixDoc* pDoc)
{
    POSITION pos = m_listTasks.GetTailPosition();
    while (pos)
        m_listTasks.GetPrev(pos)->Undo(pDoc);
    // Unconditional, unlike in Do, where both restore flags start FALSE.
    PutBackSelection(pDoc);
}

void CTaskListTask::BeforeRedo(CTavixDoc*)
{
    m_bRedo = TRUE;
}
