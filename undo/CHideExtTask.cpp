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
    CPageViewLink* pView = pPage->GetView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    if (pObject && pObject->IsTreeDiagram() && pObject->IsKindOf(RUNTIME_CLASS(CArborescenceDraw)))
        static_cast<CArborescenceDraw*>(pObject)->ToggleHideExtensions();
    LeaveSelection(pDoc);
}

void CHideExtTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CHideExtTask::GetName() { return LoadName(IDS_UNDO_CHANGE_CHARACTERISTICS); }
