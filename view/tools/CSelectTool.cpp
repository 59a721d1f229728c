// The selection tool's hover and press: what lies under the pointer (guides
// in the rulers' strips, zone handles, selection handles, the selection,
// objects), the cursor and prompt for it, and the gesture a press starts.
#include "view/tools/CSelectTool.h"

#include "view/CViewServices.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "undo/CGuideLineTasks.h"
#include "view/CTavixView.h"
#include "view/commands/CPropertyCommands.h"
#include "view/input/MouseStates.h"
#include "view/tools/SelectToolHandles.h"

namespace {

// Compared with the raw pointer position, so the strip is measured in device pixels and keeps its
// width at every zoom; coordinate 24 is inside, 25 is outside.
constexpr int kGuideStrip = 25;
constexpr UINT IDS_MOVE_GUIDE = 148, IDS_SELECT_PROMPT = 51303, IDS_SELECT_OTHER = 51331,
               IDS_MOVE_ZONE = 115, IDS_SIZE_ZONE = 116, IDS_SIZE_ZONE_KEEP = 146,
               IDS_MOVE_CENTRE = 51310, IDS_GRADIENT = 51329;
constexpr UINT kCursorHGuide = 266, kCursorVGuide = 264, kCursorGradient = 602;

// Whether a lone member cannot be dragged: the only child of a group-like
// parent (a text written in a figure) is selected by click alone.
bool IsLoneChild(CDraw* object)
{
    // An object without a parent, or one placed directly on the page, is never a lone child, even
    // when it is the page's sole object.
    CDraw* parent = object->GetParent();
    return parent && !parent->IsPage() && !parent->HasSeveralChildren();
}

} // namespace

