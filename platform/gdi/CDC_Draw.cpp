// Lines, shapes and fills of CDC, and the painting core they share.
#include "platform/gdi/CDC.h"

#include "platform/gdi/CWindowOverlay.h"
#include "platform/gdi/HatchStyles.h"
#include "platform/gdi/SolidHairlines.h"
#include "platform/gdi/XorFills.h"

#include <QPainter>
#include <QVarLengthArray>
#include <climits>
#include <cmath>
#include <utility>

namespace {

QPainter::CompositionMode CompositionFor(int rop2)
{
    switch (rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Result of a binary raster operation on 24-bit colours.
quint32 ApplyRop2(int rop2, quint32 p, quint32 d)
{
    quint32 r = d;
    switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = d & ~p; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = d | ~p; break;
    case R2_COPYPEN: r = p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: break;
    }
    return r & 0x00FFFFFF;
}

// Operations whose effect on the screen only depends on the mask: drawing
// them into the mask gives the same screen as drawing them on the screen.
bool IsMaskOnly(int rop2)
{
    return rop2 == R2_XORPEN || rop2 == R2_NOTXORPEN || rop2 == R2_NOT || rop2 == R2_NOP;
}

// XOR drawing on an opaque bitmap, which the direct fills and lines flip as
// the painter would: the key the colour bits of `color` flip them with, when
// the context draws on it plainly (no path open, no mirror, transform or lent
// painter). On a window outside painting the bitmap is the mask, which such
// an operation may be drawn into as it is.
template <class State>
std::optional<QRgb> XorKey(const QImage* image, const State& state, bool pathOpen, bool painterLent, COLORREF color)
{
    const int rop2 = state.rop2;
    if (!image || pathOpen || painterLent || (rop2 != R2_XORPEN && rop2 != R2_NOTXORPEN) || state.mirror != 0 ||
        state.smooth || (state.transform && !state.transform->isIdentity()) ||
        image->format() != QImage::Format_RGB32)
        return std::nullopt;
    const QRgb c = QRgbFromColorRef(color) & 0x00FFFFFFu;
    return rop2 == R2_XORPEN ? c : ~c & 0x00FFFFFFu;
}

// The key for a figure of the solid brush without an outline.
template <class State>
std::optional<QRgb> XorKeyOfSolidFill(const QImage* image, const State& state, bool pathOpen, bool painterLent)
{
    const auto* pen = static_cast<const PenData*>(state.pen.get());
    const auto* brush = static_cast<const BrushData*>(state.brush.get());
    if ((pen && pen->DashStyle() != PS_NULL) || !brush || brush->style != BS_SOLID)
        return std::nullopt;
    return XorKey(image, state, pathOpen, painterLent, brush->color);
}


// Cosmetic straight lines one by one: each leaves out its last pixel, so
// joints are painted once (XOR figures stay exact). A dash pattern runs on
// from one line of the figure to the next; solid lines go to the painter in
// one call, which draws each of them as it would alone.
void StrokeLines(QPainter& p, const QPainterPath& stroke, const QPen& pen)
{
    const bool dashed = pen.style() == Qt::CustomDashLine;
    QPen segmentPen = pen;
    qreal travelled = 0;
    QPointF last;
    QVarLengthArray<QLineF, 64> lines;
    for (int i = 0; i < stroke.elementCount(); ++i) {
        const QPainterPath::Element e = stroke.elementAt(i);
        const QPointF to(e.x, e.y);
        if (e.isLineTo()) {
            if (dashed) {
                segmentPen.setDashOffset(travelled);
                p.setPen(segmentPen);
                travelled += std::max(std::abs(to.x() - last.x()), std::abs(to.y() - last.y()));
                p.drawLine(CosmeticLine(last, to));
            } else {
                lines.append(CosmeticLine(last, to));
            }
        } else {
            travelled = 0;
        }
        last = to;
    }
    if (!lines.isEmpty())
        p.drawLines(lines.constData(), int(lines.size()));
}

// GDI boxes exclude their right and bottom edge: the figure's outline runs
// from pixel left to pixel right - 1 (fills stop one pixel earlier).
QRectF VertexBox(int x1, int y1, int x2, int y2, double inset)
{
    const double l = std::min(x1, x2) + inset, r = std::max(x1, x2) - 1 - inset;
    const double t = std::min(y1, y2) + inset, b = std::max(y1, y2) - 1 - inset;
    return QRectF(l, t, std::max(0.0, r - l), std::max(0.0, b - t));
}

bool HasCurves(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo())
            return true;
    return false;
}

// Angle (degrees, counter-clockwise on screen) of the ellipse point that the
// ray from the centre through (x, y) meets, in the ellipse's own parameter.
qreal EllipseAngle(const QRectF& box, int x, int y)
{
    const QPointF c = box.center();
    const qreal rx = std::max<qreal>(box.width() / 2, 0.5), ry = std::max<qreal>(box.height() / 2, 0.5);
    return std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx) * 180.0 / M_PI;
}

} // namespace

