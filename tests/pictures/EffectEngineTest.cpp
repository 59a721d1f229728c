/*
 * Checks the effect list of CDIB and the engine that runs it. A test typically loads a generated
 * QImage into m_bmpOriginal, adds SEffet records, and reads m_bmpResult back as a QImage to
 * compare pixels, transparency or statistics. AddEffect with TRUE leaves the result ready to read;
 * after FALSE the tests call ApplyEffects themselves. Effect threads, bitmap limits and the Qt
 * message handler are settings outside the fixture, so the tests that change them set them again
 * before they end.
 */
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"

#include "platform/afx/CException.h"
#include "platform/imaging/effects/LeadEffects.h"
#include "tests/pictures/EffectDefaults.h"
#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <climits>
#include <cmath>
#include <set>

using effect_test::DefaultEffect;

namespace {

// A noisy picture: every channel of every pixel from a fixed hash.
QImage NoisyPicture(int w, int h, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The seed restarts with each call, so two calls with the same arguments give identical
    // pictures. Tests rely on this when they compare a result with a freshly made picture.
    std::uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const int v = int(s >> 16);
            // Channels stay within 64 to 191, which leaves room for an effect to move them both
            // ways before they clip. Alpha runs through many values, from 0 at (0, 0) to 249 at
            // (6, 1), and wraps to 24 at (7, 0).
            image.setPixel(x, y, qRgba(64 + (v & 127), 64 + ((v >> 3) & 127), 64 + ((v >> 6) & 127),
                                       alpha ? (x * 40 + y * 9) & 255 : 255));
        }
    return image;
}

QImage FlatPicture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Black on the left half, white on the right.
QImage EdgePicture(int w, int h)
{
    // White starts at column w / 2: for a width of 12, columns 0 to 5 are black and 6 to 11 white.
    QImage image = FlatPicture(w, h, qRgb(0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

// Loads the original and runs the engine once, so m_bmpResult and m_nTransparency already match
// the picture when a test reads them or adds its first effect.
void GiveOriginal(CDIB& dib, const QImage& image)
{
    L_BitmapFromImage(&dib.m_bmpOriginal, image);
    dib.ApplyEffects();
}

QImage EngineResult(const CDIB& dib) { return L_BitmapToImage(&dib.m_bmpResult); }

// The effect result of one record on the picture.
QImage AfterEffect(const QImage& picture, const SEffet& e)
{
    // A fresh CDIB for each call keeps the record alone in its list, with nothing left from an
    // earlier effect.
    CDIB dib;
    GiveOriginal(dib, picture);
    dib.AddEffect(e, TRUE);
    return EngineResult(dib);
}

struct PixelStats {
    double mean = 0, variance = 0;
};
// Pools red, green and blue into one series and takes the variance as the mean of the squares less
// the square of the mean. One pixel (0, 3, 6) gives s = 9, s2 = 45, n = 3, so mean 3 and variance
// 15 - 9 = 6. The picture must not be empty, as n is the divisor.
PixelStats StatsOf(const QImage& image)
{
    double s = 0, s2 = 0;
    const double n = double(image.width()) * image.height() * 3;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int v : {qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y))})
                s += v, s2 += double(v) * v;
    return {s / n, s2 / n - (s / n) * (s / n)};
}

// Alpha is forced to 255, so pixels that differ only in alpha count as one colour and the entries
// compare directly with qRgb values.
std::set<QRgb> ColoursOf(const QImage& image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y) | 0xFF000000u);
    return seen;
}

} // namespace

class EffectEngine : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this state is set up before the test body
    // and torn down after it.
    picture_test::PictureState state;
};

