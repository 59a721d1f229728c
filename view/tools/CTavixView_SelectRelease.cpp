// The selection tool's release: guides end in their undo tasks, zones are
// made or let go, a click selects, a rubber band selects what it encloses,
// and the transformation gestures are applied.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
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
#include "view/input/MouseStates.h"
#include "view/tools/SelectToolHandles.h"

#include <vector>

namespace {

bool IsClickState(int state)
{
    // In the sizing range the pressed states have odd codes and the dragging states even ones, so
    // the remainder picks out the presses that never became a drag. Renumbering those states would
    // break this test and the one in IsTransformRelease.
    return state == MS_IDLE || state == MS_SEL_PRESSED || state == MS_RUBBER_PRESSED ||
           state == MS_GTEXT_CREATE_PRESSED || (state >= MS_SIZE_TR_PRESSED && state <= MS_SIZE_B_DRAGGING && state % 2) ||
           (state >= MS_SLANT_T_PRESSED && state <= MS_SLANT_R_PRESSED);
}

bool IsTransformRelease(int state)
{
    // Takes the even half of the sizing range, which IsClickState leaves out, so the same sizing
    // state cannot count both as a click and as a transformation.
    return state == MS_SEL_MOVING || (state >= MS_SIZE_TR_DRAGGING && state <= MS_SIZE_B_DRAGGING && state % 2 == 0) ||
           (state >= MS_SLANT_T_DRAGGING && state <= MS_SLANT_R_DRAGGING) ||
           (state >= MS_CENTRE_PRESSED && state <= MS_ROTATE_DRAGGING) || state == MS_BUBBLE_TAIL_DRAGGING ||
           state == MS_SCROLL_HANDLE_DRAGGING || state == MS_GRADIENT_DRAGGING;
}

} // namespace

void CTavixView::OnSelectToolButtonUp(UINT nFlags, CPoint point)
{
    // The release that follows a double click is swallowed once; handled normally, it would select
    // again what the double click has just acted on.
    if (m_dblClickPending) {
        m_dblClickPending = FALSE;
        return;
    }
    if (!m_pCurrentPage)
        return;
    std::unique_ptr<CDC> dc = CreateClientDC();
    // Read once, because the handlers below change the state. Guides and zones are settled before
    // clicks and transformations, and MS_ROTATE_IDLE is kept when no handler applies, whereas
    // other unhandled states fall back to idle.
    const int state = GetMouseState();
    if (state == MS_HGUIDE_MOVING || state == MS_VGUIDE_MOVING || state == MS_RULER_HGUIDE ||
        state == MS_RULER_VGUIDE) {
        ReleaseGuide(point);
        return;
    }
    if (state >= MS_ZONE_CREATE_PRESSED && state <= MS_ZONE_HANDLE_DRAGGING) {
        ReleaseZone(dc.get(), point, state);
        return;
    }
    // A release on a zone's button ends the handling here, so the same click does not also change
    // the selection.
    if (m_alignTargets == 2 && ReleaseOnZoneGrip(dc.get(), point))
        return;
    if (IsClickState(state))
        ClickSelect(nFlags, point);
    else if (IsTransformRelease(state))
        ReleaseTransformGesture(nFlags, point, state);
    else if (state == MS_RUBBER_DRAGGING)
        ReleaseRubberBand(nFlags, point);
    else if (state != MS_ROTATE_IDLE)
        SetMouseState(MS_IDLE);
}

// --- Guides and zones -------------------------------------------------------------

