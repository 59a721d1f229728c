/*
 * Checks the geometry and masks that CDIB keeps beside its pixels: angles, scale factors and the
 * mirror flag, the matrix they form, the way from a display point back to the result picture, and
 * the opaque part of a region. Fill and FillAlpha write the original and call ApplyEffects, which
 * makes the other pictures from it; tests that change the original later must call it again. The
 * display generation counter serves to tell a rebuild from a mere change of values. Angles go in
 * as radians and are kept in degrees.
 */
#include "pictures/CCadre.h"
#include "pictures/CDIB.h"

#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A picture whose original, result and display are w x h pixels of colour.
void Fill(CDIB& dib, int w, int h, COLORREF colour = RGB(10, 200, 30))
{
    // A fatal assertion leaves just this helper, not the test that called it, and needs a function
    // returning void.
    ASSERT_EQ(L_CreateBitmap(&dib.m_bmpOriginal, w, h, 24), SUCCESS);
    L_FillBitmap(&dib.m_bmpOriginal, colour);
    dib.ApplyEffects();
}

// A 32-bit picture whose alpha is given per column.
void FillAlpha(CDIB& dib, int w, int h, int (*alpha)(int x))
{
    // The alpha depends on the column alone, so the opaque span expected later can be read
    // straight from the function passed in.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(50, 60, 70, alpha(x)));
    ASSERT_EQ(L_BitmapFromImage(&dib.m_bmpOriginal, image), SUCCESS);
    dib.ApplyEffects();
}

} // namespace

TEST(PictureGeometry, RotateReflectAndScale)
{
    CDIB dib;
    Fill(dib, 8, 6);
    // 0.5 radians are 28.6479 degrees, kept as 28.65, so the angle is rounded to hundredths. A
    // full turn on top comes back to the same value and does not pile up to 388.65.
    dib.Rotate(0.5);
    const double angle = dib.m_dAngle;
    EXPECT_DOUBLE_EQ(angle, 28.65);
    dib.Rotate(2 * kPi);
    EXPECT_DOUBLE_EQ(dib.m_dAngle, angle);

    CDIB quarter;
    // A negative turn keeps its sign: -90, not 270.
    quarter.Rotate(-kPi / 2);
    EXPECT_DOUBLE_EQ(quarter.m_dAngle, -90.0);

    dib.m_dAngle2 = 12.5;
    dib.m_dAngle3 = 3.0;
    // A reflection toggles m_nTurn and changes the sign of m_dAngle2. Done twice about the same
    // axis it must cancel out, apart from rounding in m_dAngle.
    dib.Reflect(0.3);
    EXPECT_EQ(dib.m_nTurn, 1);
    EXPECT_DOUBLE_EQ(dib.m_dAngle2, -12.5);
    dib.Reflect(0.3);
    EXPECT_EQ(dib.m_nTurn, 0);
    EXPECT_NEAR(dib.m_dAngle, angle, 1e-12);
    EXPECT_DOUBLE_EQ(dib.m_dAngle2, 12.5);
    EXPECT_DOUBLE_EQ(dib.m_dAngle3, 3.0);

    // Uniform: nothing changes but the display is rebuilt.
    const auto generation = dib.GetDisplayGeneration();
    // Scaling both ways by 2 leaves the proportions alone, so the factor stays 1 and the counter
    // alone moves, by one.
    dib.ScaleGeometry(2, 2);
    EXPECT_EQ(dib.GetDisplayGeneration(), generation + 1);
    EXPECT_DOUBLE_EQ(dib.m_dScaleX, 1.0);
    EXPECT_DOUBLE_EQ(dib.m_dAngle, angle);
    // A zero factor: nothing at all.
    dib.ScaleGeometry(0, 1);
    EXPECT_EQ(dib.GetDisplayGeneration(), generation + 1);
    // A mirror.
    dib.ScaleGeometry(-1, 1);
    EXPECT_EQ(dib.m_nTurn, 1);
    EXPECT_DOUBLE_EQ(dib.m_dAngle2, -12.5);
    // A factor of -1 across is taken as a mirror and not as a negative scale: the angle becomes
    // 180 - 28.65 = 151.35.
    EXPECT_DOUBLE_EQ(dib.m_dAngle, 180 - angle);
    // A stretch: decomposed, the smaller factor exactly 1.
    CDIB plain;
    plain.ScaleGeometry(3, 1);
    EXPECT_EQ(plain.m_nGeomState, 2);
    EXPECT_NEAR(plain.m_dScaleX, 3.0, 1e-9);
    // This factor is compared exactly, while the other may carry rounding.
    EXPECT_EQ(plain.m_dScaleY, 1.0);
    EXPECT_NEAR(plain.m_dAngle, 0.0, 1e-9);
}

