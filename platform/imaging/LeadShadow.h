#pragma once
// Operations of the kit that soft shadows are made with: a larger canvas,
// an average blur over scanlines and a tint.
#include "platform/imaging/LeadBitmap.h"

// Puts the picture on a canvas of width x height filled with the colour,
// its top-left pixel at (col, row) of the canvas (rows as shown); the part
// that falls outside is cut. Same depth and resolution.
int L_ResizeBitmapCanvas(struct_LEAD_Bitmap* bitmap, int width, int height, int col, int row,
                         COLORREF fill);
// Each pixel becomes the average of the size x size square about it (the
// edges repeat their pixels), in two passes of running sums over the rows
// and columns, parallel by row bands. 24 and 32 bits; alpha is averaged
// with the colours.
int L_AverageBlurBitmap(struct_LEAD_Bitmap* bitmap, int size);
// Shadow tint: black takes the colour, white stays white and the greys in
// between take the mix (by the pixel's luminance). 24 and 32 bits.
int L_TintBitmap(struct_LEAD_Bitmap* bitmap, COLORREF colour);