void CTavixView::ReleaseGuide(CPoint point)
{
    // Taken before the next line restores the state held before the guide drag; the ruler test
    // below still needs the old value.
    const int state = GetMouseState();
    SetMouseState(m_guideReturnState);
    m_guideReturnState = MS_IDLE;
    ReleaseCapture();
    CTavixDoc* doc = GetTavixDocument();
    CGuideLine* guide = m_pDraggedGuide;
    // Cleared before the early return, so no path leaves a stale guide behind for the next
    // gesture.
    m_pDraggedGuide = nullptr;
    if (!doc || !guide || state == MS_RULER_HGUIDE || state == MS_RULER_VGUIDE)
        return;
    CRect client;
    GetClientRect(&client);
    // Only the axis across the guide counts, and the far edge is excluded: with orientation 0 and
    // a client height of 400, y 399 is inside and y 400 is outside.
    const bool inside = guide->m_nOrientation == 0 ? point.y >= client.top && point.y < client.bottom
                                                   : point.x >= client.left && point.x < client.right;
    // A start position of -1 means there is no earlier place to return to, so no move is recorded.
    // Released outside, the last task is undone and discarded, which requires that nothing else
    // was added to the stack during the drag.
    if (m_draggedGuideStartPos == -1) {
        if (!inside)
            doc->m_taskStack.UndoAndDiscardLast();
    } else if (!inside) {
        // The position before the drag goes into the task, since by now the guide itself has
        // followed the pointer.
        doc->m_taskStack.AddTask(new CDeleteGuideLineTask(doc, guide, m_draggedGuideStartPos, 1));
    } else {
        doc->m_taskStack.AddTask(new CMoveGuideLineTask(doc, guide, m_draggedGuideStartPos));
    }
}

