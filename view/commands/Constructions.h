#pragma once
// The geometry of the construction commands and of the shape operations, free of objects: each construction
// answers the elements to draw (segments, closed lines, circles) with their colour and dash; each shape operation
// answers closed outlines. Points are document units in one frame (the caller's). A degenerate input (a segment or
// side of length 0, coincident centres, a radius of 0, a point off the coordinate range) gives no element for what
// it would have drawn.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"

#include <vector>

// The length of the vector (a, b): |b| sqrt((a / b)^2 + 1), or |a| when b is 0.
double Hypot(double a, double b);

// TRUE when (x, y) lies in the rectangle spanned by (x1, y1) and (x2, y2), enlarged by 100 units on every side.
BOOL PointNearRect(int x1, int y1, int x2, int y2, int x, int y);

namespace construction {

// Line colours (0x00BBGGRR) and dash codes (0 solid, 1 dashed, 2 dotted, 3 dash-dot) of the elements.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kMagenta = 0xFF00FF, kGrey = 0x7F7F7F;

struct Element {
    enum Kind { kSegment, kClosedLine, kCircle };
    Kind kind = kSegment;
    std::vector<POINT> points; // segment: two points; closed line: its corners
    POINT centre{0, 0};        // circle
    int radius = 0;            // circle
    COLORREF colour = kRed;
    int dash = 0;
};

// Perpendicular bisector of p1-p2 (red, dotted).
std::vector<Element> PerpendicularBisector(POINT p1, POINT p2);
// The circle having p1-p2 as diameter (red, dotted).
std::vector<Element> SegmentCircle(POINT p1, POINT p2);
// The two bisectors of the angles between the lines p1-p2 and q1-q2 (red, dash-dot); none for parallel lines.
std::vector<Element> AngleBisectors(POINT p1, POINT p2, POINT q1, POINT q2);
// Circumscribed circle, internal bisectors, triangle of the excentres, excircles and inscribed circle.
std::vector<Element> TriangleElements(const POINT triangle[3]);
// Line of centres and common tangents of the circles (c1, r1) and (c2, r2).
std::vector<Element> CommonTangents(POINT c1, double r1, POINT c2, double r2);

// --- Shape operations --------------------------------------------------------------------------------------------

enum Operation { kIntersection = 0, kUnion = 1, kDifference = 2, kCutOut = 4 };

struct Outline {
    std::vector<POINT> points; // without the first point repeated
    bool closed = true;
};

struct OperationResult {
    std::vector<std::vector<POINT>> outlines; // closed outlines, without the first point repeated
    bool join = false;                        // fewer than two crossings and a difference: join the outlines
    int crossings = 0;
};

// The crossings of the two outlines walked into the outlines of the operation: the intersection's pieces, the
// union's outer outline, the first outline less the second (and, for the cut-out, both differences as well as the
// intersection). The first outline is the one selected last.
OperationResult ShapeOperation(const Outline& first, const Outline& second, int operation);

// Area of a closed outline (absolute, in square units).
double OutlineArea(const std::vector<POINT>& points);

} // namespace construction
