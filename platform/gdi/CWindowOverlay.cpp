#include "platform/gdi/CWindowOverlay.h"

#include <algorithm>

void CWindowOverlay::Resize(QSize size)
{
    // A client context still drawing (a tracker while the frame lays its
    // bars out again) keeps its images; the window's next use of the
    // overlay resizes it.
    if (m_image.paintingActive() || m_mask.paintingActive())
        return;
    size = size.expandedTo(QSize(1, 1));
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(0xFFFFFFFF);
    m_mask = QImage(size, QImage::Format_RGB32);
    m_mask.fill(0xFF000000);
    m_scratch = QImage();
    m_dirty = QRegion(m_image.rect());
}

void CWindowOverlay::ClearMask(const QRect& rect)
{
    // Pixels are written directly: a client context may hold a painter on
    // the mask, and Qt allows one painter per image.
    const QRect r = rect.intersected(m_mask.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<quint32*>(m_mask.scanLine(y)) + r.left();
        std::fill(line, line + r.width(), 0xFF000000u);
    }
}

void CWindowOverlay::Invalidate(const QRect& rect)
{
    const QRect r = rect.intersected(m_mask.rect());
    if (r.isEmpty())
        return;
    ClearMask(r);
    m_dirty |= r;
}

QRegion CWindowOverlay::TakeDirty()
{
    // The repaint covers the region whole: figures drawn into it after it
    // was invalidated go too, as on a screen.
    for (const QRect& r : m_dirty)
        ClearMask(r);
    return std::exchange(m_dirty, QRegion());
}

void CWindowOverlay::Scroll(int dx, int dy, const QRect& area)
{
    const QRect all = area.isEmpty() ? m_image.rect() : area.intersected(m_image.rect());
    if (all.isEmpty() || (dx == 0 && dy == 0))
        return;
    const QRect src = all.translated(-dx, -dy).intersected(all);
    // A shift of the whole area or more keeps nothing (and QImage::copy
    // of an empty rectangle would answer the whole image).
    for (QImage* img : {&m_image, &m_mask}) {
        if (src.isEmpty())
            break;
        const QImage copy = img->copy(src);
        for (int y = 0; y < copy.height(); ++y) {
            const auto* from = reinterpret_cast<const quint32*>(copy.constScanLine(y));
            auto* to = reinterpret_cast<quint32*>(img->scanLine(src.top() + dy + y)) + src.left() + dx;
            std::copy(from, from + copy.width(), to);
        }
    }
    // The strip the shift uncovers shows nothing valid: clear and repaint it.
    const QRegion uncovered = QRegion(all) - QRegion(src.translated(dx, dy));
    m_dirty.translate(dx, dy);
    m_dirty &= all;
    for (const QRect& r : uncovered)
        Invalidate(r);
}

bool CWindowOverlay::IsMaskZero(const QRect& rect) const
{
    const QRect r = rect.intersected(m_mask.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(m_mask.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] & 0x00FFFFFF)
                return false;
    }
    return true;
}

QImage CWindowOverlay::Compose(const QRect& rect) const
{
    const QRect r = rect.intersected(m_image.rect());
    QImage out = m_image.copy(r);
    for (int y = 0; y < r.height(); ++y) {
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        const auto* mask = reinterpret_cast<const quint32*>(m_mask.constScanLine(y + r.top())) + r.left();
        for (int x = 0; x < r.width(); ++x)
            dst[x] ^= mask[x] & 0x00FFFFFF;
    }
    return out;
}

void CWindowOverlay::MaskChanged()
{
    if (onMaskChanged)
        onMaskChanged();
}

QImage& CWindowOverlay::Scratch()
{
    if (m_scratch.size() != m_image.size())
        m_scratch = QImage(m_image.size(), QImage::Format_ARGB32_Premultiplied);
    return m_scratch;
}
