#pragma once
// Painting kit bitmaps onto device contexts, and device contexts that draw
// into kit bitmaps.
#include "platform/imaging/LeadBitmap.h"

class CDC;

// Process-wide display-mode flags. Painting reads DISPLAYMODE_RESAMPLE and
// DISPLAYMODE_SCALETOGRAY, both of which stretch smoothly instead of by
// nearest pixel; the other bits are kept for the callers that save and
// restore them.
constexpr unsigned DISPLAYMODE_SCALETOGRAY = 0x0008;
constexpr unsigned DISPLAYMODE_RESAMPLE = 0x0080;
unsigned L_GetDisplayMode();
// Sets the bits of mask to those of values (mask ~0u sets all); answers the
// previous flags.
unsigned L_SetDisplayMode(unsigned mask, unsigned values);

// How painting stretches: as the display-mode flags say, by nearest pixel,
// or smoothly. Callers that know their quality pass it here rather than
// changing the process-wide flags.
constexpr int PAINT_DISPLAYMODE = -1;
constexpr int PAINT_NEAREST = 0;
constexpr int PAINT_SMOOTH = 1;

// Paints the source rectangle of the bitmap (rows as shown; null: all of it)
// stretched onto the destination rectangle, limited to the part of the
// source inside srcClip and to dstClip (null: no limit), through the device
// context's own clip and the raster operation. A 32-bit bitmap paints
// opaque. With SRCCOPY, a bitmap whose transparency flag is set leaves the
// destination untouched where it has its transparent colour.
int L_PaintDC(CDC* dc, const struct_LEAD_Bitmap* bitmap, const RECT* src, const RECT* srcClip,
              const RECT* dst, const RECT* dstClip, DWORD rop, int stretch = PAINT_DISPLAYMODE);
// As L_PaintDC with SRCCOPY, blended through a mask of the bitmap's size:
// black paints the bitmap, white leaves the destination, greys mix.
int L_PaintDCMask(CDC* dc, const struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* mask,
                  const RECT* src, const RECT* srcClip, const RECT* dst, const RECT* dstClip,
                  int stretch = PAINT_DISPLAYMODE);

// A device context that draws into the bitmap; its drawing is complete in
// the bitmap once L_DeleteLeadDC has released it, and the bitmap must stay
// allocated until then. As on the platform the program was made for,
// drawing on a 32-bit bitmap sets the alpha of every pixel it touches to 0
// and leaves the alpha of the others as it was. Null when the bitmap holds
// nothing.
CDC* L_CreateLeadDC(struct_LEAD_Bitmap* bitmap);
int L_DeleteLeadDC(CDC* dc);
