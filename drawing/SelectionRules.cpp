/*
 * Carries out text-wrap and extrusion operations for a selection group by walking its children.
 * The reflow sets every member's wrap mode to 0, gathers the text frames that the wrapping ones
 * overlap, lays those frames out and then puts the modes back, so the change lasts only for the
 * layout. The extrusion functions pass the call to a sole child, or else run the composite's own
 * implementation on the group.
 */
#include "drawing/SelectionRules.h"

#include "document/CAppState.h"
#include "drawing/CComplexDraw.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "document/CPageViewLink.h"

#include <algorithm>
#include <vector>

namespace {

// Null for an empty selection as well as for several members; the callers then fall back on the
// composite's form.
CDraw* OnlyMember(CComplexDraw& selection)
{
    if (selection.GetChildCount() != 1)
        return nullptr;
    POSITION pos = selection.GetFirstChildPosition(nullptr);
    return pos ? selection.GetNextChild(&pos) : nullptr;
}

std::vector<CDraw*> Members(CComplexDraw& selection)
{
    std::vector<CDraw*> members;
    POSITION pos = selection.GetFirstChildPosition(nullptr);
    while (pos)
        if (CDraw* p = selection.GetNextChild(&pos))
            members.push_back(p);
    return members;
}

// The text frames beside a member, in its parent, that its bounds overlap.
void NoteFramesBeside(CDraw* pMember, std::vector<CTextRect*>& noted)
{
    CComplexDraw* pParent = CComplexDraw::AsComplex(pMember->GetParent());
    if (!pParent)
        return;
    CRect rc;
    pMember->GetBoundRect(&rc, FALSE);
    POINT at;
    pParent->GetDirectChildOffset(&at, pMember);
    // From here the rectangle is in the parent's frame, in which the text frames' offsets are
    // given too.
    rc.OffsetRect(at);
    const CPoint parentAt = PagePosition(pParent);
    POSITION pos = pParent->GetFirstChildPosition(nullptr);
    while (pos) {
        CDraw* pChild = pParent->GetNextChild(&pos);
        if (!pChild || !pChild->IsTextRect() || !pChild->IsKindOf(RUNTIME_CLASS(CTextRect)))
            continue;
        auto* pFrame = static_cast<CTextRect*>(pChild);
        POINT frameAt;
        pParent->GetDirectChildOffset(&frameAt, pFrame);
        CRect text, common;
        pFrame->GetFrameRect(text);
        // Compared in the frame's own coordinates: a member at 500 in the parent lies at 200 for a
        // frame at 300.
        if (!common.IntersectRect(text, rc - CPoint(frameAt)))
            continue;
        noted.push_back(pFrame);
        if (CPageViewLink* pView = AppState().GetActiveView())
            pView->InvalidateDocRect(text + CPoint(frameAt) + parentAt, FALSE, 0);
    }
}

} // namespace

BOOL SelectionReflowWithoutWrap(CComplexDraw& selection)
{
    const std::vector<CDraw*> members = Members(selection);
    // Every level below the members keeps its own mode, as a composite
    // member hands the new mode down to its children.
    CComplexDraw::WrapModes modes;
    for (CDraw* pMember : members) {
        // The qualified call bypasses overrides, so CDraw's own answer is what gets saved.
        modes.emplace_back(pMember, pMember->CDraw::GetWrapMode());
        if (CComplexDraw* pComplex = CComplexDraw::AsComplex(pMember))
            pComplex->SaveWrapModes(modes);
    }
    std::vector<CTextRect*> noted;
    // All members go to mode 0 before any frame is laid out; otherwise a frame beside two members
    // would still flow round the second. A member for which the exchange answers 0 notes no frame.
    for (CDraw* pMember : members)
        if (pMember->ExchangeWrapMode(0) != 0)
            NoteFramesBeside(pMember, noted);
    // A frame overlapped by several members is laid out once.
    std::sort(noted.begin(), noted.end());
    // unique drops only neighbouring equals, hence the sort by address.
    noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
    for (CTextRect* pFrame : noted)
        if (CNewBlock* pBlock = pFrame->GetBlock())
            pBlock->ReflowAll();
    // Must follow the layouts, which have to see mode 0.
    selection.RestoreWrapModes(modes);
    return !noted.empty();
}

void SelectionBuildExtrusion(CComplexDraw& selection, const CExtrusionParams* pParams)
{
    // The other branch names CComplexDraw explicitly: a virtual call would go to the selection's
    // override, which is meant to call this function, and so lead back here.
    if (CDraw* pMember = OnlyMember(selection))
        pMember->BuildExtrusion(pParams);
    else
        selection.CComplexDraw::BuildExtrusion(pParams);
    selection.RecalcBounds(0, 0, 0);
}

void SelectionGetExtrusionValues(CComplexDraw& selection, double* pDepth, double* pHeight,
                                 int* pPercent, int* pFixedPoint, COLORREF* pShadowColor,
                                 int* pType)
{
    if (CDraw* pMember = OnlyMember(selection))
        pMember->GetExtrusionValues(pDepth, pHeight, pPercent, pFixedPoint, pShadowColor, pType);
    else
        selection.CComplexDraw::GetExtrusionValues(pDepth, pHeight, pPercent, pFixedPoint,
                                                   pShadowColor, pType);
}

void SelectionRemoveExtrusion(CComplexDraw& selection)
{
    if (CDraw* pMember = OnlyMember(selection))
        pMember->RemoveExtrusion();
    else
        selection.CComplexDraw::RemoveExtrusion();
    selection.RecalcBounds(0, 0, 0);
}

void SelectionDiscardExtrusionObject(CComplexDraw& selection)
{
    if (CDraw* pMember = OnlyMember(selection))
        pMember->DiscardExtrusionObject();
    else
        selection.CComplexDraw::DiscardExtrusionObject();
}
