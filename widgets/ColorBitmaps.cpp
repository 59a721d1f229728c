/*
 * Draws the colour controls' images with QPainter on a 24 by 22 grey ground, choosing the drawing
 * by id. The two button ranges share DrawButtonGlyph, which receives the offset within the range;
 * only the first range adds the red bar.
 */
#include "widgets/ColorBitmaps.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void DrawButtonGlyph(QPainter& p, int i)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    switch (i) {
    case 0: p.drawRect(QRectF(4.5, 3.5, 15, 11)); break;           // outline
    case 1: p.setBrush(QColor(0x80, 0x80, 0x80)); p.drawRect(QRectF(4.5, 3.5, 15, 11)); break; // fill
    case 2: p.setBrush(QBrush(Qt::black, Qt::Dense6Pattern)); p.drawRect(QRectF(4.5, 3.5, 15, 11)); break;
    case 3:
        p.setBrush(QColor(0x60, 0x60, 0x60));
        // The dark rectangle goes first, so the white one covers its upper left and leaves a
        // shadow at the lower right.
        p.drawRect(QRectF(7.5, 6.5, 13, 9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 2.5, 13, 9));
        break;
    default: {
        // Offsets 4 and 5 both arrive here and draw the letter; 5 first lays a darker patch, which
        // has to be under the text.
        QFont f = p.font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        if (i == 5)
            p.fillRect(QRect(5, 3, 14, 12), QColor(0xC0, 0xC0, 0xC0).darker(120));
        p.drawText(QRect(0, 0, 24, 17), Qt::AlignCenter, "A");
        break;
    }
    }
}

} // namespace

QImage ColorControlBitmap(UINT nID)
{
    QImage image(24, 22, QImage::Format_ARGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&image);
    // Without smoothing, the edges of shapes keep their exact colours instead of blending red or
    // grey into in-between shades.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (nID == IDB_PIPETTE) {
        // A dropper leaning left, with a red drop at its tip.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawRoundedRect(QRectF(14, 2, 6, 6), 2, 2);
        QPainterPath tube;
        tube.moveTo(15, 8);
        tube.lineTo(19, 8);
        tube.lineTo(8, 18);
        tube.lineTo(6, 18);
        tube.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(tube);
        p.fillRect(QRect(3, 18, 3, 3), QColor(255, 0, 0));
    } else if (nID >= IDB_COLOR_BUTTON_BAR && nID < IDB_COLOR_BUTTON_BAR + 6) {
        // Id 2033 gives glyph 3. The ranges adjoin, 2030 to 2035 and 2036 to 2041, so a seventh
        // glyph would run into the second.
        DrawButtonGlyph(p, int(nID - IDB_COLOR_BUTTON_BAR));
        // The bar fills rows 17 to 20, below the 17 rows in which the letter is centred.
        p.fillRect(QRect(2, 17, 20, 4), QColor(255, 0, 0));
    } else if (nID >= IDB_COLOR_BUTTON && nID < IDB_COLOR_BUTTON + 6) {
        DrawButtonGlyph(p, int(nID - IDB_COLOR_BUTTON));
    } else {
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(QRect(3, 3, 17, 15));
    }
    return image;
}