TEST_F(EffectEngine, EmptyListGivesTheOriginal)
{
    CDIB keyed;
    L_BitmapFromImage(&keyed.m_bmpOriginal, NoisyPicture(9, 7));
    // The key is set before ApplyEffects because the run itself has to carry both the flag and the
    // colour over to the result.
    keyed.m_bmpOriginal.Flags.Transparency = true;
    keyed.m_bmpOriginal.Transparency = RGB(1, 2, 3);
    keyed.ApplyEffects();
    EXPECT_EQ(EngineResult(keyed), L_BitmapToImage(&keyed.m_bmpOriginal));
    EXPECT_TRUE(keyed.m_bmpResult.Flags.Transparency);
    EXPECT_EQ(keyed.m_bmpResult.Transparency, RGB(1, 2, 3));

    CDIB alpha;
    GiveOriginal(alpha, NoisyPicture(9, 7, true));
    ASSERT_EQ(alpha.m_nTransparency, CDIB::kAlphaMask);
    // GiveOriginal has already run the engine once; a second run with an empty list must not lose
    // the alpha mask.
    alpha.ApplyEffects();
    EXPECT_EQ(alpha.m_nTransparency, CDIB::kAlphaMask);
    EXPECT_EQ(EngineResult(alpha), NoisyPicture(9, 7, true));
}

TEST_F(EffectEngine, BottomUpOriginalIsFlippedOnce)
{
    // QImage's comparison treats different formats as unequal even when the pixels match, so the
    // expected picture is brought to ARGB32, the format the engine result is compared in.
    const QImage shown = NoisyPicture(6, 4).convertToFormat(QImage::Format_ARGB32);
    CDIB dib;
    // The rows are stored upside down and ViewPerspective says so, which is why reading the
    // original back already gives the upright picture.
    L_BitmapFromImage(&dib.m_bmpOriginal, shown.mirrored(false, true));
    dib.m_bmpOriginal.ViewPerspective = BOTTOM_LEFT;
    ASSERT_EQ(L_BitmapToImage(&dib.m_bmpOriginal), shown);
    // The first run turns the stored rows and marks them TOP_LEFT. The second must leave them
    // alone; another flip would show the picture upside down.
    for (int run = 0; run < 2; ++run) {
        dib.ApplyEffects();
        EXPECT_EQ(dib.m_bmpOriginal.ViewPerspective, TOP_LEFT);
        EXPECT_EQ(L_BitmapToImage(&dib.m_bmpOriginal), shown);
        EXPECT_EQ(EngineResult(dib), shown);
    }
}

TEST_F(EffectEngine, ListOperations)
{
    CDIB dib;
    GiveOriginal(dib, NoisyPicture(8, 8));
    dib.RemoveEffect(-1); // empty: nothing
    SEffet colour = DefaultEffect(11);
    dib.AddEffect(DefaultEffect(2), FALSE);
    dib.AddEffect(colour, FALSE);
    dib.AddEffect(DefaultEffect(5), FALSE);
    // A second record of kind 11 replaces the first where it stands: the list stays at three, and
    // index 1 has the new colour between kinds 2 and 5.
    colour.m_nParam3 = RGB(10, 20, 30);
    dib.AddEffect(colour, FALSE);
    ASSERT_EQ(dib.m_effects.size(), 3u);
    EXPECT_EQ(dib.m_effects[1]->m_nType, 11);
    EXPECT_EQ(dib.m_effects[1]->m_nParam3, DWORD(RGB(10, 20, 30)));

    // With three records the valid indexes are 0 to 2. Index 3 and the negative value -3 throw,
    // while -1 and -2 have meanings of their own.
    EXPECT_THROW(dib.RemoveEffect(3), CInvalidArgException);
    EXPECT_THROW(dib.RemoveEffect(-3), CInvalidArgException);
    // -1 removes the last record, here kind 5; index 0 then removes kind 2 and leaves the colour
    // record.
    dib.RemoveEffect(-1);
    ASSERT_EQ(dib.m_effects.size(), 2u);
    dib.RemoveEffect(0);
    ASSERT_EQ(dib.m_effects.size(), 1u);
    EXPECT_EQ(dib.m_effects[0]->m_nType, 11);
    dib.AddEffect(DefaultEffect(6), FALSE);
    // -2 empties the whole list, here two records at once.
    dib.RemoveEffect(-2);
    EXPECT_TRUE(dib.m_effects.empty());
}

