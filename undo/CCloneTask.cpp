/*
 * Builds a list of creation sub-tasks, one per selected object, while the selection is still the
 * user's; the clones reach the page when the list runs.
 */
#include "undo/CCloneTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "resources/StringIds.h"
#include "undo/CCreateObjectTask.h"

CCloneTask::CCloneTask(CTavixDoc* pDoc, int dx, int dy) : CTaskListTask(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = pSelection->GetNextChild(&pos);
        POINT at{0, 0};
        pPage->GetChildOffset(&at, pObject);
        auto* pClone = new CClone;
        // The source must be set by the time the creation task runs, since that task registers the
        // clone with it.
        pClone->SetSource(pObject);
        pClone->SetParent(pPage);
        // An object at (100, 200) with dx 10 and dy -5 gets its clone at (110, 195).
        m_listTasks.AddTail(new CCreateObjectTask(pDoc, pClone, at.x + dx, at.y + dy, 0, FALSE,
                                                  CCreateObjectTask::kInteractive, pPage));
    }
    m_bRestoreAfter = TRUE;
}

const char* CCloneTask::GetName() { return LoadName(IDS_CLONE); }
