#pragma once
// The imaging kit's bitmap handle and its kernel operations (creation,
// pixels, colour conversions, alpha, geometry), over QImage.
//
// Every operation returns SUCCESS (1) or a negative error code and never
// throws. An operation that makes a new bitmap leaves its output handle
// unallocated when it fails; one that works in place leaves the bitmap as it
// was.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"

#include <QImage>
#include <cstdint>

// Results.
constexpr int SUCCESS = 1;
constexpr int ERROR_NO_MEMORY = -1;       // more than the memory limit or memory can hold
constexpr int ERROR_NO_BITMAP = -2;       // the handle holds no bitmap
constexpr int ERROR_INV_PARAMETER = -3;
constexpr int ERROR_INV_RANGE = -4;       // a row, column or rectangle outside the bitmap
constexpr int ERROR_IMAGE_TYPE = -5;      // a bit depth the operation does not handle
constexpr int ERROR_IMAGE_TOO_LARGE = -6; // more pixels than the pixel limit allows
constexpr int ERROR_FILE_OPEN = -7;
constexpr int ERROR_FILE_READ = -8;
constexpr int ERROR_FILE_WRITE = -9;
constexpr int ERROR_FILE_FORMAT = -10;    // unknown, malformed or truncated data
constexpr int ERROR_FILENOTFOUND = -11;
constexpr int ERROR_FEATURE_NOT_SUPPORTED = -12; // a format the kit cannot write or read

// Colour order of 24- and 32-bit pixels.
constexpr int ORDER_RGB = 0;
constexpr int ORDER_BGR = 1;

// View perspective: where the first stored row is shown.
constexpr int TOP_LEFT = 1;
constexpr int BOTTOM_LEFT = 4;

// The kit's bitmap handle. The pixels live in `image`, rows in storage
// order: for BOTTOM_LEFT the first stored row is the bottom of the picture.
// Width, Height, BitsPerPixel, BytesPerLine, Order and nColors mirror the
// image and are kept up to date by every operation (24-bit rows hold four
// bytes a pixel, the fourth unused); callers may set
// ViewPerspective, the transparency flag and colour, and the resolution.
//
// Copying the structure gives a handle that shares the pixels until one side
// changes them (QImage's implicit sharing); freeing a copy never frees the
// other's pixels.
struct struct_LEAD_Bitmap {
    QImage image;
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    int BytesPerLine = 0;
    int Order = ORDER_BGR;
    int ViewPerspective = TOP_LEFT;
    int nColors = 0; // palette entries in use, 0 above 8 bits per pixel
    struct {
        bool Allocated = false;
        bool Transparency = false; // Transparency below is a colour key
    } Flags;
    COLORREF Transparency = 0;
    int XResolution = 0; // dots per inch, 0 when unknown
    int YResolution = 0;
};

// Size limits checked before any allocation, for pictures made, converted
// or read from files and memory. The defaults accept any real photograph.
struct LeadLimits {
    std::int64_t maxPixels = std::int64_t(1) << 28;  // 268 megapixels
    std::int64_t maxBytes = std::int64_t(1) << 30;   // 1 GiB per bitmap
};
void L_SetLimits(const LeadLimits& limits);
LeadLimits L_GetLimits();
// SUCCESS when a bitmap of that size and depth may be allocated; checks the
// limits and the memory the machine has.
int L_CheckBitmapSize(std::int64_t width, std::int64_t height, int bitsPerPixel);

// Creation and lifetime. bitsPerPixel: 1, 8, 16, 24 or 32. palette: the
// entries of a 1- or 8-bit bitmap (colours), null for the default (black and
// white for 1 bit, a grey ramp for 8). The pixels start at zero.
int L_CreateBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int bitsPerPixel,
                   int order = ORDER_BGR, const COLORREF* palette = nullptr, int paletteCount = 0,
                   int viewPerspective = TOP_LEFT);
// Sets the handle's size and depth without allocating (before a load).
void L_InitBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int bitsPerPixel);
void L_FreeBitmap(struct_LEAD_Bitmap* bitmap);
int L_CopyBitmap(struct_LEAD_Bitmap* dest, const struct_LEAD_Bitmap* src);
// Copies a rectangle (in rows and columns as shown); the rectangle is clipped
// to the bitmap and fails only when nothing is left.
int L_CopyBitmapRect(struct_LEAD_Bitmap* dest, const struct_LEAD_Bitmap* src, int col, int row,
                     int width, int height);
int L_TrimBitmap(struct_LEAD_Bitmap* bitmap, int col, int row, int width, int height);
// Fills with one colour (nearest palette entry below 16 bits; alpha 0).
int L_FillBitmap(struct_LEAD_Bitmap* bitmap, COLORREF colour);
int L_ClearBitmap(struct_LEAD_Bitmap* bitmap);

