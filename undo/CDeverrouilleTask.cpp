/*
 * Toggles the lock of each listed object, so one routine serves as Do and as Undo. The list is the
 * task's own, but the objects in it belong to the page.
 */
#include "undo/CDeverrouilleTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

#include <vector>

CDeverrouilleTask::CDeverrouilleTask(CTavixDoc* pDoc, CComplexDraw* pObjects)
    : CTaskTmpGroup(pDoc), m_pObjects(pObjects)
{
}

CDeverrouilleTask::~CDeverrouilleTask()
{
    if (!m_pObjects)
        return;
    // The list refers to page objects: unlink them before it goes, so that
    // deleting it deletes none of them.
    std::vector<CDraw*> objects;
    // The children are collected first, because removing them during the walk would disturb the
    // position.
    for (POSITION pos = m_pObjects->GetFirstChildPosition(nullptr); pos;)
        objects.push_back(m_pObjects->GetNextChild(&pos));
    for (CDraw* p : objects)
        m_pObjects->RemoveChild(p, 0);
    delete m_pObjects;
}

void CDeverrouilleTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    CPage* pPage = pDoc->m_pCurrentPage;
    for (POSITION pos = m_pObjects->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = m_pObjects->GetNextChild(&pos);
        if (!pObject)
            continue;
        // The state is read once, before it changes. Any level other than kLockFree counts as
        // locked and becomes free.
        const bool wasFree = pObject->GetLockLevel() == kLockFree;
        if (wasFree) {
            // An object being locked leaves the selection's list and loses its selected flag
            // together, so that the two agree. A freed object is not selected.
            pSelection->RemoveChild(pObject, 0);
            pObject->SetSelected(0);
        }
        pObject->SetLockLevel(wasFree ? kLockLocked : kLockFree);
        pObject->SetManagerMark(2);
    }
    if (CPageViewLink* pView = pPage->GetView())
        pView->UpdateObjectManager();
    pSelection->Refresh();
}

void CDeverrouilleTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CDeverrouilleTask::GetName() { return LoadName(IDS_UNDO_LOCK); }
