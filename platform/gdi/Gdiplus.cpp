/*
 * Turns brushes and integer shapes into Qt brushes and painter paths and hands them to the device
 * context. Both public fills build a path and end in Graphics::Fill, which checks context and
 * brush and then calls FillAlpha. Errors come back as a Status.
 */
#include "platform/gdi/Gdiplus.h"

#include "platform/gdi/HatchStyles.h"

#include <QPainterPath>

namespace Gdiplus {

namespace {

QColor ToQColor(const Color& c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }

} // namespace

SolidBrush::SolidBrush(const Color& color) { m_brush = QBrush(ToQColor(color)); }

HatchBrush::HatchBrush(HatchStyle style, const Color& foreground, const Color& background)
{
    // For an unknown style the brush keeps its error status, and Graphics::Fill then refuses it.
    const auto bits = GetHatchPattern(style);
    if (!bits) {
        m_status = InvalidParameter;
        return;
    }
    QImage tile(8, 8, QImage::Format_ARGB32);
    const QRgb fore = ToQColor(foreground).rgba(), back = ToQColor(background).rgba();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, ((*bits)[size_t(y)] & (0x80 >> x)) ? fore : back);
    m_brush = QBrush(tile);
}

Graphics::Graphics(HDC hdc) : m_dc(hdc && hdc->GetSafeHdc() ? hdc : nullptr) {}

Status Graphics::SetCompositingMode(CompositingMode mode)
{
    m_mode = mode;
    return Ok;
}

Status Graphics::Fill(const Brush* brush, const QPainterPath& path)
{
    // A brush that failed to build is turned away here, before anything is drawn.
    if (!m_dc || !brush || brush->GetLastStatus() != Ok)
        return InvalidParameter;
    return m_dc->FillAlpha(path, brush->Fill(), m_mode == CompositingModeSourceCopy) ? Ok : GenericError;
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode)
{
    // Fewer than three points enclose no area.
    if (!points || count < 3)
        return InvalidParameter;
    QPainterPath path;
    path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    path.moveTo(points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i)
        path.lineTo(points[i].X, points[i].Y);
    path.closeSubpath();
    return Fill(brush, path);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    QPainterPath path;
    path.addRect(x, y, width, height);
    return Fill(brush, path);
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, void*)
{
    if (token)
        *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

} // namespace Gdiplus
