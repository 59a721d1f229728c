/*
 * Gives the same offset to each child of the page's selection group, once the selection and clones
 * are restored; without a current page it adds none.
 */
#include "undo/CMoveObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

CMoveObjectTask::CMoveObjectTask(CTavixDoc* pDoc, CTmpGroup*, int dx, int dy) : CTaskMoveTmpGroup(pDoc)
{
    RestoreSelectionAndClones(pDoc, TRUE);
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    for (POSITION pos = pGroup->GetLastChildPosition(nullptr); pos;) {
        pGroup->GetPrevChild(&pos)->SetManagerMark(kManagerLook);
        CPoint offset(dx, dy);
        m_offsets.AddHead(offset);
    }
}
