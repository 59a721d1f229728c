// The page's selection: filling the selection group by program, by a click
// with its modifier keys and by label; the object under a point; the four
// stacking commands.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "document/CPageViewLink.h"

#include <memory>
#include <vector>

namespace {

// Click modes: the keys held with the left button.
enum : int {
    kClickCtrl = 1,  // add to the selection
    kClickAlt = 2,   // the next object below the selected one
    kClickShift = 4, // extend: cell ranges, enclosed objects
};

// The child's offset in its composite; false when it is not a direct child
// (GetDirectChildOffset's (-1, -1) is a valid offset too).
bool FindDirectChild(CComplexDraw* pParent, CDraw* pChild, CPoint& offset)
{
    // FindDirectChildOffset reports through its return value whether the child was found, so an
    // offset of (-1, -1) is not mistaken for a failure.
    return pParent->FindDirectChildOffset(pChild, offset);
}

CPoint Sub(POINT a, POINT b) { return CPoint(a.x - b.x, a.y - b.y); }

// The offsets go in before the object, because AddOffsetsHead begins the head record that the next
// call completes. relative counts from m_ptSelectionOffset, not from the page. With bounds false
// the group's bounds stay stale, and the caller has to recalculate them, as AddAllToSelection does
// at its end.
void Join(CTmpGroup& group, CDraw* pObject, CPoint relative, bool bounds)
{
    const POINT pt = relative;
    group.AddOffsetsHead(&pt);
    if (bounds)
        group.AddChildHead(pt.x, pt.y, pObject);
    else
        group.AddMemberHeadKeepBounds(pt.x, pt.y, pObject);
}

} // namespace

// Gives the position on the page of a direct child, or of an object one level down as the sum of
// two offsets: a group at (100, 50) with a child at (20, 5) gives (120, 55). An object nested
// deeper yields false and so cannot join the selection by program.
bool CPage::FindSelectable(CDraw* pObject, CPoint& position)
{
    if (FindDirectChild(this, pObject, position))
        return true;
    CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
    CPoint parentPos, childPos;
    if (!pParent || !FindDirectChild(this, pParent, parentPos) ||
        !FindDirectChild(pParent, pObject, childPos))
        return false;
    position = parentPos + childPos;
    return true;
}

