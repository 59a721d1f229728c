// The drawing mode's mouse: the four handlers hand the polyline, Bezier and
// spline tools to the curve handlers; the other tools draw a shape in one
// gesture, press, drag with XOR feedback and release, each shape one
// creation task.
#include "view/CTavixView.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CEtoile.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "drawing/CRoundRect.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "view/input/MouseStates.h"
#include "view/tools/DrawGeometry.h"
#include "view/tools/DrawTools.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace {

// Lets a drag run in any direction: the result has left <= right and top <= bottom.
CRect Ordered(POINT a, POINT b)
{
    CRect r(a, b);
    r.NormalizeRect();
    return r;
}


// Per tool: cursor, idle prompt, drag prompt (0 for the curve tools, which
// have their own).
struct ToolTexts {
    UINT cursor, idle, drag;
};
// Indexed directly by the tool number, so the rows must keep the order of the tool constants, and
// IsValidTool must keep the same bound.
constexpr ToolTexts kToolTexts[12] = {
    {248, 51348, 51349}, {249, 51374, 51375}, {250, 51363, 0},     {251, 51366, 0},
    {253, 51370, 0},     {235, 51351, 51357}, {238, 51350, 51356}, {246, 51354, 51360},
    {243, 51362, 51376}, {240, 51353, 51359}, {236, 51352, 51358}, {247, 51355, 51361},
};

bool IsCurveTool(int tool) { return tool == kToolPolyline || tool == kToolBezier || tool == kToolSpline; }
bool IsValidTool(int tool) { return tool >= 0 && tool < 12; }

// The state after each pressed state, pressed + 1, means the drag is under way. The move and
// release code relies on these pairs staying adjacent. Tools that share a state are told apart by
// the tool number.
int PressedStateOf(int tool)
{
    switch (tool) {
    case kToolFreehand: return MS_FREEHAND_PRESSED;
    case kToolLine: return MS_LINE_PRESSED;
    case kToolCircle:
    case kToolEllipse: return MS_ELLIPSE_PRESSED;
    case kToolPolygon:
    case kToolStar: return MS_STAR_PRESSED;
    default: return MS_RECT_PRESSED;
    }
}

// GetKeyState sets the high bit while the key is down, which makes the result negative.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

// The list index starts at three sides: index 2 gives 5, and the clamp limits the result to 3 to
// 99.
int SidesFromBox() { return std::clamp(CurrentDrawToolOptions().sidesIndex, 0, 96) + 3; }

} // namespace

void CTavixView::SetDrawCursor(int tool, BOOL bArrow)
{
    if (bArrow || !IsValidTool(tool))
        SetStandardCursor(IDC_ARROW);
    else
        SetProgramCursor(kToolTexts[tool].cursor);
}

void CTavixView::DrawToolIdlePrompt(int tool)
{
    if (IsValidTool(tool))
        SetPromptText(kToolTexts[tool].idle);
}

// --- The four handlers ------------------------------------------------------------------

void CTavixView::OnDrawToolButtonDown(UINT nFlags, CPoint point)
{
    // Snapping comes before the dispatch, so curve and one-gesture tools alike receive the snapped
    // point.
    if (AltHeld())
        SnapToAlignmentTargets(point);
    const int tool = CurrentDrawTool();
    // Curve tools get the press in any mouse state; the others start only from idle, so a gesture
    // under way is not restarted.
    if (IsCurveTool(tool))
        PressCurveTool(tool, nFlags, point);
    else if (IsValidTool(tool) && GetMouseState() == MS_IDLE)
        PressOneGestureTool(tool, point);
}

void CTavixView::OnDrawToolMouseMove(UINT nFlags, CPoint point)
{
    if (AltHeld())
        SnapToAlignmentTargets(point);
    const int tool = CurrentDrawTool();
    if (IsCurveTool(tool)) {
        MoveCurveTool(tool, nFlags, point);
    } else if (IsValidTool(tool)) {
        if (GetMouseState() == MS_IDLE) {
            SetDrawCursor(tool, FALSE);
            DrawToolIdlePrompt(tool);
        } else {
            MoveOneGestureTool(tool, nFlags, point);
        }
    }
}

void CTavixView::OnDrawToolButtonUp(UINT, CPoint point)
{
    // The release point is not snapped. A one-gesture shape is built from the buffer as the last
    // move left it; the release point serves the click, the size test and the closing of a
    // freehand stroke.
    const int tool = CurrentDrawTool();
    if (IsCurveTool(tool))
        ReleaseCurveTool(tool, point);
    else if (IsValidTool(tool))
        ReleaseOneGestureTool(tool, point);
}

// --- One-gesture tools ------------------------------------------------------------------