TEST_F(EffectEngine, CombinePictureIsOwnedByEachCopy)
{
    CDIB dib;
    GiveOriginal(dib, NoisyPicture(8, 6));
    // Without a combine effect nothing changes.
    struct_LEAD_Bitmap other;
    L_BitmapFromImage(&other, FlatPicture(4, 4, qRgb(0, 0, 255)));
    dib.AddEffect(DefaultEffect(2), TRUE);
    const QImage blurred = EngineResult(dib);
    // The list has only a blur, so no record takes the picture and the earlier result stays as it
    // was.
    dib.SetCombinePicture(other);
    EXPECT_EQ(dib.m_effects[0]->m_pBitmap, nullptr);
    EXPECT_EQ(EngineResult(dib), blurred);

    dib.AddEffect(DefaultEffect(SEffet::kCombine), FALSE);
    dib.SetCombinePicture(other);
    // The source is freed before the engine runs, so the mix below succeeds only if the combine
    // record holds its own copy.
    L_FreeBitmap(&other);
    std::vector<SEffet> copies;
    dib.GetEffects(copies);
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_NE(copies[1].m_pBitmap, nullptr);
    EXPECT_NE(copies[1].m_pBitmap, dib.m_effects[1]->m_pBitmap);
    copies.clear(); // frees the copies' pictures, not the list's
    dib.ApplyEffects();
    // Half the blurred picture, half blue.
    const QImage mixed = EngineResult(dib);
    // An even mix rounded half up, with (3, 3) inside the 4 by 4 blue picture. A blurred blue of
    // 128 gives (128 + 255 + 1) / 2 = 192; a blurred red of 127 meets 0 and gives (127 + 1) / 2 =
    // 64.
    EXPECT_EQ(qBlue(mixed.pixel(3, 3)), (qBlue(blurred.pixel(3, 3)) + 255 + 1) / 2);
    EXPECT_EQ(qRed(mixed.pixel(3, 3)), (qRed(blurred.pixel(3, 3)) + 1) / 2);
}

TEST_F(EffectEngine, AlphaSurvivesAndUnknownKindsAreSkipped)
{
    CDIB dib;
    GiveOriginal(dib, NoisyPicture(10, 8, true));
    ASSERT_EQ(dib.m_nTransparency, CDIB::kAlphaMask);
    SEffet unknown;
    unknown.m_nType = 44;
    dib.AddEffect(unknown, TRUE);
    EXPECT_EQ(EngineResult(dib), NoisyPicture(10, 8, true));
    // The unknown record is still in the list, so this also shows that the engine passes over it
    // and runs the next one.
    dib.AddEffect(DefaultEffect(7), TRUE);
    EXPECT_EQ(dib.m_nTransparency, CDIB::kAlphaMask);
    const QImage grey = EngineResult(dib);
    const QImage source = NoisyPicture(10, 8, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(qAlpha(grey.pixel(x, y)), qAlpha(source.pixel(x, y)));
            EXPECT_EQ(qRed(grey.pixel(x, y)), qBlue(grey.pixel(x, y)));
        }
}

// Every kind at its defaults, then with every field at each hostile value,
// twice on one thread and on four: the same bytes, and quickly.
TEST_F(EffectEngine, EveryKindIsDeterministicAndBounded)
{
    struct_LEAD_Bitmap partner;
    L_BitmapFromImage(&partner, NoisyPicture(5, 3));
    // Runs a record with a given thread count. The combine kind needs a partner picture, and since
    // a record frees the picture it holds, each run gets a newly allocated copy instead of sharing
    // one.
    auto run = [&](const SEffet& e, int threads, const QImage& picture) {
        L_SetEffectThreads(threads);
        SEffet record = e;
        if (record.m_nType == SEffet::kCombine)
            record.m_pBitmap = new struct_LEAD_Bitmap(partner);
        return AfterEffect(picture, record);
    };
    const QImage small = NoisyPicture(23, 17, true);
    for (int kind = 1; kind <= 44; ++kind) {
        const SEffet e = DefaultEffect(kind);
        const QImage one = run(e, 1, small);
        EXPECT_EQ(one, run(e, 1, small)) << kind;
        // The one-thread picture is the reference. A kind that drew random numbers in thread
        // order, or read rows another thread had already changed, would differ here.
        EXPECT_EQ(one, run(e, 4, small)) << kind;
    }
    const QImage hostile = NoisyPicture(17, 13);
    // Read as signed numbers these are the lowest value, -1, 0 and the highest, the usual triggers
    // for overflow, division by zero and endless counting.
    for (const DWORD v : {DWORD(INT_MIN), DWORD(-1), DWORD(0), DWORD(INT_MAX)})
        for (int kind = 0; kind <= 44; ++kind) {
            SEffet e;
            e.m_nType = kind;
            for (DWORD* p : {&e.m_nParam1, &e.m_nParam2, &e.m_nParam3, &e.m_nParam4, &e.m_nParam5, &e.m_nParam6,
                             &e.m_nParam7, &e.m_nParam8, &e.m_nParam9, &e.m_nParam10})
                *p = v;
            QElapsedTimer clock;
            clock.start();
            const QImage out = run(e, 4, hostile);
            // Only the size is checked, since such parameters have no expected picture.
            EXPECT_EQ(out.size(), hostile.size()) << kind;
            // The picture has just 221 pixels, so a run this long means that work grows with the
            // parameter value and not with the picture. The time is read after the run, so a loop
            // that never ends would hang the test, not fail it.
            EXPECT_LT(clock.elapsed(), 2000) << kind << " " << v;
        }
    // The thread count outlives the test body, so the 4 left by the last run must not stay in
    // force.
    L_SetEffectThreads(0);
    L_FreeBitmap(&partner);
}

