#pragma once
// Two operations of the kit whose meaning is ours (ARCHITECTURE.md,
// Pictures): the polar transform and contour lines.
#include "platform/imaging/LeadBitmap.h"

// Polar transform about the picture's centre. option & 15: 0 rectangular
// to polar (columns become angles from 0 at the right, clockwise as shown,
// rows the distance from the centre), 1 polar to rectangular, its inverse.
// option & 16 extends the radius to the corners; otherwise it reaches the
// middle of the nearer sides (the inner disc). Points outside the radius
// take the fill colour, alpha 0 at 32 bits when transparent is set. Works
// at 32 bits (alpha moves with the colour); bilinear samples.
int L_PolarBitmap(struct_LEAD_Bitmap* bitmap, unsigned option, COLORREF fill, bool transparent);
// Contour lines: the luminance cut into levels equal bands (2 to 255);
// a pixel whose band differs from its right or lower neighbour starts a
// line, drawn width pixels wide (1 to 32) in black on white.
int L_ContourBitmap(struct_LEAD_Bitmap* bitmap, int levels, int width);