TEST(PictureGeometry, SlantAndDegenerateMatrices)
{
    CDIB dib;
    // Unlike the stretch by ScaleGeometry above, a slant may leave a factor below 1, and
    // m_nGeomState stays 0.
    dib.Slant(0.3, 0);
    EXPECT_LT(std::min(dib.m_dScaleX, dib.m_dScaleY), 1.0);
    EXPECT_EQ(dib.m_nGeomState, 0);
    double m[4];
    dib.GetGeometryMatrix(m);
    // The matrix put together from the stored values must be the plain slant again: 1, tan 0.3 =
    // 0.309, 0, 1.
    EXPECT_NEAR(m[0], 1.0, 1e-9);
    EXPECT_NEAR(m[1], std::tan(0.3), 1e-9);
    EXPECT_NEAR(m[2], 0.0, 1e-9);
    EXPECT_NEAR(m[3], 1.0, 1e-9);

    // Slants that flatten the picture have no decomposition: the geometry
    // stays as it was, never NaN.
    for (const double a : {kPi / 4, kPi / 2}) {
        CDIB flat;
        // Turning first gives an angle of 11.46 degrees, so that "unchanged" can be told from
        // "reset to zero".
        flat.Rotate(0.2);
        const double before = flat.m_dAngle;
        flat.Slant(a, a);
        EXPECT_DOUBLE_EQ(flat.m_dAngle, before);
        EXPECT_EQ(flat.m_dScaleX, 1.0);
        EXPECT_EQ(flat.m_dScaleY, 1.0);
        EXPECT_TRUE(std::isfinite(flat.m_dAngle2));
    }
    const double zero[4] = {0, 0, 0, 0}, mirror[4] = {1, 0, 0, -1};
    // The determinants are 0 and -1. A flat matrix and a reflection are both refused, the latter
    // because the mirror is kept apart in m_nTurn.
    EXPECT_FALSE(dib.SetGeometryMatrix(zero));
    EXPECT_FALSE(dib.SetGeometryMatrix(mirror));

    // Random matrices (no reflection) come back from their decomposition.
    std::mt19937 random(78);
    // The generator starts from a fixed seed, so a failure comes back with the same matrices on
    // the next run.
    std::uniform_real_distribution<double> value(-3, 3);
    for (int i = 0; i < 500; ++i) {
        double in[4] = {value(random), value(random), value(random), value(random)};
        // This drops reflections, which are refused, and nearly flat matrices, whose decomposition
        // would lose too many digits for the 1e-9 below.
        if (in[0] * in[3] - in[1] * in[2] < 0.05)
            continue;
        CDIB g;
        ASSERT_TRUE(g.SetGeometryMatrix(in));
        double out[4];
        g.GetGeometryMatrix(out);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(out[k], in[k], 1e-9) << i << " " << k;
    }
}

TEST(PictureGeometry, DisplayToResultPoint)
{
    // Without scale or mirror a display point is its own result point.
    CDIB dib;
    Fill(dib, 20, 10);
    POINT p{3, 4};
    dib.DisplayToResultPoint(&p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    // A mirrored picture: the flip is undone last.
    dib.m_nTurn = 1;
    p = {3, 4};
    dib.DisplayToResultPoint(&p);
    EXPECT_EQ(p.x, 3);
    // The mirror counts rows from the bottom: row 4 of 10 becomes 10 - 1 - 4 = 5, and the column
    // stays.
    EXPECT_EQ(p.y, 10 - 1 - 4);
    // The background's quarter turns are no mirror.
    dib.m_bBackground = TRUE;
    p = {3, 4};
    dib.DisplayToResultPoint(&p);
    EXPECT_EQ(p.y, 4);
    dib.m_bBackground = FALSE;
    dib.m_nTurn = 0;
    dib.m_dScaleX = 2.0;
    p = {9, 4};
    dib.DisplayToResultPoint(&p);
    // Column 9 of a display twice as wide is 9 / 2 = 4.5, cut down to 4. The mirror was switched
    // off first so that the scale acts alone.
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 4);
}

