#include "platform/imaging/LeadGradient.h"

#include "platform/gdi/CDC.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Codes 1000-1014 are linear in steps of 22.5 degrees (the even ones offered
// today, the odd ones still found in old documents); 2000-2003 run from both
// edges to the middle across four axes; 3000 is elliptic, 4000 rectangular;
// 5000-5007 sweep round the centre from eight starting directions.
constexpr GradientStyle kStyles[] = {
    {1000, GradientShape::Linear, 0},      {1001, GradientShape::Linear, 22.5},
    {1002, GradientShape::Linear, 45},     {1003, GradientShape::Linear, 67.5},
    {1004, GradientShape::Linear, 90},     {1005, GradientShape::Linear, 112.5},
    {1006, GradientShape::Linear, 135},    {1007, GradientShape::Linear, 157.5},
    {1008, GradientShape::Linear, 180},    {1009, GradientShape::Linear, 202.5},
    {1010, GradientShape::Linear, 225},    {1012, GradientShape::Linear, 270},
    {1014, GradientShape::Linear, 315},    {2000, GradientShape::TwoWay, 0},
    {2001, GradientShape::TwoWay, 90},     {2002, GradientShape::TwoWay, 45},
    {2003, GradientShape::TwoWay, 135},    {3000, GradientShape::Ellipse, 0},
    {4000, GradientShape::Rectangle, 0},   {5000, GradientShape::Cone, 0},
    {5001, GradientShape::Cone, 45},       {5002, GradientShape::Cone, 90},
    {5003, GradientShape::Cone, 135},      {5004, GradientShape::Cone, 180},
    {5005, GradientShape::Cone, 225},      {5006, GradientShape::Cone, 270},
    {5007, GradientShape::Cone, 315},
};

constexpr int kMaxSteps = 256;

// The band colours, first to second.
std::array<QRgb, kMaxSteps> Bands(COLORREF from, COLORREF to, int steps)
{
    std::array<QRgb, kMaxSteps> bands{};
    auto mix = [&](int a, int b, int i) { return a + int(std::lround(double(b - a) * i / std::max(1, steps - 1))); };
    for (int i = 0; i < steps; ++i)
        bands[size_t(i)] = qRgb(mix(GetRValue(from), GetRValue(to), i), mix(GetGValue(from), GetGValue(to), i),
                                mix(GetBValue(from), GetBValue(to), i));
    return bands;
}

// The gradient's geometry over its rectangle: centre, half sizes, and for
// the linear shapes the unit direction with the half extent along it.
struct Layout {
    double cx, cy, hw, hh;
    double dx = 1, dy = 0, extent = 1;
    double start = 0; // radians, for the cone
};

Layout LayOut(const GradientStyle& style, const QRectF& area)
{
    Layout l{area.center().x(), area.center().y(), std::max(area.width() / 2, 0.5),
             std::max(area.height() / 2, 0.5)};
    const double a = style.angle * M_PI / 180;
    l.dx = std::cos(a);
    l.dy = std::sin(a);
    l.extent = std::max(l.hw * std::abs(l.dx) + l.hh * std::abs(l.dy), 0.5);
    l.start = a;
    return l;
}

// u in [0, 1] at the pixel centre (x, y).
double Position(GradientShape shape, const Layout& l, double x, double y)
{
    const double px = x - l.cx, py = y - l.cy;
    switch (shape) {
    case GradientShape::Linear: return (px * l.dx + py * l.dy + l.extent) / (2 * l.extent);
    case GradientShape::TwoWay: {
        // The distance from the middle line, against the farthest corner's.
        const double across = std::abs(px * l.dx + py * l.dy) / l.extent;
        return 1 - across;
    }
    case GradientShape::Ellipse: return 1 - std::hypot(px / l.hw, py / l.hh);
    case GradientShape::Rectangle: return 1 - std::max(std::abs(px) / l.hw, std::abs(py) / l.hh);
    case GradientShape::Cone: {
        double t = std::atan2(py / l.hh, px / l.hw) - l.start;
        t = std::fmod(t + 4 * M_PI, 2 * M_PI);
        return t / (2 * M_PI);
    }
    }
    return 0;
}

void RenderRows(QImage& image, QPoint origin, const GradientStyle& style, const Layout& l,
                const std::array<QRgb, kMaxSteps>& bands, int steps)
{
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const double y = origin.y() + row + 0.5;
        for (int col = 0; col < image.width(); ++col) {
            const double u = Position(style.shape, l, origin.x() + col + 0.5, y);
            const int band = std::clamp(int(u * steps), 0, steps - 1);
            line[col] = bands[size_t(band)];
        }
    }
}

} // namespace

const GradientStyle* GradientTable(int* count)
{
    if (count)
        *count = int(std::size(kStyles));
    return kStyles;
}

const GradientStyle& GetGradientStyle(int code)
{
    const int absolute = code < 0 ? -code : code; // INT_MIN finds no row either way
    for (const GradientStyle& s : kStyles)
        if (s.code == absolute)
            return s;
    return kStyles[0];
}

bool PaintGradient(CDC& dc, const CRect& objectRect, const CRect& clip, int code, COLORREF from, COLORREF to,
                   int steps)
{
    if (!dc.GetSafeHdc())
        return false;
    // The layout rectangle in doubles: a zoomed object may lie far off the device.
    QRectF area(QPointF(objectRect.left, objectRect.top), QPointF(objectRect.right, objectRect.bottom));
    area = area.normalized();
    if (code < 0) {
        const double side = std::max(area.width(), area.height());
        area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    RECT box{};
    if (dc.GetClipBox(&box) == NULLREGION)
        return false;
    CRect object = objectRect, cut = clip;
    object.NormalizeRect();
    cut.NormalizeRect();
    const CRect visible = object & cut & CRect(box);
    if (visible.IsRectEmpty())
        return false;
    QImage image(visible.Width(), visible.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    steps = steps <= 0 ? kMaxSteps : std::min(steps, kMaxSteps);
    const GradientStyle& style = GetGradientStyle(code);
    RenderRows(image, QPoint(visible.left, visible.top), style, LayOut(style, area), Bands(from, to, steps), steps);
    return dc.DrawImage(visible.left, visible.top, visible.Width(), visible.Height(), image, image.rect(),
                        SRCCOPY);
}
