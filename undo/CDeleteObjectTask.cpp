/*
 * Deletes the page's selection as one undoable step. The constructor widens the selection to whole
 * parents and to clones, then freezes it in m_savedWithClones, the list that Do, Undo and the
 * destructor all walk. Do detaches these objects from their parents, recording offsets and
 * dissolved groups on the way, and Undo replays that record backwards before it restores the
 * z-order and the selection. Undo finds the place of an object through GetParent, so a removed
 * object must go on naming its old parent. m_bRemoved tells the destructor whether the objects are
 * the task's to delete.
 */
#include "undo/CDeleteObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/WrapReflowBatch.h"
#include "document/CPageViewLink.h"

#include <algorithm>

namespace {

// The untransformed offset of a child: its record's position is the
// child's position in the list.
CPoint UntransformedOffset(CComplexDraw* pParent, const CDraw* pChild)
{
    for (POSITION pos = pParent->GetFirstChildPosition(nullptr); pos;) {
        // GetNextChild advances pos, so the position of the child itself is kept for the offset
        // lookup. A child that is not in the list yields (0, 0).
        POSITION here = pos;
        if (pParent->GetNextChild(&pos) == pChild) {
            POINT pt{0, 0};
            pParent->GetNextUntransformedOffset(&pt, &here);
            return pt;
        }
    }
    return CPoint();
}

// Adds the object at the head of the page's selection, where it lies.
void AddAtPagePlace(CPage* pPage, CDraw* pObject)
{
    POINT at{0, 0};
    pPage->GetChildOffset(&at, pObject);
    // Members of the selection are placed relative to the selection's own offset: an object at
    // (120, 80) on the page, with the selection at (100, 50), is stored at (20, 30).
    at.x -= pPage->m_ptSelectionOffset.x;
    at.y -= pPage->m_ptSelectionOffset.y;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    pSelection->AddOffsetsHead(&at);
    pSelection->AddChildHead(at.x, at.y, pObject);
}

CClone* AsClone(CDraw* pObject)
{
    // Both tests must hold before the cast; anything else is treated as an ordinary object and
    // gives null.
    if (pObject->IsClone() != 1 || !pObject->IsKindOf(RUNTIME_CLASS(CClone)))
        return nullptr;
    return static_cast<CClone*>(pObject);
}

} // namespace

// The order matters. Parents are promoted before clones are gathered, so that clones of a promoted
// parent are found too, and offsets and bounds are updated once the membership is final, just
// before the copy is taken. Without a current page the saved list stays empty and nothing is
// recorded.
CDeleteObjectTask::CDeleteObjectTask(CTavixDoc* pDoc, int kind)
    : CTaskTmpGroupZorder(pDoc, FALSE), m_nKind(kind)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    RestoreSelection(pDoc, TRUE);
    PromoteFullySelectedChildren(pPage);
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    pSelection->AddMembersClones();
    AddInnerClones(pPage);
    pSelection->UpdateOffsets();
    pSelection->RecalcBounds(0, 0, 1);
    m_savedWithClones.CopyFrom(pSelection, FALSE);
    m_ptSelectionOrigin = pPage->m_ptSelectionOffset;
    m_ptPrevSelectionOrigin = pPage->m_ptLastMember;
    RecordZorder();
}

// Clones first: the source of a clone may be one of the objects deleted
// after it. The dissolved groups go last, since a deleted object with clones
// still finds its page through its parent while it is destroyed.
CDeleteObjectTask::~CDeleteObjectTask()
{
    // While the task is undone the objects belong to the page, and nothing here may be deleted.
    if (!m_bRemoved)
        return;
    std::vector<CDraw*> objects = Objects();
    for (CDraw*& pObject : objects) {
        if (CClone* pClone = AsClone(pObject)) {
            // The source may itself be in the list, so the link is cut before the clone goes. The
            // entry is then nulled, which makes the second loop's delete do nothing for it.
            pClone->SetSource(nullptr);
            delete pClone;
            pObject = nullptr;
        }
    }
    for (CDraw* pObject : objects)
        delete pObject;
    for (const Dissolved& d : m_dissolved)
        delete d.pGroup;
}

std::vector<CDraw*> CDeleteObjectTask::Objects()
{
    std::vector<CDraw*> objects;
    for (POSITION pos = m_savedWithClones.GetFirstChildPosition(nullptr); pos;)
        objects.push_back(m_savedWithClones.GetNextChild(&pos));
    return objects;
}

