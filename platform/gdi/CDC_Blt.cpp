// Bitmap transfers and pixels of CDC.
#include "platform/gdi/CDC.h"

#include "platform/gdi/CWindowOverlay.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Blt carries the raster transfers that need a source picture or an unusual operation: it
// stretches the visible part of the source with PrepareSource, then copies it through the painter
// or combines it pixel by pixel with ApplyRop3. BitBlt, StretchBlt, DrawImage and PatBlt settle
// mirrored rectangles, source image and operation first, and leave to the painter what it can do
// alone. On a window outside painting, m_image holds a mask and the screen colour is the overlay
// image XOR that mask, so pixel reads and writes there go through this XOR. Code that writes
// pixels directly calls EndPainter before it touches the image.
BYTE Rop3Code(DWORD rop) { return BYTE((rop >> 16) & 0xFF); }
// The source matters when two result bits that differ only in the source bit, i and i + 2, are
// unequal. For 0xCC the shifted XOR is 0xFF and the mask leaves 0x33, so it does; for 0x5A it is
// 0x4C and the mask leaves 0, so it does not.
bool UsesSource(BYTE code) { return ((code >> 2) ^ code) & 0x33; }
// The same test for the pattern, whose bit pairs lie four apart: 0xF0 leaves 0x0F, 0xCC leaves 0.
bool UsesPattern(BYTE code) { return ((code >> 4) ^ code) & 0x0F; }

// The ternary operation as a sum of its minterms: bit i of the code is the
// result for pattern bit (i & 4), source bit (i & 2), destination bit (i & 1).
quint32 ApplyRop3(BYTE code, quint32 p, quint32 s, quint32 d)
{
    // Shortcuts for frequent codes; each gives what the loop below would give, without eight
    // rounds per pixel.
    switch (code) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    case 0xEE: return s | d;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    default: break;
    }
    // Code 0x11 has bits 0 and 4 set: the terms ~p & ~s & ~d and p & ~s & ~d add up to ~s & ~d.
    // The complements also fill the top byte, so the caller masks the result to 24 bits.
    quint32 r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

// Normalises a rectangle given with a possibly negative size; answers
// whether it was mirrored in x and y.
QRect Normalised(int x, int y, int w, int h, bool& mirrorX, bool& mirrorY)
{
    mirrorX = w < 0;
    mirrorY = h < 0;
    // A negative size extends to the left or upwards: x = 10 with w = -4 gives left 6 and width 4,
    // the pixels 6 to 9.
    return QRect(mirrorX ? x + w : x, mirrorY ? y + h : y, std::abs(w), std::abs(h));
}

} // namespace

// Source pixels prepared for the part of the destination that shows: cut,
// mirrored, stretched by nearest pixel (destination pixel centres mapped
// into the source), and monochrome bitmaps mapped through the text and
// background colours. The part's pixels are those the whole stretch would
// give there, and nothing larger than the part is ever allocated.
static QImage PrepareSource(const QImage& src, bool srcMono, const QRect& srcRect, bool mirrorX, bool mirrorY,
                            QSize size, const QRect& part, bool dstMono, QRgb text, QRgb bk)
{
    // The copy also lets a context be its own source: overlapping areas are read before the
    // destination is written. Parts of srcRect outside the picture come out as zero pixels.
    const QImage cut = src.copy(srcRect).convertToFormat(QImage::Format_RGB32);
    QImage img(part.size(), QImage::Format_RGB32);
    // An empty full size must stop here, since map divides by it.
    if (cut.isNull() || img.isNull() || size.isEmpty())
        return {};
    const auto map = [](int d, int full, int extent, bool mirror) {
        // With 4 source pixels shown on 2, d = 0 gives 1 * 4 / 4 = 1 and d = 1 gives 3 * 4 / 4 =
        // 3; mirrored they become 2 and 0. For d below full the result stays below extent, and 64
        // bits keep the product from overflowing.
        const int s = int((2 * std::int64_t(d) + 1) * extent / (2 * std::int64_t(full)));
        return mirror ? extent - 1 - s : s;
    };
    // The column mapping is the same for each row, so its divisions are done once.
    std::vector<int> columns(size_t(part.width()));
    for (int x = 0; x < part.width(); ++x)
        columns[size_t(x)] = map(part.x() + x, size.width(), cut.width(), mirrorX);
    for (int y = 0; y < part.height(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(
            cut.constScanLine(map(part.y() + y, size.height(), cut.height(), mirrorY)));
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            quint32 v = from[columns[size_t(x)]];
            // Only a change of depth maps colours: black in a monochrome source takes the text
            // colour and the rest the background colour, while a colour source turns white where
            // it equals the background and black elsewhere. Equal depths copy the pixel as it is.
            if (srcMono != dstMono) {
                if (srcMono)
                    v = (v & 0x00FFFFFF) ? bk : text;
                else
                    v = ((v & 0x00FFFFFF) == (bk & 0x00FFFFFF)) ? 0xFFFFFFFF : 0xFF000000;
            }
            line[x] = v;
        }
    }
    return img;
}

