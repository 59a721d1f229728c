#include "platform/gdi/PolygonFill.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Within this range Qt's outline mapper hands the points to the scan
// converter unchanged (beyond it, it cuts the polygon first).
constexpr int kCoordLimit = 16383;
// A clip of more rectangles is left to the painter's span clipping.
constexpr int kMaxClipRects = 16;

constexpr long long kHalf = 1 << 15; // half a pixel in 16.16

// Spans are short (a shape is some tens of pixels wide) and the compiler
// leaves a plain loop scalar at this optimisation level: four at a time.
inline void FillPixels(quint32* p, int n, quint32 value)
{
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; n >= 4; n -= 4, p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
#endif
    for (; n > 0; --n)
        *p++ = value;
}

} // namespace

bool PolygonFill::Fill(QImage& image, const QPoint* points, int count, bool winding, QRgb color,
                       const QRegion* clip)
{
    const QImage::Format format = image.format();
    if (!points || count < 3 || image.devicePixelRatio() != 1.0 ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied))
        return false;
    QRect bounds = image.rect();
    int rects = 1;
    if (clip) {
        rects = clip->rectCount();
        if (rects > kMaxClipRects)
            return false;
        bounds &= clip->boundingRect();
    }
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int i = 0; i < count; ++i) {
        const QPoint& p = points[i];
        if (p.x() < -kCoordLimit || p.x() > kCoordLimit || p.y() < -kCoordLimit || p.y() > kCoordLimit)
            return false;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (maxX - minX > kCoordLimit || maxY - minY > kCoordLimit)
        return false;
    // Rows whose centres lie inside the polygon's height and the clip.
    const int top = std::max(bounds.top(), minY), bottom = std::min(bounds.bottom(), maxY - 1);
    if (bounds.isEmpty() || top > bottom)
        return true;
    const long long leftFP = static_cast<long long>(bounds.left()) << 16;
    const long long rightFP = static_cast<long long>(bounds.right() + 1) << 16;

    m_edges.clear();
    for (int i = 0; i < count; ++i) {
        QPoint a = points[i], b = points[i + 1 < count ? i + 1 : 0];
        int direction = 1;
        if (a.y() > b.y()) {
            std::swap(a, b);
            direction = -1;
        }
        const int first = std::max(top, a.y()), last = std::min(bottom, b.y() - 1);
        if (first > last)
            continue; // horizontal, or outside the rows drawn
        // The edge's x at the centre of its first row, plus half a pixel:
        // the pixels whose centres lie between two crossings are filled.
        const long long aFP = kHalf + (static_cast<long long>(a.x()) << 16);
        long long x = aFP, delta = 0;
        if (a.x() != b.x()) {
            const double slope = double(b.x() - a.x()) / double(b.y() - a.y());
            delta = static_cast<long long>(slope * 65536.);
            x = aFP + ((delta * ((static_cast<long long>(first - a.y()) << 16) + kHalf)) >> 16);
        }
        // An edge at or beyond the clip's left or right side is cut there by
        // the engine, with its own rounding: left to it.
        const long long end = x + delta * (last - first);
        if (x <= leftFP || x >= rightFP || end <= leftFP || end >= rightFP)
            return false;
        m_edges.push_back({x, delta, first, last, direction});
    }
    if (m_edges.empty())
        return true;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });

    auto* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const quint32 pixel = 0xFF000000u | color;
    const auto span = [&](int x1, int x2, int y) {
        auto* row = reinterpret_cast<quint32*>(bits + y * stride);
        if (rects == 1) {
            FillPixels(row + x1, x2 - x1, pixel);
            return;
        }
        for (const QRect& r : *clip) {
            if (y < r.top() || y > r.bottom())
                continue;
            const int from = std::max(x1, r.left()), to = std::min(x2, r.right() + 1);
            if (from < to)
                FillPixels(row + from, to - from, pixel);
        }
    };
    const int mask = winding ? ~0 : 1;
    m_active.clear();
    size_t next = 0;
    for (int y = m_edges.front().top; y <= bottom; ++y) {
        while (next < m_edges.size() && m_edges[next].top == y)
            m_active.push_back(&m_edges[next++]);
        // Mostly in order already from the row before.
        for (size_t i = 1; i < m_active.size(); ++i) {
            Edge* e = m_active[i];
            size_t j = i;
            for (; j > 0 && e->x < m_active[j - 1]->x; --j)
                m_active[j] = m_active[j - 1];
            m_active[j] = e;
        }
        int x = 0, inside = 0;
        size_t kept = 0;
        for (Edge* e : m_active) {
            const int current = static_cast<int>(e->x >> 16);
            if ((inside & mask) && current > x)
                span(x, current, y);
            x = current;
            inside += e->winding;
            if (e->bottom != y) {
                e->x += e->delta;
                m_active[kept++] = e;
            }
        }
        m_active.resize(kept);
        if (m_active.empty()) {
            if (next == m_edges.size())
                break;
            y = m_edges[next].top - 1;
        }
    }
    return true;
}
