#pragma once
// CShapeTool: the drawing tools that draw a shape in one gesture (line,
// rectangle, square, regular polygon, rounded rectangle, circle, ellipse,
// star): press, drag with XOR feedback and release, each shape one
// creation task. A press that does not move selects instead.
#include "view/tools/CDrawingTool.h"

class CShapeTool : public CDrawingTool {
public:
    using CDrawingTool::CDrawingTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    // The drawing mode's double click, whichever its tool.
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;

    void OnDrawToolButtonDown(UINT nFlags, CPoint point);
    void OnDrawToolMouseMove(UINT nFlags, CPoint point);
    void OnDrawToolButtonUp(UINT nFlags, CPoint point);

private:
    void PressOneGestureTool(int tool, CPoint point);
    void MoveOneGestureTool(int tool, UINT nFlags, CPoint point);
    void ReleaseOneGestureTool(int tool, CPoint point);
    void DrawGestureFeedback(CDC* pDC, int tool);
    void BuildOneGestureShape(int tool);

    POINT m_shapeBox[2] = {}; // the polygon's and star's box
};
