/*
 * Moves a set of objects between a parent and a group object, in either direction. The constructor
 * builds the group or finds the recorded one, and notes its place and the object before it;
 * PutGroupIn and TakeGroupOut are opposites, and Do and Undo pick one by m_bGroup. The group keeps
 * its child list while it is off the page, which lets PutGroupIn find the children again.
 * m_bOwnsGroup follows the group's moves and decides whether the destructor deletes it.
 */
#include "undo/CGroupTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "text/CTextDraw.h"
#include "document/CPageViewLink.h"

#include <vector>

namespace {

void SetIdle(CPage* pPage)
{
    if (CPageViewLink* pView = pPage->GetView())
        pView->SetMouseState(CPageViewLink::kMouseIdle);
}

std::vector<CDraw*> ChildrenOf(CComplexDraw* pGroup)
{
    std::vector<CDraw*> children;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        children.push_back(pGroup->GetNextChild(&pos));
    return children;
}

// The untransformed offset in pParent's record of pChild, or null.
POINT* UntransformedOffsetIn(CComplexDraw* pParent, const CDraw* pChild)
{
    for (POSITION pos = pParent->GetFirstChildPosition(nullptr); pos;) {
        // GetNextChild moves pos on, so the position of the child being tested is kept for the
        // offset lookup.
        POSITION at = pos;
        if (pParent->GetNextChild(&pos) == pChild)
            return pParent->GetNextUntransformedOffsetPtr(&at);
    }
    return nullptr;
}

} // namespace

CGroupTask::CGroupTask(CTavixDoc* pDoc, BOOL bGroup)
    : CTaskTmpGroupZorder(pDoc, TRUE), m_bGroup(bGroup), m_bOwnsGroup(bGroup)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (bGroup) {
        BuildGroup(pPage);
        return;
    }
    // Ungrouping works on the last recorded object only; if that is no complex object or has no
    // complex parent, the rest of the setup is skipped.
    POSITION pos = m_savedSelection.GetLastChildPosition(nullptr);
    m_pGroup = pos ? CComplexDraw::AsComplex(m_savedSelection.GetChildAt(&pos)) : nullptr;
    CComplexDraw* pParent = m_pGroup ? CComplexDraw::AsComplex(m_pGroup->GetParent()) : nullptr;
    if (!pParent)
        return;
    m_pGroupPredecessor = pParent->GetChildBefore(m_pGroup);
    pParent->GetDirectChildOffset(&m_ptGroupOrigin, m_pGroup);
    KeepUntransformedPlace(m_pGroup);
}

void CGroupTask::KeepUntransformedPlace(CDraw* pObject)
{
    CDraw* pParent = pObject->CDraw::GetParent();
    CComplexDraw* pHost = CComplexDraw::AsComplex(pParent);
    if (const POINT* pAt = pHost ? UntransformedOffsetIn(pHost, pObject) : nullptr)
        m_untransformedPlaces.push_back({pObject, pParent, CPoint(*pAt)});
}

// Only where the object is back in the parent it had.
void CGroupTask::RestoreUntransformedPlaces()
{
    for (const UntransformedPlace& place : m_untransformedPlaces) {
        CComplexDraw* pHost = CComplexDraw::AsComplex(place.pParent);
        if (place.pObject->CDraw::GetParent() != place.pParent || !pHost)
            continue;
        if (POINT* pAt = UntransformedOffsetIn(pHost, place.pObject))
            *pAt = place.at;
    }
}

// Until Do the objects stay in their parents, and after an ungroup they
// belong to the page (a later task may have deleted some): only the group's
// lists refer to them, so they are dropped untouched before the group goes.
CGroupTask::~CGroupTask()
{
    if (!m_bOwnsGroup || !m_pGroup)
        return;
    m_pGroup->ForgetAllChildren();
    delete m_pGroup;
}

// The group takes the place of the front-most selected object; its
// children keep their order and their offsets relative to that object.
void CGroupTask::BuildGroup(CPage* pPage)
{
    m_savedSelection.SortByStackingOrder(0);
    m_pGroup = new CComplexDraw;
    // The parent is set although the group is not yet among its children: PutGroupIn finds the
    // page through it.
    m_pGroup->SetParent(pPage);
    bool first = true;
    for (POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = m_savedSelection.GetNextChild(&pos);
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
        if (!pParent)
            continue;
        POINT offset{0, 0};
        pParent->GetChildOffset(&offset, pObject);
        if (first) {
            m_pGroupPredecessor = pParent->GetChildBefore(pObject);
            m_ptGroupOrigin = offset;
            first = false;
        } else if (pObject == m_pGroupPredecessor) {
            // The predecessor is itself going into the group, so it cannot mark the place. With P,
            // Q, R in the parent and Q and R selected, R gives Q, then Q gives P.
            m_pGroupPredecessor = pParent->GetChildBefore(pObject);
        }
        KeepUntransformedPlace(pObject);
        // With the first object at (100, 50), one at (130, 40) is stored at (30, -10) and the
        // first at (0, 0).
        const POINT at{offset.x - m_ptGroupOrigin.x, offset.y - m_ptGroupOrigin.y};
        m_pGroup->AddOffsetsTail(&at);
        m_pGroup->AddChildTail(at.x, at.y, pObject);
    }
    m_pGroup->RecalcBounds(0, 0, 0);
    CRect rc;
    m_pGroup->GetRect(&rc);
    m_pGroup->SetGradientPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    m_pGroup->DetectYearCalendar();
}

