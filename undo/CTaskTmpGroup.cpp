/*
 * Puts the page into the state a selection task needs before it acts and brings the saved
 * selection back afterwards. Construction copies the page's selection group and selection points;
 * a task then opens with one of the Enter helpers, works on the page's own group, and closes with
 * a Leave helper or ReselectAfterTransform. Opening goes to the task's page first, because the
 * restores act on the document's current page. The group is often filled twice, with clones for a
 * refresh and then without, and the restores empty it before each filling.
 */
#include "undo/CTaskTmpGroup.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CPageViewLink.h"
#include "drawing/CClone.h"

#include <unordered_set>

CTaskTmpGroup::CTaskTmpGroup(CTavixDoc* pDoc) : CTaskWithPageChange(pDoc)
{
    // During construction this runs this class's version, even where a derived class overrides
    // SaveSelection.
    SaveSelection(pDoc);
}

CPage* CTaskTmpGroup::GoToTaskPage(CTavixDoc* pDoc)
{
    // Must come before any restore: the group only refers to the objects, so one that left the
    // page would otherwise be selected again.
    m_savedSelection.DropRemovedMembers();
    return CTaskWithPageChange::GoToTaskPage(pDoc);
}

void CTaskTmpGroup::SaveSelection(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc ? pDoc->m_pCurrentPage : nullptr;
    if (!pPage)
        return;
    m_ptSelectionOrigin = pPage->m_ptSelectionOffset;
    m_ptPrevSelectionOrigin = pPage->m_ptLastMember;
    m_savedSelection.CopyFrom(pPage->GetSelectionGroup(), FALSE);
}

void CTaskTmpGroup::RestoreSelectionPoints(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    pPage->m_ptSelectionOffset = m_ptSelectionOrigin;
    pPage->m_ptLastMember = m_ptPrevSelectionOrigin;
}

void CTaskTmpGroup::FillPageSelection(CTavixDoc* pDoc, CTmpGroup* pSaved, BOOL bRebuild)
{
    CTmpGroup* pGroup = pDoc->m_pCurrentPage->GetSelectionGroup();
    if (bRebuild) {
        // This branch does not itself put the saved selection points back; EnterRebuiltPage does
        // that before it rebuilds.
        pGroup->SelectAllOf(pSaved);
        return;
    }
    RestoreSelectionPoints(pDoc);
    pGroup->CopyFrom(pSaved, FALSE);
}

void CTaskTmpGroup::RestoreSelection(CTavixDoc* pDoc, BOOL bRebuild)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    pGroup->SetSelected(0);
    // Empties the group before it is refilled, so clones or children added by an earlier restore
    // drop out.
    DeselectAllOnCurrentPage(pDoc);
    FillPageSelection(pDoc, &m_savedSelection, bRebuild);
    pGroup->SetSelected(1);
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pMember = pGroup->GetNextChild(&pos);
        pMember->SetSelected(1);
        CDraw* pParent = pMember->CDraw::GetParent();
        // A member inside a group: its group shows that it holds one.
        if (pParent && pParent != pPage)
            pParent->SetSelected(2);
    }
}

void CTaskTmpGroup::RestoreSelectionAndClones(CTavixDoc* pDoc, BOOL bRebuild)
{
    RestoreSelection(pDoc, bRebuild);
    if (pDoc->m_pCurrentPage)
        pDoc->m_pCurrentPage->GetSelectionGroup()->AddMembersClones();
}

void CTaskTmpGroup::RestoreSelectionAndGroupChildren(CTavixDoc* pDoc, BOOL bRebuild)
{
    RestoreSelection(pDoc, bRebuild);
    if (pDoc->m_pCurrentPage)
        pDoc->m_pCurrentPage->GetSelectionGroup()->AddMembersChildren();
}

void CTaskTmpGroup::RefreshPageSelection(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (pPage && !pPage->m_bPrinting)
        pPage->GetSelectionGroup()->Refresh();
}

