// How the selection answers the page-object contract: with exactly one
// member the call goes to it unchanged, so a single selected object answers
// as itself; otherwise the composite's form runs on the selection or a fixed
// answer is given. Reshape operations exist on composites only: a single
// member that is not one gets the neutral answer.
#include "drawing/CTmpGroup.h"

#include "document/CAppState.h"
#include "drawing/SelectionRules.h"
#include "text/CTextRect.h"
#include "undo/CUndoServices.h"

#include <vector>

namespace {

// Picks the handlesMode argument for DrawTracker: 1 in selection edit mode, 0 in every other mode.
int HandlesMode()
{
    return AppEditMode() == EditMode::Selection ? 1 : 0;
}

} // namespace

// -- Drawing and geometry --

BOOL CTmpGroup::IsOrContains(const CDraw* pObject)
{
    if (CDraw* p = GetSingleMember())
        return p->IsOrContains(pObject);
    return CComplexDraw::IsOrContains(pObject);
}

// Draws nothing during a batch update. A single member draws its own tracker; an empty selection
// or one with several members gets CDraw's form, named explicitly so that the composite's version
// is skipped.
void CTmpGroup::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                            BOOL bXor, int handlesMode)
{
    if (InBatchUpdate())
        return;
    if (CDraw* p = GetSingleMember()) {
        // The member draws relative to its own record, so the head record's current offset is
        // added to the selection's position: x = 100 with an offset of 20 draws the member's
        // tracker at 120.
        const CPoint o = m_records.GetHead().current;
        p->DrawTracker(x + o.x, y + o.y, pDC, zoom, xOrigin, yOrigin, bXor, handlesMode);
        return;
    }
    CDraw::DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, bXor, handlesMode);
}

// Only a single member has an overlay; with none or several nothing is drawn.
void CTmpGroup::DrawOverlay(int x, int y, CDC* pDC, double zoom, int a, int b, int c)
{
    if (CDraw* p = GetSingleMember()) {
        const CPoint o = m_records.GetHead().current;
        p->DrawOverlay(x + o.x, y + o.y, pDC, zoom, a, b, c);
    }
}

BOOL CTmpGroup::HitTest(POINT pt, double zoom)
{
    if (CDraw* p = GetSingleMember())
        return p->HitTest(pt, zoom);
    return CDraw::HitTest(pt, zoom);
}

void CTmpGroup::GetRect(RECT* pRect)
{
    if (CDraw* p = GetSingleMember())
        p->GetRect(pRect);
    else
        CDraw::GetRect(pRect);
}

// The tracker is drawn in XOR mode, so a second identical drawing removes it. The old one must
// therefore go while m_nSelected still holds the old state, and h is read once so that both
// drawings use the same handles. State 1 to 0 draws once (erase), 0 to 1 draws once (show), and 1
// to 1 does both.
void CTmpGroup::Select(int state, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                       BOOL bDraw)
{
    const int h = HandlesMode();
    if (m_nSelected == 1 && bDraw)
        DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, TRUE, h);
    m_nSelected = state;
    if (state == 1 && bDraw)
        DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, TRUE, h);
    // Members are always marked selected, whatever state the selection takes.
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            p->Select(1, 0, 0, nullptr, 1.0, 0, 0, TRUE);
    }
}

// Runs in a fixed order: lay out the surroundings as if the wrapping members did not wrap,
// transform, write the offsets back to the parents, then wrap again. The last step needs the
// pushed offsets, or the texts would flow around the old places.
void CTmpGroup::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    // The wrapping members are gathered in a pass of their own, so no reflow runs while the
    // records are being walked, and the same set is used again after the transformation.
    std::vector<CDraw*> wrapping;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (p && p->GetWrapMode() != 0)
            wrapping.push_back(p);
    }
    for (CDraw* p : wrapping)
        p->ReflowWithoutWrap();
    CComplexDraw::Transform(op, bAboutCentre, bRecord, bRelayout);
    // The composite's transformation works on the selection's own records; this carries the result
    // into the members' real parents. TRUE lets clones outside the selection follow.
    PushOffsetsToParents(TRUE);
    CDraw* pSingle = GetSingleMember();
    // The IsKindOf test guards the static_cast below: IsTextRect is a virtual query that says
    // nothing certain about the class.
    if (pSingle && pSingle->IsTextRect() && bRelayout && pSingle->IsKindOf(RUNTIME_CLASS(CTextRect))) {
        if (CNewBlock* pBlock = static_cast<CTextRect*>(pSingle)->GetBlock())
            pBlock->ReflowAll();
    }
    for (CDraw* p : wrapping) {
        p->RecalcBounds(0, 0, 1);
        p->ReflowWrappedTexts();
    }
}

