#include "platform/gdi/XorFills.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVarLengthArray>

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

// Where runs are flipped: the image's pixels, taken once a figure, and the
// rectangles of the clip cut to the image (a region's rectangles never
// overlap, so no pixel is flipped twice).
class Target {
public:
    Target(QImage& image, quint32 key, const QRegion* clip)
        : m_bits(reinterpret_cast<quint32*>(image.bits())),
          m_stride(image.bytesPerLine() / qsizetype(sizeof(quint32))),
          m_key(key & 0x00FFFFFFu)
    {
        const QRect all = image.rect();
        if (!clip) {
            m_areas.append(all);
            return;
        }
        for (const QRect& r : *clip)
            if (const QRect cut = r & all; !cut.isEmpty())
                m_areas.append(cut);
    }
    // Pixels [x0, x1) of row y.
    void Flip(int y, int x0, int x1) const
    {
        for (const QRect& r : m_areas) {
            if (y < r.top() || y > r.bottom())
                continue;
            quint32* row = m_bits + y * m_stride;
            const int to = std::min(x1, r.right() + 1);
            for (int x = std::max(x0, r.left()); x < to; ++x)
                row[x] ^= m_key;
        }
    }

private:
    quint32* m_bits;
    qsizetype m_stride;
    quint32 m_key;
    QVarLengthArray<QRect, 8> m_areas;
};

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
    if (cut.isEmpty())
        return true;
    const xor_fills::Target target(image, key, clip);
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        target.Flip(y, cut.left(), cut.right() + 1);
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
    if (!QRect(left - 2, top - 2, int(box.width()) + 4, int(box.height()) + 4).intersects(image.rect()))
        return true;
    const xor_fills::Target target(image, key, clip);
    for (const xor_fills::Run& r : xor_fills::EllipseRuns(int(box.width()), int(box.height())))
        target.Flip(top + r.y, left + r.x0, left + r.x1);
    return true;
}
