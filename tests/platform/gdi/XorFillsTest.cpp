// XOR figures flipped straight into the bitmap against Qt's painter under
// the same raster operation: the handles of selected objects must come out
// pixel for pixel as the painter drew them, over any background and clip.
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/SolidHairlines.h"
#include "platform/gdi/XorFills.h"

#include "tests/platform/gdi/GdiTestUtil.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

// Own names: the folder's tests are compiled as one unit.
namespace xor_fills_test {
namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr QRgb kInk = 0xFFC8285A;

// Every pixel its own colour, so that a flip is seen whatever its key.
QImage Ground()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * 3 + y * 5) % 256));
    return image;
}

enum class Kind { Rectangle, Ellipse, Polyline };

struct Figure {
    Kind kind;
    std::vector<QPoint> points; // the box's corners, or the polyline's points
};

// The box GDI gives a figure: its right and bottom edge left out.
QRectF VertexBox(const Figure& f)
{
    const QPoint a = f.points[0], b = f.points[1];
    const double l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x()) - 1;
    const double t = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y()) - 1;
    return QRectF(l, t, std::max(0.0, r - l), std::max(0.0, bottom - t));
}

// As the context drew XOR figures through the painter, one call each.
QImage PaintedByQt(const Figure& f, int rop, const std::optional<QRegion>& clip)
{
    QImage image = Ground();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (clip)
        p.setClipRegion(*clip);
    p.setCompositionMode(rop == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                          : QPainter::RasterOp_NotSourceXorDestination);
    if (f.kind == Kind::Polyline) {
        QPen pen(QColor::fromRgb(kInk), 0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        std::vector<QLineF> lines;
        for (size_t i = 1; i < f.points.size(); ++i)
            lines.push_back(CosmeticLine(f.points[i - 1], f.points[i]));
        p.drawLines(lines.data(), int(lines.size()));
        return image;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kInk));
    QPainterPath path;
    if (f.kind == Kind::Rectangle)
        path.addRect(VertexBox(f));
    else
        path.addEllipse(VertexBox(f));
    p.drawPath(path);
    return image;
}

// Through the context's own calls, as the selection's tracker draws.
QImage DrawnByTheContext(const Figure& f, int rop, const std::optional<QRegion>& clip)
{
    QImage image = Ground();
    CDC dc;
    dc.AttachImage(&image);
    dc.SetROP2(rop);
    CRgn region;
    if (clip) {
        region.CreateRectRgn(0, 0, 0, 0);
        region.SetRegion(*clip);
        dc.SelectClipRgn(&region);
    }
    const COLORREF ink = ColorRefFromQRgb(kInk);
    CPen solid(PS_SOLID, 1, ink), none(PS_NULL, 1, ink);
    CBrush brush(ink);
    if (f.kind == Kind::Polyline) {
        dc.SelectObject(&solid);
        std::vector<POINT> points;
        for (const QPoint& q : f.points)
            points.push_back({q.x(), q.y()});
        dc.Polyline(points.data(), int(points.size()));
    } else {
        dc.SelectObject(&none);
        dc.SelectObject(&brush);
        const QPoint a = f.points[0], b = f.points[1];
        if (f.kind == Kind::Rectangle)
            dc.Rectangle(a.x(), a.y(), b.x(), b.y());
        else
            dc.Ellipse(a.x(), a.y(), b.x(), b.y());
    }
    dc.GetImage();
    return image;
}

std::string Describe(const Figure& f, int rop, const std::optional<QRegion>& clip)
{
    std::string s = f.kind == Kind::Rectangle ? "rectangle" : f.kind == Kind::Ellipse ? "ellipse" : "polyline";
    for (const QPoint& q : f.points)
        s += " " + std::to_string(q.x()) + "," + std::to_string(q.y());
    s += rop == R2_XORPEN ? " xor" : " not-xor";
    return s + gdi_test::ClipText(clip);
}

std::string Differences(const QImage& got, const QImage& expected)
{
    const QImage ground = Ground();
    return gdi_test::Differences(got, expected, [&](int x, int y) { return got.pixel(x, y) != ground.pixel(x, y); });
}

} // namespace

