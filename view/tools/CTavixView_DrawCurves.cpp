// The multi-click tools: polyline, Bezier curve and spline. Each click adds
// a point; between clicks the points wait in document units (so zooming and
// scrolling keep them on the paper) and the page draws their marks; a double
// click, the close command or 'c'/'C' builds the shape.
#include "view/CTavixView.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CDC.h"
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
// Curves need one more than polylines because closing adds a full segment: two handles and the
// first anchor again.
constexpr int kCurveClosing = 3;

// One axis is enough, so a purely horizontal or vertical drag counts as movement.
bool BeyondDeadZone(CPoint p, CPoint down)
{
    return std::abs(p.x - down.x) >= CTavixView::kDrawDeadZone || std::abs(p.y - down.y) >= CTavixView::kDrawDeadZone;
}

// Gives the point opposite p at the same distance: (10, 20) about (30, 25) gives (50, 30). Bezier
// code uses it to get one handle of an anchor from the other.
POINT Mirror(POINT p, POINT about) { return POINT{2 * about.x - p.x, 2 * about.y - p.y}; }

} // namespace

// --- Press ------------------------------------------------------------------------------

void CTavixView::PressCurveTool(int tool, UINT nFlags, CPoint point)
{
    // An idle press starts a new shape and a press in a waiting state adds to it; in other states
    // it does nothing. The buffer holds anchors at 0, 3, 6 and so on for curves, with two handles
    // between neighbours, while a polyline uses every index.
    const int state = GetMouseState();
    std::unique_ptr<CDC> dc = CreateClientDC();
    if (state == MS_IDLE) {
        m_drawPointCount = 0;
        m_drawPointsInDevice = TRUE;
        // From here until it is set back to -1, the kind marks a shape as under construction,
        // which the finishing methods test.
        SetShapeKind(tool);
        if (tool == kToolPolyline) {
            m_drawPoints[0] = point;
            SetPromptText(IDS_POLY_FIRST);
            SetMouseState(MS_POLYLINE_FIRST);
        } else if (tool == kToolBezier) {
            // No point is stored yet, because a press without movement selects instead. MoveBezier
            // sets the first anchor.
            SetPromptText(IDS_BEZIER_TANGENT);
            SetMouseState(MS_BEZIER_PRESSED);
        } else {
            m_drawPoints[0] = point;
            XorPointMark(dc.get(), point);
            SetPromptText(IDS_SPLINE_DRAG);
            SetMouseState(MS_SPLINE_FIRST);
        }
        return;
    }
    if (state == MS_POLYLINE_WAITING) {
        // The waiting points are in document units, so they must be turned back to pixels before
        // they can be mixed with the mouse point.
        DrawPointsToDevice();
        // The second argument keeps room for the points that closing writes behind the last one,
        // so OnCloseCurve can write them without a check of its own.
        if (!DrawPointFits(m_drawPointCount + 1, kPolylineClosing))
            return;
        SetPromptText(IDS_POLY_DRAG);
        ++m_drawPointCount;
        m_drawPoints[m_drawPointCount] = point;
        if (nFlags & MK_SHIFT)
            ConstrainAngle(m_drawPoints[m_drawPointCount], m_drawPoints[m_drawPointCount - 1]);
        XorLine(dc.get(), m_drawPoints[m_drawPointCount - 1], m_drawPoints[m_drawPointCount]);
        XorPointMark(dc.get(), m_drawPoints[m_drawPointCount]);
        SetMouseState(MS_POLYLINE_DRAGGING);
    } else if (state == MS_BEZIER_WAITING) {
        DrawPointsToDevice();
        // After the first drag only anchor 0 and handle 1 exist, so the second anchor adds indexes
        // 2 and 3. Each later one adds 3 points, taking the count from 3 to 6, then 9.
        const int grow = m_drawPointCount < 2 ? 2 : 3;
        if (!DrawPointFits(m_drawPointCount + grow, kCurveClosing))
            return;
        SetPromptText(IDS_BEZIER_DRAG);
        m_drawPointCount += grow;
        const int c = m_drawPointCount;
        // The previous anchor stored only its incoming handle, so the outgoing one is derived now.
        // With c = 6, point 4 is point 2 mirrored about anchor 3.
        if (grow == 3)
            m_drawPoints[c - 2] = Mirror(m_drawPoints[c - 4], m_drawPoints[c - 3]);
        // The incoming handle starts on the anchor itself; dragging then pulls it out.
        m_drawPoints[c] = m_drawPoints[c - 1] = point;
        XorAnchorMark(dc.get(), point);
        XorSegment(dc.get(), c);
        XorTangentMarks(dc.get());
        SetMouseState(MS_BEZIER_DRAGGING);
    } else if (state == MS_SPLINE_WAITING) {
        DrawPointsToDevice();
        if (!DrawPointFits(m_drawPointCount + 3, kCurveClosing))
            return;
        SetPromptText(IDS_SPLINE_DRAG);
        // A new anchor changes the shape of the segment before it, so that one is erased with its
        // old handles before the tangents are recomputed.
        if (m_drawPointCount >= 6)
            XorSegment(dc.get(), m_drawPointCount);
        m_drawPointCount += 3;
        const int c = m_drawPointCount;
        // Placeholders: the tangents replace them before any segment is drawn.
        m_drawPoints[c - 2] = m_drawPoints[c - 1] = POINT{100, 0};
        m_drawPoints[c] = point;
        // Three anchors are needed before a curve is shown. With two, c is 3 and only the point
        // marks are visible.
        if (c >= 6) {
            ComputeSplineTangents(m_drawPoints, c);
            XorSegment(dc.get(), c - 3);
            XorSegment(dc.get(), c);
        }
        XorPointMark(dc.get(), point);
        SetMouseState(MS_SPLINE_DRAGGING);
    }
}