TEST_F(EffectEngine, SmoothingKeepsTheMeanAndLowersTheVariance)
{
    const QImage noisy = NoisyPicture(40, 30);
    const PixelStats before = StatsOf(noisy);
    // Averaging neighbours moves brightness around without adding any, so the mean may drift by
    // one level at most, for rounding and borders, while the variance has to fall by more than a
    // fifth.
    for (int kind : {2, 12, 13}) {
        const PixelStats after = StatsOf(AfterEffect(noisy, DefaultEffect(kind)));
        EXPECT_NEAR(after.mean, before.mean, 1.0) << kind;
        EXPECT_LT(after.variance, before.variance * 0.8) << kind;
    }
}

TEST_F(EffectEngine, FlatPictures)
{
    const QImage flat = FlatPicture(12, 10, qRgb(180, 90, 30));
    // Relief and emboss: flat grey.
    for (int kind : {3, 33}) {
        const std::set<QRgb> seen = ColoursOf(AfterEffect(flat, DefaultEffect(kind)));
        // ASSERT, not EXPECT, because the next line dereferences the first element and an empty
        // set has none.
        ASSERT_EQ(seen.size(), 1u) << kind;
        EXPECT_EQ(*seen.begin(), qRgb(128, 128, 128)) << kind;
    }
    // Contours: white on a flat picture, a dark line on an edge.
    EXPECT_EQ(ColoursOf(AfterEffect(flat, DefaultEffect(36))), std::set<QRgb>{qRgb(255, 255, 255)});
    // In a picture 12 wide the white half starts at column 6, so the dark line is looked for
    // there. Columns 1 and 10 lie well inside each half and must stay white.
    const QImage edge = AfterEffect(EdgePicture(12, 10), DefaultEffect(36));
    EXPECT_EQ(edge.pixel(1, 5), qRgb(255, 255, 255));
    EXPECT_LT(qRed(edge.pixel(6, 5)), 64);
    EXPECT_EQ(edge.pixel(10, 5), qRgb(255, 255, 255));
}

TEST_F(EffectEngine, GreyscaleAndPosterise)
{
    const QImage grey = AfterEffect(NoisyPicture(16, 16), DefaultEffect(7));
    for (QRgb c : ColoursOf(grey))
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    for (DWORD levels : {2u, 5u, 8u}) {
        SEffet e = DefaultEffect(6);
        e.m_nParam3 = levels;
        // Each channel is counted by itself, because the limit applies per channel: 5 levels can
        // still combine into 125 colours.
        std::set<int> reds, greens, blues;
        for (QRgb c : ColoursOf(AfterEffect(NoisyPicture(30, 30), e)))
            reds.insert(qRed(c)), greens.insert(qGreen(c)), blues.insert(qBlue(c));
        // At most, not exactly, that many: the source channels cover only 64 to 191, so some
        // levels may never occur.
        EXPECT_LE(reds.size(), levels);
        EXPECT_LE(greens.size(), levels);
        EXPECT_LE(blues.size(), levels);
    }
}

