#pragma once
// The tolerance flood fill that marks a connected region of a picture in a
// mask, for the pictures' connected transparent colour.
#include "platform/afx/AfxTypes.h"

struct struct_LEAD_Bitmap;

// TRUE when the squared RGB distance of a and b is below tolerance squared.
BOOL ColorsClose(COLORREF a, COLORREF b, int tolerance);

// Sets to black every pixel of mask in the 4-connected region of source
// around (row, column) whose colour is close (ColorsClose with tolerance) to
// the colour at that pixel. Callers pass their user tolerance plus one, so a
// distance equal to it still matches. The clicked colour is not read: the seed
// colour comes from the source. A seed outside the source does nothing.
void FloodFillMask(const struct_LEAD_Bitmap* source, struct_LEAD_Bitmap* mask, int column, int row,
                   COLORREF clicked, int tolerance);