CDraw* CTmpGroup::Clone()
{
    if (CDraw* p = GetSingleMember())
        return p->Clone();
    return CComplexDraw::Clone();
}

// With one member the answer is that member's parent; otherwise it is the selection's own
// m_pParent, which CanGroup relies on.
CDraw* CTmpGroup::GetParent()
{
    if (CDraw* p = GetSingleMember())
        return p->GetParent();
    return m_pParent;
}

// With exactly one member the call reaches the member and leaves the selection's own m_pParent
// alone. To attach the selection itself, call it while the selection is empty or holds several
// members.
void CTmpGroup::SetParent(CDraw* pParent)
{
    if (CDraw* p = GetSingleMember())
        p->SetParent(pParent);
    else
        CDraw::SetParent(pParent);
}

int CTmpGroup::HitTestHandle(int x, int y, double zoom, BOOL bAlternative)
{
    if (CDraw* p = GetSingleMember())
        return p->HitTestHandle(x, y, zoom, bAlternative);
    return CDraw::HitTestHandle(x, y, zoom, bAlternative);
}

// -- Style --

BOOL CTmpGroup::GetSettings(CSettings* pSettings)
{
    if (CDraw* p = GetSingleMember())
        p->GetSettings(pSettings);
    else
        CComplexDraw::GetSettings(pSettings);
    // The result is TRUE on both paths; the member's own return value is dropped.
    return TRUE;
}

void CTmpGroup::ApplySettings(CSettings settings, int group, BOOL bToChildren)
{
    if (CDraw* p = GetSingleMember()) {
        p->ApplySettings(std::move(settings), group, bToChildren);
        // The mark is set only on the single-member path, after the settings are applied, and not
        // while the view is suspended.
        if (!AppViewSuspended())
            p->SetManagerMark(kManagerLook);
        return;
    }
    CComplexDraw::ApplySettings(std::move(settings), group, bToChildren);
}

void CTmpGroup::SetColors(COLORREF fill, COLORREF second)
{
    if (CDraw* p = GetSingleMember())
        p->SetColors(fill, second);
    else
        CComplexDraw::SetColors(fill, second);
}

void CTmpGroup::SetFillKind(int kind, int style)
{
    if (CDraw* p = GetSingleMember())
        p->SetFillKind(kind, style);
    else
        CComplexDraw::SetFillKind(kind, style);
}

// -- Kind queries: the single member's answer, else nothing --

template <class R>
R CTmpGroup::AskSingle(R (CDraw::*query)(), R otherwise)
{
    // Calling through the member pointer still dispatches virtually, so the member's override
    // answers. The fallback serves both an empty selection and several members. R is deduced from
    // both arguments, so the fallback must have exactly the query's return type; FALSE fits
    // because BOOL is an int.
    CDraw* p = GetSingleMember();
    return p ? (p->*query)() : otherwise;
}

int CTmpGroup::GetTextKind() { return AskSingle(&CDraw::GetTextKind, 0); }

BOOL CTmpGroup::IsWWBlock() { return AskSingle(&CDraw::IsWWBlock, FALSE); }

BOOL CTmpGroup::IsTextRect() { return AskSingle(&CDraw::IsTextRect, FALSE); }

BOOL CTmpGroup::IsCell() { return AskSingle(&CDraw::IsCell, FALSE); }

int CTmpGroup::GetTableKind() { return AskSingle(&CDraw::GetTableKind, 0); }

BOOL CTmpGroup::IsTreeDiagram() { return AskSingle(&CDraw::IsTreeDiagram, FALSE); }

BOOL CTmpGroup::IsTTChar() { return AskSingle(&CDraw::IsTTChar, FALSE); }

BOOL CTmpGroup::IsTTSymbol() { return AskSingle(&CDraw::IsTTSymbol, FALSE); }

BOOL CTmpGroup::IsFigure()
{
    if (CDraw* p = GetSingleMember())
        return p->IsFigure();
    return CComplexDraw::IsFigure();
}

BOOL CTmpGroup::HasSeveralChildren() { return AskSingle(&CDraw::HasSeveralChildren, FALSE); }

