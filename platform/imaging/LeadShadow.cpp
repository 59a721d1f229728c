/*
 * Changes a bitmap's pixels in three independent ways: moving it onto a canvas of another size,
 * averaging, and tinting. The canvas is built as a second bitmap that replaces the first only once
 * it is complete. The blur and the tint work in place on 4-byte pixels, at 24 bits as well as 32.
 * The blur runs over the rows first and then over the columns of that result, so its time hardly
 * depends on the size of the square.
 */
#include "platform/imaging/LeadShadow.h"

#include "platform/imaging/LeadPixels.h"
#include "platform/imaging/effects/EffectRows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace lead_detail;
using lead_effects::forRows;

int L_ResizeBitmapCanvas(struct_LEAD_Bitmap* bitmap, int width, int height, int col, int row, COLORREF fill)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (width <= 0 || height <= 0)
        return ERROR_INV_PARAMETER;
    struct_LEAD_Bitmap canvas;
    if (const int r = L_CreateBitmap(&canvas, width, height, bitmap->BitsPerPixel, bitmap->Order); r != SUCCESS)
        return r;
    // Set before the fill: the copied pixels are indices into this palette, and the fill colour
    // has to be expressed in it too.
    if (bitmap->BitsPerPixel <= 8)
        canvas.image.setColorTable(bitmap->image.colorTable());
    syncFields(&canvas);
    L_FillBitmap(&canvas, fill);
    // Rows are copied as stored: a bottom-up picture's rows count from the
    // bottom, so its place is mirrored vertically.
    const int bpp = bitmap->image.depth();
    // A negative position skips source pixels instead of moving the target: col -3 starts at
    // source column 3 and canvas column 0.
    const int srcRow0 = std::max(0, -row), srcCol0 = std::max(0, -col);
    const int rows = std::min(bitmap->Height - srcRow0, height - std::max(0, row));
    // The smaller of what the source has left and what the canvas has room for: a width of 10 at
    // col 5 on a canvas of 12 copies min(10, 7) = 7 columns. Zero or less means no overlap, and
    // the canvas stays plain fill.
    const int cols = std::min(bitmap->Width - srcCol0, width - std::max(0, col));
    if (rows > 0 && cols > 0) {
        for (int y = 0; y < rows; ++y) {
            const int shownSrc = srcRow0 + y, shownDst = std::max(0, row) + y;
            // Each side is mirrored with its own height: with heights 4 and 10 and row 2, the top
            // row is stored row 3 in the source and row 7 on the canvas.
            const int s = bottomUp(bitmap) ? bitmap->Height - 1 - shownSrc : shownSrc;
            const int d = bottomUp(bitmap) ? height - 1 - shownDst : shownDst;
            const uchar* src = bitmap->image.constScanLine(s);
            uchar* dst = canvas.image.scanLine(d);
            const int dstCol = std::max(0, col);
            if (bpp >= 8) {
                const int bytes = bpp / 8;
                std::copy_n(src + srcCol0 * bytes, cols * bytes, dst + dstCol * bytes);
            } else {
                // Single bits are moved because source and target columns may sit at different
                // places in their bytes. The highest bit is the leftmost pixel: column 10 is byte
                // 1, shifted right by 7 - 2 = 5.
                for (int x = 0; x < cols; ++x) {
                    const int sx = srcCol0 + x, dx = dstCol + x;
                    const bool bit = (src[sx >> 3] >> (7 - (sx & 7))) & 1;
                    uchar& b = dst[dx >> 3];
                    b = uchar(bit ? b | (0x80 >> (dx & 7)) : b & ~(0x80 >> (dx & 7)));
                }
            }
        }
    }
    canvas.ViewPerspective = bitmap->ViewPerspective;
    canvas.XResolution = bitmap->XResolution;
    canvas.YResolution = bitmap->YResolution;
    L_FreeBitmap(bitmap);
    *bitmap = canvas;
    return SUCCESS;
}

