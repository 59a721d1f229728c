#pragma once
// CCurveTool: the multi-click tools (polyline, Bezier curve, spline) and
// freehand. Each click adds a point; between clicks the points wait in
// document units (so zooming and scrolling keep them on the paper) and the
// page draws their marks; a double click, the close command or 'c'/'C'
// builds the shape. Freehand draws one stroke per press.
#include "view/tools/CDrawingTool.h"

class CCurveTool : public CDrawingTool {
public:
    using CDrawingTool::CDrawingTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;
    // 'c' closes the waiting shape, 'C' also returns to the selection mode.
    BOOL OnChar(UINT nChar) override;
    // A waiting polyline or curve is built as its double click would.
    void EndEdit() override { FinishShapeDrawing(); }

    void OnDrawToolDoubleClick(UINT nFlags, CPoint point);
    // Closes and builds the waiting polyline or curve (command 32924, 'c'
    // and 'C'); toSelection returns to the selection mode.
    void OnCloseCurve(BOOL toSelection);
    // Abandons the shape under construction and its marks.
    void CancelShapeDrawing();
    // A waiting polyline or curve built as a double click at its last point
    // would build it (a tool or mode change).
    void FinishShapeDrawing();
    void PressCurveTool(int tool, UINT nFlags, CPoint point);
    void MoveCurveTool(int tool, UINT nFlags, CPoint point);
    void ReleaseCurveTool(int tool, CPoint point);

private:
    void MovePolyline(CDC* pDC, UINT nFlags, CPoint point);
    void MoveBezier(CDC* pDC, CPoint point);
    void MoveSpline(CDC* pDC, CPoint point);
    void PressFreehand();
    void DragFreehand(CPoint point);
    void MoveFreehand(CDC* pDC, CPoint point);
    void ReleaseFreehandGesture(CPoint point);
    void ReleaseFreehand(CPoint point);

    int m_freehandTick = 0; // freehand uses every second move
};