// The mode is not a set of click keys: 0 replaces the selection, any other value adds to it, and 2
// also admits objects whose lock level is not kLockFree. If nothing joins, the group is not
// selected anew.
void CPage::AddToSelection(CDraw* pObject, int mode)
{
    if (JoinSelection(pObject, mode, nullptr))
        m_selectionGroup.Select(1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
}

void CPage::AddAllToSelection(const std::vector<CDraw*>& objects, bool replace)
{
    // The set mirrors the group's members, so that JoinSelection looks up an object and its
    // parents there instead of searching the group once per object. When replacing it starts
    // empty, as the old members are about to go.
    SelectionBatch batch;
    if (!replace) {
        for (POSITION pos = m_selectionGroup.GetFirstChildPosition(nullptr); pos;)
            batch.members.insert(m_selectionGroup.GetNextChild(&pos));
    }
    bool joined = false;
    // When replacing, mode 0 is passed until one object has really joined. With a locked object, A
    // and B, the locked one is refused, A empties the old selection and B is added with mode 1.
    // JoinSelection stands before the || so that it still runs once joined is true.
    for (CDraw* pObject : objects)
        joined = JoinSelection(pObject, replace && !joined ? 0 : 1, &batch) || joined;
    // With nothing joined the old selection is left as it was, even when replacing.
    if (!joined)
        return;
    // The state the last member's AddToSelection leaves.
    m_selectionGroup.RecalcBounds(batch.last.x, batch.last.y, 1);
    m_selectionGroup.Select(1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
}

// The refusals come before the first change, so a false return leaves selection and marks
// untouched. Without a batch the caller must select the group afterwards; with one, the bounds are
// left to the caller too.
bool CPage::JoinSelection(CDraw* pObject, int mode, SelectionBatch* pBatch)
{
    CTmpGroup& group = m_selectionGroup;
    if (!pObject || (pObject->GetLockLevel() != kLockFree && mode != 2))
        return false;
    if (mode != 0) {
        if (!pBatch && group.IsOrContains(pObject))
            return false;
        // The members so far, or an object within one, by its parents.
        if (pBatch) {
            // Starting at the object itself catches duplicates, and going up its parents catches a
            // part of a composite that is already a member.
            for (CDraw* p = pObject; p && p != this; p = p->GetParent())
                if (pBatch->members.count(p))
                    return false;
        }
    }
    CPoint position;
    if (!FindSelectable(pObject, position))
        return false;
    // A batch deselects the page once, not at each member: what a
    // member's selection marks, the group's Select at the end marks again.
    if (group.GetChildCount() > 0 && (!pBatch || pBatch->deselect)) {
        Deselect(0, 0, TRUE);
        if (pBatch)
            pBatch->deselect = false;
    }
    pObject->Select(1, 0, 0, nullptr, 1.0, 0, 0, TRUE);
    m_ptLastMember = position;
    // The old members are dropped only now that the new object is known to be selectable; the
    // batch's set has to follow the group.
    if (mode == 0) {
        group.EmptyLists();
        if (pBatch)
            pBatch->members.clear();
    }
    // The first member sets the origin that the later ones are measured from: a first member at
    // (100, 200) gets (0, 0), and one at (150, 260) then gets (50, 60).
    if (group.GetChildCount() == 0)
        m_ptSelectionOffset = position;
    const CPoint relative = Sub(position, m_ptSelectionOffset);
    Join(group, pObject, relative, !pBatch);
    if (pBatch) {
        pBatch->members.insert(pObject);
        pBatch->last = relative;
    }
    return true;
}

// Erases the old feedback, then walks the page's objects from the front until one is hit and hands
// that one to TakeClick. Returns the object or the whole group; a click that hits nothing empties
// the selection and returns null, whichever keys are held.
CDraw* CPage::SelectAt(int x, int y, double zoom, int xOrigin, int yOrigin, int mode,
                       BOOL bTextByRect)
{
    CPageViewLink* pView = GetView();
    const std::unique_ptr<CDC> dc = pView ? pView->CreateClientDC() : nullptr;
    // The origin and last member position are saved because the walk overwrites both fields;
    // TakeClick still needs the old origin, and a miss puts both back.
    ClickState s{dc.get(), zoom, xOrigin, yOrigin, ToInt(AppEditMode()), mode,
                 m_ptSelectionOffset, m_ptLastMember, CPoint()};
    DeviceToDocPoint(s.point, x, y, zoom);
    s.point = CPoint(s.point.x + xOrigin, s.point.y + yOrigin);
    CTmpGroup& group = m_selectionGroup;
    if (group.GetChildCount() > 0)
        group.DrawMembersFeedback(s.origin.x, s.origin.y, s.pDC, zoom, xOrigin, yOrigin, s.editMode == 0);
    m_ptSelectionOffset = CPoint(0, 0);
    // Without a selected object there is nothing to go below, so Alt counts as a plain click.
    if (s.mode == kClickAlt && group.GetChildCount() == 0)
        s.mode = 0;

    CDraw* pResult = nullptr;
    POSITION pos = m_records.GetHeadPosition();
    while (pos) {
        ChildRecord& r = m_records.GetNext(pos);
        CDraw* pObject = r.pChild;
        if (!pObject || pObject->GetLockLevel() != kLockFree)
            continue;
        if (s.mode & kClickAlt) {
            // Everything down to the selected object is passed over.
            if (pObject->IsSelected() && s.mode == kClickAlt) {
                // From here on the walk is a plain click on what lies behind. With A, B and C
                // under the point, front to back, and B selected, A and B are passed over and C is
                // hit.
                pObject->SetSelected(0);
                s.mode = 0;
            }
            continue;
        }
        m_ptLastMember = r.current;
        // With a key held, the walk stops once something was hit. A plain click walks on, so that
        // the marks of the objects behind the hit are cleared below.
        if (pResult && s.mode != 0) {
            if (s.mode == kClickShift) {
                AddEnclosedSiblings();
                // Several objects are selected now: the answer is the group.
                if (group.GetChildCount() > 1)
                    pResult = &group;
            }
            break;
        }
        int code = 0;
        CDraw* pHit = nullptr;
        POINT hitPos = r.current;
        const CPoint d = Sub(s.point, r.current);
        if (pResult) {
            pObject->SetSelected(0);
        } else if (bTextByRect && pObject->GetTextKind() != 0) {
            CRect rc;
            // The rectangle is relative to the object's own origin, hence the test with d and not
            // with the page point. PtInRect leaves out the right and bottom edges.
            pObject->GetRect(&rc);
            code = rc.PtInRect(d) ? 1 : 0;
            pHit = pObject;
            pObject->SetSelected(code);
        } else {
            code = pObject->HitTestSelect(d.x, d.y, &pHit, &hitPos, TRUE, &m_ptLastMember, s.pDC,
                                          zoom, xOrigin, yOrigin);
        }
        // A hit that names no inner object counts for the page's child itself.
        if (code != 0 && !pHit)
            pHit = pObject;
        if (code == 0) {
            pObject->Deselect(r.current.x, r.current.y, TRUE);
            m_nSelected = 1;
            continue;
        }
        pResult = TakeClick(s, pObject, r.current, code, pHit, hitPos);
    }
    if (!pResult) {
        m_ptLastMember = s.lastMember;
        m_ptSelectionOffset = s.origin;
        group.EmptyLists();
        return nullptr;
    }
    // Drawn once the selection is complete (Shift may add to it after the
    // hit), so that the next click erases exactly this figure.
    group.DrawMembersFeedback(m_ptSelectionOffset.x, m_ptSelectionOffset.y, s.pDC, zoom, xOrigin, yOrigin,
                              s.editMode == 0);
    return pResult;
}

// What a hit does to the selection (codes 1 to 3 of HitTestSelect).
CDraw* CPage::TakeClick(ClickState& s, CDraw* pObject, CPoint at, int code, CDraw* pHit,
                        CPoint hitPos)
{
    CTmpGroup& group = m_selectionGroup;
    if (code == 1 && group.GetChildCount() > 0)
        Deselect(s.origin.x, s.origin.y, FALSE);
    if (code == 3) {
        m_ptLastMember = at;
        if (s.mode == 0)
            group.EmptyLists();
    } else if (!(s.mode & (kClickCtrl | kClickShift))) {
        group.EmptyLists();
    }
    // An emptied group takes its origin from the hit, so its first member lies at (0, 0).
    // Otherwise the old origin stays, since the members' offsets count from it: with origin (100,
    // 100), a hit at (130, 90) joins at (30, -10).
    m_ptSelectionOffset = group.GetChildCount() == 0 ? hitPos : s.origin;
    // A click on a member, or on something inside one, adds nothing and does not remove it either.
    if (!group.IsOrContains(pHit)) {
        if (code != 3 && pHit->IsCell() && (s.mode & kClickShift) && group.GetChildCount() > 0 &&
            pObject->IsKindOf(RUNTIME_CLASS(CTableau)))
            SelectCells(static_cast<CTableau*>(pObject), at, pHit);
        else
            Join(group, pHit, Sub(hitPos, m_ptSelectionOffset), true);
    }
    group.Select(1, 0, 0, s.pDC, s.zoom, s.xOrigin, s.yOrigin, FALSE);
    if (code == 3)
        return &group;
    // A lone member is returned as itself, so that the caller gets the object and not a group
    // around it.
    return group.GetChildCount() == 1 ? pHit : &group;
}

// Shift on a second cell: the rectangle of cells from the first selected
// one to the clicked one becomes the selection.
void CPage::SelectCells(CTableau* pTable, CPoint tablePos, CDraw* pCell, CDraw* pAnchor)
{
    CTmpGroup& group = m_selectionGroup;
    CDraw* pFirst = pAnchor;
    // Without an anchor the member at the group's head is used; it must be fetched before
    // EmptyLists drops the list.
    if (!pFirst) {
        POSITION first = group.GetFirstChildPosition(nullptr);
        pFirst = group.GetNextChild(&first);
    }
    // The old marks must go first, because the loop below collects whatever cells are marked after
    // SelectRange.
    pTable->Deselect(tablePos.x, tablePos.y, TRUE);
    group.EmptyLists();
    pTable->SelectRange(dynamic_cast<CCell*>(pFirst), dynamic_cast<CCell*>(pCell));
    POSITION pos = pTable->GetFirstChildPosition(nullptr);
    while (pos) {
        // Read before GetNextChild moves pos on to the following cell.
        const POINT offset = *pTable->GetOffsetPtrAt(&pos);
        CDraw* p = pTable->GetNextChild(&pos);
        if (p->IsSelected())
            Join(group, p, Sub(tablePos + CPoint(offset), m_ptSelectionOffset), true);
    }
}

// Shift: the unselected siblings of the first member that lie strictly
// inside the selection join it.
void CPage::AddEnclosedSiblings()
{
    CTmpGroup& group = m_selectionGroup;
    if (group.GetChildCount() == 0)
        return;
    CRect r;
    group.GetRect(&r);
    // The group's rectangle counts from the selection origin; this brings it to page coordinates,
    // as the siblings' are below. It is measured once, so a sibling that joins does not widen the
    // area for the others.
    r.OffsetRect(m_ptSelectionOffset.x, m_ptSelectionOffset.y);
    POSITION first = group.GetFirstChildPosition(nullptr);
    CComplexDraw* pParent = CComplexDraw::AsComplex(group.GetNextChild(&first)->GetParent());
    if (!pParent)
        return;
    POINT parentPos{0, 0};
    // For children of the page itself the parent's position stays (0, 0).
    if (pParent != this)
        GetChildOffset(&parentPos, pParent);
    std::vector<std::pair<CDraw*, CPoint>> inside;
    POSITION pos = pParent->GetFirstChildPosition(nullptr);
    while (pos) {
        const POINT offset = *pParent->GetOffsetPtrAt(&pos);
        CDraw* pChild = pParent->GetNextChild(&pos);
        if (pChild->IsSelected() || group.Contains(pChild))
            continue;
        CRect rc;
        pChild->GetRect(&rc);
        rc.OffsetRect(parentPos.x + offset.x, parentPos.y + offset.y);
        // A shared edge is not enough: with a selection from 0 to 100, a sibling from 10 to 100
        // stays out and one from 10 to 99 can join.
        if (rc.left > r.left && rc.right < r.right && rc.top > r.top && rc.bottom < r.bottom)
            inside.emplace_back(pChild, CPoint(parentPos.x + offset.x, parentPos.y + offset.y));
    }
    for (const auto& [pChild, at] : inside)
        Join(group, pChild, Sub(at, m_ptSelectionOffset), true);
    group.Select(1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
}

// Returns the front-most hit. Unlike SelectAt it changes no selection, and it passes over only
// lock levels from kLockHidden up, so other locked objects are still found.
CDraw* CPage::HitTestObjects(int x, int y)
{
    POSITION pos = m_records.GetHeadPosition();
    while (pos) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild || r.pChild->GetLockLevel() >= kLockHidden)
            continue;
        if (CDraw* pHit = r.pChild->HitTestAt(x, y, r.current.x, r.current.y, 0))
            return pHit;
    }
    return nullptr;
}

void CPage::SelectLabelObjects(int index, int columns, int xStep, int yStep)
{
    m_selectionGroup.EmptyLists();
    // Keeps the division and remainder below from dividing by zero.
    if (columns < 1)
        columns = 1;
    CRect box(CPoint(m_grid.m_origin), m_grid.m_size);
    // Labels are numbered from 0 along the rows: index 5 with 3 columns is column 2, row 1.
    box.OffsetRect((index % columns) * xStep, (index / columns) * yStep);
    std::vector<CDraw*> found;
    POSITION pos = m_records.GetHeadPosition();
    while (pos) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild)
            continue;
        CRect rc;
        r.pChild->GetRect(&rc);
        // Object positions include m_ptPosition while the label box does not, so it is taken off
        // here.
        rc.OffsetRect(r.current.x - m_ptPosition.x, r.current.y - m_ptPosition.y);
        CRect common;
        // IntersectRect is false for rectangles that merely touch or are empty, so an object
        // ending exactly at the label's edge is not taken.
        if (common.IntersectRect(rc, box))
            found.push_back(r.pChild);
    }
    // Mode 2 lets locked objects on the label join as well.
    for (CDraw* p : found)
        AddToSelection(p, 2);
}

