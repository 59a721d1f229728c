#include "undo/CStepZorderTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

CStepZorderTask::CStepZorderTask(CTavixDoc* pDoc, PageStep step, UINT nLabel)
    : CTaskTmpGroupZorder(pDoc, TRUE), m_step(step), m_nLabel(nLabel)
{
}

void CStepZorderTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelectionAndClones(pDoc, TRUE);
    (pPage->*m_step)();
    RefreshPageSelection(pDoc);
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    RefreshContextBars(pDoc);
}

void CStepZorderTask::Undo(CTavixDoc* pDoc)
{
    GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelectionAndClones(pDoc, TRUE);
    RestoreZorder();
    RefreshPageSelection(pDoc);
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    RefreshContextBars(pDoc);
}

const char* CStepZorderTask::GetName() { return LoadName(m_nLabel); }

CSendToBackTask::CSendToBackTask(CTavixDoc* pDoc)
    : CStepZorderTask(pDoc, &CPage::SendToBack, 51503)
{
}

CSendToFrontTask::CSendToFrontTask(CTavixDoc* pDoc)
    : CStepZorderTask(pDoc, &CPage::BringToFront, 51504)
{
}

CMoveOneStepBackTask::CMoveOneStepBackTask(CTavixDoc* pDoc)
    : CStepZorderTask(pDoc, &CPage::SendBackward, 51521)
{
}

CMoveOneStepFrontTask::CMoveOneStepFrontTask(CTavixDoc* pDoc)
    : CStepZorderTask(pDoc, &CPage::BringForward, 51520)
{
}
