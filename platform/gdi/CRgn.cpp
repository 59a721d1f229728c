/*
 * Builds, combines and queries pixel regions, each a QRegion inside the RgnData that the handle
 * points to. Rectangles and ellipses come straight from QRegion, while rounded rectangles,
 * polygons and device context paths are painted into a mask whose rows are turned back into
 * rectangles. The Create methods install fresh data, whereas SetRegion and what builds on it
 * change existing data in place. Without data, queries answer FALSE or ERROR.
 */
#include "platform/gdi/CRgn.h"

#include "platform/gdi/CDC.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// Accepts corners in any order and leaves out the right and bottom edges: (10,10)-(20,15) covers
// columns 10 to 19 and rows 10 to 14. Equal x or y values give an empty rectangle.
QRect RectOf(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

QPolygon PolygonOf(const POINT* points, int count)
{
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly[i] = QPoint(points[i].x, points[i].y);
    return poly;
}

// Rows of painted pixels become bands; equal consecutive rows share one band, so
// a rectangle stays one rectangle.
QRegion RegionFromMask(const QImage& mask, QPoint origin)
{
    std::vector<QRect> rects;
    // Runs are half-open column pairs: a start, and the first column after it that isn't painted.
    std::vector<std::pair<int, int>> prev, runs;
    size_t bandStart = 0;
    for (int y = 0; y <= mask.height(); ++y) {
        runs.clear();
        if (y < mask.height()) {
            const uchar* line = mask.constScanLine(y);
            int x = 0;
            while (x < mask.width()) {
                while (x < mask.width() && !line[x])
                    ++x;
                const int start = x;
                while (x < mask.width() && line[x])
                    ++x;
                if (x > start)
                    runs.emplace_back(start, x);
            }
        }
        // Same runs as the row above: only the bottoms of the current band move down. Three rows
        // painted in columns 2 to 4 thus end as one rectangle, not three.
        if (y > 0 && runs == prev && y < mask.height()) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y + origin.y());
            continue;
        }
        // Marks where the new band's rectangles begin, so that later rows never stretch those of
        // earlier bands.
        bandStart = rects.size();
        for (const auto& [a, b] : runs)
            rects.emplace_back(QPoint(a + origin.x(), y + origin.y()), QPoint(b - 1 + origin.x(), y + origin.y()));
        prev.swap(runs);
    }
    QRegion region;
    // setRects requires rectangles sorted by row and then column, without overlap and with equal
    // heights within a band. The scan order above delivers just that.
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

// The cast is unchecked, so the handle must be a region's or null.
RgnData* CRgn::Rgn() const { return static_cast<RgnData*>(m_hObject); }

QRegion CRgn::GetRegion() const { return Rgn() ? Rgn()->region : QRegion(); }

void CRgn::SetRegion(const QRegion& region)
{
    // Existing data is kept and only its region replaced, so the handle stays the same. SetData
    // must have set m_hObject by the time Rgn() is used below.
    if (!Rgn()) {
        auto data = std::make_shared<RgnData>();
        SetData(data);
    }
    Rgn()->region = region;
}

