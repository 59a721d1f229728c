// How a composite answers the page-object contract by combining its
// children's answers: bounds, hit tests, kind queries, style distribution,
// kind name, lock level, pruning and page hooks.
#include "drawing/CComplexDraw.h"

#include "document/CAppState.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CMultiTask.h"

#include <algorithm>

namespace {

// The text object behind a child whose text kind is not 0, or null.
CTextDraw* AsText(CDraw* pObject)
{
    // Both tests are needed: a composite can have a text kind too, and only the class check makes
    // the cast valid.
    return pObject->GetTextKind() != 0 && pObject->IsKindOf(RUNTIME_CLASS(CTextDraw))
               ? static_cast<CTextDraw*>(pObject)
               : nullptr;
}

} // namespace

// Visits every child with its current offset, from the head.
template <class Fn>
void CComplexDraw::ForEachChild(Fn fn)
{
    // GetNext moves pos on before fn runs, so fn must not remove the following record. The offset
    // is passed by reference into the record.
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild)
            fn(r.pChild, r.current);
    }
}

template <class Pred>
BOOL CComplexDraw::AnyChild(Pred pred)
{
    // Stops at the first child that satisfies pred, so pred must not be relied on to reach the
    // rest. FALSE without children.
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild && pred(r.pChild))
            return TRUE;
    }
    return FALSE;
}

template <class Pred>
BOOL CComplexDraw::AllChildren(Pred pred)
{
    // All satisfy pred when none fails it, which also gives TRUE without children. Callers that
    // want FALSE for an empty composite test m_nChildCount first.
    return !AnyChild([&](CDraw* p) { return !pred(p); });
}

BOOL CComplexDraw::IsOrContains(const CDraw* pObject)
{
    if (pObject == this)
        return TRUE;
    // Up from the object through the parents that hold it: a few indexed
    // lookups where the walk down visits the whole tree, which made asking
    // after every member of a large selection quadratic.
    int depth = 0;
    // The depth limit ends the climb after 255 objects, should the parent links form a loop.
    for (CDraw* p = const_cast<CDraw*>(pObject); p && ++depth < 256;) {
        CComplexDraw* pParent = AsComplex(p->CDraw::GetParent());
        // A parent link counts only when that parent also has a record of p. For a figure in a
        // group in this composite, the climb confirms the figure in the group, then the group
        // here, and answers TRUE.
        if (!pParent || pParent == p || !pParent->FindRecord(p))
            break;
        if (pParent == this)
            return TRUE;
        p = pParent;
    }
    // A parent link that disagrees with the records: ask the tree itself.
    return AnyChild([&](CDraw* p) { return p->IsOrContains(pObject); });
}

BOOL CComplexDraw::IsComplex() { return TRUE; }

int* CComplexDraw::GetPolyCounts(int* counts, BOOL flag)
{
    // The sums are kept apart from counts, which is written only after the walk; the caller
    // provides room for two values.
    int sum[2] = {0, 0};
    ForEachChild([&](CDraw* p, const CPoint&) {
        int c[2] = {0, 0};
        p->GetPolyCounts(c, flag);
        sum[0] += c[0];
        sum[1] += c[1];
    });
    counts[0] = sum[0];
    counts[1] = sum[1];
    return counts;
}

int CComplexDraw::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                                int value)
{
    // The result is the last child's answer, or cursors[0] when there are no children. The
    // children share the same arrays and cursors, so the order of the walk matters.
    int answer = cursors[0];
    const CPoint base = offset ? CPoint(*offset) : CPoint();
    ForEachChild([&](CDraw* p, const CPoint& current) {
        // Origins add up through nested groups: with offset (100, 50), a child at (10, 20) is
        // asked with origin (110, 70).
        const POINT origin = base + current;
        answer = p->GetPolyPoints(points, polyCounts, cursors, &origin, value);
    });
    return answer;
}

void CComplexDraw::GetChildExtent(CDraw* pChild, CRect& rc) { pChild->GetRect(&rc); }

