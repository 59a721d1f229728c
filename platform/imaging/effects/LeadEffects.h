#pragma once
// The imaging kit's effect operations: scan-line loops over a bitmap's
// pixels as shown, parallel by row bands. Each accepts any depth (1- and
// 8-bit bitmaps come back at 24 bits, a bitmap with an alpha channel keeps
// it), returns SUCCESS or a negative error code, and gives the same bytes
// for the same inputs whatever the number of threads. Arguments are held to
// the ranges given here.
#include "platform/imaging/LeadBitmap.h"

#include <cstdint>
#include <functional>

// Threads for the effect operations; 0 (the default) the machine's, at
// most 8.
void L_SetEffectThreads(int threads);
int L_GetEffectThreads();
// Runs body(firstRow, endRow) over [0, rows) in bands on the effect threads,
// for computations outside the kit whose rows depend on nothing the split
// decides.
void L_ForEachRowBand(int rows, const std::function<void(int, int)>& body);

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

// Oil paint: each pixel takes the mean colour of the most frequent of 16
// luminance classes within size pixels (1-32) along its row and column
// window.
int L_OilPaintBitmap(struct_LEAD_Bitmap* bitmap, int size);
// Watercolour: the picture smoothed over size / 10 + 1 pixels (size 1-100),
// its colours gathered into 12 levels a channel and darkened where the
// smoothed luminance changes.
int L_WatercolourBitmap(struct_LEAD_Bitmap* bitmap, int size);
// Impressionist: each pixel takes the colour of a pixel chosen by the seed
// within +-horizontal (1-100) and +-vertical (1-100).
int L_ImpressionistBitmap(struct_LEAD_Bitmap* bitmap, int horizontal, int vertical, std::uint32_t seed);
// Pointillist: dots of about size pixels (1-64) on a grid jittered by the
// seed, each in the colour under its centre, on white (PNT_WHITE) or on the
// picture smoothed (PNT_SMOOTH).
constexpr int PNT_WHITE = 0x21;
constexpr int PNT_SMOOTH = 0x11;
int L_PointillistBitmap(struct_LEAD_Bitmap* bitmap, int size, int style, std::uint32_t seed);

// Tile mosaics: tiles of width x height (2-1000) in rows (TILE_POLAR: rings
// and sectors about the centre), joints of spacing pixels (0-100). Textured
// tiles keep the picture and lay the joint colour at opacity per cent;
// TILE_FLAT tiles take their mean colour and the joints the joint colour.
// TILE_SHADOW darkens each tile's edge on the side of direction (0-7, by 45
// degrees).
constexpr unsigned TILE_POLAR = 0x01;
constexpr unsigned TILE_SHADOW = 0x10;
constexpr unsigned TILE_FLAT = 0x100;
struct LeadTiles {
    int size = sizeof(LeadTiles);
    int width = 10, height = 10, spacing = 5, opacity = 100;
    POINT centre{0, 0};
    unsigned flags = 0;
    int direction = 1;
    COLORREF joint = 0xFFFFFF;
};
int L_TilesBitmap(struct_LEAD_Bitmap* bitmap, const LeadTiles* tiles);
// Bricks of width x height (2-1000) in courses offset by half a brick,
// mortar of spacing pixels (0-100) in the mortar colour (or the picture
// darkened when BRICK_NO_MORTAR), a bevel of bevel pixels (0-100) lit from
// the side opposite direction (0-7), roughness (0-300, in tenths of a
// level) and grain (0-10) from the seed; BRICK_SOFT blurs the brick edges.
constexpr unsigned BRICK_SOFT = 0x01;
constexpr unsigned BRICK_NO_MORTAR = 0x02;
int L_BricksBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int spacing, int bevel, int direction,
                   int roughness, int grain, COLORREF mortar, unsigned flags, std::uint32_t seed);
// Clouds: value noise of count (1-16) clouds across and density (0-16)
// octaves from the seed, from the background (0) to the cloud colour (1),
// laid over the picture at opacity per cent (0-100).
int L_CloudsBitmap(struct_LEAD_Bitmap* bitmap, std::uint32_t seed, int count, int density, int opacity,
                   COLORREF cloud, COLORREF background);
// Light: a spot at the centre (rows as shown) of strength per cent
// (0-100); falloff LIGHT_LINEAR or LIGHT_QUADRATIC over the picture's
// diagonal. The picture is brightest at the centre.
constexpr int LIGHT_LINEAR = 0x1008;
constexpr int LIGHT_QUADRATIC = 0x1002;
struct LeadLight {
    int size = sizeof(LeadLight);
    int strength = 25;
    POINT centre{0, 0};
    int falloff = LIGHT_LINEAR;
};
int L_LightBitmap(struct_LEAD_Bitmap* bitmap, const LeadLight* light);
// Lens flare at the centre: a glow of strength per cent (100-400) in the
// colour, with rings along the line through the picture's middle; type 0
// standard, 1 wide angle (larger), 2 telephoto (smaller).
int L_LensFlareBitmap(struct_LEAD_Bitmap* bitmap, POINT centre, int strength, int type, COLORREF colour);
// Glow: the light (strength > 0) or dark (< 0) regions, smoothed, tinted
// towards the colour by |strength| tenths of a percent (0-1000).
int L_GlowBitmap(struct_LEAD_Bitmap* bitmap, int strength, COLORREF colour);
// Shadows: each pixel lies in the shadow of the one a fortieth of the
// smaller side away against direction (0-7) when that one is lighter by
// more than the threshold (0-255): its colour darkened, or grey (grey !=
// 0).
int L_ShadowBitmap(struct_LEAD_Bitmap* bitmap, int direction, int threshold, int grey);
// Ocean: waves of amplitude (1-100, tenths of a per cent of the height) and
// frequency (1-100 waves down the picture) moving pixels sideways, and the
// picture fading to transparent towards the bottom (fromBottom 0) or the
// top (1). The result has an alpha channel.
int L_OceanBitmap(struct_LEAD_Bitmap* bitmap, int amplitude, int frequency, int fromBottom);

// Operations of the older filter effect.
// K: the lowest (mode below 50) or highest (50 and above, 0-100) colour
// within size pixels (0-10) of each pixel, channel by channel.
int L_MinMaxBitmap(struct_LEAD_Bitmap* bitmap, int size, int mode);
// L: pixels whose level (luminance for channel 0 or above 3, else red,
// green, blue) lies outside low to high (0-255) take the colour.
int L_LevelRangeBitmap(struct_LEAD_Bitmap* bitmap, int low, int high, int flags, COLORREF colour, int channel);
// M: a swirl of the pixels within radius (3-1003) of the middle moved by
// (dx, dy) (-1000 to 1000 tenths of a per cent of the size), turned by up
// to angle (hundredths of a degree, 0-18000) at the middle, less outwards;
// type (0-6) shapes the fall from the middle.
struct LeadSwirl {
    int size = sizeof(LeadSwirl);
    int type = 0;
    int radius = 3;
};
int L_SwirlBitmap(struct_LEAD_Bitmap* bitmap, const LeadSwirl* swirl, int flags, int angle, int dx, int dy);
// N: levels from low to high (0-255) stretched over the whole range with a
// gamma of 1 + gamma / 8 (0-8); the description holds its size (16) then
// low, high and a reserved value.
int L_StretchLevelsBitmap(struct_LEAD_Bitmap* bitmap, int gamma, const int description[4]);