void CPage::RecalcSelectionContainers()
{
    POSITION pos = m_selectionGroup.GetFirstChildPosition(nullptr);
    while (pos) {
        CDraw* pMember = m_selectionGroup.GetNextChild(&pos);
        POSITION top = m_records.GetHeadPosition();
        while (top) {
            const ChildRecord& r = m_records.GetNext(top);
            // A member may lie inside a composite, so it is the page's own child holding it whose
            // bounds are renewed.
            if (r.pChild && r.pChild->IsOrContains(pMember)) {
                r.pChild->RecalcBounds(r.current.x, r.current.y, TRUE);
                break;
            }
        }
    }
}

// --- Stacking order ---------------------------------------------------------

std::vector<CDraw*> CPage::MembersFrontFirst()
{
    std::vector<CDraw*> members;
    if (m_selectionGroup.GetChildCount() == 0)
        return members;
    // This reorders the group itself. The commands work on the returned copy of the pointers.
    m_selectionGroup.SortByStackingOrder(0);
    POSITION pos = m_selectionGroup.GetFirstChildPosition(nullptr);
    while (pos)
        members.push_back(m_selectionGroup.GetNextChild(&pos));
    return members;
}

void CPage::BringToFront()
{
    const std::vector<CDraw*> members = MembersFrontFirst();
    // Going from the back-most member keeps their order among themselves: in A B C D with B and D
    // selected, D goes first, then B, giving B D A C.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        CDraw* pMember = *it;
        CComplexDraw* pParent = CComplexDraw::AsComplex(pMember->GetParent());
        if (!pParent)
            continue;
        CPoint q = m_ptSelectionOffset;
        if (!FindDirectChild(pParent, pMember, q))
            continue;
        if (pParent->GetTextKind() == 0) {
            KeepOffsetsAtEnd(pParent, pMember, q, true);
        } else {
            MoveReferenceOffsetsBack(pParent, pMember, q);
        }
        pParent->AddChildHead(q.x, q.y, pMember);
    }
}

