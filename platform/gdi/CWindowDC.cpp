/*
 * Keeps a widget's image and mask in step with the screen. Invalidating collects rectangles in the
 * overlay and asks Qt for an update; the paint event first redraws them into the image through
 * PaintImage, then shows image XOR mask. The painting flag and paint region are set just for that
 * redraw, and contexts created meanwhile read them.
 */
#include "platform/gdi/CWindowDC.h"

#include "platform/gdi/SysColors.h"

#include <QPaintEvent>
#include <QPainter>

COverlayWidget::COverlayWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_overlay.Resize(size());
    m_overlay.onMaskChanged = [this] { update(); };
}

CWindowOverlay& COverlayWidget::Overlay()
{
    // Resize raises sizes to at least 1 by 1, so the comparison must too; otherwise an empty
    // widget would reset its images on each call.
    if (m_overlay.Size() != size().expandedTo(QSize(1, 1)))
        m_overlay.Resize(size());
    return m_overlay;
}

void COverlayWidget::InvalidateRect(const RECT* rect, bool)
{
    const QRect r = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                         : QRect(QPoint(0, 0), Overlay().Size());
    Overlay().Invalidate(r);
    update(r);
}

void COverlayWidget::ScrollWindow(int dx, int dy, const RECT* scrollRect)
{
    const QRect r = scrollRect ? QRect(scrollRect->left, scrollRect->top, scrollRect->right - scrollRect->left,
                                       scrollRect->bottom - scrollRect->top)
                               : QRect();
    Overlay().Scroll(dx, dy, r);
    update();
}

void COverlayWidget::UpdateWindow()
{
    // PaintImage may end up here again; the pass already running does the work.
    if (m_painting)
        return;
    const QRegion dirty = Overlay().TakeDirty();
    if (dirty.isEmpty())
        return;
    m_painting = true;
    m_paintRegion = dirty;
    {
        // The inner scope destroys the context before the painting state is reset.
        CPaintDC dc(this);
        PaintImage(dc);
    }
    m_painting = false;
    m_paintRegion = QRegion();
}

void COverlayWidget::PaintImage(CDC& dc)
{
    RECT r{0, 0, m_overlay.Size().width(), m_overlay.Size().height()};
    dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
}

void COverlayWidget::paintEvent(QPaintEvent* event)
{
    UpdateWindow();
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r.topLeft(), Overlay().Compose(r));
}

void COverlayWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay.Resize(size());
}

CPaintDC::CPaintDC(COverlayWidget* window)
{
    if (!window)
        return;
    AttachOverlay(&window->Overlay(), true);
    // Inside painting only the invalid part is drawn, whatever clip the
    // painting code selects or removes.
    if (window->IsPainting())
        SetDeviceClip(window->PaintRegion());
}

CClientDC::CClientDC(COverlayWidget* window)
{
    if (window)
        AttachOverlay(&window->Overlay(), window->IsPainting());
}