// Grouping needs at least two members, none of them a clone, all children of the same parent. An
// empty selection passes through the loop untouched and is refused by the count.
BOOL CTmpGroup::CanGroup()
{
    CDraw* pParent = GetParent();
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        // The qualified call reads the parent through CDraw's own version, bypassing any override
        // such as the one in this class that answers for a member.
        if (p && (p->IsClone() != 0 || p->CDraw::GetParent() != pParent))
            return FALSE;
    }
    if (m_nChildCount < 2)
        return FALSE;
    return !HasClones(FALSE);
}

// The union of the members' masks: 1 and 4 give 5, and an empty selection gives 0. A single member
// needs no special case, since OR with 0 leaves its mask unchanged.
int CTmpGroup::GetHandleMask()
{
    int mask = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            mask |= p->GetHandleMask();
    }
    return mask;
}

BOOL CTmpGroup::IsPicture() { return AskSingle(&CDraw::IsPicture, FALSE); }

BOOL CTmpGroup::IsClone()
{
    if (CDraw* p = GetSingleMember())
        return p->IsClone();
    return CComplexDraw::IsClone();
}

// -- Reshaping: the single member's, else the composite forms --

void CTmpGroup::BuildExtrusion(const CExtrusionParams* pParams)
{
    SelectionBuildExtrusion(*this, pParams);
}

void CTmpGroup::GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent,
                                   int* pFixedPoint, COLORREF* pShadowColor, int* pType)
{
    SelectionGetExtrusionValues(*this, pDepth, pHeight, pPercent, pFixedPoint, pShadowColor,
                                pType);
}

void CTmpGroup::RemoveExtrusion() { SelectionRemoveExtrusion(*this); }

void CTmpGroup::DiscardExtrusionObject() { SelectionDiscardExtrusionObject(*this); }

BOOL CTmpGroup::ReflowWithoutWrap() { return SelectionReflowWithoutWrap(*this); }

int CTmpGroup::GetReshapeState()
{
    if (CDraw* p = GetSingleMember())
        return p->GetReshapeState();
    return CComplexDraw::GetReshapeState();
}

void CTmpGroup::SetFigureMode(int mode)
{
    // Two tests are needed here and in the reshape operations below. SingleComplex alone gives
    // null both for a lone member that is no composite and for several members; only the latter
    // may fall through to the group's form.
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->SetFigureMode(mode);
        return;
    }
    CComplexDraw::SetFigureMode(mode);
}

// delta is passed by reference down to whichever form runs, so a change made there reaches the
// caller; with a lone member that is no composite it stays as it was.
void CTmpGroup::MoveSelectedPoints(POINT& delta, int value, int x, int y, CDC* pDC, double zoom,
                                  int xOrigin, int yOrigin, BOOL bControl)
{
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->MoveSelectedPoints(delta, value, x, y, pDC, zoom, xOrigin, yOrigin, bControl);
        return;
    }
    CComplexDraw::MoveSelectedPoints(delta, value, x, y, pDC, zoom, xOrigin, yOrigin, bControl);
}

void CTmpGroup::SelectPoint(int index, int x, int y, CDC* pDC, double zoom, int xOrigin,
                                  int yOrigin, CPageViewLink* pView)
{
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->SelectPoint(index, x, y, pDC, zoom, xOrigin, yOrigin, pView);
        return;
    }
    CComplexDraw::SelectPoint(index, x, y, pDC, zoom, xOrigin, yOrigin, pView);
}

void CTmpGroup::SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin, int yOrigin,
                                   CPageViewLink* pView)
{
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->SelectPointsInRect(rc, x, y, zoom, xOrigin, yOrigin, pView);
        return;
    }
    CComplexDraw::SelectPointsInRect(rc, x, y, zoom, xOrigin, yOrigin, pView);
}

void CTmpGroup::SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                                CPageViewLink* pView)
{
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->SelectAllPoints(x, y, zoom, xOrigin, yOrigin, pView);
        return;
    }
    CComplexDraw::SelectAllPoints(x, y, zoom, xOrigin, yOrigin, pView);
}

int CTmpGroup::FindPointAt(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                                   int yOrigin)
{
    if (GetSingleMember()) {
        CComplexDraw* p = SingleComplex();
        // No point is reported as -1, not 0.
        return p ? p->FindPointAt(xPoint, yPoint, x, y, zoom, xOrigin, yOrigin) : -1;
    }
    return CComplexDraw::FindPointAt(xPoint, yPoint, x, y, zoom, xOrigin, yOrigin);
}