void CTavixView::PressOneGestureTool(int tool, CPoint point)
{
    // One-gesture tools fill the buffer with device pixels from here until the shape is built.
    m_drawPointsInDevice = TRUE;
    m_drawPointCount = 0;
    if (tool == kToolPolygon || tool == kToolStar) {
        m_shapeBox[0] = m_shapeBox[1] = point;
        const int sides = SidesFromBox();
        // The count is fixed for the whole drag: five sides give 5 points for a polygon and 10 for
        // a star. The build later reads the number of sides back from it.
        m_drawPointCount = tool == kToolPolygon ? sides : 2 * sides;
    } else if (tool != kToolFreehand) {
        m_drawPoints[0] = point;
    }
    if (tool == kToolLine)
        SetPromptText(kToolTexts[tool].drag);
    SetMouseState(PressedStateOf(tool));
}

void CTavixView::MoveOneGestureTool(int tool, UINT nFlags, CPoint point)
{
    const int pressed = PressedStateOf(tool);
    const int state = GetMouseState();
    if (state != pressed && state != pressed + 1)
        return;
    // The constraint comes before the dead zone test and the feedback, so both work with the
    // adjusted point.
    if (tool == kToolSquare)
        ConstrainToSquare(point, m_drawPoints[0]);
    else if (tool == kToolCircle)
        ConstrainToEvenSquare(point, m_drawPoints[0]);
    else if (tool == kToolPolygon || tool == kToolStar)
        ConstrainToSquare(point, m_shapeBox[0]);
    if (tool != kToolFreehand)
        SetDrawCursor(tool, FALSE);
    std::unique_ptr<CDC> dc = CreateClientDC();
    if (state == pressed) {
        // Until the pointer moves far enough on one axis the press still counts as a click, and
        // the release selects instead of drawing.
        if (std::abs(point.x - m_ptLastDown.x) < kDrawDeadZone && std::abs(point.y - m_ptLastDown.y) < kDrawDeadZone)
            return;
        SetPromptText(kToolTexts[tool].drag);
        SetMouseState(pressed + 1);
        if (tool == kToolFreehand) {
            m_drawPointCount = 0;
            // The stroke begins where the pointer left the dead zone, not at the press.
            m_drawPoints[0] = point;
            XorPointMark(dc.get(), point);
            m_freehandTick = 1;
            return;
        }
    } else if (tool == kToolFreehand) {
        MoveFreehand(dc.get(), point);
        return;
    } else {
        // Must run before the buffer changes, because only the same points drawn again erase the
        // old outline.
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
        const bool first = m_drawPointCount == 0;
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        if (tool == kToolLine && !first && (nFlags & MK_SHIFT))
            ConstrainAngle(m_drawPoints[1], m_drawPoints[0]);
    }
    DrawGestureFeedback(dc.get(), tool);
}

// Draws the outline from the buffer in an inverting mode, so a second call with unchanged points
// removes it. The move, and the release of every tool but freehand, depend on this pairing.
void CTavixView::DrawGestureFeedback(CDC* pDC, int tool)
{
    if (!pDC)
        return;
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
        const CRect box = Ordered(p0, p1);
        const int midY = (box.top + box.bottom) / 2;
        // Equal start and end points make GDI draw the whole ellipse, and Arc leaves the inside
        // unfilled.
        pDC->Arc(box.left, box.top, box.right, box.bottom, box.right, midY, box.right, midY);
        break;
    }
    default: pDC->Polyline(m_drawPoints, m_drawPointCount + 1); break;
    }
    pDC->SelectObject(old);
    XorPointMark(pDC, m_drawPoints[m_drawPointCount]);
}

void CTavixView::ReleaseOneGestureTool(int tool, CPoint point)
{
    const int pressed = PressedStateOf(tool);
    const int state = GetMouseState();
    // The drag never started, so nothing was drawn that needs erasing.
    if (state == pressed) {
        SetMouseState(MS_IDLE);
        ClickSelectWithTool(point);
        return;
    }
    if (state != pressed + 1)
        return;
    // Idle is set before the early returns below, so a rejected gesture cannot leave the view in a
    // drag state.
    SetMouseState(MS_IDLE);
    DrawToolIdlePrompt(tool);
    if (tool == kToolFreehand) {
        ReleaseFreehand(point);
        return;
    }
    std::unique_ptr<CDC> dc = CreateClientDC();
    DrawGestureFeedback(dc.get(), tool);
    // A drag that came back close to the press on both axes makes no shape; its outline has just
    // been erased.
    if (std::abs(point.x - m_ptLastDown.x) <= kDrawTooSmall && std::abs(point.y - m_ptLastDown.y) <= kDrawTooSmall)
        return;
    BuildOneGestureShape(tool);
}

