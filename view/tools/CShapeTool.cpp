/*
 * Turns a press, drag and release into one new shape: the press stores a start point, moves redraw
 * an outline, and the release builds a drawing object and hands it to PushNewShape. The view's
 * mouse state carries the gesture from MS_IDLE to a pressed state, then to that state plus one
 * while dragging. Two-point tools keep their corners in m_drawPoints[0] and [1]; polygon and star
 * keep theirs in m_shapeBox and fill m_drawPoints with the outline. Stored points must not change
 * between drawing the feedback and drawing it again, because the second drawing is what erases it.
 */
#include "view/tools/CShapeTool.h"

#include "drawing/DocUnits.h"
#include "drawing/CEllipse.h"
#include "drawing/CEtoile.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "drawing/CRoundRect.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "view/input/MouseStates.h"
#include "view/tools/CCurveTool.h"
#include "view/tools/DrawGeometry.h"
#include "view/tools/DrawTools.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace {

// A drag up or to the left yields reversed corners, so they are put in order here: (110, 60) and
// (10, 20) become left 10, top 20, right 110, bottom 60.
CRect OrderedShapeBox(POINT a, POINT b)
{
    CRect r(a, b);
    r.NormalizeRect();
    return r;
}

// The value returned plus one is used as the same tool's dragging state, so each pair of state
// constants must stay adjacent. Tools not listed share the rectangle's states.
int ShapePressedState(int tool)
{
    switch (tool) {
    case kToolLine: return MS_LINE_PRESSED;
    case kToolCircle:
    case kToolEllipse: return MS_ELLIPSE_PRESSED;
    case kToolPolygon:
    case kToolStar: return MS_STAR_PRESSED;
    default: return MS_RECT_PRESSED;
    }
}

// The option is an index, not a count: 0 gives 3 sides and 96 gives 99. The clamp also bounds the
// buffer use, since a 99-pointed star needs 198 outline points.
int SidesFromBox() { return std::clamp(CurrentDrawToolOptions().sidesIndex, 0, 96) + 3; }

} // namespace

