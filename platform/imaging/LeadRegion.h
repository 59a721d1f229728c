#pragma once
// Regions of kit bitmaps, as 1-bit coverage filled through QPainterPath:
// filling the pixels inside or outside a polygon, and masks of a colour.
#include "platform/imaging/LeadBitmap.h"

class QPainterPath;

// Sets every pixel whose centre lies inside the path (rows as shown) to the
// colour (the nearest palette entry below 16 bits; alpha kept at 32 bits).
int L_FillBitmapPath(struct_LEAD_Bitmap* bitmap, const QPainterPath& path, COLORREF colour);
// The same for everything outside the polygon (alternate fill).
int L_FillBitmapOutsidePolygon(struct_LEAD_Bitmap* bitmap, const POINT* points, int count,
                               COLORREF colour);
// A 1-bit mask of the bitmap's size: white where the bitmap has the colour
// (its transparent pixels), black elsewhere.
int L_CreateColorKeyMask(const struct_LEAD_Bitmap* bitmap, COLORREF key, struct_LEAD_Bitmap* mask);
