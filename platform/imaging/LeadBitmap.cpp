/*
 * Creates, copies, clips, fills and reads bitmaps whose pixels live in a QImage inside the handle.
 * Creating a bitmap or taking in a QImage first passes checkSize against process-wide limits; the
 * finished image then enters the handle through adopt, which has syncFields derive the mirrored
 * size, depth and order from it. Callers give rows as shown, so the code turns the row round for a
 * bottom-up bitmap before it touches storage. Palette bitmaps keep a full table, with nColors
 * telling how many entries count when a colour is matched.
 */
#include "platform/imaging/LeadBitmap.h"

#include "platform/imaging/LeadPixels.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace lead_detail;

namespace {

// Pictures of megabytes come and go, several for one thumbnail. By default
// the allocator hands such blocks back to the system on release, and every
// page of the next picture then costs a fault when first touched (most of
// a thumbnail's time). Freed memory is kept for reuse instead, up to a
// bound.
void keepFreedPictureMemory()
{
#ifdef __GLIBC__
    // A static initialiser runs once, even with several threads, so later calls cost one check.
    // The settings hold for the whole process. A 3000 x 2000 picture at 4 bytes a pixel takes
    // 24,000,000 bytes, under the 32 MiB threshold, so its block stays with the heap for reuse.
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)kept;
#endif
}

// Atomic because limits may be set on one thread while another checks a size. They are two
// separate values, so a pair set together is not read as one unit.
std::atomic<std::int64_t> g_maxPixels{LeadLimits{}.maxPixels};
std::atomic<std::int64_t> g_maxBytes{LeadLimits{}.maxBytes};

// Counts the memory fitted, not what is free at the moment. If the system gives no answer it
// assumes 4 GiB, and checkSize then allows half of that, 2 GiB, to one bitmap.
std::int64_t physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::int64_t(1) << 32;
    return std::int64_t(pages) * pageSize;
}

bool validDepth(int bpp) { return bpp == 1 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

} // namespace

void L_SetLimits(const LeadLimits& limits)
{
    // Zero or negative limits become 1. One pixel still admits a 1 x 1 bitmap, but one byte
    // refuses even that, since its row counts as 4 bytes.
    g_maxPixels = std::max<std::int64_t>(1, limits.maxPixels);
    g_maxBytes = std::max<std::int64_t>(1, limits.maxBytes);
}

LeadLimits L_GetLimits() { return LeadLimits{g_maxPixels.load(), g_maxBytes.load()}; }

int L_CheckBitmapSize(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    return checkSize(width, height, bitsPerPixel);
}

namespace lead_detail {

// The order of the tests decides the error: a bad size or depth first, then too many pixels, then
// too many bytes. The sides come in as 64-bit values so that a caller's computed size is judged
// before it is narrowed to int.
int checkSize(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0 || !validDepth(bitsPerPixel))
        return ERROR_INV_PARAMETER;
    // Each side alone fits in 31 bits, so the products below cannot overflow.
    if (width > (std::int64_t(1) << 30) || height > (std::int64_t(1) << 30))
        return ERROR_IMAGE_TOO_LARGE;
    // With the default limit of 268,435,456 pixels, 20000 x 15000 = 300,000,000 is refused here.
    if (width * height > g_maxPixels.load())
        return ERROR_IMAGE_TOO_LARGE;
    // Working copies are 32 bits per pixel whatever the stored depth.
    const std::int64_t stride = ((width * std::max(bitsPerPixel, 32) + 31) / 32) * 4;
    // The accepted depths go no higher than 32, so a row comes to 4 bytes a pixel. At the default
    // limits 2^28 pixels make exactly 2^30 bytes, so whatever passes the pixel test passes the
    // byte limit too, and half the machine's memory is the remaining bound.
    const std::int64_t bytes = stride * height;
    if (bytes > g_maxBytes.load() || bytes > physicalMemory() / 2)
        return ERROR_NO_MEMORY;
    return SUCCESS;
}

// Looks at byte 3 of each pixel and stops at the first that is not 255. It goes by the storage
// depth, so 24-bit pictures, stored in four bytes, are scanned as well; a null image has depth 0
// and gives false.
bool anyTransparent(const QImage& image)
{
    if (image.depth() != 32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (line[4 * x + 3] != 255)
                return true;
    }
    return false;
}

