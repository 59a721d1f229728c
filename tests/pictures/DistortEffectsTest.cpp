#include "pictures/CDIB.h"
#include "pictures/PictureDistort.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadPolar.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

namespace {

// A picture whose effect result is the image.
void Give(CDIB& dib, const QImage& image)
{
    L_BitmapFromImage(&dib.m_bmpOriginal, image);
    dib.ApplyEffects();
}

QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    return image;
}

QImage Result(const CDIB& dib) { return L_BitmapToImage(&dib.m_bmpResult).convertToFormat(QImage::Format_ARGB32); }

bool Clear(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }

} // namespace

TEST(DistortEffects, Helpers)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(200, 0, 0));
    image.setPixel(0, 1, qRgb(0, 100, 0));
    image.setPixel(1, 1, qRgb(200, 100, 0));
    const DistortSample mid = SampleBilinear(image, 0.5, 0.5);
    EXPECT_EQ(mid.red, 100);
    EXPECT_EQ(mid.green, 50);
    EXPECT_EQ(mid.alpha, 255);
    // The last column and row read the pixels inside.
    const DistortSample edge = SampleBilinear(image, 1.5, 1.0);
    EXPECT_EQ(edge.red, 200);
    EXPECT_EQ(edge.green, 100);
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5.0);
    double fx, fy;
    EXPECT_DOUBLE_EQ(PointLineDistance(0, 0, 0, 10, 3, 4, &fx, &fy), 3.0);
    EXPECT_NEAR(PointLineDistance(0, 0, 10, 10, 10, 0, &fx, &fy), std::sqrt(50.0), 1e-9);
    EXPECT_NEAR(fx, 5.0, 1e-9);
    EXPECT_NEAR(fy, 5.0, 1e-9);
    const Complex i4 = ComplexPower({0, 1}, 4);
    EXPECT_NEAR(i4.re, 1.0, 1e-12);
    EXPECT_NEAR(i4.im, 0.0, 1e-12);
    // Large powers are computed without recursion.
    const Complex big = ComplexPower({0.6, 0.8}, 1000000);
    EXPECT_NEAR(std::hypot(big.re, big.im), 1.0, 1e-3);
}

TEST(DistortEffects, DistortionsOnSyntheticPictures)
{
    // Sphere: the exact centre of an even-sided picture and the corners are
    // transparent, the rest of the disc is not.
    CDIB sphere;
    Give(sphere, Gradient(40, 40));
    sphere.Sphere(0, 0.5, 45, 0.3);
    QImage out = Result(sphere);
    EXPECT_TRUE(Clear(out, 20, 20));
    EXPECT_TRUE(Clear(out, 0, 0));
    EXPECT_TRUE(Clear(out, 39, 39));
    EXPECT_FALSE(Clear(out, 25, 22));

    // Magnifier of radius 0: the identity, byte for byte.
    CDIB lens;
    Give(lens, Gradient(31, 17));
    struct_LEAD_Bitmap before;
    L_CopyBitmap(&before, &lens.m_bmpResult);
    lens.Magnifier(0.0, 0.5, 1.5, 0.5, 0.5);
    EXPECT_EQ(lens.m_bmpResult.BitsPerPixel, before.BitsPerPixel);
    EXPECT_EQ(lens.m_bmpResult.image, before.image);
    L_FreeBitmap(&before);

    // Glass tiles without overlap leave transparent gaps in every tile;
    // with it, only where the source leaves the picture.
    int gaps[2] = {0, 0};
    for (int overlap : {0, 1}) {
        CDIB tiles;
        Give(tiles, Gradient(40, 40));
        tiles.GlassTiles(4, 4, 1.5, overlap);
        out = Result(tiles);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                gaps[overlap] += Clear(out, x, y);
        EXPECT_FALSE(Clear(out, 15, 15)) << overlap; // a tile's centre
    }
    EXPECT_TRUE(gaps[0] > gaps[1]);
    EXPECT_GT(gaps[0], 16 * 10);

    // Folds with fixed edges leave the border in place.
    CDIB folds;
    Give(folds, Gradient(40, 30));
    const QImage original = Result(folds);
    folds.Folds(0.5, 3, 0.0, 0.0, 1, 0.5, 0.5);
    out = Result(folds);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(out.pixel(x, 0), original.pixel(x, 0)) << x;
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(out.pixel(0, y), original.pixel(0, y)) << y;
    // The centre on the first pixel takes the colour there.
    CDIB corner;
    Give(corner, Gradient(10, 10));
    corner.Folds(0.5, 3, 0.0, 0.0, 0, 0.0, 0.0);
    EXPECT_EQ(Result(corner).pixel(0, 0), original.pixel(0, 0));

    // Ripples sampling outside the picture make it transparent there.
    CDIB ripples;
    Give(ripples, Gradient(40, 10));
    ripples.Ripples(1.0, 3, 0.0, 0.5, 0.5);
    out = Result(ripples);
    int clear = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            clear += Clear(out, x, y);
    EXPECT_GT(clear, 0);

    // Every distortion gives the same bytes run twice.
    const std::function<void(CDIB&)> runs[] = {
        [](CDIB& d) { d.Sphere(1, 0.7, 30, 0.5); },
        [](CDIB& d) { d.Magnifier(0.8, 0.3, 1.4, 0.3, 0.6); },
        [](CDIB& d) { d.Ripples(0.4, 7, 0.5, 0.5, 0.5); },
        [](CDIB& d) { d.GlassTiles(5, 3, 1.3, 0); },
        [](CDIB& d) { d.SphericalMirror(0.7, 0.4, 0.5, 0.5, 120, 0.4); },
        [](CDIB& d) { d.Folds(0.3, 5, 0.4, 1.0, 0, 0.3, 0.7); },
    };
    for (const auto& run : runs) {
        CDIB a, b;
        Give(a, Gradient(33, 21));
        Give(b, Gradient(33, 21));
        run(a);
        run(b);
        EXPECT_EQ(a.m_bmpResult.image, b.m_bmpResult.image);
    }
}

