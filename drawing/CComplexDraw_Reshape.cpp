// Reshaping a group of figures: the composite passes the point editing of
// the view on to its figure children, each in its own frame (the point less the
// child's offset, the position plus it), and remembers the child being
// worked on (the reshape child) and the one whose point was hit last (the
// candidate).
#include "drawing/CComplexDraw.h"

#include "figures/CFigure.h"

namespace {

// The reshape menu codes that go to the figures themselves; 6 joins, 8 to
// 12 (aligning, mirroring) work on a single figure only.
bool IsFigureCommand(int code) { return (code >= 0 && code <= 5) || code == 7; }

// A child reporting this has an end point selected; JoinFigures and ApplyReshape search for it.
constexpr int kStateEndNode = 10;
// Reported by the group when the ends of two children can be joined.
constexpr int kStateTwoEnds = 5;
// Outranks the other states: one child reporting it settles the answer for the group.
constexpr int kStateOutline = 9;

} // namespace

// A child that has no record gives (0,0), which a caller cannot tell from a child placed at the
// origin.
CPoint CComplexDraw::ChildOffset(const CDraw* pChild) const
{
    POSITION pos = FindRecord(pChild);
    return pos ? m_records.GetAt(pos).current : CPoint();
}

// Merges the children's states into one. Children reporting 0, 10, 10 give 0, then 10, then 5; a
// further 10 changes nothing, because 5 is no longer a state that can be raised.
int CComplexDraw::GetReshapeState()
{
    if (!IsFigure())
        return 0;
    int state = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (!p)
            continue;
        const int s = p->GetReshapeState();
        if (s == kStateOutline)
            return kStateOutline;
        if (state == 0)
            state = s;
        else if ((state == kStateEndNode || state == 2) && s == kStateEndNode)
            state = kStateTwoEnds;
    }
    return state;
}

void CComplexDraw::SetFigureMode(int mode)
{
    if (!IsFigure())
        return;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CComplexDraw* p = AsComplex(m_records.GetNext(pos).pChild))
            p->SetFigureMode(mode);
    }
}

// The position grows by each offset on the way down: with x = 100, a child at 30 draws from 130,
// and a child of that one at 5 draws from 135.
void CComplexDraw::DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin,
                                       int yOrigin)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* p = AsComplex(r.pChild);
        if (p && p->IsFigure())
            p->DrawReshapeFeedback(x + r.current.x, y + r.current.y, pDC, zoom, xOrigin, yOrigin);
    }
}

// Goes to the reshape child alone, with the offset stored when it was chosen; with no such child
// nothing moves. As delta is passed by reference, the child can hand a changed value back to the
// caller.
void CComplexDraw::MoveSelectedPoints(POINT& delta, int value, int x, int y, CDC* pDC, double zoom,
                                     int xOrigin, int yOrigin, BOOL bControl)
{
    if (CComplexDraw* p = AsComplex(m_pReshapeChild)) {
        p->MoveSelectedPoints(delta, value, x + m_ptReshapeChild.x, y + m_ptReshapeChild.y, pDC,
                             zoom, xOrigin, yOrigin, bControl);
    }
}

// Relies on an earlier FindPointAt, which stored the candidate. The index is in that child's own
// numbering, so it must go to the same child. The candidate becomes the reshape child here,
// together with its offset.
void CComplexDraw::SelectPoint(int index, int x, int y, CDC* pDC, double zoom, int xOrigin,
                                     int yOrigin, CPageViewLink* pView)
{
    CComplexDraw* pCandidate = AsComplex(m_pReshapeCandidate);
    if (!IsFigure() || !pCandidate)
        return;
    m_pReshapeChild = pCandidate;
    m_ptReshapeChild = m_ptReshapeCandidate;
    pCandidate->SelectPoint(index, x + m_ptReshapeChild.x, y + m_ptReshapeChild.y, pDC, zoom,
                                  xOrigin, yOrigin, pView);
}

void CComplexDraw::SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin,
                                      int yOrigin, CPageViewLink* pView)
{
    if (m_nChildCount == 0)
        return;
    // Points may end up selected in several children, so no single one is the reshape child.
    // MoveSelectedPoints then does nothing at this level, and ReshapeCommand goes to the figure
    // children together.
    m_pReshapeChild = nullptr;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* p = AsComplex(r.pChild);
        if (!p || !p->IsFigure())
            continue;
        CRect moved(rc);
        // Moves the rectangle into the child's frame: an edge at 50 becomes 20 for a child at
        // offset 30. The copy keeps rc unchanged for the next child.
        moved.OffsetRect(-r.current.x, -r.current.y);
        p->SelectPointsInRect(moved, x, y, zoom, xOrigin, yOrigin, pView);
    }
}