void CTavixView::ReleaseZone(CDC* pDC, CPoint point, int state)
{
    SetMouseState(MS_IDLE);
    ReleaseCapture();
    // Only a creation drag makes a zone; the other zone states need no more than the idle state
    // and the released capture.
    if (state != MS_ZONE_CREATE_DRAGGING)
        return;
    if (pDC)
    {
        // DrawFocusRect works by XOR, so drawing the same band a second time removes it.
        const CRect band = NormalizedRect(BandStart(), BandEnd());
        pDC->DrawFocusRect(&band);
    }
    const CPoint a = BandStart();
    auto* zone = new CPrefEdZone;
    // The scroll origin is added to the position only, as the size is a difference. A drag from
    // (200, 50) to (120, 90) starts at (120, 50) and measures 80 by 40 pixels before conversion.
    zone->Set(DeviceToDoc(std::min(a.x, point.x), m_zoom) + m_scrollOrigin.x,
              DeviceToDoc(std::min(a.y, point.y), m_zoom) + m_scrollOrigin.y,
              std::abs(DeviceToDoc(point.x - a.x, m_zoom)), std::abs(DeviceToDoc(point.y - a.y, m_zoom)));
    m_pCurrentZone = zone;
    if (pDC) {
        const int rop = pDC->SetROP2(R2_NOTXORPEN);
        // Runs before the new zone is added to the page, so this pass covers the earlier zones
        // alone.
        m_pCurrentPage->DrawEditZones(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
        pDC->SetROP2(rop);
    }
    m_pCurrentPage->AddEditZone(zone);
    InvalidateDocRect(CRect(zone->m_position, zone->m_size), TRUE, 1);
}

BOOL CTavixView::ReleaseOnZoneGrip(CDC* pDC, CPoint point)
{
    for (POSITION pos = m_pCurrentPage->GetFirstEditZonePosition(); pos;) {
        CPrefEdZone* zone = m_pCurrentPage->GetNextEditZone(pos);
        // A zone answers only if its button is under the point and its state is 1; the others are
        // passed over and the search goes on.
        if (zone->HitTestHandle(point.x, point.y, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y) != kZoneButton ||
            zone->m_nState != 1)
            continue;
        m_pCurrentZone = zone;
        if (pDC) {
            const int rop = pDC->SetROP2(R2_NOTXORPEN);
            m_pCurrentPage->DrawEditZones(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
            // Drawn once in the old state and once in the new: in NOT-XOR the first drawing
            // cancels the marks on screen and the second leaves the changed ones.
            zone->Draw(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
            zone->m_nState = 0;
            zone->Draw(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
            pDC->SetROP2(rop);
        } else {
            zone->m_nState = 0;
        }
        SetMouseState(MS_IDLE);
        return TRUE;
    }
    return FALSE;
}

// --- Click and band ---------------------------------------------------------------

void CTavixView::ClickSelect(UINT nFlags, CPoint point)
{
    SetMouseState(MS_IDLE);
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    // The old rectangle is taken before the selection changes, because afterwards the group and
    // its offset describe the new one.
    CRect old;
    group->GetRect(&old);
    old.OffsetRect(m_pCurrentPage->m_ptSelectionOffset);
    // The keys combine as bits: Ctrl is 1, Alt 2 and Shift 4, so Ctrl with Shift gives 5. Alt is
    // read from the keyboard because the mouse message flags have no bit for it.
    int flags = 0;
    if (nFlags & MK_CONTROL)
        flags |= 1;
    if (GetKeyState(VK_MENU) < 0)
        flags |= 2;
    if (nFlags & MK_SHIFT)
        flags |= 4;
    CTavixDoc* doc = GetTavixDocument();
    if (!doc)
        return;
    const int result = doc->SelectObjectAt(point.x, point.y, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, flags, 0);
    // With 0 only the old area is repainted. Any other result records the new selection rectangle,
    // and 1 also resets the feedback rectangle, repaints the old area and refreshes the group.
    if (result == 0) {
        // The style bars follow the defaults with the bars themselves.
        InvalidateDocRect(old, TRUE, 1);
    } else {
        RecordSelectionRect();
        if (result == 1) {
            m_feedbackRect = CRect(0, 0, 0, 0);
            InvalidateDocRect(old, TRUE, 1);
            group->Refresh();
        }
    }
    UpdateContextBars();
    RefreshTransformDialogs();
}

void CTavixView::ReleaseRubberBand(UINT nFlags, CPoint)
{
    CWaitCursor wait;
    SetMouseState(MS_IDLE);
    std::unique_ptr<CDC> dc = CreateClientDC();
    const CRect device = NormalizedRect(BandStart(), BandEnd());
    if (dc)
        dc->DrawFocusRect(&device);
    const CRect band = DeviceToDocRect(device, m_zoom) + m_scrollOrigin;
    CPage* page = m_pCurrentPage;
    CTmpGroup* group = page->GetSelectionGroup();
    // A copy of the offset for the old selection; the one used after the loop is read again, since
    // adding objects can move it.
    const CPoint at = page->m_ptSelectionOffset;
    if (group->GetChildCount()) {
        // Without Shift or Ctrl the band replaces the selection, so the group is emptied first.
        // With either key the members stay and the band adds to them.
        if (!(nFlags & (MK_SHIFT | MK_CONTROL))) {
            group->EraseAndDeselect(at.x, at.y, dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, TRUE);
            group->UpdateUI(0);
            group->EmptyLists();
        } else if (dc) {
            group->DrawTracker(at.x, at.y, dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, 1, 1);
        }
    }
    // Back to front: the first child lies in front.
    std::vector<std::pair<CDraw*, POINT>> children;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        // The offset must be copied before GetNextChild, which advances pos to the following
        // child.
        const POINT offset = *page->GetOffsetPtrAt(&pos);
        children.emplace_back(page->GetNextChild(&pos), offset);
    }
    // The first object added to an empty group is passed 0 and later ones 1; when members were
    // kept, even the first is passed 1.
    bool first = group->GetChildCount() == 0;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CDraw* object = it->first;
        if (object->GetLockLevel() != kLockFree)
            continue;
        CRect rc;
        object->GetRect(&rc);
        rc.OffsetRect(it->second.x, it->second.y);
        // The union equals the band only if the object lies wholly within it. With a band from 0
        // to 100, an object from 90 to 110 widens the union to 110 and is skipped.
        if ((rc | band) != band)
            continue;
        page->AddToSelection(object, first ? 0 : 1);
        first = false;
    }
    if (group->GetChildCount()) {
        group->UpdateUI(1);
        if (dc) {
            const CPoint now = page->m_ptSelectionOffset;
            group->DrawTracker(now.x, now.y, dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, 1, 1);
        }
    }
    UpdateContextBars();
    RefreshTransformDialogs();
}