// Mode 0 takes the children's rectangles as they are and goes on to the parent, mode 2 recomputes
// downwards only, and any other mode does both. Children are called with mode 2, since otherwise
// each of them would climb back into this object while it is still adding up.
void CComplexDraw::RecalcBounds(int dx, int dy, int mode)
{
    m_rect.SetRectEmpty();
    ForEachChild([&](CDraw* p, const CPoint& current) {
        const CPoint o = current + CPoint(dx, dy);
        if (mode != 0)
            p->RecalcBounds(o.x, o.y, 2);
        // Read after the child's own recalculation, so that a nonzero mode works with the fresh
        // rectangle.
        CRect rc;
        GetChildExtent(p, rc);
        rc.OffsetRect(o);
        // An empty rectangle so far is replaced, so an empty first child
        // (a horizontal line) does not pin the corner at its origin.
        if (m_rect.IsRectEmpty()) {
            m_rect = rc;
        } else {
            // UnionRect would ignore a rectangle without width or height, so the edges are
            // compared directly. (0, 0, 100, 50) joined with a horizontal line (20, 80, 200, 80)
            // gives (0, 0, 200, 80).
            m_rect.SetRect(std::min(m_rect.left, rc.left), std::min(m_rect.top, rc.top),
                           std::max(m_rect.right, rc.right), std::max(m_rect.bottom, rc.bottom));
        }
    });
    // Offsets summed through nested composites wrap as the point arithmetic
    // does, so the way back must wrap too.
    m_rect -= CPoint(dx, dy);
    // The parents take over the new rectangle in mode 0, level by level up to the top, without
    // recomputing their other children.
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(dx, dy, 0);
}

BOOL CComplexDraw::GetBoundRect(RECT* pRect, BOOL bUntransformed)
{
    CRect all;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild)
            continue;
        CRect rc;
        r.pChild->GetBoundRect(&rc, bUntransformed);
        // The offset must belong to the same state as the rectangle: untransformed with
        // untransformed, current with current.
        rc.OffsetRect(bUntransformed ? r.untransformed : r.current);
        // Unlike in RecalcBounds, a child's rectangle without area adds nothing here.
        all.UnionRect(all, rc);
    }
    *pRect = all;
    // *pRect is written even when the answer is FALSE, and is then empty.
    return !all.IsRectEmpty();
}

void CComplexDraw::Deselect(int x, int y, BOOL bClearOwn)
{
    ForEachChild([&](CDraw* p, const CPoint& current) {
        p->Deselect(x + current.x, y + current.y, bClearOwn);
    });
    // With FALSE the composite keeps its own state, which HitTestSelect uses when it moves the
    // selection from one member to another.
    if (bClearOwn)
        m_nSelected = 0;
}

