#pragma once
// The geometry of the selection's handle drags: scale factors from the
// pointer, the rotation angle between two directions, the 15-degree steps,
// and the request a finished drag applies.
#include "platform/afx/CRect.h"
#include "undo/TransformRequest.h"

struct ScaleFactors {
    double fx = 1.0;
    double fy = 1.0;
};

// The factors of a scaling drag (dragging state 6..20) of the frame's
// handle to q (both in the selection frame's document units). A point
// beyond the anchor gives a negative factor (a mirror image); a frame of
// zero width or height keeps factor 1 on that axis. bFlag (Shift up): a
// corner keeps the proportions (the smaller factor, each its own sign), an
// edge dragged near its mirror position gives an exact mirror.
ScaleFactors ScaleFromHandle(int state, const CRect& frame, CPoint q, bool bFlag);

// The clockwise angle on the screen from direction `from` to `to`, in
// (0, 2 pi]; 0 when either has no length.
double RotationAngle(CPoint from, CPoint to);
// The multiple of 15 degrees below the angle (20 gives 15, 15 gives 0).
double SnapToFifteenDegrees(double angle);

// The request of a finished drag in dragging state `state`: scaling by
// (fx, fy), slant or rotation by angle fx, about the anchor of the handle
// (rotation: `centre`, in the selection frame).
TransformRequest RequestForHandle(int state, const CRect& frame, double fx, double fy, CPoint centre);