BOOL CTmpGroup::PickInsertionPoint(int xPoint, int yPoint, int x, int y, double zoom,
                                      int xOrigin, int yOrigin, CDC* pDC)
{
    if (GetSingleMember()) {
        CComplexDraw* p = SingleComplex();
        return p ? p->PickInsertionPoint(xPoint, yPoint, x, y, zoom, xOrigin, yOrigin, pDC)
                 : FALSE;
    }
    return CComplexDraw::PickInsertionPoint(xPoint, yPoint, x, y, zoom, xOrigin, yOrigin, pDC);
}

void CTmpGroup::DeselectAllPoints(CDC* pDC)
{
    // Runs before the branches, so it also happens when the lone member is no composite and no
    // points are deselected.
    UpdateUI(FALSE);
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->DeselectAllPoints(pDC);
        return;
    }
    CComplexDraw::DeselectAllPoints(pDC);
}

// Unlike the operations above, no branch returns early: the bounds are recomputed in every case,
// because ending a reshape can change the extent of what is selected.
void CTmpGroup::EndReshape()
{
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->EndReshape();
    } else {
        CComplexDraw::EndReshape();
    }
    RecalcBounds(0, 0, 1);
}

// Recomputes the bounds after the command on every path, as EndReshape does.
void CTmpGroup::ReshapeCommand(int code, CDC* pDC)
{
    if (GetSingleMember()) {
        if (CComplexDraw* p = SingleComplex())
            p->ReshapeCommand(code, pDC);
    } else {
        CComplexDraw::ReshapeCommand(code, pDC);
    }
    RecalcBounds(0, 0, 1);
}

int CTmpGroup::GetOutlinePartCount()
{
    if (GetSingleMember()) {
        CComplexDraw* p = SingleComplex();
        return p ? p->GetOutlinePartCount() : 0;
    }
    return CComplexDraw::GetOutlinePartCount();
}

BOOL CTmpGroup::IsTangentPointSelected()
{
    if (GetSingleMember()) {
        CComplexDraw* p = SingleComplex();
        return p ? p->IsTangentPointSelected() : FALSE;
    }
    return CComplexDraw::IsTangentPointSelected();
}

// Gives null when the lone member is no composite, so callers must be ready for it.
CFigure* CTmpGroup::ApplyReshape(CFigure* pFigure, int dx, int dy)
{
    if (GetSingleMember()) {
        CComplexDraw* p = SingleComplex();
        return p ? p->ApplyReshape(pFigure, dx, dy) : nullptr;
    }
    return CComplexDraw::ApplyReshape(pFigure, dx, dy);
}

// -- The member list --

void CTmpGroup::AddChildHead(int x, int y, CDraw* pChild)
{
    AddMemberHeadKeepBounds(x, y, pChild);
    // Must follow the linking, so that the new member is counted in the bounds.
    RecalcBounds(x, y, 1);
}

// A head record without a child is a slot whose offsets the caller has prepared; it is filled in
// place and x, y are ignored. If the list is empty or the head is taken, a new record is made from
// x, y. So a slot prepared with (30, 40) keeps those offsets even when called with (0, 0). pChild
// must not be null: it would be counted while the slot still looked free. Duplicates are not
// checked for.
void CTmpGroup::AddMemberHeadKeepBounds(int x, int y, CDraw* pChild)
{
    POSITION pos = m_records.GetHeadPosition();
    if (!pos || m_records.GetAt(pos).pChild) {
        const POINT pt{x, y};
        AddOffsetsHead(&pt);
        // The head has to be read again: the old position is null or names the previous member,
        // whose record would be overwritten.
        pos = m_records.GetHeadPosition();
    }
    ChildRecord& r = m_records.GetAt(pos);
    r.pChild = pChild;
    r.hasCurrent = r.hasUntransformed = true;
    // Kept by hand in step with the records; CanGroup decides on this count.
    ++m_nChildCount;
}

// The transformation is moved into at most one of the two calls. A lone member that is no
// composite takes neither branch, so nothing is set.
void CTmpGroup::SetGroupTransform(CTransformator transform)
{
    if (CComplexDraw* p = SingleComplex())
        p->SetGroupTransform(std::move(transform));
    else if (!GetSingleMember())
        CComplexDraw::SetGroupTransform(std::move(transform));
}
