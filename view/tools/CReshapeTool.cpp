/*
 * Edits the points of one figure with the mouse and draws its marks. StartReshapeOnSelection or a
 * double click has the single selection converted to a figure, and BeginReshape then keeps it in
 * m_pReshapedFigure until EndReshape lets it go. A press on a point leads through a pressed state
 * to dragging, a press on empty space leads to a rubber rectangle, and the release goes back to
 * MS_RESHAPE_IDLE. In MS_IDLE a click selects through CSelectTool instead. Points are tested and
 * moved relative to the figure's position on the page.
 */
#include "view/tools/CReshapeTool.h"

#include "view/CViewServices.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/CSelectTool.h"

#include <cstdlib>

namespace {

constexpr UINT IDS_DOUBLE_CLICK_TO_RESHAPE = 151, IDS_DRAG_NODES = 152, IDS_CLICK_OUTLINE = 153,
               IDS_CLICK_TO_SELECT = 51318;
constexpr UINT kCursorNode = 258, kCursorOutline = 261;
// Device pixels on either axis: a movement of (3, 3) is still a click, (4, 0) starts the
// rectangle.
constexpr int kRubberThreshold = 4;

// The mouse flags have no bit for Alt, so the key state is read; it is negative while the key is
// down.
bool AltDown() { return GetKeyState(VK_MENU) < 0; }

} // namespace