TEST_F(EffectEngine, ArtMosaicWithTransparentBackgroundBecomesAColourKey)
{
    CDIB dib;
    GiveOriginal(dib, NoisyPicture(30, 30));
    // The picture starts opaque, so the colour key found below can only come from the effect.
    ASSERT_EQ(dib.m_nTransparency, CDIB::kOpaque);
    SEffet e = DefaultEffect(24);
    e.m_nParam8 = 1; // "Fond transparent", joints black
    dib.AddEffect(e, TRUE);
    EXPECT_EQ(dib.m_nTransparency, CDIB::kColorKey);
    EXPECT_TRUE(dib.m_bmpResult.Flags.Transparency);
    EXPECT_EQ(dib.m_bmpResult.Transparency, RGB(255, 255, 255));
    // The joints (through the middle) are what the key leaves out.
    EXPECT_EQ(EngineResult(dib).pixel(15, 15) & 0xFFFFFFu, 0xFFFFFFu);
}

// What effects make transparent goes with them; the picture's own alpha
// mask, set on the effect result, stays through later runs.
TEST_F(EffectEngine, RemovingAnEffectGivesThePictureWithoutIt)
{
    for (bool alpha : {false, true}) {
        // Opaque, or with two pixels of its own transparency.
        QImage picture = NoisyPicture(24, 20).convertToFormat(QImage::Format_ARGB32);
        if (alpha) {
            // One pixel becomes fully transparent with its colour kept, the next gets alpha 100.
            // The partial value shows up any step that reduces alpha to on or off.
            picture.setPixel(5, 10, picture.pixel(5, 10) & 0x00FFFFFFu);
            picture.setPixel(6, 10, (picture.pixel(6, 10) & 0x00FFFFFFu) | 0x64000000u);
        }
        CDIB dib;
        GiveOriginal(dib, picture);
        dib.AddEffect(DefaultEffect(25), TRUE); // a sphere: the corners become transparent
        EXPECT_EQ(qAlpha(EngineResult(dib).pixel(0, 0)), 0);
        EXPECT_EQ(dib.m_nTransparency, CDIB::kAlphaMask);
        dib.AddEffect(DefaultEffect(43), TRUE); // ocean: a fade to transparent
        // Both effects go at once. The list is changed here without a result being read, so
        // ApplyEffects follows to rebuild it.
        dib.RemoveEffect(-2);
        dib.ApplyEffects();
        // The comparison covers alpha as well as colour: the sphere's clear corners must be gone,
        // and the picture's own two transparent pixels must be back.
        EXPECT_EQ(EngineResult(dib), picture) << alpha;

        // The mask is opaque (255) except for one hole at (12, 10), away from the two pixels
        // altered above and from the corners the sphere clears.
        QImage hole(24, 20, QImage::Format_Grayscale8);
        hole.fill(255);
        hole.setPixel(12, 10, 0);
        struct_LEAD_Bitmap mask;
        L_BitmapFromImage(&mask, hole);
        dib.SetAlphaMask(&mask, FALSE);
        L_FreeBitmap(&mask);
        // The sphere is added and taken out again, then kind 5 forces another rebuild. The hole
        // must still be there, while corner (0, 0) must be opaque again.
        dib.AddEffect(DefaultEffect(25), TRUE);
        dib.RemoveEffect(-1);
        dib.AddEffect(DefaultEffect(5), TRUE);
        const QImage after = EngineResult(dib);
        EXPECT_EQ(qAlpha(after.pixel(12, 10)), 0) << alpha;
        EXPECT_EQ(qAlpha(after.pixel(0, 0)), 255) << alpha;
    }
}

// Only the number of colours is checked: these kinds may shift the colour of a flat picture, but
// must not add texture or a different border.
TEST_F(EffectEngine, PaintingStylesKeepAFlatPictureFlat)
{
    const QImage flat = FlatPicture(14, 11, qRgb(120, 160, 60));
    for (int kind : {10, 23})
        EXPECT_EQ(ColoursOf(AfterEffect(flat, DefaultEffect(kind))).size(), 1u) << kind;
}