int CRgn::RegionType(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    SetData(std::make_shared<RgnData>());
    Rgn()->region = QRegion(RectOf(x1, y1, x2, y2));
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    SetData(std::make_shared<RgnData>());
    const QRect r = RectOf(x1, y1, x2, y2);
    // An empty rectangle still leaves a valid, empty region and counts as success.
    if (!r.isEmpty())
        Rgn()->region = QRegion(r, QRegion::Ellipse);
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    SetData(std::make_shared<RgnData>());
    const QRect r = RectOf(x1, y1, x2, y2);
    if (r.isEmpty())
        return TRUE;
    QPainterPath path;
    // x3 and y3 are the full width and height of the corner ellipse, so the radii are half of
    // them: 10 gives 5.
    path.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), std::abs(x3) / 2.0, std::abs(y3) / 2.0);
    Rgn()->region = RegionFromPath(path);
    return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int polyFillMode)
{
    if (!points || count < 0)
        return FALSE;
    SetData(std::make_shared<RgnData>());
    // Fewer than three points enclose nothing; the region stays empty and the call succeeds.
    if (count >= 3) {
        QPainterPath path;
        path.setFillRule(polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        path.addPolygon(QPolygonF(PolygonOf(points, count)));
        path.closeSubpath();
        Rgn()->region = RegionFromPath(path);
    }
    return TRUE;
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int polyFillMode)
{
    if (!points || !counts || polyCount < 0)
        return FALSE;
    QPainterPath path;
    path.setFillRule(polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int start = 0;
    for (int i = 0; i < polyCount; ++i) {
        // Fails before SetData, so the previous region survives a bad count.
        if (counts[i] < 0)
            return FALSE;
        if (counts[i] >= 2) {
            path.addPolygon(QPolygonF(PolygonOf(points + start, counts[i])));
            path.closeSubpath();
        }
        // Advances past skipped figures too: with counts 4, 1, 3 the third figure starts at
        // points[5].
        start += counts[i];
    }
    SetData(std::make_shared<RgnData>());
    Rgn()->region = RegionFromPath(path);
    return TRUE;
}

QRegion CRgn::RegionFromPath(const QPainterPath& path)
{
    // Rasterised as the painter fills (pixel centres inside), so a clip path
    // takes exactly the pixels that filling the path would paint.
    const QRect box = path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (box.isEmpty())
        return QRegion();
    // Above 2^25 pixels, for example anything larger than 8192 by 4096, the mask would take too
    // much memory, so the outline rounded to whole coordinates is used. The 64-bit product keeps
    // the comparison from overflowing.
    if (qint64(box.width()) * box.height() > (qint64(1) << 25))
        return QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
    QImage mask(box.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        // The inner block ends the painter before the mask is read.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Shifts the path to the mask's origin; RegionFromMask adds the offset back.
        p.translate(-box.topLeft());
        p.fillPath(path, Qt::white);
    }
    return RegionFromMask(mask, box.topLeft());
}

BOOL CRgn::CreateFromPath(CDC* dc)
{
    if (!dc)
        return FALSE;
    // The first call only asks for the number of points, and a negative answer means there is no
    // usable path.
    const int n = dc->GetPath(nullptr, nullptr, 0);
    if (n < 0)
        return FALSE;
    // At least one element, so the arrays have valid addresses even for an empty path.
    std::vector<POINT> pts(size_t(std::max(n, 1)));
    std::vector<BYTE> types(pts.size());
    dc->GetPath(pts.data(), types.data(), n);
    SetData(std::make_shared<RgnData>());
    Rgn()->region = RegionFromPath(CDC::PathFromPoints(pts.data(), types.data(), n, dc->GetPolyFillMode()));
    // The path is used up on success, while the failures above leave it alone.
    dc->AbortPath();
    return TRUE;
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    SetRegion(QRegion(RectOf(x1, y1, x2, y2)));
}

int CRgn::CombineRgn(const CRgn* r1, const CRgn* r2, int combineMode)
{
    // RGN_COPY is the one mode that does without r2.
    if (!r1 || !r1->Rgn() || (combineMode != RGN_COPY && (!r2 || !r2->Rgn())))
        return ERROR;
    // Works on copies and stores the result last, so this object may itself be r1 or r2.
    const QRegion a = r1->GetRegion();
    QRegion result;
    switch (combineMode) {
    case RGN_AND: result = a & r2->GetRegion(); break;
    case RGN_OR: result = a | r2->GetRegion(); break;
    case RGN_XOR: result = a ^ r2->GetRegion(); break;
    case RGN_DIFF: result = a - r2->GetRegion(); break;
    case RGN_COPY: result = a; break;
    default: return ERROR;
    }
    SetRegion(result);
    return RegionType(result);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    // Two objects without data don't count as equal.
    return other && Rgn() && other->Rgn() && GetRegion() == other->GetRegion();
}

int CRgn::OffsetRgn(int x, int y)
{
    if (!Rgn())
        return ERROR;
    Rgn()->region.translate(x, y);
    return RegionType(Rgn()->region);
}

BOOL CRgn::PtInRegion(int x, int y) const { return Rgn() && Rgn()->region.contains(QPoint(x, y)); }

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    // One shared pixel is enough, and the rectangle's right and bottom edges don't count.
    return Rgn() && rect && Rgn()->region.intersects(RectOf(rect->left, rect->top, rect->right, rect->bottom));
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    if (!Rgn() || !rect)
        return ERROR;
    // QRect's right and bottom are the last pixels inside, hence the + 1 in the result: a region
    // made from (10,10)-(20,15) answers those same numbers.
    const QRect b = Rgn()->region.boundingRect();
    *rect = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionType(Rgn()->region);
}
