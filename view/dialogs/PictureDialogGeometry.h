#pragma once
// Geometry shared by the picture dialogs: where a dialog sits beside the
// picture, which pixel a click on the shown picture reads, how the zone of
// the transparency dialog moves and sizes, what the colour adjustment
// preview copies out of the picture, and what shape an alpha mask came from.
#include "platform/afx/CRect.h"

#include <QImage>

namespace picture_dialogs {

// The top-left corner of a dialog of the size placed beside the picture
// (screen pixels) inside the work area, 5 pixels apart: right, left, then
// below or above at the roomier side.
CPoint PlaceBeside(const CRect& picture, CSize dialog, const CRect& work);

// The pixel of a w x h bitmap under p, a point relative to the top-left
// corner of the bitmap shown sw x sh; always inside the bitmap.
CPoint PixelUnder(CPoint p, int sw, int sh, int w, int h);

// The zone moved by (dx, dy), or with bAxis only along the axis the mouse
// has moved farther from its start (horizontal on a tie), then pushed back
// inside the bounds keeping its size.
CRect MovedZone(const CRect& zone, CPoint delta, CPoint fromStart, bool bAxis, const CRect& bounds);
// Which edges a drag sizes.
enum ZoneEdge { kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8 };
// The zone with the dragged edges at the point, grown by a pixel on each
// side when empty, then clamped into the bounds edge by edge.
CRect SizedZone(const CRect& zone, int edges, CPoint at, const CRect& bounds);
// The edges a press at the point grabs: the corner squares and the strips
// 9 pixels deep running from 10 to 2 pixels outside the zone; 0 elsewhere.
int ZoneHandleAt(const CRect& zone, CPoint at);

// The rectangle of the picture's pixels the preview shows: vw x vh around
// the centre, clipped to the picture; the preview fills the rest.
struct VisiblePart {
    QRect source;  // in picture pixels, inside the picture
    QRect target;  // in the vw x vh view, where the source goes
};
VisiblePart VisibleOf(QSize picture, QPoint centre, QSize visible);

// The shape (0 rectangle, 1 ellipse, 2 uniform) and level (%) that made an
// alpha mask given inverted (0 where opaque), read back from its pixels.
void ReadBackMask(const QImage& inverted, int* pShape, int* pLevel);

} // namespace picture_dialogs
