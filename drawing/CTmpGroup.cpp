// The selection group's membership, offsets, filling, refresh and drawing.
#include "drawing/CTmpGroup.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "drawing/CClone.h"
#include "graphictext/CTTChar.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "document/CPageViewLink.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Keeps a selection as a list of records that point to objects still held by their own parents, so
// emptying or copying it changes no drawing tree. A member's offset is relative to the selection
// offset stored in the page, and the two added give its place on the page. UpdateOffsets reads
// these values from the parents, and PushOffsetsToParents writes them back. The bulk filling
// methods link records directly, then set the parent, prepare text members and recalculate the
// bounds once, in that order. Drawing walks the parent's list instead of the records, so stacking
// is kept.
constexpr int kMouseEditingText = 67;

CPoint OffsetIn(CComplexDraw* pHost, const CDraw* pObject)
{
    // Starts at zero, so that without a host the offset is (0,0).
    POINT pt{0, 0};
    if (pHost)
        pHost->GetChildOffset(&pt, pObject);
    return CPoint(pt);
}

CPoint Minus(const CPoint& a, const CPoint& b) { return CPoint(a.x - b.x, a.y - b.y); }

} // namespace

// Drops the records only; the members stay with their parents.
CTmpGroup::~CTmpGroup() { EmptyLists(); }

// -- Helpers --

CComplexDraw* CTmpGroup::Host() const { return AsComplex(m_pParent); }

// The pointer leads into the page itself, so writing through it shifts the origin of every
// record's offset. It is null while the group has no parent or page, and callers must check for
// that.
CPoint* CTmpGroup::SelectionOffset() const
{
    CPage* pPage = m_pParent ? m_pParent->GetPage() : nullptr;
    return pPage ? &pPage->m_ptSelectionOffset : nullptr;
}

CDraw* CTmpGroup::GetSingleMember()
{
    if (GetChildCount() != 1)
        return nullptr;
    POSITION pos = GetFirstChildPosition(nullptr);
    return pos ? GetChildAt(&pos) : nullptr;
}

CComplexDraw* CTmpGroup::SingleComplex() { return AsComplex(GetSingleMember()); }

// Adds at the head, so a caller that wants to keep an order must feed it from the tail. It does
// not look for duplicates, prepare text or update the bounds; that is left to the caller. The
// count is kept here in step with the list.
void CTmpGroup::LinkHead(CDraw* pMember, const CPoint& untransformed, const CPoint& current)
{
    ChildRecord r;
    r.pChild = pMember;
    r.untransformed = untransformed;
    r.current = current;
    r.hasUntransformed = r.hasCurrent = true;
    m_records.AddHead(r);
    ++m_nChildCount;
}

// Puts a text member into edit state when the view is already in text editing. The view is found
// through m_pParent, so the parent has to be set before this is called.
void CTmpGroup::PrepareTextMember(CDraw* pMember)
{
    if (!pMember->IsTextRect())
        return;
    CPage* pPage = m_pParent ? m_pParent->GetPage() : nullptr;
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    if (!pView || !pView->HasMouseState() || pView->GetMouseState() != kMouseEditingText)
        return;
    // IsTextRect does not tell which class the object has, so the runtime class is checked before
    // each cast.
    if (pMember->IsKindOf(RUNTIME_CLASS(CTextRect)))
        static_cast<CTextRect*>(pMember)->SetEditState(1);
    else if (pMember->IsKindOf(RUNTIME_CLASS(CTextDraw)))
        static_cast<CTextDraw*>(pMember)->SetEditState(1);
}

// -- Membership and offsets --

BOOL CTmpGroup::Contains(const CDraw* pObject) const { return FindRecord(pObject) != nullptr; }

// Makes the first record that has an object the new origin. With members at (100,50) and (130,70)
// on the page, the selection offset becomes (100,50) and the current offsets (0,0) and (30,20).
// The untransformed offsets are left as they were.
void CTmpGroup::UpdateOffsets()
{
    CComplexDraw* pHost = Host();
    CPoint* pSelection = SelectionOffset();
    if (m_nChildCount == 0 || !pHost || !pSelection)
        return;
    bool head = true;
    CPoint p0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild)
            continue;
        const CPoint page = OffsetIn(pHost, r.pChild);
        if (head) {
            p0 = page;
            *pSelection = p0;
            head = false;
        }
        r.current = Minus(page, p0);
        r.hasCurrent = true;
    }
}

