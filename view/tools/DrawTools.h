#pragma once
// The drawing mode's tools (the document's current tool) and the options
// the drawing bar gives the polygon, star and rounded-rectangle tools.

enum DrawTool : int {
    kToolFreehand = 0,
    kToolLine = 1,
    kToolPolyline = 2,
    kToolBezier = 3,
    kToolSpline = 4,
    kToolRectangle = 5,
    kToolSquare = 6,
    kToolPolygon = 7,
    kToolRoundRect = 8,
    kToolCircle = 9,
    kToolEllipse = 10,
    kToolStar = 11,
};

// The selected items of the drawing bar's three boxes: sides (3 + index),
// star ratio (0 regular, else index x 10 %), corner size (3 + index).
// Application-wide, as the bar is.
struct DrawToolOptions {
    int sidesIndex = 2;
    int ratioIndex = 0;
    int cornerIndex = 5;
};
DrawToolOptions& CurrentDrawToolOptions();

inline bool IsValidDrawTool(int tool) { return tool >= 0 && tool < 12; }
// The tools of CCurveTool; the others draw in one gesture (CShapeTool).
inline bool IsCurveDrawTool(int tool)
{
    return tool == kToolFreehand || tool == kToolPolyline || tool == kToolBezier || tool == kToolSpline;
}