// --- Painting core -----------------------------------------------------------

// Plain opaque drawing on a bitmap, which the direct fills and lines paint
// as the painter would, without its set-up for each figure.
bool CDC::DrawsStraightIntoImage() const
{
    return m_image && (!m_overlay || m_overlayPainting) && m_state.rop2 == R2_COPYPEN && m_state.mirror == 0 &&
           !m_state.smooth && (!m_state.transform || m_state.transform->isIdentity()) && !m_painterLent;
}

QPen CDC::MakePen(const QPainterPath*) const
{
    const auto* pen = static_cast<const PenData*>(m_state.pen.get());
    if (!pen || pen->DashStyle() == PS_NULL)
        return Qt::NoPen;
    QPen qp{QColor(QRgbFromColorRef(pen->color))};
    if (pen->width <= 1 && !pen->IsGeometric()) {
        qp.setWidth(0);
        qp.setCapStyle(Qt::FlatCap);
        qp.setJoinStyle(Qt::MiterJoin);
    } else {
        qp.setWidth(std::max(1, pen->width));
        const int cap = pen->style & PS_ENDCAP_MASK, join = pen->style & PS_JOIN_MASK;
        qp.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
        qp.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
        qp.setMiterLimit(10);
    }
    const QVector<qreal> dashes = CDC::DashPattern(pen->DashStyle());
    if (!dashes.isEmpty())
        qp.setDashPattern(dashes);
    return qp;
}

QBrush CDC::MakeBrush(const BrushData* brush) const
{
    if (!brush || brush->style == BS_NULL)
        return Qt::NoBrush;
    if (brush->style == BS_SOLID)
        return QBrush(QColor(QRgbFromColorRef(brush->color)));
    const QRgb bk = m_state.bkMode == OPAQUE ? QRgbFromColorRef(m_state.bkColor) : 0u;
    if (brush->style == BS_HATCHED) {
        const auto bits = GetHatchPattern(brush->hatch);
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, bits && ((*bits)[size_t(y)] & (0x80 >> x)) ? QRgbFromColorRef(brush->color) : bk);
        return QBrush(tile);
    }
    if (brush->monoPattern) {
        // 0 bits take the text colour, 1 bits the background colour.
        QImage tile(brush->pattern.size(), QImage::Format_RGB32);
        const QRgb fg = QRgbFromColorRef(m_state.textColor), bg = QRgbFromColorRef(m_state.bkColor);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                tile.setPixel(x, y, (brush->pattern.pixel(x, y) & 0x00FFFFFF) ? bg : fg);
        return QBrush(tile);
    }
    return QBrush(brush->pattern);
}

void CDC::ApplyClip(QPainter& painter) const
{
    // Qt's raster engine keeps a clip switched off by setClipping(false) off
    // when a region of several rectangles replaces it, and would paint
    // through the whole device: switched on again first.
    auto clip = GetClipRegion();
    // On a bitmap, a clip holding the whole of it clips nothing: the
    // painter's unclipped path is the faster one. (A page or a recording
    // keeps its clip: what it holds may be shown elsewhere.)
    if (clip && m_image && !m_paged && !m_vector && clip->rectCount() == 1 &&
        clip->boundingRect().contains(DeviceRect()))
        clip.reset();
    // The record holds for the context's own painter only, and only while
    // no caller holds it (a scratch painter starts without a clip).
    const bool own = &painter == m_painter.get();
    if (own && m_bClipApplied && !m_painterLent && m_appliedMirror == m_state.mirror &&
        clip.has_value() == m_appliedClip.has_value() && (!clip || *clip == *m_appliedClip))
        return;
    if (clip) {
        if (!painter.hasClipping())
            painter.setClipping(true);
        painter.setClipRegion(*clip);
    } else if (painter.hasClipping()) {
        painter.setClipping(false);
    }
    if (!own)
        return;
    m_appliedClip = std::move(clip);
    m_appliedMirror = m_state.mirror;
    m_bClipApplied = true;
}