// On failure returns a null image with the reason in *result, so callers test the image first. The
// pixels are not initialised: a caller must write every one or fill the image.
QImage allocate(int width, int height, QImage::Format format, int* result)
{
    if (format == QImage::Format_Invalid) {
        *result = ERROR_INV_PARAMETER;
        return {};
    }
    // Turns the format back into the kit's depth, where RGB32 and RGBX8888 count as 24. checkSize
    // reckons with at least 32 bits a pixel, so the choice does not change the byte count.
    const int bpp = format == QImage::Format_Mono ? 1
                    : format == QImage::Format_Indexed8 ? 8
                    : format == QImage::Format_RGB555 ? 16
                    : (format == QImage::Format_RGB32 || format == QImage::Format_RGBX8888) ? 24
                                                                                            : 32;
    *result = checkSize(width, height, bpp);
    if (*result != SUCCESS)
        return {};
    // Must come before the QImage is made, or the first picture would be allocated under the
    // default settings.
    keepFreedPictureMemory();
    QImage image(width, height, format);
    // QImage reports a failed allocation by being null, not by throwing.
    if (image.isNull()) {
        *result = ERROR_NO_MEMORY;
        return {};
    }
    return image;
}

// The order matters for 24 and 32 bits alone, and anything other than ORDER_RGB counts as BGR. An
// unknown depth gives Format_Invalid, which allocate turns into ERROR_INV_PARAMETER.
QImage::Format formatFor(int bitsPerPixel, int order)
{
    switch (bitsPerPixel) {
    case 1: return QImage::Format_Mono;
    case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB555;
    // 24-bit pictures keep a fourth, unused byte: Qt's fastest form, ready to
    // decode into, scale and paint without conversion.
    case 24: return order == ORDER_RGB ? QImage::Format_RGBX8888 : QImage::Format_RGB32;
    case 32: return order == ORDER_RGB ? QImage::Format_RGBA8888 : QImage::Format_ARGB32;
    default: return QImage::Format_Invalid;
    }
}

// Entry i is grey i, so a grey level can be stored directly as its pixel index.
QList<QRgb> greyTable()
{
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

// Brings a QImage to one of the formats syncFields can describe. usedColours gets the palette size
// before padding, or 0 above 8 bits; a null result means a null input or a failed conversion.
QImage normalise(const QImage& image, int order, int* usedColours)
{
    *usedColours = 0;
    if (image.isNull())
        return {};
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        QImage out = image.convertToFormat(QImage::Format_Mono);
        QList<QRgb> table = out.colorTable();
        *usedColours = std::clamp(int(table.size()), 1, 2);
        // Both pixel values need a colour, so a short table is filled up with black after its real
        // size has been noted.
        table.resize(2, qRgb(0, 0, 0));
        out.setColorTable(table);
        return out;
    }
    case QImage::Format_Indexed8: {
        QImage out = image;
        QList<QRgb> table = out.colorTable();
        *usedColours = std::clamp(int(table.size()), 1, 256);
        // Padding to 256 gives every possible byte a colour. A 16-colour picture reports 16 used
        // colours, and entries 16 to 255 become black.
        table.resize(256, qRgb(0, 0, 0));
        // Rebuilding each entry with qRgb makes it opaque, so transparency held in the palette is
        // dropped.
        for (QRgb& c : table)
            c = qRgb(qRed(c), qGreen(c), qBlue(c));
        out.setColorTable(table);
        return out;
    }
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8: {
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        QImage out(grey.width(), grey.height(), QImage::Format_Indexed8);
        if (out.isNull())
            return {};
        out.setColorTable(greyTable());
        // Both formats take one byte a pixel, so level g becomes index g of the grey table.
        // Copying by row and by width leaves the padding at the row ends alone.
        for (int y = 0; y < grey.height(); ++y)
            std::memcpy(out.scanLine(y), grey.constScanLine(y), size_t(grey.width()));
        *usedColours = 256;
        return out;
    }
    // The one 16-bit format that is kept; others, such as RGB16, go on to the general conversion
    // and become 24-bit.
    case QImage::Format_RGB555:
        return image;
    default:
        break;
    }
    // For the formats that get here this depends on the format, not on the pixels: a wholly opaque
    // ARGB32 picture still becomes 32-bit.
    const bool alpha = image.hasAlphaChannel();
    return image.convertToFormat(formatFor(alpha ? 32 : 24, order));
}

