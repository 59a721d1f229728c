/*
 * Moves one object in the page's drawing order and puts the recorded order back on undo. Both
 * directions go to the task's page, clear the selection and restore the recorded one before
 * touching the order, because Do takes the object to move from the restored selection. Both end in
 * Finish.
 */
#include "undo/CChangeZorderTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"

CChangeZorderTask::CChangeZorderTask(CTavixDoc* pDoc, CDraw* pTarget)
    : CTaskTmpGroupZorder(pDoc, TRUE), m_pTarget(pTarget)
{
}

void CChangeZorderTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelection(pDoc, TRUE);
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    // An empty selection moves nothing, but Finish still runs.
    if (POSITION pos = pSelection->GetFirstChildPosition(nullptr))
        pPage->InsertChildAfter(pSelection->GetChildAt(&pos), m_pTarget);
    Finish(pDoc);
}

void CChangeZorderTask::Undo(CTavixDoc* pDoc)
{
    GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelection(pDoc, TRUE);
    RestoreZorder();
    Finish(pDoc);
}

void CChangeZorderTask::Finish(CTavixDoc* pDoc)
{
    RefreshPageSelection(pDoc);
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    RefreshContextBars(pDoc);
}

const char* CChangeZorderTask::GetName() { return LoadName(IDS_UNDO_CHANGE_DEPTH); }
