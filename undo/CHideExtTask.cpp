/*
 * Switches the display of file name extensions in one selected tree or list. Do goes back to the
 * task's page, restores the recorded selection and flips the setting; Undo is the same call, so
 * the two have to alternate.
 */
#include "undo/CHideExtTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "tables/CArborescenceDraw.h"
#include "document/CPageViewLink.h"

CHideExtTask::CHideExtTask(CTavixDoc* pDoc) : CTaskTmpGroup(pDoc) {}

void CHideExtTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelectionAndClones(pDoc, FALSE);
    pPage->GetSelectionGroup()->Refresh();
    // The object is asked of the view, so the selection must be back in the page by now.
    CPageViewLink* pView = pPage->GetView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    // Diagrams and file lists hold their entries in the same mix-in.
    if (CArborescenceDraw* pList = CArborescenceDraw::Of(pObject))
        pList->ToggleHideExtensions();
    LeaveSelection(pDoc);
}

void CHideExtTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CHideExtTask::GetName() { return LoadName(IDS_UNDO_CHANGE_CHARACTERISTICS); }
