/*
 * Draws a picture frame on a separate 32-bit canvas, then stores that canvas back into the bitmap.
 * The order of the layers matters: the picture goes down first, then the border's fill and relief,
 * both clipped to the border, and last the shadow with the clip lifted. The same border path then
 * blackens the border in the mask. The bitmap's depth and transparency key are read before the
 * store and applied again after it.
 */
#include "platform/imaging/LeadFrame.h"

#include "platform/imaging/LeadPixels.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

using namespace lead_detail;

namespace {

// The four bands of the border, as trapezoids between the outer and the
// inner rectangle: left, top, right, bottom.
std::array<QPolygonF, 4> Bands(const QRectF& outer, const QRectF& inner)
{
    return {QPolygonF({outer.topLeft(), inner.topLeft(), inner.bottomLeft(), outer.bottomLeft()}),
            QPolygonF({outer.topLeft(), outer.topRight(), inner.topRight(), inner.topLeft()}),
            QPolygonF({outer.topRight(), outer.bottomRight(), inner.bottomRight(), inner.topRight()}),
            QPolygonF({outer.bottomLeft(), inner.bottomLeft(), inner.bottomRight(), outer.bottomRight()})};
}

// Numbers other than 0 and 1, negative ones too, give the dense pattern.
Qt::BrushStyle PatternStyle(int pattern)
{
    switch (pattern) {
    case 0: return Qt::BDiagPattern;
    case 1: return Qt::CrossPattern;
    default: return Qt::Dense5Pattern;
    }
}

// Relief: light from the top left. Raised bands are light on the top and
// left, dark on the bottom and right; sunken ones the reverse; rounded
// ones light on their outer half and dark on their inner half.
void DrawRelief(QPainter& p, const QRectF& outer, const QRectF& inner, int effect, int depth)
{
    if (effect < 1 || effect > 3 || depth <= 0)
        return;
    // The strength saturates at 250: the default depth of 100 gives alpha 102, while 250 to 1000
    // all give 255.
    const int alpha = std::clamp(depth * 255 / 250, 0, 255);
    const QColor light(255, 255, 255, alpha), dark(0, 0, 0, alpha);
    const auto bands = Bands(outer, inner);
    // One point per band, in the order Bands returns them. The sides carry only x, the top and
    // bottom only y, so each gradient runs straight across its band.
    const QPointF outerEdge[4] = {{outer.left(), 0}, {0, outer.top()}, {outer.right(), 0}, {0, outer.bottom()}};
    const QPointF innerEdge[4] = {{inner.left(), 0}, {0, inner.top()}, {inner.right(), 0}, {0, inner.bottom()}};
    for (int i = 0; i < 4; ++i) {
        const bool lit = i < 2;
        QLinearGradient g(outerEdge[i], innerEdge[i]);
        if (i == 0 || i == 2) {
            g.setStart(outerEdge[i].x(), 0);
            g.setFinalStop(innerEdge[i].x(), 0);
        } else {
            g.setStart(0, outerEdge[i].y());
            g.setFinalStop(0, innerEdge[i].y());
        }
        if (effect == 3) {
            g.setColorAt(0, light);
            // Fully clear halfway, so the border's own fill shows between the light and the dark
            // half.
            g.setColorAt(0.5, QColor(128, 128, 128, 0));
            g.setColorAt(1, dark);
        } else {
            // Raised lights bands 0 and 1. For sunken the left side is false, so the bands that
            // are not lit get the light colour instead.
            const QColor c = (effect == 1) == lit ? light : dark;
            g.setColorAt(0, c);
            // Fades to a third towards the picture: 102 becomes 34 at the default depth.
            g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), alpha / 3));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(bands[size_t(i)]);
    }
}

// A shadow cast by the border's top and left edges onto the picture.
void DrawInnerShadow(QPainter& p, const QRectF& inner, double size)
{
    if (size < 1)
        return;
    QLinearGradient top(0, inner.top(), 0, inner.top() + size);
    top.setColorAt(0, QColor(0, 0, 0, 150));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(inner.left(), inner.top(), inner.width(), size), top);
    // This strip overlaps the top one in the corner, which therefore comes out darker than either
    // alone.
    QLinearGradient left(inner.left(), 0, inner.left() + size, 0);
    left.setColorAt(0, QColor(0, 0, 0, 150));
    left.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(inner.left(), inner.top(), size, inner.height()), left);
}

} // namespace