// Has to run after the image is replaced, since other code trusts these fields. A null image
// zeroes the sizes and depth but leaves order, perspective and resolution as they were.
void syncFields(struct_LEAD_Bitmap* b)
{
    const QImage& img = b->image;
    b->Flags.Allocated = !img.isNull();
    if (img.isNull()) {
        b->Width = b->Height = b->BitsPerPixel = b->BytesPerLine = b->nColors = 0;
        return;
    }
    b->Width = img.width();
    b->Height = img.height();
    b->BytesPerLine = int(img.bytesPerLine());
    switch (img.format()) {
    case QImage::Format_Mono: b->BitsPerPixel = 1; break;
    case QImage::Format_Indexed8: b->BitsPerPixel = 8; break;
    case QImage::Format_RGB555: b->BitsPerPixel = 16; break;
    case QImage::Format_RGBX8888: b->BitsPerPixel = 24; b->Order = ORDER_RGB; break;
    case QImage::Format_RGB32: b->BitsPerPixel = 24; b->Order = ORDER_BGR; break;
    case QImage::Format_RGBA8888: b->BitsPerPixel = 32; b->Order = ORDER_RGB; break;
    default: b->BitsPerPixel = 32; b->Order = ORDER_BGR; break;
    }
    // A count from 1 to the palette size is kept; anything else becomes the full size, so an 8-bit
    // bitmap with 0 gets 256.
    if (b->BitsPerPixel > 8)
        b->nColors = 0;
    else if (b->nColors <= 0 || b->nColors > (1 << b->BitsPerPixel))
        b->nColors = 1 << b->BitsPerPixel;
}

void adopt(struct_LEAD_Bitmap* b, QImage image, int usedColours)
{
    b->image = std::move(image);
    // Set before syncFields, which checks the count against the new depth. Perspective,
    // transparency and resolution are left to the caller.
    b->nColors = usedColours;
    syncFields(b);
}

// A top-down bitmap is returned sharing its pixels; a bottom-up one costs a mirrored copy.
QImage shownImage(const struct_LEAD_Bitmap* b)
{
    return bottomUp(b) ? b->image.mirrored(false, true) : b->image;
}

// The inverse of shownImage: a vertical mirror undoes itself, so the same flip serves both ways.
QImage storedImage(const struct_LEAD_Bitmap* b, QImage shown)
{
    return bottomUp(b) ? shown.mirrored(false, true) : shown;
}

// Least squared distance over red, green and blue, alpha ignored. Against black and white, grey
// 100 scores 30000 and 72075, so index 0 wins. Ties go to the lower index, and an empty table or a
// count of 0 gives 0.
int nearestIndex(const QList<QRgb>& table, int count, QRgb colour)
{
    int best = 0;
    long bestDistance = -1;
    count = std::min<int>(count, int(table.size()));
    for (int i = 0; i < count; ++i) {
        const long dr = qRed(table[i]) - qRed(colour);
        const long dg = qGreen(table[i]) - qGreen(colour);
        const long db = qBlue(table[i]) - qBlue(colour);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace lead_detail

int L_CreateBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int bitsPerPixel, int order,
                   const COLORREF* palette, int paletteCount, int viewPerspective)
{
    if (!bitmap)
        return ERROR_INV_PARAMETER;
    // Freed before any check, so each later failure leaves the handle unallocated.
    L_FreeBitmap(bitmap);
    if (order != ORDER_RGB && order != ORDER_BGR)
        return ERROR_INV_PARAMETER;
    int result = SUCCESS;
    QImage image = allocate(width, height, formatFor(bitsPerPixel, order), &result);
    if (image.isNull())
        return result;
    // QImage leaves new pixels uninitialised. Zero means index 0 with a palette, and black with
    // alpha 0 at 32 bits.
    image.fill(0);
    int used = 0;
    if (bitsPerPixel <= 8) {
        const int size = 1 << bitsPerPixel;
        QList<QRgb> table = bitsPerPixel == 1 ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                                              : greyTable();
        used = size;
        // A palette of 16 colours at 8 bits gives 16 used entries and blacks the rest of the ramp;
        // a longer one is cut to the table size.
        if (palette && paletteCount > 0) {
            used = std::min(paletteCount, size);
            for (int i = 0; i < size; ++i)
                table[i] = i < used ? rgbOf(palette[i]) : qRgb(0, 0, 0);
        }
        image.setColorTable(table);
    }
    bitmap->ViewPerspective = viewPerspective == BOTTOM_LEFT ? BOTTOM_LEFT : TOP_LEFT;
    adopt(bitmap, std::move(image), used);
    return SUCCESS;
}

// Resets the whole handle, dropping its pixels, then records the wanted size while the image stays
// null. Negative sides become 0; the depth is stored without a check.
void L_InitBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int bitsPerPixel)
{
    if (!bitmap)
        return;
    *bitmap = struct_LEAD_Bitmap{};
    bitmap->Width = std::max(0, width);
    bitmap->Height = std::max(0, height);
    bitmap->BitsPerPixel = bitsPerPixel;
}