// Turns each current offset back into one within the member's direct parent. With the selection at
// (100,50), a current offset of (30,20) and the parent at (110,40), the member is set to (20,30).
void CTmpGroup::PushOffsetsToParents(BOOL bWithClones)
{
    CComplexDraw* pHost = Host();
    CPoint* pSelection = SelectionOffset();
    if (!pHost || !pSelection)
        return;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* pParent = r.pChild ? AsComplex(r.pChild->CDraw::GetParent()) : nullptr;
        if (!pParent)
            continue;
        const CPoint q = OffsetIn(pHost, pParent);
        const CPoint now(r.current.x - q.x + pSelection->x, r.current.y - q.y + pSelection->y);
        POINT old;
        // Read before the new offset is set, since the clones need the difference between the two.
        pParent->GetDirectChildOffset(&old, r.pChild);
        pParent->SetChildOffset(r.pChild, now.x, now.y);
        // A group's bounds depend on where its children lie; a page is left out of this.
        if (!pParent->IsPage())
            pParent->RecalcBounds(0, 0, 0);
        if (!bWithClones || !r.pChild->HasClones(FALSE))
            continue;
        // Clones shift by the same distance and do not take the same place. A clone that is itself
        // a member is skipped below, because its own record places it and it would otherwise move
        // twice.
        const CPoint move(now.x - old.x, now.y - old.y);
        POSITION c;
        r.pChild->GetFirstClonePosition(c);
        while (c) {
            CDraw* pClone = r.pChild->GetNextClone(c);
            POINT at;
            pParent->GetDirectChildOffset(&at, pClone);
            // SetChildOffset finds no clone that lies in another parent.
            if (!Contains(pClone))
                pParent->SetChildOffset(pClone, at.x + move.x, at.y + move.y);
        }
    }
}

// A member is gone when the page no longer holds it. Membership is asked
// outright: an object that stands at the page's origin is still there.
void CTmpGroup::DropRemovedMembers()
{
    CComplexDraw* pHost = Host();
    if (!pHost)
        return;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        // GetNext has already moved `pos` on, so the record at `here` can be removed without
        // breaking the walk.
        POSITION here = pos;
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild || pHost->IsOrContains(r.pChild))
            continue;
        // Copied first, because `r` refers into the record that the next line removes.
        CDraw* pGone = r.pChild;
        m_records.RemoveAt(here);
        --m_nChildCount;
        ForgetReshapeChild(pGone);
    }
}

void CTmpGroup::AddMembersClones()
{
    CComplexDraw* pHost = Host();
    CPoint* pSelection = SelectionOffset();
    if (!pHost || !pSelection)
        return;
    // The members are gathered first, as the loop below adds to the same list. Clones added there
    // are not searched for clones of their own.
    std::vector<CDraw*> members;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            members.push_back(p);
    }
    for (CDraw* pMember : members) {
        if (!pMember->HasClones(FALSE))
            continue;
        POSITION c;
        pMember->GetFirstClonePosition(c);
        while (c) {
            CDraw* pClone = pMember->GetNextClone(c);
            if (Contains(pClone))
                continue;
            const POINT at = Minus(OffsetIn(pHost, pClone), *pSelection);
            AddOffsetsHead(&at);
            AddChildHead(at.x, at.y, pClone);
        }
    }
}

void CTmpGroup::AddMembersChildren()
{
    CComplexDraw* pHost = Host();
    CPoint* pSelection = SelectionOffset();
    if (!pHost || !pSelection)
        return;
    // Toward the head: the children added at the head are visited later in
    // the same walk, so nested groups open up too.
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        CDraw* pMember = m_records.GetPrev(pos).pChild;
        // Groups of several children and tree diagrams are opened; the group itself stays a member
        // beside its children.
        if (!pMember || !(pMember->HasSeveralChildren() || pMember->IsTreeDiagram()))
            continue;
        CComplexDraw* pGroup = AsComplex(pMember);
        if (!pGroup)
            continue;
        for (POSITION c = pGroup->GetFirstChildPosition(nullptr); c;) {
            CDraw* pChild = pGroup->GetNextChild(&c);
            if (Contains(pChild))
                continue;
            const CPoint at = Minus(OffsetIn(pHost, pChild), *pSelection);
            LinkHead(pChild, at, at);
            // The walk had run out at the head, so it resumes at the child just added. For a lone
            // group with children A and B, A is linked and becomes `pos`, then B goes before it,
            // and the walk visits A and then B.
            if (!pos)
                pos = m_records.GetHeadPosition();
        }
    }
}

// -- Filling --

