#pragma once
// CDrawingTool: what the drawing mode's tools share. They build their shape
// in the view's point buffer (which the page draws between the clicks of a
// curve), select instead of drawing on a plain click, snap to guides and
// points with Alt, and draw XOR marks.
#include "drawing/CSettings.h"
#include "view/CTavixView.h"
#include "view/tools/CViewTool.h"

#include <cstdlib>

class CDrawingTool : public CViewTool {
public:
    // Pixels a press must move to start a drag; a shape no larger than
    // this is a click.
    static constexpr int kDrawDeadZone = 4;
    // A move from the press far enough to be a drag.
    static bool BeyondDeadZone(CPoint p, CPoint down)
    {
        return std::abs(p.x - down.x) >= kDrawDeadZone || std::abs(p.y - down.y) >= kDrawDeadZone;
    }
    static constexpr int kDrawTooSmall = 2;

    explicit CDrawingTool(CTavixView& view);
    // The document's current drawing tool (view/tools/DrawTools.h).
    int CurrentDrawTool() const;
    // Alt held: the device point onto a guide crossing or an object's point.
    void SnapToAlignmentTargets(POINT& point) { View().SnapToAlignmentTargets(point); }
    void SelectObjectWithFeedback(CDraw* pObject, int feedback, BOOL bAdd);
    // The drawing mode's menu; closing the curve is offered while a curve waits for its next point.
    ToolReply OnRightButtonUp(UINT nFlags, CPoint point) override;

protected:
    int ShapeKind() const;
    void SetShapeKind(int kind);
    // Room for a point at index `count` and `closing` more behind it; a
    // beep when there is none.
    BOOL DrawPointFits(int count, int closing);
    void DrawPointsToDevice();
    void DrawPointsToDocument();
    BOOL IsNearFirstDrawPoint(CPoint point) const;
    // Whether the last point (document units) closes the curve on point 0.
    BOOL CloseSquareHolds() const;
    CSettings NewShapeStyle();
    void PushNewShape(CDraw* pObject, POINT anchor);
    void BuildCurve(int kind, BOOL bClosed);
    void ClickSelectWithTool(CPoint point);
    void SetDrawCursor(int tool, BOOL bArrow);
    void DrawToolIdlePrompt(int tool);
    static UINT DrawToolDragPrompt(int tool);
    void XorAnchorMark(CDC* pDC, POINT p);
    void XorPointMark(CDC* pDC, POINT p);
    void XorTangentMarks(CDC* pDC);
    void XorSegment(CDC* pDC, int end);
    void XorLine(CDC* pDC, POINT a, POINT b);

    static constexpr int kDrawPointCapacity = CTavixView::kDrawPointCapacity;
    // The view's point buffer, shared with the page's construction marks.
    POINT (&m_drawPoints)[kDrawPointCapacity];
    int& m_drawPointCount;
    BOOL& m_drawPointsInDevice;
};
