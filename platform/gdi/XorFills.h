#pragma once
// Small solid figures flipped straight into an opaque 32-bit bitmap
// (RGB32), pixel for pixel as the painter's XOR raster operations flip it
// when it fills them without antialiasing. The view draws the handles of
// every selected object on each repaint, thousands of them, and the
// painter's set-up for each figure costs far more than its pixels.
#include <QRect>
#include <QRgb>

class QImage;
class QRegion;

// The largest ellipse, in pixels each way, XorFillEllipse flips itself.
inline constexpr int kMaxXorEllipse = 64;

// Flips the colour bits of the pixels of `area` that lie in the image and
// the clip by `key`'s. False, having drawn nothing, for an image not RGB32.
bool XorFillRect(QImage& image, const QRect& area, QRgb key, const QRegion* clip);

// The same for the pixels the painter fills for QPainterPath::addEllipse(box)
// without a pen: box's corner on whole pixels and its sides whole, up to
// kMaxXorEllipse. False, having drawn nothing, for any other box or image.
bool XorFillEllipse(QImage& image, const QRectF& box, QRgb key, const QRegion* clip);