ToolReply CShapeTool::OnButtonDown(UINT nFlags, CPoint point)
{
    OnDrawToolButtonDown(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CShapeTool::OnMouseMove(UINT nFlags, CPoint point)
{
    OnDrawToolMouseMove(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CShapeTool::OnButtonUp(UINT nFlags, CPoint point)
{
    OnDrawToolButtonUp(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CShapeTool::OnDoubleClick(UINT nFlags, CPoint point)
{
    View().Tool<CCurveTool>().OnDrawToolDoubleClick(nFlags, point);
    return ToolReply::Taken;
}

void CShapeTool::OnDrawToolButtonDown(UINT, CPoint point)
{
    // GetKeyState is negative while Alt is held. Snapping comes first so that the gesture starts
    // from the snapped point.
    if (GetKeyState(VK_MENU) < 0)
        SnapToAlignmentTargets(point);
    const int tool = CurrentDrawTool();
    // A press in any state but idle is ignored, which keeps the start point of a gesture already
    // under way.
    if (IsValidDrawTool(tool) && State() == MS_IDLE)
        PressOneGestureTool(tool, point);
}

void CShapeTool::OnDrawToolMouseMove(UINT nFlags, CPoint point)
{
    if (GetKeyState(VK_MENU) < 0)
        SnapToAlignmentTargets(point);
    const int tool = CurrentDrawTool();
    if (!IsValidDrawTool(tool))
        return;
    if (State() == MS_IDLE) {
        SetDrawCursor(tool, FALSE);
        DrawToolIdlePrompt(tool);
    } else {
        MoveOneGestureTool(tool, nFlags, point);
    }
}

// The release point is not snapped, as it only serves for click selection and the size test; the
// shape itself uses the points stored by the last move.
void CShapeTool::OnDrawToolButtonUp(UINT, CPoint point)
{
    const int tool = CurrentDrawTool();
    if (IsValidDrawTool(tool))
        ReleaseOneGestureTool(tool, point);
}

void CShapeTool::PressOneGestureTool(int tool, CPoint point)
{
    m_drawPointsInDevice = TRUE;
    m_drawPointCount = 0;
    // Polygon and star fix their outline size at the press, so changing the sides option during a
    // drag has no effect: 5 sides give 5 points, or 10 for a star. For the other tools the count
    // stays 0 until the drag really starts.
    if (tool == kToolPolygon || tool == kToolStar) {
        m_shapeBox[0] = m_shapeBox[1] = point;
        const int sides = SidesFromBox();
        m_drawPointCount = tool == kToolPolygon ? sides : 2 * sides;
    } else {
        m_drawPoints[0] = point;
    }
    if (tool == kToolLine)
        SetPrompt(DrawToolDragPrompt(tool));
    SetState(ShapePressedState(tool));
}

void CShapeTool::MoveOneGestureTool(int tool, UINT nFlags, CPoint point)
{
    const int pressed = ShapePressedState(tool);
    const int state = State();
    if (state != pressed && state != pressed + 1)
        return;
    // Constraining before the point is tested and stored makes the outline and the final shape
    // agree.
    if (tool == kToolSquare)
        ConstrainToSquare(point, m_drawPoints[0]);
    else if (tool == kToolCircle)
        ConstrainToEvenSquare(point, m_drawPoints[0]);
    else if (tool == kToolPolygon || tool == kToolStar)
        ConstrainToSquare(point, m_shapeBox[0]);
    SetDrawCursor(tool, FALSE);
    std::unique_ptr<CDC> dc = ClientDC();
    if (state == pressed) {
        const CPoint down = View().m_ptLastDown;
        // The drag starts once either axis reaches the dead zone. Until then nothing is drawn, so
        // there is nothing to erase.
        if (std::abs(point.x - down.x) < kDrawDeadZone && std::abs(point.y - down.y) < kDrawDeadZone)
            return;
        SetPrompt(DrawToolDragPrompt(tool));
        SetState(pressed + 1);
    } else {
        DrawGestureFeedback(dc.get(), tool); // erases the last one
    }
    if (tool == kToolPolygon || tool == kToolStar) {
        m_shapeBox[1] = point;
        if (tool == kToolPolygon)
            BuildPolygonPoints(m_drawPoints, m_drawPointCount, m_shapeBox);
        else
            BuildStarPoints(m_drawPoints, m_drawPointCount, m_shapeBox,
                            StarInnerRatio(m_drawPointCount / 2, CurrentDrawToolOptions().ratioIndex));
    } else {
        // Shift does not constrain the line on the move that starts the drag, only on later ones.
        const bool first = m_drawPointCount == 0;
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        if (tool == kToolLine && !first && (nFlags & MK_SHIFT))
            ConstrainAngle(m_drawPoints[1], m_drawPoints[0]);
    }
    DrawGestureFeedback(dc.get(), tool);
}

void CShapeTool::DrawGestureFeedback(CDC* pDC, int tool)
{
    if (!pDC)
        return;
    // With this mode, drawing the same figure a second time restores the pixels below it.
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT p0 = m_drawPoints[0], p1 = m_drawPoints[1];
    switch (tool) {
    case kToolLine: pDC->Polyline(m_drawPoints, 2); break;
    case kToolRectangle:
    case kToolSquare:
    case kToolRoundRect: {
        const POINT frame[5] = {p0, {p0.x, p1.y}, p1, {p1.x, p0.y}, p0};
        pDC->Polyline(frame, 5);
        break;
    }
    case kToolCircle:
    case kToolEllipse: {
        const CRect box = OrderedShapeBox(p0, p1);
        const int midY = (box.top + box.bottom) / 2;
        // Equal start and end points make Arc draw the whole ellipse.
        pDC->Arc(box.left, box.top, box.right, box.bottom, box.right, midY, box.right, midY);
        break;
    }
    // One point more than the count is drawn, so a 4-sided outline uses indexes 0 to 4.
    default: pDC->Polyline(m_drawPoints, m_drawPointCount + 1); break;
    }
    // The pen must be out of the device context before its destructor runs at the end of this
    // method.
    pDC->SelectObject(old);
    XorPointMark(pDC, m_drawPoints[m_drawPointCount]);
}

void CShapeTool::ReleaseOneGestureTool(int tool, CPoint point)
{
    const int pressed = ShapePressedState(tool);
    const int state = State();
    // The drag never began, so no feedback is on screen and the gesture ends as a click.
    if (state == pressed) {
        SetState(MS_IDLE);
        ClickSelectWithTool(point);
        return;
    }
    if (state != pressed + 1)
        return;
    SetState(MS_IDLE);
    DrawToolIdlePrompt(tool);
    std::unique_ptr<CDC> dc = ClientDC();
    DrawGestureFeedback(dc.get(), tool);
    const CPoint down = View().m_ptLastDown;
    // Both axes must be small for the shape to be dropped; a long, flat drag still builds one.
    if (std::abs(point.x - down.x) <= kDrawTooSmall && std::abs(point.y - down.y) <= kDrawTooSmall)
        return;
    BuildOneGestureShape(tool);
}

void CShapeTool::BuildOneGestureShape(int tool)
{
    const CSettings style = NewShapeStyle();
    const double zoom = Zoom();
    const POINT p0 = m_drawPoints[0], p1 = m_drawPoints[1];
    switch (tool) {
    case kToolLine: {
        auto* line = new CLine;
        line->Create(m_drawPoints, 2, zoom, style, FALSE, 1, TRUE);
        PushNewShape(line, p0);
        break;
    }
    case kToolRectangle:
    case kToolSquare: {
        auto* rect = new CRectangle;
        BuildRectangleObject(rect, p0.x, p0.y, p1.x, p1.y, zoom, style, TRUE);
        PushNewShape(rect, p0);
        break;
    }
    case kToolRoundRect: {
        const CRect box = OrderedShapeBox(p0, p1);
        auto* round = new CRoundRect;
        // The corner index 0 to 95 becomes a value from 3 to 98.
        round->Create(box, zoom, style, std::clamp(CurrentDrawToolOptions().cornerIndex, 0, 95) + 3);
        PushNewShape(round, box.TopLeft());
        break;
    }
    case kToolCircle:
    case kToolEllipse: {
        // The ellipse is given by the middle of one vertical side and of one horizontal side.
        // Corners (10, 20) and (110, 60) give (110, 40) and (60, 20).
        const POINT horizontal{p1.x, (p0.y + p1.y) / 2}, vertical{(p0.x + p1.x) / 2, p0.y};
        auto* ellipse = new CEllipse;
        ellipse->BuildOutline(horizontal, vertical, zoom, style, 0.0, 2 * std::numbers::pi, TRUE);
        PushNewShape(ellipse, horizontal);
        break;
    }
    default: { // regular polygon and star
        const CRect box = OrderedShapeBox(m_shapeBox[0], m_shapeBox[1]);
        CRect rect(DeviceToDoc(box.left, zoom), DeviceToDoc(box.top, zoom), DeviceToDoc(box.right, zoom),
                   DeviceToDoc(box.bottom, zoom));
        // The object takes a box centred on the origin, and its position goes separately to
        // PushNewShape. A box from 100 to 300 across becomes -100 to 100.
        rect.OffsetRect(-(rect.left + rect.right) / 2, -(rect.top + rect.bottom) / 2);
        const bool star = tool == kToolStar;
        // Undoes the doubling made at the press, so 10 outline points give a 5-pointed star.
        const int sides = star ? m_drawPointCount / 2 : m_drawPointCount;
        const double ratio = star ? std::clamp(CurrentDrawToolOptions().ratioIndex, 0, 9) / 10.0 : 0.0;
        auto* shape = new CEtoile(sides, star ? 1 : 0, rect, style, ratio);
        PushNewShape(shape, box.CenterPoint());
        break;
    }
    }
}