void CDC::PaintWith(const std::function<void(QPainter&)>& paint, int rop2, bool keepsClip)
{
    BeginPainter();
    if (!m_painter || (rop2 == R2_NOP && UsesRasterOps()))
        return;
    if (m_overlay && !m_overlayPainting && !IsMaskOnly(rop2)) {
        PaintThroughScreen(paint, rop2);
        return;
    }
    QPainter& p = *m_painter;
    ApplyMirror(p);
    ApplyClip(p);
    p.setCompositionMode(UsesRasterOps() ? CompositionFor(rop2) : QPainter::CompositionMode_SourceOver);
    p.setBrushOrigin(QPointF(m_state.brushOrg.x, m_state.brushOrg.y));
    const bool smooth = m_state.smooth && rop2 == R2_COPYPEN;
    if (smooth)
        p.setRenderHint(QPainter::Antialiasing, true);
    // After the clip, which stays where the device has it.
    const bool shifted = m_state.transform && !m_state.transform->isIdentity();
    if (shifted)
        p.setWorldTransform(*m_state.transform);
    paint(p);
    if (!keepsClip)
        m_bClipApplied = false;
    if (shifted)
        p.resetTransform();
    if (smooth)
        p.setRenderHint(QPainter::Antialiasing, false);
}

bool CDC::SetSmoothFigures(bool smooth) { return std::exchange(m_state.smooth, smooth); }

std::optional<QTransform> CDC::SetDrawingTransform(std::optional<QTransform> transform)
{
    return std::exchange(m_state.transform, transform);
}

void CDC::SetMirrorMode(int mode) { m_state.mirror = mode & 3; }

void CDC::ApplyMirror(QPainter& p) const
{
    if (m_state.mirror == 0) {
        // Painting stays on its fast path: the painter is touched only when
        // a mirror was set before.
        if (p.viewTransformEnabled())
            p.setViewTransformEnabled(false);
        return;
    }
    const QRect area = DeviceRect();
    const int w = area.width(), h = area.height();
    p.setWindow(0, 0, w, h);
    switch (m_state.mirror) {
    case 1: p.setViewport(w, 0, -w, h); break;
    case 2: p.setViewport(w, h, -w, -h); break;
    default: p.setViewport(0, h, w, -h); break;
    }
}

// On a window outside painting, an operation that reads the screen: paint the
// figure on a scratch layer, then for each pixel it covers compute the new
// screen colour S' = rop(P, image ^ mask) and keep mask = image ^ S'.
void CDC::PaintThroughScreen(const std::function<void(QPainter&)>& paint, int rop2)
{
    QImage& scratch = m_overlay->Scratch();
    scratch.fill(0);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        ApplyClip(p);
        p.setBrushOrigin(QPointF(m_state.brushOrg.x, m_state.brushOrg.y));
        paint(p);
    }
    const QImage& image = m_overlay->Image();
    QImage& mask = m_overlay->Mask();
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* s = reinterpret_cast<const quint32*>(scratch.constScanLine(y));
        const auto* img = reinterpret_cast<const quint32*>(image.constScanLine(y));
        auto* m = reinterpret_cast<quint32*>(mask.scanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (qAlpha(s[x]) < 128)
                continue;
            const quint32 screen = (img[x] ^ m[x]) & 0x00FFFFFF;
            m[x] = 0xFF000000 | ((img[x] ^ ApplyRop2(rop2, s[x], screen)) & 0x00FFFFFF);
        }
    }
}

void CDC::Paint(const Figure& figure)
{
    const auto* brush = static_cast<const BrushData*>(m_state.brush.get());
    const QBrush qbrush = !figure.useBrush ? QBrush(Qt::NoBrush) : figure.brush ? *figure.brush : MakeBrush(brush);
    static const QPen noPen(Qt::NoPen);
    const QPen qpen = figure.usePen ? MakePen(nullptr) : noPen;
    if (qbrush.style() == Qt::NoBrush && qpen.style() == Qt::NoPen)
        return;
    // One pointer captured: the callable stays within std::function's own
    // storage instead of a heap block for every figure painted.
    const struct {
        const QBrush& qbrush;
        const QPen& qpen;
        const Figure& figure;
    } parts{qbrush, qpen, figure};
    const auto paint = [all = &parts](QPainter& p) {
        const auto& [qbrush, qpen, figure] = *all;
        if (qbrush.style() != Qt::NoBrush && figure.HasFill()) {
            p.setPen(Qt::NoPen);
            p.setBrush(qbrush);
            if (figure.polygon.isEmpty())
                p.drawPath(figure.fill);
            else
                p.drawPolygon(figure.polygon, figure.polygonRule);
        }
        if (qpen.style() == Qt::NoPen || figure.stroke.isEmpty())
            return;
        p.setBrush(Qt::NoBrush);
        p.setPen(qpen);
        const QPainterPath& stroke = figure.stroke;
        if (qpen.widthF() > 0 || HasCurves(stroke)) {
            // Wide strokes and flattened curves run through pixel centres.
            p.drawPath(stroke.translated(0.5, 0.5));
            return;
        }
        StrokeLines(p, stroke, qpen);
    };
    // An outline over a fill would take an operation that reads the
    // destination twice where they meet.
    const bool both = qbrush.style() != Qt::NoBrush && figure.HasFill() && qpen.style() != Qt::NoPen &&
                      !figure.stroke.isEmpty();
    if (both && UsesRasterOps() && m_state.rop2 != R2_COPYPEN && m_state.rop2 != R2_NOP &&
        !(m_overlay && !m_overlayPainting && !IsMaskOnly(m_state.rop2))) {
        const int margin = int(std::ceil(qpen.widthF())) + 2;
        const QRect bounds = (figure.FillBounds() | figure.stroke.controlPointRect())
                                 .toAlignedRect()
                                 .adjusted(-margin, -margin, margin, margin);
        PaintOnce(paint, bounds, m_state.rop2);
        return;
    }
    PaintWith(paint, m_state.rop2, true);
}

