/*
 * Builds polylines, Bezier curves, splines and freehand strokes from mouse events, sorted by the
 * current tool and the mouse state. Presses add points to m_drawPoints, moves shift the newest
 * one, and a release puts the buffer into document units until the next press. Marks are drawn in
 * XOR, so each must be drawn again with its old coordinates before its point changes.
 * m_drawPointCount is the index of the last point, not the number of points. Curves keep their
 * anchors at indexes 0, 3, 6 and so on, with two control points between; a freehand stroke is
 * built at its release.
 */
#include "view/tools/CCurveTool.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "view/input/MouseStates.h"
#include "view/tools/DrawGeometry.h"
#include "view/tools/DrawTools.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Prompts.
constexpr UINT IDS_POLY_IDLE = 51363, IDS_POLY_FIRST = 51364, IDS_POLY_NEXT = 51365, IDS_POLY_DRAG = 51377;
constexpr UINT IDS_BEZIER_IDLE = 51366, IDS_BEZIER_TANGENT = 51367, IDS_BEZIER_NEXT = 51368,
               IDS_BEZIER_DRAG = 51369;
constexpr UINT IDS_SPLINE_IDLE = 51370, IDS_SPLINE_DRAG = 51371, IDS_SPLINE_NEXT = 51372;

// Points written behind the last one when a shape is closed.
constexpr int kPolylineClosing = 2;
// Closing a curve adds one more cubic segment, two control points and the end anchor, at c + 1 to
// c + 3.
constexpr int kCurveClosing = 3;

// Reflects p through about: (10, 20) about (15, 20) gives (20, 20). Two control points mirrored
// about their anchor lie on one line through it, which keeps the curve smooth there.
POINT Mirror(POINT p, POINT about) { return POINT{2 * about.x - p.x, 2 * about.y - p.y}; }

} // namespace

// --- The tool's events ------------------------------------------------------------------

ToolReply CCurveTool::OnButtonDown(UINT nFlags, CPoint point)
{
    // A negative key state means Alt is held. The snap comes before the dispatch, so that each
    // tool stores the adjusted point.
    if (GetKeyState(VK_MENU) < 0)
        SnapToAlignmentTargets(point);
    const int tool = CurrentDrawTool();
    if (tool != kToolFreehand)
        PressCurveTool(tool, nFlags, point);
    else if (State() == MS_IDLE)
        PressFreehand();
    return ToolReply::Taken;
}

ToolReply CCurveTool::OnMouseMove(UINT nFlags, CPoint point)
{
    if (GetKeyState(VK_MENU) < 0)
        SnapToAlignmentTargets(point);
    const int tool = CurrentDrawTool();
    if (tool != kToolFreehand) {
        MoveCurveTool(tool, nFlags, point);
    } else if (State() == MS_IDLE) {
        SetDrawCursor(tool, FALSE);
        DrawToolIdlePrompt(tool);
    } else {
        DragFreehand(point);
    }
    return ToolReply::Taken;
}

ToolReply CCurveTool::OnButtonUp(UINT, CPoint point)
{
    const int tool = CurrentDrawTool();
    if (tool != kToolFreehand)
        ReleaseCurveTool(tool, point);
    else
        ReleaseFreehandGesture(point);
    return ToolReply::Taken;
}

ToolReply CCurveTool::OnDoubleClick(UINT nFlags, CPoint point)
{
    OnDrawToolDoubleClick(nFlags, point);
    return ToolReply::Taken;
}

BOOL CCurveTool::OnChar(UINT nChar)
{
    if ((nChar != 'c' && nChar != 'C') || !View().HasMouseState())
        return FALSE;
    const int state = State();
    // Keys count between clicks only. While the button is down the last point is still moving and
    // the buffer is in device pixels; FALSE leaves the key to others.
    if (state != MS_POLYLINE_WAITING && state != MS_BEZIER_WAITING && state != MS_SPLINE_WAITING)
        return FALSE;
    OnCloseCurve(nChar == 'C');
    return TRUE;
}

// --- Press ------------------------------------------------------------------------------