// Returns 0 for no hit, 1 when a child was hit and the whole composite is picked, 2 when an object
// below it is picked, and 3 when only the composite's own HitTest succeeds while selecting.
// *pOrigin comes in as this object's origin and goes out as that of the object found, or unchanged
// without a hit.
int CComplexDraw::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                                POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                                int yOrigin)
{
    // Its own level: a locked member only keeps itself from being picked.
    if (m_nLockLevel != kLockFree)
        return 0;
    const CPoint o(*pOrigin);
    const bool textMode = IsTextMode(AppEditMode());
    int hit = 0;
    CPoint hitOrigin = o;
    auto select = [&](CDraw* p, int state, POINT at) {
        p->Select(state, at.x, at.y, pDC, zoom, xOrigin, yOrigin, TRUE);
    };

    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CDraw* pChild = r.pChild;
        if (!pChild || pChild->GetLockLevel() != 0)
            continue;
        *pOrigin = o + r.current;
        // The child gets the point in its own frame and finds its own origin in *pOrigin. A click
        // at (120, 80) on a child at (100, 50) is asked as (20, 30).
        const CPoint p(x - r.current.x, y - r.current.y);
        CDraw* pChildFound = nullptr;
        int answer;
        CRect rcChild;
        pChild->GetRect(&rcChild);
        // Tested before the check for an earlier hit, so a text child further down under the point
        // still replaces what was found above it.
        if (textMode && pChild->GetTextKind() != 0 && rcChild.PtInRect(p)) {
            // In the text modes a click picks a text child directly.
            m_nSelected = 1;
            // With m_nSelected at 1, answer 1 becomes step 2 below, so the text child is reported
            // instead of the whole composite.
            pChild->SetSelected(1);
            answer = 1;
            pChildFound = pChild;
        } else if (hit != 0) {
            // Something above was hit already: this child only loses its selection and falls
            // through to step 0.
            pChild->SetSelected(0);
            answer = 0;
        } else {
            // Children of an unselected composite are asked without selecting.
            const BOOL bChildSelect = bSelect && IsSelected() != 0;
            // Set before the call, because a nested composite may replace it with the offset of a
            // deeper child.
            if (bChildSelect)
                *pChildOffset = r.current;
            answer = pChild->HitTestSelect(p.x, p.y, &pChildFound, pOrigin, bChildSelect,
                                           pChildOffset, pDC, zoom, xOrigin, yOrigin);
        }

        int step = answer;
        // Answer 1 means the child was picked as a whole. An unselected composite then takes the
        // pick itself (step 1), one in state 1 lets the child have it and goes to state 2 (step
        // 2), and one in a later state moves the selection to the found child (step 4).
        if (answer == 1 && m_nSelected != 0)
            step = m_nSelected == 1 ? 2 : 4; // 4: answer 3 without its first step
        switch (step) {
        case 0:
            if (bSelect)
                pChild->Deselect(o.x + r.current.x, o.y + r.current.y, TRUE);
            continue;
        case 1:
            // The whole composite is picked: its own origin goes back.
            *ppFound = this;
            if (bSelect)
                select(this, 1, o);
            *pOrigin = o;
            hit = 1;
            break;
        case 2:
            *ppFound = pChildFound;
            if (bSelect)
                select(this, 2, o);
            hit = 2;
            break;
        default: // 3, and 1 at state 2
            if (step == 3)
                *pChildOffset = r.current;
            *ppFound = pChildFound;
            if (bSelect && pChildFound) {
                // Clears the former member before the new one is selected; in the reverse order
                // the new selection would be lost.
                Deselect(o.x, o.y, FALSE);
                select(pChildFound, 1, *pOrigin);
            }
            hit = 2;
            break;
        }
        // Kept aside because the remaining turns of the loop overwrite *pOrigin for the children
        // still to be visited.
        hitOrigin = *pOrigin;
    }

    if (hit != 0) {
        *pOrigin = hitOrigin;
        return hit;
    }
    *pOrigin = o;
    // No child was hit, but the composite's own area may be. This counts only when selecting; a
    // mere query answers 0.
    if (HitTest(CPoint(x, y), zoom)) {
        if (!bSelect)
            return 0;
        Deselect(o.x, o.y, TRUE);
        select(this, 1, o);
        *ppFound = this;
        return 3;
    }
    if (bSelect)
        Deselect(0, 0, TRUE);
    return 0;
}

CDraw* CComplexDraw::HitTestAt(int x, int y, int xOrigin, int yOrigin, int value)
{
    // A hidden object is ignored by every hit test, a hidden group too.
    if (m_nLockLevel >= kLockHidden)
        return nullptr;
    const CRect rc(m_rect.left + xOrigin, m_rect.top + yOrigin, m_rect.right + xOrigin,
                   m_rect.bottom + yOrigin);
    if (!rc.PtInRect(CPoint(x, y)))
        return nullptr;
    // These are picked as a unit. HasSeveralChildren is asked besides the count because a derived
    // class can override it.
    if (m_nChildCount <= 1 || GetTextKind() != 0 || !HasSeveralChildren())
        return this;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        // CComplexDraw::GetLockLevel answers only locked or free, so a hidden nested group passes
        // this test and is turned away by the check at the top of its own HitTestAt.
        if (!r.pChild || r.pChild->GetLockLevel() == kLockHidden)
            continue;
        if (CDraw* pHit = r.pChild->HitTestAt(x, y, r.current.x + xOrigin, r.current.y + yOrigin, value))
            return pHit;
    }
    // A point inside the rectangle but between the children hits nothing.
    return nullptr;
}

// -- Style --

