/*
 * Checks the page-curl effects, kinds 37 and 38, on a 64 x 64 pattern. Curl packs the settings
 * into an SEffet, CurlOf runs it through CDIB::AddEffect and returns the result with its colour
 * key, and small helpers then tell removed, rolled and untouched pixels apart. The cylinder is
 * checked against geometry and colours worked out in the tests. Both forms are also compared with
 * mirrored pictures, with runs on other thread counts and with stored reference images.
 */
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"
#include "platform/imaging/effects/LeadEffects.h"
#include "tests/common/TestUtil.h"
#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace {

constexpr int kSide = 64;
constexpr double kCurlTestPi = 3.14159265358979323846;

QImage Pattern()
{
    // The largest values are 229, 219 and 199, so no pixel can be mistaken for the white key. Each
    // channel varies differently across the picture, so a shifted or swapped pixel shows.
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, qRgb(40 + x * 3, 30 + y * 3, (x * 7 + y * 5) % 200));
    return image;
}

// Corner 0 is bottom right, 1 top right, 2 bottom left and 3 top left. The marker x and y are
// percentages of the picture's sides, so 50 stands for pixel 32.
SEffet Curl(int kind, int corner, int x = 50, int y = 50, int radius = 50, int light = 20, bool opaque = false,
            COLORREF back = RGB(200, 100, 40))
{
    SEffet e;
    e.m_nType = kind;
    e.m_nParam1 = DWORD(corner);
    e.m_nParam2 = opaque ? 1 : 0;
    e.m_nParam3 = DWORD(radius);
    e.m_nParam4 = DWORD(light);
    e.m_nParam5 = back;
    e.m_nParam9 = DWORD(x);
    e.m_nParam10 = DWORD(y);
    return e;
}

struct Curled {
    QImage result;
    int mode = 0;
    QRgb key = 0;
};

// The picture is placed directly as the original, and AddEffect leaves its outcome in the result
// bitmap. The key is a COLORREF, whose bytes run opposite to those of a QRgb, so it is rebuilt
// channel by channel.
Curled CurlOf(const QImage& picture, const SEffet& e)
{
    CDIB dib;
    L_BitmapFromImage(&dib.m_bmpOriginal, picture);
    dib.AddEffect(e, TRUE);
    Curled c;
    c.result = L_BitmapToImage(&dib.m_bmpResult);
    c.mode = dib.m_nTransparency;
    c.key = qRgb(GetRValue(dib.m_bmpResult.Transparency), GetGValue(dib.m_bmpResult.Transparency),
                 GetBValue(dib.m_bmpResult.Transparency));
    return c;
}

// The pattern has no white: the engine gives the removed pixels the key.
bool Removed(const Curled& c, int x, int y)
{
    // The alpha byte is masked off on both sides. When the result has no colour key, no pixel
    // counts as removed, whatever its colour.
    return c.mode == CDIB::kColorKey && (c.result.pixel(x, y) & 0xFFFFFF) == (c.key & 0xFFFFFF);
}

bool Near(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels of the roll: changed and not removed.
int RollPixels(const QImage& picture, const Curled& c)
{
    // A rolled pixel that happens to keep its colour is missed, so the count serves to compare two
    // curls of the same picture, not to measure an area.
    int n = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            n += !Removed(c, x, y) && (c.result.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF);
    return n;
}

// The turned corner's pixel.
QPoint CornerPixel(int corner)
{
    // Passing 3 - corner gives the opposite corner: 0 is (63, 63) and 3 is (0, 0).
    return {corner <= 1 ? kSide - 1 : 0, corner == 0 || corner == 2 ? kSide - 1 : 0};
}

} // namespace

class PageCurl : public ::testing::Test {
protected:
    picture_test::PictureState state;
};

