// The direct one-pixel lines against Qt's own: whatever they agree to draw
// must come out pixel for pixel as the painter's drawLines draws it with the
// context's hairline pen, and what they leave to the painter they must leave
// untouched.
#include "platform/gdi/CDC.h"
#include "platform/gdi/SolidHairlines.h"

#include "tests/platform/gdi/GdiTestUtil.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Own names: the folder's tests are compiled as one unit.
namespace solid_hairlines_test {
namespace {

constexpr QRgb kGround = 0xFF20C020;
constexpr QRgb kInk = 0xFFC8285A;
constexpr int kWidth = 160, kHeight = 120;

QImage Ground(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(kWidth, kHeight, format);
    image.fill(kGround);
    return image;
}

QImage DrawnByQt(const std::vector<QLineF>& lines, const std::optional<QRegion>& clip,
                 QImage::Format format = QImage::Format_RGB32)
{
    QImage image = Ground(format);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (clip)
        p.setClipRegion(*clip);
    QPen pen(QColor::fromRgb(kInk), 0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLines(lines.data(), int(lines.size()));
    return image;
}

// Drawn as the direct path draws; nullopt where it declined.
std::optional<QImage> DrawnDirectly(const std::vector<QLineF>& lines, const std::optional<QRegion>& clip,
                                    QImage::Format format = QImage::Format_RGB32)
{
    QImage image = Ground(format);
    if (DrawSolidHairlines(image, lines.data(), int(lines.size()), kInk & 0xFFFFFF, clip ? &*clip : nullptr))
        return image;
    EXPECT_TRUE(image == Ground(format)) << "declined, yet drew";
    return std::nullopt;
}

std::string Describe(const std::vector<QLineF>& lines, const std::optional<QRegion>& clip)
{
    std::string s;
    for (const QLineF& l : lines)
        s += " (" + std::to_string(l.x1()) + "," + std::to_string(l.y1()) + ")-(" + std::to_string(l.x2()) + "," +
             std::to_string(l.y2()) + ")";
    return s + gdi_test::ClipText(clip);
}

std::string Differences(const QImage& got, const QImage& expected)
{
    return gdi_test::Differences(got, expected, [&](int x, int y) { return got.pixel(x, y) == kInk; });
}

} // namespace

// Random polylines as the context sends them (each line moved by
// CosmeticLine, so that lines drawn backwards carry fractions) and random
// lines with arbitrary fractions: all octants, lengths 0 to 300, many of them
// horizontal, vertical or diagonal, turning back on themselves, ends inside
// and outside the image and the clip, unclipped, clipped to one rectangle,
// to several and to nothing.
TEST(SolidHairlines, DrawWhatThePainterDrawsPixelForPixel)
{
    std::mt19937 random(20261217);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int drawn = 0, declined = 0;
    for (int round = 0; round < 12000; ++round) {
        const int count = uniform(1, round % 3 == 0 ? 40 : 8);
        const bool polyline = round % 4 != 3;
        // Short lines (a flattened curve's), long ones, and a few reaching
        // well outside the image.
        const int length = round % 3 == 0 ? 4 : round % 3 == 1 ? 40 : round % 9 == 2 ? 5000 : 300;
        const auto step = [&]() -> QPoint {
            const int d = uniform(0, length);
            switch (uniform(0, 5)) {
            case 0: return {uniform(-1, 1) * d, 0};                      // horizontal
            case 1: return {0, uniform(-1, 1) * d};                      // vertical
            case 2: return {uniform(0, 1) ? d : -d, uniform(0, 1) ? d : -d}; // diagonal
            default: return {uniform(-d, d), uniform(-d, d)};
            }
        };
        std::vector<QLineF> lines;
        QPoint at(uniform(-2, kWidth + 1), uniform(-2, kHeight + 1));
        for (int i = 0; i < count; ++i) {
            if (polyline) {
                // Back and forth along one axis now and then.
                const QPoint next = i > 0 && uniform(0, 4) == 0 ? at - (lines.back().p2() - lines.back().p1()).toPoint()
                                                                 : at + step();
                lines.push_back(CosmeticLine(at, next));
                at = next;
            } else {
                const auto coordinate = [&](int high) { return uniform(-128, (high + 2) * 64) / 64.0 + uniform(0, 99) * 1e-4; };
                const QPointF from(coordinate(kWidth), coordinate(kHeight));
                lines.emplace_back(from, uniform(0, 7) == 0 ? from : from + QPointF(step()) * (uniform(1, 64) / 64.0));
            }
        }
        if (round % 97 == 0)
            lines.emplace_back(QPointF(20, 20), QPointF(uniform(0, 1) ? 2e6 : -2e6, 40)); // beyond reach
        const std::optional<QRegion> clip = gdi_test::RandomClip(round, uniform);
        const auto direct = DrawnDirectly(lines, clip);
        if (!direct) {
            ++declined;
            continue;
        }
        ++drawn;
        const QImage expected = DrawnByQt(lines, clip);
        ASSERT_TRUE(*direct == expected) << Describe(lines, clip) << " differ at" << Differences(*direct, expected);
    }
    // Most lines lie inside the image: the comparison is not an empty one.
    EXPECT_GT(drawn, 10000);
    EXPECT_GT(declined, 200);
}

// Lines at the edges of what the direct path takes, and every pixel format
// it writes to.
TEST(SolidHairlines, EdgeCasesAndFormats)
{
    QRegion chequer;
    for (int y = 0; y < 6; ++y)
        for (int x = y % 2; x < 8; x += 2)
            chequer += QRect(x * 20, y * 20, 20, 20);
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<QLineF> lines;
        std::optional<QRegion> clip;
        bool direct; // whether it draws them itself
    } cases[] = {
        {"a point", {QLineF(10, 10, 10, 10)}, {}, true},
        {"a point on the image's last pixel", {QLineF(159, 119, 159, 119)}, {}, true},
        {"less than a pixel", {QLineF(10.2, 10.2, 10.4, 10.3)}, {}, true},
        {"ends a hair apart: a point", {QLineF(10, 10, 10 + 1e-13, 10), QLineF(0, 20, 1e-13, 20)}, {}, true},
        {"ends a little apart: no point", {QLineF(10, 10, 10.0001, 10)}, {}, true},
        {"the four axis directions", {QLineF(5, 5, 60, 5), QLineF(60, 9, 5, 9), QLineF(5, 5, 5, 60), QLineF(9, 60, 9, 5)}, {}, true},
        {"diagonals both ways", {QLineF(10, 10, 90, 90), QLineF(91, 10, 11, 90), CosmeticLine({90, 90}, {10, 10})}, {}, true},
        {"back and forth along x", {CosmeticLine({10, 50}, {70, 53}), CosmeticLine({70, 53}, {12, 56}), CosmeticLine({12, 56}, {80, 52})}, {}, true},
        {"back and forth along y", {CosmeticLine({50, 10}, {53, 70}), CosmeticLine({53, 70}, {56, 12}), CosmeticLine({56, 12}, {52, 80})}, {}, true},
        {"along the image's sides", {QLineF(0, 0, 159, 0), QLineF(159, 0, 159, 119), QLineF(159, 119, 0, 119), QLineF(0, 119, 0, 0)}, {}, true},
        {"past every side of the image", {QLineF(-50, 60, 300, 70), QLineF(80, -40, 70, 400), QLineF(-30, -30, 200, 170)}, {}, true},
        {"wholly outside the image", {QLineF(-50, -5, 300, -3), QLineF(170, 10, 190, 100)}, {}, true},
        {"across the clip's sides", {QLineF(0, 20, 159, 100), QLineF(70, 0, 90, 119)}, QRegion(30, 30, 80, 50), true},
        {"clipped to nothing", {QLineF(0, 20, 159, 100)}, QRegion(), true},
        {"clip of several rectangles", {QLineF(0, 0, 159, 119), QLineF(0, 60, 159, 61)}, QRegion(10, 10, 40, 40) + QRegion(90, 50, 30, 60), true},
        {"clip of many rectangles", {QLineF(0, 0, 159, 119)}, chequer, false},
        {"far beyond the image", {QLineF(10, 10, 60, 10), QLineF(10, 20, 30, 4e6)}, {}, false},
        {"not a number", {QLineF(10, 10, 60, 10), QLineF(10, 20, nan, 40)}, {}, false},
    };
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Case& c : cases) {
            const auto direct = DrawnDirectly(c.lines, c.clip, format);
            EXPECT_EQ(direct.has_value(), c.direct) << c.name;
            if (!direct)
                continue;
            const QImage expected = DrawnByQt(c.lines, c.clip, format);
            EXPECT_TRUE(*direct == expected) << c.name << Differences(*direct, expected);
        }
    }
    // Formats it does not write are left to the painter.
    QImage grey(40, 40, QImage::Format_Grayscale8);
    const QLineF line(5, 5, 30, 20);
    EXPECT_FALSE(DrawSolidHairlines(grey, &line, 1, 0xFFFFFF, nullptr));
}