BOOL CComplexDraw::GetSettings(CSettings* pSettings)
{
    const int type = m_nComplexType;
    // The count test also guarantees that pLast is set when the walk ends.
    if ((type == kComplexTextInFigure || type == kComplexMaskedPicture ||
         type == kComplexMaskedPictureInverted) &&
        m_nChildCount > 0) {
        // The shape's style: the first child that is neither the picture
        // nor a text frame, else the last child.
        CDraw* pChosen = nullptr;
        CDraw* pLast = nullptr;
        ForEachChild([&](CDraw* p, const CPoint&) {
            if (!pChosen && !p->IsPicture() && !p->IsTextRect())
                pChosen = p;
            pLast = p;
        });
        return (pChosen ? pChosen : pLast)->GetSettings(pSettings);
    }
    *pSettings = m_settings;
    return TRUE;
}

void CComplexDraw::ApplyOwnGroup(const CSettings& in, int group)
{
    CSettings& s = m_settings;
    switch (group) {
    case 0: {
        // Copying the whole record leaves the gradient point alone; only group 18 changes it.
        const CPoint keep = s.m_gradientPoint;
        s = in;
        s.m_gradientPoint = keep;
        break;
    }
    case 1: s.m_lineJoin = in.m_lineJoin; break;
    case 2: s.m_lineCap = in.m_lineCap; break;
    case 3: s.m_endArrow = in.m_endArrow; break;
    case 4: s.m_startArrow = in.m_startArrow; break;
    case 5: s.m_dashStyle = in.m_dashStyle; break;
    case 6:
        s.m_lineWidth = in.m_lineWidth;
        s.m_lineWidthPt = in.m_lineWidthPt;
        break;
    case 8: s.m_fillColor = in.m_fillColor; break;
    case 9: s.m_secondColor = in.m_secondColor; break;
    case 10: s.m_lineColor = in.m_lineColor; break;
    case 11:
        s.m_lineColor = in.m_lineColor;
        s.m_fillColor = in.m_fillColor;
        break;
    case 14: {
        // The whole fill, its texture deep-copied; the gradient point stays.
        CSettings fill = in;
        // The merge comes before the assignments below, so that both colours and the gradient
        // point end up as set there. The result is built in a copy because s is still read on the
        // way.
        fill.MergeGroup(s, 14);
        fill.m_fillColor = in.m_fillColor;
        fill.m_secondColor = in.m_secondColor;
        fill.m_gradientPoint = s.m_gradientPoint;
        s = fill;
        break;
    }
    case 15: s.m_shadowColor = in.m_shadowColor; break;
    case 16: s.m_fillParam = in.m_fillParam; break;
    case 17: s.m_rop = in.m_rop; break;
    case 18: s.m_gradientPoint = in.m_gradientPoint; break;
    default: break; // 7, 12, 13 and above 18 change nothing
    }
}

void CComplexDraw::ApplySettings(CSettings settings, int group, BOOL bToChildren)
{
    // Comes first because the test below reads the fill kind it may just have set. The settings
    // arrive by value, so ScaleLineWidth can pass m_settings itself.
    ApplyOwnGroup(settings, group);
    // A gradient over the whole group stays on the group.
    if (bToChildren && !(group == 14 && m_settings.m_fillKind == kFillGradient)) {
        ForEachChild([&](CDraw* p, const CPoint&) {
            // A nested group with one locked member answers locked as well, and is passed over
            // whole.
            if (p->GetLockLevel() != kLockFree)
                return;
            p->ApplySettings(settings, group, bToChildren);
            p->MarkLookChanged();
        });
    }
    // Mode 1 refreshes the children's rectangles, which the new style may have changed, and then
    // those of the parents.
    RecalcBounds(0, 0, 1);
}

void CComplexDraw::ScaleLineWidth(double factor)
{
    ForEachChild([&](CDraw* p, const CPoint&) {
        if (!p->IsTextRect())
            p->ScaleLineWidth(factor);
    });
    if (m_settings.m_lineWidth == 0)
        return;
    // Both conversions cut off the fraction: 100 scaled by 1.5 gives 150, and 150 / 35.71 = 4.2
    // gives 4. A width of 1 scaled by 0.5 becomes 0, and later calls then stop at the test above.
    m_settings.m_lineWidth = int(m_settings.m_lineWidth * factor);
    m_settings.m_lineWidthPt = int(m_settings.m_lineWidth / 35.71);
    // Hands the new width to each unlocked child, in place of the width it was scaled to above.
    ApplySettings(m_settings, 6, TRUE);
}