TEST_F(PageCurl, CylinderLeavesThePageBeyondTheRollAndCutsTheCornerBeyondIt)
{
    const QImage picture = Pattern();
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        const int px = 30, py = 60; // marker
        const Curled c = CurlOf(picture, Curl(37, corner, px, py));
        // The engine ends with the removed pixels as a colour key.
        ASSERT_EQ(c.mode, CDIB::kColorKey);
        EXPECT_EQ(c.key & 0xFFFFFF, 0xFFFFFFu);
        const bool right = corner <= 1, bottom = corner == 0 || corner == 2;
        // The fold line runs from (bx, by) on the horizontal edge to (ax, ay) on the vertical one.
        // For corner 0 these are (19.2, 64) and (64, 38.4).
        const double bx = px / 100.0 * kSide, by = bottom ? kSide : 0.0;
        const double ax = right ? kSide : 0.0, ay = py / 100.0 * kSide;
        const double uw = (right ? 1 - px / 100.0 : px / 100.0) * kSide;
        const double vh = (bottom ? 1 - py / 100.0 : py / 100.0) * kSide;
        // The legs' product over the hypotenuse is the corner's distance from the fold line. For
        // corner 0, 44.8 x 25.6 / 51.6 gives 22.2, and R = 1.5 x 22.2 / 6.28, about 5.3. The
        // factor 1.5 goes with the radius of 50 that Curl passes by default.
        const double R = 1.5 * (uw * vh / std::hypot(uw, vh)) / (2 * kCurlTestPi);
        const double cornerX = right ? kSide : 0.0, cornerY = bottom ? kSide : 0.0;
        // Signed distance to the fold line, negative on the corner's side.
        auto distance = [&](double x, double y) {
            const double cross = (ax - bx) * (y - by) - (ay - by) * (x - bx);
            // The cross product's sign depends on which corner is turned, so the corner's own sign
            // decides whether to flip it.
            const double cornerCross = (ax - bx) * (cornerY - by) - (ay - by) * (cornerX - bx);
            return (cornerCross > 0 ? -cross : cross) / std::hypot(ax - bx, ay - by);
        };
        int cut = 0, kept = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double d = distance(x, y);
                // Pixels within R of the fold line belong to the roll and are not judged here. The
                // margin of 0.01 keeps rounding at the border from deciding a pixel.
                if (d > R + 0.01) {
                    ASSERT_EQ(c.result.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << x << "," << y;
                    ASSERT_FALSE(Removed(c, x, y));
                    ++kept;
                } else if (d < -R - 0.01) {
                    ASSERT_EQ(c.result.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
                    ASSERT_TRUE(Removed(c, x, y)) << x << "," << y;
                    ++cut;
                }
            }
        // Without these counts the test would also pass if the distances put no pixel in either
        // zone.
        EXPECT_GT(cut, 20);
        EXPECT_GT(kept, 1000);
    }
}

TEST_F(PageCurl, AnOpaqueSheetShowsThreeQuartersOfItsColourShadedByTheLight)
{
    // On the fold line the roll faces the light (sin 90 degrees = 1): the
    // pixel is the back colour's three quarters times 1 + light.
    struct Case {
        int light;
        QRgb expected;
    };
    // Three quarters of (200, 100, 40) is (150, 75, 30). Light 20 multiplies this by 1.2, giving
    // (180, 90, 36). Light 100 doubles it, and the red of 300 stops at 255.
    for (const Case& k : {Case{0, qRgb(150, 75, 30)}, Case{20, qRgb(180, 90, 36)}, Case{100, qRgb(255, 150, 60)}}) {
        SCOPED_TRACE(k.light);
        const Curled c = CurlOf(Pattern(), Curl(37, 0, 50, 50, 50, k.light, true, RGB(200, 100, 40)));
        // Markers at 50 put the fold line through (32, 64) and (64, 32), where x + y = 96, so
        // pixel (48, 48) lies on it.
        EXPECT_TRUE(Near(c.result.pixel(48, 48), k.expected)) << std::hex << c.result.pixel(48, 48);
        EXPECT_FALSE(Removed(c, 48, 48));
    }
    // Seen through, the same pixel shows the picture instead.
    const Curled through = CurlOf(Pattern(), Curl(37, 0, 50, 50, 50, 0, false));
    EXPECT_FALSE(Near(through.result.pixel(48, 48), qRgb(150, 75, 30), 10));
}