// --- Move -------------------------------------------------------------------------------

void CTavixView::MoveCurveTool(int tool, UINT nFlags, CPoint point)
{
    const int state = GetMouseState();
    std::unique_ptr<CDC> dc = CreateClientDC();
    if (tool == kToolPolyline) {
        // The first point is compared only once the shape has started, since before that the
        // buffer may hold points of an earlier one.
        const bool started = state == MS_POLYLINE_FIRST_SEGMENT || state == MS_POLYLINE_WAITING ||
                             state == MS_POLYLINE_DRAGGING;
        SetDrawCursor(tool, started && IsNearFirstDrawPoint(point));
        if (state == MS_IDLE)
            SetPromptText(IDS_POLY_IDLE);
        else
            MovePolyline(dc.get(), nFlags, point);
    } else if (tool == kToolBezier) {
        SetDrawCursor(tool, state == MS_BEZIER_WAITING && IsNearFirstDrawPoint(point));
        if (state == MS_IDLE)
            SetPromptText(IDS_BEZIER_IDLE);
        else
            MoveBezier(dc.get(), point);
    } else {
        const bool started = state == MS_SPLINE_WAITING || state == MS_SPLINE_DRAGGING;
        SetDrawCursor(tool, started && IsNearFirstDrawPoint(point));
        if (state == MS_IDLE)
            SetPromptText(IDS_SPLINE_IDLE);
        else
            MoveSpline(dc.get(), point);
    }
}