// Random handles, round handles and outlines, small and large, inside, across
// and outside the bitmap and the clip, either way round, under both XOR
// operations: the context's drawing is the painter's, pixel for pixel.
TEST(XorFills, TheContextFlipsWhatThePainterFlips)
{
    std::mt19937 random(20261218);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QImage ground = Ground();
    int flipped = 0;
    for (int round = 0; round < 6000; ++round) {
        Figure f{Kind(round % 3), {}};
        const int size = round % 5 == 0 ? 80 : 12;
        const int points = f.kind == Kind::Polyline ? uniform(2, 6) : 2;
        QPoint at(uniform(-12, kWidth + 12), uniform(-12, kHeight + 12));
        for (int i = 0; i < points; ++i) {
            f.points.push_back(at);
            // The outline's sides run along the axes; now and then a slant.
            const int d = uniform(-size, size);
            at += uniform(0, 3) == 0 ? QPoint(uniform(-size, size), d) : i % 2 ? QPoint(0, d) : QPoint(d, 0);
            if (f.kind != Kind::Polyline)
                at = f.points[0] + QPoint(uniform(-size, size), uniform(-size, size));
        }
        const int rop = round % 2 ? R2_XORPEN : R2_NOTXORPEN;
        const std::optional<QRegion> clip = gdi_test::RandomClip(round, uniform);
        const QImage drawn = DrawnByTheContext(f, rop, clip);
        const QImage expected = PaintedByQt(f, rop, clip);
        ASSERT_TRUE(drawn == expected) << Describe(f, rop, clip) << " differ at" << Differences(drawn, expected);
        flipped += drawn != ground;
    }
    EXPECT_GT(flipped, 1500) << "the comparison is not an empty one";
}

// What the direct fills leave to the painter they leave untouched, and what
// they take they draw as the painter does.
TEST(XorFills, DeclineWhatTheyDoNotDraw)
{
    const QRgb key = 0x00FF8040;
    struct Case {
        const char* name;
        QRectF box;
        QImage::Format format;
        bool direct;
    } cases[] = {
        {"a round handle", QRectF(20, 30, 6, 6), QImage::Format_RGB32, true},
        {"the largest taken", QRectF(20, 30, kMaxXorEllipse, kMaxXorEllipse), QImage::Format_RGB32, true},
        {"no size", QRectF(20, 30, 0, 0), QImage::Format_RGB32, true},
        {"larger", QRectF(20, 30, kMaxXorEllipse + 1, 10), QImage::Format_RGB32, false},
        {"off whole pixels", QRectF(20.5, 30, 6, 6), QImage::Format_RGB32, false},
        {"a fraction wide", QRectF(20, 30, 6.25, 6), QImage::Format_RGB32, false},
        {"a bitmap with alpha", QRectF(20, 30, 6, 6), QImage::Format_ARGB32_Premultiplied, false},
    };
    for (const Case& c : cases) {
        const QImage before = Ground().convertToFormat(c.format);
        QImage image = before;
        EXPECT_EQ(XorFillEllipse(image, c.box, key, nullptr), c.direct) << c.name;
        if (!c.direct) {
            EXPECT_TRUE(image == before) << c.name << ": declined, yet drew";
            continue;
        }
        QImage expected = before;
        QPainter p(&expected);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(key));
        QPainterPath path;
        path.addEllipse(c.box);
        p.drawPath(path);
        p.end();
        EXPECT_TRUE(image == expected) << c.name;
    }
    QImage alpha = Ground().convertToFormat(QImage::Format_ARGB32);
    const QImage before = alpha;
    EXPECT_FALSE(XorFillRect(alpha, QRect(5, 5, 10, 10), key, nullptr));
    const QLineF line(5, 5, 30, 20);
    EXPECT_FALSE(DrawSolidHairlines(alpha, &line, 1, key, nullptr, true));
    EXPECT_TRUE(alpha == before);
}

} // namespace xor_fills_test
