#pragma once
// The kit's two-colour gradient fill, painted straight onto a device context.
// A gradient is laid out over an object's whole device rectangle but only the
// part that shows (the rectangle within the given clip and the context's clip
// box) is ever computed or allocated, so a huge zoom costs no more than the
// window it is seen through.
#include "platform/afx/CRect.h"

class CDC;

// The shapes the gradient codes choose from. u runs from 0 (first colour) to
// 1 (second colour).
enum class GradientShape {
    Linear, // u along `angle`, from the rectangle's trailing edge or corner to its leading one
    TwoWay, // u from both edges across `angle` (0 at the edges) to the middle line (1)
    Ellipse, // u from the inscribed ellipse (0, and outside it) to the centre (1)
    Rectangle, // u from the border (0) to the centre (1), along concentric rectangles
    Cone, // u sweeps once round the centre, clockwise from `angle`
};

// One row of the gradient table. Angles are in degrees on the screen, y
// pointing down: 0 to the right, 90 downwards.
struct GradientStyle {
    int code;
    GradientShape shape;
    double angle;
};

// The row of a code; a negative code has the row of its absolute value and
// any code the table does not hold the plain left-to-right row (code 1000).
const GradientStyle& GetGradientStyle(int code);

// Every code of the table, in table order.
const GradientStyle* GradientTable(int* count);

// Paints the gradient of `code` from `from` to `to` in `steps` colour bands
// (0 or less: as many as 256, the smoothest) laid out over objectRect, where
// objectRect meets clip and the context's clip box; the context's clip region
// limits it further. A negative code lays the same gradient out over the
// square with the larger side of objectRect, on its centre. Answers whether
// anything was painted.
bool PaintGradient(CDC& dc, const CRect& objectRect, const CRect& clip, int code, COLORREF from, COLORREF to,
                   int steps);