TEST(PictureGeometry, OpaqueSpanSelectionAndFrame)
{
    CDIB dib;
    Fill(dib, 20, 10);
    // The value -7 can be no real column, so finding it again proves that a picture without
    // transparency leaves both results untouched.
    int left = -7, right = -7;
    dib.GetOpaqueSpan(2, 0, 18, 10, &left, &right);
    EXPECT_EQ(left, -7);
    EXPECT_EQ(right, -7);

    CDIB opaque;
    FillAlpha(opaque, 20, 10, [](int) { return 255; });
    // An alpha channel is enough to select the mask, even when its pixels are all opaque.
    ASSERT_EQ(opaque.m_nTransparency, CDIB::kAlphaMask);
    opaque.GetOpaqueSpan(3, 2, 15, 5, &left, &right);
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 20);

    CDIB half;
    FillAlpha(half, 20, 10, [](int x) { return x < 10 ? 0 : 255; });
    ASSERT_EQ(half.m_nTransparency, CDIB::kAlphaMask);
    half.GetOpaqueSpan(0, 0, 20, 10, &left, &right);
    // The right end is exclusive: columns 10 to 19 are opaque and the answer is 10 and 20. The
    // keyed picture below gives 4 and 12 for columns 4 to 11 in the same way.
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 20);

    // A colour key: the key's columns are transparent.
    CDIB keyed;
    Fill(keyed, 20, 10, RGB(255, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 4; x < 12; ++x)
            L_PutPixelColor(&keyed.m_bmpOriginal, y, x, RGB(1, 2, 3));
    // The pixels were changed in the original, so the effects are applied again before the key
    // colour is set.
    keyed.ApplyEffects();
    keyed.SetTransparentColor(RGB(255, 0, 255));
    ASSERT_EQ(keyed.m_nTransparency, CDIB::kColorKey);
    keyed.GetOpaqueSpan(0, 0, 20, 10, &left, &right);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(right, 12);

    // No selection: the mask stays; a selection whitens what lies outside.
    struct_LEAD_Bitmap mask;
    ASSERT_EQ(L_CreateBitmap(&mask, 20, 10, 8), SUCCESS);
    EXPECT_EQ(dib.ApplySelectionToMask(&mask), 1);
    EXPECT_EQ(L_GetPixelColor(&mask, 0, 0), RGB(0, 0, 0));
    const RECT selection{5, 2, 15, 8};
    dib.SetSelectionRect(&selection);
    dib.ApplySelectionToMask(&mask);
    // Applying the selection uses it up; it has to be set again for another mask.
    EXPECT_TRUE(dib.GetSelectionRect().IsRectEmpty());
    EXPECT_EQ(L_GetPixelColor(&mask, 0, 0), RGB(255, 255, 255));
    // The arguments are row and column, so this is the last pixel of the 20 x 10 mask, outside the
    // selection, and row 5, column 10 below lies inside it.
    EXPECT_EQ(L_GetPixelColor(&mask, 9, 19), RGB(255, 255, 255));
    EXPECT_EQ(L_GetPixelColor(&mask, 5, 10), RGB(0, 0, 0));
    L_FreeBitmap(&mask);

    CCadre* pFrame = nullptr;
    EXPECT_EQ(dib.CopyFrameTo(&pFrame), 0);
    EXPECT_EQ(pFrame, nullptr);
    CCadre frame;
    frame.m_nThickness = 33;
    dib.SetFrame(frame);
    // With a frame present the call returns 1 and hands over a CCadre that the caller must delete.
    // Without one it returned 0 and left the pointer null.
    EXPECT_EQ(dib.CopyFrameTo(&pFrame), 1);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->m_nThickness, 33);
    delete pFrame;
    dib.RemoveFrame();
    EXPECT_EQ(dib.GetFrame(), nullptr);
}

// Outline quality: geometry and adjustments do not rebuild the display.
TEST(PictureGeometry, OutlineQualityDoesNotRebuild)
{
    picture_test::PictureState state;
    state.displayQuality = 2;
    // The state has to be in force before the picture is changed, as the quality is what holds the
    // rebuild back.
    text_test::ScopedState scope(state);
    CDIB dib;
    const auto generation = dib.GetDisplayGeneration();
    dib.SetColorAdjustments(10, 20, 30, 40);
    dib.Reflect(0.1);
    dib.ScaleGeometry(2, 1);
    dib.Rotate(0.3);
    EXPECT_EQ(dib.GetDisplayGeneration(), generation);
    // The values are stored even though nothing was redrawn; 40 is the fourth argument given
    // above.
    EXPECT_EQ(dib.GetColorAdjustments().m_nHue, 40);
}