BOOL CDC::Blt(QRect dst, const QImage* src, bool srcMono, const QRect& srcRect, DWORD rop)
{
    const BYTE code = Rop3Code(rop);
    const bool needSrc = UsesSource(code);
    if ((needSrc && (!src || src->isNull())) || dst.isEmpty() || !m_hDC)
        return needSrc ? FALSE : TRUE;
    BeginPainter();
    if (!m_painter)
        return FALSE;
    const auto* brush = static_cast<const BrushData*>(m_state.brush.get());
    const bool dstMono = m_device == Device::Memory && GetCurrentBitmap() && GetCurrentBitmap()->IsMonochrome();
    // Only the part of the destination inside the device and the clip is
    // drawn, so only that part is stretched.
    const QRect whole = dst;
    // The full rectangle is kept in whole because the stretch scale depends on it; dst shrinks to
    // what can show. A transfer that is clipped away entirely counts as done.
    if (needSrc) {
        const auto clip = GetClipRegion();
        dst = whole & DeviceRect();
        if (clip)
            dst &= clip->boundingRect();
        if (dst.isEmpty())
            return TRUE;
    }
    QImage source;
    if (needSrc) {
        bool mx = false, my = false;
        const QRect sr = Normalised(srcRect.x(), srcRect.y(), srcRect.width(), srcRect.height(), mx, my);
        // The part is given relative to the full rectangle: a 300 wide destination at x = -100 on
        // a 200 wide device asks for columns 100 to 299 of the stretch.
        source = PrepareSource(*src, srcMono, sr, mx, my, whole.size(), dst.translated(-whole.topLeft()), dstMono,
                               QRgbFromColorRef(m_state.textColor), QRgbFromColorRef(m_state.bkColor));
        if (source.isNull())
            return FALSE;
    }
    // Nothing can be read back here, so a source operation draws the source whatever its code says
    // about the destination, and a code that depends on the destination alone, such as 0x55, draws
    // nothing and still returns TRUE.
    if (!IsRasterDevice()) {
        // Printers and PDF files: plain copies of what the operation draws.
        if (needSrc)
            PaintWith([&](QPainter& p) { p.drawImage(QRectF(dst), ForPictureResolution(source, dst.size())); },
                      R2_COPYPEN);
        else if (UsesPattern(code))
            FillRegionWith(QRegion(dst), brush, R2_COPYPEN);
        else if (code == 0x00 || code == 0xFF) {
            BrushData solid;
            solid.color = code ? RGB(255, 255, 255) : 0;
            FillRegionWith(QRegion(dst), &solid, R2_COPYPEN);
        }
        return TRUE;
    }
    const bool toScreen = m_overlay && !m_overlayPainting;
    // The source already has the size of dst, so the painter copies it one to one and applies the
    // clip. A window outside painting cannot take this path, because its bitmap needs mask values
    // instead of colours.
    if (code == 0xCC && !toScreen) {
        PaintWith(
            [&](QPainter& p) {
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(dst.topLeft(), source);
            },
            R2_COPYPEN);
        return TRUE;
    }
    // Every other case pixel by pixel, reading the screen on windows.
    QImage pattern;
    if (UsesPattern(code)) {
        // The brush is painted over opaque black, which remains where a null brush or the gaps of
        // a transparent hatch paint nothing. Its origin is shifted by dst to keep tiles aligned
        // with the device: with origin 0 and dst.x = 3, the tile edge at device x = 8 falls on
        // pattern column 5.
        pattern = QImage(dst.size(), QImage::Format_ARGB32_Premultiplied);
        pattern.fill(0xFF000000);
        QPainter pp(&pattern);
        pp.setBrushOrigin(QPointF(m_state.brushOrg.x - dst.x(), m_state.brushOrg.y - dst.y()));
        pp.fillRect(pattern.rect(), MakeBrush(brush));
    }
    // Direct pixel writes: the painter must not keep a stale view of the image.
    EndPainter();
    const auto clip = GetClipRegion();
    // Direct writes bypass the painter's clip, so the loop visits just the rectangles of this
    // region. They lie inside dst, which keeps the offsets into source and pattern in range.
    const QRegion visible = QRegion(dst) & m_image->rect() & (clip ? *clip : QRegion(m_image->rect()));
    const QImage* image = toScreen ? &m_overlay->Image() : nullptr;
    for (const QRect& r : visible) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* d = reinterpret_cast<quint32*>(m_image->scanLine(y));
            const auto* img = image ? reinterpret_cast<const quint32*>(image->constScanLine(y)) : nullptr;
            const auto* s = needSrc ? reinterpret_cast<const quint32*>(source.constScanLine(y - dst.y())) : nullptr;
            const auto* p = pattern.isNull() ? nullptr : reinterpret_cast<const quint32*>(pattern.constScanLine(y - dst.y()));
            for (int x = r.left(); x <= r.right(); ++x) {
                // With image 0x0000FF and mask 0x00FFFF the screen shows 0x00FF00. Inverting by a
                // white source gives 0xFF00FF, stored as mask 0xFF0000, and image XOR mask then
                // yields 0xFF00FF again.
                const quint32 dv = img ? (img[x] ^ d[x]) : d[x];
                const quint32 sv = s ? s[x - dst.x()] : 0, pv = p ? p[x - dst.x()] : 0;
                const quint32 out = ApplyRop3(code, pv, sv, dv) & 0x00FFFFFF;
                d[x] = 0xFF000000 | (img ? ((img[x] ^ out) & 0x00FFFFFF) : out);
            }
        }
    }
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    Record("PatBlt", {x, y, width, height, rop});
    bool mx = false, my = false;
    const QRect dst = Normalised(x, y, width, height, mx, my);
    const auto* brush = static_cast<const BrushData*>(m_state.brush.get());
    // A brush must still be passed: without one FillRegionWith returns before it paints.
    const BrushData solid; // operations that ignore the brush
    switch (rop) {
    case PATCOPY: FillRegionWith(QRegion(dst), brush, R2_COPYPEN); return TRUE;
    case PATINVERT: FillRegionWith(QRegion(dst), brush, R2_XORPEN); return TRUE;
    case DSTINVERT: FillRegionWith(QRegion(dst), &solid, R2_NOT); return TRUE;
    case BLACKNESS: FillRegionWith(QRegion(dst), &solid, R2_BLACK); return TRUE;
    case WHITENESS: FillRegionWith(QRegion(dst), &solid, R2_WHITE); return TRUE;
    default: return UsesSource(Rop3Code(rop)) ? FALSE : Blt(dst, nullptr, false, QRect(), rop);
    }
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // A negative size mirrors both sides and so cancels out: width -4 with x = 20 and xSrc = 10
    // copies source columns 6 to 9 to 16 to 19 in the same order.
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    Record("StretchBlt", {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, rop});
    const bool needSrc = UsesSource(Rop3Code(rop));
    if (needSrc && (!src || !src->m_image))
        return FALSE;
    bool mx = false, my = false;
    QRect dst = Normalised(x, y, width, height, mx, my);
    // For xSrc = 10 and srcWidth = 8, a mirrored destination turns the source into x = 18, width
    // -8, which Blt reads as columns 10 to 17 reversed. With srcWidth = -8 it becomes x = 2, width
    // 8, and the two mirrors cancel.
    QRect srcRect(xSrc, ySrc, srcWidth, srcHeight);
    // A mirrored destination mirrors the source instead.
    if (mx)
        srcRect = QRect(xSrc + srcWidth, srcRect.y(), -srcWidth, srcRect.height());
    if (my)
        srcRect = QRect(srcRect.x(), ySrc + srcHeight, srcRect.width(), -srcHeight);
    if (!needSrc)
        return Blt(dst, nullptr, false, QRect(), rop);
    const QImage* image = src->m_image;
    // Reading a window outside painting reads what the screen shows.
    QImage screen;
    // The composed picture is held in screen because image only points to it and must stay valid
    // until Blt returns.
    if (src->m_overlay && !src->m_overlayPainting) {
        screen = src->m_overlay->Compose(src->m_overlay->Image().rect());
        image = &screen;
    }
    const bool mono = src->GetCurrentBitmap() && src->GetCurrentBitmap()->IsMonochrome();
    return Blt(dst, image, mono, srcRect, rop);
}

