// Reshape mode: the view's side of node editing. The figure under editing
// does the geometry; the view converts the pointer into the figure's frame,
// keeps the gesture states and draws the rubber rectangle.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "view/input/MouseStates.h"

#include <cstdlib>

namespace {

constexpr UINT IDS_DOUBLE_CLICK_TO_RESHAPE = 151, IDS_DRAG_NODES = 152, IDS_CLICK_OUTLINE = 153,
               IDS_CLICK_TO_SELECT = 51318;
constexpr UINT kCursorNode = 258, kCursorOutline = 261;
constexpr int kRubberThreshold = 4;

bool AltDown() { return GetKeyState(VK_MENU) < 0; }

} // namespace

// Falls back to (0, 0) when no figure is under editing, so callers can add or subtract the result
// without a test of their own.
CPoint CTavixView::CurrentPageOffset() const
{
    return m_pReshapedFigure ? PagePosition(m_pReshapedFigure) : CPoint();
}

// A device point in the frame of the figure's own points.
CPoint CTavixView::ReshapeLayerPoint(CPoint device) const
{
    // The offset is subtracted after the device point has become a canvas point: canvas x 5000
    // with a figure at 2000 gives 3000 in the figure's frame.
    const CPoint offset = CurrentPageOffset();
    const CPoint canvas = CanvasPoint(device);
    return CPoint(canvas.x - offset.x, canvas.y - offset.y);
}

BOOL CTavixView::StartReshapeOnSelection()
{
    // The state goes to idle before any test, so a refusal leaves the view without a half-started
    // gesture. ConvertToFigure stands last in the condition because it acts on the object, and so
    // runs only once the selection, the document and CanReshape have agreed.
    SetMouseState(MS_IDLE);
    CDraw* single = GetSingleSelection();
    CTavixDoc* doc = GetTavixDocument();
    if (!single || !doc || !single->CanReshape() || !doc->ConvertToFigure(single))
        return FALSE;
    // BeginReshape takes no argument: it asks for the selection again after the conversion instead
    // of relying on the pointer held here.
    BeginReshape();
    return TRUE;
}

void CTavixView::BeginReshape()
{
    CDraw* single = GetSingleSelection();
    CComplexDraw* figure = CComplexDraw::AsComplex(single);
    if (!figure || !figure->IsFigure())
        return;
    SetMouseState(MS_RESHAPE_IDLE);
    // Must be set before the rectangle is offset below, because CurrentPageOffset returns (0, 0)
    // while this pointer is null and the wrong area would be repainted.
    m_pReshapedFigure = figure;
    figure->SetFigureMode(1);
    CRect rc;
    figure->GetRect(&rc);
    rc.OffsetRect(CurrentPageOffset());
    InvalidateDocRect(rc, TRUE, 1);
}

void CTavixView::EndReshape()
{
    // Done before the page test, so the gesture ends even when there is no page left to update.
    SetMouseState(MS_IDLE);
    if (!m_pCurrentPage)
        return;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    group->RecalcBounds(0, 0, 1);
    if (m_pReshapedFigure) {
        // The points are deselected while the figure is still in reshape mode, then the figure
        // leaves the mode, and last the view drops its pointer. The figure is not deleted, since
        // the view only borrows it from the selection.
        m_pReshapedFigure->ClearPointSelection(nullptr);
        m_pReshapedFigure->EndReshape();
        m_pReshapedFigure = nullptr;
    }
    m_pCurrentPage->RecalcBounds(0, 0, 1);
    Invalidate(TRUE);
    if (CTavixDoc* doc = GetTavixDocument())
        doc->SetModifiedFlag();
}

