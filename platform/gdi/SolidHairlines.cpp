#include "platform/gdi/SolidHairlines.h"

#include <QImage>
#include <QLineF>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

// Own names: the folder is compiled as one unit.
namespace solid_hairlines {
namespace {

// A clip of more rectangles is left to the painter's span clipping.
constexpr int kMaxClipRects = 16;
// Lines reaching further are left to the painter.
constexpr double kFarthest = 100000;

// The direction a line was stepped in; a line stepped back along the axis
// of the one before it reaches half a pixel further at the turn.
enum Direction { kNoDirection = 0, kDown = 1, kUp = 2, kRight = 4, kLeft = 8 };
constexpr int kVertical = kDown | kUp, kHorizontal = kRight | kLeft;

struct Target {
    quint32* bits;
    qsizetype stride;             // in pixels
    int left, top, right, bottom; // where pixels show, both sides included
    int deviceRight, deviceBottom; // the image's last column and row
    const QRegion* region;        // only when of several rectangles
    quint32 pixel;
    bool xorInk; // the pixel's colour bits flipped by `pixel`'s instead

    void Ink(quint32& px) const { px = xorInk ? px ^ pixel : pixel; }

    void Put(int x, int y) const
    {
        if (x < left || x > right || y < top || y > bottom)
            return;
        if (region) {
            bool inside = false;
            for (const QRect& r : *region) {
                if (r.contains(x, y)) {
                    inside = true;
                    break;
                }
            }
            if (!inside)
                return;
        }
        Ink(bits[y * stride + x]);
    }
};

// The engine first cuts a line to a pixel beyond each side of the device
// (whatever the clip: lines are stepped alike under any clip), in double,
// with this arithmetic: the cut points, and so the pixels, depend on it.
// False when nothing is left.
bool CutToDevice(double& x1, double& y1, double& x2, double& y2, double xmin, double xmax, double ymin,
                 double ymax)
{
    if (x1 < xmin) {
        if (x2 <= xmin)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return true;
}

// In 26.6 as the engine converts: truncated towards zero.
inline int Fixed26(double v) { return static_cast<int>(v * 64.); }

// One line, stepped along its longer axis u (x, or y when steeper) from
// pixel centre to pixel centre, the other axis v following in 16.16.
// `previous` is the direction of the last line stepped in the same call.
void StepLine(const Target& t, int& previous, double fx1, double fy1, double fx2, double fy2)
{
    if (!CutToDevice(fx1, fy1, fx2, fy2, -1.0, t.deviceRight + 2.0, -1.0, t.deviceBottom + 2.0))
        return;
    const int x1 = Fixed26(fx1), y1 = Fixed26(fy1);
    const int x2 = Fixed26(fx2), y2 = Fixed26(fy2);
    const bool alongY = std::abs(x2 - x1) < std::abs(y2 - y1);
    int u1 = alongY ? y1 : x1, v1 = alongY ? x1 : y1;
    int u2 = alongY ? y2 : x2, v2 = alongY ? x2 : y2;
    if (u1 == u2)
        return; // no length in 26.6
    int direction = alongY ? kDown : kRight;
    const bool reversed = u1 > u2;
    if (reversed) {
        std::swap(u1, u2);
        std::swap(v1, v2);
        direction = alongY ? kUp : kLeft;
    }
    const long long vStep = static_cast<long long>(v2 - v1) * 65536 / (u2 - u1);
    long long v = static_cast<long long>(v1) * 1024;
    if ((previous ^ (alongY ? kVertical : kHorizontal)) == direction) {
        // Back along the same axis: half a pixel more where it turned.
        if (reversed) {
            u2 += 32;
        } else {
            u1 -= 32;
            v -= vStep >> 1;
        }
    }
    int u = (u1 + 32) >> 6;
    const int end = (u2 + 32) >> 6;
    if (u == end)
        return;
    previous = direction;
    // From the centre of the first pixel, rounded as the engine rounds.
    const int round = vStep > 0 ? 32 : 0;
    v += static_cast<long long>((u << 6) + round - u1) * vStep >> 6;
    // Most lines lie wholly where pixels show: written without a test each.
    const int vFirst = static_cast<int>(v >> 16);
    const int vLast = static_cast<int>((v + (end - 1 - u) * vStep) >> 16);
    const int vLow = std::min(vFirst, vLast), vHigh = std::max(vFirst, vLast);
    if (!t.region && (alongY ? u >= t.top && end - 1 <= t.bottom && vLow >= t.left && vHigh <= t.right
                             : u >= t.left && end - 1 <= t.right && vLow >= t.top && vHigh <= t.bottom)) {
        if (alongY) {
            for (; u < end; ++u, v += vStep)
                t.Ink(t.bits[u * t.stride + static_cast<int>(v >> 16)]);
        } else {
            for (; u < end; ++u, v += vStep)
                t.Ink(t.bits[static_cast<int>(v >> 16) * t.stride + u]);
        }
        return;
    }
    if (alongY) {
        for (; u < end; ++u, v += vStep)
            t.Put(static_cast<int>(v >> 16), u);
    } else {
        for (; u < end; ++u, v += vStep)
            t.Put(u, static_cast<int>(v >> 16));
    }
}

} // namespace
} // namespace solid_hairlines

bool DrawSolidHairlines(QImage& image, const QLineF* lines, int count, QRgb color, const QRegion* clip, bool xorInk)
{
    namespace sh = solid_hairlines;
    const QImage::Format format = image.format();
    if (!lines || count <= 0 || image.devicePixelRatio() != 1.0 ||
        (format != QImage::Format_RGB32 && (xorInk || (format != QImage::Format_ARGB32 &&
                                                        format != QImage::Format_ARGB32_Premultiplied))))
        return false;
    QRect bounds = image.rect();
    const QRegion* region = nullptr;
    if (clip) {
        const int rects = clip->rectCount();
        if (rects > sh::kMaxClipRects)
            return false;
        if (rects > 1)
            region = clip;
        bounds &= clip->boundingRect();
    }
    for (int i = 0; i < count; ++i) {
        const QLineF& l = lines[i];
        const auto far = [](double v) { return !(std::abs(v) <= sh::kFarthest); }; // or not a number
        if (far(l.x1()) || far(l.y1()) || far(l.x2()) || far(l.y2()))
            return false;
    }
    if (bounds.isEmpty())
        return true;
    const sh::Target target{reinterpret_cast<quint32*>(image.bits()),
                            image.bytesPerLine() / qsizetype(sizeof(quint32)),
                            bounds.left(),
                            bounds.top(),
                            bounds.right(),
                            bounds.bottom(),
                            image.width() - 1,
                            image.height() - 1,
                            region,
                            xorInk ? color & 0x00FFFFFFu : 0xFF000000u | color,
                            xorInk};
    int previous = sh::kNoDirection;
    for (int i = 0; i < count; ++i) {
        const QLineF& l = lines[i];
        // The engine takes ends equal as QPointF compares them (fuzzily) for a
        // point; within kFarthest ends further apart than this never are.
        const bool apart = std::abs(l.x1() - l.x2()) > 1e-6 || std::abs(l.y1() - l.y2()) > 1e-6;
        if (!apart && l.p1() == l.p2())
            target.Put(qRound(l.x1()), qRound(l.y1())); // a point
        else
            sh::StepLine(target, previous, l.x1(), l.y1(), l.x2(), l.y2());
    }
    return true;
}
