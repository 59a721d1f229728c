#pragma once
// Device contexts of a window that shows a CWindowOverlay: CPaintDC draws the
// window's image inside painting (clipped to the region being repainted),
// CClientDC draws outside painting into the XOR mask. COverlayWidget is the
// window side: a QWidget that keeps the overlay, repaints invalid parts of
// the image through PaintImage and shows image XOR mask.
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"

#include <QWidget>

class CWnd;

class COverlayWidget : public QWidget {
public:
    explicit COverlayWidget(QWidget* parent = nullptr);

    // The overlay, at the widget's size (hidden widgets get no resize event).
    CWindowOverlay& Overlay();
    bool IsPainting() const { return m_painting; }
    QRegion PaintRegion() const { return m_paintRegion; }

    // Marks a rectangle (the whole client area when null) for repainting and
    // clears the mask there.
    void InvalidateRect(const RECT* rect, bool erase = true);
    void ScrollWindow(int dx, int dy, const RECT* scrollRect = nullptr);
    // Repaints the invalid part of the image now.
    void UpdateWindow();

protected:
    // Draws the window's content; the context is clipped to the part being
    // repainted. The default fills it with the window colour.
    virtual void PaintImage(CDC& dc);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CWindowOverlay m_overlay;
    bool m_painting = false;
    QRegion m_paintRegion;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(COverlayWidget* window);
    // The window's self-drawn widget (platform/win); nothing for others.
    explicit CPaintDC(CWnd* window);
};

class CClientDC : public CDC {
public:
    explicit CClientDC(COverlayWidget* window);
    explicit CClientDC(CWnd* window);
};