void CTmpGroup::SelectAllOf(CComplexDraw* pSource)
{
    if (m_nChildCount > 0)
        EmptyLists();
    // A null or childless source leaves the selection empty.
    if (!pSource || pSource->GetChildCount() == 0)
        return;
    CDraw* pParent = pSource->CDraw::GetParent();
    CComplexDraw* pHost = AsComplex(pParent);
    CPage* pPage = pParent ? pParent->GetPage() : nullptr;
    bool first = true;
    CPoint p0;
    // From last to first, so that linking at the head gives the source's own order. The child
    // visited first, the source's last, supplies the origin.
    for (POSITION pos = pSource->GetLastChildPosition(nullptr); pos;) {
        CDraw* pChild = pSource->GetPrevChild(&pos);
        const CPoint page = OffsetIn(pHost, pChild);
        if (first) {
            p0 = page;
            if (pPage)
                pPage->m_ptSelectionOffset = p0;
            first = false;
        }
        const CPoint at = Minus(page, p0);
        LinkHead(pChild, at, at);
    }
    // Comes before the loop below, which needs the parent to find the page and its view.
    CComplexDraw::SetParent(pParent);
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            PrepareTextMember(p);
    }
    // One bounds pass for all members instead of one per member.
    RecalcBounds(0, 0, 1);
}

void CTmpGroup::CopyFrom(CTmpGroup* pSource, BOOL bReverse)
{
    // Must come before the emptying, or copying a group onto itself would lose its members.
    if (pSource == this)
        return;
    if (m_nChildCount > 0)
        EmptyLists();
    if (!pSource)
        return;
    const RecordList& from = pSource->m_records;
    // Linking at the head reverses the direction of the walk: from the tail the order is kept,
    // from the head it is turned round.
    POSITION pos = bReverse ? from.GetHeadPosition() : from.GetTailPosition();
    while (pos) {
        const ChildRecord& r = bReverse ? from.GetNext(pos) : from.GetPrev(pos);
        if (r.pChild)
            LinkHead(r.pChild, r.untransformed, r.current);
    }
    CComplexDraw::SetParent(pSource->m_pParent);
    for (POSITION p = m_records.GetHeadPosition(); p;) {
        if (CDraw* pMember = m_records.GetNext(p).pChild)
            PrepareTextMember(pMember);
    }
    RecalcBounds(0, 0, 1);
}

// Members go grouped by parent, parents in ascending address order, and
// within a parent in the reverse of its list order; flag 0 then reverses the
// whole. Each parent's list is read once, so the sort stays n log n.
void CTmpGroup::SortByStackingOrder(int flag)
{
    // Holds copies of what the sort needs, because CopyFrom empties this group's records before
    // refilling them.
    struct Entry {
        CDraw* pMember;
        CPoint current;
        CDraw* pParent;
        size_t rank; // place in the parent's list from the head; SIZE_MAX when absent
    };
    std::vector<Entry> entries;
    std::unordered_map<CDraw*, std::unordered_map<const CDraw*, size_t>> ranks;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild)
            continue;
        CDraw* pParent = r.pChild->CDraw::GetParent();
        // `added` is true the first time a parent turns up, so its children are numbered once,
        // however many members it has.
        auto [it, added] = ranks.try_emplace(pParent);
        if (added) {
            if (CComplexDraw* pList = AsComplex(pParent)) {
                size_t i = 0;
                for (POSITION c = pList->GetFirstChildPosition(nullptr); c;)
                    it->second.emplace(pList->GetNextChild(&c), i++);
            }
        }
        const auto found = it->second.find(r.pChild);
        entries.push_back({r.pChild, r.current, pParent,
                           found == it->second.end() ? SIZE_MAX : found->second});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Compared as integers, since `<` on pointers to unrelated objects has no specified order.
        const auto pa = reinterpret_cast<uintptr_t>(a.pParent);
        const auto pb = reinterpret_cast<uintptr_t>(b.pParent);
        if (pa != pb)
            return pa < pb;
        // Members missing from the list sort as lying beyond its tail.
        return a.rank > b.rank;
    });

    // Linked from the back, so `sorted` has the order of `entries`. For a parent listing A, B, C
    // that is C, B, A, and flag 0 turns it into A, B, C. Both offsets are taken from the current
    // one, so earlier untransformed values do not survive a sort.
    CTmpGroup sorted;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        sorted.LinkHead(it->pMember, it->current, it->current);
    // CopyFrom takes the parent from its source, so the temporary group needs it too.
    sorted.CComplexDraw::SetParent(m_pParent);
    CopyFrom(&sorted, flag == 0);
}

// -- Refresh --