void CCurveTool::PressCurveTool(int tool, UINT nFlags, CPoint point)
{
    const int state = State();
    std::unique_ptr<CDC> dc = ClientDC();
    if (state == MS_IDLE) {
        // A new shape starts empty and in device pixels, the unit of the mouse points stored from
        // here on.
        m_drawPointCount = 0;
        m_drawPointsInDevice = TRUE;
        SetShapeKind(tool);
        if (tool == kToolPolyline) {
            m_drawPoints[0] = point;
            SetPrompt(IDS_POLY_FIRST);
            SetState(MS_POLYLINE_FIRST);
        } else if (tool == kToolBezier) {
            // No point is stored yet: MoveBezier sets the first anchor once the pointer leaves the
            // dead zone, so a press without a drag can still serve as a click.
            SetPrompt(IDS_BEZIER_TANGENT);
            SetState(MS_BEZIER_PRESSED);
        } else {
            m_drawPoints[0] = point;
            XorPointMark(dc.get(), point);
            SetPrompt(IDS_SPLINE_DRAG);
            SetState(MS_SPLINE_FIRST);
        }
        return;
    }
    if (state == MS_POLYLINE_WAITING) {
        DrawPointsToDevice();
        // Asked with the index the new point will take plus the closing points, before the count
        // grows, so that a shape that fits can also be closed.
        if (!DrawPointFits(m_drawPointCount + 1, kPolylineClosing))
            return;
        SetPrompt(IDS_POLY_DRAG);
        ++m_drawPointCount;
        m_drawPoints[m_drawPointCount] = point;
        // Shift constrains the new point against the previous one, before anything is drawn, so
        // that the marks match the stored point.
        if (nFlags & MK_SHIFT)
            ConstrainAngle(m_drawPoints[m_drawPointCount], m_drawPoints[m_drawPointCount - 1]);
        XorLine(dc.get(), m_drawPoints[m_drawPointCount - 1], m_drawPoints[m_drawPointCount]);
        XorPointMark(dc.get(), m_drawPoints[m_drawPointCount]);
        SetState(MS_POLYLINE_DRAGGING);
    } else if (state == MS_BEZIER_WAITING) {
        DrawPointsToDevice();
        // The first segment adds two points because its first control point, index 1, was set by
        // the opening drag; later ones add three. The last index thus goes 1, 3, 6, 9 and stays on
        // an anchor.
        const int grow = m_drawPointCount < 2 ? 2 : 3;
        if (!DrawPointFits(m_drawPointCount + grow, kCurveClosing))
            return;
        SetPrompt(IDS_BEZIER_DRAG);
        m_drawPointCount += grow;
        const int c = m_drawPointCount;
        // The outgoing control point of the previous anchor mirrors its incoming one. With c = 6,
        // point 4 is point 2 reflected about anchor 3.
        if (grow == 3)
            m_drawPoints[c - 2] = Mirror(m_drawPoints[c - 4], m_drawPoints[c - 3]);
        // The incoming control point starts on its anchor; MoveBezier pulls it out while the
        // button stays down.
        m_drawPoints[c] = m_drawPoints[c - 1] = point;
        XorAnchorMark(dc.get(), point);
        XorSegment(dc.get(), c);
        XorTangentMarks(dc.get());
        SetState(MS_BEZIER_DRAGGING);
    } else if (state == MS_SPLINE_WAITING) {
        DrawPointsToDevice();
        if (!DrawPointFits(m_drawPointCount + 3, kCurveClosing))
            return;
        SetPrompt(IDS_SPLINE_DRAG);
        // The segment drawn last is erased while its old control points still stand: the new point
        // changes its tangents.
        if (m_drawPointCount >= 6)
            XorSegment(dc.get(), m_drawPointCount);
        m_drawPointCount += 3;
        const int c = m_drawPointCount;
        // Placeholders: the tangents replace them before any segment is drawn.
        m_drawPoints[c - 2] = m_drawPoints[c - 1] = POINT{100, 0};
        m_drawPoints[c] = point;
        // Curves appear from the third point on, at index 6. The last two segments are then drawn,
        // since the new point also bends the one before it.
        if (c >= 6) {
            ComputeSplineTangents(m_drawPoints, c);
            XorSegment(dc.get(), c - 3);
            XorSegment(dc.get(), c);
        }
        XorPointMark(dc.get(), point);
        SetState(MS_SPLINE_DRAGGING);
    }
}