void CTaskTmpGroup::RedrawSelection(CPage* pPage)
{
    CPageViewLink* pView = pPage->GetView();
    if (!pView)
        return;
    // The members' rectangle with its margin holds each member's own margin,
    // so one area is repainted; the page is walked once for the clones of
    // all members (or of their groups) instead of once a member.
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    std::unordered_set<const CDraw*> sources;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pMember = pGroup->GetNextChild(&pos);
        sources.insert(pMember);
        sources.insert(pMember->CDraw::GetParent());
    }
    // A member without a parent put null in the set; left there, it would match a clone whose
    // source is null.
    sources.erase(nullptr);
    for (POSITION pos = pPage->GetFirstChildPosition(nullptr); pos;) {
        // Read before GetNextChild, which moves pos on to the next child.
        const POINT offset = *pPage->GetOffsetPtrAt(&pos);
        CDraw* pChild = pPage->GetNextChild(&pos);
        if (!pChild->IsKindOf(RUNTIME_CLASS(CClone)) || !sources.count(static_cast<CClone*>(pChild)->GetSource()))
            continue;
        CRect rc;
        pChild->GetRect(&rc);
        // The rectangle is relative to the child's place in the page: (0,0,10,10) at offset
        // (100,50) repaints (100,50,110,60).
        pView->InvalidateDocRect(rc + offset, FALSE, 1);
    }
    pView->InvalidateDocRect(pPage->GetSelectionRect(), FALSE, 1);
}

CTmpGroup* CTaskTmpGroup::EnterSelection(CTavixDoc* pDoc, BOOL bGroupChildren)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    // Uses the saved offsets, not the present places. The clones are in the group for the refresh;
    // the restore that follows empties it and leaves the members to act on.
    RestoreSelectionAndClones(pDoc, FALSE);
    pSelection->Refresh();
    if (bGroupChildren)
        RestoreSelectionAndGroupChildren(pDoc, FALSE);
    else
        RestoreSelection(pDoc, FALSE);
    return pSelection;
}

void CTaskTmpGroup::LeaveSelection(CTavixDoc* pDoc)
{
    RestoreSelectionAndClones(pDoc, FALSE);
    pDoc->m_pCurrentPage->GetSelectionGroup()->Refresh();
    RestoreSelection(pDoc, FALSE);
}

CPage* CTaskTmpGroup::EnterRebuiltPage(CTavixDoc* pDoc, BOOL bRebuild)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return nullptr;
    // Needs a current page, hence after the null check. With bRebuild FALSE the selection stays
    // empty from the deselection above.
    RestoreSelectionPoints(pDoc);
    if (bRebuild) {
        RestoreSelectionAndClones(pDoc, TRUE);
        pPage->GetSelectionGroup()->Refresh();
    }
    return pPage;
}

CDraw* CTaskTmpGroup::EnterRebuiltSelection(CTavixDoc* pDoc)
{
    CPage* pPage = EnterRebuiltPage(pDoc);
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    return pView ? pView->GetSingleSelection() : nullptr;
}

void CTaskTmpGroup::LeaveRebuiltSelection(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = pDoc->m_pCurrentPage->GetSelectionGroup();
    RestoreSelectionAndClones(pDoc, TRUE);
    pSelection->Refresh();
    RestoreSelection(pDoc, TRUE);
    pSelection->Refresh();
    RefreshContextBars(pDoc);
}

void CTaskTmpGroup::ReselectAfterTransform(CTavixDoc* pDoc, BOOL bPushOffsets)
{
    if (!bPushOffsets) {
        LeaveRebuiltSelection(pDoc);
        return;
    }
    CTmpGroup* pGroup = pDoc->m_pCurrentPage->GetSelectionGroup();
    RestoreSelectionAndClones(pDoc, TRUE);
    pGroup->Refresh();
    RestoreSelection(pDoc, TRUE);
    // Comes after the restore without clones: the group now holds the saved members alone, so no
    // clone added for the refresh has its offset pushed.
    pGroup->PushOffsetsToParents(FALSE);
    pGroup->Refresh();
    RefreshContextBars(pDoc);
}