// Pixels, by row (0 at the top as shown) and column. Reading outside the
// bitmap gives 0; writing outside fails with ERROR_INV_RANGE.
COLORREF L_GetPixelColor(const struct_LEAD_Bitmap* bitmap, int row, int col);
int L_PutPixelColor(struct_LEAD_Bitmap* bitmap, int row, int col, COLORREF colour);
// The number of distinct colours (alpha not counted).
int L_GetBitmapColorCount(const struct_LEAD_Bitmap* bitmap, unsigned* count);

// Palette entries of a 1- or 8-bit bitmap.
int L_GetBitmapColors(const struct_LEAD_Bitmap* bitmap, int first, int count, COLORREF* colours);
int L_PutBitmapColors(struct_LEAD_Bitmap* bitmap, int first, int count, const COLORREF* colours);

// Colour resolution conversion flags.
constexpr unsigned CRF_FIXEDPALETTE = 0x01;     // 8 bits: the 6x6x6 colour cube and greys
constexpr unsigned CRF_OPTIMIZEDPALETTE = 0x02; // 8 bits: a palette made for the picture
constexpr unsigned CRF_BYTEORDERBGR = 0x04;     // 24/32 bits: blue-green-red order
constexpr unsigned CRF_BYTEORDERRGB = 0x08;     // 24/32 bits: red-green-blue order
constexpr unsigned CRF_USERPALETTE = 0x10;      // 8 bits: the given palette
// Converts src into dest (which may be src) at another depth. Without a
// palette flag an 8-bit result gets an optimised palette. A 32-bit result of
// a picture without alpha has alpha 0; a result below 32 bits drops alpha.
int L_ColorResBitmap(const struct_LEAD_Bitmap* src, struct_LEAD_Bitmap* dest, int bitsPerPixel,
                     unsigned flags = CRF_BYTEORDERBGR, const COLORREF* palette = nullptr,
                     int paletteCount = 0);
// 8-bit grey with a 256-grey palette (luminance 0.299 R + 0.587 G + 0.114 B).
int L_GrayScaleBitmap(struct_LEAD_Bitmap* bitmap);
// Inverts colours (palette entries below 16 bits); alpha is kept.
int L_InvertBitmap(struct_LEAD_Bitmap* bitmap);
// Brightens (change > 0) or darkens every colour channel by change tenths of
// a percent of full intensity (-1000 to 1000), clamped.
int L_ChangeBitmapIntensity(struct_LEAD_Bitmap* bitmap, int change);
// Contrast (towards or away from mid-grey) and saturation (towards grey or
// away from it) on the same -1000 to 1000 scale, 0 changing nothing; hue
// turns every colour round the colour wheel by degrees (-360 to 360).
int L_ChangeBitmapContrast(struct_LEAD_Bitmap* bitmap, int change);
int L_ChangeBitmapSaturation(struct_LEAD_Bitmap* bitmap, int change);
int L_ChangeBitmapHue(struct_LEAD_Bitmap* bitmap, int degrees);
// The four in one pass, in that order (brightness, contrast, saturation,
// hue); 0 for each leaves it out.
int L_AdjustBitmapColours(struct_LEAD_Bitmap* bitmap, int brightness, int contrast, int saturation, int hue);

// Alpha. The channel comes out as an 8-bit grey bitmap (255 opaque); a
// bitmap without alpha channel gives 255 everywhere. Setting takes the grey
// level of a bitmap of the same size and turns the target into 32 bits.
int L_GetBitmapAlpha(const struct_LEAD_Bitmap* bitmap, struct_LEAD_Bitmap* alpha);
int L_SetBitmapAlpha(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* alpha);

// Geometry.
constexpr unsigned SIZE_NORMAL = 0x0000;   // nearest pixel
constexpr unsigned SIZE_RESAMPLE = 0x0002; // area average / bilinear
int L_SizeBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, unsigned flags = SIZE_NORMAL);
constexpr unsigned ROTATE_RESIZE = 0x0001;   // enlarge the canvas to hold the result
constexpr unsigned ROTATE_RESAMPLE = 0x0002; // bilinear instead of nearest pixel
// Turns clockwise by hundredths of a degree; uncovered canvas takes the fill
// colour (alpha 0). Multiples of 9000 move pixels exactly.
int L_RotateBitmap(struct_LEAD_Bitmap* bitmap, int angle, unsigned flags, COLORREF fill);
int L_FlipBitmap(struct_LEAD_Bitmap* bitmap);    // top to bottom
int L_ReverseBitmap(struct_LEAD_Bitmap* bitmap); // left to right

// The picture as shown (rows top-down), as 32-bit ARGB with the alpha
// channel as stored (255 for bitmaps without alpha). For painting and tests.
QImage L_BitmapToImage(const struct_LEAD_Bitmap* bitmap);
// Makes a bitmap of the image's depth (1, 8, 24 or 32 bits), top-down.
int L_BitmapFromImage(struct_LEAD_Bitmap* bitmap, const QImage& image, int order = ORDER_BGR);