// --- Move -------------------------------------------------------------------------------

void CCurveTool::MoveCurveTool(int tool, UINT nFlags, CPoint point)
{
    const int state = State();
    std::unique_ptr<CDC> dc = ClientDC();
    if (tool == kToolPolyline) {
        // MS_POLYLINE_FIRST is left out: the pointer is then still close to the start point, with
        // no outline to close.
        const bool started = state == MS_POLYLINE_FIRST_SEGMENT || state == MS_POLYLINE_WAITING ||
                             state == MS_POLYLINE_DRAGGING;
        SetDrawCursor(tool, started && IsNearFirstDrawPoint(point));
        if (state == MS_IDLE)
            SetPrompt(IDS_POLY_IDLE);
        else
            MovePolyline(dc.get(), nFlags, point);
    } else if (tool == kToolBezier) {
        SetDrawCursor(tool, state == MS_BEZIER_WAITING && IsNearFirstDrawPoint(point));
        if (state == MS_IDLE)
            SetPrompt(IDS_BEZIER_IDLE);
        else
            MoveBezier(dc.get(), point);
    } else {
        const bool started = state == MS_SPLINE_WAITING || state == MS_SPLINE_DRAGGING;
        SetDrawCursor(tool, started && IsNearFirstDrawPoint(point));
        if (state == MS_IDLE)
            SetPrompt(IDS_SPLINE_IDLE);
        else
            MoveSpline(dc.get(), point);
    }
}

void CCurveTool::MovePolyline(CDC* pDC, UINT nFlags, CPoint point)
{
    const int state = State();
    if (state == MS_POLYLINE_FIRST) {
        // Until the pointer leaves the dead zone around the press there is no segment, and a
        // release counts as a click.
        if (!CDrawingTool::BeyondDeadZone(point, View().m_ptLastDown))
            return;
        // The press drew no mark for the start point, so this call shows it instead of erasing it.
        XorPointMark(pDC, m_drawPoints[0]);
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        XorPointMark(pDC, point);
        XorLine(pDC, m_drawPoints[0], point);
        SetState(MS_POLYLINE_FIRST_SEGMENT);
        return;
    }
    if (state != MS_POLYLINE_FIRST_SEGMENT && state != MS_POLYLINE_DRAGGING)
        return;
    DrawPointsToDevice();
    const int c = m_drawPointCount;
    // Erases the mark and line at the old end. This must come before the point is overwritten, and
    // the Shift constraint before the redraw, or stray pixels would stay behind.
    XorPointMark(pDC, m_drawPoints[c]);
    XorLine(pDC, m_drawPoints[c - 1], m_drawPoints[c]);
    m_drawPoints[c] = point;
    if (nFlags & MK_SHIFT)
        ConstrainAngle(m_drawPoints[c], m_drawPoints[c - 1]);
    XorPointMark(pDC, m_drawPoints[c]);
    XorLine(pDC, m_drawPoints[c - 1], m_drawPoints[c]);
}

void CCurveTool::MoveBezier(CDC* pDC, CPoint point)
{
    const int state = State();
    if (state == MS_BEZIER_PRESSED) {
        if (!CDrawingTool::BeyondDeadZone(point, View().m_ptLastDown))
            return;
        DrawPointsToDevice();
        // The anchor goes where the pointer left the dead zone, not where the button went down.
        // Its control point starts on the same spot.
        m_drawPoints[0] = point;
        XorAnchorMark(pDC, point);
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        XorTangentMarks(pDC);
        SetState(MS_BEZIER_FIRST_TANGENT);
    } else if (state == MS_BEZIER_FIRST_TANGENT) {
        SetPrompt(IDS_BEZIER_TANGENT);
        XorTangentMarks(pDC);
        m_drawPoints[1] = point;
        XorTangentMarks(pDC);
    } else if (state == MS_BEZIER_DRAGGING) {
        SetPrompt(IDS_BEZIER_DRAG);
        const int c = m_drawPointCount;
        // Both the marks and the segment depend on point c - 1, so both are erased before it
        // changes and drawn again after.
        XorTangentMarks(pDC);
        XorSegment(pDC, c);
        // The pointer holds the outgoing control point, but the buffer stores the incoming one.
        // With the anchor at (50, 50) and the pointer at (60, 40), (40, 60) is stored.
        m_drawPoints[c - 1] = Mirror(point, m_drawPoints[c]);
        XorSegment(pDC, c);
        XorTangentMarks(pDC);
    }
}