void CTavixView::MovePolyline(CDC* pDC, UINT nFlags, CPoint point)
{
    const int state = GetMouseState();
    if (state == MS_POLYLINE_FIRST) {
        // Until the dead zone is left nothing is drawn, so a plain click leaves no marks to erase.
        if (!BeyondDeadZone(point, m_ptLastDown))
            return;
        XorPointMark(pDC, m_drawPoints[0]);
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        XorPointMark(pDC, point);
        XorLine(pDC, m_drawPoints[0], point);
        SetMouseState(MS_POLYLINE_FIRST_SEGMENT);
        return;
    }
    // There is no rubber line between clicks: while waiting, the outline stays as it is.
    if (state != MS_POLYLINE_FIRST_SEGMENT && state != MS_POLYLINE_DRAGGING)
        return;
    DrawPointsToDevice();
    const int c = m_drawPointCount;
    // The old mark and line must be drawn again with the old end point before it is replaced, or
    // they would stay on screen.
    XorPointMark(pDC, m_drawPoints[c]);
    XorLine(pDC, m_drawPoints[c - 1], m_drawPoints[c]);
    m_drawPoints[c] = point;
    if (nFlags & MK_SHIFT)
        ConstrainAngle(m_drawPoints[c], m_drawPoints[c - 1]);
    XorPointMark(pDC, m_drawPoints[c]);
    XorLine(pDC, m_drawPoints[c - 1], m_drawPoints[c]);
}

void CTavixView::MoveBezier(CDC* pDC, CPoint point)
{
    const int state = GetMouseState();
    if (state == MS_BEZIER_PRESSED) {
        if (!BeyondDeadZone(point, m_ptLastDown))
            return;
        DrawPointsToDevice();
        // The first anchor is where the mouse left the dead zone, not where the button went down.
        m_drawPoints[0] = point;
        XorAnchorMark(pDC, point);
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        XorTangentMarks(pDC);
        SetMouseState(MS_BEZIER_FIRST_TANGENT);
    } else if (state == MS_BEZIER_FIRST_TANGENT) {
        SetPromptText(IDS_BEZIER_TANGENT);
        // Only the handle moves here. The anchor mark was drawn once when the drag began and
        // stays.
        XorTangentMarks(pDC);
        m_drawPoints[1] = point;
        XorTangentMarks(pDC);
    } else if (state == MS_BEZIER_DRAGGING) {
        SetPromptText(IDS_BEZIER_DRAG);
        const int c = m_drawPointCount;
        XorTangentMarks(pDC);
        XorSegment(pDC, c);
        // The mouse drags the outgoing handle, but the segment being drawn ends at this anchor, so
        // it needs the opposite, incoming one. With the anchor at (50, 50) and the mouse at (70,
        // 40), the handle becomes (30, 60).
        m_drawPoints[c - 1] = Mirror(point, m_drawPoints[c]);
        XorSegment(pDC, c);
        XorTangentMarks(pDC);
    }
}