TEST_F(EffectEngine, CloudsAndLight)
{
    const QImage noisy = NoisyPicture(20, 16);
    SEffet clouds = DefaultEffect(16);
    // At 0 the clouds must leave each pixel as it was; at 100 the picture has to change.
    clouds.m_nParam5 = 0;
    EXPECT_EQ(AfterEffect(noisy, clouds), noisy.convertToFormat(QImage::Format_ARGB32));
    clouds.m_nParam5 = 100;
    EXPECT_NE(AfterEffect(noisy, clouds), noisy.convertToFormat(QImage::Format_ARGB32));

    // On a flat grey, differences in brightness come from the light alone.
    const QImage grey = FlatPicture(41, 31, qRgb(100, 100, 100));
    for (const auto& [x, y] : {std::pair{25u, 50u}, std::pair{80u, 20u}})
        for (DWORD falloff : {0u, 1u}) {
            SEffet light = DefaultEffect(18);
            light.m_nParam1 = falloff;
            // The light's position is given in per cent of the width and height. DefaultEffect
            // does not fill these two fields, so they are set here.
            light.m_nParam9 = x;
            light.m_nParam10 = y;
            const QImage lit = AfterEffect(grey, light);
            // Per cent to pixels, rounded down: (25, 50) on 41 by 31 gives (10, 15), and (80, 20)
            // gives (32, 6).
            const int px = int(x * 41 / 100), py = int(y * 31 / 100);
            int brightest = 0;
            for (int j = 0; j < lit.height(); ++j)
                for (int i = 0; i < lit.width(); ++i)
                    brightest = std::max(brightest, qRed(lit.pixel(i, j)));
            EXPECT_EQ(qRed(lit.pixel(px, py)), brightest);
            EXPECT_GT(brightest, 100);
            // Compares with the corner on the far side of the light, (40, 0) for the first
            // position and (0, 30) for the second. It must be more than ten levels darker, so a
            // uniform brightening fails.
            EXPECT_LT(qRed(lit.pixel(px < 20 ? 40 : 0, py < 15 ? 30 : 0)), brightest - 10);
        }
}

TEST_F(EffectEngine, OlderFilterEffect)
{
    const QImage picture = NoisyPicture(19, 15, true);
    CDIB alpha;
    GiveOriginal(alpha, picture);
    ASSERT_EQ(alpha.m_nTransparency, CDIB::kAlphaMask);
    for (DWORD sub = 0; sub <= 11; ++sub)
        for (DWORD preset = 0; preset <= 6; ++preset)
            for (DWORD switches : {0u, 3u}) {
                SEffet e = DefaultEffect(9);
                e.m_nParam3 = sub;
                e.m_nParam8 = preset;
                // The two switches move together: 0 clears both and 3 sets both.
                e.m_nParam1 = switches & 1;
                e.m_nParam2 = switches >> 1;
                alpha.AddEffect(e, TRUE);
                EXPECT_EQ(EngineResult(alpha).size(), picture.size()) << sub;
                // Taking the record out again makes each of the 168 combinations run alone on the
                // untouched original.
                alpha.RemoveEffect(-1);
            }
    // The alpha blur changes the alpha in mode 2 only; sub-filter 12 is none.
    SEffet blur = DefaultEffect(9);
    blur.m_nParam3 = 11;
    blur.m_nParam1 = blur.m_nParam2 = 0;
    // The source alpha varies from pixel to pixel, so blurring it must give a different picture.
    alpha.AddEffect(blur, TRUE);
    EXPECT_NE(EngineResult(alpha), picture);
    const QImage opaque = NoisyPicture(19, 15);
    for (DWORD sub : {11u, 12u}) {
        blur.m_nParam3 = sub;
        // In an opaque picture alpha is 255 everywhere and its blur is 255 again, so sub-filter 11
        // must leave the picture as it was, just as 12 does.
        EXPECT_EQ(AfterEffect(opaque, blur), opaque.convertToFormat(QImage::Format_ARGB32)) << sub;
    }
}

namespace {

// A Qt message handler is a plain function with no user data, so the warnings it catches are
// collected here. The test clears the list before installing the handler.
QStringList g_engineWarnings;

void KeepEngineWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Messages of other types are dropped while this handler is installed.
    if (type == QtWarningMsg)
        g_engineWarnings << text;
}

} // namespace

