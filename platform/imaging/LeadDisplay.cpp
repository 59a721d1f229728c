/*
 * Draws bitmaps onto device contexts and hands out contexts that draw into bitmaps. A paint call
 * first plans which destination pixels show and which source pixels they need, then takes that
 * part of the bitmap as upright 32-bit pixels, gives it alpha from a key colour or a mask where
 * asked, and stretches it onto the context. In the other direction a context paints on a 32-bit
 * surface, and releasing it carries the result back to the bitmap's own depth and row order. The
 * display-mode flags are the one state shared between calls.
 */
#include "platform/imaging/LeadDisplay.h"

#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadPixels.h"

#include <QPainter>
#include <atomic>
#include <cmath>
#include <memory>

using namespace lead_detail;

namespace {

std::atomic<unsigned> g_displayMode{0};

bool smoothStretch() { return g_displayMode.load() & (DISPLAYMODE_RESAMPLE | DISPLAYMODE_SCALETOGRAY); }

// RECT excludes its right and bottom edges, while QRect::right() and bottom() name the last pixel
// inside: 0 to 10 gives width 10 and right() 9. Hence the + 1 terms further down.
QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// What one paint touches: the whole source and destination rectangles that
// set the scale, the destination pixels that show, and the source pixels
// they need (with a margin for smoothing).
struct Plan {
    QRect src, dst, visible, srcPart;
    double sx = 1, sy = 1;
};

bool makePlan(const struct_LEAD_Bitmap* b, const RECT* src, const RECT* srcClip, const RECT* dst,
              const RECT* dstClip, const QRect& deviceBox, Plan* p)
{
    p->src = src ? toQRect(*src) : QRect(0, 0, b->Width, b->Height);
    p->dst = dst ? toQRect(*dst) : QRect(QPoint(0, 0), p->src.size());
    // A rectangle with its edges swapped counts as empty too, so it paints nothing rather than a
    // mirrored picture.
    if (p->src.isEmpty() || p->dst.isEmpty())
        return false;
    p->sx = double(p->dst.width()) / p->src.width();
    p->sy = double(p->dst.height()) / p->src.height();
    QRect limit = p->src & QRect(0, 0, b->Width, b->Height);
    if (srcClip)
        limit &= toQRect(*srcClip);
    if (limit.isEmpty())
        return false;
    // A destination pixel shows when its centre maps into the limit.
    const auto first = [](double d0, double s0, double s, double scale) {
        // Pixel d has its centre at d + 0.5, so this is the first d whose centre lies on or past
        // the source edge s. With d0 and s0 at 0, s = 1 and scale 2.5, the edge falls at 2.5 and
        // ceil(2.0) picks pixel 2. Clips that share an edge neither overlap nor leave a gap.
        return int(std::ceil(d0 + (s - s0) * scale - 0.5));
    };
    const int x0 = first(p->dst.left(), p->src.left(), limit.left(), p->sx);
    const int x1 = first(p->dst.left(), p->src.left(), limit.right() + 1, p->sx);
    const int y0 = first(p->dst.top(), p->src.top(), limit.top(), p->sy);
    const int y1 = first(p->dst.top(), p->src.top(), limit.bottom() + 1, p->sy);
    p->visible = QRect(x0, y0, x1 - x0, y1 - y0) & p->dst & deviceBox;
    if (dstClip)
        p->visible &= toQRect(*dstClip);
    if (p->visible.isEmpty())
        return false;
    // Back from the visible pixels to the source, rounded outwards plus one pixel for smoothing.
    // At scale 2 with both origins at 0, visible pixels 10 to 19 need source 5 to 9 and get 4 to
    // 10, which the limit then trims.
    const int l = int(std::floor(p->src.left() + (p->visible.left() - p->dst.left()) / p->sx)) - 1;
    const int r = int(std::ceil(p->src.left() + (p->visible.right() + 1 - p->dst.left()) / p->sx)) + 1;
    const int t = int(std::floor(p->src.top() + (p->visible.top() - p->dst.top()) / p->sy)) - 1;
    const int bt = int(std::ceil(p->src.top() + (p->visible.bottom() + 1 - p->dst.top()) / p->sy)) + 1;
    p->srcPart = QRect(l, t, r - l, bt - t) & limit;
    return !p->srcPart.isEmpty();
}

// Part of a bitmap as shown, opaque: an image and the rectangle in it. A
// top-down 24- or 32-bit bitmap is read in place.
struct Source {
    // May share or merely point at the bitmap's own pixels, so it must not outlive the paint call
    // or a change to the bitmap.
    QImage image;
    QRect rect;
    QImage copy() const { return image.copy(rect); }
};

Source shownPart(const struct_LEAD_Bitmap* b, const QRect& shown)
{
    const QImage& img = b->image;
    if (!bottomUp(b) && img.format() == QImage::Format_RGB32)
        return {img, shown};
    // Relabels the same bytes as RGB32 so that the alpha is ignored. This image holds no reference
    // to the data, which the bitmap must keep alive.
    if (!bottomUp(b) && img.format() == QImage::Format_ARGB32)
        return {QImage(img.constBits(), img.width(), img.height(), img.bytesPerLine(), QImage::Format_RGB32), shown};
    QRect stored = shown;
    // Rows count from the bottom in storage: of 100 rows, shown rows 10 to 19 are stored rows 80
    // to 89. The copied part is then mirrored to read top-down.
    if (bottomUp(b))
        stored.moveTop(b->Height - shown.bottom() - 1);
    QImage part = img.copy(stored).convertToFormat(QImage::Format_RGB32);
    if (bottomUp(b))
        part = part.mirrored(false, true);
    return {part, part.rect()};
}

// Alpha 0 where the source has the key colour.
QImage keyed(const QImage& part, COLORREF key)
{
    QImage out = part.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = rgbOf(key) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == k)
                line[x] = 0;
    }
    return out;
}

