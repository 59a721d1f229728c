#pragma once
// The imaging kit's effect operations: scan-line loops over a bitmap's
// pixels as shown, parallel by row bands. Each accepts any depth (1- and
// 8-bit bitmaps come back at 24 bits, a bitmap with an alpha channel keeps
// it), returns SUCCESS or a negative error code, and gives the same bytes
// for the same inputs whatever the number of threads. Arguments are held to
// the ranges given here.
#include "platform/imaging/LeadBitmap.h"

#include <cstdint>

// Threads for the effect operations; 0 (the default) the machine's, at
// most 8.
void L_SetEffectThreads(int threads);
int L_GetEffectThreads();

// Uniform noise of +-range (0-255) on every channel (channel 0), or on red,
// green or blue alone (1, 2, 3); seed drives it.
int L_AddBitmapNoise(struct_LEAD_Bitmap* bitmap, int range, int channel, std::uint32_t seed);
// The mean of the (2 radius + 1)^2 square (radius 0-100), alpha included
// (L_AverageBlurBitmap).
int L_AverageBitmap(struct_LEAD_Bitmap* bitmap, int radius);
// Grey relief lit from direction (hundredths of a degree): 128 plus depth
// (0-1000, in hundredths) times the luminance step across each pixel.
int L_EmbossBitmap(struct_LEAD_Bitmap* bitmap, int direction, int depth);
// Relief of the luminance smoothed over size pixels (3-16); styles 0-3 read
// the step over 1 to 4 pixels.
int L_ReliefBitmap(struct_LEAD_Bitmap* bitmap, int direction, int depth, int size, int style);
// Squares of size pixels (1-1000) in their mean colour, from the top left.
int L_MosaicBitmap(struct_LEAD_Bitmap* bitmap, int size);
// Cells of width x height (1-1000) around the centre (rows as shown) in
// their mean colour; with PIX_SOLID the cells replace the picture, without
// it they cover it at opacity per cent.
constexpr unsigned PIX_SOLID = 0x0800;
int L_PixelateBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int opacity, POINT centre, unsigned flags);
// Channels above the threshold (0-255) are inverted.
int L_SolarizeBitmap(struct_LEAD_Bitmap* bitmap, int threshold);
// levels (2-256) evenly spaced values a channel.
int L_PosterizeBitmap(struct_LEAD_Bitmap* bitmap, int levels);
// Half the bitmap and half the picture: repeated from the top left (mode
// 0) or stretched over the bitmap (1).
int L_MixBitmapPicture(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* picture, int mode);
// A streak blown from direction (hundredths of a degree) over length pixels
// (1-1000), nearer pixels weighing more, laid at opacity per cent (0-100).
int L_WindBitmap(struct_LEAD_Bitmap* bitmap, int length, int direction, int opacity);
// The mean along a line of length pixels (1-1000) at the direction, behind
// each pixel only when oneWay, else on both sides.
int L_MotionBlurBitmap(struct_LEAD_Bitmap* bitmap, int length, int direction, int oneWay);

// Filter A: 3 x 3 kernels by code (0-33): 0-2 sharpen, 3-4 smooth, 5-7
// unchanged, 8-15 compass gradients, 16-18 Laplacians, 19-21 line
// detectors, 22-25 Sobel and Prewitt, 26-29 diagonal edges, 30-33 high
// pass. Detectors (kernels summing to 0) give the magnitude of the
// response.
constexpr int FLT_SHARPEN = 1;
int L_FilterBitmap(struct_LEAD_Bitmap* bitmap, int code);
// Filter B: the filter A kernel of code's family (high byte) and member
// (low byte), its response scaled by strength tenths (0-1000).
int L_WeightedFilterBitmap(struct_LEAD_Bitmap* bitmap, int strength, int code);
// Edge detection A: the Sobel (type 0) or Prewitt (1) magnitude of each
// channel times strength tenths (1-1000); below threshold (0-255) black.
int L_EdgeDetectBitmap(struct_LEAD_Bitmap* bitmap, int strength, int threshold, int type);
// Edge detection C: colour where the luminance varies by more than the
// threshold (0-255) within width pixels (1-100), black elsewhere; flags
// unused.
int L_EdgeLinesBitmap(struct_LEAD_Bitmap* bitmap, int width, int threshold, COLORREF colour, int flags);
// Neon: each pixel's colour scaled by the luminance range within width
// pixels (1-100) times brightness (1-100), on black; ranges at or below
// the threshold stay black.
int L_NeonBitmap(struct_LEAD_Bitmap* bitmap, int width, int brightness, int threshold);

// Combines src into dest (same size) channel by channel: CB_DARKER keeps
// the lower value, CB_LIGHTER the higher; alpha is the destination's.
constexpr unsigned CB_DARKER = 0;
constexpr unsigned CB_LIGHTER = 0x101;
int L_CombineBitmap(struct_LEAD_Bitmap* dest, const struct_LEAD_Bitmap* src, unsigned flags);
// The set pixels of a 1-bit mask of the bitmap's size take the colour.
int L_FillBitmapMask(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* mask, COLORREF colour);