void CTavixView::MoveSpline(CDC* pDC, CPoint point)
{
    const int state = GetMouseState();
    const int c = m_drawPointCount;
    // There is no dead zone here: the first point simply follows the mouse until the release.
    if (state == MS_SPLINE_FIRST) {
        SetPromptText(IDS_SPLINE_NEXT);
        XorPointMark(pDC, m_drawPoints[0]);
        m_drawPoints[0] = point;
        XorPointMark(pDC, point);
    } else if (state == MS_SPLINE_DRAGGING) {
        SetPromptText(IDS_SPLINE_DRAG);
        XorPointMark(pDC, m_drawPoints[c]);
        // Moving the last anchor also bends the segment before it, so both are erased with the old
        // tangents and redrawn with the new ones.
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

void CTavixView::ReleaseCurveTool(int, CPoint point)
{
    // Each release that keeps the shape converts its points to document units and enters a waiting
    // state, from which the next press continues.
    switch (GetMouseState()) {
    case MS_POLYLINE_FIRST:
        SetPromptText(IDS_POLY_IDLE);
        ClickSelectWithTool(point);
        break;
    case MS_POLYLINE_FIRST_SEGMENT:
    case MS_POLYLINE_DRAGGING:
        SetPromptText(IDS_POLY_NEXT);
        DrawPointsToDocument();
        SetMouseState(MS_POLYLINE_WAITING);
        break;
    case MS_BEZIER_PRESSED:
        SetMouseState(MS_IDLE);
        // The press had already set the kind, so it is cleared again to show that no shape is
        // under construction.
        SetShapeKind(-1);
        ClickSelectWithTool(point);
        break;
    case MS_BEZIER_FIRST_TANGENT:
        // The drag left the dead zone but came back near the press, so the shape is abandoned.
        if (std::abs(point.x - m_ptLastDown.x) <= kDrawTooSmall && std::abs(point.y - m_ptLastDown.y) <= kDrawTooSmall) {
            std::unique_ptr<CDC> dc = CreateClientDC();
            // The marks are erased while the points are still in pixels, as drawn; converting
            // first could miss them.
            XorTangentMarks(dc.get());
            XorAnchorMark(dc.get(), m_drawPoints[0]);
            SetPromptText(IDS_BEZIER_IDLE);
            DrawPointsToDocument();
            SetShapeKind(-1);
            m_drawPointCount = 0;
            SetMouseState(MS_IDLE);
        } else {
            SetPromptText(IDS_BEZIER_NEXT);
            DrawPointsToDocument();
            SetMouseState(MS_BEZIER_WAITING);
        }
        break;
    case MS_BEZIER_DRAGGING:
        SetPromptText(IDS_BEZIER_NEXT);
        DrawPointsToDocument();
        SetMouseState(MS_BEZIER_WAITING);
        break;
    case MS_SPLINE_FIRST:
    case MS_SPLINE_DRAGGING:
        SetPromptText(IDS_SPLINE_NEXT);
        DrawPointsToDocument();
        SetMouseState(MS_SPLINE_WAITING);
        break;
    default: break;
    }
}

// --- Finishing --------------------------------------------------------------------------

// The construction marks go with a repaint of their area (the kind is -1
// first, so the page does not draw them again).
void CTavixView::CancelShapeDrawing()
{
    if (ShapeKind() != -1 || m_drawPointCount > 0) {
        DrawPointsToDevice();
        // The count is used as an index, so it is limited to the last element of the buffer.
        const int last = std::min(m_drawPointCount, kDrawPointCapacity - 1);
        CRect area = PointsBox(m_drawPoints, last, 1, m_drawPoints[0], 12);
        // The Bezier marks also cross the handles' mirrors.
        for (int i = 3; ShapeKind() == kToolBezier && i <= last; i += 3) {
            const POINT m = Mirror(m_drawPoints[i - 1], m_drawPoints[i]);
            area |= PointsBox(&m, 0, 1, m, 12);
        }
        SetShapeKind(-1);
        InvalidateDeviceRect(area, FALSE);
    }
    // The point values stay in the buffer, now in pixels, and the mouse state is left alone.
    // Callers that still want to build the shape save the count beforehand and set the state
    // themselves.
    SetShapeKind(-1);
    m_drawPointCount = 0;
    m_drawPointsInDevice = TRUE;
}

void CTavixView::OnDrawToolDoubleClick(UINT, CPoint)
{
    CTavixDoc* doc = GetTavixDocument();
    const int kind = ShapeKind();
    const int state = GetMouseState();
    // With no shape under construction, a double click leaves drawing and returns to selection
    // mode.
    if (kind == -1) {
        ReleaseCapture();
        if (doc)
            doc->OnModeSelection(ID_MODE_SELECTION);
        return;
    }
    const bool waiting = (kind == kToolPolyline && state == MS_POLYLINE_WAITING) ||
                         (kind == kToolBezier && state == MS_BEZIER_WAITING) ||
                         (kind == kToolSpline && state == MS_SPLINE_WAITING);
    // This must be read before CancelShapeDrawing, which sets the device flag to TRUE and would
    // make the result false every time.
    const bool closed = m_drawPointsInDevice == FALSE && CloseSquareHolds();
    // The buffer is kept while the marks' area is repainted.
    const int count = m_drawPointCount;
    CancelShapeDrawing();
    m_drawPointCount = count;
    // A shape interrupted in the middle of a press or drag is thrown away, not built.
    if (!waiting) {
        m_drawPointCount = 0;
        ReleaseCapture();
        if (doc)
            doc->OnModeSelection(ID_MODE_SELECTION);
        return;
    }
    if (kind == kToolPolyline) {
        // A closed outline needs three points once the closing one is dropped.
        const bool closePolyline = closed && m_drawPointCount >= 3;
        if (closePolyline) {
            // The last click only marked the closure, so its point is replaced by the first one.
            // For a triangle with points 0 to 3, the count drops to 2, point 3 becomes point 0 and
            // point 4 becomes point 1.
            --m_drawPointCount;
            m_drawPoints[m_drawPointCount + 1] = m_drawPoints[0];
            m_drawPoints[m_drawPointCount + 2] = m_drawPoints[1];
        }
        BuildCurve(kToolPolyline, closePolyline);
        SetPromptText(IDS_POLY_IDLE);
    } else {
        // A spline needs three anchors (count 6) and a Bezier curve two (count 3). With fewer, the
        // points are dropped and only the prompt is reset.
        const int least = kind == kToolSpline ? 6 : 3;
        if (m_drawPointCount >= least) {
            // The last click was only near the start, so its anchor is moved exactly onto the
            // first to leave no gap.
            if (closed)
                m_drawPoints[m_drawPointCount] = m_drawPoints[0];
            BuildCurve(kind, closed);
        }
        SetPromptText(kind == kToolSpline ? IDS_SPLINE_IDLE : IDS_BEZIER_IDLE);
    }
    m_drawPointCount = 0;
    SetMouseState(MS_IDLE);
}

void CTavixView::OnCloseCurve(BOOL toSelection)
{
    const int state = GetMouseState();
    const int count = m_drawPointCount;
    CancelShapeDrawing();
    m_drawPointCount = count;
    const int c = m_drawPointCount;
    // Unlike the closing double click, this command keeps the last point: the outline runs from it
    // back to the first, so the count is not reduced.
    if (state == MS_POLYLINE_WAITING && c >= 1) {
        m_drawPoints[c + 1] = m_drawPoints[0];
        m_drawPoints[c + 2] = m_drawPoints[1];
        BuildCurve(kToolPolyline, TRUE);
        SetPromptText(IDS_POLY_IDLE);
    } else if (state == MS_BEZIER_WAITING || state == MS_SPLINE_WAITING) {
        const bool spline = state == MS_SPLINE_WAITING;
        if (c > (spline ? 5 : 2)) {
            // The closing segment leaves the last anchor and enters the first one smoothly, as
            // both new handles mirror existing ones. With c = 3, points 4 and 5 are the handles,
            // point 6 repeats anchor 0 and the count becomes 6.
            m_drawPoints[c + 1] = Mirror(m_drawPoints[c - 1], m_drawPoints[c]);
            m_drawPoints[c + 2] = Mirror(m_drawPoints[1], m_drawPoints[0]);
            m_drawPoints[c + 3] = m_drawPoints[0];
            m_drawPointCount += 3;
            BuildCurve(spline ? kToolSpline : kToolBezier, TRUE);
        }
        SetPromptText(spline ? IDS_SPLINE_IDLE : IDS_BEZIER_IDLE);
    }
    // Reached in every state, so a shape that was not waiting or had too few points ends here
    // without being built.
    m_drawPointCount = 0;
    SetMouseState(MS_IDLE);
    CTavixDoc* doc = GetTavixDocument();
    if (toSelection && doc)
        doc->OnModeSelection(ID_MODE_SELECTION);
}

void CTavixView::FinishShapeDrawing()
{
    if (ShapeKind() == -1)
        return;
    const int state = GetMouseState();
    // A waiting shape has only complete points and is finished as by a double click, whose
    // arguments are unused. One still being dragged is cancelled.
    if (state == MS_POLYLINE_WAITING || state == MS_BEZIER_WAITING || state == MS_SPLINE_WAITING)
        OnDrawToolDoubleClick(0, CPoint());
    else
        CancelShapeDrawing();
    SetMouseState(MS_IDLE);
}