// Alpha from a mask: black opaque, white transparent.
QImage masked(const QImage& part, const QImage& mask)
{
    QImage out = part.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        // The mask must be RGB32 and as large as the part. Luminance 64, a dark grey, gives alpha
        // 191, so the bitmap's pixel weighs about three quarters.
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) | (QRgb(255 - luminance(m[x])) << 24);
    }
    return out;
}

// Where the source part lands, in the coordinates of a given origin.
QRectF landing(const Plan& p, QPoint origin)
{
    return QRectF(p.dst.left() + (p.srcPart.left() - p.src.left()) * p.sx - origin.x(),
                  p.dst.top() + (p.srcPart.top() - p.src.top()) * p.sy - origin.y(),
                  p.srcPart.width() * p.sx, p.srcPart.height() * p.sy);
}

// Takes one of three routes: a painter for devices that are not raster, a direct transfer at scale
// 1, and otherwise a stretched patch of just the visible pixels.
int paintPart(CDC* dc, const Plan& p, const Source& part, DWORD rop, int stretch)
{
    const bool smooth = (stretch == PAINT_DISPLAYMODE ? smoothStretch() : stretch == PAINT_SMOOTH) &&
                        (p.sx != 1 || p.sy != 1);
    if (!dc->IsRasterDevice()) {
        // Printers and PDF files take the picture at its own resolution.
        QPainter* painter = dc->GetPainter();
        if (!painter)
            return ERROR_INV_PARAMETER;
        painter->save();
        const auto clip = dc->GetClipRegion();
        if (clip)
            painter->setClipRegion(*clip);
        // The target rectangle includes the smoothing margin, so this clip keeps the margin off
        // the page. It narrows the context's region when there is one.
        painter->setClipRect(p.visible, clip ? Qt::IntersectClip : Qt::ReplaceClip);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF target = landing(p, QPoint(0, 0));
        if (dc->HasPictureResolution())
            painter->drawImage(target, dc->ForPictureResolution(part.image.copy(part.rect), target.size()));
        else
            painter->drawImage(target, part.image, QRectF(part.rect));
        painter->restore();
        dc->ReleasePainter();
        return SUCCESS;
    }
    const bool alpha = part.image.hasAlphaChannel();
    if (p.sx == 1 && p.sy == 1) { // one to one: straight from the source
        // Shifts device coordinates into the part's image. With the source at 0, the destination
        // at 100, the source part at 4 and the first visible pixel at 105, landing gives 104, so
        // the transfer starts 1 pixel into the part.
        const QRect from = p.visible.translated(part.rect.topLeft() - landing(p, QPoint(0, 0)).topLeft().toPoint());
        return dc->DrawImage(p.visible.x(), p.visible.y(), p.visible.width(), p.visible.height(), part.image,
                             from, rop)
                   ? SUCCESS
                   : ERROR_INV_PARAMETER;
    }
    // Raster devices: the visible pixels, stretched here, then one transfer
    // through the context's clip and raster operation.
    QImage patch(p.visible.size(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (patch.isNull())
        return ERROR_NO_MEMORY;
    patch.fill(0);
    {
        QPainter pp(&patch);
        // Source mode copies the part's alpha into the patch instead of blending against the empty
        // pixels there.
        pp.setCompositionMode(QPainter::CompositionMode_Source);
        pp.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        pp.drawImage(landing(p, p.visible.topLeft()), part.image, QRectF(part.rect));
    }
    return dc->DrawImage(p.visible.x(), p.visible.y(), p.visible.width(), p.visible.height(), patch,
                         patch.rect(), rop)
               ? SUCCESS
               : ERROR_INV_PARAMETER;
}

// SUCCESS with a plan, 0 when nothing shows, or an error. Nothing outside
// the device's visible bounds is ever stretched.
int planPaint(CDC* dc, const struct_LEAD_Bitmap* bitmap, const RECT* src, const RECT* srcClip, const RECT* dst,
              const RECT* dstClip, Plan* p)
{
    if (!dc || !bitmap)
        return ERROR_INV_PARAMETER;
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    RECT box{};
    if (dc->GetClipBox(&box) == ERROR)
        return ERROR_INV_PARAMETER;
    return makePlan(bitmap, src, srcClip, dst, dstClip, toQRect(box), p) ? SUCCESS : 0;
}

} // namespace

unsigned L_GetDisplayMode() { return g_displayMode.load(); }

unsigned L_SetDisplayMode(unsigned mask, unsigned values)
{
    unsigned old = g_displayMode.load();
    // A failed exchange reloads old, so a change by another thread is merged rather than lost.
    // Flags 0x88 with mask 0x80 and values 0 become 0x08, and 0x88 is returned.
    while (!g_displayMode.compare_exchange_weak(old, (old & ~mask) | (values & mask))) {
    }
    return old;
}

int L_PaintDC(CDC* dc, const struct_LEAD_Bitmap* bitmap, const RECT* src, const RECT* srcClip,
              const RECT* dst, const RECT* dstClip, DWORD rop, int stretch)
{
    Plan p;
    const int planned = planPaint(dc, bitmap, src, srcClip, dst, dstClip, &p);
    if (planned != SUCCESS)
        return planned == 0 ? SUCCESS : planned; // 0: nothing shows
    Source part = shownPart(bitmap, p.srcPart);
    if (part.image.isNull())
        return ERROR_NO_MEMORY;
    if (bitmap->Flags.Transparency && rop == SRCCOPY) {
        const QImage key = keyed(part.copy(), bitmap->Transparency);
        part = {key, key.rect()};
    }
    return paintPart(dc, p, part, rop, stretch);
}

int L_PaintDCMask(CDC* dc, const struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* mask,
                  const RECT* src, const RECT* srcClip, const RECT* dst, const RECT* dstClip, int stretch)
{
    if (!mask)
        return ERROR_INV_PARAMETER;
    if (!allocated(mask))
        return ERROR_NO_BITMAP;
    if (bitmap && (mask->Width != bitmap->Width || mask->Height != bitmap->Height))
        return ERROR_INV_PARAMETER;
    Plan p;
    const int planned = planPaint(dc, bitmap, src, srcClip, dst, dstClip, &p);
    if (planned != SUCCESS)
        return planned == 0 ? SUCCESS : planned;
    // The same shown rectangle is cut from both, so pixels match even if the two bitmaps store
    // their rows in opposite orders. The copies start at 0,0, as masked() expects.
    const QImage part = shownPart(bitmap, p.srcPart).copy(), maskPart = shownPart(mask, p.srcPart).copy();
    if (part.isNull() || maskPart.isNull())
        return ERROR_NO_MEMORY;
    const QImage blended = masked(part, maskPart);
    return paintPart(dc, p, {blended, blended.rect()}, SRCCOPY, stretch);
}

namespace {

// A context drawing into a 32-bit picture it shares with the bitmap (a
// top-down ARGB32 bitmap) or into a copy written back on release.
class LeadBitmapDC : public CDC {
public:
    // Not owned. close() writes through it, so the bitmap has to outlive the context.
    struct_LEAD_Bitmap* target = nullptr;
    QImage surface;       // what the context paints on (RGB32)
    QImage savedAlpha;    // 32-bit targets: the alpha before drawing
    bool shared = false;  // surface is a view of target->image

    bool open(struct_LEAD_Bitmap* bitmap);
    int close();
};

bool LeadBitmapDC::open(struct_LEAD_Bitmap* bitmap)
{
    target = bitmap;
    const QImage& img = bitmap->image;
    shared = img.format() == QImage::Format_ARGB32 && !bottomUp(bitmap);
    // The non-const bits() first detaches the image from other QImage copies, so drawing does not
    // show up in them.
    if (shared)
        surface = QImage(bitmap->image.bits(), img.width(), img.height(), img.bytesPerLine(), QImage::Format_RGB32);
    else
        surface = shownImage(bitmap).convertToFormat(bitmap->BitsPerPixel == 32 ? QImage::Format_ARGB32
                                                                                : QImage::Format_RGB32);
    if (surface.isNull())
        return false;
    if (bitmap->BitsPerPixel == 32) {
        // Alpha bytes at 0: whatever the drawing touches comes out non-zero.
        savedAlpha = QImage(surface.width(), surface.height(), QImage::Format_Grayscale8);
        if (savedAlpha.isNull())
            return false;
        const int w = surface.width(), h = surface.height();
        for (int y = 0; y < h; ++y) {
            uchar* line = surface.scanLine(y);
            uchar* a = savedAlpha.scanLine(y);
            for (int x = 0; x < w; ++x) {
                a[x] = line[4 * x + 3];
                line[4 * x + 3] = 0;
            }
        }
        if (!shared)
            surface.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return AttachImage(&surface, bitmap->XResolution > 0 ? bitmap->XResolution : 96);
}

int LeadBitmapDC::close()
{
    // The painter has to finish before the pixels are read or the surface is relabelled to another
    // format.
    GetImage(); // ends the painter
    DeleteDC();
    if (!savedAlpha.isNull()) {
        const int w = surface.width(), h = surface.height();
        for (int y = 0; y < h; ++y) {
            uchar* line = surface.scanLine(y);
            const uchar* a = savedAlpha.constScanLine(y);
            // Zero means untouched and gets its saved value back; a pixel drawn with alpha byte
            // 255 becomes 0.
            for (int x = 0; x < w; ++x)
                line[4 * x + 3] = line[4 * x + 3] ? 0 : a[x];
        }
        surface.reinterpretAsFormat(QImage::Format_ARGB32);
    }
    if (shared)
        return SUCCESS;
    QImage back;
    int used = target->nColors;
    if (target->BitsPerPixel <= 8) {
        struct_LEAD_Bitmap drawn;
        int result = L_BitmapFromImage(&drawn, surface);
        const QList<QRgb> table = target->image.colorTable();
        COLORREF palette[256];
        for (int i = 0; i < 256 && i < table.size(); ++i)
            palette[i] = colorrefOf(table[i]);
        // Matches against the bitmap's own palette, limited to the colours in use; one bit has two
        // entries whatever nColors says. A failure up to here leaves the bitmap as it was before
        // the drawing.
        if (result == SUCCESS)
            result = L_ColorResBitmap(&drawn, &drawn, target->BitsPerPixel, CRF_USERPALETTE, palette,
                                      target->BitsPerPixel == 1 ? 2 : std::max(target->nColors, 1));
        if (result != SUCCESS)
            return result;
        back = drawn.image;
        back.setColorTable(table);
    } else {
        back = surface.convertToFormat(target->image.format());
    }
    if (back.isNull())
        return ERROR_NO_MEMORY;
    adopt(target, storedImage(target, back), used);
    return SUCCESS;
}

} // namespace

// The result must go back through L_DeleteLeadDC; a plain delete would skip close(), losing what
// was drawn on a copy and the saved alpha. A context that fails to open is destroyed here.
CDC* L_CreateLeadDC(struct_LEAD_Bitmap* bitmap)
{
    if (!allocated(bitmap))
        return nullptr;
    auto dc = std::make_unique<LeadBitmapDC>();
    if (!dc->open(bitmap))
        return nullptr;
    return dc.release();
}

int L_DeleteLeadDC(CDC* dc)
{
    // Turns away null and contexts that L_CreateLeadDC did not make. The context is gone
    // afterwards even if close() fails.
    auto* own = dynamic_cast<LeadBitmapDC*>(dc);
    if (!own)
        return ERROR_INV_PARAMETER;
    const int result = own->close();
    delete own;
    return result;
}