namespace {

// The rows (or columns) of a window about i, edges repeated.
inline int Clamp(int i, int n) { return i < 0 ? 0 : i >= n ? n - 1 : i; }

// One row's running sums over its 4-byte pixels.
void BlurRow(uchar* row, int n, int size, std::vector<std::uint32_t>& prefix)
{
    // An even size reaches one pixel further to the left: 4 takes two before, the pixel itself and
    // one after.
    const int before = size / 2;
    // Entry k + 1 holds the sum of the first k + 1 pixels of the row widened by repeated edges, so
    // a window's sum is the difference of two entries. As the sums are complete before the row is
    // written, it can be overwritten in place.
    prefix.assign(size_t(n + size) * 4 + 4, 0);
    for (int k = 0; k < n + size - 1; ++k) {
        const uchar* p = row + Clamp(k - before, n) * 4;
        for (int c = 0; c < 4; ++c)
            prefix[size_t(k + 1) * 4 + c] = prefix[size_t(k) * 4 + c] + p[c];
    }
    // Rounds to nearest: at size 3 a sum of 10 gives 11 / 3 = 3 and a sum of 11 gives 12 / 3 = 4.
    const std::uint32_t half = std::uint32_t(size / 2);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            row[i * 4 + c] = uchar((prefix[size_t(i + size) * 4 + c] - prefix[size_t(i) * 4 + c] + half) / std::uint32_t(size));
}

} // namespace

int L_AverageBlurBitmap(struct_LEAD_Bitmap* bitmap, int size)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (bitmap->BitsPerPixel != 24 && bitmap->BitsPerPixel != 32)
        return ERROR_IMAGE_TYPE;
    if (size <= 1)
        return SUCCESS;
    QImage& img = bitmap->image;
    const int w = img.width(), h = img.height();
    // At this size the window already covers the whole line from any pixel; larger requests are
    // treated as this one, which bounds the work and the sums.
    size = std::min(size, std::max(w, h) * 2 + 1);
    // Detached here once: scanLine() in the bands would count a detach from
    // every thread.
    uchar* const bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    forRows(h, [&](int y0, int y1) {
        std::vector<std::uint32_t> prefix;
        for (int y = y0; y < y1; ++y)
            BlurRow(bits + y * stride, w, size, prefix);
    });
    // Down the columns: a running sum per byte over a copy of the rows,
    // started afresh at each band's first row (exact sums: bands change no
    // byte).
    const QImage source = img.copy();
    if (source.isNull())
        return ERROR_NO_MEMORY;
    const int before = size / 2, after = size - 1 - before;
    const size_t bytes = size_t(w) * 4;
    const std::uint32_t half = std::uint32_t(size / 2);
    forRows(h, [&](int y0, int y1) {
        std::vector<std::uint32_t> sums(bytes, 0);
        // Fills the window of the band's first row. It may reach into neighbouring bands, which is
        // why it reads the copy and not the rows being written.
        for (int k = y0 - before; k <= y0 + after; ++k) {
            const uchar* r = source.constScanLine(Clamp(k, h));
            for (size_t i = 0; i < bytes; ++i)
                sums[i] += r[i];
        }
        for (int y = y0; y < y1; ++y) {
            uchar* out = bits + y * stride;
            for (size_t i = 0; i < bytes; ++i)
                out[i] = uchar((sums[i] + half) / std::uint32_t(size));
            const uchar* in = source.constScanLine(Clamp(y + after + 1, h));
            const uchar* gone = source.constScanLine(Clamp(y - before, h));
            // Moves the window down one row. A negative difference wraps around in unsigned
            // arithmetic and comes out right once added, since the true sum is never below 0.
            for (size_t i = 0; i < bytes; ++i)
                sums[i] += std::uint32_t(in[i]) - gone[i];
        }
    });
    return SUCCESS;
}

int L_TintBitmap(struct_LEAD_Bitmap* bitmap, COLORREF colour)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (bitmap->BitsPerPixel != 24 && bitmap->BitsPerPixel != 32)
        return ERROR_IMAGE_TYPE;
    QImage& img = bitmap->image;
    const bool rgbOrder = bitmap->Order == ORDER_RGB;
    const int cr = GetRValue(colour), cg = GetGValue(colour), cb = GetBValue(colour);
    for (int y = 0; y < img.height(); ++y) {
        uchar* p = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x, p += 4) {
            // Memory order: B G R A for the BGR forms, R G B A for the RGB ones.
            const int r = rgbOrder ? p[0] : p[2], g = p[1], b = rgbOrder ? p[2] : p[0];
            // The weights add up to 1000 and 500 rounds to nearest, so l stays within 0 to 255.
            const int l = (299 * r + 587 * g + 114 * b + 500) / 1000;
            // Goes from the tint at l = 0 to 255 at l = 255: a component of 100 at l = 128 becomes
            // 100 + 155 * 128 / 255 = 177. The fourth byte is left as it was.
            const int nr = cr + (255 - cr) * l / 255, ng = cg + (255 - cg) * l / 255, nb = cb + (255 - cb) * l / 255;
            p[rgbOrder ? 0 : 2] = uchar(nr);
            p[1] = uchar(ng);
            p[rgbOrder ? 2 : 0] = uchar(nb);
        }
    }
    return SUCCESS;
}