void CComplexDraw::CollectSettings(CObList* pList)
{
    ForEachChild([&](CDraw* p, const CPoint&) {
        // The records are new and pass to the caller, who must delete them. They follow the child
        // order, topmost first.
        auto* pSettings = new CSettings;
        p->GetSettings(pSettings);
        pList->AddTail(pSettings);
    });
}

void CComplexDraw::SetColors(COLORREF fill, COLORREF second)
{
    m_settings.m_fillColor = fill;
    m_settings.m_secondColor = second;
    m_settings.m_lineColor = fill;
    // Text takes fill and line colour: the colour of the text.
    const bool text = GetTextKind() != 0;
    ForEachChild([&](CDraw* p, const CPoint&) {
        // Group 11 copies line and fill colour, both of which were set to fill above; the second
        // colour does not reach text.
        if (text)
            p->ApplySettings(m_settings, 11, FALSE);
        else
            p->SetColors(fill, second);
    });
}

void CComplexDraw::SetFillKind(int kind, int style)
{
    ForEachChild([&](CDraw* p, const CPoint&) { p->SetFillKind(kind, style); });
}

void CComplexDraw::GetTypeName(CString& name)
{
    switch (m_nComplexType) {
    case kComplexTextInFigure: name.LoadString(IDS_TEXT_IN_FIGURE); return;
    case kComplexTextOnCurve: name.LoadString(IDS_TEXT_ON_CURVE); return;
    case kComplexMaskedPicture:
    case kComplexMaskedPictureInverted: name.LoadString(IDS_MASKED_PICTURE); return;
    case kComplexCombinedPictures: name.LoadString(IDS_COMBINED_PICTURES); return;
    case kComplexDecoratedShape:
        // A decorated shape goes by the name of its topmost child; without children it gets the
        // group name below.
        if (POSITION pos = GetFirstChildPosition(nullptr)) {
            GetNextChild(&pos)->GetTypeName(name);
            return;
        }
        break;
    default: break;
    }
    CString format;
    format.LoadString(IDS_GROUP_OF_N);
    // The resource string must contain exactly one integer placeholder, for the count.
    name.Format(format.GetString(), GetChildCount());
}

BOOL CComplexDraw::SupportsOutlineStyle()
{
    switch (m_nComplexType) {
    case kComplexTextInFigure:
    case kComplexMaskedPicture:
    case kComplexMaskedPictureInverted: return TRUE;
    // A group or the selection answers for its members, a lone one too.
    case kComplexPage:
    case kComplexGroup: break;
    default: return FALSE;
    }
    // One member that supports it is enough, whereas the types not listed above refuse without
    // asking their children.
    return AnyChild([](CDraw* p) { return p->SupportsOutlineStyle(); });
}

BOOL CComplexDraw::SupportsFill(BOOL bNoTexture)
{
    switch (m_nComplexType) {
    case kComplexMaskedPicture:
    case kComplexMaskedPictureInverted: return FALSE;
    case kComplexTextInFigure: return TRUE;
    default: return AnyChild([&](CDraw* p) { return p->SupportsFill(bNoTexture); });
    }
}

// -- Kind queries --

BOOL CComplexDraw::ContainsText(int kind)
{
    // Every child must be text: kind 1 accepts only text rectangles, kind 2 only other text, and
    // other values either. An empty composite would pass AllChildren, hence this test.
    if (m_nChildCount == 0)
        return FALSE;
    return AllChildren([&](CDraw* p) {
        if (p->GetTextKind() == 0)
            return false;
        if (kind == 1)
            return p->IsTextRect() != FALSE;
        if (kind == 2)
            return p->IsTextRect() == FALSE;
        return true;
    });
}

BOOL CComplexDraw::ContainsTextRect()
{
    return AnyChild([](CDraw* p) { return p->ContainsTextRect(); });
}

BOOL CComplexDraw::AreAllCells()
{
    return m_nChildCount > 0 && AllChildren([](CDraw* p) { return p->IsCell(); });
}

BOOL CComplexDraw::AreAllTables()
{
    if (m_nChildCount == 0)
        return FALSE;
    // A year calendar that is the only child counts as a table, although it is itself a composite.
    if (m_nChildCount == 1) {
        POSITION pos = GetFirstChildPosition(nullptr);
        CComplexDraw* pOnly = AsComplex(GetChildAt(&pos));
        if (pOnly && pOnly->GetComplexType() == kComplexYearCalendar)
            return TRUE;
    }
    return AllChildren([](CDraw* p) { return p->GetTableKind() != 0; });
}