// The figure is painted on a scratch layer of its bounds, then each pixel it
// covers takes the raster operation once.
void CDC::PaintOnce(const std::function<void(QPainter&)>& paint, const QRect& bounds, int rop2)
{
    QRect area = bounds & m_image->rect();
    const auto clip = GetClipRegion();
    if (clip)
        area &= clip->boundingRect();
    if (area.isEmpty())
        return;
    QImage scratch(area.size(), QImage::Format_ARGB32);
    if (scratch.isNull())
        return;
    scratch.fill(0);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.topLeft());
        if (clip)
            p.setClipRegion(*clip);
        p.setBrushOrigin(QPointF(m_state.brushOrg.x, m_state.brushOrg.y));
        paint(p);
    }
    EndPainter();
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* s = reinterpret_cast<const quint32*>(scratch.constScanLine(y));
        auto* d = reinterpret_cast<quint32*>(m_image->scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(s[x]) >= 128)
                d[x] = (d[x] & 0xFF000000) | ApplyRop2(rop2, s[x], d[x]);
    }
}

void CDC::StrokeFigure(const QPainterPath& path)
{
    Figure f;
    f.stroke = path;
    f.useBrush = false;
    Paint(f);
}

// --- Path bracket ------------------------------------------------------------

void CDC::PathPoint(POINT p, BYTE type)
{
    if (type == PT_MOVETO && !m_pathTypes.empty() && m_pathTypes.back() == PT_MOVETO) {
        m_pathPoints.back() = p;
        return;
    }
    m_pathPoints.push_back(p);
    m_pathTypes.push_back(type);
}

void CDC::PathContinue()
{
    if (m_pathMovePending) {
        PathPoint(m_state.pos, PT_MOVETO);
        m_pathMovePending = false;
    }
}

bool CDC::AddToPath(const QPainterPath& figure, bool closed)
{
    if (!m_pathOpen)
        return false;
    auto pt = [](qreal x, qreal y) { return POINT{LONG(std::lround(x)), LONG(std::lround(y))}; };
    size_t figureStart = m_pathPoints.size();
    // A closed figure ends on its last corner, marked as closing.
    auto finish = [&] {
        if (!closed || m_pathPoints.size() <= figureStart)
            return;
        const POINT first = m_pathPoints[figureStart], last = m_pathPoints.back();
        if (m_pathPoints.size() - figureStart > 2 && first.x == last.x && first.y == last.y &&
            m_pathTypes.back() == PT_LINETO) {
            m_pathPoints.pop_back();
            m_pathTypes.pop_back();
        }
        m_pathTypes.back() |= PT_CLOSEFIGURE;
    };
    for (int i = 0; i < figure.elementCount(); ++i) {
        const QPainterPath::Element e = figure.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0)
                finish();
            figureStart = m_pathPoints.size();
            PathPoint(pt(e.x, e.y), PT_MOVETO);
            figureStart = m_pathPoints.size() - 1;
        } else if (e.isLineTo()) {
            PathPoint(pt(e.x, e.y), PT_LINETO);
        } else if (e.isCurveTo() && i + 2 < figure.elementCount()) {
            for (int k = 0; k < 3; ++k)
                PathPoint(pt(figure.elementAt(i + k).x, figure.elementAt(i + k).y), PT_BEZIERTO);
            i += 2;
        }
    }
    finish();
    m_pathMovePending = true;
    return true;
}

