// The selection tool's release: guides end in their undo tasks, zones are
// made or let go, a click selects, a rubber band selects what it encloses,
// and the transformation gestures are applied.
#include "view/tools/CSelectTool.h"

#include "view/CViewServices.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/WinInput.h"
#include "undo/CGuideLineTasks.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/SelectToolHandles.h"

#include <utility>
#include <vector>

namespace {

// Ends the gesture recorded in the mouse state when the button goes up. OnSelectToolButtonUp first
// drops a release that belongs to a double click or a cancelled gesture, then tries guides, zones
// and zone grips, and sorts what is left into click, transformation or rubber band. Band and zone
// figures are taken off the window by drawing them a second time, so the corners in m_band must
// still be those last drawn. The right button goes through the same release to select an object
// before its menu opens.
bool IsClickState(int state)
{
    return state == MS_IDLE || state == MS_SEL_PRESSED || state == MS_RUBBER_PRESSED ||
           state == MS_GTEXT_CREATE_PRESSED || (state >= MS_SIZE_TR_PRESSED && state <= MS_SIZE_B_DRAGGING && state % 2) ||
           (state >= MS_SLANT_T_PRESSED && state <= MS_SLANT_R_PRESSED) || state == MS_TABLE_ROWLINE_PRESSED ||
           state == MS_TABLE_COLLINE_PRESSED || state == MS_CELLS_PRESSED; // a click in a cell stays a click
}

// Size states alternate between an odd press and the even drag after it, so parity picks the drags
// out of the range; slant drags form a block of their own. These tests depend on the order of the
// state constants: a state inserted inside a range would be taken for a transformation.
bool IsTransformRelease(int state)
{
    return state == MS_SEL_MOVING || (state >= MS_SIZE_TR_DRAGGING && state <= MS_SIZE_B_DRAGGING && state % 2 == 0) ||
           (state >= MS_SLANT_T_DRAGGING && state <= MS_SLANT_R_DRAGGING) ||
           (state >= MS_CENTRE_PRESSED && state <= MS_ROTATE_DRAGGING) || state == MS_BUBBLE_TAIL_DRAGGING ||
           state == MS_SCROLL_HANDLE_DRAGGING || state == MS_GRADIENT_DRAGGING ||
           state == MS_TABLE_ROWLINE_DRAGGING || state == MS_TABLE_COLLINE_DRAGGING;
}

} // namespace

void CSelectTool::OnSelectToolButtonUp(UINT nFlags, CPoint point)
{
    // The flag is cleared as it is used, so one pending double click swallows one release.
    if (View().m_dblClickPending) {
        View().m_dblClickPending = FALSE;
        return;
    }
    // The flag is cleared while it is read, even without a page. OnKeyDown sets it on Escape, and
    // left set it would also swallow the release of the next gesture.
    if (std::exchange(m_bGestureCancelled, false) || !Page())
        return;
    std::unique_ptr<CDC> dc = ClientDC();
    // Kept in a local because the handlers reset State() and still need to know which gesture the
    // release ended.
    const int state = State();
    if (state == MS_HGUIDE_MOVING || state == MS_VGUIDE_MOVING || state == MS_RULER_HGUIDE ||
        state == MS_RULER_VGUIDE) {
        ReleaseGuide(point);
        return;
    }
    if (state >= MS_ZONE_CREATE_PRESSED && state <= MS_ZONE_HANDLE_DRAGGING) {
        ReleaseZone(dc.get(), point, state);
        return;
    }
    // Tried before the click test, since a release on a zone's grip must not also change the
    // selection.
    if (View().m_alignTargets == 2 && ReleaseOnZoneGrip(dc.get(), point))
        return;
    if (IsClickState(state))
        ClickSelect(nFlags, point);
    else if (IsTransformRelease(state))
        ReleaseTransformGesture(nFlags, point, state);
    else if (state == MS_RUBBER_DRAGGING)
        ReleaseRubberBand(nFlags, point);
    else if (state != MS_ROTATE_IDLE)
        SetState(MS_IDLE);
}

// --- Guides and zones -------------------------------------------------------------

void CSelectTool::BeginRulerGuide(int orientation)
{
    // Remembered so that EndRulerGuide or ReleaseGuide can go back to it.
    m_guideReturnState = State();
    SetState(orientation == 0 ? MS_RULER_HGUIDE : MS_RULER_VGUIDE);
}

void CSelectTool::EndRulerGuide()
{
    const int state = State();
    if (state == MS_RULER_HGUIDE || state == MS_RULER_VGUIDE)
        SetState(m_guideReturnState);
    // While a guide is being moved the return state is kept, because ReleaseGuide has yet to
    // restore it.
    if (state != MS_HGUIDE_MOVING && state != MS_VGUIDE_MOVING)
        m_guideReturnState = MS_IDLE;
}