// The reply is Taken even when the state makes the handler ignore the press; the three handlers
// below do the same.
ToolReply CReshapeTool::OnButtonDown(UINT nFlags, CPoint point)
{
    OnReshapeButtonDown(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CReshapeTool::OnMouseMove(UINT nFlags, CPoint point)
{
    OnReshapeMouseMove(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CReshapeTool::OnButtonUp(UINT nFlags, CPoint point)
{
    OnReshapeButtonUp(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CReshapeTool::OnDoubleClick(UINT nFlags, CPoint point)
{
    OnReshapeDoubleClick(nFlags, point);
    return ToolReply::Taken;
}

void CReshapeTool::EndEdit()
{
    if (m_pReshapedFigure)
        EndReshape();
}

CPoint CReshapeTool::CurrentPageOffset() const
{
    // Without a figure the offset is (0, 0), and ReshapeLayerPoint then gives plain canvas
    // coordinates.
    return m_pReshapedFigure ? PagePosition(m_pReshapedFigure) : CPoint();
}

// A device point in the frame of the figure's own points.
CPoint CReshapeTool::ReshapeLayerPoint(CPoint device) const
{
    const CPoint offset = CurrentPageOffset();
    const CPoint canvas = View().CanvasPoint(device);
    // With the figure at (100, 50), canvas point (120, 80) becomes (20, 30).
    return CPoint(canvas.x - offset.x, canvas.y - offset.y);
}

// The state goes back to idle even when FALSE is returned. The tests run left to right, so the
// conversion is tried only on an object that can be reshaped.
BOOL CReshapeTool::StartReshapeOnSelection()
{
    SetState(MS_IDLE);
    CDraw* single = View().GetSingleSelection();
    CTavixDoc* doc = Doc();
    if (!single || !doc || !single->CanReshape() || !doc->ConvertToFigure(single))
        return FALSE;
    BeginReshape();
    return TRUE;
}

void CReshapeTool::BeginReshape()
{
    // The selection is read afresh because the callers have just run ConvertToFigure on it.
    CDraw* single = View().GetSingleSelection();
    CComplexDraw* figure = CComplexDraw::AsComplex(single);
    if (!figure || !figure->IsFigure())
        return;
    SetState(MS_RESHAPE_IDLE);
    // Must be set before CurrentPageOffset is used below, or the offset would be zero and the
    // wrong area would be repainted.
    m_pReshapedFigure = figure;
    figure->SetFigureMode(1);
    CRect rc;
    figure->GetRect(&rc);
    rc.OffsetRect(CurrentPageOffset());
    View().InvalidateDocRect(rc, TRUE, 1);
}

void CReshapeTool::EndReshape()
{
    SetState(MS_IDLE);
    CPage* page = Page();
    if (!page)
        return;
    CTmpGroup* group = page->GetSelectionGroup();
    group->RecalcBounds(0, 0, 1);
    if (m_pReshapedFigure) {
        // No device context is passed, as the whole view is invalidated below.
        m_pReshapedFigure->DeselectAllPoints(nullptr);
        m_pReshapedFigure->EndReshape();
        // The tool only refers to the figure, so the pointer is cleared and nothing is deleted.
        m_pReshapedFigure = nullptr;
    }
    page->RecalcBounds(0, 0, 1);
    View().Invalidate(TRUE);
    if (CTavixDoc* doc = Doc())
        doc->SetModifiedFlag();
}

void CReshapeTool::OnReshapeDoubleClick(UINT, CPoint point)
{
    CTavixDoc* doc = Doc();
    const int state = State();
    if (!doc || (state != MS_IDLE && state != MS_RESHAPE_IDLE))
        return;
    // Only a double click inside the bounds of a reshapable single selection starts reshaping. One
    // elsewhere, or one made while a figure is already being reshaped, ends the edits and returns
    // to selection mode.
    if (state == MS_IDLE) {
        CDraw* single = View().GetSingleSelection();
        CRect rc;
        if (single) {
            single->GetRect(&rc);
            rc.OffsetRect(PagePosition(single));
        }
        const CPoint at = View().CanvasPoint(point);
        if (single && single->CanReshape() && rc.PtInRect(at) && doc->ConvertToFigure(single)) {
            BeginReshape();
            return;
        }
    }
    View().EndCurrentEdits(EditMode::Reshape, TRUE);
    doc->OnModeSelection(ID_MODE_SELECTION);
}

void CReshapeTool::OnReshapeButtonDown(UINT nFlags, CPoint point)
{
    if (State() != MS_RESHAPE_IDLE || !m_pReshapedFigure)
        return;
    const double zoom = Zoom();
    const CPoint scroll = ScrollOrigin();
    m_reshapePressPoint = point;
    const CPoint at = ReshapeLayerPoint(point);
    const CPoint o = CurrentPageOffset();
    m_reshapeNode = m_pReshapedFigure->FindPointAt(at.x, at.y, o.x, o.y, zoom, scroll.x, scroll.y);
    // The figure draws its selection changes in XOR at once; the repaint
    // below redraws the page and the whole feedback over them.
    std::unique_ptr<CDC> dc = ClientDC();
    // A plain press leaves just the hit point selected, while Ctrl adds it to the selection,
    // except in reshape state 9, which clears the others regardless. When PickInsertionPoint
    // accepts the press instead, the state stays MS_RESHAPE_IDLE, and the mouse move handler
    // relies on that.
    if (m_reshapeNode >= 0) {
        if (!(nFlags & MK_CONTROL) || m_pReshapedFigure->GetReshapeState() == 9)
            m_pReshapedFigure->DeselectAllPoints(dc.get());
        m_pReshapedFigure->SelectPoint(m_reshapeNode, o.x, o.y, dc.get(), zoom, scroll.x, scroll.y, &View());
        SetState(MS_RESHAPE_PRESSED);
    } else if (!m_pReshapedFigure->PickInsertionPoint(at.x, at.y, o.x, o.y, zoom, scroll.x, scroll.y, dc.get())) {
        m_pReshapedFigure->DeselectAllPoints(dc.get());
        SetState(MS_RUBBER_PRESSED);
    }
    View().Invalidate(TRUE);
}

void CReshapeTool::OnReshapeMouseMove(UINT nFlags, CPoint point)
{
    const int state = State();
    if (state == MS_IDLE) {
        if (!m_pReshapedFigure) {
            SetStandardCursor(IDC_ARROW);
            // With nothing selected the rectangle stays empty, so the prompt asks for a selection.
            CRect rc = View().NothingSelected() ? CRect() : Page()->GetSelectionRect();
            SetPrompt(!rc.IsRectEmpty() && rc.PtInRect(View().CanvasPoint(point)) ? IDS_DOUBLE_CLICK_TO_RESHAPE
                                                                                 : IDS_CLICK_TO_SELECT);
        }
        return;
    }
    if (!m_pReshapedFigure)
        return;
    const CPoint down = View().m_ptLastDown;
    // The second case is a press that picked an insertion point: it left the state idle, so the
    // held button is what shows the drag. This first move only records the reference point; the
    // points move from the next one on.
    if (state == MS_RESHAPE_PRESSED || (state == MS_RESHAPE_IDLE && (nFlags & MK_LBUTTON))) {
        SetState(MS_RESHAPE_DRAGGING);
        m_reshapeLastPoint = point;
        SetProgramCursor(kCursorNode);
        SetPrompt(IDS_DRAG_NODES);
    } else if (state == MS_RESHAPE_IDLE) {
        const CPoint at = ReshapeLayerPoint(point);
        const CPoint o = CurrentPageOffset();
        const bool onNode = m_pReshapedFigure->FindPointAt(at.x, at.y, o.x, o.y, Zoom(), ScrollOrigin().x,
                                                                   ScrollOrigin().y) >= 0;
        SetProgramCursor(onNode ? kCursorNode : kCursorOutline);
        SetPrompt(onNode ? IDS_DRAG_NODES : IDS_CLICK_OUTLINE);
    } else if (state == MS_RESHAPE_DRAGGING) {
        MoveReshapeNodes(nFlags, point);
    } else if (state == MS_RUBBER_PRESSED) {
        if (std::abs(point.x - down.x) < kRubberThreshold && std::abs(point.y - down.y) < kRubberThreshold)
            return;
        m_rubber[0] = down;
        m_rubber[1] = point;
        DrawReshapeRubber(ClientDC().get());
        SetState(MS_RUBBER_DRAGGING);
    } else if (state == MS_RUBBER_DRAGGING) {
        std::unique_ptr<CDC> dc = ClientDC();
        // Drawn once with the old corners to take the rectangle off the screen, so m_rubber[1] may
        // change only between the two calls.
        DrawReshapeRubber(dc.get());
        m_rubber[1] = point;
        DrawReshapeRubber(dc.get());
    }
}

// Shift keeps the move on the axis of the larger displacement from the
// press: the reference point is held on that axis too, so that the nodes
// do not drift by what the pointer moved before the constraint. The
// rounding rest of each step is carried to the next move.
void CReshapeTool::MoveReshapeNodes(UINT nFlags, CPoint point)
{
    if (nFlags & MK_SHIFT) {
        // With the press at (100, 100), the last point at (120, 108) and the pointer at (130,
        // 112), the y values both become 100 and the step is (10, 0). Equal distances keep the
        // horizontal axis. Shift also rules out the Alt snapping.
        if (std::abs(point.x - m_reshapePressPoint.x) < std::abs(point.y - m_reshapePressPoint.y)) {
            point.x = m_reshapePressPoint.x;
            m_reshapeLastPoint.x = m_reshapePressPoint.x;
        } else {
            point.y = m_reshapePressPoint.y;
            m_reshapeLastPoint.y = m_reshapePressPoint.y;
        }
    } else if (AltDown()) {
        View().SnapToAlignmentTargets(point);
    }
    const double zoom = Zoom();
    CPoint step;
    DeviceToDocPoint(step, point.x - m_reshapeLastPoint.x, point.y - m_reshapeLastPoint.y, zoom);
    POINT delta = step;
    const CPoint o = CurrentPageOffset();
    m_pReshapedFigure->MoveSelectedPoints(delta, 1, o.x, o.y, nullptr, zoom, ScrollOrigin().x, ScrollOrigin().y,
                                         (nFlags & MK_CONTROL) != 0);
    // The figure answers the movement it applied: a snapped tangent moves
    // the reference point by the snapped amount.
    CPoint moved;
    DocToDevicePoint(moved, delta.x, delta.y, zoom);
    // The reference advances by what was applied, not to the pointer. If the pointer is 7 pixels
    // ahead and the applied movement converts back to 6, the remaining pixel counts in the next
    // step.
    m_reshapeLastPoint += moved;
    SetProgramCursor(kCursorNode);
    SetPrompt(IDS_DRAG_NODES);
    View().Invalidate(TRUE);
}

void CReshapeTool::DrawReshapeRubber(CDC* pDC) { DrawRubberRect(pDC, m_rubber[0], m_rubber[1]); }

void CReshapeTool::OnReshapeButtonUp(UINT nFlags, CPoint point)
{
    const int state = State();
    if (state == MS_IDLE) {
        View().Tool<CSelectTool>().ClickSelect(nFlags, point); // a click selects, as in selection mode
        return;
    }
    if (!m_pReshapedFigure) {
        View().EndCurrentEdits(EditMode::Reshape, TRUE);
        return;
    }
    // A rubber press released below the threshold needs nothing more, since the press already
    // deselected the points.
    if (state == MS_RESHAPE_PRESSED || state == MS_RESHAPE_DRAGGING || state == MS_RUBBER_PRESSED)
        SetState(MS_RESHAPE_IDLE);
    else if (state == MS_RUBBER_DRAGGING)
        ReleaseReshapeRubber(point);
}

void CReshapeTool::ReleaseReshapeRubber(CPoint point)
{
    SetState(MS_RESHAPE_IDLE);
    // Erases with the corners last drawn; the selection below uses the release point instead.
    DrawReshapeRubber(ClientDC().get());
    const double zoom = Zoom();
    const CPoint scroll = ScrollOrigin();
    // Sorting the corners allows a drag in any direction: from (50, 80) to (20, 10) gives left 20,
    // top 10, right 50, bottom 80.
    const CRect device(std::min<LONG>(m_rubber[0].x, point.x), std::min<LONG>(m_rubber[0].y, point.y),
                       std::max<LONG>(m_rubber[0].x, point.x), std::max<LONG>(m_rubber[0].y, point.y));
    CRect rc = DeviceToDocRect(device, zoom);
    const CPoint o = CurrentPageOffset();
    // The scroll origin is added after the conversion to document units, and taking off the page
    // offset brings the rectangle into the figure's own frame.
    rc.OffsetRect(scroll.x - o.x, scroll.y - o.y);
    m_pReshapedFigure->SelectPointsInRect(rc, o.x, o.y, zoom, scroll.x, scroll.y, &View());
    m_pReshapedFigure->RecalcBounds(0, 0, 1);
    View().Invalidate(TRUE);
}

// Drawn after the page on every repaint, so the marks survive zooming,
// scrolling and whatever covered the window. A figure an undo took off the
// page shows none.
void CReshapeTool::DrawReshapeMarks(CDC* pDC)
{
    CViewServices* app = ViewServices();
    // The state test also shows the marks of a figure at rest when the application is in another
    // mode or has no view services.
    const bool reshaping = (app && app->Mode() == EditMode::Reshape) || State() == MS_RESHAPE_IDLE;
    CPage* page = Page();
    if (!reshaping || !m_pReshapedFigure || !pDC || !page || !page->IsOrContains(m_pReshapedFigure))
        return;
    const CPoint at = CurrentPageOffset();
    m_pReshapedFigure->DrawReshapeFeedback(at.x, at.y, pDC, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
}