void CGroupTask::RemoveCaret()
{
    if (m_pGroup->GetTextKind() != 0 && m_pGroup->IsKindOf(RUNTIME_CLASS(CTextDraw)))
        static_cast<CTextDraw*>(m_pGroup)->RemoveCaret();
}

void CGroupTask::PutGroupIn(CTavixDoc* pDoc)
{
    m_pGroup->UpdateUI(0);
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    m_bOwnsGroup = FALSE;
    RemoveCaret();
    const std::vector<CDraw*> children = ChildrenOf(m_pGroup);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CDraw* pChild = *it;
        CComplexDraw* pParent = CComplexDraw::AsComplex(pChild->GetParent());
        // The child leaves its old parent's list before SetParent, which would lose the way to
        // that parent; otherwise it would be listed in both.
        if (pParent && pParent != m_pGroup)
            pParent->RemoveChild(pChild, 0);
        pChild->SetParent(m_pGroup);
    }
    CComplexDraw* pParent = CComplexDraw::AsComplex(m_pGroup->GetParent());
    const POINT at = m_ptGroupOrigin;
    // Offset and child go in as a pair at the head; InsertChildAfter then moves the group to its
    // recorded place in the stacking order.
    pParent->AddOffsetsHead(&at);
    pParent->AddChildHead(at.x, at.y, m_pGroup);
    pParent->InsertChildAfter(m_pGroup, m_pGroupPredecessor);
    if (!m_bGroup)
        RestoreUntransformedPlaces();
    m_pGroup->RecalcBounds(0, 0, 0);
    pPage->SelectObject(m_pGroup, FALSE);
    RefreshPageSelection(pDoc);
    SetIdle(pPage);
    RefreshContextBars(pDoc);
    m_pGroup->UpdateUI(1);
}

// The children take the group's place in the stacking order, in their
// order inside the group, and become the selection.
void CGroupTask::TakeGroupOut(CTavixDoc* pDoc)
{
    m_pGroup->UpdateUI(0);
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    m_bOwnsGroup = TRUE;
    CComplexDraw* pParent = CComplexDraw::AsComplex(m_pGroup->GetParent());
    POINT groupAt{0, 0};
    // Read afresh rather than taken from m_ptGroupOrigin, so the children land where the group is
    // now.
    pParent->GetDirectChildOffset(&groupAt, m_pGroup);
    RemoveCaret();
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    CDraw* pRunning = m_pGroupPredecessor;
    for (CDraw* pChild : ChildrenOf(m_pGroup)) {
        POINT at{0, 0};
        m_pGroup->GetDirectChildOffset(&at, pChild);
        // A child at (30, -10) in a group at (100, 50) goes back to (130, 40).
        at.x += groupAt.x;
        at.y += groupAt.y;
        pParent->AddOffsetsHead(&at);
        pParent->AddChildHead(at.x, at.y, pChild);
        pChild->SetParent(pParent);
        const POINT origin{0, 0};
        pSelection->AddOffsetsHead(&origin);
        pSelection->AddChildHead(0, 0, pChild);
        pParent->InsertChildAfter(pChild, pRunning);
        // Each child becomes the mark for the next: after P, children A and B end as P, A, B.
        pRunning = pChild;
    }
    pParent->RemoveChild(m_pGroup, 0);
    // Only when a grouping is undone do the recorded places belong to the children; for an
    // ungrouping they belong to the group, and PutGroupIn restores them.
    if (m_bGroup)
        RestoreUntransformedPlaces();
    pSelection->UpdateOffsets();
    pSelection->SetSelected(1);
    for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos;)
        pSelection->GetNextChild(&pos)->SetSelected(1);
    RefreshPageSelection(pDoc);
    SetIdle(pPage);
    RefreshContextBars(pDoc);
    pSelection->UpdateUI(1);
}

void CGroupTask::Do(CTavixDoc* pDoc)
{
    if (m_bGroup)
        PutGroupIn(pDoc);
    else
        TakeGroupOut(pDoc);
}

void CGroupTask::Undo(CTavixDoc* pDoc)
{
    if (m_bGroup)
        TakeGroupOut(pDoc);
    else
        PutGroupIn(pDoc);
    // The group is moved in or out first, because the recorded selection and stacking order
    // describe the objects as they stood in their former parents.
    RestoreSelectionAndClones(pDoc, TRUE);
    RestoreZorder();
    RefreshPageSelection(pDoc);
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
}

const char* CGroupTask::GetName() { return LoadName(m_bGroup ? 51488 : 51489); }
