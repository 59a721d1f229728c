#pragma once
// What a window shows: an image of what its paint handler draws and an XOR
// mask that client device contexts draw into outside painting (rubber bands,
// trackers, marks drawn in a NOT-XOR or XOR raster operation and erased by
// drawing them again). The screen shows image XOR mask. Invalidating a
// rectangle clears the mask there and marks it for repainting; scrolling
// shifts both.
#include <QImage>
#include <QRegion>
#include <functional>

class CWindowOverlay {
public:
    CWindowOverlay() = default;
    explicit CWindowOverlay(QSize size) { Resize(size); }

    // A new size clears both images and invalidates everything.
    void Resize(QSize size);
    QSize Size() const { return m_image.size(); }

    QImage& Image() { return m_image; }
    QImage& Mask() { return m_mask; }
    const QImage& Image() const { return m_image; }
    const QImage& Mask() const { return m_mask; }

    void Invalidate(const QRect& rect);
    void InvalidateAll() { Invalidate(m_image.rect()); }
    QRegion DirtyRegion() const { return m_dirty; }
    // Hands back the region to repaint and forgets it; the mask is cleared
    // there, for the repaint shows only what it draws.
    QRegion TakeDirty();

    // Shifts image and mask by (dx, dy) inside `area` (the whole window when
    // empty); the uncovered strip is invalidated.
    void Scroll(int dx, int dy, const QRect& area = QRect());

    bool IsMaskZero() const { return IsMaskZero(m_mask.rect()); }
    bool IsMaskZero(const QRect& rect) const;
    // image XOR mask over `rect`.
    QImage Compose(const QRect& rect) const;

    // Called when a client context drew into the mask, so the window can ask
    // for a screen update.
    void MaskChanged();
    std::function<void()> onMaskChanged;

    // Scratch image for raster operations that depend on what the screen
    // shows (those other than XOR, NOT-XOR, NOT and no-op).
    QImage& Scratch();

private:
    void ClearMask(const QRect& rect);

    QImage m_image;
    QImage m_mask;
    QImage m_scratch;
    QRegion m_dirty;
};