void L_FreeBitmap(struct_LEAD_Bitmap* bitmap)
{
    if (!bitmap)
        return;
    // Drops this handle's share of the pixels. Depth, order, perspective and resolution survive
    // the call.
    bitmap->image = QImage();
    bitmap->Flags.Allocated = false;
    bitmap->Flags.Transparency = false;
    bitmap->Width = bitmap->Height = bitmap->BytesPerLine = bitmap->nColors = 0;
}

int L_CopyBitmap(struct_LEAD_Bitmap* dest, const struct_LEAD_Bitmap* src)
{
    if (!dest || !src)
        return ERROR_INV_PARAMETER;
    if (!allocated(src))
        return ERROR_NO_BITMAP;
    if (dest != src)
        *dest = *src; // pixels are shared until either side writes
    return SUCCESS;
}

namespace {

// A rectangle given as shown, clipped to the bitmap, in storage rows.
bool storageRect(const struct_LEAD_Bitmap* b, int col, int row, int width, int height, QRect* out)
{
    const QRect wanted = QRect(col, row, std::max(0, width), std::max(0, height));
    QRect r = wanted.intersected(QRect(0, 0, b->image.width(), b->image.height()));
    if (r.isEmpty())
        return false;
    // Turns shown rows into stored ones. In a bitmap 100 high, rows 10 to 29 have bottom 29, so
    // the top moves to 100 - 29 - 1 = 70 and rows 70 to 89 are used.
    if (bottomUp(b))
        r.moveTop(b->image.height() - r.bottom() - 1);
    *out = r;
    return true;
}

} // namespace

int L_CopyBitmapRect(struct_LEAD_Bitmap* dest, const struct_LEAD_Bitmap* src, int col, int row,
                     int width, int height)
{
    if (!dest || !src)
        return ERROR_INV_PARAMETER;
    if (!allocated(src))
        return ERROR_NO_BITMAP;
    QRect r;
    if (!storageRect(src, col, row, width, height, &r))
        return ERROR_INV_RANGE;
    QImage part = src->image.copy(r);
    if (part.isNull())
        return ERROR_NO_MEMORY;
    const struct_LEAD_Bitmap keep = *src; // dest may be src
    *dest = keep;
    // The part is in storage order, so it fits the perspective just taken over from the source, as
    // do the resolution and transparency.
    adopt(dest, std::move(part), keep.nColors);
    return SUCCESS;
}

int L_TrimBitmap(struct_LEAD_Bitmap* bitmap, int col, int row, int width, int height)
{
    return L_CopyBitmapRect(bitmap, bitmap, col, row, width, height);
}

int L_FillBitmap(struct_LEAD_Bitmap* bitmap, COLORREF colour)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    QImage& img = bitmap->image;
    const QRgb rgb = rgbOf(colour);
    switch (bitmap->BitsPerPixel) {
    case 1:
    case 8:
        // This fill takes a raw pixel value, here a palette index looked for among the entries in
        // use.
        img.fill(uint(nearestIndex(img.colorTable(), bitmap->nColors, rgb)));
        break;
    case 32:
        img.fill(QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb), 0));
        break;
    default:
        img.fill(QColor::fromRgb(rgb));
        break;
    }
    return SUCCESS;
}

int L_ClearBitmap(struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    // Writes raw zeros: with a palette that shows whatever colour entry 0 has.
    bitmap->image.fill(0);
    return SUCCESS;
}

COLORREF L_GetPixelColor(const struct_LEAD_Bitmap* bitmap, int row, int col)
{
    if (!allocated(bitmap))
        return 0;
    const QImage& img = bitmap->image;
    if (row < 0 || col < 0 || row >= img.height() || col >= img.width())
        return 0;
    const int y = bottomUp(bitmap) ? img.height() - 1 - row : row;
    if (bitmap->BitsPerPixel <= 8)
        return colorrefOf(img.color(img.pixelIndex(col, y)));
    return colorrefOf(img.pixel(col, y));
}