void CTavixView::OnReshapeDoubleClick(UINT, CPoint point)
{
    // In the idle state a double click inside the selected object's rectangle starts reshaping it.
    // A double click anywhere else, or in MS_RESHAPE_IDLE, ends the current edits and returns to
    // selection mode; during a press or drag it is ignored.
    CTavixDoc* doc = GetTavixDocument();
    const int state = GetMouseState();
    if (!doc || (state != MS_IDLE && state != MS_RESHAPE_IDLE))
        return;
    if (state == MS_IDLE) {
        CDraw* single = GetSingleSelection();
        CRect rc;
        if (single) {
            single->GetRect(&rc);
            // The object's rectangle is moved by its page position so that it can be compared with
            // the canvas point below.
            rc.OffsetRect(PagePosition(single));
        }
        const CPoint at = CanvasPoint(point);
        // The order matters: the conversion is reached only when the click lies inside the
        // rectangle of an object that can be reshaped. If it fails, control goes on to leave the
        // mode.
        if (single && single->CanReshape() && rc.PtInRect(at) && doc->ConvertToFigure(single)) {
            BeginReshape();
            return;
        }
    }
    EndCurrentEdits(4, TRUE);
    doc->OnModeSelection(ID_MODE_SELECTION);
}

void CTavixView::OnReshapeButtonDown(UINT nFlags, CPoint point)
{
    if (GetMouseState() != MS_RESHAPE_IDLE || !m_pReshapedFigure)
        return;
    // Kept in device pixels as the origin from which MoveReshapeNodes measures the Shift
    // constraint.
    m_reshapePressPoint = point;
    const CPoint at = ReshapeLayerPoint(point);
    const CPoint o = CurrentPageOffset();
    // A negative result means that no node was hit, so index 0 is a valid node.
    m_reshapeNode = m_pReshapedFigure->HitTestReshapePoint(at.x, at.y, o.x, o.y, m_zoom,
                                                          m_scrollOrigin.x, m_scrollOrigin.y);
    if (m_reshapeNode >= 0) {
        // A plain press starts a new point selection, while Ctrl keeps the points already chosen
        // so that several can be dragged together. In reshape state 9 the old points are dropped
        // even with Ctrl.
        if (!(nFlags & MK_CONTROL) || m_pReshapedFigure->GetReshapeState() == 9)
            m_pReshapedFigure->ClearPointSelection(nullptr);
        m_pReshapedFigure->PressReshapePoint(m_reshapeNode, o.x, o.y, nullptr, m_zoom,
                                             m_scrollOrigin.x, m_scrollOrigin.y, this);
        SetMouseState(kMouseReshapePressed);
    } else if (!m_pReshapedFigure->HitTestReshapeOutline(at.x, at.y, o.x, o.y, m_zoom,
                                                         m_scrollOrigin.x, m_scrollOrigin.y, nullptr)) {
        // Only a press that misses both nodes and outline starts the rubber rectangle. A press on
        // the outline stays in MS_RESHAPE_IDLE, and OnReshapeMouseMove turns it into a drag as
        // soon as the pointer moves with the left button held.
        m_pReshapedFigure->ClearPointSelection(nullptr);
        SetMouseState(MS_RUBBER_PRESSED);
    }
    Invalidate(TRUE);
}

