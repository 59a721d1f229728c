// The direct polygon fill against Qt's own: whatever it agrees to fill must
// come out pixel for pixel as the painter fills it, and what it leaves to
// the painter it must leave untouched.
#include "platform/gdi/CDC.h"
#include "platform/gdi/PolygonFill.h"

#include "tests/platform/gdi/GdiTestUtil.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr QRgb kGround = 0xFF20C020;
constexpr QRgb kInk = 0xFFC8285A;

QImage Ground(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(160, 120, format);
    image.fill(kGround);
    return image;
}

QImage PaintedByQt(const std::vector<QPoint>& points, bool winding, const std::optional<QRegion>& clip,
                   QImage::Format format = QImage::Format_RGB32)
{
    QImage image = Ground(format);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (clip)
        p.setClipRegion(*clip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kInk));
    p.drawPolygon(points.data(), int(points.size()), winding ? Qt::WindingFill : Qt::OddEvenFill);
    return image;
}

// Fills as the direct path does; nullopt where it declined.
std::optional<QImage> PaintedDirectly(PolygonFill& fill, const std::vector<QPoint>& points, bool winding,
                                      const std::optional<QRegion>& clip,
                                      QImage::Format format = QImage::Format_RGB32)
{
    QImage image = Ground(format);
    if (fill.Fill(image, points.data(), int(points.size()), winding, kInk & 0xFFFFFF, clip ? &*clip : nullptr))
        return image;
    EXPECT_TRUE(image == Ground(format)) << "declined, yet drew";
    return std::nullopt;
}

std::string Describe(const std::vector<QPoint>& points, bool winding, const std::optional<QRegion>& clip)
{
    std::string s = winding ? "winding:" : "alternate:";
    for (const QPoint& p : points)
        s += " " + std::to_string(p.x()) + "," + std::to_string(p.y());
    if (clip)
        for (const QRect& r : *clip)
            s += " clip " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                 std::to_string(r.width()) + "x" + std::to_string(r.height());
    return s;
}

} // namespace

// Random polygons (convex and self-crossing, 3 to 45 corners, so that both
// of the engine's scan converters are met), under both rules, unclipped,
// clipped to one rectangle, to several and to nothing.
TEST(PolygonFill, FillsWhatThePainterFillsPixelForPixel)
{
    std::mt19937 random(20261217);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    PolygonFill fill;
    int filled = 0, declined = 0;
    for (int round = 0; round < 6000; ++round) {
        const int corners = round % 5 == 0 ? uniform(33, 45) : uniform(3, 12);
        // Small shapes, whole-image ones, and some reaching past the image.
        const int spread = round % 3 == 0 ? 12 : round % 3 == 1 ? 80 : 200;
        const QPoint centre(uniform(0, 159), uniform(0, 119));
        std::vector<QPoint> points;
        for (int i = 0; i < corners; ++i)
            points.emplace_back(centre.x() + uniform(-spread, spread), centre.y() + uniform(-spread, spread));
        if (round % 7 == 0)
            points.push_back(points.front()); // closed explicitly
        const bool winding = round % 2 == 0;
        const std::optional<QRegion> clip = gdi_test::RandomClip(round, uniform);
        const auto direct = PaintedDirectly(fill, points, winding, clip);
        if (!direct) {
            ++declined;
            continue;
        }
        ++filled;
        const QImage expected = PaintedByQt(points, winding, clip);
        ASSERT_TRUE(*direct == expected) << Describe(points, winding, clip);
    }
    // Most shapes lie inside the image: the comparison is not an empty one.
    EXPECT_GT(filled, 2000);
    EXPECT_GT(declined, 300);
}