void CTmpGroup::RefreshObject(CComplexDraw* pObject)
{
    CDraw* pParent = pObject->CDraw::GetParent();
    CPage* pPage = pParent ? pParent->GetPage() : nullptr;
    pObject->RecalcBounds(0, 0, 1);
    CRect rect;
    pObject->GetRect(&rect);
    CDraw* pSingle = nullptr;
    if (pObject->GetChildCount() == 1) {
        POSITION pos = pObject->GetFirstChildPosition(nullptr);
        pSingle = pos ? pObject->GetChildAt(&pos) : nullptr;
    }
    // A lone object with a gradient or ray fill also has its gradient point redrawn, which may lie
    // outside its bounds. A point at (50,0) adds the area from (40,-10) to (60,10).
    if (!rect.IsRectEmpty() && pSingle) {
        CSettings s;
        pSingle->GetSettings(&s);
        if (s.m_fillKind == kFillGradient || s.m_fillKind == kFillRays) {
            const CPoint g = s.m_gradientPoint;
            rect.UnionRect(rect, CRect(g.x - 10, g.y - 10, g.x + 10, g.y + 10));
        }
    }
    if (!pPage)
        return;
    // The bounds are relative to the selection, while the view is given page coordinates.
    rect.OffsetRect(pPage->m_ptSelectionOffset);
    if (CPageViewLink* pView = pPage->GetView())
        pView->InvalidateDocRect(rect, TRUE, 0);
}

// -- Drawing --

// Members are painted as their parent stacks them, at their offsets in it.
void CTmpGroup::Draw(int, int, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                     UINT mode, COLORREF, INT_PTR)
{
    CComplexDraw* pParent = AsComplex(m_pParent);
    // Counts the members still to be painted, so the walk can stop once the last one is found.
    int n = m_nChildCount;
    if (!pParent || n == 0)
        return;
    std::unordered_set<const CDraw*> members;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (const CDraw* p = m_records.GetNext(pos).pChild)
            members.insert(p);
    }
    // From the tail to the head, so the head of the parent's list is painted last and ends up on
    // top.
    for (POSITION pos = pParent->GetLastChildPosition(nullptr); pos && n > 0;) {
        // Read before GetPrevChild, which moves `pos` to another child.
        const POINT o = *pParent->GetOffsetPtrAt(&pos);
        CDraw* pChild = pParent->GetPrevChild(&pos);
        if (!members.count(pChild))
            continue;
        --n;
        // The extra pass for an extrusion comes first, so the object's normal pass is painted over
        // it.
        if (pChild->HasExtrusion()) {
            if (CTTChar* pChar = pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr)
                pChar->DrawGlyph(o.x, o.y, pDC, zoom, xOrigin, yOrigin, clip, 0x20, 1,
                                 0x02000000, 0);
            else
                pChild->Draw(o.x, o.y, pDC, zoom, xOrigin, yOrigin, clip, 0x20, 0, 0);
        }
        pChild->Draw(o.x, o.y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, 0);
    }
}

// -- Operations the selection adds --

void CTmpGroup::EmptyLists()
{
    m_records.RemoveAll();
    m_nChildCount = 0;
    // These refer to members of the list just emptied and must not outlast it.
    m_pReshapeChild = m_pReshapeCandidate = nullptr;
}

void CTmpGroup::MoveMembers(int dx, int dy)
{
    // Works on a copy of the pointers, so the loop does not depend on the records staying
    // unchanged during MoveChild. The stored offsets are not adjusted here; UpdateOffsets reads
    // them anew.
    std::vector<CDraw*> members;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            members.push_back(p);
    }
    for (CDraw* p : members) {
        if (CComplexDraw* pParent = AsComplex(p->CDraw::GetParent()))
            pParent->MoveChild(p, dx, dy);
    }
}

void CTmpGroup::DrawMembersFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                                    int handlesMode)
{
    if (pDC && GetChildCount() > 0)
        DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, TRUE, handlesMode);
}

void CTmpGroup::EraseAndDeselect(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                                 BOOL bDeselectMembers)
{
    if (m_nSelected == 1) {
        const int handles = AppEditMode() == EditMode::Selection ? 1 : 0;
        DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, TRUE, handles);
    }
    // Cleared so that a second call does not draw the tracker again.
    m_nSelected = 0;
    if (!bDeselectMembers)
        return;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            p->Deselect(x, y, bDeselectMembers);
    }
}

BOOL CTmpGroup::HasLoneGroupMember()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        CDraw* pParent = p ? p->CDraw::GetParent() : nullptr;
        // A parent that is not a page and does not have several children is a group holding just
        // this member; one such case is enough.
        if (pParent && !pParent->IsPage() && !pParent->HasSeveralChildren())
            return TRUE;
    }
    return FALSE;
}

void CTmpGroup::HideMemberCarets()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (p && p->GetTextKind() != 0 && p->IsKindOf(RUNTIME_CLASS(CTextDraw)))
            static_cast<CTextDraw*>(p)->RemoveCaret();
    }
}
