/*
 * Lets the selection follow the pointer until a button press ends the mode. Moves are measured
 * from the view's m_ptLastDown and gathered in the page's selection offset, then pushed to the
 * parents; the press restores the mouse state and clears the selection.
 */
#include "view/tools/CMaskMoveTool.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/WinInput.h"
#include "view/CTavixView.h"

#include <cstdlib>

ToolReply CMaskMoveTool::OnButtonDown(UINT, CPoint)
{
    // The press only ends the move: the view keeps no record of it.
    EndMaskMove();
    return ToolReply::Whole;
}

ToolReply CMaskMoveTool::OnMouseMove(UINT nFlags, CPoint point)
{
    MoveMask(nFlags, point);
    return ToolReply::Taken;
}

void CMaskMoveTool::EndMaskMove()
{
    View().PopMouseState();
    SetStandardCursor(IDC_ARROW);
    ReleaseCapture();
    CPage* page = Page();
    if (!page)
        return;
    CTmpGroup* group = page->GetSelectionGroup();
    // Member and parent are fetched before EmptyLists, while the group still holds them.
    CDraw* moved = group->GetSingleMember();
    CDraw* parent = moved ? moved->GetParent() : nullptr;
    group->Refresh();
    group->EmptyLists();
    if (moved)
        moved->SetSelected(0);
    if (parent)
        parent->SetSelected(0);
}

void CMaskMoveTool::MoveMask(UINT nFlags, CPoint point)
{
    CPage* page = Page();
    if (!page)
        return;
    CTmpGroup* group = page->GetSelectionGroup();
    group->Refresh();
    CDraw* moved = group->GetSingleMember();
    CPoint& last = View().m_ptLastDown;
    CPoint delta(point - last);
    if (nFlags & MK_SHIFT) {
        if (std::abs(delta.x) >= std::abs(delta.y))
            delta.y = 0;
        else
            delta.x = 0;
    }
    // Advances only by the delta used. With Shift, (6,-4) becomes (6,0), so the 4 pixels dropped
    // in y count again in the next move.
    last += delta;
    page->m_ptSelectionOffset.x += DeviceToDoc(delta.x, Zoom());
    page->m_ptSelectionOffset.y += DeviceToDoc(delta.y, Zoom());
    const bool wraps = moved && moved->GetWrapMode() != 0;
    if (wraps)
        moved->ReflowWithoutWrap();
    group->PushOffsetsToParents(FALSE);
    if (wraps)
        moved->ReflowWrappedTexts();
    group->Refresh();
}