void CComplexDraw::OnViewScrolled(int x, int y, int a, int b, double zoom)
{
    ForEachChild([&](CDraw* p, const CPoint& current) {
        // Positions add up on the way down, and a nested composite passes the call on in the same
        // way.
        const int cx = x + current.x, cy = y + current.y;
        CTextDraw* pText = AsText(p);
        if (!pText) {
            p->OnViewScrolled(cx, cy, a, b, zoom);
            return;
        }
        // Graphic text is placed in edit mode 1, then put back.
        const bool graphic = !pText->IsTextRect();
        const int oldMode = graphic ? pText->GetEditState() : 0;
        if (graphic)
            pText->SetEditState(1);
        pText->SetCaretOrigin(cx, cy, a, b, zoom);
        pText->SetCaretMetrics(a, b);
        if (graphic)
            pText->SetEditState(oldMode);
    });
}

BOOL CComplexDraw::ContainsOnlyTTChars()
{
    return m_nChildCount > 0 && AllChildren([](CDraw* p) { return p->IsTTChar(); });
}

BOOL CComplexDraw::CanReshape()
{
    for (POSITION pos = GetLastChildPosition(nullptr); pos;) {
        CDraw* p = GetPrevChild(&pos);
        // A single child that cannot be reshaped, or that has clones, rules it out for the whole
        // composite.
        if (!p->CanReshape() || p->HasClones(FALSE))
            return FALSE;
    }
    return TRUE;
}

BOOL CComplexDraw::IsFigure()
{
    // Text is refused even if its children are all figures. An empty composite without a text kind
    // answers TRUE.
    if (GetTextKind() != 0)
        return FALSE;
    return AllChildren([](CDraw* p) { return p->IsFigure(); });
}

BOOL CComplexDraw::HasSeveralChildren() { return m_nChildCount > 1; }

void CComplexDraw::InvalidateClones()
{
    CDraw::InvalidateClones();
    ForEachChild([](CDraw* p, const CPoint&) { p->InvalidateClones(); });
}

void CComplexDraw::OnRemovedFromPage()
{
    ForEachChild([](CDraw* p, const CPoint&) { p->OnRemovedFromPage(); });
}

void CComplexDraw::OnRestoredToPage()
{
    ForEachChild([](CDraw* p, const CPoint&) { p->OnRestoredToPage(); });
}

void CComplexDraw::DeleteEmptyTexts(CMultiTask* pTask)
{
    POSITION pos = GetFirstChildPosition(nullptr);
    // The count is read again on each turn because the task below changes it; the last remaining
    // child is kept even if it is an empty text.
    while (pos && GetChildCount() > 1) {
        CDraw* pChild = GetNextChild(&pos);
        CTextDraw* pText = AsText(pChild);
        if (!pText) {
            pChild->DeleteEmptyTexts(pTask);
            continue;
        }
        if (!pText->HasNoCharacters())
            continue;
        // Deleted with undo, as the user would: select it alone on its
        // page, make that page current and delete the selection.
        CPage* pPage = GetPage();
        CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
        if (!pDoc)
            return;
        pPage->SelectObject(pChild, FALSE);
        pDoc->SetCurrentPage(pPage, 1);
        // The task is given only the document, so the selection and the current page must be in
        // place before it is created.
        pTask->AddAndDo(new CDeleteObjectTask(pDoc, 0));
        // Start again; a child the task left in place is not tried twice.
        if (FindRecord(pChild))
            continue;
        // The removal may have invalidated pos, so the walk begins again at the head.
        pos = GetFirstChildPosition(nullptr);
    }
}

int CComplexDraw::SetLockLevel(int level)
{
    // Only the composite's own former level is returned. The children's levels are overwritten, so
    // setting the returned value again does not bring back levels that differed.
    const int old = CDraw::SetLockLevel(level);
    ForEachChild([&](CDraw* p, const CPoint&) { p->SetLockLevel(level); });
    return old;
}

