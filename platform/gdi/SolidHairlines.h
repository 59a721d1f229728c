#pragma once
#include <QLineF>
#include <QRgb>

#include <cmath>

class QImage;
class QRegion;

// A one-pixel line covering the pixels GDI covers: from the start point up to
// the end point left out. Qt's aliased lines cover [min, max) along their
// major axis (x on diagonals) whatever their direction, so a line drawn
// backwards is moved one step towards its start.
// Inline: a page's outlines make tens of thousands of them.
inline QLineF CosmeticLine(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const bool xMajor = std::abs(d.x()) >= std::abs(d.y());
    const double major = xMajor ? d.x() : d.y();
    if (major < 0) {
        const QPointF step = -d / std::abs(major);
        from += step;
        to += step;
    }
    return QLineF(from, to);
}

// Draws one-pixel lines of one opaque colour straight into a 32-bit image,
// pixel for pixel as Qt's raster engine draws them for QPainter::drawLines
// with a solid cosmetic pen of width 0, flat caps, no antialiasing and no
// transform: each line stepped along its longer axis in 26.6 fixed point,
// the pixel column (or row) taken in 16.16 at each pixel centre, with the
// half pixel the engine adds where a line turns back along the same axis
// as the line before it. A page of figures draws tens of thousands of these
// short lines, and the painter's set-up for each call costs more than the
// pixels. Lines reaching more than a pixel beyond the image are cut there
// first, in double, as the engine cuts them. Returns false, having drawn
// nothing, for a clip of many rectangles, coordinates far beyond the image
// or another image format: the caller then draws through the painter.
// With xorInk each pixel's colour is flipped by `color`'s bits instead, as the
// painter's XOR raster operations flip an opaque bitmap's (RGB32 only).
bool DrawSolidHairlines(QImage& image, const QLineF* lines, int count, QRgb color, const QRegion* clip,
                        bool xorInk = false);