// A parent whose children are all selected (a text parent: all but one) is
// deleted in their place; the walk starts again after each promotion, so
// fully selected groups climb level by level.
void CDeleteObjectTask::PromoteFullySelectedChildren(CPage* pPage)
{
    // For a plain group of 4, all 4 children must be selected; for a text parent of 4, 3 are
    // enough. The selected children leave the selection and the parent enters it once, even if it
    // was already a member.
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    for (bool again = true; again;) {
        again = false;
        // Promotion changes the list being walked, so the walk stops as soon as again is set and
        // restarts with a fresh position.
        for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos && !again;) {
            CDraw* pObject = pSelection->GetNextChild(&pos);
            CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
            // The page is never promoted: selecting everything on it deletes the objects, not the
            // page.
            if (!pParent || pParent->IsPage())
                continue;
            std::vector<CDraw*> selected;
            for (POSITION c = pParent->GetFirstChildPosition(nullptr); c;) {
                CDraw* pChild = pParent->GetNextChild(&c);
                if (pSelection->Contains(pChild))
                    selected.push_back(pChild);
            }
            const int total = pParent->GetChildCount();
            const int count = int(selected.size());
            if (count != total && !(pParent->GetTextKind() != 0 && count == total - 1))
                continue;
            for (CDraw* pChild : selected)
                pSelection->RemoveChild(pChild, 0);
            if (!pSelection->Contains(pParent))
                AddAtPagePlace(pPage, pParent);
            again = true;
        }
    }
}

// The clones of objects inside deleted groups go with them: left behind they
// would show, and after the task, point at objects the task deleted.
void CDeleteObjectTask::AddInnerClones(CPage* pPage)
{
    // Walks the groups with an explicit stack and collects the clones of everything below the
    // members. The clones of the members themselves are not gathered here; the constructor asks
    // for those first, through AddMembersClones.
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    std::vector<CDraw*> members;
    for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos;)
        members.push_back(pSelection->GetNextChild(&pos));
    // Climbs from the object itself up to the page. A clone lying inside a member already leaves
    // with that member, and listing it as well would make the task remove and delete it
    // separately.
    auto insideMember = [&](CDraw* p) {
        for (; p && !p->IsPage(); p = p->GetParent())
            if (std::find(members.begin(), members.end(), p) != members.end())
                return true;
        return false;
    };
    std::vector<CDraw*> clones;
    std::vector<CComplexDraw*> open;
    for (CDraw* pMember : members)
        if (CComplexDraw* pGroup = CComplexDraw::AsComplex(pMember))
            open.push_back(pGroup);
    while (!open.empty()) {
        CComplexDraw* pGroup = open.back();
        open.pop_back();
        for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
            CDraw* pChild = pGroup->GetNextChild(&pos);
            if (!pChild)
                continue;
            if (CComplexDraw* pInner = CComplexDraw::AsComplex(pChild))
                open.push_back(pInner);
            POSITION c;
            pChild->GetFirstClonePosition(c);
            while (c)
                clones.push_back(pChild->GetNextClone(c));
        }
    }
    for (CDraw* pClone : clones) {
        // The Contains test also drops duplicates, since clones added earlier in this loop are
        // members by now.
        if (pClone && !pSelection->Contains(pClone) && !insideMember(pClone))
            AddAtPagePlace(pPage, pClone);
    }
}

// Do subtracts this total and Undo adds it back. The two cancel out because both count over the
// same saved list.
int CDeleteObjectTask::FieldTotal()
{
    int total = 0;
    for (CDraw* pObject : Objects())
        total += pObject->HasFields();
    return total;
}

void CDeleteObjectTask::InvalidateInPage(CPage* pPage, CComplexDraw* pObject)
{
    // The object's rectangle is moved by its offset in the page before it is passed to the view. A
    // page without a view has nothing to repaint.
    CPageViewLink* pView = pPage->GetView();
    if (!pView)
        return;
    CRect rc;
    pObject->GetRect(&rc);
    POINT at{0, 0};
    pPage->GetChildOffset(&at, pObject);
    rc.OffsetRect(at.x, at.y);
    pView->InvalidateDocRect(rc, FALSE, 1);
}

void CDeleteObjectTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    m_bRemoved = TRUE;
    // The page's selection is brought back to the recorded one first, as a redo may find another.
    // It can then be cleared safely for the removal, which walks the saved list instead.
    RestoreSelectionAndClones(pDoc, FALSE);
    if (pDoc->HasMergeLink())
        pDoc->AdjustMergeFieldCount(-FieldTotal());
    RefreshPageSelection(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    // A redo dissolves the groups again and records them anew; entries left from an earlier run
    // would be put back twice.
    m_dissolved.clear();
    for (CDraw* pObject : Objects())
        RemoveObject(pPage, pObject);
    if (m_nKind != 2)
        RefreshContextBars(pDoc);
}

void CDeleteObjectTask::RemoveObject(CPage* pPage, CDraw* pObject)
{
    // The texts are reflowed while the object still has its place in the parent.
    if (pObject->GetWrapMode() != 0)
        pObject->ReflowWithoutWrap();
    pObject->OnRemovedFromPage();
    CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
    if (pParent) {
        POINT current{0, 0};
        pParent->GetDirectChildOffset(&current, pObject);
        // Both offsets are looked up through the parent's list, so they must be read before
        // RemoveChild.
        m_offsets[pObject] = Offsets{UntransformedOffset(pParent, pObject), current};
        pParent->RemoveChild(pObject, 0);
        if (!pParent->IsPage() && m_nKind != 2) {
            InvalidateInPage(pPage, pParent);
            // A group with clones stays: its clones show it and would be
            // left pointing at a group off the page.
            if (pParent->GetChildCount() == 1 && !pParent->IsTextRect() &&
                pParent->GetCloneCount() == 0)
                Dissolve(pObject, pParent);
        }
    }
    if (CClone* pClone = AsClone(pObject)) {
        // Only the source forgets the clone. The clone keeps its source pointer, through which
        // Undo registers it again.
        if (CDraw* pSource = pClone->GetSource())
            pSource->RemoveClone(pClone);
    }
}

