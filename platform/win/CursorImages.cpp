/*
 * Builds mouse pointers from vector figures instead of image files. A table maps each resource
 * number to a main figure and a small badge; LoadProgramCursor looks the number up, has Draw paint
 * both onto a transparent pixmap at the first request, and keeps the result for later ones.
 * HotSpot depends on the main figure alone, so its points have to agree with the coordinates in
 * DrawBase. Painting needs a running QGuiApplication, as QPixmap does, while the hot spot and
 * number queries read just the table.
 */
#include "platform/win/CursorImages.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace {

// Side of the pixmap in pixels. The figures below use fixed coordinates made for 32, so changing
// this alone would crop them or leave a margin, not scale them.
constexpr int kSize = 32;

// The pointer's main figure; the hot spot follows from it.
enum class Base { Cross, Arrow, IBeam, Move, SlantH, SlantV, Rotate, Centre, ColumnLine, RowLine, Target, Direction };
// The small sign beside the figure that names the tool.
enum class Badge { None, Freehand, Line, Polyline, Bezier, Spline, Rect, Square, Polygon, RoundRect, Circle, Ellipse,
                   Star, Node, NodeAdd, Text, Frame, Link, TextDrag, Place, Brush, Grid, Bubble, Zoom, Colour,
                   Page, PageCopy };

// One table row: what Draw needs to paint a pointer.
struct Shape {
    Base base;
    Badge badge;
};

// Built at the first call and shared by reference afterwards. A new pointer needs just a row here
// if its figure and badge exist already; a number listed twice would still give one entry.
const std::map<UINT, Shape>& Shapes()
{
    static const std::map<UINT, Shape> shapes = {
        {227, {Base::Move, Badge::None}},         {229, {Base::SlantH, Badge::None}},
        {230, {Base::SlantV, Badge::None}},       {232, {Base::Rotate, Badge::None}},
        {233, {Base::Centre, Badge::None}},       {234, {Base::Cross, Badge::None}},
        {235, {Base::Cross, Badge::Rect}},
        {236, {Base::Cross, Badge::Ellipse}},     {238, {Base::Cross, Badge::Square}},
        {240, {Base::Cross, Badge::Circle}},      {243, {Base::Cross, Badge::RoundRect}},
        {246, {Base::Cross, Badge::Polygon}},     {247, {Base::Cross, Badge::Star}},
        {248, {Base::Cross, Badge::Freehand}},    {249, {Base::Cross, Badge::Line}},
        {250, {Base::Cross, Badge::Polyline}},    {251, {Base::Cross, Badge::Bezier}},
        {253, {Base::Cross, Badge::Spline}},      {255, {Base::IBeam, Badge::Text}},
        {258, {Base::Arrow, Badge::Node}},        {261, {Base::Arrow, Badge::NodeAdd}},
        {264, {Base::ColumnLine, Badge::None}},   {266, {Base::RowLine, Badge::None}},
        {323, {Base::Arrow, Badge::Link}},        {325, {Base::Arrow, Badge::Place}},
        {326, {Base::Arrow, Badge::TextDrag}},    {570, {Base::Arrow, Badge::Colour}},
        {574, {Base::Arrow, Badge::Zoom}},        {602, {Base::Target, Badge::None}},
        {603, {Base::Arrow, Badge::Brush}},       {605, {Base::Cross, Badge::Frame}},
        {611, {Base::Cross, Badge::Text}},        {612, {Base::Cross, Badge::Grid}},
        {619, {Base::Direction, Badge::Bubble}},  {621, {Base::Arrow, Badge::Grid}},
        {740, {Base::Arrow, Badge::Frame}},       {576, {Base::Arrow, Badge::Page}},
        {577, {Base::Arrow, Badge::PageCopy}},
    };
    return shapes;
}

// These points follow the drawing: the bars of Cross meet at (9, 9), the arrow's tip is at (1, 1),
// and the stem of IBeam runs from y 2 to 22, so its middle is 12. Figures built around (15, 15)
// take the default. Moving a figure in DrawBase means moving its point here too.
QPoint HotSpot(Base base)
{
    switch (base) {
    case Base::Cross:
        return {9, 9};
    case Base::Arrow:
    case Base::Direction:
        return {1, 1};
    case Base::IBeam:
        return {9, 12};
    default:
        return {15, 15};
    }
}