BOOL CDC::DrawImage(int x, int y, int width, int height, const QImage& image, const QRect& source, DWORD rop)
{
    if (image.isNull())
        return FALSE;
    // Recorded like a stretch: tests read how much of a picture was scaled.
    Record("DrawImage", {x, y, width, height, source.x(), source.y(), source.width(), source.height(), rop});
    // Alpha counts only for a plain copy; other operations go through Blt, which reduces the
    // source to RGB32.
    if (!image.hasAlphaChannel() || rop != SRCCOPY)
        return Blt(QRect(x, y, width, height), &image, false, source, rop);
    BeginPainter();
    if (!m_painter)
        return FALSE;
    PaintWith(
        [&](QPainter& p) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The source part is cut out before it is reduced, so smooth scaling cannot mix in
            // neighbouring pixels from outside it.
            if (HasPictureResolution())
                p.drawImage(QRectF(x, y, width, height),
                            ForPictureResolution(image.copy(source), QSizeF(std::abs(width), std::abs(height))));
            else
                p.drawImage(QRectF(x, y, width, height), image, QRectF(source));
        },
        R2_COPYPEN);
    return TRUE;
}

QImage CDC::ForPictureResolution(const QImage& image, QSizeF size) const
{
    if (!HasPictureResolution())
        return image;
    // At a ratio of 150 / 600 a size of 1000 x 401 becomes 250 x 100; a very thin picture keeps at
    // least one pixel. A picture with no more pixels than this in either direction is returned
    // unscaled.
    const double ratio = double(m_pictureDpi) / m_dpi;
    const QSize reduced(std::max(1, int(size.width() * ratio + 0.5)), std::max(1, int(size.height() * ratio + 0.5)));
    if (reduced.width() >= image.width() && reduced.height() >= image.height())
        return image;
    return image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_image || !m_image->rect().contains(x, y) || !PtVisible(x, y))
        return CLR_INVALID;
    QRgb v = m_image->pixel(x, y);
    if (m_overlay && !m_overlayPainting)
        v ^= m_overlay->Image().pixel(x, y);
    return ColorRefFromQRgb(v);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    // Answers the colour asked for, not one read back from the bitmap.
    return SetPixelV(x, y, color) ? (color & 0x00FFFFFF) : CLR_INVALID;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color)
{
    if (!m_hDC || !PtVisible(x, y))
        return FALSE;
    // Without a bitmap the pixel is drawn as a filled 1 x 1 region.
    if (!m_image) {
        BrushData solid;
        solid.color = color;
        FillRegionWith(QRegion(x, y, 1, 1), &solid, R2_COPYPEN);
        return TRUE;
    }
    EndPainter();
    QRgb v = QRgbFromColorRef(color);
    // Stores the mask value that makes image XOR mask equal the wanted colour.
    if (m_overlay && !m_overlayPainting)
        v = 0xFF000000 | ((v ^ m_overlay->Image().pixel(x, y)) & 0x00FFFFFF);
    m_image->setPixel(x, y, v);
    return TRUE;
}