QPainterPath CDC::PathFromPoints(const POINT* points, const BYTE* types, int count, int polyFillMode)
{
    QPainterPath path;
    path.setFillRule(polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    for (int i = 0; i < count; ++i) {
        const BYTE kind = types[i] & ~PT_CLOSEFIGURE;
        const QPointF p(points[i].x, points[i].y);
        if (kind == PT_MOVETO) {
            path.moveTo(p);
        } else if (kind == PT_BEZIERTO && i + 2 < count) {
            path.cubicTo(p, QPointF(points[i + 1].x, points[i + 1].y), QPointF(points[i + 2].x, points[i + 2].y));
            i += 2;
        } else {
            path.lineTo(p);
        }
        if (types[i] & PT_CLOSEFIGURE)
            path.closeSubpath();
    }
    return path;
}

// --- Lines -------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    Record("MoveTo", {x, y});
    const CPoint old = std::exchange(m_state.pos, CPoint(x, y));
    if (m_pathOpen)
        m_pathMovePending = true;
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    Record("LineTo", {x, y});
    const CPoint from = std::exchange(m_state.pos, CPoint(x, y));
    if (m_pathOpen) {
        const CPoint to = m_state.pos;
        m_state.pos = from;
        PathContinue();
        m_state.pos = to;
        PathPoint(to, PT_LINETO);
        return TRUE;
    }
    QPainterPath stroke;
    stroke.moveTo(from.x, from.y);
    stroke.lineTo(x, y);
    StrokeFigure(stroke);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    Record("Polyline", {count, points[0].x, points[0].y, points[count - 1].x, points[count - 1].y});
    if (!m_pathOpen && PolylineOfSolidHairlines(points, count))
        return TRUE;
    QPainterPath path;
    path.reserve(count);
    path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i].x, points[i].y);
    if (!AddToPath(path, false))
        StrokeFigure(path);
    return TRUE;
}

// The outline of every figure on a page is a polyline of a solid one-pixel
// pen: its lines go to the painter straight from the points, as the path's
// StrokeLines would send them, without a painter path built and read back.
bool CDC::PolylineOfSolidHairlines(const POINT* points, int count)
{
    // Read from the pen as MakePen reads it, without the heap block of a
    // QPen for each outline drawn straight into a bitmap.
    const auto* pen = static_cast<const PenData*>(m_state.pen.get());
    if (!pen || pen->DashStyle() == PS_NULL)
        return true; // no pen
    if (pen->width > 1 || pen->IsGeometric() || !DashPattern(pen->DashStyle()).isEmpty())
        return false; // wide or dashed
    QVarLengthArray<QLineF, 64> lines;
    for (int i = 1; i < count; ++i)
        lines.append(CosmeticLine(QPointF(points[i - 1].x, points[i - 1].y), QPointF(points[i].x, points[i].y)));
    if (DrawsStraightIntoImage()) {
        const auto clip = GetClipRegion();
        if (DrawSolidHairlines(*m_image, lines.constData(), int(lines.size()), QRgbFromColorRef(pen->color),
                               clip ? &*clip : nullptr))
            return true;
    } else if (const auto key = XorKey(m_image, m_state, m_pathOpen, m_painterLent, pen->color);
               key && UsesRasterOps()) {
        const auto clip = GetClipRegion();
        if (DrawSolidHairlines(*m_image, lines.constData(), int(lines.size()), *key, clip ? &*clip : nullptr,
                               true))
            return true;
    }
    const QPen qpen = MakePen(nullptr);
    const struct {
        const QPen& qpen;
        const QVarLengthArray<QLineF, 64>& lines;
    } parts{qpen, lines};
    PaintWith(
        [all = &parts](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.setPen(all->qpen);
            p.drawLines(all->lines.constData(), int(all->lines.size()));
        },
        m_state.rop2);
    return true;
}

BOOL CDC::PolylineTo(const POINT* points, int count)
{
    if (!points || count < 1)
        return FALSE;
    Record("PolylineTo", {count, points[count - 1].x, points[count - 1].y});
    if (m_pathOpen) {
        PathContinue();
        for (int i = 0; i < count; ++i)
            PathPoint(points[i], PT_LINETO);
    } else {
        QPainterPath stroke;
        stroke.moveTo(m_state.pos.x, m_state.pos.y);
        for (int i = 0; i < count; ++i)
            stroke.lineTo(points[i].x, points[i].y);
        StrokeFigure(stroke);
    }
    m_state.pos = points[count - 1];
    return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polyCount)
{
    if (!points || !counts || polyCount < 0)
        return FALSE;
    for (int i = 0, start = 0; i < polyCount; start += int(counts[i]), ++i)
        Polyline(points + start, int(counts[i]));
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* points, int count)
{
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    Record("PolyBezier", {count, points[0].x, points[0].y, points[count - 1].x, points[count - 1].y});
    QPainterPath path;
    path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    if (!AddToPath(path, false))
        StrokeFigure(path);
    return TRUE;
}