// Strokes a path twice: wide white, then thin black.
void Ink(QPainter& p, const QPainterPath& path)
{
    // White has to go first: the black line then covers its middle and leaves (3 - 1) / 2 = 1
    // pixel of white on either side.
    p.strokePath(path, QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Adds two barbs that reach 4 back from the tip and 3 to each side, so dir must have length 1.
// With tip (15, 27) and dir (0, 1), side is (-1, 0) and the barbs start at (12, 23) and (18, 23).
void ArrowHead(QPainterPath& path, QPointF tip, QPointF dir)
{
    const QPointF side(-dir.y(), dir.x());
    path.moveTo(tip - 4 * dir + 3 * side);
    path.lineTo(tip);
    path.lineTo(tip - 4 * dir - 3 * side);
}

// A line with a head at both ends. The points must differ, because their distance is the divisor
// that brings d to length 1: (15, 3) to (15, 27) gives (0, 24) / 24 = (0, 1).
void DoubleArrow(QPainterPath& path, QPointF a, QPointF b)
{
    path.moveTo(a);
    path.lineTo(b);
    QPointF d = b - a;
    d /= std::hypot(d.x(), d.y());
    ArrowHead(path, b, d);
    ArrowHead(path, a, -d);
}

// Most cases only collect lines in path, which Ink strokes once at the end, so crossing parts
// share one outline and no white edge cuts through a black line.
void DrawBase(QPainter& p, Base base)
{
    QPainterPath path;
    switch (base) {
    case Base::Cross:
        path.moveTo(9, 1), path.lineTo(9, 17), path.moveTo(1, 9), path.lineTo(17, 9);
        break;
    case Base::Arrow:
    case Base::Direction: {
        // The arrow is a filled area, so it paints itself and returns before Ink. Arrow is white
        // with a black edge and Direction the reverse, which is the only difference between them.
        QPainterPath arrow;
        arrow.moveTo(1, 1), arrow.lineTo(1, 16), arrow.lineTo(5, 12), arrow.lineTo(8, 18);
        arrow.lineTo(10, 17), arrow.lineTo(7, 11), arrow.lineTo(12, 11), arrow.closeSubpath();
        p.fillPath(arrow, base == Base::Arrow ? Qt::white : Qt::black);
        p.strokePath(arrow, QPen(base == Base::Arrow ? Qt::black : Qt::white, 1.0));
        return;
    }
    case Base::IBeam:
        path.moveTo(6, 2), path.lineTo(12, 2), path.moveTo(9, 2), path.lineTo(9, 22);
        path.moveTo(6, 22), path.lineTo(12, 22);
        break;
    case Base::Move:
        DoubleArrow(path, {15, 3}, {15, 27});
        DoubleArrow(path, {3, 15}, {27, 15});
        break;
    case Base::SlantH:
        DoubleArrow(path, {4, 12}, {26, 12});
        path.moveTo(8, 20), path.lineTo(22, 20), path.moveTo(11, 16), path.lineTo(25, 16);
        break;
    case Base::SlantV:
        DoubleArrow(path, {12, 4}, {12, 26});
        path.moveTo(20, 8), path.lineTo(20, 22), path.moveTo(16, 11), path.lineTo(16, 25);
        break;
    case Base::Rotate:
        // The arc starts at 30 degrees and runs 280 counterclockwise to 310. Without arcMoveTo,
        // arcTo would first draw a line from the path's origin to the arc.
        path.arcMoveTo(5, 5, 20, 20, 30), path.arcTo(5, 5, 20, 20, 30, 280);
        // At 310 degrees the arc is heading right and up, about (0.77, -0.64); (0.8, -0.6) is
        // close to that and has the length of 1 that ArrowHead needs.
        ArrowHead(path, path.currentPosition(), QPointF(0.8, -0.6));
        path.addEllipse(QPointF(15, 15), 1.5, 1.5); // the pivot
        break;
    case Base::Centre:
        path.addEllipse(QPointF(15, 15), 6, 6);
        path.moveTo(15, 5), path.lineTo(15, 25), path.moveTo(5, 15), path.lineTo(25, 15);
        break;
    case Base::ColumnLine:
        path.moveTo(13, 4), path.lineTo(13, 26), path.moveTo(17, 4), path.lineTo(17, 26);
        DoubleArrow(path, {4, 15}, {26, 15});
        break;
    case Base::RowLine:
        path.moveTo(4, 13), path.lineTo(26, 13), path.moveTo(4, 17), path.lineTo(26, 17);
        DoubleArrow(path, {15, 4}, {15, 26});
        break;
    case Base::Target:
        path.addEllipse(QPointF(15, 15), 9, 9);
        path.addEllipse(QPointF(15, 15), 3, 3);
        path.moveTo(15, 2), path.lineTo(15, 8), path.moveTo(15, 22), path.lineTo(15, 28);
        path.moveTo(2, 15), path.lineTo(8, 15), path.moveTo(22, 15), path.lineTo(28, 15);
        break;
    }
    Ink(p, path);
}

// Walks 2 * points corners, outer and inner by turns, at steps of 180 / points degrees.
// Subtracting a quarter turn puts the first one at the top, as y grows downwards: for 5 points the
// steps are 36 degrees, and a centre of (24, 24) with outer 6.5 starts at (24, 17.5).
QPainterPath StarPath(QPointF c, double outer, double inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = M_PI * i / points - M_PI / 2;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Badges lie at x 17 or beyond, while the figures that the table pairs with one (Cross, Arrow,
// IBeam, Direction) reach no further right than 17. A badge on one of the wider figures would
// overlap it.
void DrawBadge(QPainter& p, Badge badge)
{
    QPainterPath path;
    // Ends at 30, so the white stroke, 1.5 to each side of the line, still fits within the 32
    // pixels.
    const QRectF box(18, 18, 12, 12);
    switch (badge) {
    case Badge::None:
        return;
    case Badge::Freehand:
        path.moveTo(18, 28), path.cubicTo(20, 16, 24, 32, 30, 19);
        break;
    case Badge::Line:
        path.moveTo(18, 30), path.lineTo(30, 18);
        break;
    case Badge::Polyline:
        path.moveTo(18, 30), path.lineTo(22, 19), path.lineTo(26, 27), path.lineTo(30, 18);
        break;
    case Badge::Bezier:
        path.moveTo(18, 30), path.cubicTo(18, 16, 30, 32, 30, 18);
        break;
    case Badge::Spline:
        // The two curves join smoothly at (24, 24), because the control points (22, 16) and (26,
        // 32) lie on one straight line through it.
        path.moveTo(18, 24), path.quadTo(22, 16, 24, 24), path.quadTo(26, 32, 30, 24);
        break;
    case Badge::Rect:
        // Trimming 2 above and below leaves 12 by 8, which tells the oblong from Square; RoundRect
        // and Ellipse are flattened the same way.
        path.addRect(box.adjusted(0, 2, 0, -2));
        break;
    case Badge::Square:
    case Badge::Frame:
        path.addRect(box);
        // Frame is the square with a T inside.
        if (badge == Badge::Frame)
            path.moveTo(21, 22), path.lineTo(27, 22), path.moveTo(24, 22), path.lineTo(24, 28);
        break;
    case Badge::Polygon:
        // Six corners 60 degrees apart on a circle of radius 6, the first at the right, (30, 24).
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI * i / 3;
            const QPointF pt = box.center() + QPointF(6 * std::cos(a), 6 * std::sin(a));
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        path.closeSubpath();
        break;
    case Badge::RoundRect:
        path.addRoundedRect(box.adjusted(0, 2, 0, -2), 3, 3);
        break;
    case Badge::Circle:
        path.addEllipse(box);
        break;
    case Badge::Ellipse:
        path.addEllipse(box.adjusted(0, 2, 0, -2));
        break;
    case Badge::Star:
        path = StarPath(box.center(), 6.5, 2.8, 5);
        break;
    case Badge::Node:
    case Badge::NodeAdd:
        path.addRect(20, 20, 6, 6);
        if (badge == Badge::NodeAdd)
            path.moveTo(28, 18), path.lineTo(28, 24), path.moveTo(25, 21), path.lineTo(31, 21);
        break;
    case Badge::Text:
        path.moveTo(18, 30), path.lineTo(23, 18), path.lineTo(28, 30), path.moveTo(20, 26), path.lineTo(26, 26);
        break;
    case Badge::Link:
        path.addRoundedRect(17, 22, 8, 5, 2.5, 2.5);
        path.addRoundedRect(22, 19, 8, 5, 2.5, 2.5);
        break;
    case Badge::TextDrag:
        path.addRect(box.adjusted(0, 3, 0, 0));
        path.moveTo(20, 24), path.lineTo(28, 24), path.moveTo(20, 27), path.lineTo(26, 27);
        break;
    case Badge::Place:
        path.addRect(box);
        path.moveTo(24, 20), path.lineTo(24, 28), path.moveTo(20, 24), path.lineTo(28, 24);
        break;
    case Badge::Brush:
        path.moveTo(20, 30), path.lineTo(28, 20), path.addRect(17, 27, 4, 4);
        break;
    case Badge::Grid:
        path.addRect(box);
        path.moveTo(22, 18), path.lineTo(22, 30), path.moveTo(26, 18), path.lineTo(26, 30);
        path.moveTo(18, 22), path.lineTo(30, 22), path.moveTo(18, 26), path.lineTo(30, 26);
        break;
    case Badge::Bubble:
        path.addRoundedRect(17, 18, 13, 9, 3, 3);
        // The tail starts and ends on the bubble's lower edge, y = 18 + 9 = 27.
        path.moveTo(20, 27), path.lineTo(19, 31), path.lineTo(24, 27);
        break;
    case Badge::Zoom:
        path.addEllipse(QPointF(23, 23), 5, 5);
        path.moveTo(27, 27), path.lineTo(31, 31);
        break;
    case Badge::Page:
    case Badge::PageCopy:
        // A sheet with a folded corner; the copy's carries a plus.
        path.moveTo(19, 18), path.lineTo(26, 18), path.lineTo(29, 21), path.lineTo(29, 31), path.lineTo(19, 31);
        path.closeSubpath();
        if (badge == Badge::PageCopy)
            path.moveTo(24, 22), path.lineTo(24, 28), path.moveTo(21, 25), path.lineTo(27, 25);
        break;
    case Badge::Colour:
        // Filled before Ink runs, so that the outline lies on top of the red.
        p.fillRect(QRectF(19, 19, 10, 10), QColor(220, 40, 40));
        path.addRect(19, 19, 10, 10);
        break;
    }
    Ink(p, path);
}

QCursor Draw(const Shape& shape)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's pixels are undefined until filled.
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the cursor.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The badge comes second, so it stays on top where strokes meet.
        DrawBase(p, shape.base);
        DrawBadge(p, shape.badge);
    }
    const QPoint hot = HotSpot(shape.base);
    return QCursor(pixmap, hot.x(), hot.y());
}

} // namespace

// The returned pointer leads into the static map, which keeps ownership: callers must not delete
// it. It stays valid as more cursors are added, because std::map does not move its elements.
HCURSOR LoadProgramCursor(UINT nIDResource)
{
    static std::map<UINT, QCursor> cursors;
    const auto shape = Shapes().find(nIDResource);
    if (shape == Shapes().end())
        return nullptr;
    // Looked up first so that Draw runs only on a miss; emplace alone would paint the cursor
    // before finding the number taken.
    auto it = cursors.find(nIDResource);
    if (it == cursors.end())
        it = cursors.emplace(nIDResource, Draw(shape->second)).first;
    return &it->second;
}

// Answers from the table without drawing or caching a cursor.
QPoint ProgramCursorHotSpot(UINT nIDResource)
{
    const auto shape = Shapes().find(nIDResource);
    return shape == Shapes().end() ? QPoint(-1, -1) : HotSpot(shape->second.base);
}

// The numbers come out ascending, the map's order, not in the order of the table's rows.
std::vector<UINT> ProgramCursorIds()
{
    std::vector<UINT> ids;
    for (const auto& [id, shape] : Shapes())
        ids.push_back(id);
    return ids;
}