// The reply is Taken even when the press starts no gesture.
ToolReply CSelectTool::OnButtonDown(UINT nFlags, CPoint point)
{
    OnSelectToolButtonDown(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CSelectTool::OnMouseMove(UINT nFlags, CPoint point)
{
    OnSelectToolMouseMove(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CSelectTool::OnButtonUp(UINT nFlags, CPoint point)
{
    OnSelectToolButtonUp(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CSelectTool::OnDoubleClick(UINT, CPoint point)
{
    View().Commands<CPropertyCommands>().OpenSelectedObject(point);
    return ToolReply::Taken;
}

ToolReply CSelectTool::OnRightButtonUp(UINT nFlags, CPoint point)
{
    ShowObjectContextMenu(nFlags, point);
    return ToolReply::Taken;
}

BOOL CSelectTool::HitTestCentreMark(CPoint point) const
{
    CPoint c;
    // The mark's place is stored in document coordinates in m_refPoints[1], so it is converted at
    // the current scroll and zoom before the test. The target is a square of 20 pixels, open at
    // its far edges: a centre at x 200 accepts 190 to 209.
    DocToDevicePoint(c, View().m_refPoints[1].x - ScrollOrigin().x, View().m_refPoints[1].y - ScrollOrigin().y, Zoom());
    return point.x >= c.x - 10 && point.x < c.x + 10 && point.y >= c.y - 10 && point.y < c.y + 10;
}

void CSelectTool::DrawBand(CDC* pDC)
{
    if (!pDC)
        return;
    // DrawFocusRect works in XOR, so drawing the same corners a second time removes the band.
    // Callers must therefore erase with the old m_band before they change a corner. The corners
    // are normalized because a drag may run up or to the left.
    const CRect band = NormalizedRect(m_band[0], m_band[1]);
    pDC->DrawFocusRect(&band);
}

// --- Guides and zones -----------------------------------------------------------

// A guide under the pointer in the strip along the left (horizontal guides)
// or top (vertical guides) edge; with bPress the press grabs it.
BOOL CSelectTool::HoverGuide(CPoint point, BOOL bPress)
{
    CPage* page = Page();
    // Guides react when bit 4 of m_alignTargets is set, whatever the other bits are.
    if (!page || page->m_bGuidesLocked || !(View().m_alignTargets & 4))
        return FALSE;
    CGuideLine* hit = nullptr;
    // In the corner where both strips meet, a horizontal guide wins: once it is hit, the loop over
    // the vertical guides does not start. Each loop stops at its first hit.
    if (point.x < kGuideStrip)
        for (POSITION pos = page->GetFirstHorzGuidePosition(); pos && !hit;)
            if (CGuideLine* g = page->GetNextHorzGuide(pos);
                g->HitTest(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y))
                hit = g;
    if (point.y < kGuideStrip)
        for (POSITION pos = page->GetFirstVertGuidePosition(); pos && !hit;)
            if (CGuideLine* g = page->GetNextVertGuide(pos);
                g->HitTest(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y))
                hit = g;
    if (!hit)
        return FALSE;
    const bool horz = hit->m_nOrientation == 0;
    SetProgramCursor(horz ? kCursorHGuide : kCursorVGuide);
    if (!bPress) {
        SetPrompt(IDS_MOVE_GUIDE);
        return TRUE;
    }
    // With the capture, moves and the release still reach the view when the pointer leaves its
    // window.
    if (View().m_hWnd)
        View().SetCapture();
    // The state must be saved before SetState replaces it, since the end of the drag returns to
    // it.
    m_guideReturnState = State();
    SetState(horz ? MS_HGUIDE_MOVING : MS_VGUIDE_MOVING);
    m_pDraggedGuide = hit;
    // DragGuide writes each new position straight into the guide, so the original one has to be
    // kept from the press.
    m_draggedGuideStartPos = hit->m_nPosition;
    return TRUE;
}

BOOL CSelectTool::HoverZone(CPoint point)
{
    // This tests for exactly 2, not for a bit: a value of 6 lets HoverGuide work but leaves the
    // zone handles inactive.
    if (View().m_alignTargets != 2 || !View().m_pCurrentZone)
        return FALSE;
    const int code = View().m_pCurrentZone->HitTestHandle(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
    switch (code) {
    case kZoneLeft:
    case kZoneRight: SetStandardCursor(IDC_SIZEWE); SetPrompt(IDS_SIZE_ZONE); break;
    case kZoneTop:
    case kZoneBottom: SetStandardCursor(IDC_SIZENS); SetPrompt(IDS_SIZE_ZONE); break;
    case kZoneButton: SetProgramCursor(kCursorMove); SetPrompt(IDS_MOVE_ZONE); break;
    case kZoneTopRight:
    case kZoneBottomLeft: SetStandardCursor(IDC_SIZENESW); SetPrompt(IDS_SIZE_ZONE_KEEP); break;
    case kZoneTopLeft:
    case kZoneBottomRight: SetStandardCursor(IDC_SIZENWSE); SetPrompt(IDS_SIZE_ZONE_KEEP); break;
    default: return FALSE;
    }
    return TRUE;
}

// --- Handles ----------------------------------------------------------------------

int CSelectTool::SelectionHandleAt(UINT nFlags, CPoint f)
{
    // Chooses who answers the hit test: a single member answers for itself, several cells give no
    // handle, and any other selection is tested as one frame.
    CTmpGroup* group = Page()->GetSelectionGroup();
    const BOOL ctrl = (nFlags & MK_CONTROL) ? 1 : 0;
    if (CDraw* single = group->GetSingleMember()) {
        // With Ctrl held, a cell hands the test over to its parent.
        if (single->IsCell() && ctrl && single->GetParent())
            return single->GetParent()->HitTestHandle(f.x, f.y, Zoom(), 1);
        return single->HitTestHandle(f.x, f.y, Zoom(), ctrl);
    }
    if (group->AreAllCells()) {
        // Table cells answer their row or column lines (tables complete it).
        return kHandleNone;
    }
    // The qualified call bypasses any override in the group's own class and uses the plain
    // object's handles on the group's frame.
    return group->CDraw::HitTestHandle(f.x, f.y, Zoom(), ctrl);
}

void CSelectTool::ShowHandleFeedback(UINT, CPoint point, int code)
{
    // A code found in the handle table decides cursor and prompt alone. A zero cursor there means
    // a standard one, and a zero prompt leaves the current prompt as it is.
    const HandleInfo* info = FindHandleInfo(code);
    if (info) {
        if (info->cursor)
            SetProgramCursor(info->cursor);
        else
            SetStandardCursor(info->standard);
        if (info->prompt)
            SetPrompt(info->prompt);
        return;
    }
    CTmpGroup* group = Page()->GetSelectionGroup();
    const CPoint f = View().FramePoint(point);
    // The gradient point is tested before the body of the selection, because it can lie inside it
    // and would otherwise be hidden by the move cursor. PressOnHandle keeps the same order, so the
    // cursor announces the gesture that a press will start.
    if (HitTestGradientPoint(f)) {
        SetProgramCursor(kCursorGradient);
        SetPrompt(IDS_GRADIENT);
    } else if (group->HitTest(f, Zoom()) && !group->HasLoneGroupMember()) {
        SetProgramCursor(kCursorMove);
        SetPrompt(IDS_SELECT_PROMPT);
    } else {
        SetStandardCursor(IDC_ARROW);
        SetPrompt(group->GetChildCount() ? IDS_SELECT_OTHER : IDS_SELECT_PROMPT);
    }
}

BOOL CSelectTool::HitTestGradientPoint(CPoint framePoint)
{
    CDraw* single = View().GetSingleSelection();
    if (!single || single->IsTextRect())
        return FALSE;
    CSettings settings;
    // Fill kinds other than 7 and 8 offer no gradient point to grab.
    if (!single->GetSettings(&settings) || (settings.m_fillKind != 7 && settings.m_fillKind != 8))
        return FALSE;
    // The tolerance shrinks in frame units as the zoom grows, so the target keeps about the same
    // size on screen: Zoom() of 100 gives 100 units, 400 gives 25.
    const int tolerance = int(10000 / Zoom());
    return std::abs(framePoint.x - settings.m_gradientPoint.x) < tolerance &&
           std::abs(framePoint.y - settings.m_gradientPoint.y) < tolerance;
}

// --- Hover and drag ---------------------------------------------------------------

void CSelectTool::OnSelectToolMouseMove(UINT nFlags, CPoint point)
{
    if (!Page())
        return;
    const int state = State();
    // A guide already being dragged skips the hover test; otherwise it would be found under the
    // pointer in the strip, and the move would end here without shifting it.
    if (state != MS_HGUIDE_MOVING && state != MS_VGUIDE_MOVING && HoverGuide(point, FALSE))
        return;
    if (HoverZone(point))
        return;
    CTmpGroup* group = Page()->GetSelectionGroup();
    const bool buttonDown = (nFlags & MK_LBUTTON) != 0;
    if (!buttonDown && group->GetChildCount() == 0) {
        SetStandardCursor(IDC_ARROW);
        CViewServices* app = ViewServices();
        if (app && app->HtmlMail() && (nFlags & MK_CONTROL)) {
            const CPoint c = View().CanvasPoint(point);
            CDraw* hit = Page()->HitTestObjects(c.x, c.y);
            // The highlight is drawn in XOR, so it is toggled just when the object under the
            // pointer changes: the first call erases the old one and the second shows the new one.
            // Either pointer may be null, which DrawLinkHighlight ignores. Redrawing on each move
            // would make the highlight blink.
            if (hit != m_pTrackedObject) {
                DrawLinkHighlight(m_pTrackedObject);
                DrawLinkHighlight(hit);
                m_pTrackedObject = hit;
            }
        }
        SetPrompt(IDS_SELECT_PROMPT);
        return;
    }
    if (!buttonDown) {
        if (state == MS_ROTATE_IDLE && HitTestCentreMark(point)) {
            SetProgramCursor(kCursorCentre);
            SetPrompt(IDS_MOVE_CENTRE);
            return;
        }
        // The press does not test the handles again; it relies on the code stored here by the last
        // hover.
        m_hitHandle = SelectionHandleAt(nFlags, View().FramePoint(point));
        ShowHandleFeedback(nFlags, point, m_hitHandle);
        return;
    }
    // The context may be null, so the drawing steps below test it while the states and positions
    // still advance.
    std::unique_ptr<CDC> dc = ClientDC();
    switch (state) {
    case MS_RULER_HGUIDE:
    case MS_RULER_VGUIDE: {
        const CPoint c = View().CanvasPoint(point);
        const bool horz = state == MS_RULER_HGUIDE;
        // The first move of a pull from the ruler creates the guide and records its creation as a
        // task. The state then changes, so that later moves go to DragGuide and no second guide is
        // made.
        m_pDraggedGuide = new CGuideLine(horz ? 0 : 1, horz ? c.y : c.x);
        m_draggedGuideStartPos = -1;
        if (CTavixDoc* doc = Doc())
            doc->m_taskStack.AddTask(new CAddGuideLineTask(doc, m_pDraggedGuide, 1));
        SetState(horz ? MS_HGUIDE_MOVING : MS_VGUIDE_MOVING);
        break;
    }
    case MS_HGUIDE_MOVING:
    case MS_VGUIDE_MOVING: DragGuide(dc.get(), point); break;
    // The first move draws the band without erasing, since the press showed none. Later moves
    // erase at the old corner, store the new one and draw again, in that order.
    case MS_ZONE_CREATE_PRESSED:
        SetState(MS_ZONE_CREATE_DRAGGING);
        m_band[1] = point;
        if (dc)
            DrawBand(dc.get());
        break;
    case MS_ZONE_CREATE_DRAGGING:
        if (dc)
            DrawBand(dc.get());
        m_band[1] = point;
        if (dc)
            DrawBand(dc.get());
        break;
    case MS_ZONE_HANDLE_PRESSED:
        if (View().m_pCurrentZone)
            SetState(MS_ZONE_HANDLE_DRAGGING);
        break;
    case MS_ZONE_HANDLE_DRAGGING: DragZoneHandle(dc.get(), point); break;
    case MS_RUBBER_PRESSED: DragRubberBand(dc.get(), point, TRUE); break;
    case MS_RUBBER_DRAGGING: DragRubberBand(dc.get(), point, FALSE); break;
    case MS_BUBBLE_TAIL_PRESSED:
    case MS_SCROLL_HANDLE_PRESSED:
    case MS_GRADIENT_PRESSED:
        // A drag begins beyond 3 pixels in either direction: from x 100, 103 is still a click and
        // 104 is a drag. Adding 1 to the state relies on each of these pressed states being
        // directly followed by its dragging state in the numbering.
        if (std::abs(point.x - View().m_ptLastDown.x) > 3 || std::abs(point.y - View().m_ptLastDown.y) > 3)
            SetState(state + 1);
        break;
    case MS_SEL_PRESSED:
    case MS_SEL_MOVING: MoveSelection(nFlags, point, state == MS_SEL_PRESSED); break;
    case MS_TABLE_ROWLINE_PRESSED:
    case MS_TABLE_COLLINE_PRESSED:
        if (std::abs(point.x - View().m_ptLastDown.x) > 3 || std::abs(point.y - View().m_ptLastDown.y) > 3)
            BeginTableLineDrag(dc.get(), point, state == MS_TABLE_ROWLINE_PRESSED);
        break;
    case MS_CELLS_PRESSED:
    case MS_CELLS_DRAGGING: DragCellRange(point); break;
    case MS_TABLE_ROWLINE_DRAGGING:
    case MS_TABLE_COLLINE_DRAGGING: DragTableLine(dc.get(), point, state == MS_TABLE_ROWLINE_DRAGGING); break;
    case MS_CENTRE_PRESSED:
    case MS_CENTRE_DRAGGING: DragCentre(point); break;
    default:
        // The range test relies on the scaling and slant states being numbered without foreign
        // states between the two ends.
        if ((state >= MS_SIZE_TR_PRESSED && state <= MS_SLANT_R_DRAGGING) || state == MS_ROTATE_PRESSED ||
            state == MS_ROTATE_DRAGGING)
            DragHandle(nFlags, point, state);
        break;
    }
}

void CSelectTool::DragGuide(CDC* pDC, CPoint point)
{
    // Without a guide to move, the gesture is dropped instead of leaving the tool in a dragging
    // state.
    if (!m_pDraggedGuide) {
        SetState(MS_IDLE);
        return;
    }
    CRect client;
    View().GetClientRect(&client);
    const CRect canvas = DeviceToDocRect(client, Zoom()) + ScrollOrigin();
    if (pDC) {
        // R2_NOTXORPEN makes a second identical drawing cancel the first. The guide is thus drawn
        // once at its old position to erase it, moved, and drawn once more; the position must
        // change between the two calls.
        const int rop = pDC->SetROP2(R2_NOTXORPEN);
        m_pDraggedGuide->Draw(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y, canvas, FALSE);
        pDC->SetROP2(rop);
    }
    const CPoint c = View().CanvasPoint(point);
    // A horizontal guide (orientation 0) is placed by its height and a vertical one by its
    // distance across. The guide itself is changed during the drag, while no undo task is added
    // here.
    m_pDraggedGuide->m_nPosition = m_pDraggedGuide->m_nOrientation == 0 ? c.y : c.x;
    if (pDC) {
        const int rop = pDC->SetROP2(R2_NOTXORPEN);
        m_pDraggedGuide->Draw(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y, canvas, FALSE);
        pDC->SetROP2(rop);
    }
    if (CTavixDoc* doc = Doc())
        doc->SetModifiedFlag(TRUE);
}

void CSelectTool::DragZoneHandle(CDC* pDC, CPoint point)
{
    CPrefEdZone* zone = View().m_pCurrentZone;
    if (!zone)
        return;
    const int rop = pDC ? pDC->SetROP2(R2_NOTXORPEN) : 0;
    if (pDC)
        zone->Draw(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
    // These are references, so the corners carry over from one move to the next. They are device
    // pixels, loaded with the zone's rectangle at the press, and each handle changes just the
    // coordinates it controls while the others hold the opposite sides still.
    CPoint& a = m_band[0];
    CPoint& b = m_band[1];
    switch (m_zoneHandle) {
    case kZoneLeft: a.x = point.x; break;
    case kZoneRight: b.x = point.x; break;
    case kZoneTop: a.y = point.y; break;
    case kZoneBottom: b.y = point.y; break;
    case kZoneTopRight: a.y = point.y; b.x = point.x; break;
    case kZoneTopLeft: a = point; break;
    case kZoneBottomRight: b = point; break;
    case kZoneBottomLeft: a.x = point.x; b.y = point.y; break;
    default: break;
    }
    if (m_zoneHandle == kZoneButton) {
        CPoint& cur = m_zoneMove[0];
        CPoint& prev = m_zoneMove[1];
        cur = point;
        CPoint d;
        // The shift is measured from the previous move, not from the press, because it is added to
        // a position that already contains the earlier shifts. That is why prev is updated
        // afterwards.
        DeviceToDocPoint(d, cur.x - prev.x, cur.y - prev.y, Zoom());
        zone->m_position += d;
        prev = cur;
    } else {
        // A side may be dragged past the opposite one, so the position takes the smaller
        // coordinate and the size the absolute difference: a.x 300 and b.x 200 give a zone
        // starting at pixel 200 and 100 pixels wide, before conversion. The scroll origin is added
        // to the position alone, since a size does not depend on scrolling.
        zone->m_position = CPoint(DeviceToDoc(std::min(a.x, b.x), Zoom()) + ScrollOrigin().x,
                                  DeviceToDoc(std::min(a.y, b.y), Zoom()) + ScrollOrigin().y);
        zone->m_size = CSize(std::abs(DeviceToDoc(b.x - a.x, Zoom())), std::abs(DeviceToDoc(b.y - a.y, Zoom())));
    }
    if (pDC) {
        // This draws the zone in its new place; the old mode is restored afterwards.
        zone->Draw(pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
        pDC->SetROP2(rop);
    }
    if (CTavixDoc* doc = Doc())
        doc->SetModifiedFlag(TRUE);
}

void CSelectTool::DragRubberBand(CDC* pDC, CPoint point, BOOL bFirst)
{
    // On the first move no band is on screen, so an erasing XOR draw would leave one behind.
    if (bFirst) {
        SetState(MS_RUBBER_DRAGGING);
    } else {
        // The band is erased before any scrolling, because scrolled pixels would no longer match
        // the corners used to remove it.
        if (pDC)
            DrawBand(pDC);
        const CPoint oldOrigin = ScrollOrigin();
        if (View().AutoScrollOutside(MK_LBUTTON, point)) {
            CPoint shift;
            // After a scroll the anchor must stay on the same spot of the page, so it moves
            // opposite to the view: an origin going from 1000 to 1200 shifts it by -200 document
            // units, converted to pixels. The other corner needs no shift, as the pointer replaces
            // it below.
            DocToDevicePoint(shift, oldOrigin.x - ScrollOrigin().x, oldOrigin.y - ScrollOrigin().y, Zoom());
            m_band[0] += shift;
        }
    }
    m_band[1] = point;
    if (pDC)
        DrawBand(pDC);
}

void CSelectTool::DrawLinkHighlight(CDraw* pObject)
{
    // Objects whose internal name does not begin with LINK: are skipped. For the others each call
    // toggles the highlight, so the caller must pair the drawing with an erasing call.
    if (!pObject || !Page() || pObject->GetInternalName().Left(5) != "LINK:")
        return;
    std::unique_ptr<CDC> dc = ClientDC();
    if (!dc)
        return;
    POINT at{};
    Page()->GetChildOffset(&at, pObject);
    CRect rc;
    pObject->GetRect(&rc);
    const int rop = dc->SetROP2(R2_NOTXORPEN);
    CRect client;
    View().GetClientRect(&client);
    pObject->Draw(at.x, at.y, dc.get(), Zoom(), ScrollOrigin().x, ScrollOrigin().y, client, 4, 0xFF0000, 0);
    dc->SetROP2(rop);
}

// --- Press ------------------------------------------------------------------------

void CSelectTool::OnSelectToolButtonDown(UINT nFlags, CPoint point)
{
    // Cleared before any early return, so that an Escape in an earlier gesture cannot affect the
    // release of this one.
    m_bGestureCancelled = false;
    if (!Page())
        return;
    // Guides come first: a press on one in the strips starts its drag even when a zone or an
    // object lies beneath.
    if (HoverGuide(point, TRUE))
        return;
    if (View().m_alignTargets == 2) {
        // Shift starts a new zone even over a handle of the current one, because it is tested
        // first.
        if (nFlags & MK_SHIFT) {
            SetState(MS_ZONE_CREATE_PRESSED);
            m_band[0] = point;
            return;
        }
        if (View().m_pCurrentZone) {
            const int code =
                View().m_pCurrentZone->HitTestHandle(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
            if (code != kZoneNone) {
                m_zoneHandle = code;
                // The drag changes single coordinates of m_band, so both corners must start on the
                // zone's present rectangle in device pixels.
                const CRect r = View().m_pCurrentZone->DeviceRect(Zoom(), ScrollOrigin().x, ScrollOrigin().y);
                m_band[0] = r.TopLeft();
                m_band[1] = r.BottomRight();
                SetState(MS_ZONE_HANDLE_PRESSED);
                // The first move measures its shift from this point.
                if (code == kZoneButton)
                    m_zoneMove[1] = point;
                return;
            }
        }
    }
    CTmpGroup* group = Page()->GetSelectionGroup();
    // Hovering with nothing selected returns before it refreshes m_hitHandle, so a code left from
    // an earlier selection is cleared here; otherwise the press could start a gesture on a handle
    // that is gone.
    if (group->GetChildCount() == 0) {
        m_hitHandle = kHandleNone;
    } else {
        // Presses on cells go to the range selection, except on a row or column line (codes 13 and
        // 14) or with Shift held, which continue to PressOnHandle.
        if (group->AreAllCells() && m_hitHandle != 13 && m_hitHandle != 14 && !(nFlags & MK_SHIFT)) {
            PressInCells(point);
            return;
        }
        CDraw* single = group->GetSingleMember();
        if (single && IsLoneChild(single) && !(single->IsCell() && m_hitHandle != kHandleNone))
            return; // the release selects it by click
    }
    const int state = State();
    if (state == MS_ROTATE_IDLE) {
        if (HitTestCentreMark(point)) {
            SetState(MS_CENTRE_PRESSED);
            return;
        }
        if (m_hitHandle == 12) {
            SetState(MS_ROTATE_PRESSED);
            return;
        }
        // A press away from the centre mark and the rotation handle leaves the rotation. The XOR
        // drawing takes the mark off the screen, and the same press then goes on to PressOnHandle
        // as an ordinary one.
        View().DrawXorCentreMark(nullptr);
        SetState(MS_IDLE);
    } else if (state != MS_IDLE) {
        return;
    }
    PressOnHandle(nFlags, point);
}

void CSelectTool::PressOnHandle(UINT nFlags, CPoint point)
{
    const int code = m_hitHandle;
    // The table gives most handles their pressed state directly. Codes 12, 13 and 14 are held back
    // because they need values prepared before their drag.
    if (const HandleInfo* info = FindHandleInfo(code); info && code != 12 && code != 13 && code != 14) {
        SetState(info->pressState);
        return;
    }
    CTmpGroup* group = Page()->GetSelectionGroup();
    if (code == 12) {
        SetState(MS_ROTATE_PRESSED);
        // The frame must be recorded before the centre is computed from m_selFrame.
        RecordSelectionRect();
        const CPoint off = Page()->m_ptSelectionOffset;
        // The rotation centre starts midway between opposite corners of the frame, moved to page
        // coordinates: corners at x 100 and 300 with an offset of 50 give 250. Both reference
        // points start equal; the second is the one HitTestCentreMark looks for.
        View().m_refPoints[0] = CPoint(off.x + (m_selFrame[0].x + m_selFrame[2].x) / 2,
                                off.y + (m_selFrame[0].y + m_selFrame[2].y) / 2);
        View().m_refPoints[1] = View().m_refPoints[0];
        View().DrawXorCentreMark(nullptr);
        return;
    }
    if (code == 13 || code == 14) {
        // A table's row or column line: dragged, it resizes a row or column.
        m_dragStart = View().CanvasPoint(point);
        // The new drag starts with no feedback rectangle left from an earlier one.
        m_feedbackRect.SetRectEmpty();
        SetState(code == 13 ? MS_TABLE_ROWLINE_PRESSED : MS_TABLE_COLLINE_PRESSED);
        return;
    }
    const CPoint f = View().FramePoint(point);
    if (HitTestGradientPoint(f)) {
        SetState(MS_GRADIENT_PRESSED);
        return;
    }
    if (group->GetChildCount() && group->HitTest(f, Zoom())) {
        // With Shift on selected cells no move is started; the press just ends here.
        if (!(group->AreAllCells() && (nFlags & MK_SHIFT)))
            SetState(MS_SEL_PRESSED);
        return;
    }
    PressBeyondHandles(nFlags, point, View().CanvasPoint(point));
}

void CSelectTool::PressBeyondHandles(UINT, CPoint point, CPoint canvas)
{
    CPage* page = Page();
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        // The offset must be read first, because GetNextChild advances pos to the following child.
        const POINT offset = *page->GetOffsetPtrAt(&pos);
        CDraw* object = page->GetNextChild(&pos);
        // Objects that are not free of locks are passed over, so a rubber band can start on top of
        // them.
        if (object->GetLockLevel() != kLockFree)
            continue;
        CRect rc;
        object->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        // The test uses the bounding rectangle, so a press in an empty corner of a shape also
        // counts as being on it and starts no rubber band.
        if (rc.PtInRect(canvas))
            return; // the release selects it
    }
    SetState(MS_RUBBER_PRESSED);
    // Both corners start at the press, so the band has no extent until the pointer moves.
    m_band[0] = point;
    m_band[1] = point;
}