// Takes the member out and begins its record at the front (or the back) with
// both its offsets: its untransformed offset is not the current one once it
// has been moved, and a change of order must not change it.
void CPage::KeepOffsetsAtEnd(CComplexDraw* pParent, CDraw* pMember, CPoint q, bool front)
{
    POINT untransformed;
    // Must be read before RemoveChild takes the record away.
    pParent->GetDirectChildUntransformedOffset(&untransformed, pMember);
    pParent->RemoveChild(pMember, 0);
    const POINT pt = q;
    if (front) {
        // Only the current offset is passed in, so the untransformed one is written into the new
        // record afterwards. The caller completes that record by adding the child at the same end.
        pParent->AddOffsetsHead(&pt);
        POSITION pos = nullptr;
        pParent->GetFirstUntransformedOffsetPosition(&pos);
        *pParent->GetNextUntransformedOffsetPtr(&pos) = untransformed;
    } else {
        pParent->AddOffsetsTail(&pt);
        POSITION pos = nullptr;
        pParent->GetLastUntransformedOffsetPosition(&pos);
        *pParent->GetPrevUntransformedOffsetPtr(&pos) = untransformed;
    }
}

// Under a text parent each stacking place keeps its reference offset: the
// children in front of the member move one place back and take the
// offset of that place; the member takes the front-most place's.
void CPage::MoveReferenceOffsetsBack(CComplexDraw* pParent, CDraw* pMember, CPoint q)
{
    std::vector<CDraw*> children; // back to front
    std::vector<POINT*> references;
    POSITION pos = pParent->GetLastChildPosition(nullptr);
    while (pos)
        children.push_back(pParent->GetPrevChild(&pos));
    POSITION ref = pParent->GetLastUntransformedOffsetPosition(nullptr);
    while (ref && references.size() < children.size())
        references.push_back(pParent->GetPrevUntransformedOffsetPtr(&ref));
    // A copy, since the loop may overwrite this very record.
    const POINT front = references.empty() ? POINT(q) : *references.back();
    bool passed = false;
    POINT previous{};
    for (size_t i = 0; i < children.size() && i < references.size(); ++i) {
        const POINT own = *references[i];
        // Front to back A B C with reference offsets 0, 10, 20 and C moving: B takes 20, A takes
        // 10 and C gets 0, so the places still read 0, 10, 20. Children behind the member are left
        // alone.
        if (passed) {
            *references[i] = previous;
            children[i]->MarkTransformed();
        }
        if (children[i] == pMember)
            passed = true;
        previous = own;
    }
    pParent->RemoveChild(pMember, 0);
    const POINT drawing = q;
    pParent->AddUntransformedOffsetHead(&front);
    pParent->AddOffsetHead(&drawing);
}