// A failing sub-filter is logged (it would run again at every rebuild) and
// the records after it still run.
TEST_F(EffectEngine, FailedOlderFilterIsLoggedAndLaterRecordsRun)
{
    const QImage picture = NoisyPicture(6, 5).convertToFormat(QImage::Format_ARGB32);
    CDIB dib;
    // The original is loaded under the normal limits; they are lowered only for the one
    // ApplyEffects call under test.
    GiveOriginal(dib, picture);
    SEffet older = DefaultEffect(9);
    older.m_nParam1 = older.m_nParam2 = 0;
    SEffet invert; // contours of no style: the inversion alone
    invert.m_nType = 36;
    invert.m_nParam1 = 7;
    dib.AddEffect(older, FALSE);
    dib.AddEffect(invert, FALSE);
    const LeadLimits saved = L_GetLimits();
    L_SetLimits(LeadLimits{10, saved.maxBytes}); // no working copy can be made
    g_engineWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepEngineWarning);
    dib.ApplyEffects();
    // Handler and limits are put back before the first ASSERT: a failed ASSERT leaves the test at
    // once and would pass them on to later tests.
    qInstallMessageHandler(previous);
    L_SetLimits(saved);
    ASSERT_FALSE(g_engineWarnings.filter("older filter effect 1 failed").isEmpty()) << g_engineWarnings.join('\n').toStdString();
    EXPECT_TRUE(g_engineWarnings.filter("message box").isEmpty());
    QImage inverted = picture;
    // By default invertPixels inverts the colours and leaves alpha alone, so the expected picture
    // stays opaque. A match shows that the failed record left the pixels untouched for the next
    // one.
    inverted.invertPixels();
    EXPECT_EQ(EngineResult(dib), inverted);
}

// The strengths of a blur and a noise as the effects dialog and the soft
// word-art styles give them: a blur averages a square of that many pixels a
// side (a black line spreads half of it each way); a noise counts tenths of a
// per cent of the full scale each way (200 moves a grey by at most 51
// levels, and does move some that far).
TEST_F(EffectEngine, BlurAndNoiseStrengths)
{
    for (int strength : {3, 11, 30}) {
        CDIB dib;
        // With the line at column 40 of 81 there are 40 white columns on each side, so even the
        // widest spread, 15, stays clear of the borders. The line runs the full height, so
        // averaging along it changes nothing.
        QImage line = FlatPicture(81, 9, qRgb(255, 255, 255));
        for (int y = 0; y < 9; ++y)
            line.setPixel(40, y, qRgb(0, 0, 0));
        GiveOriginal(dib, line);
        SEffet blur = DefaultEffect(2);
        blur.m_nParam3 = DWORD(strength);
        dib.AddEffect(blur, TRUE);
        const QImage result = EngineResult(dib);
        int first = -1, last = -1;
        // Finds the outermost columns that are no longer pure white. At strength 30 one black
        // column among about 31 still lowers white to about 247, so the faint ends are seen.
        // Strengths 3, 11 and 30 must reach 1, 5 and 15 columns; for 30 that is 25 to 55.
        for (int x = 0; x < result.width(); ++x)
            if (qGray(result.pixel(x, 4)) < 255) {
                first = first < 0 ? x : first;
                last = x;
            }
        EXPECT_EQ(40 - first, strength / 2) << "blur " << strength;
        EXPECT_EQ(last - 40, strength / 2) << "blur " << strength;
    }
    CDIB dib;
    // Middle grey moved by 51 stays within 77 to 179, so clipping cannot hide a noise that is too
    // strong.
    GiveOriginal(dib, FlatPicture(64, 64, qRgb(128, 128, 128)));
    SEffet noise = DefaultEffect(1);
    noise.m_nParam3 = 200;
    // Replaces the 4500 that DefaultEffect puts in this field for kind 1.
    noise.m_nParam4 = 0;
    dib.AddEffect(noise, TRUE);
    const QImage result = EngineResult(dib);
    int widest = 0;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            widest = std::max(widest, std::abs(qRed(result.pixel(x, y)) - 128));
    // 200 tenths of a per cent is 20 per cent, and 255 * 0.2 = 51. The lower bound of 45 allows
    // for chance: among 4096 pixels some must come close to the limit, but none has to hit it
    // exactly.
    EXPECT_LE(widest, 51);
    EXPECT_GE(widest, 45);
}