// Through the context: a polyline on a bitmap comes out as the painter draws
// the same lines given as a path, whether the context's state and pen let
// the direct path draw it (plain copy, solid one-pixel pen) or not (a
// raster operation, a mirror, smoothing, a dashed or a wide pen).
TEST(SolidHairlines, TheContextDrawsAlikeOnEitherPath)
{
    const POINT zigzag[] = {{12, 8}, {140, 20}, {20, 24}, {150, 100}, {60, 110}, {62, 10}, {64, 112}, {8, 70}, {80, 50}};
    constexpr int n = int(std::size(zigzag));
    struct Case {
        const char* name;
        int rop;
        int mirror;
        bool smooth;
        int penStyle = PS_SOLID;
        int penWidth = 0;
        bool extended = false; // made from a brush, as an extended pen
    } cases[] = {
        {"plain", R2_COPYPEN, 0, false},
        {"one pixel wide", R2_COPYPEN, 0, false, PS_SOLID, 1},
        {"exclusive or", R2_XORPEN, 0, false},
        {"mirrored", R2_COPYPEN, 1, false},
        {"smoothed", R2_COPYPEN, 0, true},
        {"dashed", R2_COPYPEN, 0, false, PS_DASH},
        {"wide", R2_COPYPEN, 0, false, PS_SOLID, 3},
        {"wide cosmetic", R2_COPYPEN, 0, false, PS_COSMETIC | PS_SOLID, 3, true},
        {"geometric one pixel wide", R2_COPYPEN, 0, false, PS_GEOMETRIC | PS_SOLID, 1, true},
    };
    for (const Case& c : cases) {
        QImage polyline = Ground(), path = Ground();
        CDC a, b;
        a.AttachImage(&polyline);
        b.AttachImage(&path);
        CPen pen;
        const LOGBRUSH ink{BS_SOLID, RGB(200, 40, 90), 0};
        if (c.extended)
            pen.CreatePen(c.penStyle, c.penWidth, &ink, 0, nullptr);
        else
            pen.CreatePen(c.penStyle, c.penWidth, RGB(200, 40, 90));
        for (CDC* dc : {&a, &b}) {
            dc->SetROP2(c.rop);
            dc->SetMirrorMode(c.mirror);
            dc->SetSmoothFigures(c.smooth);
            dc->IntersectClipRect(5, 5, 150, 115);
            dc->SelectObject(&pen);
        }
        a.Polyline(zigzag, n);
        b.MoveTo(zigzag[0].x, zigzag[0].y);
        b.PolylineTo(zigzag + 1, n - 1);
        a.GetImage();
        b.GetImage();
        EXPECT_TRUE(polyline == path) << c.name << Differences(polyline, path);
        EXPECT_FALSE(polyline == Ground()) << c.name;
    }
    // No pen: nothing drawn on either path.
    QImage image = Ground();
    CDC dc;
    dc.AttachImage(&image);
    dc.SelectStockObject(NULL_PEN);
    dc.Polyline(zigzag, n);
    dc.GetImage();
    EXPECT_TRUE(image == Ground());
}

} // namespace solid_hairlines_test
