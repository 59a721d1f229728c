#include "undo/CVerrouilleTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

CVerrouilleTask::CVerrouilleTask(CTavixDoc* pDoc, int level, int scope)
    : CTaskTmpGroup(pDoc), m_nScope(scope)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    for (CDraw* pObject : Objects(pPage)) {
        if (scope == 0)
            m_levels.push_back(pObject->GetLockLevel() == kLockFree ? 1 : 0);
        else
            m_levels.push_back(level);
    }
}

std::vector<CDraw*> CVerrouilleTask::Objects(CPage* pPage) const
{
    CComplexDraw* pOwner = m_nScope == 1 ? static_cast<CComplexDraw*>(pPage)
                                         : pPage->GetSelectionGroup();
    std::vector<CDraw*> objects;
    for (POSITION pos = pOwner->GetFirstChildPosition(nullptr); pos;)
        if (CDraw* p = pOwner->GetNextChild(&pos))
            objects.push_back(p);
    return objects;
}

void CVerrouilleTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    CPage* pPage = pDoc->m_pCurrentPage;
    const std::vector<CDraw*> objects = Objects(pPage);
    // Walked from the last, entry for entry; a list that changed length
    // pairs only what both hold.
    for (size_t i = std::min(objects.size(), m_levels.size()); i-- > 0;) {
        CDraw* pObject = objects[i];
        if (m_nScope != 2 && pObject->GetListedLockLevel() == kLockHidden)
            continue;
        m_levels[i] = pObject->SetLockLevel(m_levels[i]);
        pObject->SetManagerMark(2);
    }
    // The selection comes back when its first object was locked before the
    // run; an empty page has no first object and ends without a selection.
    if (!m_levels.empty() && m_levels.front() != 0) {
        LeaveSelection(pDoc);
    } else {
        DeselectAllOnCurrentPage(pDoc);
        pSelection->EmptyLists();
    }
    if (CPageViewLink* pView = pPage->GetView())
        pView->UpdateObjectManager();
}

void CVerrouilleTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CVerrouilleTask::GetName() { return LoadName(IDS_UNDO_LOCK); }