void CTavixView::OnReshapeMouseMove(UINT nFlags, CPoint point)
{
    const int state = GetMouseState();
    if (state == MS_IDLE) {
        if (!m_pReshapedFigure) {
            SetStandardCursor(IDC_ARROW);
            // The page is consulted only when something is selected; otherwise the empty rectangle
            // leads to the click-to-select prompt.
            CRect rc = NothingSelected() ? CRect() : m_pCurrentPage->GetSelectionRect();
            SetPromptText(!rc.IsRectEmpty() && rc.PtInRect(CanvasPoint(point)) ? IDS_DOUBLE_CLICK_TO_RESHAPE
                                                                             : IDS_CLICK_TO_SELECT);
        }
        return;
    }
    if (!m_pReshapedFigure)
        return;
    // The first move only changes the state and takes the reference point; the nodes follow from
    // the next move on. With a press at x 100 and moves to 103 and then 108, an unconstrained drag
    // is given 5 pixels, not 8.
    if (state == kMouseReshapePressed || (state == MS_RESHAPE_IDLE && (nFlags & MK_LBUTTON))) {
        SetMouseState(kMouseReshapeDragging);
        m_reshapeLastPoint = point;
        SetProgramCursor(kCursorNode);
        SetPromptText(IDS_DRAG_NODES);
    } else if (state == MS_RESHAPE_IDLE) {
        const CPoint at = ReshapeLayerPoint(point);
        const CPoint o = CurrentPageOffset();
        const bool onNode = m_pReshapedFigure->HitTestReshapePoint(at.x, at.y, o.x, o.y, m_zoom,
                                                                   m_scrollOrigin.x, m_scrollOrigin.y) >= 0;
        SetProgramCursor(onNode ? kCursorNode : kCursorOutline);
        SetPromptText(onNode ? IDS_DRAG_NODES : IDS_CLICK_OUTLINE);
    } else if (state == kMouseReshapeDragging) {
        MoveReshapeNodes(nFlags, point);
    } else if (state == MS_RUBBER_PRESSED) {
        // Both displacements must be under the threshold to wait: (3, 3) is still a press, while
        // (4, 0) starts the rectangle.
        if (std::abs(point.x - m_ptLastDown.x) < kRubberThreshold &&
            std::abs(point.y - m_ptLastDown.y) < kRubberThreshold)
            return;
        m_drawPoints[0] = m_ptLastDown;
        m_drawPoints[1] = point;
        // This first drawing is the one that the next move, or the release, erases by drawing the
        // same rectangle again.
        DrawReshapeRubber(CreateClientDC().get());
        SetMouseState(MS_RUBBER_DRAGGING);
    } else if (state == MS_RUBBER_DRAGGING) {
        std::unique_ptr<CDC> dc = CreateClientDC();
        // Erases the old rectangle, so it has to run before point 1 is overwritten.
        DrawReshapeRubber(dc.get());
        m_drawPoints[1] = point;
        DrawReshapeRubber(dc.get());
    }
}

// Shift keeps the move on the axis of the larger displacement from the
// press: the reference point is held on that axis too, so that the nodes
// do not drift by what the pointer moved before the constraint. The
// rounding rest of each step is carried to the next move.
void CTavixView::MoveReshapeNodes(UINT nFlags, CPoint point)
{
    if (nFlags & MK_SHIFT) {
        // From a press at (100, 100) with the pointer at (130, 110), 30 is not less than 10, so y
        // is held at 100 and the move is horizontal. Equal displacements also give a horizontal
        // move.
        if (std::abs(point.x - m_reshapePressPoint.x) < std::abs(point.y - m_reshapePressPoint.y)) {
            point.x = m_reshapePressPoint.x;
            m_reshapeLastPoint.x = m_reshapePressPoint.x;
        } else {
            point.y = m_reshapePressPoint.y;
            m_reshapeLastPoint.y = m_reshapePressPoint.y;
        }
    } else if (AltDown()) {
        // Alignment applies only without Shift, so it cannot pull the point off the constrained
        // axis.
        SnapToAlignmentTargets(point);
    }
    CPoint step;
    DeviceToDocPoint(step, point.x - m_reshapeLastPoint.x, point.y - m_reshapeLastPoint.y, m_zoom);
    // A copy goes to the figure, so step keeps its value for the conversion back to pixels,
    // whatever the call does with its argument.
    POINT delta = step;
    const CPoint o = CurrentPageOffset();
    m_pReshapedFigure->DragReshapePoints(delta, 1, o.x, o.y, nullptr, m_zoom, m_scrollOrigin.x,
                                         m_scrollOrigin.y, (nFlags & MK_CONTROL) != 0);
    CPoint moved;
    DocToDevicePoint(moved, step.x, step.y, m_zoom);
    // The reference advances by what the step is worth in pixels, not to the pointer itself. If a
    // 5-pixel move converts back to 4, the missing pixel is part of the next difference instead of
    // being lost.
    m_reshapeLastPoint += moved;
    SetProgramCursor(kCursorNode);
    SetPromptText(IDS_DRAG_NODES);
    Invalidate(TRUE);
}