// The last child takes the group's place at the grandparent's front, at
// its page position; the task keeps the group and where it stood.
void CDeleteObjectTask::Dissolve(CDraw* pRemoved, CComplexDraw* pGroup)
{
    CComplexDraw* pGrandparent = CComplexDraw::AsComplex(pGroup->GetParent());
    POSITION pos = pGroup->GetFirstChildPosition(nullptr);
    if (!pGrandparent || !pos)
        return;
    CDraw* pChild = pGroup->GetChildAt(&pos);
    // The group's predecessor and both offsets are read before any list changes, because PutBack
    // depends on the original arrangement.
    Dissolved d{pRemoved, pGroup, pGrandparent, CPoint(), pGrandparent->GetChildBefore(pGroup),
                pChild, CPoint()};
    pGrandparent->GetDirectChildOffset(&d.groupOffset, pGroup);
    pGroup->GetDirectChildOffset(&d.childOffset, pChild);
    // The child's offset is turned into one in the grandparent: (5, 3) in a group at (100, 40)
    // becomes (105, 43).
    const POINT at{d.childOffset.x + d.groupOffset.x, d.childOffset.y + d.groupOffset.y};
    pGroup->RemoveChild(pChild, 0);
    pGrandparent->AddOffsetsHead(&at);
    pGrandparent->AddChildHead(at.x, at.y, pChild);
    pChild->SetParent(pGrandparent);
    pGrandparent->RemoveChild(pGroup, 0);
    m_dissolved.push_back(d);
}

// Reverses Dissolve: the child leaves the grandparent, the group enters at the head and is then
// moved behind its old predecessor, and the child returns at its old offset with the group as
// parent again.
void CDeleteObjectTask::PutBack(const Dissolved& d)
{
    d.pGrandparent->RemoveChild(d.pChild, 0);
    const POINT g = d.groupOffset;
    d.pGrandparent->AddOffsetsHead(&g);
    d.pGrandparent->AddChildHead(g.x, g.y, d.pGroup);
    d.pGrandparent->InsertChildAfter(d.pGroup, d.pGroupPredecessor);
    const POINT c = d.childOffset;
    d.pGroup->AddOffsetsHead(&c);
    d.pGroup->AddChildHead(c.x, c.y, d.pChild);
    d.pChild->SetParent(d.pGroup);
}

// Do in reverse, so that a dissolved group is back, at its place, before
// the object that came out of it returns into it.
void CDeleteObjectTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = CTaskWithPageChange::GoToTaskPage(pDoc);
    m_bRemoved = FALSE;
    const std::vector<CDraw*> objects = Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CDraw* pObject = *it;
        // This must come before the parent is used below, so that the object returns to a group
        // that is back on the page.
        for (auto d = m_dissolved.rbegin(); d != m_dissolved.rend(); ++d)
            if (d->pRemoved == pObject)
                PutBack(*d);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
        if (!pParent)
            continue;
        const Offsets& o = m_offsets[pObject];
        const POINT untransformed = o.untransformed;
        const POINT current = o.current;
        // Offsets and child all go in at the head, which keeps the offset lists in step with the
        // child list.
        pParent->AddUntransformedOffsetHead(&untransformed);
        pParent->AddOffsetHead(&current);
        pParent->AddChildHead(current.x, current.y, pObject);
        if (!pParent->IsPage()) {
            pParent->RecalcBounds(0, 0, 0);
            InvalidateInPage(pPage, pParent);
        }
        if (CClone* pClone = AsClone(pObject)) {
            if (CDraw* pSource = pClone->GetSource())
                pSource->AddClone(pClone);
        }
        pObject->OnRestoredToPage();
    }
    m_dissolved.clear();

    // Every object came back at the head of its parent, so the stacking order is corrected only
    // now, when all of them are present. The wrapped texts are reflowed after that.
    RestoreSelectionAndClones(pDoc, FALSE);
    pPage->GetSelectionGroup()->PushOffsetsToParents(FALSE);
    RestoreZorder();
    {
        const CWrapReflowBatch batch;
        for (CDraw* pObject : objects)
            pObject->ReflowWrappedTexts();
    }
    RefreshPageSelection(pDoc);
    if (pDoc->HasMergeLink())
        pDoc->AdjustMergeFieldCount(FieldTotal());
    RestoreSelection(pDoc, TRUE);
    RefreshContextBars(pDoc);
}

const char* CDeleteObjectTask::GetName() { return LoadName(m_nKind == 0 ? 51460 : 51484); }