// Shapes at the edges of what the direct fill takes, and every pixel format
// it writes to.
TEST(PolygonFill, EdgeCasesAndFormats)
{
    struct Case {
        const char* name;
        std::vector<QPoint> points;
        std::optional<QRegion> clip;
        bool direct; // whether it fills them itself
    } cases[] = {
        {"rectangle", {{10, 10}, {50, 10}, {50, 40}, {10, 40}}, {}, true},
        {"one pixel wide sliver", {{20, 5}, {21, 5}, {21, 90}, {20, 90}}, {}, true},
        {"steep and shallow edges", {{5, 5}, {150, 6}, {6, 115}}, {}, true},
        {"flat: no area", {{10, 10}, {60, 10}, {100, 10}}, {}, true},
        {"repeated corners", {{30, 30}, {30, 30}, {90, 35}, {90, 35}, {40, 80}}, {}, true},
        {"reaching the right side", {{100, 10}, {160, 10}, {160, 40}, {100, 40}}, {}, false},
        {"along the image's left side", {{0, 10}, {40, 10}, {40, 40}, {0, 40}}, {}, true},
        {"past the image's left side", {{-1, 10}, {40, 10}, {40, 40}, {-1, 40}}, {}, false},
        {"beyond the left of the clip", {{10, 10}, {60, 10}, {60, 40}}, QRegion(20, 0, 100, 100), false},
        {"above and below the clip", {{40, 0}, {80, 119}, {20, 119}}, QRegion(0, 30, 160, 20), true},
        {"far beyond the image", {{10, 10}, {60, 10}, {30, 40000}}, {}, false},
        {"the ends of the int range", {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}}, {}, false},
    };
    PolygonFill fill;
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Case& c : cases) {
            for (const bool winding : {true, false}) {
                const auto direct = PaintedDirectly(fill, c.points, winding, c.clip, format);
                EXPECT_EQ(direct.has_value(), c.direct) << c.name;
                if (direct) {
                    EXPECT_TRUE(*direct == PaintedByQt(c.points, winding, c.clip, format)) << c.name;
                }
            }
        }
    }
    // Formats it does not write are left to the painter.
    QImage grey(40, 40, QImage::Format_Grayscale8);
    const QPoint triangle[] = {{5, 5}, {30, 5}, {5, 30}};
    EXPECT_FALSE(fill.Fill(grey, triangle, 3, true, 0xFFFFFF, nullptr));
}

// Through the context: a fill on a bitmap under a context state the direct
// path does not handle (a raster operation, a mirror, smoothing) still
// comes out as the painter draws it, and so does one it handles.
TEST(PolygonFill, TheContextFillsAlikeOnEitherPath)
{
    const POINT shape[] = {{12, 8}, {140, 20}, {150, 100}, {60, 110}, {8, 70}, {80, 50}};
    struct Case {
        const char* name;
        int rop;
        int mirror;
        bool smooth;
    } cases[] = {
        {"plain", R2_COPYPEN, 0, false},
        {"exclusive or", R2_XORPEN, 0, false},
        {"mirrored", R2_COPYPEN, 1, false},
        {"smoothed", R2_COPYPEN, 0, true},
    };
    for (const Case& c : cases) {
        QImage filled = Ground(), selected = Ground();
        CDC a, b;
        a.AttachImage(&filled);
        b.AttachImage(&selected);
        for (CDC* dc : {&a, &b}) {
            dc->SetROP2(c.rop);
            dc->SetMirrorMode(c.mirror);
            dc->SetSmoothFigures(c.smooth);
            dc->IntersectClipRect(5, 5, 150, 115);
        }
        a.FillPolygon(shape, 6, RGB(200, 40, 90), ALTERNATE);
        CBrush brush(RGB(200, 40, 90));
        b.SelectStockObject(NULL_PEN);
        b.SelectObject(&brush);
        b.SetPolyFillMode(ALTERNATE);
        b.Polygon(shape, 6);
        a.GetImage();
        b.GetImage();
        EXPECT_TRUE(filled == selected) << c.name;
        EXPECT_FALSE(filled == Ground()) << c.name;
    }
}
