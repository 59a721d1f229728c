#pragma once
// Picture frames drawn onto a kit bitmap: a border of a colour, a pattern or
// an image, shaded in relief, with a shadow cast inwards.
#include "platform/imaging/LeadBitmap.h"

constexpr int FRAME_TRANSPARENT = 0; // only the relief and shadow
constexpr int FRAME_OPAQUE = 1;      // color1
constexpr int FRAME_PATTERN = 2;     // pattern 0 to 2 of color1 on color2
constexpr int FRAME_IMAGE = 3;       // the image, or its tiles

struct FRAMEOPTIONS {
    // Border widths: left, top, right, bottom. For tiles: the tile width and
    // height, then how far the last column and row pass the picture.
    int thickness[4] = {};
    bool outside = false; // the border surrounds the picture (the bitmap grows)
    int style = FRAME_OPAQUE;
    int effect3D = 0;     // 0 none, 1 raised, 2 sunken, 3 rounded
    const struct_LEAD_Bitmap* image = nullptr;
    bool repeat = false;
    int pattern = 0;
    COLORREF color1 = 0;
    COLORREF color2 = 0xFFFFFF;
    int depth = 100;      // strength of the relief, 0 to 1000
    bool innerShadow = false;
    int shadowSize = 20;  // percent of the border width
};

// Draws the frame; with outside, the bitmap (and the mask, when given)
// grow by the border, the mask's added border opaque. The result is stored
// top-down, at the bitmap's depth.
int L_DrawFrame(struct_LEAD_Bitmap* bitmap, struct_LEAD_Bitmap* mask, const FRAMEOPTIONS& options);