// Start position -1 marks a guide that has no earlier place: dropped inside it stays without a
// further task, dropped outside the last task is undone and discarded, so no other task may be
// added during such a drag. A guide with an earlier place gets a delete or a move task holding
// that place.
void CSelectTool::ReleaseGuide(CPoint point)
{
    const int state = State();
    SetState(m_guideReturnState);
    m_guideReturnState = MS_IDLE;
    ReleaseCapture();
    CTavixDoc* doc = Doc();
    // Taken over and cleared before the early return, so no path leaves a finished drag behind in
    // the member.
    CGuideLine* guide = m_pDraggedGuide;
    m_pDraggedGuide = nullptr;
    if (!doc || !guide || state == MS_RULER_HGUIDE || state == MS_RULER_VGUIDE)
        return;
    CRect client;
    View().GetClientRect(&client);
    // Only the axis the guide moves along counts. In a client area 600 high, a horizontal guide at
    // y 599 is inside and at 600 outside, whatever x is.
    const bool inside = guide->m_nOrientation == 0 ? point.y >= client.top && point.y < client.bottom
                                                   : point.x >= client.left && point.x < client.right;
    if (m_draggedGuideStartPos == -1) {
        if (!inside)
            doc->m_taskStack.UndoAndDiscardLast();
    } else if (!inside) {
        doc->m_taskStack.AddTask(new CDeleteGuideLineTask(doc, guide, m_draggedGuideStartPos, 1));
    } else {
        doc->m_taskStack.AddTask(new CMoveGuideLineTask(doc, guide, m_draggedGuideStartPos));
    }
}

