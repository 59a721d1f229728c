/*
 * Computes positions, rectangles and mask properties for the picture dialogs from plain values,
 * without touching a window. Moving and sizing a zone both end inside the given bounds, and
 * ZoneHandleAt returns the edge bits that SizedZone takes. ReadBackMask works the other way round,
 * from finished pixels to the settings behind them.
 */
#include "view/dialogs/PictureDialogGeometry.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <set>

namespace picture_dialogs {

// For a picture at 100..500 by 100..400, a 300 x 200 dialog and a 1024 x 768 work area, the right
// side fits (505 + 300 <= 1024) and the result is (505, 150), level with the picture's middle.
CPoint PlaceBeside(const CRect& p, CSize d, const CRect& w)
{
    constexpr int gap = 5;
    const int besideY = std::max<int>(w.top, (p.top + p.bottom) / 2 - d.cy / 2);
    if (p.right + gap + d.cx <= w.right)
        return CPoint(p.right + gap, besideY);
    if (p.left - gap - d.cx >= w.left)
        return CPoint(p.left - gap - d.cx, besideY);
    // Neither side is wide enough, so the dialog goes flush with the work area's edge on the
    // roomier side. If it fits neither below nor above, y is chosen the same way and the dialog
    // may cover the picture.
    const int x = w.right - p.right > p.left - w.left ? w.right - d.cx : w.left;
    int y;
    if (p.bottom + gap + d.cy <= w.bottom)
        y = p.bottom + gap;
    else if (p.top - gap - d.cy >= w.top)
        y = p.top - gap - d.cy;
    else
        y = w.bottom - p.bottom > p.top - w.top ? w.bottom - d.cy : w.top;
    return CPoint(x, y);
}

CPoint PixelUnder(CPoint p, int sw, int sh, int w, int h)
{
    // The right and bottom edges of the shown picture would give w or h.
    const int x = sw > 0 ? int(double(w) * p.x / sw) : 0;
    const int y = sh > 0 ? int(double(h) * p.y / sh) : 0;
    // For w 200 shown 100 wide, p.x 100 gives 200 and is held at 199. The inner max keeps the
    // clamp's limits in order for an empty bitmap, which yields 0.
    return CPoint(std::clamp(x, 0, std::max(0, w - 1)), std::clamp(y, 0, std::max(0, h - 1)));
}

CRect MovedZone(const CRect& zone, CPoint delta, CPoint fromStart, bool bAxis, const CRect& bounds)
{
    if (bAxis) {
        if (std::abs(fromStart.x) >= std::abs(fromStart.y))
            delta.y = 0;
        else
            delta.x = 0;
    }
    CRect r = zone;
    r.OffsetRect(delta.x, delta.y);
    // Left and top are corrected last, so a zone larger than the bounds ends aligned with their
    // top-left corner.
    if (r.right > bounds.right)
        r.OffsetRect(bounds.right - r.right, 0);
    if (r.left < bounds.left)
        r.OffsetRect(bounds.left - r.left, 0);
    if (r.bottom > bounds.bottom)
        r.OffsetRect(0, bounds.bottom - r.bottom);
    if (r.top < bounds.top)
        r.OffsetRect(0, bounds.top - r.top);
    return r;
}

CRect SizedZone(const CRect& zone, int edges, CPoint at, const CRect& bounds)
{
    CRect r = zone;
    if (edges & kLeftEdge)
        r.left = at.x;
    if (edges & kRightEdge)
        r.right = at.x;
    if (edges & kTopEdge)
        r.top = at.y;
    if (edges & kBottomEdge)
        r.bottom = at.y;
    // Dragging an edge past the opposite one swaps the two here. A left edge dropped exactly on a
    // right edge at 50 leaves no width and becomes 49..51.
    r.NormalizeRect();
    if (r.IsRectEmpty())
        r.InflateRect(1, 1);
    r.left = std::clamp<int>(r.left, bounds.left, bounds.right);
    r.right = std::clamp<int>(r.right, bounds.left, bounds.right);
    r.top = std::clamp<int>(r.top, bounds.top, bounds.bottom);
    r.bottom = std::clamp<int>(r.bottom, bounds.top, bounds.bottom);
    return r;
}

int ZoneHandleAt(const CRect& z, CPoint at)
{
    auto in = [&](int l, int t, int r, int b) { return at.x >= l && at.x < r && at.y >= t && at.y < b; };
    // Strips from 10 to 2 pixels outside each edge (half-open bounds).
    const CRect left(z.left - 10, 0, z.left - 1, 0), right(z.right + 2, 0, z.right + 11, 0);
    // The left and right strips carry just x limits, the top and bottom ones just y limits; the
    // table below combines them. For a zone starting at (100, 100), the point (95, 95) falls in
    // 90..98 both ways and returns kLeftEdge | kTopEdge.
    const CRect top(0, z.top - 10, 0, z.top - 1), bottom(0, z.bottom + 2, 0, z.bottom + 11);
    const struct {
        int l, t, r, b, edges;
    } handles[] = {
        {left.left, top.top, left.right, top.bottom, kLeftEdge | kTopEdge},
        {right.left, top.top, right.right, top.bottom, kRightEdge | kTopEdge},
        {left.left, bottom.top, left.right, bottom.bottom, kLeftEdge | kBottomEdge},
        {right.left, bottom.top, right.right, bottom.bottom, kRightEdge | kBottomEdge},
        {z.left, top.top, z.right, top.bottom, kTopEdge},
        {z.left, bottom.top, z.right, bottom.bottom, kBottomEdge},
        {left.left, z.top, left.right, z.bottom, kLeftEdge},
        {right.left, z.top, right.right, z.bottom, kRightEdge},
    };
    for (const auto& h : handles)
        if (in(h.l, h.t, h.r, h.b))
            return h.edges;
    return 0;
}

VisiblePart VisibleOf(QSize picture, QPoint centre, QSize visible)
{
    // For a 100 x 100 picture, centre (10, 50) and a 40 x 40 view, wanted starts at (-10, 30); the
    // source is 30 x 40 at (0, 30) and the target starts at (10, 0).
    const QRect wanted(centre.x() - visible.width() / 2, centre.y() - visible.height() / 2, visible.width(),
                       visible.height());
    VisiblePart part;
    part.source = wanted & QRect(QPoint(0, 0), picture);
    part.target = part.source.translated(-wanted.topLeft());
    return part;
}

void ReadBackMask(const QImage& inverted, int* pShape, int* pLevel)
{
    const QImage grey = inverted.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    *pShape = 0;
    *pLevel = 0;
    if (w <= 0 || h <= 0)
        return;
    auto at = [&](int x, int y) { return int(grey.constScanLine(y)[x]); };
    bool uniform = true;
    for (int y = 0; y < h && uniform; ++y)
        for (int x = 0; x < w && uniform; ++x)
            uniform = at(x, y) == at(0, 0);
    // A single value has no border to measure, so it is the level itself: 128 gives 50.
    if (uniform) {
        *pShape = 2;
        *pLevel = int(at(0, 0) * 100 / 255.0 + 0.5);
        return;
    }
    // Walk from the centre toward the nearer border while opaque.
    int x = w / 2, y = h / 2, n = 0;
    const bool up = w > h;
    // Stops at the first pixel that is not fully opaque, or at the border; n counts the steps
    // taken.
    while (at(x, y) == 0 && x > 0 && y > 0) {
        if (up)
            --y;
        else
            --x;
        ++n;
    }
    // This point lies n pixels out along both axes. On a rectangular ring it has the value found
    // at (x, y); an ellipse has already curved inside it, so the values differ.
    const int dx = std::max(0, w / 2 - n), dy = std::max(0, h / 2 - n);
    *pShape = at(dx, dy) != at(x, y) ? 1 : 0;
    // The innermost ring's pen reaches one pixel past the fading border.
    const int m = std::min(w / 2, h / 2);
    *pLevel = m > 0 ? std::clamp(int((m - n - 1) * 100.0 / m + 0.5), 0, 100) : 0;
}

} // namespace picture_dialogs