void CComplexDraw::SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                                   CPageViewLink* pView)
{
    if (m_nChildCount == 0)
        return;
    // Cleared for the same reason as in SelectPointsInRect: the selection spans the children.
    m_pReshapeChild = nullptr;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CComplexDraw* p = AsComplex(m_records.GetNext(pos).pChild);
        if (p && p->IsFigure())
            p->SelectAllPoints(x, y, zoom, xOrigin, yOrigin, pView);
    }
}

// Searches from the head of the list, the top of the drawing order, so where points overlap the
// upper child wins. The result is an index within the child that was hit and means little without
// the candidate stored beside it. A miss leaves the earlier candidate in place.
int CComplexDraw::FindPointAt(int xPoint, int yPoint, int x, int y, double zoom,
                                      int xOrigin, int yOrigin)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* p = AsComplex(r.pChild);
        if (!p || !p->IsFigure())
            continue;
        // Point and position shift in opposite directions: for a child at offset 30, a point at
        // 130 with x = 0 is tested as 100 with x = 30.
        const int node = p->FindPointAt(xPoint - r.current.x, yPoint - r.current.y,
                                                x + r.current.x, y + r.current.y, zoom, xOrigin,
                                                yOrigin);
        // Index 0 is a valid point; only negative values mean a miss.
        if (node > -1) {
            m_pReshapeCandidate = p;
            m_ptReshapeCandidate = r.current;
            return node;
        }
    }
    return -1;
}

// The first child that accepts the point becomes the reshape child at once, without passing
// through the candidate as FindPointAt and SelectPoint do.
BOOL CComplexDraw::PickInsertionPoint(int xPoint, int yPoint, int x, int y, double zoom,
                                         int xOrigin, int yOrigin, CDC* pDC)
{
    if (!IsFigure())
        return FALSE;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* p = AsComplex(r.pChild);
        if (p && p->PickInsertionPoint(xPoint - r.current.x, yPoint - r.current.y,
                                          x + r.current.x, y + r.current.y, zoom, xOrigin,
                                          yOrigin, pDC)) {
            m_pReshapeChild = p;
            m_ptReshapeChild = r.current;
            return TRUE;
        }
    }
    return FALSE;
}

void CComplexDraw::DeselectAllPoints(CDC* pDC)
{
    if (!IsFigure())
        return;
    // The candidate is kept, so a point found before this call can still be given to SelectPoint.
    m_pReshapeChild = nullptr;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CComplexDraw* p = AsComplex(m_records.GetNext(pos).pChild))
            p->DeselectAllPoints(pDC);
    }
}

// The figures finish first and lose their own selection. Then both remembered children are
// dropped, the bounds are computed again from the edited figures, and the group itself is
// selected.
void CComplexDraw::EndReshape()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CComplexDraw* p = AsComplex(m_records.GetNext(pos).pChild);
        if (p && p->IsFigure()) {
            p->EndReshape();
            p->SetSelected(0);
        }
    }
    m_pReshapeChild = m_pReshapeCandidate = nullptr;
    RecalcBounds(0, 0, 1);
    SetSelected(1);
}

// Replaces the settings except for the shadow colour and gradient point. These are copied into the
// parameter before the move, because the assignment overwrites the old values.
void CComplexDraw::SetSettingsKeepPoint(CSettings settings)
{
    settings.m_shadowColor = m_settings.m_shadowColor;
    settings.m_gradientPoint = m_settings.m_gradientPoint;
    m_settings = std::move(settings);
}

void CComplexDraw::ReshapeCommand(int code, CDC* pDC)
{
    if (!IsFigure())
        return;
    // Joining can involve two children, so it is handled here and not passed straight to one
    // figure.
    if (code == 6) {
        JoinFigures(pDC);
        return;
    }
    if (!IsFigureCommand(code))
        return;
    // A reshape child takes the command alone; without one, each figure child receives it.
    if (CComplexDraw* p = AsComplex(m_pReshapeChild)) {
        p->ReshapeCommand(code, pDC);
        return;
    }
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CComplexDraw* p = AsComplex(m_records.GetNext(pos).pChild);
        if (p && p->IsFigure())
            p->ReshapeCommand(code, pDC);
    }
}

