#include "undo/CTaskMoveTmpGroup.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "document/CPageViewLink.h"

#include <unordered_map>

CRect PageRectOf(CPage* pPage, CDraw* pObject)
{
    CRect rc;
    pObject->GetRect(&rc);
    POINT at{0, 0};
    pPage->GetChildOffset(&at, pObject);
    rc.OffsetRect(at.x, at.y);
    return rc;
}

CTaskMoveTmpGroup::CTaskMoveTmpGroup(CTavixDoc* pDoc) : CTaskTmpGroup(pDoc), m_offsets(10) {}

void CTaskMoveTmpGroup::BuildOffsets(CTavixDoc* pDoc, CListPoint& offsets)
{
    RestoreSelectionAndClones(pDoc, TRUE);
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    // Each saved member's offset, looked up once a member instead of by a
    // walk of the saved selection: a member takes its own (its first, where
    // it is listed twice), a clone added with the selection its source's
    // (the last, where there are several).
    std::unordered_map<const CDraw*, CPoint> own, last;
    POSITION posOffset = offsets.GetHeadPosition();
    for (POSITION m = m_savedSelection.GetFirstChildPosition(nullptr); m && posOffset;) {
        const CDraw* pMember = m_savedSelection.GetNextChild(&m);
        const CPoint& offset = offsets.GetNext(posOffset);
        own.try_emplace(pMember, offset);
        last[pMember] = offset;
    }
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = pGroup->GetNextChild(&pos);
        CDraw* pSource = pObject->IsClone() && pObject->IsKindOf(RUNTIME_CLASS(CClone))
                             ? static_cast<CClone*>(pObject)->GetSource()
                             : nullptr;
        CPoint found;
        if (const auto it = own.find(pObject); it != own.end())
            found = it->second;
        else if (const auto source = pSource ? last.find(pSource) : last.end(); source != last.end())
            found = source->second;
        m_offsets.AddTail(found);
    }
}

CPage* CTaskMoveTmpGroup::EnterSelection(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelectionAndClones(pDoc, TRUE);
    if (pPage) {
        // The group's bounds only: its members' own were just taken again
        // as it was filled, and the view repaints both places once, when the
        // move ends (FinishMove), not the selection's area here at once.
        CTmpGroup* pGroup = pPage->GetSelectionGroup();
        pGroup->RecalcBounds(0, 0, 0);
        pGroup->ReflowWithoutWrap();
        m_formerPlace = pPage->GetSelectionRect();
    }
    return pPage;
}

void CTaskMoveTmpGroup::ApplyOffsets(CPage* pPage)
{
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    if (m_offsets.IsEmpty())
        return;
    if (pGroup->GetChildCount() == 1) {
        // One object moves with the selection origin itself.
        pPage->m_ptSelectionOffset += m_offsets.GetHead();
        pPage->m_ptLastMember = pPage->m_ptSelectionOffset;
        return;
    }
    POSITION posOffset = m_offsets.GetHeadPosition();
    POSITION pos;
    pGroup->GetFirstOffsetPosition(&pos);
    while (pos && posOffset) {
        POINT* pOffset = pGroup->GetNextOffsetPtr(&pos);
        const CPoint& delta = m_offsets.GetNext(posOffset);
        pOffset->x += delta.x;
        pOffset->y += delta.y;
    }
}

void CTaskMoveTmpGroup::FinishMove(CTavixDoc* pDoc)
{
    // A move leaves each member's own bounds as they were (Undo takes them
    // again after a transform): the group's are taken from them.
    CTmpGroup* pGroup = pDoc->m_pCurrentPage->GetSelectionGroup();
    pGroup->RecalcBounds(0, 0, 0);
    RestoreSelection(pDoc, TRUE);
    pGroup->SetSelected(1);
    // Both places with the handles, as the view does after a drag: undo and
    // redo leave none behind.
    CPage* pPage = pDoc->m_pCurrentPage;
    if (CPageViewLink* pView = pPage->GetView())
        pView->InvalidateDocRect(m_formerPlace, FALSE, 1);
    RedrawSelection(pPage);
    RefreshContextBars(pDoc);
}

void CTaskMoveTmpGroup::Do(CTavixDoc* pDoc)
{
    CPage* pPage = EnterSelection(pDoc);
    if (!pPage)
        return;
    m_bDone = TRUE;
    ApplyOffsets(pPage);
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    pGroup->PushOffsetsToParents(FALSE);
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        ReflowTextAround(pGroup->GetNextChild(&pos));
    FinishMove(pDoc);
}

void CTaskMoveTmpGroup::NegateOffsets()
{
    for (POSITION pos = m_offsets.GetHeadPosition(); pos;) {
        CPoint& offset = m_offsets.GetNext(pos);
        offset = CPoint(-offset.x, -offset.y);
    }
}

void CTaskMoveTmpGroup::Undo(CTavixDoc* pDoc)
{
    if (m_bDone) {
        NegateOffsets();
        Do(pDoc);
        NegateOffsets();
        return;
    }
    CPage* pPage = EnterSelection(pDoc);
    if (!pPage)
        return;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    POSITION posOffset = m_offsets.GetHeadPosition();
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos && posOffset;) {
        CDraw* pMember = pGroup->GetNextChild(&pos);
        const CPoint& offset = m_offsets.GetNext(posOffset);
        if (offset == CPoint(0, 0))
            continue;
        pMember->RemoveTransformAt(0);
        pMember->TransformGeometry(TRUE, TRUE);
    }
    pGroup->RecalcBounds(0, 0, 1);
    FinishMove(pDoc);
}