void CSelectTool::ReleaseZone(CDC* pDC, CPoint point, int state)
{
    SetState(MS_IDLE);
    ReleaseCapture();
    // Other zone gestures, and a press without a drag, end here without making a zone.
    if (state != MS_ZONE_CREATE_DRAGGING)
        return;
    if (pDC)
    {
        const CRect band = NormalizedRect(m_band[0], m_band[1]);
        pDC->DrawFocusRect(&band);
    }
    const CPoint a = m_band[0];
    auto* zone = new CPrefEdZone;
    // The smaller coordinates give the corner, so the band may be dragged in any direction: from x
    // 300 to 100, the left side comes from 100 and the width from |100 - 300| = 200, both then
    // converted by the zoom.
    zone->Set(DeviceToDoc(std::min(a.x, point.x), Zoom()) + ScrollOrigin().x,
              DeviceToDoc(std::min(a.y, point.y), Zoom()) + ScrollOrigin().y,
              std::abs(DeviceToDoc(point.x - a.x, Zoom())), std::abs(DeviceToDoc(point.y - a.y, Zoom())));
    View().m_pCurrentZone = zone;
    if (pDC) {
        const int rop = pDC->SetROP2(R2_NOTXORPEN);
        // Runs before AddEditZone, so the new zone is not yet among the page's zones; the
        // invalidation below gets it painted.
        Page()->DrawEditZones(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
        pDC->SetROP2(rop);
    }
    Page()->AddEditZone(zone);
    View().InvalidateDocRect(CRect(zone->m_position, zone->m_size), TRUE, 1);
}

BOOL CSelectTool::ReleaseOnZoneGrip(CDC* pDC, CPoint point)
{
    for (POSITION pos = Page()->GetFirstEditZonePosition(); pos;) {
        // This also advances pos, so the continue below goes on to the next zone.
        CPrefEdZone* zone = Page()->GetNextEditZone(pos);
        if (zone->HitTestHandle(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y) != kZoneButton ||
            zone->m_nState != 1)
            continue;
        View().m_pCurrentZone = zone;
        if (pDC) {
            const int rop = pDC->SetROP2(R2_NOTXORPEN);
            Page()->DrawEditZones(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
            // In XOR the old figure goes only if it is drawn again unchanged, so m_nState may
            // change only between the two Draw calls.
            zone->Draw(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
            zone->m_nState = 0;
            zone->Draw(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
            pDC->SetROP2(rop);
        } else {
            zone->m_nState = 0;
        }
        SetState(MS_IDLE);
        return TRUE;
    }
    return FALSE;
}

// --- Click and band ---------------------------------------------------------------

void CSelectTool::ClickSelect(UINT nFlags, CPoint point)
{
    SetState(MS_IDLE);
    CTmpGroup* group = Page()->GetSelectionGroup();
    CRect old;
    // Taken before the selection changes, so the place it leaves can still be repainted.
    group->GetRect(&old);
    old.OffsetRect(Page()->m_ptSelectionOffset);
    int flags = 0;
    if (nFlags & MK_CONTROL)
        flags |= 1;
    // Alt is not among the mouse flags, so the keyboard is asked. The bits add up: Control with
    // Shift gives 5.
    if (GetKeyState(VK_MENU) < 0)
        flags |= 2;
    if (nFlags & MK_SHIFT)
        flags |= 4;
    CTavixDoc* doc = Doc();
    if (!doc)
        return;
    // On 0 only the old place is repainted. Other results record the new frame, and 1 also clears
    // the feedback and refreshes the group.
    const int result = doc->SelectObjectAt(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y, flags, 0);
    if (result == 0) {
        // The style bars follow the defaults with the bars themselves.
        View().InvalidateDocRect(old, TRUE, 1);
    } else {
        RecordSelectionRect();
        if (result == 1) {
            m_feedbackRect = CRect(0, 0, 0, 0);
            View().InvalidateDocRect(old, TRUE, 1);
            group->Refresh();
        }
    }
    View().UpdateContextBars();
    View().RefreshTransformDialogs();
}

void CSelectTool::ReleaseRubberBand(UINT nFlags, CPoint)
{
    CWaitCursor wait;
    SetState(MS_IDLE);
    std::unique_ptr<CDC> dc = ClientDC();
    const CRect device = NormalizedRect(m_band[0], m_band[1]);
    if (dc)
        dc->DrawFocusRect(&device);
    const CRect band = DeviceToDocRect(device, Zoom()) + ScrollOrigin();
    CPage* page = Page();
    CTmpGroup* group = page->GetSelectionGroup();
    const CPoint at = page->m_ptSelectionOffset;
    if (group->GetChildCount()) {
        // Without Shift or Control the band replaces the selection; with either it adds to it.
        if (!(nFlags & (MK_SHIFT | MK_CONTROL))) {
            group->EraseAndDeselect(at.x, at.y, dc.get(), Zoom(), ScrollOrigin().x, ScrollOrigin().y, TRUE);
            group->UpdateUI(0);
            group->EmptyLists();
        } else if (dc) {
            group->DrawTracker(at.x, at.y, dc.get(), Zoom(), ScrollOrigin().x, ScrollOrigin().y, 1, 1);
        }
    }
    // Back to front: the first child lies in front.
    std::vector<std::pair<CDraw*, POINT>> children;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        // Must be read before GetNextChild, which moves pos on to the next child.
        const POINT offset = *page->GetOffsetPtrAt(&pos);
        children.emplace_back(page->GetNextChild(&pos), offset);
    }
    std::vector<CDraw*> enclosed;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CDraw* object = it->first;
        if (object->GetLockLevel() != kLockFree)
            continue;
        CRect rc;
        object->GetRect(&rc);
        rc.OffsetRect(it->second.x, it->second.y);
        // The union equals the band only if the object adds nothing to it. With a band from 0 to
        // 100, an object from 20 to 120 makes the union 0 to 120 and is left out.
        if ((rc | band) == band)
            enclosed.push_back(object);
    }
    page->AddAllToSelection(enclosed, group->GetChildCount() == 0);
    if (group->GetChildCount()) {
        group->UpdateUI(1);
        if (dc) {
            // Read afresh, since the earlier offset was taken before the selection changed.
            const CPoint now = page->m_ptSelectionOffset;
            group->DrawTracker(now.x, now.y, dc.get(), Zoom(), ScrollOrigin().x, ScrollOrigin().y, 1, 1);
        }
    }
    View().UpdateContextBars();
    View().RefreshTransformDialogs();
}

// --- The right button -------------------------------------------------------------

void CSelectTool::ShowObjectContextMenu(UINT, CPoint point)
{
    CPage* page = Page();
    if (!page)
        return;
    // Rotation mode is left first, and drawing the XOR mark again removes it. Any other gesture in
    // progress suppresses the menu.
    if (State() == MS_ROTATE_IDLE) {
        SetState(MS_IDLE);
        View().DrawXorCentreMark(nullptr);
    }
    if (State() != MS_IDLE)
        return;
    View().m_ptLastDown = point;
    CTmpGroup* group = page->GetSelectionGroup();
    // Outside the selection the right click first acts as a click without Control or Shift, so the
    // menu fits what lies under the pointer. On the selection it is left alone, which keeps a
    // multiple selection together.
    if (group->GetChildCount() == 0 || !group->HitTest(View().FramePoint(point), Zoom()))
        OnSelectToolButtonUp(0, point);
    if (CDraw* single = group->GetSingleMember())
        single->OnContextMenu(&View(), point);
    else if (group->GetChildCount() > 1)
        group->OnContextMenu(&View(), point);
    else
        ShowPageContextMenu(point);
}