// Joins the two children that each have an end point selected: the second
// one's figure goes into the first one's outline and is deleted.
void CComplexDraw::JoinFigures(CDC* pDC)
{
    // Looks for up to two children with a selected end point and stops at the second, so a third
    // is ignored. With none, the reshape child gets the command; with one, that child joins within
    // itself.
    CComplexDraw* pFirst = nullptr;
    CComplexDraw* pSecond = nullptr;
    CPoint firstAt, secondAt;
    for (POSITION pos = m_records.GetHeadPosition(); pos && !pSecond;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* p = AsComplex(r.pChild);
        if (!p || p->GetReshapeState() != kStateEndNode)
            continue;
        if (!pFirst) {
            pFirst = p;
            firstAt = r.current;
        } else {
            pSecond = p;
            secondAt = r.current;
        }
    }
    if (!pFirst) {
        if (CComplexDraw* p = AsComplex(m_pReshapeChild))
            p->ReshapeCommand(6, pDC);
        return;
    }
    if (!pSecond) {
        pFirst->ReshapeCommand(6, pDC);
        return;
    }
    // Starts as the place of the second child seen from the first: (120,40) and (100,10) give
    // (20,30). FindFigure then adds the offsets on the way down to the figure, so d ends in the
    // first child's frame.
    POINT d{secondAt.x - firstAt.x, secondAt.y - firstAt.y};
    CFigure* pFound = nullptr;
    CComplexDraw* pOwner = nullptr;
    pSecond->FindFigure(&pFound, &pOwner, &d);
    if (!pFound)
        return;
    // No composite further down named itself as the owner, so this group stands in.
    if (!pOwner)
        pOwner = this;
    CFigure* pJoined = pFirst->ApplyReshape(pFound, d.x, d.y);
    if (!pJoined || pJoined == pFound)
        return; // nothing was merged into another figure: keep it
    // The figure goes from the composite that really holds it: a selection
    // only refers to its members, the page owns them.
    CComplexDraw* pHolder = AsComplex(pFound->CDraw::GetParent());
    // Where a selection and the real holder both list the figure, the selection's record goes
    // first with 0. The removal with 1 comes last, because the FindRecord calls still need the
    // figure.
    if (pHolder != pOwner && pOwner->FindRecord(pFound))
        pOwner->RemoveChild(pFound, 0);
    if (pHolder && pHolder->FindRecord(pFound))
        pHolder->RemoveChild(pFound, 1);
    else if (pOwner->FindRecord(pFound))
        pOwner->RemoveChild(pFound, 1);
    ForgetReshapeChild(pFound);
    // The surviving figure now receives the join command for its own outline.
    if (pJoined)
        pJoined->ReshapeCommand(6, pDC);
}

// Child figures add their own count and a plain line adds one; other children add nothing. A child
// figure returning 2 beside one line gives 3.
int CComplexDraw::GetOutlinePartCount()
{
    int count = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (!p)
            continue;
        CComplexDraw* pComplex = AsComplex(p);
        if (pComplex && p->IsFigure())
            count += pComplex->GetOutlinePartCount();
        else if (p->IsLine())
            count += 1;
    }
    return count;
}

// The condition groups as (IsFigure() && p), so p is used only when it is not null.
BOOL CComplexDraw::IsTangentPointSelected()
{
    CComplexDraw* p = AsComplex(m_pReshapeChild);
    return IsFigure() && p ? p->IsTangentPointSelected() : FALSE;
}

// Passes the work to the first child with a selected end point. Null tells the caller that no
// child took the figure.
CFigure* CComplexDraw::ApplyReshape(CFigure* pFigure, int dx, int dy)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CComplexDraw* p = AsComplex(m_records.GetNext(pos).pChild);
        if (p && p->GetReshapeState() == kStateEndNode)
            return p->ApplyReshape(pFigure, dx, dy);
    }
    return nullptr;
}

// The offset grows by the offsets on the path to the figure only; the owner
// is the composite holding the figure as a direct child.
void CComplexDraw::FindFigure(CFigure** ppFigure, CComplexDraw** ppOwner, POINT* pOffset)
{
    // Each child is tried from this saved start, so a branch without the figure adds nothing. From
    // (20,30), a miss at (5,5) and a hit at (7,1) give (27,31).
    const POINT start = *pOffset;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CComplexDraw* p = AsComplex(r.pChild);
        if (!p)
            continue;
        POINT trial{start.x + r.current.x, start.y + r.current.y};
        CFigure* pFound = nullptr;
        p->FindFigure(&pFound, ppOwner, &trial);
        if (!pFound)
            continue;
        // True only at the level that lists the figure directly. Higher levels find a different
        // child here and leave the owner set below as it is.
        if (static_cast<CDraw*>(pFound) == r.pChild)
            *ppOwner = this;
        *ppFigure = pFound;
        *pOffset = trial;
        return;
    }
}