BOOL CDC::PolyBezierTo(const POINT* points, int count)
{
    if (!points || count < 3 || count % 3 != 0)
        return FALSE;
    Record("PolyBezierTo", {count, points[count - 1].x, points[count - 1].y});
    if (m_pathOpen) {
        PathContinue();
        for (int i = 0; i < count; ++i)
            PathPoint(points[i], PT_BEZIERTO);
    } else {
        QPainterPath stroke;
        stroke.moveTo(m_state.pos.x, m_state.pos.y);
        for (int i = 0; i + 2 < count; i += 3)
            stroke.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                             points[i + 2].y);
        StrokeFigure(stroke);
    }
    m_state.pos = points[count - 1];
    return TRUE;
}

// --- Closed shapes -----------------------------------------------------------

namespace {

// Whether the last figure of a path ends where it starts.
bool EndsClosed(const QPainterPath& path)
{
    const int n = path.elementCount();
    if (n < 2)
        return false;
    int start = n - 1;
    while (start > 0 && !path.elementAt(start).isMoveTo())
        --start;
    const QPainterPath::Element first = path.elementAt(start), last = path.elementAt(n - 1);
    return n - 1 > start && first.x == last.x && first.y == last.y;
}

} // namespace

void CDC::PaintClosed(const QPainterPath& outline, Qt::FillRule rule)
{
    if (AddToPath(outline, true))
        return;
    Figure f;
    f.fill = outline;
    f.fill.setFillRule(rule);
    f.stroke = outline;
    // Closing an outline that is closed already would copy it for nothing.
    if (!EndsClosed(outline))
        f.stroke.closeSubpath();
    Paint(f);
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    Record("Polygon", {count, points[0].x, points[0].y, points[count - 1].x, points[count - 1].y});
    if (!m_pathOpen) {
        // Filled as a polygon of whole pixels; the outline, when a pen draws
        // one, as the closed path.
        Figure f;
        f.polygon.resize(count);
        for (int i = 0; i < count; ++i)
            f.polygon[i] = QPoint(int(points[i].x), int(points[i].y));
        f.polygonRule = m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
        const auto* pen = static_cast<const PenData*>(m_state.pen.get());
        if (pen && pen->DashStyle() != PS_NULL) {
            f.stroke.reserve(count + 1);
            f.stroke.addPolygon(QPolygonF(f.polygon));
            f.stroke.closeSubpath();
        }
        Paint(f);
        return TRUE;
    }
    QPainterPath path;
    path.reserve(count + 1);
    path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    PaintClosed(path, m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

BOOL CDC::FillPolygon(const POINT* points, int count, COLORREF color, int fillMode)
{
    if (!points || count < 2)
        return FALSE;
    if (m_pathOpen || m_recording) {
        // A path takes the outline, a recording names each call: the
        // objects are selected as for any polygon.
        CBrush brush(color);
        CPen* pOldPen = static_cast<CPen*>(SelectStockObject(NULL_PEN));
        CBrush* pOldBrush = SelectObject(&brush);
        const int oldMode = SetPolyFillMode(fillMode);
        Polygon(points, count);
        SetPolyFillMode(oldMode);
        SelectObject(pOldBrush);
        SelectObject(pOldPen);
        return TRUE;
    }
    Figure f;
    f.polygon.swap(m_fillPolygon);
    f.polygon.resize(count);
    for (int i = 0; i < count; ++i)
        f.polygon[i] = QPoint(int(points[i].x), int(points[i].y));
    // On a bitmap, painted as the painter would paint it, without its
    // set-up for each figure (a page may hold thousands).
    if (DrawsStraightIntoImage()) {
        const auto clip = GetClipRegion();
        if (m_polygonFill.Fill(*m_image, f.polygon.constData(), count, fillMode == WINDING, QRgbFromColorRef(color),
                               clip ? &*clip : nullptr)) {
            m_fillPolygon.swap(f.polygon);
            return TRUE;
        }
    }
    f.polygonRule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    f.usePen = false;
    const QBrush brush(QColor(QRgbFromColorRef(color)));
    f.brush = &brush;
    Paint(f);
    m_fillPolygon.swap(f.polygon);
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polyCount)
{
    if (!points || !counts || polyCount <= 0)
        return FALSE;
    Record("PolyPolygon", {polyCount});
    QPainterPath path;
    for (int i = 0, start = 0; i < polyCount; start += counts[i], ++i) {
        if (counts[i] < 2)
            continue;
        path.moveTo(points[start].x, points[start].y);
        for (int k = 1; k < counts[i]; ++k)
            path.lineTo(points[start + k].x, points[start + k].y);
        path.closeSubpath();
    }
    if (AddToPath(path, true))
        return TRUE;
    PaintClosed(path, m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

// A wide inside-frame pen keeps the whole outline inside the box.
double CDC::InsideFrameInset() const
{
    const auto* pen = static_cast<const PenData*>(m_state.pen.get());
    return pen && pen->DashStyle() == PS_INSIDEFRAME && pen->width > 1 ? (pen->width - 1) / 2.0 : 0.0;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    Record("Rectangle", {x1, y1, x2, y2});
    if (const auto key = XorKeyOfSolidFill(m_image, m_state, m_pathOpen, m_painterLent); key && UsesRasterOps()) {
        // Without a pen the painter fills the box less its last column and
        // row (in 64 bits: a damaged figure's corner may lie at INT_MIN).
        const auto clip = GetClipRegion();
        const auto last = [](int a, int b) { return int(std::max<long long>(std::max(a, b) - 2LL, INT_MIN)); };
        const QRect fill(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(last(x1, x2), last(y1, y2)));
        if (XorFillRect(*m_image, fill, *key, clip ? &*clip : nullptr))
            return TRUE;
    }
    QPainterPath path;
    path.addRect(VertexBox(x1, y1, x2, y2, InsideFrameInset()));
    PaintClosed(path, Qt::WindingFill);
    return TRUE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    Record("RoundRect", {x1, y1, x2, y2, x3, y3});
    const QRectF box = VertexBox(x1, y1, x2, y2, InsideFrameInset());
    QPainterPath path;
    path.addRoundedRect(box, std::min<qreal>(std::abs(x3) / 2.0, box.width() / 2),
                        std::min<qreal>(std::abs(y3) / 2.0, box.height() / 2));
    PaintClosed(path, Qt::WindingFill);
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    Record("Ellipse", {x1, y1, x2, y2});
    const QRectF box = VertexBox(x1, y1, x2, y2, InsideFrameInset());
    if (const auto key = XorKeyOfSolidFill(m_image, m_state, m_pathOpen, m_painterLent); key && UsesRasterOps()) {
        const auto clip = GetClipRegion();
        if (XorFillEllipse(*m_image, box, *key, clip ? &*clip : nullptr))
            return TRUE;
    }
    QPainterPath path;
    path.addEllipse(box);
    PaintClosed(path, Qt::WindingFill);
    return TRUE;
}

// Arc of the ellipse in the box from the ray through (x3, y3) counter-clockwise
// to the ray through (x4, y4); equal rays give the whole ellipse.
QPainterPath CDC::ArcPath(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, bool moveToStart) const
{
    const QRectF box = VertexBox(x1, y1, x2, y2, InsideFrameInset());
    const qreal a0 = EllipseAngle(box, x3, y3), a1 = EllipseAngle(box, x4, y4);
    qreal sweep = std::fmod(a1 - a0 + 720.0, 360.0);
    if (sweep <= 1e-9)
        sweep = 360.0;
    QPainterPath path;
    // Qt ignores arcs of a box without size, and a pie's line to its centre
    // would then start from (0, 0): such an arc is its box's corner.
    if (moveToStart && box.isNull())
        path.moveTo(box.topLeft());
    else if (moveToStart)
        path.arcMoveTo(box, a0);
    else
        path.moveTo(m_state.pos.x, m_state.pos.y);
    path.arcTo(box, a0, sweep);
    return path;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
    const QPainterPath path = ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, true);
    if (!AddToPath(path, false))
        StrokeFigure(path);
    return TRUE;
}

BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("ArcTo", {x1, y1, x2, y2, x3, y3, x4, y4});
    const QPainterPath path = ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, false);
    if (m_pathOpen) {
        // The line to the arc's start and the arc continue the current figure.
        PathContinue();
        auto pt = [&](int i) {
            return POINT{LONG(std::lround(path.elementAt(i).x)), LONG(std::lround(path.elementAt(i).y))};
        };
        for (int i = 1; i < path.elementCount(); ++i) {
            if (path.elementAt(i).isCurveTo() && i + 2 < path.elementCount()) {
                for (int k = 0; k < 3; ++k)
                    PathPoint(pt(i + k), PT_BEZIERTO);
                i += 2;
            } else {
                PathPoint(pt(i), PT_LINETO);
            }
        }
    } else {
        StrokeFigure(path);
    }
    const QPointF end = path.currentPosition();
    m_state.pos = CPoint(int(std::lround(end.x())), int(std::lround(end.y())));
    return TRUE;
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Pie", {x1, y1, x2, y2, x3, y3, x4, y4});
    QPainterPath path = ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, true);
    path.lineTo(VertexBox(x1, y1, x2, y2, InsideFrameInset()).center());
    path.closeSubpath();
    PaintClosed(path, Qt::WindingFill);
    return TRUE;
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Chord", {x1, y1, x2, y2, x3, y3, x4, y4});
    QPainterPath path = ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, true);
    path.closeSubpath();
    PaintClosed(path, Qt::WindingFill);
    return TRUE;
}