int L_PutPixelColor(struct_LEAD_Bitmap* bitmap, int row, int col, COLORREF colour)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    QImage& img = bitmap->image;
    if (row < 0 || col < 0 || row >= img.height() || col >= img.width())
        return ERROR_INV_RANGE;
    const int y = bottomUp(bitmap) ? img.height() - 1 - row : row;
    const QRgb rgb = rgbOf(colour);
    if (bitmap->BitsPerPixel <= 8) {
        img.setPixel(col, y, uint(nearestIndex(img.colorTable(), bitmap->nColors, rgb)));
    } else if (bitmap->BitsPerPixel == 32) {
        // Unlike L_FillBitmap, which sets alpha to 0, a single pixel keeps the alpha it had.
        const QRgb old = img.pixel(col, y);
        img.setPixel(col, y, qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(old)));
    } else {
        img.setPixel(col, y, rgb);
    }
    return SUCCESS;
}

int L_GetBitmapColorCount(const struct_LEAD_Bitmap* bitmap, unsigned* count)
{
    if (!count)
        return ERROR_INV_PARAMETER;
    *count = 0;
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    const QImage& img = bitmap->image;
    if (bitmap->BitsPerPixel <= 8) {
        // Collects colours, not indices: two used entries of the same colour count once, and
        // entries no pixel refers to do not count.
        QSet<QRgb> colours;
        bool seen[256] = {};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                seen[img.pixelIndex(x, y)] = true;
        for (int i = 0; i < 256; ++i)
            if (seen[i])
                colours.insert(img.color(i) & 0xFFFFFF);
        *count = unsigned(colours.size());
        return SUCCESS;
    }
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return ERROR_NO_MEMORY;
    // One bit for each 24-bit colour: 262,144 words, or 2 MiB, whatever the picture's size.
    std::vector<std::uint64_t> bits((1u << 24) / 64, 0);
    unsigned n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const std::uint32_t c = line[x] & 0xFFFFFF;
            // The upper bits choose the word and the low six the bit: colour 65 is bit 1 of word
            // 1. A colour is counted when its bit is first set.
            std::uint64_t& word = bits[c >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (c & 63);
            if (!(word & bit)) {
                word |= bit;
                ++n;
            }
        }
    }
    *count = n;
    return SUCCESS;
}

namespace {

int checkPaletteRange(const struct_LEAD_Bitmap* bitmap, int first, int count, const COLORREF* colours)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (bitmap->BitsPerPixel > 8)
        return ERROR_IMAGE_TYPE;
    const int size = 1 << bitmap->BitsPerPixel;
    // Written as size - first so that first + count cannot overflow. At 8 bits, first 250 allows a
    // count of 6 but not 7; a count of 0 passes.
    if (!colours || first < 0 || count < 0 || count > size - first)
        return ERROR_INV_RANGE;
    return SUCCESS;
}

} // namespace

int L_GetBitmapColors(const struct_LEAD_Bitmap* bitmap, int first, int count, COLORREF* colours)
{
    const int result = checkPaletteRange(bitmap, first, count, colours);
    if (result != SUCCESS)
        return result;
    for (int i = 0; i < count; ++i)
        colours[i] = colorrefOf(bitmap->image.color(first + i));
    return SUCCESS;
}

int L_PutBitmapColors(struct_LEAD_Bitmap* bitmap, int first, int count, const COLORREF* colours)
{
    const int result = checkPaletteRange(bitmap, first, count, colours);
    if (result != SUCCESS)
        return result;
    for (int i = 0; i < count; ++i)
        bitmap->image.setColor(first + i, rgbOf(colours[i]));
    // The count grows but does not shrink: with 16 in use, writing 4 entries from 20 makes it 24,
    // which brings entries 16 to 19 into colour matching too.
    bitmap->nColors = std::max(bitmap->nColors, first + count);
    return SUCCESS;
}

QImage L_BitmapToImage(const struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return {};
    return shownImage(bitmap).convertToFormat(QImage::Format_ARGB32);
}

int L_BitmapFromImage(struct_LEAD_Bitmap* bitmap, const QImage& image, int order)
{
    if (!bitmap)
        return ERROR_INV_PARAMETER;
    L_FreeBitmap(bitmap);
    if (image.isNull())
        return ERROR_NO_BITMAP;
    // Checked before normalise, so an oversized picture is refused without being converted first.
    const int check = checkSize(image.width(), image.height(), 32);
    if (check != SUCCESS)
        return check;
    int used = 0;
    QImage stored = normalise(image, order, &used);
    if (stored.isNull())
        return ERROR_NO_MEMORY;
    // QImage rows run from the top, and L_FreeBitmap leaves the old perspective in place, so it
    // has to be set here.
    bitmap->ViewPerspective = TOP_LEFT;
    adopt(bitmap, std::move(stored), used);
    return SUCCESS;
}