void CPage::SendToBack()
{
    // Front-most first keeps the members' order: A and C of A B C D give B D A C.
    for (CDraw* pMember : MembersFrontFirst()) {
        CComplexDraw* pParent = CComplexDraw::AsComplex(pMember->GetParent());
        CPoint q;
        if (!pParent || !FindDirectChild(pParent, pMember, q))
            continue;
        KeepOffsetsAtEnd(pParent, pMember, q, false);
        pParent->AddChildTail(q.x, q.y, pMember);
    }
}

void CPage::BringForward()
{
    // Front-most first, so that neighbours advance together: C and D of A B C D give A C D B. The
    // other way round, C would step back over D and nothing would change.
    for (CDraw* pMember : MembersFrontFirst()) {
        CComplexDraw* pParent = CComplexDraw::AsComplex(pMember->GetParent());
        if (!pParent)
            continue;
        CDraw* pFront = pParent->GetChildBefore(pMember);
        if (!pFront)
            continue; // already the front-most
        pParent->InsertChildAfter(pMember, pParent->GetChildBefore(pFront));
    }
}

void CPage::SendBackward()
{
    std::vector<CDraw*> members = MembersFrontFirst();
    // Back-most first, for the same reason as in BringForward: A and B of A B C D give C A B D.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        CDraw* pMember = *it;
        CComplexDraw* pParent = CComplexDraw::AsComplex(pMember->GetParent());
        if (!pParent)
            continue;
        CDraw* pBehind = nullptr;
        POSITION pos = pParent->GetFirstChildPosition(nullptr);
        while (pos)
            if (pParent->GetNextChild(&pos) == pMember) {
                // GetNextChild has already moved pos to the child behind; a null pos means the
                // member is the back-most and stays.
                pBehind = pos ? pParent->GetChildAt(&pos) : nullptr;
                break;
            }
        if (pBehind)
            pParent->InsertChildAfter(pMember, pBehind);
    }
}

void CPage::RefreshSelectionClones()
{
    for (POSITION pos = m_selectionGroup.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pMember = m_selectionGroup.GetNextChild(&pos);
        // A text's characters are not cloned alone: only the object counts.
        const BOOL bThisOnly = !(pMember->GetTextKind() != 0 || pMember->IsTTChar());
        if (pMember->HasClones(bThisOnly))
            pMember->InvalidateClones();
    }
}