TEST(DistortEffects, ColorisationsAndTheirDispatch)
{
    QImage samples(5, 1, QImage::Format_RGB32);
    samples.setPixel(0, 0, qRgb(100, 100, 100));
    samples.setPixel(1, 0, qRgb(128, 128, 128));
    samples.setPixel(2, 0, qRgb(255, 255, 255));
    samples.setPixel(3, 0, qRgb(100, 50, 0));
    samples.setPixel(4, 0, qRgb(0, 0, 0));
    auto colourised = [&](COLORREF c, int mode) {
        CDIB dib;
        Give(dib, samples);
        dib.Colorize(c, mode);
        return Result(dib);
    };
    // Mode 0 with black tints with grey 127: 127 x 1.1 x Y / 127.
    QImage out = colourised(RGB(0, 0, 0), 0);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, qRgb(110, 110, 110) & 0xFFFFFF);
    EXPECT_EQ(out.pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu); // light pixels white
    // Mode 1: C + (255 - C) Y / 255 (Y 59.25).
    out = colourised(RGB(200, 0, 40), 1);
    EXPECT_EQ(out.pixel(3, 0) & 0xFFFFFF, qRgb(212, 59, 89) & 0xFFFFFF);
    // Mode 2: the colour below its luminance, white above.
    out = colourised(RGB(200, 200, 200), 2);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, qRgb(200, 200, 200) & 0xFFFFFF);
    // Mode 4: p v / 255 + C (255 - v) / 255 with v the largest channel.
    out = colourised(RGB(0, 0, 255), 4);
    EXPECT_EQ(out.pixel(3, 0) & 0xFFFFFF, qRgb(100 * 100 / 255, 50 * 100 / 255, 255 * 155 / 255) & 0xFFFFFF);
    // Mode 3 keeps saturation and value and takes the colour's hue.
    out = colourised(RGB(0, 0, 255), 3);
    EXPECT_EQ(qBlue(out.pixel(3, 0)), 100);
    EXPECT_EQ(qRed(out.pixel(3, 0)), 0);
    // A black colour in the remaining modes gives black, not a division by 0.
    out = colourised(RGB(0, 0, 0), 5);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0u);

    // Two tones: a luminance equal to the threshold takes the dark colour.
    CDIB two;
    Give(two, samples);
    two.TwoToneColorize(RGB(10, 20, 30), RGB(250, 240, 230), 0);
    out = Result(two);
    EXPECT_EQ(out.pixel(4, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, qRgb(250, 240, 230) & 0xFFFFFF);

    // Kind 11 is two-tone once the top byte holds a threshold: light from the
    // low bytes, the threshold the top byte.
    SEffet e;
    e.m_nType = SEffet::kColorize;
    e.m_nParam3 = RGB(1, 2, 3);
    e.m_nParam4 = 0x64000000u | RGB(9, 8, 7);
    CDIB dispatched;
    Give(dispatched, samples);
    EXPECT_TRUE(dispatched.ApplyComputedEffect(e));
    out = Result(dispatched);
    EXPECT_EQ(out.pixel(3, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);   // Y 59 <= 100
    EXPECT_EQ(out.pixel(1, 0) & 0xFFFFFF, qRgb(9, 8, 7) & 0xFFFFFF);   // Y 128
    // A black light colour with threshold 1 stays two-tone: only black is dark.
    e.m_nParam4 = 0x1000000u;
    CDIB colour;
    Give(colour, samples);
    EXPECT_TRUE(colour.ApplyComputedEffect(e));
    out = Result(colour);
    EXPECT_EQ(out.pixel(4, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(out.pixel(2, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0u);
    e.m_nType = 5;
    EXPECT_FALSE(colour.ApplyComputedEffect(e));
    // Parameters far out of range are held to their pages' ranges.
    for (int kind = 25; kind <= 30; ++kind) {
        SEffet wild;
        wild.m_nType = kind;
        wild.m_nParam1 = wild.m_nParam3 = wild.m_nParam4 = wild.m_nParam5 = wild.m_nParam6 = 0xFFFFFFFFu;
        wild.m_nParam9 = wild.m_nParam10 = 0x80000000u;
        CDIB d;
        Give(d, Gradient(9, 7));
        EXPECT_TRUE(d.ApplyComputedEffect(wild)) << kind;
        EXPECT_EQ(d.m_bmpResult.Width, 9) << kind;
    }
}

TEST(DistortEffects, EmbroideryAndTiles)
{
    // Two cells across: dark on the left, light on the right.
    QImage halves(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            halves.setPixel(x, y, x < 20 ? qRgb(20, 20, 20) : qRgb(230, 230, 230));
    CDIB solid;
    Give(solid, halves);
    solid.Embroidery(2, 1, 0);
    QImage out = Result(solid);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0x7F7F7Fu); // the grey band before the first cell
    EXPECT_EQ(out.pixel(15, 15) & 0xFFFFFF, qRgb(20, 20, 20) & 0xFFFFFF);
    EXPECT_EQ(out.pixel(35, 15) & 0xFFFFFF, qRgb(230, 230, 230) & 0xFFFFFF);
    CDIB crossed;
    Give(crossed, halves);
    crossed.Embroidery(2, 1, 128);
    out = Result(crossed);
    // Cells start at (10, 10) and (30, 10): a cross on the dark one only.
    EXPECT_EQ(out.pixel(14, 14) & 0xFFFFFF, 0u);
    EXPECT_EQ(out.pixel(34, 14) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(out.pixel(12, 16) & 0xFFFFFF, 0xFFFFFFu);

    // Mode 36 tints each cell by the colour at its centre.
    QImage quarters(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            quarters.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    CDIB tint;
    Give(tint, quarters);
    tint.TileEffect(2, 2, 36, 0, 1);
    out = Result(tint);
    // A red pixel (Y 76.2) tinted by red: (255, 76, 76).
    EXPECT_EQ(out.pixel(5, 5) & 0xFFFFFF, qRgb(255, 76, 76) & 0xFFFFFF);
    EXPECT_EQ(qBlue(out.pixel(35, 35)), 255);

    // Flat tiles: 1.3 on the top-right bevel, 0.8 on the bottom-left one.
    QImage grey(40, 40, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    CDIB tiles;
    Give(tiles, grey);
    tiles.TileEffect(2, 2, 1, 0, 1);
    out = Result(tiles);
    EXPECT_EQ(qRed(out.pixel(10, 10)), 100);
    EXPECT_EQ(qRed(out.pixel(19, 10)), 130);
    EXPECT_EQ(qRed(out.pixel(0, 10)), 80);

    // Dot screens with random primaries: the same bytes every time.
    for (int hexagons : {0, 1}) {
        CDIB a, b;
        Give(a, Gradient(30, 30));
        Give(b, Gradient(30, 30));
        a.TileEffect(5, 5, 9, hexagons, 77);
        b.TileEffect(5, 5, 9, hexagons, 77);
        EXPECT_EQ(a.m_bmpResult.image, b.m_bmpResult.image) << hexagons;
    }
    // Every tiling kind from its record, with wild counts, stays in the
    // picture and repeats itself.
    for (int kind = 39; kind <= 42; ++kind) {
        for (DWORD p4 : {0u, 1u, 17u, 72u, 0xFFFFFFFFu}) {
            SEffet e;
            e.m_nType = kind;
            e.m_nParam3 = 0xFF000000u | 0xFFFFFFu;
            e.m_nParam4 = p4;
            CDIB a, b;
            Give(a, Gradient(13, 9));
            Give(b, Gradient(13, 9));
            EXPECT_TRUE(a.ApplyComputedEffect(e));
            b.ApplyComputedEffect(e);
            EXPECT_EQ(a.m_bmpResult.Width, 13) << kind << " " << p4;
            EXPECT_EQ(a.m_bmpResult.image, b.m_bmpResult.image) << kind << " " << p4;
        }
    }
}

TEST(DistortEffects, PolarTransformAndContourLines)
{
    // Rectangular to polar and back gives the picture again, within the
    // sampling's blur.
    const QImage smooth = Gradient(64, 48);
    CDIB polar;
    Give(polar, smooth);
    polar.Anamorphosis(0, 0);
    EXPECT_TRUE(Clear(Result(polar), 0, 0)); // corners outside the disc
    polar.Anamorphosis(1, 0);
    const QImage back = Result(polar);
    long long error = 0, count = 0;
    for (int y = 4; y < 44; ++y)
        for (int x = 4; x < 60; ++x, ++count)
            error += std::abs(qRed(back.pixel(x, y)) - qRed(smooth.pixel(x, y))) +
                     std::abs(qGreen(back.pixel(x, y)) - qGreen(smooth.pixel(x, y)));
    EXPECT_LT(double(error) / count, 6.0);
    // Kind 31: P1 the direction, P2 the extension.
    SEffet e;
    e.m_nType = 31;
    e.m_nParam1 = 1;
    CDIB viaRecord, direct;
    Give(viaRecord, smooth);
    Give(direct, smooth);
    EXPECT_TRUE(viaRecord.ApplyComputedEffect(e));
    direct.Anamorphosis(1, 0);
    EXPECT_EQ(viaRecord.m_bmpResult.image, direct.m_bmpResult.image);
    struct_LEAD_Bitmap kit;
    L_CopyBitmap(&kit, &direct.m_bmpOriginal);
    L_PolarBitmap(&kit, 1, RGB(0, 0, 0), false);
    EXPECT_EQ(L_BitmapToImage(&kit), L_BitmapToImage(&direct.m_bmpResult));
    L_FreeBitmap(&kit);

    // Contour lines on a ramp fall where the level changes.
    QImage ramp(64, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixel(x, y, qRgb(x * 4, x * 4, x * 4));
    CDIB contour;
    Give(contour, ramp);
    contour.ContourLines(4, 1, RGB(255, 255, 255), RGB(0, 0, 0), 0);
    const QImage lines = Result(contour);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(qRed(lines.pixel(x, 1)), x == 15 || x == 31 || x == 47 ? 0 : 255) << x;
    // Coloured and made transparent where dark.
    CDIB coloured;
    Give(coloured, ramp);
    coloured.ContourLines(4, 3, RGB(255, 255, 0), RGB(0, 0, 255), 1);
    const QImage c = Result(coloured);
    EXPECT_TRUE(Clear(c, 31, 1));
    EXPECT_TRUE(Clear(c, 30, 1));
    EXPECT_EQ(c.pixel(20, 1), qRgb(255, 255, 0));
}

namespace {

// A small photograph-like picture: gradients and a disc.
QImage Scene()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool disc = (x - 40) * (x - 40) + (y - 20) * (y - 20) < 100;
            image.setPixel(x, y, disc ? qRgb(230, 200, 40) : qRgb(x * 4, 60 + y * 3, 200 - x * 2));
        }
    return image;
}

SEffet Record(int kind, DWORD p1, DWORD p3, DWORD p4, DWORD p5, DWORD p6)
{
    SEffet e;
    e.m_nType = kind;
    e.m_nParam1 = p1;
    e.m_nParam3 = p3;
    e.m_nParam4 = p4;
    e.m_nParam5 = p5;
    e.m_nParam6 = p6;
    return e;
}

} // namespace

// The contour-lines record at its page's values draws lines on white, not a
// black picture; a wider spacing draws fewer lines, a larger amplitude more.
TEST(DistortEffects, ContourLinesFollowTheirPagesSpacingAndAmplitude)
{
    const auto darkShare = [](DWORD spacing, DWORD amplitude) {
        CDIB dib;
        Give(dib, Scene());
        EXPECT_TRUE(dib.ApplyComputedEffect(Record(35, 0, spacing, amplitude, 0xFFFFFF, 0)));
        const QImage out = Result(dib);
        int dark = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                dark += qRed(out.pixel(x, y)) < 128;
        return double(dark) / (out.width() * out.height());
    };
    const double defaults = darkShare(5, 50);
    EXPECT_GT(defaults, 0.02);
    EXPECT_LT(defaults, 0.4);
    EXPECT_LT(darkShare(20, 50), defaults);
    EXPECT_GT(darkShare(1, 50), defaults);
    EXPECT_GT(darkShare(5, 200), defaults);
    // Out of range values are held to the page's ranges.
    EXPECT_EQ(darkShare(0, 50), darkShare(1, 50));
    EXPECT_LT(darkShare(5, 100000), 0.9);
}

// Each effect against a small picture checked by eye once
// (tests/data/pictures/effect-*.png; PAVO_WRITE_GOLDEN=1 writes them anew),
// and the same bytes again after its record is written and read back.
TEST(DistortEffects, EffectsMatchTheirGoldenPictures)
{
    const struct {
        const char* name;
        SEffet record;
    } effects[] = {
        {"colorize", Record(11, 0, RGB(200, 60, 20), 1, 0, 0)},
        {"twotone", Record(11, 0, RGB(20, 20, 90), 0x78FFE0A0u, 0, 0)},
        {"sphere", Record(25, 0, 40, 60, 45, 0)},
        {"magnifier", Record(26, 0, 60, 30, 50, 0)},
        {"ripples", Record(27, 0, 20, 40, 6, 0)},
        {"glasstiles", Record(28, 0, 6, 4, 50, 0)},
        {"mirror", Record(29, 0, 80, 50, 60, 120)},
        {"folds", Record(30, 1, 100, 30, 4, 20)},
        {"polar", Record(31, 0, 0, 0, 0, 0)},
        {"contour", Record(35, 0, 5, 50, RGB(250, 240, 200), RGB(80, 0, 0))},
        {"embroidery", Record(39, 0, (6u << 24) | 8u, 140, 0, 0)},
        {"tiles", Record(40, 0, (4u << 24) | 6u, 2, 0, 0)},
        {"dots", Record(41, 0, (8u << 24) | 10u, 2, 0, 0)},
        {"fractal", Record(42, 0, (3u << 24) | 4u, 1, 0, 0)},
    };
    for (const auto& f : effects) {
        CDIB dib;
        Give(dib, Scene());
        ASSERT_TRUE(dib.ApplyComputedEffect(f.record)) << f.name;
        const QImage shown = Result(dib);
        const QString path = pavo_test::DataFile(QStringLiteral("effect-%1.png").arg(QLatin1String(f.name)));
        if (qEnvironmentVariableIsSet("PAVO_WRITE_GOLDEN"))
            shown.save(path);
        const QImage golden = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(golden.size(), shown.size()) << f.name;
        int far = 0;
        for (int y = 0; y < golden.height(); ++y)
            for (int x = 0; x < golden.width(); ++x) {
                const QRgb a = golden.pixel(x, y), b = shown.pixel(x, y);
                far += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                           std::abs(qAlpha(a) - qAlpha(b)) >
                       24;
            }
        EXPECT_LE(far, golden.width() * golden.height() / 100) << f.name;

        // The record read back gives the same bytes.
        const pavo_test::Bytes bytes = pavo_test::Store([&](CArchive& ar) { const_cast<SEffet&>(f.record).Serialize(ar, 10); });
        SEffet read;
        pavo_test::Load(bytes, [&](CArchive& ar) { read.Serialize(ar, 10); });
        CDIB again;
        Give(again, Scene());
        again.ApplyComputedEffect(read);
        EXPECT_EQ(again.m_bmpResult.image, dib.m_bmpResult.image) << f.name;
    }
}