int L_DrawFrame(struct_LEAD_Bitmap* bitmap, struct_LEAD_Bitmap* mask, const FRAMEOPTIONS& o)
{
    if (!allocated(bitmap))
        return ERROR_NO_BITMAP;
    const int W = bitmap->Width, H = bitmap->Height;
    // Tiles are framed by one tile's width and height.
    const int l = o.thickness[0], t = o.thickness[1];
    // Tiles keep their overhang in thickness[2] and [3], so opposite sides share one width: {16,
    // 12, 5, 7} gives 16 left and right, 12 top and bottom.
    const int r = o.repeat ? l : o.thickness[2];
    const int b = o.repeat ? t : o.thickness[3];
    if (l < 0 || t < 0 || r < 0 || b < 0)
        return ERROR_INV_PARAMETER;
    const int cw = o.outside ? W + l + r : W, ch = o.outside ? H + t + b : H;
    int result = checkSize(cw, ch, 32);
    if (result != SUCCESS)
        return result;
    QImage canvas = allocate(cw, ch, QImage::Format_ARGB32, &result);
    if (canvas.isNull())
        return result;
    // Zero is transparent in this format, so an outside border without a fill stays clear beneath
    // its relief.
    canvas.fill(0);
    const QRectF outer(0, 0, cw, ch);
    // Inside borders that meet leave an empty inner rectangle rather than a negative one: 8 and 8
    // on a picture 10 wide give width 0.
    const QRectF inner(l, t, std::max(0, cw - l - r), std::max(0, ch - t - b));
    QPainterPath border;
    border.addRect(outer);
    border.addRect(inner);
    // The inner rectangle lies in both shapes, so odd-even leaves it out and only the ring is
    // painted.
    border.setFillRule(Qt::OddEvenFill);
    {
        QPainter p(&canvas);
        p.drawImage(o.outside ? QPointF(l, t) : QPointF(0, 0), L_BitmapToImage(bitmap));
        p.setClipPath(border);
        switch (o.style) {
        case FRAME_OPAQUE: p.fillRect(outer, QColor(rgbOf(o.color1))); break;
        case FRAME_PATTERN:
            // A pattern brush leaves its gaps unpainted, so color2 has to be laid down first.
            p.fillRect(outer, QColor(rgbOf(o.color2)));
            p.fillRect(outer, QBrush(QColor(rgbOf(o.color1)), PatternStyle(o.pattern)));
            break;
        case FRAME_IMAGE:
            if (o.image && allocated(o.image)) {
                const QImage image = L_BitmapToImage(o.image);
                if (o.repeat) {
                    // Half the overhang goes to each side, which centres the tiling: overhangs of
                    // 5 and 7 start it at -2 and -3. The steps of at least 1 below keep the loops
                    // ending even for an empty image.
                    const int x0 = -o.thickness[2] / 2, y0 = -o.thickness[3] / 2;
                    for (int y = y0; y < ch; y += std::max(1, image.height()))
                        for (int x = x0; x < cw; x += std::max(1, image.width()))
                            p.drawImage(QPoint(x, y), image);
                } else {
                    p.drawImage(outer, image);
                }
            }
            break;
        default: break;
        }
        DrawRelief(p, outer, inner, o.effect3D, o.depth);
        // The shadow falls on the picture, the very area the border clip shuts out.
        p.setClipping(false);
        // Measured on the thinner of the two casting edges: borders of 40 and 30 at 20 percent
        // give 6 pixels.
        if (o.innerShadow)
            DrawInnerShadow(p, inner, std::min(l, t) * std::clamp(o.shadowSize, 0, 100) / 100.0);
    }
    if (mask && allocated(mask)) {
        // The border is opaque, except where a transparent frame leaves it.
        QImage m = L_BitmapToImage(mask).convertToFormat(QImage::Format_RGB32);
        QImage grown(cw, ch, QImage::Format_RGB32);
        grown.fill(Qt::black);
        QPainter p(&grown);
        p.drawImage(o.outside ? QPointF(l, t) : QPointF(0, 0), m);
        // A transparent frame skips this, so an inside border keeps the mask's own values; an
        // outside one is already black from the fill above.
        if (o.style != FRAME_TRANSPARENT) {
            p.setClipPath(border);
            p.fillRect(outer, Qt::black);
        }
        p.end();
        // Read before the store replaces the mask. Masks of fewer than 8 bits are asked for at 8,
        // not at their old depth.
        const int depth = mask->BitsPerPixel;
        if (L_BitmapFromImage(mask, grown) == SUCCESS && depth != mask->BitsPerPixel)
            L_ColorResBitmap(mask, mask, depth <= 8 ? 8 : depth, CRF_BYTEORDERBGR);
        if (mask->BitsPerPixel == 8)
            L_GrayScaleBitmap(mask);
    }
    const int depth = bitmap->BitsPerPixel;
    const bool keyed = bitmap->Flags.Transparency;
    const COLORREF key = bitmap->Transparency;
    // Only a 32-bit bitmap keeps the canvas's alpha.
    QImage out = depth == 32 ? canvas : canvas.convertToFormat(QImage::Format_RGB32);
    result = L_BitmapFromImage(bitmap, out, bitmap->Order);
    if (result != SUCCESS)
        return result;
    // Depths up to 8 are asked for at 8 bits with a palette fitted to the framed picture, those
    // between 8 and 24 at 24.
    if (depth < 24)
        L_ColorResBitmap(bitmap, bitmap, depth <= 8 ? 8 : 24, depth <= 8 ? CRF_OPTIMIZEDPALETTE : CRF_BYTEORDERBGR);
    bitmap->Flags.Transparency = keyed;
    bitmap->Transparency = key;
    return SUCCESS;
}