TEST_F(PageCurl, BothFormsTurnTheCornerGrowWithTheRadiusAndMirror)
{
    const QImage picture = Pattern();
    const QImage mirrored = picture.mirrored(true, false);
    for (int kind : {37, 38}) {
        for (int corner = 0; corner < 4; ++corner) {
            // The trace number joins both values: 372 is kind 37 at corner 2.
            SCOPED_TRACE(kind * 10 + corner);
            const Curled c = CurlOf(picture, Curl(kind, corner));
            const QPoint turned = CornerPixel(corner), far = CornerPixel(3 - corner);
            EXPECT_TRUE(Removed(c, turned.x(), turned.y()));
            EXPECT_FALSE(Removed(c, far.x(), far.y()));
            EXPECT_EQ(c.result.pixel(far) & 0xFFFFFF, picture.pixel(far) & 0xFFFFFF);
            EXPECT_LT(RollPixels(picture, CurlOf(picture, Curl(kind, corner, 50, 50, 10))),
                      RollPixels(picture, CurlOf(picture, Curl(kind, corner, 50, 50, 90))));
        }
        // Corner 2 on the mirrored picture is corner 0 mirrored, up to the
        // half-pixel the mirror moves the pixel centres by.
        const Curled right = CurlOf(picture, Curl(kind, 0));
        const Curled left = CurlOf(mirrored, Curl(kind, 2));
        int differ = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                differ += Removed(right, x, y) != Removed(left, kSide - 1 - x, y) ||
                          !Near(right.result.pixel(x, y), left.result.pixel(kSide - 1 - x, y), 24);
        // Up to 255 of the 4096 pixels may differ, which allows for the half-pixel shift along the
        // borders of the roll.
        EXPECT_LT(differ, kSide * kSide / 16) << kind;
    }
}

TEST_F(PageCurl, MarkersOnTheEdgesAndFullRollsGiveFinitePicturesAlikeWhateverTheThreads)
{
    const QImage picture = Pattern();
    struct Case {
        int x, y, radius, corner;
    };
    // By the cylinder formula above, the first case has a leg of 0, and the second has both legs
    // 0, which would divide 0 by 0. The last one goes beyond the ranges, with radius 5000 and
    // corner 7.
    const Case cases[] = {{0, 100, 50, 0}, {100, 0, 50, 1}, {0, 0, 100, 2}, {100, 100, 0, 3},
                          {50, 50, 100, 0}, {50, 50, 5000, 7}};
    for (int kind : {37, 38})
        for (const Case& k : cases) {
            SCOPED_TRACE(::testing::Message() << kind << " " << k.x << "," << k.y << " r" << k.radius);
            const SEffet e = Curl(kind, k.corner, k.x, k.y, k.radius);
            L_SetEffectThreads(1);
            const Curled one = CurlOf(picture, e);
            L_SetEffectThreads(4);
            const Curled four = CurlOf(picture, e);
            // The thread setting is global. It is reset before the assertion, which would leave
            // the test early and carry the 4 over to the next one.
            L_SetEffectThreads(0);
            ASSERT_EQ(one.result.size(), picture.size());
            EXPECT_EQ(one.result, four.result);
        }
}

TEST_F(PageCurl, BothFormsAtEachCornerMatchTheirReferences)
{
    // 64 x 64 references of both forms at the four corners, one level of
    // tolerance on each channel.
    for (int kind : {37, 38})
        for (int corner = 0; corner < 4; ++corner) {
            const QString name = QStringLiteral("curl-%1-%2.png").arg(kind == 37 ? "cylinder" : "cone").arg(corner);
            SCOPED_TRACE(name.toStdString());
            const QImage shown = CurlOf(Pattern(), Curl(kind, corner, 30, 60, 60, 30)).result;
            const QString path = pavo_test::DataFile(name);
            // With this variable set, the reference is replaced first and then compared with
            // itself, so such a run shows nothing about the effect.
            if (qEnvironmentVariableIsSet("PAVO_WRITE_GOLDEN"))
                shown.save(path);
            const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
            // A missing or unreadable reference loads as an empty image and stops here, before
            // pixels are read from it.
            ASSERT_EQ(reference.size(), shown.size());
            int far = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    far += !Near(reference.pixel(x, y), shown.pixel(x, y));
            EXPECT_EQ(far, 0);
        }
}