int CComplexDraw::GetLockLevel()
{
    if (m_nLockLevel == kLockLocked)
        return kLockLocked;
    // A hidden composite without locked members reads as free here; code that must know about
    // hiding looks at m_nLockLevel, as HitTestAt does.
    return AnyChild([](CDraw* p) { return p->GetLockLevel() == kLockLocked; }) ? kLockLocked
                                                                             : kLockFree;
}

// -- The composite's own queries --

BOOL CComplexDraw::ContainsTreeDiagram()
{
    return m_nChildCount > 0 && AllChildren([](CDraw* p) { return p->IsTreeDiagram(); });
}

BOOL CComplexDraw::ContainsPicture()
{
    int pictures = 0;
    ForEachChild([&](CDraw* p, const CPoint&) { pictures += p->IsPicture() ? 1 : 0; });
    // Exactly one direct child must be a picture; two pictures answer FALSE.
    return pictures == 1;
}

BOOL CComplexDraw::HasUniformStyle()
{
    if (m_strName.Find("Image") >= 0 || m_strName.Find("ClipArt") >= 0)
        return TRUE;
    CSettings reference;
    bool first = true;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        CDraw* p = GetNextChild(&pos);
        if (p->GetTextKind() != 0)
            return FALSE;
        // A nested group must be uniform in itself before the settings it reports can stand for
        // its members in the comparison below.
        if (p->IsComplex() && p->HasSeveralChildren()) {
            CComplexDraw* pComplex = AsComplex(p);
            if (!pComplex || !pComplex->HasUniformStyle())
                return FALSE;
        }
        CSettings settings;
        p->GetSettings(&settings);
        // The first child sets the reference that the later ones must equal, so a single plain
        // child is uniform.
        if (first)
            reference = settings;
        else if (settings != reference)
            return FALSE;
        first = false;
    }
    return TRUE;
}

void CComplexDraw::GetPoints(POINT** ppPoints, int* pCounts)
{
    int i = 0;
    ForEachChild([&](CDraw* p, const CPoint&) {
        CComplexDraw* pShape = AsComplex(p);
        if (!pShape)
            return;
        if (p->IsFigure()) {
            pShape->GetPoints(ppPoints + i, pCounts + i);
            // The index advances by the number of entries the child filled. A figure with two
            // parts followed by a line uses entries 0 and 1, then 2; other children take up none.
            i += pShape->GetOutlinePartCount();
        } else if (p->IsLine()) {
            pShape->GetPoints(ppPoints + i, pCounts + i);
            i += 1;
        }
    });
}

int CComplexDraw::GetPointCount()
{
    int count = 0;
    ForEachChild([&](CDraw* p, const CPoint&) {
        CComplexDraw* pShape = AsComplex(p);
        // Must select the same children as GetPoints, or the count will not match the points
        // delivered there.
        if (pShape && (p->IsFigure() || p->IsLine()))
            count += pShape->GetPointCount();
    });
    return count;
}

// The answers of the composite children, combined with a bitwise OR.
template <class Fn>
BOOL CComplexDraw::OrOverComplexChildren(Fn fn)
{
    BOOL answer = FALSE;
    ForEachChild([&](CDraw* p, const CPoint&) {
        // Each composite child is called even after one has answered TRUE, because these calls act
        // on the text; AnyChild would stop at the first.
        if (CComplexDraw* pComplex = p->IsComplex() ? AsComplex(p) : nullptr)
            answer |= fn(pComplex);
    });
    return answer;
}

BOOL CComplexDraw::TakePageText(int pageIndex)
{
    // A composite has no page text at this level: the call travels down through nested composites
    // to classes that override it, and gives FALSE where there are none.
    return OrOverComplexChildren([&](CComplexDraw* p) { return p->TakePageText(pageIndex); });
}

BOOL CComplexDraw::InsertPageText(int pageIndex, BOOL bUseHeld)
{
    return OrOverComplexChildren([&](CComplexDraw* p) { return p->InsertPageText(pageIndex, bUseHeld); });
}

BOOL CComplexDraw::HoldPageText(int pageIndex)
{
    return OrOverComplexChildren([&](CComplexDraw* p) { return p->HoldPageText(pageIndex); });
}

BOOL CComplexDraw::SelectPageText(int pageIndex)
{
    return OrOverComplexChildren([&](CComplexDraw* p) { return p->SelectPageText(pageIndex); });
}