// Builds the object from the device points of the last move and hands it to PushNewShape, which
// takes ownership.
void CTavixView::BuildOneGestureShape(int tool)
{
    const CSettings style = NewShapeStyle();
    const POINT p0 = m_drawPoints[0], p1 = m_drawPoints[1];
    switch (tool) {
    case kToolLine: {
        auto* line = new CLine;
        line->Create(m_drawPoints, 2, m_zoom, style, FALSE, 1, TRUE);
        PushNewShape(line, p0);
        break;
    }
    case kToolRectangle:
    case kToolSquare: {
        auto* rect = new CRectangle;
        BuildRectangleObject(rect, p0.x, p0.y, p1.x, p1.y, m_zoom, style, TRUE);
        PushNewShape(rect, p0);
        break;
    }
    case kToolRoundRect: {
        const CRect box = Ordered(p0, p1);
        auto* round = new CRoundRect;
        // Index 0 to 95 becomes a value of 3 to 98.
        round->Create(box, m_zoom, style, std::clamp(CurrentDrawToolOptions().cornerIndex, 0, 95) + 3);
        PushNewShape(round, box.TopLeft());
        break;
    }
    case kToolCircle:
    case kToolEllipse: {
        // The outline is given by two points on the box edges: p0 (10,20) and p1 (50,40) give
        // (50,30) and (30,20). The angles 0 to 2 pi make it a full ellipse.
        const POINT horizontal{p1.x, (p0.y + p1.y) / 2}, vertical{(p0.x + p1.x) / 2, p0.y};
        auto* ellipse = new CEllipse;
        ellipse->BuildOutline(horizontal, vertical, m_zoom, style, 0.0, 2 * std::numbers::pi, TRUE);
        PushNewShape(ellipse, horizontal);
        break;
    }
    default: { // regular polygon and star
        const CRect box = Ordered(m_shapeBox[0], m_shapeBox[1]);
        CRect rect(DeviceToDoc(box.left, m_zoom), DeviceToDoc(box.top, m_zoom), DeviceToDoc(box.right, m_zoom),
                   DeviceToDoc(box.bottom, m_zoom));
        // Centres the box on the origin, so only its size counts and the scroll position does not
        // matter: 100 to 300 becomes -100 to 100. The place on the page comes from the anchor
        // passed below.
        rect.OffsetRect(-(rect.left + rect.right) / 2, -(rect.top + rect.bottom) / 2);
        const bool star = tool == kToolStar;
        const int sides = star ? m_drawPointCount / 2 : m_drawPointCount;
        const double ratio = star ? std::clamp(CurrentDrawToolOptions().ratioIndex, 0, 9) / 10.0 : 0.0;
        auto* shape = new CEtoile(sides, star ? 1 : 0, rect, style, ratio);
        PushNewShape(shape, box.CenterPoint());
        break;
    }
    }
}

// --- Freehand ---------------------------------------------------------------------------

void CTavixView::MoveFreehand(CDC* pDC, CPoint point)
{
    SetDrawCursor(kToolFreehand, IsNearFirstDrawPoint(point));
    // A full buffer leaves the tick above 2: the stroke takes no more.
    if (m_freehandTick != 2) {
        // Every second move is used: tick 1 becomes 2 and the move is dropped, then the next one
        // passes and sets it back to 1.
        if (m_freehandTick < 2)
            ++m_freehandTick;
        return;
    }
    m_freehandTick = 1;
    const POINT last = m_drawPoints[m_drawPointCount];
    XorLine(pDC, last, point);
    if (std::abs(point.x - last.x) + std::abs(point.y - last.y) <= 4)
        return;
    // The room is checked before the index advances, so a full buffer keeps the stroke drawn so
    // far and the release can still build it.
    if (!DrawPointFits(m_drawPointCount + 3, 0)) {
        m_freehandTick = 3;
        return;
    }
    // Stroke points take every third slot, 0, 3, 6, leaving two between them for the control
    // points. ComputeSplineTangents is first called at index 6, when three stroke points exist.
    m_drawPointCount += 3;
    m_drawPoints[m_drawPointCount] = point;
    if (m_drawPointCount >= 6)
        ComputeSplineTangents(m_drawPoints, m_drawPointCount);
}

void CTavixView::ReleaseFreehand(CPoint point)
{
    // The trail is cleared with a repaint of its area.
    InvalidateDeviceRect(PointsBox(m_drawPoints, std::min(m_drawPointCount, kDrawPointCapacity - 1), 3, point, 10), FALSE);
    const bool closed = IsNearFirstDrawPoint(point);
    // The index grows by three, so this rejects strokes with fewer than two segments: 0 and 3 are
    // dropped, 6 is the first to pass.
    if (m_drawPointCount < 4) {
        m_drawPointCount = 0;
        return;
    }
    // The last point is moved exactly onto the first, so the closed curve has no gap of a few
    // pixels.
    if (closed)
        m_drawPoints[m_drawPointCount] = m_drawPoints[0];
    BuildCurve(kToolFreehand, closed);
}
