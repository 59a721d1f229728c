#pragma once
// Internal helpers of the imaging kit: pixel formats, orientation and the
// handle's mirrored fields. Not for use outside platform/imaging/.
#include "platform/imaging/LeadBitmap.h"

#include <QByteArray>
#include <QList>
#include <QRgb>

namespace lead_detail {

// The QImage format that stores a depth and colour order.
QImage::Format formatFor(int bitsPerPixel, int order);
// Brings any QImage to one of the kit's storage formats; 8-bit colour tables
// are padded to 256 entries (2 for 1 bit) so stray indices read black.
// usedColours receives the palette entries in use before padding.
QImage normalise(const QImage& image, int order, int* usedColours);
// Stores an image (already normalised) in the handle and updates its fields.
void adopt(struct_LEAD_Bitmap* bitmap, QImage image, int usedColours);
// Keeps nColors, order and sizes in step after the image changed.
void syncFields(struct_LEAD_Bitmap* bitmap);

inline bool allocated(const struct_LEAD_Bitmap* b)
{
    return b && b->Flags.Allocated && !b->image.isNull();
}

// Storage rows <-> rows as shown.
inline bool bottomUp(const struct_LEAD_Bitmap* b) { return b->ViewPerspective == BOTTOM_LEFT; }
QImage shownImage(const struct_LEAD_Bitmap* b);           // storage -> shown
QImage storedImage(const struct_LEAD_Bitmap* b, QImage shown); // shown -> storage

inline QRgb rgbOf(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF colorrefOf(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// The entry of a colour table nearest to a colour (squared RGB distance),
// searching the first count entries.
int nearestIndex(const QList<QRgb>& table, int count, QRgb colour);
// 256 greys, 0 to 255.
QList<QRgb> greyTable();
inline int luminance(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c) + 500) / 1000; }

// Whether a 32-bit image (ARGB32 or the kit's 32-bit storage) has a pixel
// that is not opaque.
bool anyTransparent(const QImage& image);
// Checks a size against the limits (see L_CheckBitmapSize).
int checkSize(std::int64_t width, std::int64_t height, int bitsPerPixel);
// Allocates, checked; returns a null image and sets *result on failure.
QImage allocate(int width, int height, QImage::Format format, int* result);

// Packed DIB rows: bitsOffset is where the rows start, counted from the
// header, or -1 when they follow the colour table.
int readDib(const uchar* data, std::int64_t size, std::int64_t bitsOffset, struct_LEAD_Bitmap* bitmap);
QByteArray writeDib(const struct_LEAD_Bitmap* bitmap);
int dibInfo(const uchar* data, std::int64_t size, int* width, int* height, int* bitsPerPixel, int* xDpi,
            int* yDpi);

// GraphicsMagick, for the formats Qt cannot read or write. magick is its
// format name ("GIF", "PCX", "TGA").
int magickPing(const QByteArray& data, const char* magick, int* width, int* height, int* bitsPerPixel);
int magickRead(const QByteArray& data, const char* magick, struct_LEAD_Bitmap* bitmap);
int magickWrite(const struct_LEAD_Bitmap* bitmap, const char* magick, QByteArray* out);

// TGA, read by our own decoder: the header check that stands for the
// signature the format lacks, the size and depth, the picture.
bool tgaSniff(const QByteArray& data);
int tgaPing(const QByteArray& data, int* width, int* height, int* bitsPerPixel);
int tgaRead(const QByteArray& data, struct_LEAD_Bitmap* bitmap);
// A TIFF file's strip or tile buffers checked against the byte cap; planes
// tells whether its samples are stored in separate planes, which
// tiffReadRgba reads through libtiff.
int tiffCheckBuffers(const QByteArray& data, bool* planes);
int tiffReadRgba(const QByteArray& data, struct_LEAD_Bitmap* bitmap);

} // namespace lead_detail
