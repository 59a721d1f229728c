#pragma once
// The drawing tools' point arithmetic, apart from the view so that it can be
// checked alone: constraints of the dragged point, the tangents of a curve
// through its anchors, and the regular polygon's and star's vertices.
#include "drawing/DocUnits.h" // DivideRound
#include "platform/afx/CRect.h"

// The shorter leg of the drag kept: the point moves onto a diagonal of ref.
void ConstrainToSquare(POINT& p, const POINT& ref);

// The segment ref-p turned to the nearest multiple of 15 degrees; the
// multiples of 45 degrees are made exact (horizontal, vertical, equal legs).
void ConstrainAngle(POINT& p, const POINT& ref);

// The circle tool: the box from ref to p made even in both directions, so
// that the centre is a whole pixel, then square.
void ConstrainToEvenSquare(POINT& p, const POINT& ref);

// The control points around the last anchor of a curve through anchors
// (points 0, 3, 6, ...; c the index of the last one, at least 6): the
// tangent at the middle anchor parallel to its neighbours' chord, the end
// (and, for c = 6, the start) tangent free.
void ComputeSplineTangents(POINT* points, int c);

// Points 0 to n of a regular n-gon inscribed in the box; point 0 and point
// n are the top vertex.
void BuildPolygonPoints(POINT* points, int n, const POINT box[2]);

// Points 0 to count (count = 2 x branches) of a star in the box: outer
// vertices at even indexes, inner ones at ratio x the outer radii.
void BuildStarPoints(POINT* points, int count, const POINT box[2], double ratio);

// The inner radius of the star's ratio box: index 0 the regular star, k the
// fraction k / 10.
double StarInnerRatio(int branches, int ratioIndex);

// Whether p lies in the square of half-side `half` around centre, left and
// top edges included, right and bottom ones excluded.
bool InSquareAround(const POINT& p, const POINT& centre, int half);

// The box of points 0, step, 2 step, ... up to last and of `with`, grown
// by margin a side.
CRect PointsBox(const POINT* points, int last, int step, POINT with, int margin);