PixelAccess CDC::BeginPixelAccess()
{
    PixelAccess access;
    // A returned access without rows means that direct access is not possible, and the caller
    // needs another way to draw. A window outside painting is refused because its bitmap holds the
    // mask.
    if (!m_hDC || !m_image || (m_overlay && !m_overlayPainting))
        return access;
    const QImage::Format format = m_image->format();
    // Opaque pixels read and write alike in these three formats.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return access;
    QRect visible = m_image->rect();
    // The access describes its limits by one rectangle, which is exact only while each clip is at
    // most one rectangle itself.
    for (const std::optional<QRegion>* clip : {&m_state.clip, &m_deviceClip}) {
        if (!*clip)
            continue;
        if ((*clip)->rectCount() > 1)
            return access;
        visible &= (*clip)->boundingRect();
    }
    // Done after the refusals, so a refused request leaves the painter running.
    EndPainter();
    access.m_rows = reinterpret_cast<QRgb*>(m_image->bits());
    access.m_stride = m_image->bytesPerLine() / qsizetype(sizeof(QRgb));
    // QRect's right and bottom are inclusive, the access limits exclusive: columns 0 to 99 give
    // m_right = 100. With nothing visible the limits keep their initial values.
    if (!visible.isEmpty()) {
        access.m_left = visible.left();
        access.m_top = visible.top();
        access.m_right = visible.right() + 1;
        access.m_bottom = visible.bottom() + 1;
    }
    return access;
}

BOOL CDC::FillAlpha(const QPainterPath& path, const QBrush& brush, bool replace)
{
    if (!m_hDC || path.isEmpty())
        return FALSE;
    Record("FillAlpha", {});
    PaintWith(
        [&](QPainter& p) {
            // Replacing writes the brush's own alpha into the covered pixels instead of blending
            // with them. The mode is set here because PaintWith chooses its own just before this
            // call.
            p.setCompositionMode(replace ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
            p.fillPath(path, brush);
        },
        R2_COPYPEN);
    return TRUE;
}