void CCurveTool::MoveSpline(CDC* pDC, CPoint point)
{
    const int state = State();
    const int c = m_drawPointCount;
    if (state == MS_SPLINE_FIRST) {
        SetPrompt(IDS_SPLINE_NEXT);
        // The start point follows the pointer until the release; unlike the other tools, the
        // spline has no dead zone here.
        XorPointMark(pDC, m_drawPoints[0]);
        m_drawPoints[0] = point;
        XorPointMark(pDC, point);
    } else if (state == MS_SPLINE_DRAGGING) {
        SetPrompt(IDS_SPLINE_DRAG);
        XorPointMark(pDC, m_drawPoints[c]);
        // The two last segments go before the point moves, because ComputeSplineTangents rewrites
        // the control points they were drawn with.
        if (c >= 6) {
            XorSegment(pDC, c - 3);
            XorSegment(pDC, c);
        }
        m_drawPoints[c] = point;
        if (c >= 6) {
            ComputeSplineTangents(m_drawPoints, c);
            XorSegment(pDC, c - 3);
            XorSegment(pDC, c);
        }
        XorPointMark(pDC, point);
    }
}

// --- Release ----------------------------------------------------------------------------

void CCurveTool::ReleaseCurveTool(int, CPoint point)
{
    switch (State()) {
    case MS_POLYLINE_FIRST:
        SetPrompt(IDS_POLY_IDLE);
        ClickSelectWithTool(point);
        break;
    case MS_POLYLINE_FIRST_SEGMENT:
    case MS_POLYLINE_DRAGGING:
        SetPrompt(IDS_POLY_NEXT);
        // Back to document units while the shape waits; the next press converts the points to
        // device pixels again.
        DrawPointsToDocument();
        SetState(MS_POLYLINE_WAITING);
        break;
    case MS_BEZIER_PRESSED:
        SetState(MS_IDLE);
        // The press had set the kind. It returns to -1, no shape, so that a later double click or
        // cancel finds nothing under construction.
        SetShapeKind(-1);
        ClickSelectWithTool(point);
        break;
    case MS_BEZIER_FIRST_TANGENT: {
        const CPoint down = View().m_ptLastDown;
        // A first tangent whose drag ended within kDrawTooSmall of the press on both axes is
        // dropped. The XOR marks are erased by drawing them once more, then kind, count and state
        // return to idle.
        if (std::abs(point.x - down.x) <= kDrawTooSmall && std::abs(point.y - down.y) <= kDrawTooSmall) {
            std::unique_ptr<CDC> dc = ClientDC();
            XorTangentMarks(dc.get());
            XorAnchorMark(dc.get(), m_drawPoints[0]);
            SetPrompt(IDS_BEZIER_IDLE);
            DrawPointsToDocument();
            SetShapeKind(-1);
            m_drawPointCount = 0;
            SetState(MS_IDLE);
        } else {
            SetPrompt(IDS_BEZIER_NEXT);
            DrawPointsToDocument();
            SetState(MS_BEZIER_WAITING);
        }
        break;
    }
    case MS_BEZIER_DRAGGING:
        SetPrompt(IDS_BEZIER_NEXT);
        DrawPointsToDocument();
        SetState(MS_BEZIER_WAITING);
        break;
    // After the first release the count is still 0: one point is stored, at index 0.
    case MS_SPLINE_FIRST:
    case MS_SPLINE_DRAGGING:
        SetPrompt(IDS_SPLINE_NEXT);
        DrawPointsToDocument();
        SetState(MS_SPLINE_WAITING);
        break;
    default: break;
    }
}