// In NOT-XOR a second call with unchanged points restores the screen, so callers erase by drawing
// again. The previous raster mode is put back for whatever else uses the context.
void CTavixView::DrawReshapeRubber(CDC* pDC)
{
    if (!pDC)
        return;
    const POINT a = m_drawPoints[0], b = m_drawPoints[1];
    const POINT frame[5] = {a, {a.x, b.y}, b, {b.x, a.y}, a};
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    pDC->Polyline(frame, 5);
    pDC->SetROP2(oldRop);
}

void CTavixView::OnReshapeButtonUp(UINT nFlags, CPoint point)
{
    const int state = GetMouseState();
    if (state == MS_IDLE) {
        ClickSelect(nFlags, point); // a click selects an object, as in selection mode
        return;
    }
    // The figure can be gone while the state still belongs to reshaping; the mode is then closed
    // rather than continued without a target.
    if (!m_pReshapedFigure) {
        EndCurrentEdits(4, TRUE);
        return;
    }
    // Nothing is left to apply here: a node drag has already moved the points during the mouse
    // moves, and a rubber press that never passed the threshold has drawn no rectangle.
    if (state == kMouseReshapePressed || state == kMouseReshapeDragging || state == MS_RUBBER_PRESSED)
        SetMouseState(MS_RESHAPE_IDLE);
    else if (state == MS_RUBBER_DRAGGING)
        ReleaseReshapeRubber(point);
}

void CTavixView::ReleaseReshapeRubber(CPoint point)
{
    SetMouseState(MS_RESHAPE_IDLE);
    // Erases with the stored points, which are those last drawn. The release point may differ from
    // them and is used only for the selection rectangle.
    DrawReshapeRubber(CreateClientDC().get());
    // The corners are sorted so that a drag in any direction works: from (80, 60) to (20, 90)
    // gives left 20, top 60, right 80, bottom 90.
    const CRect device(std::min<LONG>(m_drawPoints[0].x, point.x), std::min<LONG>(m_drawPoints[0].y, point.y),
                       std::max<LONG>(m_drawPoints[0].x, point.x), std::max<LONG>(m_drawPoints[0].y, point.y));
    CRect rc = DeviceToDocRect(device, m_zoom);
    const CPoint o = CurrentPageOffset();
    // Adding the scroll origin and subtracting the page offset brings the rectangle into the frame
    // of the figure's points, as ReshapeLayerPoint does for a single point.
    rc.OffsetRect(m_scrollOrigin.x - o.x, m_scrollOrigin.y - o.y);
    m_pReshapedFigure->SelectPointsInRect(rc, o.x, o.y, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, this);
    m_pReshapedFigure->RecalcBounds(0, 0, 1);
    Invalidate(TRUE);
}

// Drawn after the page on every repaint, so the marks survive zooming,
// scrolling and whatever covered the window. A figure an undo took off the
// page shows none.
void CTavixView::DrawReshapeMarks(CDC* pDC)
{
    const CTavixApp* app = GetTavixApp();
    // Mode 4 keeps the marks visible while a node or the rubber rectangle is being dragged, when
    // the mouse state is no longer MS_RESHAPE_IDLE.
    const bool reshaping = (app && app->m_nMode == 4) || GetMouseState() == MS_RESHAPE_IDLE;
    if (!reshaping || !m_pReshapedFigure || !pDC || !m_pCurrentPage ||
        !m_pCurrentPage->IsOrContains(m_pReshapedFigure))
        return;
    const CPoint at = CurrentPageOffset();
    m_pReshapedFigure->DrawReshapeFeedback(at.x, at.y, pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
}
