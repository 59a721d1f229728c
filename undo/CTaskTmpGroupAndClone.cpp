/*
 * Keeps a second saved group, with clones, so that the base class's enter and leave steps bring
 * back the recorded clones instead of collecting them anew.
 */
#include "undo/CTaskTmpGroupAndClone.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

CTaskTmpGroupAndClone::CTaskTmpGroupAndClone(CTavixDoc* pDoc) : CTaskTmpGroup(pDoc)
{
    CPage* pPage = pDoc ? pDoc->m_pCurrentPage : nullptr;
    if (!pPage)
        return;
    // The live selection keeps the clones: the command works on them too.
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    // The base constructor has already saved the selection, so that copy is taken before these
    // clones join.
    pGroup->AddMembersClones();
    m_savedWithClones.CopyFrom(pGroup, FALSE);
}

CPage* CTaskTmpGroupAndClone::GoToTaskPage(CTavixDoc* pDoc)
{
    m_savedWithClones.DropRemovedMembers();
    return CTaskTmpGroup::GoToTaskPage(pDoc);
}

void CTaskTmpGroupAndClone::RestoreSelectionAndClones(CTavixDoc* pDoc, BOOL bRebuild)
{
    if (!pDoc->m_pCurrentPage)
        return;
    DeselectAllOnCurrentPage(pDoc);
    FillPageSelection(pDoc, &m_savedWithClones, bRebuild);
}