// --- Freehand ---------------------------------------------------------------------------

void CCurveTool::PressFreehand()
{
    // Nothing is stored at the press; DragFreehand sets the first point when the stroke really
    // starts.
    m_drawPointsInDevice = TRUE;
    m_drawPointCount = 0;
    SetState(MS_FREEHAND_PRESSED);
}

void CCurveTool::DragFreehand(CPoint point)
{
    const int state = State();
    if (state != MS_FREEHAND_PRESSED && state != MS_FREEHAND_DRAWING)
        return;
    std::unique_ptr<CDC> dc = ClientDC();
    if (state == MS_FREEHAND_DRAWING) {
        MoveFreehand(dc.get(), point);
        return;
    }
    const CPoint down = View().m_ptLastDown;
    // Inside the dead zone on both axes the press may still become a click, which
    // ReleaseFreehandGesture handles.
    if (std::abs(point.x - down.x) < kDrawDeadZone && std::abs(point.y - down.y) < kDrawDeadZone)
        return;
    SetPrompt(DrawToolDragPrompt(kToolFreehand));
    SetState(MS_FREEHAND_DRAWING);
    m_drawPointCount = 0;
    m_drawPoints[0] = point;
    XorPointMark(dc.get(), point);
    // With the tick at 1, the next move raises it to 2 and the one after that is used.
    m_freehandTick = 1;
}

void CCurveTool::MoveFreehand(CDC* pDC, CPoint point)
{
    SetDrawCursor(kToolFreehand, IsNearFirstDrawPoint(point));
    // A full buffer leaves the tick above 2: the stroke takes no more.
    if (m_freehandTick != 2) {
        if (m_freehandTick < 2)
            ++m_freehandTick;
        return;
    }
    m_freehandTick = 1;
    const POINT last = m_drawPoints[m_drawPointCount];
    XorLine(pDC, last, point);
    // Short steps add no point: a step of (2, 2) sums to 4 and is dropped, (3, 2) sums to 5 and is
    // kept.
    if (std::abs(point.x - last.x) + std::abs(point.y - last.y) <= 4)
        return;
    // No closing points are reserved, since closing a stroke overwrites its last point. At 3 the
    // tick is neither raised nor used, which ends the point taking until the next stroke.
    if (!DrawPointFits(m_drawPointCount + 3, 0)) {
        m_freehandTick = 3;
        return;
    }
    m_drawPointCount += 3;
    m_drawPoints[m_drawPointCount] = point;
    if (m_drawPointCount >= 6)
        ComputeSplineTangents(m_drawPoints, m_drawPointCount);
}

void CCurveTool::ReleaseFreehandGesture(CPoint point)
{
    const int state = State();
    if (state == MS_FREEHAND_PRESSED) {
        SetState(MS_IDLE);
        ClickSelectWithTool(point);
        return;
    }
    if (state != MS_FREEHAND_DRAWING)
        return;
    SetState(MS_IDLE);
    DrawToolIdlePrompt(kToolFreehand);
    ReleaseFreehand(point);
}

void CCurveTool::ReleaseFreehand(CPoint point)
{
    // The trail is cleared with a repaint of its area.
    View().InvalidateDeviceRect(PointsBox(m_drawPoints, std::min(m_drawPointCount, kDrawPointCapacity - 1), 3, point, 10),
                                FALSE);
    const bool closed = IsNearFirstDrawPoint(point);
    // The index grows by three per point, so below 4 the stroke has at most two points, too few
    // for a curve, and is dropped.
    if (m_drawPointCount < 4) {
        m_drawPointCount = 0;
        return;
    }
    // The last point moves onto the first, so that the ends meet exactly without an extra segment.
    if (closed)
        m_drawPoints[m_drawPointCount] = m_drawPoints[0];
    BuildCurve(kToolFreehand, closed);
}
