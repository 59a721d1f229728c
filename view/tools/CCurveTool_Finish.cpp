// Ending a polyline or curve: built by a double click, the close command
// or a mode change, or abandoned with its marks.
#include "view/tools/CCurveTool.h"

#include "document/CTavixDoc.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "view/input/MouseStates.h"
#include "view/tools/DrawGeometry.h"
#include "view/tools/DrawTools.h"

#include <algorithm>

namespace {

constexpr UINT IDS_CURVE_POLY_IDLE = 51363, IDS_CURVE_BEZIER_IDLE = 51366, IDS_CURVE_SPLINE_IDLE = 51370;

// The reflection of p through about, used for the control points of a closing segment and for the
// box of the Bezier marks.
POINT MirrorOf(POINT p, POINT about) { return POINT{2 * about.x - p.x, 2 * about.y - p.y}; }

} // namespace

// The construction marks go with a repaint of their area (the kind is -1
// first, so the page does not draw them again).
void CCurveTool::CancelShapeDrawing()
{
    if (ShapeKind() != -1 || m_drawPointCount > 0) {
        DrawPointsToDevice();
        // The count is an index into the buffer, so it is capped at the last slot before the
        // points are read.
        const int last = std::min(m_drawPointCount, kDrawPointCapacity - 1);
        CRect area = PointsBox(m_drawPoints, last, 1, m_drawPoints[0], 12);
        // The Bezier marks also cross the handles' mirrors.
        for (int i = 3; ShapeKind() == kToolBezier && i <= last; i += 3) {
            const POINT m = MirrorOf(m_drawPoints[i - 1], m_drawPoints[i]);
            area |= PointsBox(&m, 0, 1, m, 12);
        }
        SetShapeKind(-1);
        View().InvalidateDeviceRect(area, FALSE);
    }
    SetShapeKind(-1);
    // Only the count is cleared. The points stay in the buffer in device pixels, and callers that
    // saved the count put it back to build from them. The mouse state is left to the caller.
    m_drawPointCount = 0;
    m_drawPointsInDevice = TRUE;
}

void CCurveTool::OnDrawToolDoubleClick(UINT, CPoint)
{
    CTavixDoc* doc = Doc();
    const int kind = ShapeKind();
    const int state = State();
    // With no shape under construction, a double click leaves the drawing mode for the selection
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
    // Must be asked before CancelShapeDrawing, which sets the unit flag to TRUE and would make
    // this false for any shape.
    const bool closed = m_drawPointsInDevice == FALSE && CloseSquareHolds();
    // The buffer is kept while the marks' area is repainted.
    const int count = m_drawPointCount;
    CancelShapeDrawing();
    m_drawPointCount = count;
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
        // The last point lies by the first and is dropped, then the first two points are repeated
        // behind the end. With last index 3, the count becomes 2, point 3 takes point 0 and point
        // 4 takes point 1.
        if (closePolyline) {
            --m_drawPointCount;
            m_drawPoints[m_drawPointCount + 1] = m_drawPoints[0];
            m_drawPoints[m_drawPointCount + 2] = m_drawPoints[1];
        }
        BuildCurve(kToolPolyline, closePolyline);
        SetPrompt(IDS_CURVE_POLY_IDLE);
    } else {
        // The smallest last index that builds: 3 is one Bezier segment, 6 is a spline through
        // three points. Anything shorter is discarded.
        const int least = kind == kToolSpline ? 6 : 3;
        if (m_drawPointCount >= least) {
            if (closed)
                m_drawPoints[m_drawPointCount] = m_drawPoints[0];
            BuildCurve(kind, closed);
        }
        SetPrompt(kind == kToolSpline ? IDS_CURVE_SPLINE_IDLE : IDS_CURVE_BEZIER_IDLE);
    }
    m_drawPointCount = 0;
    SetState(MS_IDLE);
}

void CCurveTool::OnCloseCurve(BOOL toSelection)
{
    const int state = State();
    const int count = m_drawPointCount;
    CancelShapeDrawing();
    m_drawPointCount = count;
    const int c = m_drawPointCount;
    // Unlike the double click, this keeps the last point: closing adds a new edge from it back to
    // the start, so two points are enough.
    if (state == MS_POLYLINE_WAITING && c >= 1) {
        m_drawPoints[c + 1] = m_drawPoints[0];
        m_drawPoints[c + 2] = m_drawPoints[1];
        BuildCurve(kToolPolyline, TRUE);
        SetPrompt(IDS_CURVE_POLY_IDLE);
    } else if (state == MS_BEZIER_WAITING || state == MS_SPLINE_WAITING) {
        const bool spline = state == MS_SPLINE_WAITING;
        if (c > (spline ? 5 : 2)) {
            // The closing segment leaves the last anchor and enters the first one smoothly. With c
            // = 3, point 4 mirrors point 2 about point 3, point 5 mirrors point 1 about point 0,
            // and point 6 repeats point 0.
            m_drawPoints[c + 1] = MirrorOf(m_drawPoints[c - 1], m_drawPoints[c]);
            m_drawPoints[c + 2] = MirrorOf(m_drawPoints[1], m_drawPoints[0]);
            m_drawPoints[c + 3] = m_drawPoints[0];
            m_drawPointCount += 3;
            BuildCurve(spline ? kToolSpline : kToolBezier, TRUE);
        }
        SetPrompt(spline ? IDS_CURVE_SPLINE_IDLE : IDS_CURVE_BEZIER_IDLE);
    }
    m_drawPointCount = 0;
    SetState(MS_IDLE);
    CTavixDoc* doc = Doc();
    if (toSelection && doc)
        doc->OnModeSelection(ID_MODE_SELECTION);
}

void CCurveTool::FinishShapeDrawing()
{
    if (ShapeKind() == -1)
        return;
    // A waiting shape is built; one with the button still down is abandoned. The double click
    // handler ignores its arguments, so blank ones do.
    const int state = State();
    if (state == MS_POLYLINE_WAITING || state == MS_BEZIER_WAITING || state == MS_SPLINE_WAITING)
        OnDrawToolDoubleClick(0, CPoint());
    else
        CancelShapeDrawing();
    // CancelShapeDrawing leaves the mouse state alone, so it is reset here.
    SetState(MS_IDLE);
}