// --- Rectangles and regions with a given brush -------------------------------

void CDC::FillRegionWith(const QRegion& region, const BrushData* brush, int rop2)
{
    const QBrush qbrush = MakeBrush(brush);
    if (qbrush.style() == Qt::NoBrush || region.isEmpty())
        return;
    PaintWith(
        [&](QPainter& p) {
            for (const QRect& r : region)
                p.fillRect(r, qbrush);
        },
        rop2);
}

static QRegion RegionOfRect(LPCRECT r)
{
    if (!r)
        return QRegion();
    const int l = std::min(r->left, r->right), t = std::min(r->top, r->bottom);
    const int w = std::abs(r->right - r->left), h = std::abs(r->bottom - r->top);
    return w > 0 && h > 0 ? QRegion(l, t, w, h) : QRegion();
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush)
        return;
    Record("FillRect", {rect->left, rect->top, rect->right, rect->bottom});
    FillRegionWith(RegionOfRect(rect), static_cast<const BrushData*>(brush->m_hObject), R2_COPYPEN);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (rect)
        FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    Record("FillSolidRect", {x, y, cx, cy, color});
    // Painted as an opaque text background: the background colour stays set.
    SetBkColor(color);
    BrushData solid;
    solid.color = color;
    const RECT r{x, y, x + cx, y + cy};
    FillRegionWith(RegionOfRect(&r), &solid, R2_COPYPEN);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush)
        return;
    const QRegion outer = RegionOfRect(rect);
    const QRegion inner = outer.boundingRect().adjusted(1, 1, -1, -1);
    FillRegionWith(outer - inner, static_cast<const BrushData*>(brush->m_hObject), R2_COPYPEN);
}

