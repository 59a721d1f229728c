#include "platform/gdi/XorFills.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

// Own names: the folder is compiled as one unit.
namespace xor_fills {
namespace {

// Pixels [x0, x1) of row y, from the figure's corner.
struct Run {
    int y, x0, x1;
};

// Flips one run, cut to the image and to each rectangle of the clip (a
// region's rectangles never overlap, so no pixel is flipped twice).
void FlipRun(QImage& image, int y, int x0, int x1, quint32 key, const QRegion* clip)
{
    if (y < 0 || y >= image.height())
        return;
    auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
    const auto flip = [&](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, image.width());
        for (int x = from; x < to; ++x)
            row[x] ^= key;
    };
    if (!clip) {
        flip(x0, x1);
        return;
    }
    for (const QRect& r : *clip)
        if (y >= r.top() && y <= r.bottom())
            flip(std::max(x0, r.left()), std::min(x1, r.right() + 1));
}

// The runs the painter fills for an ellipse of the size, its box's corner at
// (0, 0); painted once a size: a fill moved by whole pixels covers the same
// pixels moved.
const std::vector<Run>& EllipseRuns(int w, int h)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::vector<Run>> cache;
    const std::lock_guard<std::mutex> hold(lock);
    auto [it, added] = cache.try_emplace({w, h});
    if (!added)
        return it->second;
    constexpr int kMargin = 2;
    QImage scratch(w + 2 * kMargin + 2, h + 2 * kMargin + 2, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(0);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath path;
        path.addEllipse(QRectF(kMargin, kMargin, w, h));
        p.drawPath(path);
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < scratch.width() && qAlpha(row[x]) != 0)
                ++x;
            it->second.push_back({y - kMargin, start - kMargin, x - kMargin});
        }
    }
    return it->second;
}

} // namespace
} // namespace xor_fills

bool XorFillRect(QImage& image, const QRect& area, QRgb key, const QRegion* clip)
{
    if (image.format() != QImage::Format_RGB32 || image.devicePixelRatio() != 1.0)
        return false;
    if (area.isEmpty())
        return true; // QRect's intersection would turn it round
    const QRect cut = area & image.rect();
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        xor_fills::FlipRun(image, y, cut.left(), cut.right() + 1, key & 0x00FFFFFFu, clip);
    return true;
}

bool XorFillEllipse(QImage& image, const QRectF& box, QRgb key, const QRegion* clip)
{
    const auto whole = [](qreal v) { return std::abs(v) < 1e6 && v == std::floor(v); };
    if (image.format() != QImage::Format_RGB32 || image.devicePixelRatio() != 1.0 || !whole(box.x()) ||
        !whole(box.y()) || !whole(box.width()) || !whole(box.height()) || box.width() < 0 ||
        box.height() < 0 || box.width() > kMaxXorEllipse || box.height() > kMaxXorEllipse)
        return false;
    const int left = int(box.x()), top = int(box.y());
    for (const xor_fills::Run& r : xor_fills::EllipseRuns(int(box.width()), int(box.height())))
        xor_fills::FlipRun(image, top + r.y, left + r.x0, left + r.x1, key & 0x00FFFFFFu, clip);
    return true;
}
