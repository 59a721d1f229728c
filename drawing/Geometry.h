#pragma once
// Free geometry functions on points, lines, circles and curve speeds, in
// document units. Computations run in doubles, with coordinates scaled down
// (by 1e8 for line intersections, 1e6 for circles and perpendiculars) so that
// products of two coordinates keep their precision; results are truncated
// towards zero. A result that does not fit a 32-bit coordinate (or is not a
// number) counts as no point: the function answers 0 and writes nothing.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"

// The smallest rectangle holding the points, right and bottom included
// (an empty rectangle for no point).
CRect BoundingBox(const POINT* points, size_t count);

// A slope of this value stands for a vertical line.
constexpr double kVerticalSlope = 1e9;

// Orientation of p2 seen from p0 towards p1: +1 counter-clockwise (or
// collinear beyond p1), -1 clockwise (or collinear with p0 between p1 and
// p2), 0 when p2 lies on the segment p0-p1.
int CounterClockwise(const POINT& p0, const POINT& p1, const POINT& p2);

// TRUE when the segments a1-a2 and b1-b2 cross or touch (collinear
// overlapping segments included).
BOOL SegmentsIntersect(const POINT& a1, const POINT& a2, const POINT& b1, const POINT& b2);

// TRUE when both coordinates differ by less than 100 units.
BOOL PointsNear(int x1, int y1, int x2, int y2);

// The line through (x1, y1)-(x2, y2) against the line through
// (x3, y3)-(x4, y4): 1 with *pt the crossing, 0 parallel, -1 the same line.
int IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT* pt);

// Two lines, each through a point with a slope (kVerticalSlope: vertical):
// 1 with *pt the crossing, 0 none, -1 the same line.
int IntersectSlopeLines(int x1, int y1, double m1, int x2, int y2, double m2, POINT* pt);

// The foot of the perpendicular from (px, py) on the line (x1, y1)-(x2, y2)
// into *pt; FALSE (nothing written) when it lies outside the coordinates.
BOOL PerpendicularFoot(int x1, int y1, int x2, int y2, int px, int py, POINT* pt);

// The circle about (cx, cy) of radius r against the line (x1, y1)-(x2, y2):
// the number of points (0, 1 or 2) written into *p and *q (equal for 1).
int IntersectLineCircle(int cx, int cy, double r, int x1, int y1, int x2, int y2, POINT* p, POINT* q);

// Two circles: the number of points (0, 1 or 2) written into *p and *q
// (equal for 1); concentric circles give 0.
int IntersectCircles(int x1, int y1, double r1, int x2, int y2, double r2, POINT* p, POINT* q);

// coeffs holds three vectors a, b, c as a.x, a.y, b.x, b.y, c.x, c.y. For a
// cubic segment P0..P3, a = P0 - P1, b = P0 - 2P1 + P2, c = P0 - 3P1 + 3P2 - P3,
// and the curve's speed at t is 3 * BezierSpeed: |a - 2tb + t^2 c|.
double BezierSpeed(const int coeffs[6], double t);

// The integral of BezierSpeed over [t0, t1] by Romberg integration with four
// rows (nine evaluations). A cubic segment is 3 * IntegrateArcLength(c, 0, 1)
// long.
double IntegrateArcLength(const int coeffs[6], double t0, double t1);

// The length of `segments` cubic segments sharing their ends (3 segments + 1
// control points): each segment 3 I + 0.5 long, I its IntegrateArcLength.
double BezierPathLength(const POINT* control, int segments);
