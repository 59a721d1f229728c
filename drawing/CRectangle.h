#pragma once
// CRectangle: the object of the rectangle tool, a closed line of four
// points running down the left edge first. It has no run-time class of its
// own: it answers the line's, so it is written and read back as a line.
#include "drawing/CLine.h"

class CRectangle : public CLine {
public:
    CRectangle() = default;
};

// Makes pLine (a new rectangle) the closed line of (x1, y1), (x1, y2),
// (x2, y2), (x2, y1): down the left edge first. With bInDevice the corners
// are device pixels at the zoom (the rectangle tool), else document units.
void BuildRectangleObject(CLine* pLine, int x1, int y1, int x2, int y2, double zoom, CSettings style,
                          BOOL bInDevice);