void CDC::InvertRect(LPCRECT rect)
{
    BrushData black;
    FillRegionWith(RegionOfRect(rect), &black, R2_NOT);
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    if (!rect)
        return;
    Record("DrawFocusRect", {rect->left, rect->top, rect->right, rect->bottom});
    // A frame of every other pixel, inverted: drawing it twice removes it.
    const QRegion outer = RegionOfRect(rect);
    const QRegion frame = outer - QRegion(outer.boundingRect().adjusted(1, 1, -1, -1));
    BrushData checker;
    checker.style = BS_PATTERN;
    checker.pattern = QImage(2, 2, QImage::Format_RGB32);
    checker.pattern.fill(0xFF000000);
    checker.pattern.setPixel(0, 0, 0xFFFFFFFF);
    checker.pattern.setPixel(1, 1, 0xFFFFFFFF);
    const CPoint org = SetBrushOrg(0, 0);
    FillRegionWith(frame, &checker, R2_XORPEN);
    SetBrushOrg(org);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (!rect)
        return;
    const int x = rect->left, y = rect->top, cx = rect->right - rect->left, cy = rect->bottom - rect->top;
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (!region || !brush || !region->m_hObject)
        return FALSE;
    Record("FillRgn", {});
    FillRegionWith(region->GetRegion(), static_cast<const BrushData*>(brush->m_hObject), R2_COPYPEN);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    if (!region || !brush || !region->m_hObject || width < 0 || height < 0)
        return FALSE;
    Record("FrameRgn", {width, height});
    const QRegion r = region->GetRegion();
    QRegion inner = r;
    for (int dx = -width; dx <= width; dx += std::max(1, width))
        for (int dy = -height; dy <= height; dy += std::max(1, height))
            inner &= r.translated(dx, dy);
    FillRegionWith(r - inner, static_cast<const BrushData*>(brush->m_hObject), R2_COPYPEN);
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region)
{
    if (!region || !region->m_hObject)
        return FALSE;
    FillRegionWith(region->GetRegion(), static_cast<const BrushData*>(m_state.brush.get()), m_state.rop2);
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* region)
{
    if (!region || !region->m_hObject)
        return FALSE;
    BrushData black;
    FillRegionWith(region->GetRegion(), &black, R2_NOT);
    return TRUE;
}

QVector<qreal> CDC::DashPattern(int dashStyle)
{
    switch (dashStyle) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}
